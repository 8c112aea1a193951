/*
 * Produces repeatable random numbers with integer arithmetic. The seed is expanded into four state
 * words, and the drawing methods all go through NextU64, so the order of calls decides what each
 * one gets. Fork starts from the stored seed instead of the state.
 */
#include "tools/songgen/Random.h"

namespace songgen {

namespace {

// Advances `x` in place, so repeated calls yield successive words. The mixing is one-to-one, so at
// most one of the four state words can be zero; an all-zero state would stick at zero forever.
std::uint64_t SplitMix(std::uint64_t& x)
{
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// `k` must lie in 1..63, because a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) : seed_(seed)
{
    std::uint64_t x = seed;
    for (auto& s : state_) s = SplitMix(x);
}

std::uint64_t Random::NextU64()
{
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    // Taken before state_[1] is overwritten below; the order of these updates defines the
    // sequence.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

// Keeps the top 53 bits, which a double holds exactly, so the largest result is 1 - 2^-53 and
// never 1.
double Random::Uniform() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

int Random::Range(int lo, int hi)
{
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(NextU64() % span);
}

bool Random::Chance(double probability) { return Uniform() < probability; }

int Random::Weighted(const std::vector<double>& weights)
{
    // With weights {1, 0, 3} and a draw of 0.5, r starts at 2, drops to 1 after the first entry,
    // passes the zero weight and lands on index 2.
    double total = 0.0;
    for (double w : weights) total += w;
    double r = Uniform() * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    // Rounding in the subtractions can leave r just past the end; the last positive weight then
    // wins, so a zero weight is still not chosen.
    for (std::size_t i = weights.size(); i-- > 0;)
        if (weights[i] > 0.0) return static_cast<int>(i);
    return 0;
}

Random Random::Fork(std::uint64_t salt) const
{
    std::uint64_t x = seed_ ^ (salt * 0xD1B54A32D192ED03ULL);
    return Random(SplitMix(x));
}

}  // namespace songgen
