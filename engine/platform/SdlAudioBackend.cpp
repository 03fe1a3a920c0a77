/*
 * Puts an AudioMixer behind an SDL output device. Open starts the audio subsystem, opens the
 * device, builds the mixer at the rate the device really got, and only then unpauses it. From
 * there two threads share the mixer: callers change its voices under the device lock, and SDL's
 * audio thread pulls frames through Callback. SDL holds that same lock around the callback, so
 * Callback takes none itself.
 */
#include "engine/platform/SdlAudioBackend.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    // Asking for the devices first keeps a machine without a sound card from opening
    // (and complaining about) a default device that is not there. -1 means the driver
    // cannot tell, so it is tried.
    if (SDL_GetNumAudioDevices(0) == 0) {
        if (why) *why = std::string("no audio output device (") + SDL_GetCurrentAudioDriver() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = b.get();
    // Only the rate may differ from what was asked; SDL converts the rest, so Callback can count
    // on float stereo.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        if (why) *why = SDL_GetError();
        // The destructor skips a backend whose device_ is 0, so the subsystem is given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->mixer_ = std::make_unique<AudioMixer>(have.freq);
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        // Closing ends the callbacks before the mixer they read is destroyed with the members.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    SDL_LockAudioDevice(device_);
    mixer_->Play(std::move(clip), volume);
    SDL_UnlockAudioDevice(device_);
}

int SdlAudioBackend::PlayLoop(std::shared_ptr<const AudioClip> clip, float volume) {
    SDL_LockAudioDevice(device_);
    const int id = mixer_->PlayLoop(std::move(clip), volume);
    SDL_UnlockAudioDevice(device_);
    return id;
}

void SdlAudioBackend::SetLoopVolume(int id, float volume) {
    SDL_LockAudioDevice(device_);
    mixer_->SetLoopVolume(id, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::StopLoop(int id) {
    SDL_LockAudioDevice(device_);
    mixer_->StopLoop(id);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    // A stereo frame is 8 bytes, so 4096 bytes ask for 512 frames.
    b->mixer_->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace engine
