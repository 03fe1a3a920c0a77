#pragma once
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace engine {

class AudioBackend;

// Plays clips through the current audio backend. One-shots overlap freely.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;
    bool mute = false;

    // Plays `c` once at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1.f);
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.f);
    void Play();
    // Plays `clip` over and over at volume × volumeScale until StopLoop or this source
    // goes; one loop per source (a second call restarts it). Nothing while muted.
    void PlayLoop(float volumeScale = 1.f);
    void SetLoopVolume(float volumeScale);
    void StopLoop();
    bool IsLooping() const { return loopId_ != 0; }
    void OnDestroy() override { StopLoop(); }

    template <class V>
    void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("mute", mute);
    }

private:
    int loopId_ = 0;
    AudioBackend* loopBackend_ = nullptr;  // the backend the loop plays on
};

} // namespace engine
