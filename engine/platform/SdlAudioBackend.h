#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/AudioMixer.h"

namespace engine {

// One-shots through the default SDL audio device, mixed on SDL's audio thread.
class SdlAudioBackend : public AudioBackend {
public:
    // The backend, or nothing (and `why`) when no audio device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* why = nullptr);
    ~SdlAudioBackend() override;

    using AudioBackend::PlayOneShot;
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) override;
    int PlayLoop(std::shared_ptr<const AudioClip> clip, float volume) override;
    void SetLoopVolume(int id, float volume) override;
    void StopLoop(int id) override;

private:
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;

    SdlAudioBackend() = default;
    static void Callback(void* self, Uint8* stream, int bytes);
};

} // namespace engine
