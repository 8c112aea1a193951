#pragma once
// Reads a clip's channel at a fractional frame position with 4-point cubic (Catmull-Rom)
// interpolation, which the mixer uses for pitch and sample-rate conversion and the spectrum uses
// to see what the output holds. Frames outside the clip read as silence, or wrap when looping.
//
// A sampler belongs to one thread at a time. Attached to a clip decoded into memory it only reads;
// attached to a streamed clip it holds one of the clip's readers until it is detached or attached
// elsewhere, and keeps the clip's stream alive that long, so it may outlive the clip itself. Read
// is valid only while the attached clip is alive. Attaching and reading allocate nothing; a
// sampler that lets go of a stream after its clip is gone frees the stream on its own thread.
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/ClipStream.h"
#include "platform/engine/audio/StreamedAudio.h"

namespace engine {

class ClipSampler {
 public:
  ClipSampler() = default;
  ~ClipSampler() { Detach(); }
  ClipSampler(const ClipSampler&) = delete;
  ClipSampler& operator=(const ClipSampler&) = delete;

  // Reads `clip` from now on (null: silence). Attaching to the clip already attached keeps the
  // reader and where it is, or tries again for one. A streamed clip whose readers are all taken
  // reads as silence.
  void Attach(const AudioClip* clip) {
    if (clip && clip->streamed_ && clip->streamed_ == streamed_) {
      clip_ = clip;
      if (!stream_) stream_ = streamed_->Claim();
      return;
    }
    Detach();
    clip_ = clip;
    if (!clip) return;
    count_ = clip->samples();
    stride_ = clip->channels();
    if (clip->streamed_) {
      streamed_ = clip->streamed_;
      stream_ = streamed_->Claim();
    } else {
      data_ = clip->data();
    }
  }

  void Detach() {
    if (stream_) stream_->Release();
    stream_ = nullptr;
    streamed_.reset();
    clip_ = nullptr;
    data_ = nullptr;
    count_ = 0;
  }

  float Read(int channel, double position, bool loop) {
    const double floorPos = std::floor(position);
    const std::int64_t i = static_cast<std::int64_t>(floorPos);
    const float f = static_cast<float>(position - floorPos);
    float xm1, x0, x1, x2;
    const float* p = nullptr;
    if (i >= 1 && i + 2 < count_) p = data_ ? data_ + (i - 1) * stride_ : (stream_ ? stream_->Held(i - 1, 4) : nullptr);
    if (p) {
      p += channel;
      xm1 = p[0];
      x0 = p[stride_];
      x1 = p[2 * stride_];
      x2 = p[3 * stride_];
    } else {
      xm1 = At(channel, i - 1, loop);
      x0 = At(channel, i, loop);
      x1 = At(channel, i + 1, loop);
      x2 = At(channel, i + 2, loop);
    }
    return x0 + 0.5f * f * (x1 - xm1 + f * (2.0f * xm1 - 5.0f * x0 + 4.0f * x1 - x2 + f * (3.0f * (x0 - x1) + x2 - xm1)));
  }

 private:
  float At(int channel, std::int64_t i, bool loop) {
    if (count_ <= 0) return 0.0f;
    if (loop) {
      i %= count_;
      if (i < 0) i += count_;
    } else if (i < 0 || i >= count_) {
      return 0.0f;
    }
    if (data_) return data_[i * stride_ + channel];
    if (!stream_) return 0.0f;
    // A loop passes through both ends: they are kept aside so that wrapping needs no seek.
    if (loop && (i < StreamedAudio::kEdgeFrames || i >= count_ - StreamedAudio::kEdgeFrames)) {
      return i < StreamedAudio::kEdgeFrames ? streamed_->Head(i)[channel]
                                            : streamed_->Tail(i - (count_ - StreamedAudio::kEdgeFrames))[channel];
    }
    const float* frame = stream_->Frame(i);
    return frame ? frame[channel] : 0.0f;
  }

  const AudioClip* clip_ = nullptr;
  const float* data_ = nullptr;
  std::int64_t count_ = 0;
  int stride_ = 1;
  std::shared_ptr<const StreamedAudio> streamed_;
  ClipStream* stream_ = nullptr;
};

}  // namespace engine
