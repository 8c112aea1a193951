#pragma once

#include <cstdint>
#include <vector>

namespace songgen {

// xoshiro256** seeded through splitmix64. Everything a song draws comes from one of these, seeded
// from the song's seed, so a song is the same on every machine and in every thread order. The
// standard distributions are avoided on purpose: their algorithms differ between libraries.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t NextU64();
    double Uniform();                 // [0, 1)
    int Range(int lo, int hi);        // [lo, hi], both inclusive; lo <= hi
    bool Chance(double probability);
    // Index drawn with the given non-negative weights; weights must not all be zero.
    int Weighted(const std::vector<double>& weights);
    // A new generator whose stream depends on this one's seed and the salt only, so that adding
    // draws to one part of a song does not change another part.
    Random Fork(std::uint64_t salt) const;

private:
    std::uint64_t state_[4] = {0, 0, 0, 0};
    std::uint64_t seed_ = 0;
};

}  // namespace songgen
