/*
 * Turns a score's sections into a time-ordered list of drum hits. Compose walks the sections bar
 * by bar, settles an energy for each bar, asks Pattern for a matching one-bar text pattern and has
 * DrumWriter turn its characters into hits, leaving room for a fill where one is due. The score's
 * entry, timing and sections must be filled in beforehand, because the part is derived from them.
 * Hits are not appended strictly in time order, so the list is sorted at the end.
 */
#include "tools/songgen/DrumComposer.h"

#include <algorithm>
#include <string>

namespace songgen {

namespace {

// A one-bar pattern per sound, sixteen characters: 'x' a full hit, 'o' a soft one, '.' nothing.
struct BarPattern {
    std::string kick, snare, hat, open;
};

// Character n of a string is step n of the bar, so "....x.......x..." puts snares on steps 4 and
// 12. Energy 0 leaves out the snare in every groove, and open hats come in only above 1.
// FourOnFloor ignores the variant flag.
BarPattern Pattern(Groove groove, int energy, bool variant)
{
    switch (groove) {
    case Groove::FourOnFloor:
        if (energy == 0) return {"x.......x.......", "................", "..o...o...o...o.", "................"};
        if (energy == 1) return {"x...x...x...x...", "....x.......x...", "..x...x...x...x.", "................"};
        return {"x...x...x...x...", "....x.......x...", "o.o.o.o.o.o.o.o.", "..x...x...x...x."};
    case Groove::Backbeat:
        if (energy == 0) return {"x.......x.......", "................", "x...x...x...x...", "................"};
        if (energy == 1)
            return {variant ? "x.......x.x....." : "x.......x.......", "....x.......x...",
                    "x.x.x.x.x.x.x.x.", "................"};
        return {variant ? "x.....x.x.x....." : "x.......x.x...o.", "....x.......x...",
                "x.x.x.x.x.x.x.o.", "..............x."};
    case Groove::HalfTime:
        if (energy == 0) return {"x...............", "................", "x...x...x...x...", "................"};
        if (energy == 1) return {"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.", "................"};
        return {variant ? "x.....x...x....." : "x.........x..o..", "........x.......",
                "xoxoxoxoxoxoxoxo", "..............x."};
    case Groove::Breakbeat:
        if (energy == 0) return {"x...............", "................", "x.x.x.x.x.x.x.x.", "................"};
        if (energy == 1) return {"x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"};
        return {variant ? "x.x.......x....." : "x.........xx....", variant ? "....x..o.o..x..." : "....x.......x..o",
                "x.x.x.x.x.x.x.x.", "......x........."};
    case Groove::Shuffle:
        if (energy == 0) return {"x.......x.......", "................", "x.x.x.x.x.x.x.x.", "................"};
        if (energy == 1) return {"x......x..x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"};
        return {variant ? "x......x..x...x." : "x.x....x..x.....", "....x..o....x...",
                "x.x.x.x.x.x.x.x.", "..............x."};
    }
    // A groove outside the cases gives empty strings, which Bar's size checks turn into silence.
    return {};
}

float Level(char c) { return c == 'x' ? 1.0f : (c == 'o' ? 0.55f : 0.0f); }

class DrumWriter {
public:
    DrumWriter(Score& score, Random& rng) : score_(score), rng_(rng) {}

    // Takes one random draw per hit, so adding, dropping or reordering hits changes which draw the
    // later ones get.
    void Hit(int step, DrumSound sound, float velocity, float pitch)
    {
        DrumHit h;
        h.step = step;
        h.start = score_.timing.StepSample(step);
        h.sound = sound;
        h.velocity = std::clamp(velocity * static_cast<float>(0.94 + 0.08 * rng_.Uniform()), 0.05f, 1.0f);
        h.pitch = pitch;
        score_.drums.push_back(h);
    }

    // Stops before toStep, which is how Compose keeps the end of a bar free for Fill. The clap
    // flag affects the snare row here, while Fill keeps its snare.
    void Bar(int bar, const BarPattern& p, int fromStep, int toStep, bool clap)
    {
        for (int s = fromStep; s < toStep; ++s) {
            const int step = bar * Timing::kStepsPerBar + s;
            const auto i = static_cast<std::size_t>(s);
            if (i < p.kick.size() && Level(p.kick[i]) > 0) Hit(step, DrumSound::Kick, Level(p.kick[i]), 1.0f);
            if (i < p.snare.size() && Level(p.snare[i]) > 0)
                Hit(step, clap ? DrumSound::Clap : DrumSound::Snare, Level(p.snare[i]), 1.0f);
            // An open hat replaces the closed one on the same step: FourOnFloor at top energy has
            // both on step 2, and only the open one is written, at 0.8.
            const bool open = i < p.open.size() && Level(p.open[i]) > 0;
            if (open) Hit(step, DrumSound::OpenHat, Level(p.open[i]) * 0.8f, 1.0f);
            else if (i < p.hat.size() && Level(p.hat[i]) > 0)
                Hit(step, DrumSound::ClosedHat, Level(p.hat[i]), 1.0f);
        }
    }

    // The last beat or two of a bar become a snare run or a falling tom run.
    void Fill(int bar, bool toms, int beats)
    {
        const int first = Timing::kStepsPerBar - beats * Timing::kStepsPerBeat;
        // Single steps are used while a step lasts at least 0.1 s, otherwise every second step.
        // With four steps to a beat the limit falls at 150 BPM (60 / 150 / 4 = 0.1).
        const bool sixteenths = score_.timing.SamplesPerStep() >= 0.1 * score_.timing.SampleRate();
        for (int s = first; s < Timing::kStepsPerBar; s += sixteenths ? 1 : 2) {
            // In a fill from step 8, the snare climbs from 0.45 to 0.8 at step 15 (0.45 + 0.4 * 7
            // / 8).
            const float rise = 0.45f + 0.4f * static_cast<float>(s - first) / static_cast<float>(16 - first);
            const int step = bar * Timing::kStepsPerBar + s;
            if (toms) Hit(step, DrumSound::Tom, 0.85f, 1.5f - 0.6f * static_cast<float>(s - first) / (16 - first));
            else Hit(step, DrumSound::Snare, rise, 1.0f);
        }
    }

private:
    Score& score_;
    Random& rng_;
};

}  // namespace

void DrumComposer::Compose(Score& score, Random& rng) const
{
    DrumWriter write(score, rng);
    const SongEntry& entry = score.entry;
    const bool clap = entry.groove == Groove::FourOnFloor || entry.drums == DrumKit::Electronic;
    const bool toms = entry.drums == DrumKit::Punchy || entry.drums == DrumKit::Chip;

    for (std::size_t si = 0; si < score.sections.size(); ++si) {
        const Section& sec = score.sections[si];
        const bool last = si + 1 == score.sections.size();
        for (int b = 0; b < sec.bars; ++b) {
            const int bar = sec.firstBar + b;
            // Integer division: a three-bar section has one bar in its first half, and a one-bar
            // section has none.
            const bool firstHalf = b < sec.bars / 2;
            int energy = sec.energy;
            // Intros build up; bridges drop out and build back; outros wind down.
            if (sec.kind == SectionKind::Intro) energy = firstHalf ? 0 : 1;
            // -1 means no groove at all: the bar gets a lone softer kick, and only when b is even.
            if (sec.kind == SectionKind::Bridge) energy = firstHalf ? -1 : 0;
            if (sec.kind == SectionKind::Outro) energy = firstHalf ? 1 : 0;

            const bool finalBar = last && b == sec.bars - 1;
            if (finalBar) {
                // The song ends on one big hit; the ring-out does the rest.
                write.Hit(bar * Timing::kStepsPerBar, DrumSound::Kick, 1.0f, 1.0f);
                write.Hit(bar * Timing::kStepsPerBar, DrumSound::Crash, 0.9f, 1.0f);
                // Skipping the rest also skips the section's opening crash, so a one-bar last
                // section does not get two.
                continue;
            }
            // Excluding the last section also keeps the si + 1 lookup below in range.
            const bool fillBar = b == sec.bars - 1 && !last;
            // An eight-bar section gets this extra beat of snare in its fourth bar (b == 3).
            const bool midFill = sec.bars >= 8 && b == sec.bars / 2 - 1 && energy >= 1;
            const int fillBeats = fillBar ? (score.sections[si + 1].kind == SectionKind::Chorus ? 2 : 1)
                                          : (midFill ? 1 : 0);
            const int patternEnd = Timing::kStepsPerBar - fillBeats * Timing::kStepsPerBeat;
            if (energy >= 0) write.Bar(bar, Pattern(entry.groove, energy, b % 2 == 1), 0, patternEnd, clap);
            else if (b % 2 == 0) write.Hit(bar * Timing::kStepsPerBar, DrumSound::Kick, 0.7f, 1.0f);
            if (fillBeats > 0) write.Fill(bar, toms && fillBar, fillBeats);
            if (b == 0 && sec.kind != SectionKind::Intro)
                write.Hit(bar * Timing::kStepsPerBar, DrumSound::Crash, sec.energy >= 2 ? 0.9f : 0.6f, 1.0f);
        }
    }
    // The opening crash is written after the rest of its bar, so it has to be moved forward.
    // Stability keeps hits with equal starts in writing order.
    std::stable_sort(score.drums.begin(), score.drums.end(),
                     [](const DrumHit& a, const DrumHit& b) { return a.start < b.start; });
}

}  // namespace songgen
