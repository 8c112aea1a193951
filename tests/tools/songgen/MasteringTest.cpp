/*
 * Feeds synthetic stereo buffers through Mastering and compares them with copies taken beforehand,
 * since Process changes its buffer in place. One signal has bursts far over full scale and shows
 * that peaks land on the ceiling while attacks stay where they were. The other is silence followed
 * by a quiet tone and shows that low levels are scaled evenly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/songgen/Mastering.h"

namespace {

using songgen::Mastering;
using songgen::StereoBuffer;

constexpr int kRate = 44100;

// Loud decaying bursts on a quiet bed: peaks far above full scale.
StereoBuffer HotMix(const std::vector<std::int64_t>& bursts)
{
    // Four seconds are 176400 frames. A burst writes 4000 frames from its start without a bounds
    // check, so a start may be at most 172400.
    StereoBuffer b(kRate * 4);
    for (std::int64_t i = 0; i < b.Frames(); ++i) {
        const float bed = 0.05f * std::sin(static_cast<float>(i) * 0.031f);
        b.left[static_cast<std::size_t>(i)] = bed;
        b.right[static_cast<std::size_t>(i)] = bed;
    }
    for (std::int64_t at : bursts)
        for (std::int64_t k = 0; k < 4000; ++k) {
            // The first sample is +3.0, about 9.5 dB over full scale, and the sign flips on each
            // sample after it. By the last one the burst has decayed to about 0.004.
            const float v = 3.0f * std::exp(-static_cast<float>(k) / 600.0f) * (k % 2 == 0 ? 1.0f : -1.0f);
            b.left[static_cast<std::size_t>(at + k)] += v;
            b.right[static_cast<std::size_t>(at + k)] += 0.8f * v;
        }
    return b;
}

TEST(Mastering, PeaksEndAtTheCeilingWithoutMovingAttacks)
{
    const std::vector<std::int64_t> bursts = {20000, 70001, 120002};
    StereoBuffer audio = HotMix(bursts);
    const StereoBuffer before = audio;
    const auto report = Mastering(kRate, -14.0f, -1.2f).Process(audio);
    EXPECT_NEAR(report.peakDb, -1.2f, 0.01f);
    EXPECT_NEAR(Mastering::PeakDb(audio), -1.2f, 0.01f);
    EXPECT_GT(report.maxReductionDb, 3.0f);
    for (std::int64_t at : bursts) {
        // Quiet right up to the attack, loud from its first sample on, with the same sign.
        const float attack = std::fabs(audio.left[static_cast<std::size_t>(at)]);
        // The ceiling of -1.2 dB is about 0.871, so the first sample of the attack must exceed
        // roughly 0.435.
        EXPECT_GT(attack, 0.5f * std::pow(10.0f, -1.2f / 20.0f));
        for (std::int64_t i = at - 200; i < at; ++i) ASSERT_LT(std::fabs(audio.left[static_cast<std::size_t>(i)]), 0.25f * attack);
        EXPECT_GT(audio.left[static_cast<std::size_t>(at)] * before.left[static_cast<std::size_t>(at)], 0.0f);
    }
}

TEST(Mastering, QuietPassagesKeepTheirShapeAndSilenceStaysSilent)
{
    StereoBuffer audio(kRate * 2);
    for (std::int64_t i = kRate; i < audio.Frames(); ++i)
        audio.left[static_cast<std::size_t>(i)] = audio.right[static_cast<std::size_t>(i)] =
            0.01f * std::sin(static_cast<float>(i) * 0.05f) * (i < kRate * 3 / 2 ? 1.0f : 0.5f);
    const StereoBuffer before = audio;
    Mastering(kRate, -14.0f, -1.2f).Process(audio);
    for (std::int64_t i = 0; i < kRate; ++i) ASSERT_EQ(audio.left[static_cast<std::size_t>(i)], 0.0f);
    // One gain for everything below the threshold: the ratio of the two halves survives.
    const auto ratio = [&](const StereoBuffer& b) {
        double a = 0.0, c = 0.0;
        for (std::int64_t i = kRate; i < kRate * 3 / 2; ++i) a += std::fabs(b.left[static_cast<std::size_t>(i)]);
        for (std::int64_t i = kRate * 3 / 2; i < kRate * 2 - kRate / 10; ++i) c += std::fabs(b.left[static_cast<std::size_t>(i)]);
        return a / c;
    };
    // The louder half sums 22050 samples and the softer 17640 at half the height, so the ratio is
    // near 2.5 before and must stay within 1 percent of that.
    EXPECT_NEAR(ratio(audio), ratio(before), 0.01 * ratio(before));
    for (float v : audio.left) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
