#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine {

// A clip named in data ("step1" is assets/sounds/step1.wav), loaded once and kept for
// the whole run. Empty when no name is given.
struct AudioClipRef {
    std::string name;

    bool IsSet() const { return !name.empty(); }
    // The clip, or null when the name is empty or the file is missing or broken.
    const AudioClip* Get() const;
};

bool ReadValue(FieldReader& r, DataNode j, AudioClipRef& clip);
void WriteValue(FieldWriter& w, const AudioClipRef& clip, DataOut out);

} // namespace engine
