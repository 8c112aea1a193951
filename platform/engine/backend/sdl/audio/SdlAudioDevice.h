#pragma once
// The sound card through SDL2: float stereo at 48 kHz (or the rate the device insists on), with a
// small buffer so that what is heard trails what was mixed by only a few milliseconds. SDL's
// callback thread runs AudioMixer::Mix. If no device opens (no sound card, no audio server), Open
// logs why and returns false, and the caller uses the headless device instead.
#include <cstdint>
#include <string>

#include "platform/engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
 public:
  // bufferFrames: frames per callback asked of SDL (512 at 48 kHz is 10.7 ms; 256 is 5.3 ms but
  // underruns more easily on a busy machine). SDL may grant another size; LatencyFrames says.
  SdlAudioDevice(int sampleRate, int bufferFrames);
  ~SdlAudioDevice() override;

  bool Open(AudioMixer& mixer) override;
  void Close() override;
  bool IsOpen() const override { return device_ != 0; }
  void Silence() override;
  bool IsPlaying() const override;
  int SampleRate() const override { return sampleRate_; }
  // SDL2 tells a callback device nothing of its queue beyond the granted buffer: while one buffer
  // is being filled, the one handed over before it plays, so a frame is heard one buffer after
  // the callback that consumed it ends.
  int LatencyFrames() const override { return bufferFrames_; }
  void Advance(double dtSeconds) override {}

  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy"), empty while closed.
  const std::string& DriverName() const { return driver_; }

 private:
  static void Callback(void* user, std::uint8_t* stream, int bytes);

  int requestedRate_ = 48000;
  int requestedFrames_ = 512;
  int sampleRate_ = 0;
  int bufferFrames_ = 0;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID
  bool subsystemStarted_ = false;
  AudioMixer* mixer_ = nullptr;
  std::string driver_;
};

}  // namespace engine
