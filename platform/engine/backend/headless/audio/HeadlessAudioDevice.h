#pragma once
// An audio device without a sound card: the frame loop pulls it, so audio advances with frame
// time and a run is repeatable. Advance(dt) mixes exactly dt × rate frames, carrying the
// fraction, so N frames of 1/60 s at 48 kHz mix exactly N × 800 frames and a source at pitch p
// moves dt × p × clipRate clip frames per frame. What is mixed is discarded, or handed to a sink
// (tests, or writing a run's sound to a file).
#include <functional>
#include <vector>

#include "platform/engine/audio/AudioDevice.h"

namespace engine {

class HeadlessAudioDevice : public AudioDevice {
 public:
  // Receives each mixed block: interleaved stereo, `frames` frames, valid during the call only.
  using Sink = std::function<void(const float* samples, int frames)>;

  explicit HeadlessAudioDevice(int sampleRate);
  ~HeadlessAudioDevice() override;

  bool Open(AudioMixer& mixer) override;
  void Close() override;
  bool IsOpen() const override { return mixer_ != nullptr; }
  void Silence() override { silenced_ = true; }
  bool IsPlaying() const override { return mixer_ != nullptr && !silenced_; }
  int SampleRate() const override { return sampleRate_; }
  int LatencyFrames() const override { return 0; }
  void Advance(double dtSeconds) override;

  // Mixes `frames` frames into out (interleaved stereo) now; for tests that look at the sound.
  void Pull(float* out, int frames);
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Output frames mixed since Open.
  long long FramesMixed() const { return framesMixed_; }

 private:
  static constexpr int kBlockFrames = 1024;

  int sampleRate_ = 48000;
  AudioMixer* mixer_ = nullptr;
  double carry_ = 0.0;  // fraction of a frame owed to the next Advance
  long long framesMixed_ = 0;
  bool silenced_ = false;  // until the next Open
  std::vector<float> block_;
  Sink sink_;
};

}  // namespace engine
