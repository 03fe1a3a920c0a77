#pragma once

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
    // number of one-shots may overlap. The backend may read `clip`'s samples until the
    // sound ends, so a clip must outlive its playback (clips are assets loaded for the
    // whole run).
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Starts `clip` over and over at `volume` until StopLoop, and returns its id (0 when
    // the backend plays no loops). The clip must outlive the loop, as above.
    virtual int PlayLoop(const AudioClip& clip, float volume) { return 0; }
    virtual void SetLoopVolume(int id, float volume) {}
    virtual void StopLoop(int id) {}
    // Called once per frame by the world.
    virtual void Update() {}

    // The backend sounds are sent to; not owned, may be null (then nothing is heard).
    // A backend destroyed while current clears the pointer.
    static AudioBackend* Current() { return current_; }
    static void SetCurrent(AudioBackend* backend) { current_ = backend; }

private:
    inline static AudioBackend* current_ = nullptr;
};

} // namespace engine
