#pragma once
// One reader of a streamed clip: its own decoder over the clip's encoded bytes and a window of
// decoded frames around where it last read. Reading on in order decodes on; a jump back, or far
// ahead, seeks the decoder a little before the frame and decodes up to it, which gives the very
// samples a decode from the start gives (a seek straight to the frame may not, for MP3).
//
// A reader is used by one thread at a time: whoever claimed it (StreamedAudio::Claim) until it
// calls Release. Reading allocates nothing of its own; the window is made with the reader. Where
// the encoded data ends early or is damaged, the reader gives silence from that frame on and the
// clip logs it once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/audio/MemorySoundFile.h"

namespace engine {

class StreamedAudio;

class ClipStream {
 public:
  // Frames decoded per step, and kept before the frame asked for so that interpolation can look
  // back without a seek.
  static constexpr std::int64_t kWindowFrames = 4096;
  static constexpr std::int64_t kKeepBehind = 8;
  // How far before a seek target decoding starts. MP3 frames lean on the ones before them; this
  // many frames (ten and more MP3 frames at 44.1 kHz) make the decoded samples identical to an
  // unbroken decode.
  static constexpr std::int64_t kSeekPrerollFrames = 32768;

  // Null when the bytes cannot be opened again (they were opened once already, so only under
  // memory pressure).
  static std::unique_ptr<ClipStream> Open(const StreamedAudio& owner);
  ClipStream(const ClipStream&) = delete;
  ClipStream& operator=(const ClipStream&) = delete;

  // True when this call took the reader (lock-free; any thread).
  bool TryClaim();
  void Release();

  // The clip's values for frame i (one per channel), or null where the stream has none: outside
  // 0 .. frames-1, or at and after a point where the data could not be decoded.
  const float* Frame(std::int64_t i) {
    if (i >= windowStart_ && i < windowStart_ + windowCount_) {
      return window_.data() + static_cast<size_t>((i - windowStart_) * channels_);
    }
    return Miss(i);
  }
  // Frames first .. first+count-1 when the window already holds them all, else null (decodes
  // nothing).
  const float* Held(std::int64_t first, std::int64_t count) const {
    if (first < windowStart_ || first + count > windowStart_ + windowCount_) return nullptr;
    return window_.data() + static_cast<size_t>((first - windowStart_) * channels_);
  }

 private:
  explicit ClipStream(const StreamedAudio& owner);

  const float* Miss(std::int64_t i);
  void Refill(std::int64_t start);
  // Decodes `frames` frames into the window from `at`; false when the data gave out first.
  bool Decode(std::int64_t at, std::int64_t frames);
  bool Discard(std::int64_t frames);
  void Fail(std::int64_t at);

  const StreamedAudio& owner_;
  MemorySoundFile file_;
  int channels_ = 1;
  std::int64_t frames_ = 0;
  std::vector<float> window_;
  std::int64_t windowStart_ = 0;
  std::int64_t windowCount_ = 0;
  std::int64_t position_ = 0;   // the frame the decoder gives next
  std::int64_t failedAt_ = -1;  // first frame that could not be decoded; -1 while none
  std::atomic<bool> taken_{false};
};

}  // namespace engine
