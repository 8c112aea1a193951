#pragma once

#include "tools/songgen/Score.h"
#include "tools/songgen/StereoBuffer.h"

namespace songgen {

// Plays a score: every part through its instrument into its own bus, the pads and bass ducked
// under the kick where the style pumps, reverb and echo sends, all summed into one stereo mix of
// score.totalSamples frames. Not yet mastered: levels are raw.
class Mixer {
public:
    StereoBuffer Render(const Score& score) const;
};

}  // namespace songgen
