#include "engine/audio/AudioClipRef.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/ObjectWorld.h"
#include "engine/core/WorldLocal.h"

namespace engine {

namespace {
// Clips are assets: loaded on first use, kept by the world that loaded them until it
// ends. A missing or broken one is remembered as null.
struct ClipCache {
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};
std::map<std::string, std::shared_ptr<const AudioClip>>& Cache() { return Local<ClipCache>().clips; }

bool ValidName(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n != "." &&
           n != "..";
}
} // namespace

const AudioClip* AudioClipRef::Get() const { return Share().get(); }

std::shared_ptr<const AudioClip> AudioClipRef::Share() const {
    if (!ValidName(name)) return nullptr;
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (ObjectWorld* w = ObjectWorld::Current()) {  // a clip by name carries no world
        std::string error;
        auto loaded = AudioClip::LoadWav(w->AssetPath("sounds/" + name + ".wav"), &error);
        if (loaded)
            clip = std::make_shared<const AudioClip>(std::move(*loaded));
        else
            Log::Error(error);
    }
    cache[name] = clip;
    return clip;
}

bool ReadValue(FieldReader& r, DataNode j, AudioClipRef& clip) {
    if (j.IsNull()) {
        clip.name.clear();
        return true;
    }
    if (!j.IsString()) return r.Fail("expected a sound name"), false;
    clip.name = j.String();
    if (clip.IsSet() && !clip.Get()) return r.Fail("no sound named \"" + clip.name + "\""), false;
    return true;
}

void WriteValue(FieldWriter& w, const AudioClipRef& clip, DataOut out) {
    if (clip.IsSet())
        out.SetString(clip.name);
    else
        out.SetNull();
}

} // namespace engine
