/*
 * Serves frames from a window of decoded audio. A read outside the window goes through Miss to
 * Refill, which reads on, skips ahead or seeks, and then decodes to fill the window as far as the
 * clip goes. position_ must match the decoder's own place, since it decides which way Refill
 * takes. A failure is remembered in failedAt_, which stays with the reader from one claim to the
 * next.
 */
#include "platform/engine/audio/ClipStream.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/audio/StreamedAudio.h"

namespace engine {

std::unique_ptr<ClipStream> ClipStream::Open(const StreamedAudio& owner) {
  std::unique_ptr<ClipStream> stream(new ClipStream(owner));
  SF_INFO info{};
  // The window is sized by the owner's channel count, so a file with more channels could be
  // decoded past its end.
  if (!stream->file_.Open(info) || info.channels != owner.channels()) return nullptr;
  return stream;
}

ClipStream::ClipStream(const StreamedAudio& owner)
    : owner_(owner),
      file_(owner.bytes()),
      channels_(owner.channels()),
      frames_(owner.frames()),
      window_(static_cast<size_t>(kWindowFrames * owner.channels())) {}

bool ClipStream::TryClaim() {
  bool expected = false;
  // Acquire pairs with the store in Release, so the new holder sees the window and decoder place
  // the last one left.
  return taken_.compare_exchange_strong(expected, true, std::memory_order_acquire, std::memory_order_relaxed);
}

void ClipStream::Release() { taken_.store(false, std::memory_order_release); }

const float* ClipStream::Miss(std::int64_t i) {
  if (i < 0 || i >= frames_) return nullptr;
  if (failedAt_ >= 0 && i >= failedAt_) return nullptr;
  Refill(std::max<std::int64_t>(0, i - kKeepBehind));
  if (i >= windowStart_ && i < windowStart_ + windowCount_) {
    return window_.data() + static_cast<size_t>((i - windowStart_) * channels_);
  }
  return nullptr;
}

void ClipStream::Refill(std::int64_t start) {
  const std::int64_t windowEnd = windowStart_ + windowCount_;
  // The last term checks that the decoder stands at the window's end. With frames 0 to 4095 held
  // and 4096 asked for, start is 4088: 8 frames are kept and up to 4088 decoded.
  if (start >= windowStart_ && start <= windowEnd && windowEnd == position_) {
    // Reading on: keep what is already decoded from `start`, decode after it.
    const std::int64_t kept = windowEnd - start;
    std::memmove(window_.data(), window_.data() + static_cast<size_t>((start - windowStart_) * channels_),
                 sizeof(float) * static_cast<size_t>(kept * channels_));
    windowStart_ = start;
    windowCount_ = kept;
  } else {
    windowStart_ = start;
    windowCount_ = 0;
    // From position 4096, a start of 20000 is 15904 ahead and is decoded up to; a start of 40000
    // is 35904 ahead, so the decoder seeks to 7232.
    if (position_ >= 0 && start >= position_ && start - position_ <= kSeekPrerollFrames) {
      // A little ahead: decoding on is cheaper than a seek, and exact.
      if (!Discard(start - position_)) return;
    } else {
      const std::int64_t from = std::max<std::int64_t>(0, start - kSeekPrerollFrames);
      if (sf_seek(file_.file(), from, SEEK_SET) != from) {
        Fail(start);
        return;
      }
      position_ = from;
      if (!Discard(start - from)) return;
    }
  }
  Decode(position_, kWindowFrames - windowCount_);
}

bool ClipStream::Decode(std::int64_t at, std::int64_t frames) {
  const std::int64_t wanted = std::min(frames, frames_ - at);
  if (wanted <= 0) return true;
  float* out = window_.data() + static_cast<size_t>(windowCount_ * channels_);
  const sf_count_t got = std::max<sf_count_t>(0, sf_readf_float(file_.file(), out, wanted));
  position_ += got;
  windowCount_ += got;
  if (got < wanted) {
    // The frames got before the stop are counted already, so Fail keeps them.
    Fail(position_);
    return false;
  }
  return true;
}

bool ClipStream::Discard(std::int64_t frames) {
  // The window is scratch here: it is refilled right after.
  while (frames > 0) {
    const std::int64_t wanted = std::min({frames, kWindowFrames, frames_ - position_});
    if (wanted <= 0) break;
    const sf_count_t got = std::max<sf_count_t>(0, sf_readf_float(file_.file(), window_.data(), wanted));
    position_ += got;
    frames -= got;
    if (got < wanted) {
      Fail(position_);
      return false;
    }
  }
  return true;
}

void ClipStream::Fail(std::int64_t at) {
  windowCount_ = std::clamp<std::int64_t>(at - windowStart_, 0, windowCount_);
  // Keeps the earliest failure; Miss refuses frames from there on without trying the decoder
  // again.
  if (failedAt_ < 0 || at < failedAt_) failedAt_ = at;
  // The decoder's place is unknown now: the next read seeks.
  position_ = -1;
  owner_.ReportDamage(at);
}

}  // namespace engine
