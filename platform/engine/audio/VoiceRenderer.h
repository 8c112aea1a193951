#pragma once
// The audio thread's side of one mixer voice: where in its clip it is, at what rate it moves, and
// the gain it is ramping to. Only the thread that runs AudioMixer::Mix touches it. Nothing here
// allocates, locks or does I/O.
//
// Position is kept as an anchor plus a count of output frames since the anchor, so that
// position = anchor + frames × pitch × clipRate / deviceRate is computed in one step rather than
// summed frame by frame: with a pitch such as 1 or 1.5, whole seconds of output land on exact clip
// frames, however long the song runs. The anchor moves on a seek, a pitch change or a loop.
#include <cstdint>

#include "platform/engine/audio/ClipSampler.h"
#include "platform/engine/audio/VoiceRequest.h"

namespace engine {

class VoiceRenderer {
 public:
  // Takes over a newer request. Seeks and starts of play are applied once per generation.
  void Apply(const VoiceRequest& request);
  // Adds `frames` frames of its sound to interleaved stereo `out` and moves the position on.
  void Render(float* out, int frames);
  // Output frames per second; a change keeps the clip position where it is.
  void SetDeviceRate(int deviceRate);

  // Whole clip frames consumed so far (the position a source reports).
  std::int64_t Frame() const;
  std::uint32_t AppliedSeekGeneration() const { return seekGeneration_; }
  // The play generation that ran to the end of its clip, 0 when none did.
  std::uint32_t EndedPlayGeneration() const { return endedGeneration_; }
  std::uint64_t AppliedVersion() const { return version_; }
  bool Audible() const;

 private:
  double ExactPosition() const;
  void Reanchor(double position);
  void SetRate(float pitch);

  const AudioClip* clip_ = nullptr;
  ClipSampler sampler_;  // reads clip_
  int deviceRate_ = 48000;
  std::uint64_t version_ = 0;
  std::uint32_t seekGeneration_ = 0;
  std::uint32_t playGeneration_ = 0;
  std::uint32_t endedGeneration_ = 0;
  VoiceTransport transport_ = VoiceTransport::Stopped;
  bool loop_ = false;
  float pitch_ = 1.0f;
  double anchor_ = 0.0;            // clip frames
  std::int64_t sinceAnchor_ = 0;   // output frames rendered since the anchor
  double rateNumerator_ = 0.0;     // pitch × clip rate: clip frames per second of output
  double step_ = 0.0;              // clip frames per output frame (rateNumerator_ / deviceRate)
  float gain_ = 0.0f;              // current gain, ramping towards targetGain_
  float targetGain_ = 0.0f;
};

}  // namespace engine
