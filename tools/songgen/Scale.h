#pragma once

#include <vector>

#include "tools/songgen/SongEntry.h"

namespace songgen {

// A chord named by the scale degree of its root (0 = tonic). In minor keys the dominant may be
// made major (`raisedThird`), which borrows the leading tone of harmonic minor.
struct Chord {
    int degree = 0;
    bool seventh = false;
    bool raisedThird = false;
};

// The key of a song. Degrees count scale steps from the tonic: 7 is the tonic an octave up,
// negative degrees lie below. Pitches are MIDI note numbers.
class Scale {
public:
    Scale(int root, Mode mode);

    int Root() const { return root_; }
    Mode GetMode() const { return mode_; }

    // MIDI pitch of `degree` counted from the tonic `tonicMidi`. `raised` lifts the seventh
    // degree by a semitone (only meaningful in minor, over a major dominant).
    int Pitch(int degree, int tonicMidi, bool raised) const;
    // Scale degrees of the chord's tones, root first (3 or 4 of them, not reduced to an octave).
    std::vector<int> ChordDegrees(const Chord& chord) const;
    // True when the degree is a chord tone of `chord` (in any octave).
    bool IsChordTone(int degree, const Chord& chord) const;
    // True when `degree` must be sounded raised under `chord` (the third of a major dominant).
    bool RaisedUnder(int degree, const Chord& chord) const;
    // Pitch classes that belong to this key: its seven degrees, plus the leading tone in minor.
    std::vector<int> PitchClasses() const;

private:
    int root_ = 0;
    Mode mode_ = Mode::Major;
    int steps_[7] = {0, 2, 4, 5, 7, 9, 11};
};

}  // namespace songgen
