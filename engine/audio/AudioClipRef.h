#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine {

// A clip named in data ("step1" is assets/sounds/step1.wav), loaded once per world and
// shared: the world's cache holds it until the world starts afresh or shuts down, and a
// sound being played holds it until the sound ends. Empty when no name is given.
struct AudioClipRef {
    std::string name;

    bool IsSet() const { return !name.empty(); }
    // The clip, or null when the name is empty or the file is missing or broken.
    const AudioClip* Get() const;
    // The same, shared with the cache, for whoever plays it.
    std::shared_ptr<const AudioClip> Share() const;
};

bool ReadValue(FieldReader& r, DataNode j, AudioClipRef& clip);
void WriteValue(FieldWriter& w, const AudioClipRef& clip, DataOut out);

} // namespace engine
