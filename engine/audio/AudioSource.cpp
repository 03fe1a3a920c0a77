#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(AudioSource, Component);

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (mute) return;
    if (AudioBackend* b = AudioBackend::Current()) b->PlayOneShot(c, volume * volumeScale);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (const AudioClip* clipData = c.Get()) PlayOneShot(*clipData, volumeScale);
}

void AudioSource::Play() { PlayOneShot(clip, 1.f); }

void AudioSource::PlayLoop(float volumeScale) {
    StopLoop();
    AudioBackend* b = AudioBackend::Current();
    const AudioClip* c = clip.Get();
    if (mute || !b || !c) return;
    loopId_ = b->PlayLoop(*c, volume * volumeScale);
    loopBackend_ = loopId_ ? b : nullptr;
}

void AudioSource::SetLoopVolume(float volumeScale) {
    if (loopId_ && loopBackend_ == AudioBackend::Current()) loopBackend_->SetLoopVolume(loopId_, volume * volumeScale);
}

void AudioSource::StopLoop() {
    // A backend that has gone (or been replaced) took its loops with it.
    if (loopId_ && loopBackend_ == AudioBackend::Current()) loopBackend_->StopLoop(loopId_);
    loopId_ = 0;
    loopBackend_ = nullptr;
}

} // namespace engine
