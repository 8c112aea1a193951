/*
 * Checks how scale degrees, counted from 0 and running past the octave in both directions, become
 * MIDI pitches, and how a chord decides whether the seventh degree is raised. The first test is a
 * table over several modes; the second follows one minor key through its dominant and subdominant.
 */
#include <gtest/gtest.h>

#include "tools/songgen/Scale.h"

namespace {

using songgen::Chord;
using songgen::Mode;
using songgen::Scale;

TEST(Scale, DegreesMapToPitchesInEveryOctave)
{
    struct Case {
        Mode mode;
        int root;
        int degree;
        bool raised;
        int midi;
    };
    // Degree -8 in C major is degree 6 two octaves down: 60 - 24 + 11 = 47. In A minor degree 6 is
    // 69 + 10 = 79, or 80 when raised; in major, raising it changes nothing, since 71 is already a
    // semitone below the tonic.
    const Case cases[] = {
        {Mode::Major, 0, 0, false, 60},   {Mode::Major, 0, 2, false, 64},  {Mode::Major, 0, 7, false, 72},
        {Mode::Major, 0, -1, false, 59},  {Mode::Major, 0, -7, false, 48}, {Mode::Major, 0, -8, false, 47},
        {Mode::Minor, 9, 2, false, 72},   {Mode::Minor, 9, 6, false, 79},  {Mode::Minor, 9, 6, true, 80},
        {Mode::Minor, 9, -1, true, 68},   {Mode::Major, 0, 6, true, 71},   {Mode::Dorian, 2, 5, false, 71},
        {Mode::Mixolydian, 7, 6, false, 77}, {Mode::Lydian, 5, 3, false, 71},
    };
    for (const Case& c : cases) {
        const Scale scale(c.root, c.mode);
        // The tonic argument is the MIDI pitch of degree 0; root 9 puts it on A4 here.
        const int tonic = c.root == 9 ? 69 : 60 + c.root;
        EXPECT_EQ(scale.Pitch(c.degree, tonic, c.raised), c.midi)
            << "mode " << static_cast<int>(c.mode) << " degree " << c.degree;
    }
}

TEST(Scale, OnlyTheMajorDominantOfAMinorKeyRaisesItsThird)
{
    const Scale minor(9, Mode::Minor);
    const Chord dominant{4, false, true};
    const Chord subdominant{3, false, false};
    EXPECT_TRUE(minor.RaisedUnder(6, dominant));
    // Degree -1 is degree 6 an octave lower, so the rule must fold octaves before it compares.
    EXPECT_TRUE(minor.RaisedUnder(-1, dominant));
    EXPECT_FALSE(minor.RaisedUnder(4, dominant));
    EXPECT_FALSE(minor.RaisedUnder(6, subdominant));
    EXPECT_TRUE(minor.IsChordTone(11, dominant));   // the fifth, an octave up
    EXPECT_FALSE(minor.IsChordTone(5, dominant));
    const std::vector<int> pcs = minor.PitchClasses();
    EXPECT_EQ(pcs, (std::vector<int>{9, 11, 0, 2, 4, 5, 7, 8}));  // A natural minor plus G#
}

}  // namespace
