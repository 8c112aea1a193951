#pragma once

#include "tools/songgen/Random.h"
#include "tools/songgen/Score.h"

namespace songgen {

// Writes the lead: a hook for the choruses, a verse tune, a sparse bridge line and an outro that
// comes home on the tonic. Phrases are two bars long; strong beats land on chord tones, weak ones
// move by step, and each phrase follows an arch. A phrase heard over the same chords is repeated
// note for note, which is what makes a chorus recognisable.
class MelodyComposer {
public:
    void Compose(Score& score, Random& rng) const;
};

}  // namespace songgen
