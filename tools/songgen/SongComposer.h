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
    // Sample peak of the master. MP3 coding overshoots sharp, dense attacks by up to about 2 dB,
    // so the PCM stays well under full scale for the decoded song to stay under it too.
    static constexpr float kCeilingDb = -2.5f;

    ComposedSong Compose(const SongEntry& entry) const;

    // Loud-passage RMS the master aims for: the calm moods sit a little lower.
    static float TargetRmsDb(Mood mood);
    // FNV-1a over the bit patterns of the interleaved samples (left, right, left, ...), each
    // multiplied by `gain` first, as the writer hands them to the encoder.
    static std::uint64_t PcmHash(const StereoBuffer& audio, float gain);
};

}  // namespace songgen
