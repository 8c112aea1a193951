/*
 * Turns lead notes and drum hits into scored candidates, merges those that share a start sample,
 * and passes them through one Selection that enforces the gap. Reserved accents go in first, then
 * each section fills its budget by falling score, and then missing kinds of note are patched in.
 * What was taken becomes events, joined by the theme marks and the end mark and sorted by start.
 * Selection and the score order hold pointers into the merged list, so it must not grow, shrink or
 * be sorted once they exist.
 */
#include "tools/songgen/ChartBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace songgen {

namespace {

// A note the chart may take. The section index is filled in after the merge, and the taken flag is
// set by Selection::Take alone.
struct Candidate {
    std::int64_t start = 0;
    std::int64_t end = 0;  // equals start for a tap
    bool hold = false;
    bool isDouble = false;
    double score = 0.0;
    std::size_t section = 0;
    int step = 0;
    bool leadAccent = false;  // the lead itself accents this note (not only a drum)
    bool taken = false;
};

// Tested from the strongest position down, since a bar line is also a beat and an even step.
double BeatBonus(int step)
{
    if (step % Timing::kStepsPerBar == 0) return 1.2;
    if (step % Timing::kStepsPerBeat == 0) return 0.8;
    if (step % 2 == 0) return 0.3;
    return 0.0;
}

// Section ends are exclusive: a sample on a boundary belongs to the section that starts there.
// Samples past the end count as the last section. Needs at least one section.
std::size_t SectionOf(const Score& score, std::int64_t sample)
{
    for (std::size_t i = 0; i < score.sections.size(); ++i)
        if (sample < score.sections[i].endSample) return i;
    return score.sections.size() - 1;
}

bool IsSectionDownbeat(const Score& score, int step)
{
    for (const Section& s : score.sections)
        if (s.firstBar * Timing::kStepsPerBar == step) return true;
    return false;
}

// Greedy: a note once taken is not withdrawn, so the order of the Take calls decides which of two
// close notes wins.
class Selection {
public:
    explicit Selection(std::int64_t gap) : gap_(gap) {}

    // True when the candidate keeps the gap to every note already taken (a hold occupies its
    // whole span, and its end counts as a note).
    bool Fits(const Candidate& c) const
    {
        // Two spans clash when each starts before the other's end plus the gap. With a gap of 5292
        // and a hold ending at 32050, a tap at 37342 fits and one at 37341 does not.
        for (const Candidate* t : taken_)
            if (c.start < t->end + gap_ && t->start < c.end + gap_) return false;
        return true;
    }

    bool Take(Candidate& c)
    {
        // False for a note already taken too, so callers can count successes as new notes.
        if (c.taken || !Fits(c)) return false;
        c.taken = true;
        taken_.push_back(&c);
        return true;
    }

private:
    std::int64_t gap_ = 0;
    std::vector<const Candidate*> taken_;
};

}  // namespace

double ChartBuilder::TargetDensity(int difficulty, bool guide)
{
    if (guide) return 1.0;
    const double rates[] = {1.4, 1.9, 2.5, 3.1, 3.8};
    // The clamp keeps the index within the table: 0 acts as 1, and 9 as 5.
    return rates[std::clamp(difficulty, 1, 5) - 1];
}

std::int64_t ChartBuilder::MinGap(const Score& score)
{
    const Timing& t = score.timing;
    // Easy songs keep more air between notes; from difficulty 3 on the 120 ms floor decides on
    // fast songs, and on slow songs the sixteenth note does.
    const double byDifficulty[] = {0.3, 0.24, 0.15, 0.13, 0.12};
    const double seconds = score.entry.guide ? 0.55 : byDifficulty[std::clamp(score.entry.difficulty, 1, 5) - 1];
    // All three limits are rounded up, so the gap in samples is not shorter than the time it
    // stands for. At 120 bpm and 44100 Hz they are 5292, 2757 and, for difficulty 3, 6615, which
    // wins. The eighth of a beat passes 120 ms below 62.5 bpm.
    const auto floor120 = static_cast<std::int64_t>(std::ceil(0.12 * t.SampleRate()));
    const auto eighthBeat = static_cast<std::int64_t>(std::ceil(t.SamplesPerBeat() / 8.0));
    const auto bySpeed = static_cast<std::int64_t>(std::ceil(seconds * t.SampleRate()));
    return std::max({floor120, eighthBeat, bySpeed});
}

std::int64_t ChartBuilder::MinHold(const Score& score)
{
    const Timing& t = score.timing;
    // A beat lasts 0.4 s at 150 bpm: slower songs ask for a full beat, faster ones for 0.4 s, or
    // 17640 samples at 44100 Hz.
    return static_cast<std::int64_t>(std::ceil(std::max(t.SamplesPerBeat(), 0.4 * t.SampleRate())));
}

Chart ChartBuilder::Build(const Score& score) const
{
    const std::int64_t gap = MinGap(score);
    const std::int64_t minHold = MinHold(score);
    // Difficulty 0 stands for the guide in the tests below.
    const int difficulty = score.entry.guide ? 0 : score.entry.difficulty;
    std::vector<Candidate> cands;

    for (std::size_t i = 0; i < score.lead.size(); ++i) {
        const Note& n = score.lead[i];
        const std::int64_t next = i + 1 < score.lead.size() ? score.lead[i + 1].start
                                                             : std::numeric_limits<std::int64_t>::max() / 2;
        Candidate c;
        c.start = n.start;
        c.end = n.start;
        c.step = n.step;
        // The hold stops one gap before the next lead note, so that note can still be taken. With
        // a gap of 5292, a note at 44100 of length 44100 and the next at 88200, it ends at 82908.
        // If the next note is too near, the length test fails and the note stays a tap.
        const std::int64_t holdEnd = std::min(n.start + n.length, next - gap);
        if (holdEnd - n.start >= minHold) {
            c.hold = true;
            c.end = holdEnd;
        }
        c.isDouble = n.accent;
        c.leadAccent = n.accent;
        // The base of 3.0 lies above each drum's, so the melody leads on equal beats. An accented
        // note has 3.0 + 3.0 before its bonuses, which meets the 6.0 asked for an early pick
        // below.
        c.score = 3.0 + BeatBonus(n.step) + (n.phraseEnd ? 1.0 : 0.0) + (c.hold ? 1.0 : 0.0) +
                  (n.accent ? 3.0 : 0.0) + 0.3 * n.velocity;
        cands.push_back(c);
    }

    for (const DrumHit& h : score.drums) {
        double base = 0.0;
        switch (h.sound) {
        case DrumSound::Kick: base = 2.0; break;
        case DrumSound::Snare:
        case DrumSound::Clap: base = 2.4; break;
        case DrumSound::Tom: base = 1.6; break;
        // Closed hats only: an open hat's soft attack hides under the rest of the mix.
        case DrumSound::ClosedHat: base = difficulty >= 3 ? 0.6 : 0.0; break;
        case DrumSound::OpenHat: base = 0.0; break;
        case DrumSound::Crash: base = 0.0; break;
        }
        // A base of zero rules a sound out, and soft hits are dropped because a player would
        // hardly hear what the note follows.
        if (base <= 0.0 || h.velocity < 0.6f) continue;
        Candidate c;
        c.start = h.start;
        c.end = h.start;
        c.step = h.step;
        c.score = base + BeatBonus(h.step) + 0.3 * h.velocity;
        const bool bar = h.step % Timing::kStepsPerBar == 0;
        const std::size_t si = SectionOf(score, h.start);
        const bool chorus = score.sections[si].kind == SectionKind::Chorus;
        // Section openings double at any difficulty. Difficulty 3 adds every fourth bar inside a
        // chorus, counted from the start of the song: a chorus from bar 14 doubles at 14, then 16
        // and 20. From 4 on, each chorus bar line with a kick doubles.
        if (h.sound == DrumSound::Kick &&
            (IsSectionDownbeat(score, h.step) ||
             (difficulty >= 3 && chorus && bar && h.step % (4 * Timing::kStepsPerBar) == 0) ||
             (difficulty >= 4 && chorus && bar))) {
            c.isDouble = true;
            c.score += 2.5;
        }
        cands.push_back(c);
    }

    // One candidate per start sample: the stronger one, with the other's double or hold.
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.start < b.start; });
    std::vector<Candidate> merged;
    for (const Candidate& c : cands) {
        // Lead notes were added before the drums and the sort is stable, so on a shared sample the
        // lead comes first and its step is the one kept.
        if (!merged.empty() && merged.back().start == c.start) {
            Candidate& m = merged.back();
            const bool hold = m.hold || c.hold;
            const std::int64_t end = std::max(m.end, c.end);
            const bool dbl = m.isDouble || c.isDouble;
            // Each further sound on the same sample adds 0.5: a lead at 4.2 and a kick at 3.2
            // become 4.7, and a third sound weaker than that makes 5.2.
            const double best = std::max(m.score, c.score) + 0.5;
            m.hold = hold;
            m.end = end;
            m.isDouble = dbl;
            m.leadAccent = m.leadAccent || c.leadAccent;
            m.score = best;
        } else {
            merged.push_back(c);
        }
    }
    // The first bar stays free: the player gets a moment before the first note.
    const std::int64_t firstAllowed = score.timing.BarSample(1);
    merged.erase(std::remove_if(merged.begin(), merged.end(), [&](const Candidate& c) { return c.start < firstAllowed; }),
                 merged.end());
    for (Candidate& c : merged) {
        c.section = SectionOf(score, c.start);
        // Two fingers held at once is the hardest thing in the game: only where the lead itself
        // accents a sustained note, or a section opens on one.
        if (c.hold && c.isDouble && !c.leadAccent && !IsSectionDownbeat(score, c.step)) c.isDouble = false;
    }
    // The guide keeps its doubles to the accents the music insists on.
    const std::int64_t finalNote = score.lead.empty() ? -1 : score.lead.back().start;
    // finalNote is -1 when there is no lead, which matches no candidate.
    if (difficulty == 0)
        for (Candidate& c : merged)
            if (c.isDouble && !IsSectionDownbeat(score, c.step) && c.start != finalNote) c.isDouble = false;

    // Budgets per section, by its length and energy.
    const double rate = TargetDensity(score.entry.difficulty, score.entry.guide);
    const double seconds = static_cast<double>(score.musicEndSample - score.timing.Origin()) / score.timing.SampleRate();
    std::vector<double> weight;
    double weightSum = 0.0;
    for (const Section& s : score.sections) {
        // Length times fullness: at equal length a chorus weighs 1.25 / 0.55, about 2.3 times an
        // intro.
        const double w = (s.energy == 0 ? 0.55 : s.energy == 1 ? 0.9 : 1.25) *
                         static_cast<double>(s.endSample - s.startSample);
        weight.push_back(w);
        weightSum += w;
    }

    Selection selection(gap);
    // Taken before any budget: the final note (always a double), then the strongest accents of
    // the non-guide songs, then every section's opening accent.
    for (Candidate& c : merged)
        if (c.start == finalNote) {
            // Nothing has been taken at this point, so the gap cannot refuse the final note.
            c.isDouble = true;
            selection.Take(c);
        }
    // Runs in time order, so of two accents closer than the gap the earlier wins. A doubled kick
    // on a bar line has 2.0 + 1.2 + 2.5 = 5.7 before velocity and the merge bonus.
    for (Candidate& c : merged)
        if (c.isDouble && c.score >= 6.0 && difficulty >= 1) selection.Take(c);
    for (std::size_t si = 0; si < score.sections.size(); ++si)
        for (Candidate& c : merged)
            if (c.section == si && c.isDouble && c.start == score.sections[si].startSample) selection.Take(c);

    std::vector<Candidate*> order;
    for (Candidate& c : merged) order.push_back(&c);
    // Stable, so equal scores keep time order.
    std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) { return a->score > b->score; });
    for (std::size_t si = 0; si < score.sections.size(); ++si) {
        // For two 16-second sections of energy 0 and 2 at 2.5 notes per second, the 80 notes split
        // into 24 and 56.
        const auto budget = static_cast<long>(std::lround(rate * seconds * weight[si] / weightSum));
        long count = 0;
        // Reserved notes count against the budget, and a section they already fill gets nothing
        // more here.
        for (const Candidate* c : order)
            if (c->section == si && c->taken) ++count;
        for (Candidate* c : order) {
            if (count >= budget) break;
            if (c->section != si) continue;
            // A refused candidate costs nothing and the next best is tried, so a section may end
            // below its budget when no more notes fit.
            if (selection.Take(*c)) ++count;
        }
    }

    // Every chart carries each kind of note at least once.
    auto anyTaken = [&](bool hold, bool dbl) {
        for (const Candidate& c : merged)
            if (c.taken && c.hold == hold && c.isDouble == dbl) return true;
        return false;
    };
    // Looks for a free hold that still fits, even if its section's budget is spent.
    if (!anyTaken(true, false))
        for (Candidate* c : order)
            if (c->hold && !c->taken && selection.Fits(*c)) {
                c->isDouble = false;
                selection.Take(*c);
                break;
            }
    // If none fitted, a taken double hold gives up its second finger, but not the final note,
    // which stays double. Here and in the two steps below only a flag changes, so the spacing
    // already checked still holds.
    if (!anyTaken(true, false))
        for (Candidate* c : order)
            if (c->hold && c->taken && c->isDouble && c->start != finalNote) {
                c->isDouble = false;
                break;
            }
    if (!anyTaken(false, true))
        for (Candidate* c : order)
            if (c->taken && !c->hold) {
                c->isDouble = true;
                break;
            }
    if (!anyTaken(true, true))
        for (Candidate* c : order)
            if (c->taken && c->hold && !c->isDouble) {
                c->isDouble = true;
                break;
            }

    Chart chart;
    chart.minGapSamples = gap;
    std::int64_t lastNote = 0;
    for (const Candidate& c : merged) {
        if (!c.taken) continue;
        if (c.hold) {
            const int code = static_cast<int>(c.isDouble ? ChartCode::DoubleHold : ChartCode::Hold);
            chart.events.push_back({c.start, c.end, code, {}});
            chart.events.push_back({c.end, c.end, code, {}});
        } else {
            const int code = static_cast<int>(c.isDouble ? ChartCode::DoubleTap : ChartCode::Tap);
            chart.events.push_back({c.start, c.start, code, {}});
        }
        // Uses the end, so a closing hold is finished before the end mark is placed.
        lastNote = std::max(lastNote, c.end);
    }
    for (std::int64_t mark : score.themeMarks)
        chart.events.push_back({mark, mark, static_cast<int>(ChartCode::ThemeChange), {}});
    const auto beat = static_cast<std::int64_t>(std::llround(score.timing.SamplesPerBeat()));
    const std::int64_t latest = score.totalSamples - score.timing.SampleRate() / 2;
    // One beat or half a second after the last note, whichever is longer: at 90 bpm and 44100 Hz,
    // 29400 samples rather than 22050. The cap keeps the mark half a second before the clip ends.
    const std::int64_t endMark = std::min(lastNote + std::max<std::int64_t>(beat, score.timing.SampleRate() / 2), latest);
    chart.events.push_back({endMark, endMark, 0, kEndMarkText});

    std::stable_sort(chart.events.begin(), chart.events.end(), [](const ChartEvent& a, const ChartEvent& b) {
        if (a.start != b.start) return a.start < b.start;
        // On a shared sample the theme change goes ahead of the note. Two theme changes compare as
        // equal, as the sort requires, and other ties keep the order of insertion.
        return (a.code == static_cast<int>(ChartCode::ThemeChange)) && (b.code != static_cast<int>(ChartCode::ThemeChange));
    });
    return chart;
}

}  // namespace songgen
