#pragma once
// Reads a clip's channel at a fractional frame position with 4-point cubic (Catmull-Rom)
// interpolation, which the mixer uses for pitch and sample-rate conversion and the spectrum uses
// to see what the output holds. Frames outside the clip read as silence, or wrap when looping.
// Pure function of immutable clip data: safe on any thread.
#include <cmath>
#include <cstdint>

#include "platform/engine/audio/AudioClip.h"

namespace engine {

class ClipSampler {
 public:
  static float Read(const AudioClip& clip, int channel, double position, bool loop) {
    const std::int64_t count = clip.samples();
    const double floorPos = std::floor(position);
    const std::int64_t i = static_cast<std::int64_t>(floorPos);
    const float f = static_cast<float>(position - floorPos);
    const int stride = clip.channels();
    const float* data = clip.data() + channel;
    float xm1, x0, x1, x2;
    if (i >= 1 && i + 2 < count) {
      const float* p = data + (i - 1) * stride;
      xm1 = p[0];
      x0 = p[stride];
      x1 = p[2 * stride];
      x2 = p[3 * stride];
    } else {
      xm1 = At(data, stride, count, i - 1, loop);
      x0 = At(data, stride, count, i, loop);
      x1 = At(data, stride, count, i + 1, loop);
      x2 = At(data, stride, count, i + 2, loop);
    }
    return x0 + 0.5f * f * (x1 - xm1 + f * (2.0f * xm1 - 5.0f * x0 + 4.0f * x1 - x2 + f * (3.0f * (x0 - x1) + x2 - xm1)));
  }

 private:
  static float At(const float* data, int stride, std::int64_t count, std::int64_t i, bool loop) {
    if (count <= 0) return 0.0f;
    if (loop) {
      i %= count;
      if (i < 0) i += count;
    } else if (i < 0 || i >= count) {
      return 0.0f;
    }
    return data[i * stride];
  }
};

}  // namespace engine
