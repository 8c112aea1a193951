/*
 * Runs two cross-fed ring buffers over the send signal and adds only the echoes to the mix, which
 * must hold at least as many frames as the send.
 */
#include "tools/songgen/EchoDelay.h"

#include <vector>

#include "tools/songgen/Dsp.h"

namespace songgen {

void EchoDelay::Process(const StereoBuffer& send, StereoBuffer& mix, float wet) const
{
    const auto d = static_cast<std::size_t>(std::max(1, delay_));
    std::vector<float> bufL(d, 0.0f), bufR(d, 0.0f);
    dsp::OnePole toneL, toneR;
    toneL.Tune(toneHz_, sampleRate_);
    toneR.Tune(toneHz_, sampleRate_);
    std::size_t pos = 0;
    const std::int64_t frames = send.Frames();
    for (std::int64_t n = 0; n < frames; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const float yl = bufL[pos];
        const float yr = bufR[pos];
        // The left input starts on the left and crosses over on every repeat.
        bufL[pos] = 0.5f * (send.left[i] + send.right[i]) + feedback_ * toneR.Process(yr);
        // An impulse comes out left at d, right at 2d scaled by the feedback, then left again,
        // filtered once more at each crossing.
        bufR[pos] = feedback_ * toneL.Process(yl);
        if (++pos == d) pos = 0;
        mix.left[i] += wet * yl;
        mix.right[i] += wet * yr;
    }
}

}  // namespace songgen
