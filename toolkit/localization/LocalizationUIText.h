#pragma once
#include <string>

#include "toolkit/core/MonoValues.h"

namespace toolkit {

// Puts the localized text of `key` into this object's UI text (or, without one, its 3D
// text) before the first frame. Without a localization manager the text stays.
class LocalizationUIText : public MonoValues {
public:
    void Start() override;

    template <class V>
    void Fields(V& v) {
        v("key", key);
    }

    std::string key;

    // Sets the UI text, else the 3D text, of `obj`.
    static void PlaceText(engine::SceneObject& obj, const std::string& text);
};

} // namespace toolkit
