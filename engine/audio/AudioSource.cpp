/*
 * Sends a component's clips to the world's current backend, scaling each request by the source's
 * volume, and tracks at most one running loop as an id paired with the backend that issued it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

SKY_COMPONENT(AudioSource, Component);

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (mute || !c) return;
    if (AudioBackend* b = AudioBackend::Current()) b->PlayOneShot(std::move(c), volume * volumeScale);
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) { PlayOneShot(c.Share(), volumeScale); }

void AudioSource::Play() { PlayOneShot(clip, 1.f); }

void AudioSource::PlayLoop(float volumeScale) {
    StopLoop();
    AudioBackend* b = AudioBackend::Current();
    std::shared_ptr<const AudioClip> c = clip.Share();
    // The earlier loop has already been stopped by now, so calling this while muted leaves
    // silence.
    if (mute || !b || !c) return;
    loopId_ = b->PlayLoop(std::move(c), volume * volumeScale);
    // An id of 0 means no loop started, so IsLooping stays false.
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
