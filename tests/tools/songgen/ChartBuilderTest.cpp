/*
 * Arranges the shipped songs, builds a chart from each score and compares the two. One test
 * rebuilds the same song at rising difficulties and as a guide to compare note rates; the other
 * holds the chart's events against the attacks in the score they came from. In both, the score
 * must be arranged first, since the chart is built from it and the expected times are read from
 * it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/TestPaths.h"
#include "tools/songgen/Arranger.h"
#include "tools/songgen/ChartBuilder.h"
#include "tools/songgen/SongList.h"

namespace {

using songgen::ChartCode;
using songgen::SongEntry;

std::vector<SongEntry> Shipped()
{
    songgen::SongList list;
    std::string error;
    EXPECT_TRUE(list.Load(std::string(TRILANE_SOURCE_DIR) + "/content/songs.json", error)) << error;
    return list.Songs();
}

double NotesPerSecond(const songgen::Score& score, const songgen::Chart& chart)
{
    int heads = 0;
    for (const auto& e : chart.events) {
        // A hold is two events, a piece with length and an end piece whose start equals its end.
        // Only the first counts, so one tap and one hold give two heads, not three.
        const bool head = e.code == 1 || e.code == 8 || ((e.code == 16 || e.code == 32) && e.end > e.start);
        heads += head ? 1 : 0;
    }
    return heads / (static_cast<double>(score.totalSamples) / score.timing.SampleRate());
}

TEST(ChartBuilder, DensityRisesWithDifficultyAndTheGuideIsSparsest)
{
    for (const SongEntry& base : Shipped()) {
        if (base.guide) continue;
        // Starting from zero means that even difficulty 1 must have a note; after that an equal
        // rate fails too.
        double previous = 0.0;
        for (int d = 1; d <= 5; ++d) {
            SongEntry entry = base;
            entry.difficulty = d;
            const songgen::Score score = songgen::Arranger().Arrange(entry);
            const double rate = NotesPerSecond(score, songgen::ChartBuilder().Build(score));
            EXPECT_GT(rate, previous) << entry.name << " at difficulty " << d;
            previous = rate;
        }
        SongEntry guide = base;
        guide.guide = true;
        guide.difficulty = 1;
        const songgen::Score score = songgen::Arranger().Arrange(guide);
        EXPECT_LE(NotesPerSecond(score, songgen::ChartBuilder().Build(score)), 1.5) << base.name << " as a guide";
    }
}

// The onset test on the audio relies on this: a note can only start where a sound starts.
TEST(ChartBuilder, EveryNoteStartsOnAComposedAttackAndHoldsFollowSustainedNotes)
{
    for (const SongEntry& entry : Shipped()) {
        const songgen::Score score = songgen::Arranger().Arrange(entry);
        const songgen::Chart chart = songgen::ChartBuilder().Build(score);
        std::set<std::int64_t> attacks, leadStarts;
        for (const auto& n : score.lead) {
            attacks.insert(n.start);
            leadStarts.insert(n.start);
        }
        // Crash hits are left out, so a note that coincides with nothing but a crash fails.
        for (const auto& h : score.drums)
            if (h.sound != songgen::DrumSound::Crash) attacks.insert(h.start);
        // Filled while the events are walked, so an end piece passes only if its hold came earlier
        // in the list.
        std::set<std::int64_t> holdEnds;
        for (const auto& e : chart.events) {
            const bool endPiece = (e.code == 16 || e.code == 32) && e.end == e.start;
            if (e.code == 1 || e.code == 8 || ((e.code == 16 || e.code == 32) && !endPiece)) {
                EXPECT_TRUE(attacks.count(e.start)) << entry.name << ": a note at " << e.start << " marks no sound";
            }
            if ((e.code == 16 || e.code == 32) && !endPiece) {
                EXPECT_TRUE(leadStarts.count(e.start)) << entry.name << ": a hold at " << e.start << " follows no lead note";
                EXPECT_GE(e.end - e.start, songgen::ChartBuilder::MinHold(score));
                holdEnds.insert(e.end);
            }
            if (endPiece) {
                EXPECT_TRUE(holdEnds.count(e.start)) << entry.name << ": stray end piece at " << e.start;
            }
        }
        // 0.12 seconds at 44100 samples per second is 5292 samples.
        EXPECT_GE(chart.minGapSamples, static_cast<std::int64_t>(0.12 * 44100));
        ASSERT_FALSE(chart.events.empty());
        EXPECT_EQ(chart.events.back().text, songgen::kEndMarkText) << entry.name;
        // No note in the first bar: the player gets a moment before the first note.
        for (const auto& e : chart.events)
            if (e.code != static_cast<int>(ChartCode::ThemeChange) && e.text.empty()) {
                // Bars count from 0, so bar 1 is the second bar. Theme changes and events that
                // carry text are exempt.
                EXPECT_GE(e.start, score.timing.BarSample(1)) << entry.name;
            }
    }
}

}  // namespace
