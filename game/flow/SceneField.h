#pragma once
#include <string>

namespace game::Utilities {

// A scene named in data. `sceneAsset` is the scene file as the editor knew it;
// only `sceneName` is used.
struct SceneField {
    std::string sceneAsset;
    std::string sceneName;

    const std::string& SceneName() const { return sceneName; }
    operator std::string() const { return sceneName; }

    template <class V>
    void Fields(V& v) {
        v("sceneAsset", sceneAsset);
        v("sceneName", sceneName);
    }
};

} // namespace game::Utilities
