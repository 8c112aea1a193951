#pragma once

#include <cstdint>
#include <vector>

namespace songgen_test {

// Spectral-flux onset detection: 512-sample Hann frames every 128 samples, the spectrum's power
// in 40 log-spaced bands in dB, the rise of every band against two frames before summed, and
// peaks of that sum that stand above their local mean. Returns onset positions in samples.
class OnsetDetector {
public:
    static constexpr int kFrame = 512;
    static constexpr int kHop = 128;

    std::vector<std::int64_t> Detect(const std::vector<float>& mono) const;
};

}  // namespace songgen_test
