#pragma once

#include "tools/songgen/Score.h"
#include "tools/songgen/SongEntry.h"

namespace songgen {

// Composes a song on paper: its form (intro, verses, choruses, bridge, outro sized to the
// requested length), the chords of every bar, and the drum, bass, chord and lead parts. Pure: the
// same entry gives the same score.
class Arranger {
public:
    static constexpr int kSampleRate = 44100;
    // Silence before the first bar, so that the first attack is not the clip's first sample.
    static constexpr double kLeadInSeconds = 0.25;
    // Ring-out after the last bar: the final chord and the reverb fade here.
    static constexpr double kTailSeconds = 3.0;

    Score Arrange(const SongEntry& entry) const;
};

}  // namespace songgen
