#pragma once

#include "tools/songgen/Random.h"
#include "tools/songgen/Score.h"

namespace songgen {

// Writes the drum part: a groove per section energy, variations on alternate bars, fills into
// every section change and crashes on the downbeats that open a section.
class DrumComposer {
public:
    void Compose(Score& score, Random& rng) const;
};

}  // namespace songgen
