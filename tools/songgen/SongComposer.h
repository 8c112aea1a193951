#pragma once

#include <cstdint>
#include <vector>

#include "tools/songgen/Chart.h"
#include "tools/songgen/Mastering.h"
#include "tools/songgen/Score.h"
#include "tools/songgen/SongEntry.h"
#include "tools/songgen/StereoBuffer.h"

namespace songgen {

struct ComposedSong {
    Score score;
    StereoBuffer audio{0};        // mastered, score.totalSamples frames at score.timing's rate
    Chart chart;
    MasteringReport mastering;
    std::vector<std::uint8_t> cover;  // CoverArt::kSize squared RGB pixels
};

// Makes everything of one song from its entry: score, mastered audio, chart and cover. Pure and
// deterministic (same entry, same bytes); safe to run for different songs on different threads.
class SongComposer {
public:
    static constexpr float kCeilingDb = -1.2f;

    ComposedSong Compose(const SongEntry& entry) const;

    // Loud-passage RMS the master aims for: the calm moods sit a little lower.
    static float TargetRmsDb(Mood mood);
    // FNV-1a over the bit patterns of the interleaved samples (left, right, left, ...).
    static std::uint64_t PcmHash(const StereoBuffer& audio);
};

}  // namespace songgen
