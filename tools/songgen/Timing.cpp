/*
 * Converts grid steps to whole sample positions and lengths, using a fractional step size fixed at
 * construction.
 */
#include "tools/songgen/Timing.h"

#include <cmath>

namespace songgen {

Timing::Timing(double bpm, int sampleRate, double swing, std::int64_t originSample)
    : bpm_(bpm), sampleRate_(sampleRate), swing_(swing), origin_(originSample),
      samplesPerStep_(sampleRate * 60.0 / (bpm * kStepsPerBeat))
{
}

std::int64_t Timing::StepSample(int step) const
{
    // Rounding happens once, on the full product, so errors do not build up: at 120 BPM and 44100
    // Hz a step is 5512.5 samples, and step 2 lands on 11025.
    double at = step * samplesPerStep_;
    if (step % 2 != 0) at += swing_ * samplesPerStep_;
    return origin_ + static_cast<std::int64_t>(std::llround(at));
}

std::int64_t Timing::StepsLength(double steps) const
{
    return static_cast<std::int64_t>(std::llround(steps * samplesPerStep_));
}

}  // namespace songgen
