#include "platform/engine/audio/VoiceRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

namespace {
// Volume changes glide over about 5 ms at 48 kHz so that muting or a fade never clicks.
constexpr float kRampFrames = 240.0f;
}  // namespace

double VoiceRenderer::ExactPosition() const {
  return anchor_ + static_cast<double>(sinceAnchor_) * rateNumerator_ / deviceRate_;
}

void VoiceRenderer::Reanchor(double position) {
  anchor_ = position;
  sinceAnchor_ = 0;
}

void VoiceRenderer::SetRate(float pitch) {
  pitch_ = pitch;
  rateNumerator_ = clip_ ? static_cast<double>(pitch) * clip_->frequency() : 0.0;
  step_ = rateNumerator_ / deviceRate_;
}

void VoiceRenderer::SetDeviceRate(int deviceRate) {
  if (deviceRate == deviceRate_ || deviceRate <= 0) return;
  Reanchor(ExactPosition());
  deviceRate_ = deviceRate;
  SetRate(pitch_);
}

std::int64_t VoiceRenderer::Frame() const {
  // The epsilon absorbs rounding in the last place (734.99999999 for 735) and is far below a frame.
  return static_cast<std::int64_t>(std::floor(ExactPosition() + 1e-6));
}

bool VoiceRenderer::Audible() const {
  return clip_ && transport_ == VoiceTransport::Playing && endedGeneration_ != playGeneration_;
}

void VoiceRenderer::Apply(const VoiceRequest& request) {
  const bool clipChanged = request.clip != clip_;
  const bool wasRunning = Audible();
  if (clipChanged) {
    clip_ = request.clip;
    sampler_.Attach(clip_);
    Reanchor(0.0);
    SetRate(request.pitch);
  }
  version_ = request.version;
  loop_ = request.loop;
  if (request.pitch != pitch_) {
    // The read position stays continuous across a change of rate: no jump, so no click.
    Reanchor(ExactPosition());
    SetRate(request.pitch);
  }
  if (request.seekGeneration != seekGeneration_) {
    seekGeneration_ = request.seekGeneration;
    const double limit = clip_ ? static_cast<double>(clip_->samples()) : 0.0;
    Reanchor(std::clamp(static_cast<double>(request.seekFrame), 0.0, limit));
  }
  const bool starting = request.playGeneration != playGeneration_;
  if (starting) playGeneration_ = request.playGeneration;
  transport_ = request.transport;
  targetGain_ = request.volume;
  // A voice that was not sounding starts at its gain (a hit sound keeps its attack); one that was
  // sounding glides to the new gain.
  if (!wasRunning || starting || clipChanged) gain_ = targetGain_;
}

void VoiceRenderer::Render(float* out, int frames) {
  if (!Audible()) return;
  const AudioClip& clip = *clip_;
  const double length = clip.samples();
  const bool mono = clip.channels() == 1;
  const bool silent = gain_ == 0.0f && targetGain_ == 0.0f;
  const float rampStep = (targetGain_ - gain_) / kRampFrames;

  int j = 0;
  while (j < frames) {
    for (; j < frames; ++j) {
      const double p = anchor_ + static_cast<double>(sinceAnchor_) * step_;
      if (p >= length) break;
      if (!silent) {
        if (gain_ != targetGain_) {
          gain_ += rampStep;
          if ((rampStep > 0 && gain_ > targetGain_) || (rampStep < 0 && gain_ < targetGain_)) gain_ = targetGain_;
        }
        const float l = sampler_.Read(0, p, loop_);
        const float r = mono ? l : sampler_.Read(1, p, loop_);
        out[2 * j] += l * gain_;
        out[2 * j + 1] += r * gain_;
      }
      ++sinceAnchor_;
    }
    if (j >= frames) break;
    const double exact = ExactPosition();
    if (exact < length) {  // the per-frame estimate ran a hair ahead of the exact position
      Reanchor(exact);
      continue;
    }
    if (loop_ && length > 0) {
      Reanchor(std::fmod(exact, length));
      continue;
    }
    Reanchor(length);
    endedGeneration_ = playGeneration_;
    return;
  }
}

}  // namespace engine
