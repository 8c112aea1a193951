/*
 * Turns mono audio into a sorted list of sample positions where new sounds begin. Detect windows
 * the signal into overlapping frames, reduces each spectrum to the levels of the ranges built by
 * Bands, and sums the rises into one curve. It then picks the peaks of that curve. Everything is
 * held in local buffers, so calls share no state, and positions assume audio at 44100 samples per
 * second.
 */
#include "tests/tools/songgen/OnsetDetector.h"

#include <algorithm>
#include <cmath>

#include <kiss_fftr.h>

namespace songgen_test {

namespace {

constexpr double kRate = 44100.0;
constexpr int kBands = 40;
constexpr int kLag = 2;  // frames between the spectra that are compared

// Log-spaced bands from 30 Hz to 18 kHz, as ranges [first, last) of FFT bins.
std::vector<std::pair<int, int>> Bands(int bins)
{
    std::vector<std::pair<int, int>> bands;
    int first = 1;
    for (int b = 1; b <= kBands && first < bins; ++b) {
        const double hz = 30.0 * std::pow(18000.0 / 30.0, static_cast<double>(b) / kBands);
        // Each band gets at least one bin. The first edge, about 35 Hz, rounds to bin 0 because
        // bins are about 86 Hz wide, so it is forced to [1, 2). Bin 0, the constant offset, is
        // never used.
        const int last = std::min(bins, std::max(first + 1, static_cast<int>(std::lround(hz * OnsetDetector::kFrame / kRate))));
        bands.push_back({first, last});
        first = last;
    }
    return bands;
}

}  // namespace

std::vector<std::int64_t> OnsetDetector::Detect(const std::vector<float>& mono) const
{
    const int bins = kFrame / 2 + 1;
    const auto bands = Bands(bins);
    // Audio shorter than one hop gives 0 frames; the loops below then do nothing and the result is
    // empty.
    const auto frames = static_cast<std::int64_t>(mono.size()) / kHop;
    kiss_fftr_cfg cfg = kiss_fftr_alloc(kFrame, 0, nullptr, nullptr);
    std::vector<float> window(kFrame), in(kFrame);
    std::vector<kiss_fft_cpx> out(static_cast<std::size_t>(bins));
    for (int i = 0; i < kFrame; ++i) window[static_cast<std::size_t>(i)] = 0.5f - 0.5f * std::cos(6.2831853f * i / kFrame);

    // Band levels in dB per frame.
    std::vector<std::vector<float>> level(static_cast<std::size_t>(frames), std::vector<float>(bands.size()));
    for (std::int64_t m = 0; m < frames; ++m) {
        // Frame m is centred on sample m * kHop, so frame 0 starts at -256. Samples before the
        // start or past the end are read as zero.
        const std::int64_t first = m * kHop - kFrame / 2;
        for (int i = 0; i < kFrame; ++i) {
            const std::int64_t at = first + i;
            const float v = (at >= 0 && at < static_cast<std::int64_t>(mono.size())) ? mono[static_cast<std::size_t>(at)] : 0.0f;
            in[static_cast<std::size_t>(i)] = v * window[static_cast<std::size_t>(i)];
        }
        kiss_fftr(cfg, in.data(), out.data());
        for (std::size_t b = 0; b < bands.size(); ++b) {
            double power = 0.0;
            for (int k = bands[b].first; k < bands[b].second; ++k) {
                const auto& c = out[static_cast<std::size_t>(k)];
                power += c.r * c.r + c.i * c.i;
            }
            // The added 1e-6 puts silence at -60 dB. Without it the logarithm of zero would be
            // minus infinity and spoil the differences.
            level[static_cast<std::size_t>(m)][b] = static_cast<float>(10.0 * std::log10(1e-6 + power));
        }
    }
    kiss_fftr_free(cfg);

    // Rise in dB summed over the bands, against the spectrum kLag frames before.
    std::vector<float> flux(static_cast<std::size_t>(frames), 0.0f);
    for (std::int64_t m = kLag; m < frames; ++m) {
        float sum = 0.0f;
        // Falling bands count as 0, so a sound that dies away cannot hide one that starts in
        // another band.
        for (std::size_t b = 0; b < bands.size(); ++b)
            sum += std::max(0.0f, level[static_cast<std::size_t>(m)][b] - level[static_cast<std::size_t>(m - kLag)][b]);
        flux[static_cast<std::size_t>(m)] = sum;
    }

    // Peaks: the largest value within +-3 frames that also stands above the local mean.
    std::vector<float> sorted = flux;
    // Finds the median without a full sort. It reorders its input, hence the copy: flux must stay
    // in time order.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const float delta = sorted.empty() ? 0.0f : 0.5f * sorted[sorted.size() / 2];
    const std::int64_t peakReach = 3, meanReach = 24;
    std::vector<std::int64_t> onsets;
    for (std::int64_t m = kLag; m < frames; ++m) {
        const float f = flux[static_cast<std::size_t>(m)];
        bool peak = true;
        for (std::int64_t k = std::max<std::int64_t>(0, m - peakReach); k <= std::min(frames - 1, m + peakReach) && peak; ++k)
            if (flux[static_cast<std::size_t>(k)] > f) peak = false;
        if (!peak) continue;
        double mean = 0.0;
        std::int64_t count = 0;
        // The window is cut short at both ends of the song, so the mean divides by the frames
        // really visited, not by a fixed 49.
        for (std::int64_t k = std::max<std::int64_t>(0, m - meanReach); k <= std::min(frames - 1, m + meanReach); ++k) {
            mean += flux[static_cast<std::size_t>(k)];
            ++count;
        }
        mean /= static_cast<double>(count);
        if (f < mean + delta) continue;
        // Two adjacent frames of equal height both pass the peak test; this keeps the earlier one.
        if (!onsets.empty() && m * kHop - onsets.back() < 3 * kHop) continue;
        // The compared frames straddle the onset; their midpoint is where it happened.
        onsets.push_back(m * kHop - kLag * kHop / 2);
    }
    return onsets;
}

}  // namespace songgen_test
