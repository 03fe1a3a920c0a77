#pragma once
#include <memory>

#include "engine/core/WorldLocal.h"

namespace engine {

class AudioClip;

// Where sounds end up: a device backend in the game, the null backend in tests and
// headless runs. Called on the main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() {
        if (current_ == this) current_ = nullptr;
    }

    // Starts `clip` at `volume` (a factor, 1 = as recorded) and returns at once; any
    // number of one-shots may overlap. The backend holds the clip for as long as it
    // plays it, so a sound outlives whatever dropped the clip meanwhile (the clip cache
    // of a world that ends).
    virtual void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) = 0;
    // The same for a clip the caller keeps, by a copy of it.
    void PlayOneShot(const AudioClip& clip, float volume);
    // Starts `clip` over and over at `volume` until StopLoop, and returns its id (0 when
    // the backend plays no loops). The backend holds the clip while the loop plays.
    virtual int PlayLoop(std::shared_ptr<const AudioClip> clip, float volume) { return 0; }
    virtual void SetLoopVolume(int id, float volume) {}
    virtual void StopLoop(int id) {}
    // Called once per frame by the world.
    virtual void Update() {}

    // The backend sounds are sent to; not owned, may be null (then nothing is heard).
    // Each world has its own; a backend destroyed while current clears the pointer.
    static AudioBackend* Current() { return current_; }
    static void SetCurrent(AudioBackend* backend) { current_ = backend; }

private:
    inline static WorldPointer<AudioBackend> current_;
};

} // namespace engine
