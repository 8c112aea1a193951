#pragma once

#include "tools/songgen/Patch.h"
#include "tools/songgen/SongEntry.h"

namespace songgen {

// The instrument sounds, chosen by the song's instrumentation and shaded by its mood (dark moods
// close the filters, bright ones open them).
class PatchBook {
public:
    explicit PatchBook(Mood mood);

    Patch Lead(LeadVoice voice) const;
    Patch Bass(BassVoice voice) const;
    Patch Chords(ChordVoice voice) const;
    // The second chord layer of the big sections: pads under everything but pads, whose layer
    // is an arpeggio.
    Patch Layer(ChordVoice main) const;

    // How much brighter (> 1) or darker (< 1) than neutral the mood sounds.
    float Brightness() const { return brightness_; }

private:
    float brightness_ = 1.0f;
};

}  // namespace songgen
