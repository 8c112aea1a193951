/*
 * Builds a score in a fixed order: timing and scale, then a form fitted to the requested length,
 * then sections with their bar and sample positions, then a chord for each bar and the theme
 * marks. The drum, part and melody composers run last, on a score that already holds all of that.
 * The section list is the shared ground: chords are looked up by section kind and marks are
 * section starts. Each random stage draws from its own fork of the entry's seed, so the order and
 * the fork numbers are part of the result.
 */
#include "tools/songgen/Arranger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "tools/songgen/DrumComposer.h"
#include "tools/songgen/MelodyComposer.h"
#include "tools/songgen/PartComposer.h"
#include "tools/songgen/Random.h"

namespace songgen {

namespace {

// A section before it has a position; Arrange turns the bar counts into first bars and sample
// ranges.
struct FormSlot {
    SectionKind kind;
    int bars;
};

using K = SectionKind;

// Forms from the shortest to the longest; the longest that fits the requested bar count wins
// and its intro and outro absorb the difference.
std::vector<std::vector<FormSlot>> Forms()
{
    // The rows total 20, 24, 36, 40, 56, 68, 80, 88, 104 and 112 bars. Keep them ascending,
    // because ChooseForm settles a tie for the later row. Each must open with its intro and close
    // with its outro, since Fit resizes the first and last slots whatever their kind.
    return {
        {{K::Intro, 4}, {K::Verse, 4}, {K::Chorus, 8}, {K::Outro, 4}},
        {{K::Intro, 4}, {K::Verse, 8}, {K::Chorus, 8}, {K::Outro, 4}},
        {{K::Intro, 4}, {K::Verse, 8}, {K::Chorus, 8}, {K::Bridge, 4}, {K::Chorus, 8}, {K::Outro, 4}},
        {{K::Intro, 4}, {K::Verse, 8}, {K::Chorus, 8}, {K::Verse, 8}, {K::Chorus, 8}, {K::Outro, 4}},
        {{K::Intro, 4}, {K::Verse, 8}, {K::Chorus, 8}, {K::Verse, 8}, {K::Chorus, 8},
         {K::Bridge, 8}, {K::Chorus, 8}, {K::Outro, 4}},
        {{K::Intro, 8}, {K::Verse, 8}, {K::Chorus, 8}, {K::Verse, 8}, {K::Chorus, 8},
         {K::Bridge, 8}, {K::Chorus, 16}, {K::Outro, 4}},
        {{K::Intro, 8}, {K::Verse, 8}, {K::Chorus, 8}, {K::Verse, 8}, {K::Chorus, 8},
         {K::Bridge, 8}, {K::Verse, 8}, {K::Chorus, 16}, {K::Outro, 8}},
        {{K::Intro, 8}, {K::Verse, 16}, {K::Chorus, 16}, {K::Verse, 8}, {K::Chorus, 8},
         {K::Bridge, 8}, {K::Chorus, 16}, {K::Outro, 8}},
        {{K::Intro, 8}, {K::Verse, 16}, {K::Chorus, 16}, {K::Verse, 16}, {K::Chorus, 16},
         {K::Bridge, 8}, {K::Chorus, 16}, {K::Outro, 8}},
        {{K::Intro, 8}, {K::Verse, 16}, {K::Chorus, 16}, {K::Verse, 16}, {K::Chorus, 16},
         {K::Bridge, 16}, {K::Chorus, 16}, {K::Outro, 8}},
    };
}

int Total(const std::vector<FormSlot>& form)
{
    int total = 0;
    for (const auto& s : form) total += s.bars;
    return total;
}

// Moves intro and outro (2 to 8 bars, two at a time, alternating) towards the target length.
std::vector<FormSlot> Fit(std::vector<FormSlot> form, int targetBars)
{
    // The form came in by value, so these references change a copy and leave the caller's row as
    // it was.
    FormSlot& intro = form.front();
    FormSlot& outro = form.back();
    // Eight rounds give each end four turns, and going from 2 to 8 bars takes three. An end at its
    // limit passes its turn while the other goes on.
    for (int round = 0; round < 8; ++round) {
        // Measured afresh each round. With 40 bars and a target of 45 the difference runs 5, 3, 1:
        // intro and outro grow to 6 each and the form stops at 44, because a difference of one bar
        // is left alone.
        const int diff = targetBars - Total(form);
        FormSlot& s = round % 2 == 0 ? intro : outro;
        if (diff >= 2 && s.bars < 8) s.bars += 2;
        else if (diff <= -2 && s.bars > 2) s.bars -= 2;
    }
    return form;
}

// The form whose fitted length comes closest to the target; the longer one on a tie.
std::vector<FormSlot> ChooseForm(int targetBars)
{
    std::vector<FormSlot> best;
    for (const auto& f : Forms()) {
        std::vector<FormSlot> fitted = Fit(f, targetBars);
        // For a target of 44 the 36-bar and the 40-bar rows both reach 44, and the "<=" hands the
        // tie to the 40-bar one. Since the ends stay within 2 to 8 bars, the result lies between
        // 16 and 112 bars for any target.
        if (best.empty() || std::abs(Total(fitted) - targetBars) <= std::abs(Total(best) - targetBars)) best = fitted;
    }
    return best;
}

// Three levels, 0 to 2. ChartBuilder turns them into the weights 0.55, 0.9 and 1.25 when it shares
// out the notes.
int SectionEnergy(SectionKind kind)
{
    switch (kind) {
    case K::Intro: return 0;
    case K::Verse: return 1;
    case K::Chorus: return 2;
    case K::Bridge: return 0;
    case K::Outro: return 1;
    }
    return 1;
}

using Progression = std::vector<Chord>;

// Lets the tables below hold bare scale degrees; both flags start off and Colour sets them once a
// progression has been picked.
Progression P(std::initializer_list<int> degrees)
{
    Progression p;
    for (int d : degrees) p.push_back(Chord{d, false, false});
    return p;
}

// Progressions for verse, chorus and bridge by mode. Degree 0 is the tonic chord; chords built on
// diminished degrees are left out. In minor, a 4 marked raised is the major dominant.
struct Pools {
    std::vector<Progression> verse, chorus, bridge;
};

// A new mode needs a case here that fills all three pools: FillChords draws an index from 0 to
// size minus 1, so an empty pool has nothing to give.
Pools ProgressionPools(Mode mode)
{
    Pools pools;
    switch (mode) {
    case Mode::Major:
        // Degrees count from 0, so in C major 0, 5, 3, 4 reads C, A minor, F, G.
        pools.verse = {P({0, 5, 3, 4}), P({0, 4, 5, 3}), P({5, 3, 0, 4}), P({0, 3, 5, 4}),
                       P({0, 2, 3, 4})};
        pools.chorus = {P({3, 4, 0, 5}), P({0, 4, 5, 3}), P({3, 0, 4, 5}), P({5, 3, 0, 4}),
                        P({0, 3, 4, 4})};
        pools.bridge = {P({5, 3, 4, 4}), P({1, 4, 0, 5}), P({3, 4, 2, 5}), P({5, 4, 3, 4})};
        break;
    case Mode::Minor:
        pools.verse = {P({0, 5, 2, 6}), P({0, 6, 5, 6}), P({0, 3, 5, 4}), P({0, 5, 3, 4}),
                       P({0, 2, 6, 3})};
        pools.chorus = {P({5, 6, 0, 0}), P({5, 2, 6, 0}), P({0, 5, 2, 6}), P({3, 5, 6, 0}),
                        P({5, 6, 2, 4})};
        pools.bridge = {P({3, 5, 6, 4}), P({5, 2, 6, 4}), P({3, 0, 5, 4}), P({2, 6, 3, 4})};
        break;
    case Mode::Dorian:
        pools.verse = {P({0, 3, 0, 3}), P({0, 3, 6, 0}), P({0, 2, 3, 0}), P({0, 6, 3, 3})};
        pools.chorus = {P({2, 3, 0, 6}), P({0, 6, 3, 0}), P({3, 6, 0, 0}), P({2, 6, 3, 4})};
        pools.bridge = {P({1, 3, 4, 6}), P({6, 3, 1, 4}), P({3, 4, 6, 6})};
        break;
    case Mode::Mixolydian:
        pools.verse = {P({0, 6, 3, 0}), P({0, 3, 6, 3}), P({0, 6, 0, 3}), P({0, 4, 6, 3})};
        pools.chorus = {P({5, 3, 6, 0}), P({3, 6, 0, 0}), P({0, 6, 3, 3}), P({1, 6, 3, 0})};
        pools.bridge = {P({1, 3, 4, 6}), P({5, 4, 3, 6}), P({3, 1, 6, 6})};
        break;
    case Mode::Lydian:
        pools.verse = {P({0, 1, 0, 1}), P({0, 1, 5, 4}), P({0, 1, 6, 5}), P({0, 4, 1, 0})};
        pools.chorus = {P({5, 1, 0, 4}), P({0, 1, 4, 5}), P({2, 1, 0, 0}), P({5, 4, 1, 1})};
        pools.bridge = {P({5, 2, 1, 4}), P({6, 5, 1, 1}), P({2, 5, 1, 4})};
        break;
    }
    return pools;
}

// Adds sevenths for the soft moods and makes the minor dominant major.
Progression Colour(Progression p, const SongEntry& entry)
{
    // The EPiano chord voice brings sevenths whatever the mood.
    const bool sevenths = entry.mood == Mood::Chill || entry.mood == Mood::Dreamy ||
                          entry.mood == Mood::Melancholic || entry.chords == ChordVoice::EPiano;
    for (Chord& c : p) {
        c.seventh = sevenths;
        // In A minor this turns E G B into E G sharp B, whose G sharp leads back to the tonic.
        // Other modes keep the chord their scale gives.
        if (entry.mode == Mode::Minor && c.degree == 4) c.raisedThird = true;
    }
    return p;
}

// Needs totalBars and the sections in place. One progression is picked per role, so all verses
// share their chords, and the intro and outro borrow the verse's.
void FillChords(Score& score, Random& rng)
{
    const Pools pools = ProgressionPools(score.entry.mode);
    auto pick = [&](const std::vector<Progression>& from) {
        return Colour(from[static_cast<std::size_t>(rng.Range(0, static_cast<int>(from.size()) - 1))],
                      score.entry);
    };
    // The draws run verse, chorus, bridge, and the bridge is drawn even when the form has none.
    // Reordering them would change the chords a seed gives.
    const Progression verse = pick(pools.verse);
    const Progression chorus = pick(pools.chorus);
    const Progression bridge = pick(pools.bridge);
    // At 140 bpm a bar lasts about 1.7 seconds, so fast songs hold each chord for two. A
    // four-chord progression then spans 8 bars, and a 4-bar section plays its first two chords.
    const int barsPerChord = score.entry.bpm >= 140.0 ? 2 : 1;

    score.barChords.assign(static_cast<std::size_t>(score.totalBars), Chord{});
    for (const Section& s : score.sections) {
        const Progression& prog = s.kind == K::Chorus ? chorus
                                  : s.kind == K::Bridge ? bridge
                                                        : verse;
        for (int b = 0; b < s.bars; ++b) {
            // Counted from the section's own start, so each section opens on its progression's
            // first chord. With two bars per chord, bar 9 gives 9 / 2 = 4, which wraps to chord 0.
            const int index = (b / barsPerChord) % static_cast<int>(prog.size());
            score.barChords[static_cast<std::size_t>(s.firstBar + b)] = prog[static_cast<std::size_t>(index)];
        }
        if (s.kind == K::Outro) {
            // The outro comes home: its last two bars rest on the tonic.
            for (int b = std::max(0, s.bars - 2); b < s.bars; ++b) {
                // Colour gives all chords of a progression the same seventh flag, so the first one
                // tells whether the closing tonic has one too.
                Chord tonic{0, verse.front().seventh, false};
                score.barChords[static_cast<std::size_t>(s.firstBar + b)] = tonic;
            }
        }
    }
}

// Theme-change marks: the first chorus, the bridge and the last chorus, two to four in all.
void ChooseThemeMarks(Score& score)
{
    std::vector<std::int64_t> marks;
    // The last chorus is found first and then recognised by address, so a single chorus that is
    // both first and last is taken once.
    const Section* lastChorus = nullptr;
    for (const Section& s : score.sections)
        if (s.kind == K::Chorus) lastChorus = &s;
    bool firstChorus = true;
    for (const Section& s : score.sections) {
        const bool take = (s.kind == K::Chorus && (firstChorus || &s == lastChorus)) ||
                          s.kind == K::Bridge;
        if (s.kind == K::Chorus) firstChorus = false;
        if (take && marks.size() < 4) marks.push_back(s.startSample);
    }
    // A form with one chorus and no bridge yields a single mark; the start of the last section
    // makes the second.
    if (marks.size() < 2) marks.push_back(score.sections.back().startSample);
    std::sort(marks.begin(), marks.end());
    // unique removes neighbouring repeats, so the sort has to come before it.
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    score.themeMarks = marks;
}

}  // namespace

Score Arranger::Arrange(const SongEntry& entry) const
{
    Score score;
    score.entry = entry;
    // 0.25 s at 44100 Hz puts the timing origin at sample 11025.
    const auto origin = static_cast<std::int64_t>(std::llround(kLeadInSeconds * kSampleRate));
    score.timing = Timing(entry.bpm, kSampleRate, entry.swing, origin);
    score.scale = Scale(entry.keyRoot, entry.mode);

    const double musicSeconds = entry.lengthSeconds - kLeadInSeconds - kTailSeconds;
    // A bar of four beats lasts 240 / bpm seconds. A 90-second entry leaves 86.75 s of music, at
    // 120 bpm 43.4 bars, so the target is 43 and the fitted form has 42. The floor of 12 also
    // catches entries shorter than lead-in and tail together.
    const int targetBars = std::max(12, static_cast<int>(std::lround(musicSeconds * entry.bpm / 240.0)));
    int bar = 0;
    for (const FormSlot& slot : ChooseForm(targetBars)) {
        Section s;
        s.kind = slot.kind;
        s.firstBar = bar;
        s.bars = slot.bars;
        s.energy = SectionEnergy(slot.kind);
        // Both edges come from bar numbers, so a section's end and the next one's start are the
        // same sample.
        s.startSample = score.timing.BarSample(bar);
        s.endSample = score.timing.BarSample(bar + slot.bars);
        score.sections.push_back(s);
        bar += slot.bars;
    }
    score.totalBars = bar;
    score.musicEndSample = score.timing.BarSample(bar);
    score.totalSamples =
        score.musicEndSample + static_cast<std::int64_t>(std::llround(kTailSeconds * kSampleRate));

    // This generator is forked here but not drawn from directly, so a stage that changes its
    // number of draws leaves the other stages' numbers alone.
    Random rng(entry.seed);
    Random harmony = rng.Fork(1);
    FillChords(score, harmony);
    ChooseThemeMarks(score);

    Random drums = rng.Fork(2);
    DrumComposer().Compose(score, drums);
    Random parts = rng.Fork(3);
    PartComposer().Compose(score, parts);
    Random melody = rng.Fork(4);
    MelodyComposer().Compose(score, melody);
    return score;
}

}  // namespace songgen
