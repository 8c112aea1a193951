#pragma once

#include <cstdint>

#include "tools/songgen/Score.h"
#include "tools/songgen/SongEntry.h"
#include "tools/songgen/StereoBuffer.h"

namespace songgen {

// Synthesised drums: pitch-swept sines for kick and toms, filtered noise for snare, clap, hats
// and cymbals, with a metallic layer of square partials on the hats. Each hit's sound starts at
// its start sample at full strength, so the hit is heard exactly where it is written.
class DrumSynth {
public:
    DrumSynth(DrumKit kit, int sampleRate) : kit_(kit), sampleRate_(sampleRate) {}

    void Render(const DrumHit& hit, std::uint32_t noiseSeed, StereoBuffer& out) const;

private:
    void Kick(const DrumHit& hit, std::uint32_t seed, StereoBuffer& out) const;
    void Snare(const DrumHit& hit, std::uint32_t seed, StereoBuffer& out) const;
    void Clap(const DrumHit& hit, std::uint32_t seed, StereoBuffer& out) const;
    void Metal(const DrumHit& hit, std::uint32_t seed, double seconds, double highpass, float pan, StereoBuffer& out) const;
    void Tom(const DrumHit& hit, StereoBuffer& out) const;

    DrumKit kit_ = DrumKit::Electronic;
    int sampleRate_ = 44100;
};

}  // namespace songgen
