#pragma once

#include "tools/songgen/Random.h"
#include "tools/songgen/Score.h"

namespace songgen {

// Writes the accompaniment from the bar chords: the bass line, the main chord instrument and, in
// the big sections, a second chord layer (an arpeggio over pads, pads under everything else).
class PartComposer {
public:
    void Compose(Score& score, Random& rng) const;
};

}  // namespace songgen
