/*
 * Brings a finished mix to a target loudness and peak level in place, and reports what it did. The
 * steps build on each other: the high-pass runs before loudness is measured so that rumble does
 * not count, make-up gain follows from that measurement, the limiter catches the peaks the gain
 * has raised, and the end fade precedes the final peak scaling. The report's closing figures are
 * measured on the finished audio.
 */
#include "tools/songgen/Mastering.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "tools/songgen/Dsp.h"

namespace songgen {

namespace {

// The floor of 1e-9 makes silence read as -180 dB instead of minus infinity.
float ToDb(double linear) { return static_cast<float>(20.0 * std::log10(std::max(linear, 1e-9))); }
double FromDb(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace

float Mastering::PeakDb(const StereoBuffer& audio)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < audio.left.size(); ++i)
        peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    return ToDb(peak);
}

// Takes roughly the 90th percentile of 0.4 s windows, so quiet passages do not pull the figure
// down: with 20 windows it is index 18, the second loudest. A partial window at the end is
// ignored, and a clip shorter than one window gives -120.
float Mastering::LoudRmsDb(const StereoBuffer& audio, int sampleRate)
{
    const std::size_t window = static_cast<std::size_t>(0.4 * sampleRate);
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= audio.left.size(); at += window) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i) {
            const double m = 0.5 * (audio.left[i] + audio.right[i]);
            sum += m * m;
        }
        levels.push_back(sum / static_cast<double>(window));
    }
    if (levels.empty()) return -120.0f;
    std::sort(levels.begin(), levels.end());
    const double loud = levels[std::min(levels.size() - 1, levels.size() * 9 / 10)];
    return ToDb(std::sqrt(loud));
}

MasteringReport Mastering::Process(StereoBuffer& audio) const
{
    MasteringReport report;
    report.inputPeakDb = PeakDb(audio);
    const std::size_t n = audio.left.size();
    if (n == 0) return report;

    // Rumble below what any speaker plays only eats headroom.
    dsp::Svf highPassL, highPassR;
    // Each channel needs its own filter, because a filter carries history from sample to sample.
    highPassL.Tune(28.0, 0.707, sampleRate_);
    highPassR.Tune(28.0, 0.707, sampleRate_);
    for (std::size_t i = 0; i < n; ++i) {
        highPassL.Process(audio.left[i]);
        highPassR.Process(audio.right[i]);
        audio.left[i] = highPassL.High();
        audio.right[i] = highPassR.High();
    }

    const float loud = LoudRmsDb(audio, sampleRate_);
    // A target of -14 with a measured -20 gives +6 dB. The clamp limits how far near-silence can
    // be raised.
    report.gainDb = std::clamp(targetRmsDb_ - loud, -24.0f, 36.0f);
    const auto makeUp = static_cast<float>(FromDb(report.gainDb));
    for (std::size_t i = 0; i < n; ++i) {
        audio.left[i] *= makeUp;
        audio.right[i] *= makeUp;
    }

    // Gain each sample may have without passing the threshold, then its minimum over the next
    // `look` samples, then a moving average over `look` samples: the gain is fully down when a
    // peak arrives and never above the peak's own need. Release is a one-pole rise.
    const auto threshold = static_cast<float>(FromDb(ceilingDb_ - 0.3));
    const std::size_t look = static_cast<std::size_t>(0.003 * sampleRate_);
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float peak = std::max(std::fabs(audio.left[i]), std::fabs(audio.right[i]));
        need[i] = peak > threshold ? threshold / peak : 1.0f;
    }
    std::vector<float> ahead(n);
    std::deque<std::size_t> window;  // indices of `need`, increasing values from front to back
    std::size_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The newest index stays at the back and is never below i, so the trimming that follows
        // cannot empty the deque.
        while (next < n && next <= i + look) {
            while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
            window.push_back(next++);
        }
        while (window.front() < i) window.pop_front();
        ahead[i] = need[window.front()];
    }
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (0.08 * sampleRate_)));
    double sum = 0.0;
    float gain = 1.0f;
    float deepest = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        sum += ahead[i];
        if (i >= look) sum -= ahead[i - look];
        // Samples before the start count as gain 1: at i = 0 with look = 132, one real value is
        // averaged with 131 ones.
        const auto average = static_cast<float>((sum + static_cast<double>(i < look ? look - 1 - i : 0)) /
                                                static_cast<double>(look));
        const float target = std::min(average, ahead[i]);
        // Gain drops to the target at once but recovers with an 80 ms time constant. It never
        // exceeds the target, and so never exceeds need[i].
        gain = target < gain ? target : gain + (target - gain) * release;
        deepest = std::min(deepest, gain);
        audio.left[i] *= gain;
        audio.right[i] *= gain;
    }
    report.maxReductionDb = -ToDb(deepest);

    // A short fade at the very end so the clip never stops on a step.
    const std::size_t fade = std::min(n, static_cast<std::size_t>(0.05 * sampleRate_));
    // k counts back from the end, so the last sample becomes exactly 0.
    for (std::size_t k = 0; k < fade; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(fade);
        audio.left[n - 1 - k] *= g;
        audio.right[n - 1 - k] *= g;
    }

    const float peak = PeakDb(audio);
    // This works in both directions: a clip that peaks below the ceiling is raised to it. All-zero
    // audio stays zero whatever the scale.
    const auto scale = static_cast<float>(FromDb(ceilingDb_ - peak));
    for (std::size_t i = 0; i < n; ++i) {
        audio.left[i] *= scale;
        audio.right[i] *= scale;
    }
    report.peakDb = PeakDb(audio);
    report.loudRmsDb = LoudRmsDb(audio, sampleRate_);
    return report;
}

}  // namespace songgen
