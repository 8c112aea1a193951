/*
 * Arranges each song of the shipped list and checks the resulting score: its form and length, its
 * key and step grid, and the repetition of its chorus. The last test instead takes one song and
 * varies the seed. The tests share no state; each loads the list anew through one helper and gets
 * its scores from a fresh arranger, so a change to the song list alone can make them fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tests/support/TestPaths.h"
#include "tools/songgen/Arranger.h"
#include "tools/songgen/SongList.h"

namespace {

using songgen::Score;
using songgen::SectionKind;
using songgen::SongEntry;

// A failed load is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then goes on with whatever the list holds.
std::vector<SongEntry> Shipped()
{
    songgen::SongList list;
    std::string error;
    EXPECT_TRUE(list.Load(std::string(TRILANE_SOURCE_DIR) + "/content/songs.json", error)) << error;
    return list.Songs();
}

TEST(Arranger, EverySongHasAFullFormOfTheRequestedLength)
{
    for (const SongEntry& entry : Shipped()) {
        const Score s = songgen::Arranger().Arrange(entry);
        ASSERT_FALSE(s.sections.empty()) << entry.name;
        EXPECT_EQ(s.sections.front().kind, SectionKind::Intro) << entry.name;
        EXPECT_EQ(s.sections.back().kind, SectionKind::Outro) << entry.name;
        bool chorus = false, verse = false;
        // The bar at which the next section must begin. Each section adds its length, so a gap or
        // an overlap shows at the following section, and the final sum must equal the total.
        int bar = 0;
        for (const auto& sec : s.sections) {
            chorus |= sec.kind == SectionKind::Chorus;
            verse |= sec.kind == SectionKind::Verse;
            EXPECT_EQ(sec.firstBar, bar) << entry.name << ": sections must follow each other";
            EXPECT_EQ(sec.startSample, s.timing.BarSample(sec.firstBar));
            bar += sec.bars;
        }
        EXPECT_TRUE(chorus && verse) << entry.name;
        EXPECT_EQ(bar, s.totalBars);
        const double seconds = static_cast<double>(s.totalSamples) / s.timing.SampleRate();
        // The tolerance is 6 percent but at least 4 seconds: a 50 second song may be off by 4
        // seconds, a 100 second song by 6.
        EXPECT_NEAR(seconds, entry.lengthSeconds, std::max(4.0, 0.06 * entry.lengthSeconds)) << entry.name;
        EXPECT_GE(s.themeMarks.size(), 2u) << entry.name;
        EXPECT_LE(s.themeMarks.size(), 4u) << entry.name;
        for (std::int64_t mark : s.themeMarks)
            EXPECT_TRUE(std::any_of(s.sections.begin(), s.sections.end(), [&](const auto& sec) { return sec.startSample == mark; }))
                << entry.name << ": theme mark " << mark << " is not at a section change";
    }
}

TEST(Arranger, EveryPitchIsInTheSongsKeyAndEveryAttackOnTheGrid)
{
    for (const SongEntry& entry : Shipped()) {
        const Score s = songgen::Arranger().Arrange(entry);
        // Pitches are compared without their octave: MIDI 60 and 72 both reduce to 0.
        const std::vector<int> pcs = s.scale.PitchClasses();
        for (const auto* part : {&s.lead, &s.bass, &s.chords, &s.layer}) {
            for (const songgen::Note& n : *part) {
                EXPECT_NE(std::find(pcs.begin(), pcs.end(), n.midi % 12), pcs.end())
                    << entry.name << ": MIDI " << n.midi << " is out of key";
                EXPECT_EQ(n.start, s.timing.StepSample(n.step)) << entry.name;
                EXPECT_GT(n.length, 0);
            }
        }
        for (const songgen::DrumHit& h : s.drums) EXPECT_EQ(h.start, s.timing.StepSample(h.step)) << entry.name;
        EXPECT_GT(s.lead.size(), 20u) << entry.name;
        // A note may end on the very sample where the next begins. Starting at 1 gives each note a
        // predecessor.
        for (std::size_t i = 1; i < s.lead.size(); ++i)
            EXPECT_LE(s.lead[i - 1].start + s.lead[i - 1].length, s.lead[i].start) << entry.name << ": the lead overlaps itself";
    }
}

TEST(Arranger, ChorusHookReturnsNoteForNote)
{
    for (const SongEntry& entry : Shipped()) {
        const Score s = songgen::Arranger().Arrange(entry);
        std::vector<std::vector<std::pair<int, int>>> openings;  // first two bars of each chorus
        for (const auto& sec : s.sections) {
            if (sec.kind != SectionKind::Chorus) continue;
            // A bar is 16 steps, so a chorus at bar 8 starts at step 128 and its two-bar window
            // covers steps 128 to 159. Steps are stored relative to that start, which makes
            // choruses at different places comparable.
            const int from = sec.firstBar * 16;
            std::vector<std::pair<int, int>> notes;
            for (const songgen::Note& n : s.lead)
                if (n.step >= from && n.step < from + 32) notes.push_back({n.step - from, n.midi});
            openings.push_back(notes);
        }
        ASSERT_GE(openings.size(), 1u) << entry.name;
        for (const auto& o : openings) EXPECT_EQ(o, openings.front()) << entry.name;
    }
}

TEST(Arranger, SameSeedSameScoreAndAnotherSeedAnotherTune)
{
    SongEntry entry = Shipped().at(1);
    const Score a = songgen::Arranger().Arrange(entry);
    const Score b = songgen::Arranger().Arrange(entry);
    // Must stop the test on a mismatch, because the loop below indexes both leads by the size of
    // the first.
    ASSERT_EQ(a.lead.size(), b.lead.size());
    for (std::size_t i = 0; i < a.lead.size(); ++i) {
        EXPECT_EQ(a.lead[i].start, b.lead[i].start);
        EXPECT_EQ(a.lead[i].midi, b.lead[i].midi);
    }
    entry.seed += 1;
    const Score c = songgen::Arranger().Arrange(entry);
    std::vector<int> pa, pc;
    for (const auto& n : a.lead) pa.push_back(n.midi);
    for (const auto& n : c.lead) pc.push_back(n.midi);
    EXPECT_NE(pa, pc);
}

}  // namespace
