#pragma once

#include "tools/songgen/Chart.h"
#include "tools/songgen/Score.h"

namespace songgen {

// Derives the choreography from the composition. Candidates are the lead's notes (holds where a
// note is sustained), the kick, snare, clap and tom hits and, from difficulty 3, the closed hats; accents
// (a section's downbeat, the final note) become doubles. Each section gets a share of the song's
// note budget, denser where the music is fuller, and candidates are taken best first as long as
// no two notes come closer than the playable gap. Every note starts on the exact sample where the
// sound it follows starts.
class ChartBuilder {
public:
    // Notes per second the builder aims for; the guide song has its own, lowest rate.
    static double TargetDensity(int difficulty, bool guide);
    // The smallest distance in samples between two notes (a hold's end counts as a note):
    // at least 120 ms and an eighth of a beat, more for the easy songs.
    static std::int64_t MinGap(const Score& score);
    // Shortest lead note that becomes a hold, in samples.
    static std::int64_t MinHold(const Score& score);

    Chart Build(const Score& score) const;
};

}  // namespace songgen
