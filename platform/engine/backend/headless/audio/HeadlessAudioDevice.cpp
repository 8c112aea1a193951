/*
 * Turns frame time into blocks of mixed sound on the caller's thread. Open binds a mixer and
 * resets the counters, Advance converts seconds into whole frames and hands them out block by
 * block, and Pull mixes, counts and feeds the sink. With no mixer bound, both return at once.
 */
#include "platform/engine/backend/headless/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"

namespace engine {

namespace {
// A frame longer than this is a stall, not a step of play; mixing it all would only stall more.
constexpr double kMaxAdvanceSeconds = 10.0;
}  // namespace

HeadlessAudioDevice::HeadlessAudioDevice(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

HeadlessAudioDevice::~HeadlessAudioDevice() { Close(); }

bool HeadlessAudioDevice::Open(AudioMixer& mixer) {
  Close();
  mixer.SetSampleRate(sampleRate_);
  mixer.SetOutputClock(false, 0);
  mixer_ = &mixer;
  carry_ = 0.0;
  framesMixed_ = 0;
  silenced_ = false;
  block_.assign(2 * static_cast<size_t>(kBlockFrames), 0.0f);
  Log::Infof("Audio device: headless, {0} Hz, pulled by the frame loop", sampleRate_);
  return true;
}

// The null check lets Open and the destructor call this freely: the mixer is told of the stop
// once.
void HeadlessAudioDevice::Close() {
  if (!mixer_) return;
  mixer_->DeviceStopped();
  mixer_ = nullptr;
}

void HeadlessAudioDevice::Advance(double dtSeconds) {
  // Written as a negation so that a NaN is turned away too; it would otherwise stay in carry_.
  if (!mixer_ || silenced_ || !(dtSeconds > 0.0)) return;
  if (dtSeconds > kMaxAdvanceSeconds) {
    Log::Warningf("Audio device: a frame of {0} s was cut to {1} s", dtSeconds, kMaxAdvanceSeconds);
    dtSeconds = kMaxAdvanceSeconds;
  }
  // The epsilon keeps 1/60 × 48000 = 799.99999999999994 from losing a frame to rounding.
  const double owed = carry_ + dtSeconds * sampleRate_;
  // At 44100 Hz and 1/144 s, 306.25 frames are owed: 306 are mixed, 0.25 is carried, and the
  // fourth call mixes 307.
  long long frames = static_cast<long long>(std::floor(owed + 1e-7));
  carry_ = owed - static_cast<double>(frames);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<long long>(frames, kBlockFrames));
    Pull(block_.data(), n);
    frames -= n;
  }
}

void HeadlessAudioDevice::Pull(float* out, int frames) {
  if (!mixer_ || frames <= 0) return;
  mixer_->Mix(out, frames);
  framesMixed_ += frames;
  if (sink_) sink_(out, frames);
}

}  // namespace engine
