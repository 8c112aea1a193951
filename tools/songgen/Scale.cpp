/*
 * Turns scale degrees into pitches and answers which degrees fit a chord. The constructor picks
 * the seven semitone steps of the mode, and the later methods work from them. Degrees may be
 * negative or run past an octave, so comparisons reduce them modulo 7.
 */
#include "tools/songgen/Scale.h"

#include <algorithm>

namespace songgen {

namespace {

// Rounds down where plain division rounds towards zero: -1 over 7 gives -1, so the degree below
// the tonic falls in the octave beneath. `b` must be positive.
int FloorDiv(int a, int b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }
int Mod(int a, int b) { return ((a % b) + b) % b; }

}  // namespace

Scale::Scale(int root, Mode mode) : root_(root), mode_(mode)
{
    const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
    const int mixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
    const int lydian[7] = {0, 2, 4, 6, 7, 9, 11};
    const int* table = major;
    switch (mode) {
    case Mode::Major: table = major; break;
    case Mode::Minor: table = minor; break;
    case Mode::Dorian: table = dorian; break;
    case Mode::Mixolydian: table = mixolydian; break;
    case Mode::Lydian: table = lydian; break;
    }
    std::copy(table, table + 7, steps_);
}

int Scale::Pitch(int degree, int tonicMidi, bool raised) const
{
    const int octave = FloorDiv(degree, 7);
    const int index = Mod(degree, 7);
    int pitch = tonicMidi + 12 * octave + steps_[index];
    // The test on the step, not the mode, also lets Dorian and Mixolydian raise their seventh;
    // Major and Lydian already have it at 11.
    if (raised && index == 6 && steps_[6] == 10) pitch += 1;
    return pitch;
}

std::vector<int> Scale::ChordDegrees(const Chord& chord) const
{
    std::vector<int> tones = {chord.degree, chord.degree + 2, chord.degree + 4};
    if (chord.seventh) tones.push_back(chord.degree + 6);
    return tones;
}

bool Scale::IsChordTone(int degree, const Chord& chord) const
{
    for (int t : ChordDegrees(chord))
        if (Mod(t - degree, 7) == 0) return true;
    return false;
}

bool Scale::RaisedUnder(int degree, const Chord& chord) const
{
    // The chord's third is the seventh degree only for a chord on degree 4, so the flag has no
    // effect on other chords.
    return chord.raisedThird && Mod(degree, 7) == 6 && Mod(chord.degree + 2, 7) == 6;
}

std::vector<int> Scale::PitchClasses() const
{
    std::vector<int> pcs;
    for (int s : steps_) pcs.push_back((root_ + s) % 12);
    // In A minor (root 9) this adds 20 % 12 = 8, the G sharp, as an eighth entry.
    if (steps_[6] == 10) pcs.push_back((root_ + 11) % 12);
    return pcs;
}

}  // namespace songgen
