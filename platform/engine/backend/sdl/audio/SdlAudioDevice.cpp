#include "platform/engine/backend/sdl/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(int sampleRate, int bufferFrames)
    : requestedRate_(sampleRate > 0 ? sampleRate : 48000), requestedFrames_(bufferFrames > 0 ? bufferFrames : 512) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioDevice::Open(AudioMixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warningf("Audio device: SDL audio is unavailable ({0}); using the headless audio device", SDL_GetError());
    return false;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = requestedRate_;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(requestedFrames_);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  std::memset(&have, 0, sizeof have);
  // Format and channels are fixed (SDL converts if the hardware differs); rate and buffer size may
  // follow the device so that SDL does not resample behind our back.
  mixer_ = &mixer;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    Log::Warningf("Audio device: no sound output could be opened ({0}); using the headless audio device",
                  SDL_GetError());
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return false;
  }
  device_ = device;
  sampleRate_ = have.freq;
  bufferFrames_ = have.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  // The callback is paused until now, so setting the rate cannot race with Mix.
  mixer.SetSampleRate(sampleRate_);
  mixer.SetOutputClock(true, LatencyFrames());
  SDL_PauseAudioDevice(device_, 0);
  Log::Infof("Audio device: {0}, {1} Hz, float stereo, {2}-frame buffer ({3} ms output latency)", driver_,
             sampleRate_, bufferFrames_, std::round(10000.0 * bufferFrames_ / sampleRate_) / 10.0);
  return true;
}

void SdlAudioDevice::Silence() {
  // Returns once a callback in progress has ended; SDL then feeds the device silence. Closing
  // instead can wait on the sound server's next request, seconds on some servers.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

bool SdlAudioDevice::IsPlaying() const {
  return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // returns once the callback has finished for good
    device_ = 0;
    if (mixer_) mixer_->DeviceStopped();
  }
  mixer_ = nullptr;
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
  driver_.clear();
}

}  // namespace engine
