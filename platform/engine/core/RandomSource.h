#pragma once
// A seeded random source (xoshiro256**, seeded through splitmix64). The game draws every random
// choice from the engine's one source so that a run with the same --seed and the same input
// repeats exactly. The ranges are computed here rather than by <random> distributions, whose
// results differ between standard libraries.
#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed);
  void Reseed(uint64_t seed);
  uint64_t NextU64();
  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // [min, max] for floats.
  float Range(float min, float max);
  // [0, 1).
  double Value();

 private:
  uint64_t s_[4] = {};
};

}  // namespace engine
