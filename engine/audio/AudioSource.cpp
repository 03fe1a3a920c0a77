/*
 * Passes play requests to the current backend; each overload ends in the one taking a clip, where
 * mute and volume apply, so a muted source still loads its named clip.
 */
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

} // namespace engine
