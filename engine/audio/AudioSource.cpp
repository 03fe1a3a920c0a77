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

} // namespace engine
