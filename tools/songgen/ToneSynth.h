#pragma once

#include <cstdint>

#include "tools/songgen/Patch.h"
#include "tools/songgen/Score.h"
#include "tools/songgen/StereoBuffer.h"

namespace songgen {

// Renders pitched notes with a patch, adding them into a stereo buffer. A note's attack starts
// exactly at its start sample; its release runs after its length and is cut at the buffer's end.
class ToneSynth {
public:
    explicit ToneSynth(int sampleRate) : sampleRate_(sampleRate) {}

    // `pan` -1 .. 1; `noiseSeed` feeds the attack noise so the result does not depend on the
    // order in which notes are rendered.
    void Render(const Note& note, const Patch& patch, float pan, std::uint32_t noiseSeed, StereoBuffer& out) const;

private:
    int sampleRate_ = 44100;
};

}  // namespace songgen
