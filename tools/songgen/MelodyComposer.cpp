/*
 * Appends the lead notes of a song to score.lead. Compose makes one MelodyWriter per score and
 * hands it the sections in order; each is cut into two-bar phrases that have a role, and Place
 * turns a phrase into notes. Place keeps one rhythm per role and one list of pitches per role and
 * chord pair, so a later phrase with the same key reuses them. What is drawn depends on the
 * earlier draws and on what the maps already hold, so changing the order of calls changes the
 * tune. The sections and bar chords must be in the score beforehand.
 */
#include "tools/songgen/MelodyComposer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace songgen {

namespace {

constexpr int kPhraseBeats = 8;
// The patterns in MakeRhythm spell a beat with four characters, so they rely on four steps to a
// beat; a phrase is then 32 steps.
constexpr int kPhraseSteps = kPhraseBeats * Timing::kStepsPerBeat;

struct PhraseNote {
    int step = 0;    // within the phrase
    int steps = 1;   // sounding length, in steps
    int degree = 0;  // scale degree from the lead's tonic
};

// Notes stand in rising step order, and the first is at step 0 because the first beat must open
// with an 'x'. The lengths have already been through the legato rounding.
struct Rhythm {
    std::vector<std::pair<int, int>> notes;  // (step, length in steps)
};

// Steers the last note of a phrase: Home favours the tonic, Half favours degrees 1 and 4 of the
// scale, Open adds no preference.
enum class Cadence { Open, Half, Home };

// The numeric value of a role is its key in the maps. An End role borrows the rhythm and shape of
// its base role, while VerseAnswer counts as a family of its own.
enum class Role { Hook, HookEnd, Verse, VerseAnswer, VerseEnd, Bridge, BridgeEnd };

// Bounds in scale degrees from the lead's tonic, both included: 7 is the tonic an octave up, -1
// the step just below the tonic.
struct Register {
    int low = 0, high = 9, centre = 4;
};

class MelodyWriter {
public:
    MelodyWriter(Score& score, Random& rng) : score_(score), rng_(rng)
    {
        // The lead's tonic lies between A3 and G#4, so its tunes run from about C4 to C6,
        // mostly above the chords.
        const int root = score.entry.keyRoot;
        tonic_ = root >= 9 ? 48 + root : 60 + root;
        // Sixteenth cells need a step of at least 0.1 s. With four steps to a beat, 120 bpm gives
        // 0.125 s and keeps them, 160 bpm gives about 0.094 s and drops them.
        allow16_ = score.timing.SamplesPerStep() >= 0.1 * score.timing.SampleRate();
        const Mood mood = score.entry.mood;
        // The adjustments add up: an energetic song at 150 bpm ends at 0.15 - 0.15 = 0.
        if (mood == Mood::Energetic || mood == Mood::Playful) liveliness_ += 0.15;
        if (mood == Mood::Chill || mood == Mood::Melancholic || mood == Mood::Dreamy) liveliness_ -= 0.1;
        if (score.entry.bpm > 140.0) liveliness_ -= 0.15;
        legato_ = mood == Mood::Playful ? 0.6 : 0.92;
    }

    void Section(const songgen::Section& sec)
    {
        const int phrases = sec.bars / 2;
        switch (sec.kind) {
        case SectionKind::Intro:
            if (sec.bars >= 6) {
                // The hook is previewed near the end of the intro: with 8 bars, from is 4 and
                // phrases 2 and 3 are filled. An intro under six bars has no lead.
                const int from = sec.bars - 4;
                Place(sec, from / 2, Role::Hook, 0.65f, false);
                Place(sec, from / 2 + 1, Role::HookEnd, 0.65f, false);
            }
            break;
        case SectionKind::Verse:
            for (int p = 0; p < phrases; ++p) {
                // Eight bars give Verse, Verse, VerseAnswer, VerseEnd. The last phrase is tested
                // first, so a six-bar verse closes with VerseEnd although its p % 4 is 2.
                const Role role = p == phrases - 1 ? Role::VerseEnd : (p % 4 == 2 ? Role::VerseAnswer : Role::Verse);
                Place(sec, p, role, 1.0f, false);
            }
            break;
        case SectionKind::Chorus:
            for (int p = 0; p < phrases; ++p)
                Place(sec, p, p == phrases - 1 ? Role::HookEnd : Role::Hook, 1.0f, p == 0);
            break;
        case SectionKind::Bridge:
            for (int p = 0; p < phrases; ++p)
                Place(sec, p, p == phrases - 1 ? Role::BridgeEnd : Role::Bridge, 0.9f, false);
            break;
        case SectionKind::Outro: {
            const int lastBar = sec.firstBar + sec.bars - 1;
            // The last bar is kept free for FinalNote: five bars give Hook, HookEnd and then the
            // held tonic.
            for (int p = 0; p < (sec.bars - 1) / 2; ++p)
                Place(sec, p, p == (sec.bars - 1) / 2 - 1 ? Role::HookEnd : Role::Hook, 0.85f, false);
            FinalNote(lastBar);
            break;
        }
        }
    }

private:
    // An End role has the same register as its base role, so the stored shape it follows stays
    // within its bounds.
    Register RegisterFor(Role role) const
    {
        switch (role) {
        case Role::Hook:
        case Role::HookEnd: return {2, 9, 6};
        case Role::Bridge:
        case Role::BridgeEnd: return {1, 8, 4};
        default: return {-1, 7, 3};
        }
    }

    double DensityFor(Role role) const
    {
        double d = 0.45;
        if (role == Role::Hook || role == Role::HookEnd) d = 0.65;
        if (role == Role::Bridge || role == Role::BridgeEnd) d = 0.12;
        // The clamp matters for sparse roles: a chill bridge would be 0.12 - 0.1 = 0.02 and
        // becomes 0.05. Staying below 1 also keeps the (1 - d) weights in MakeRhythm positive.
        return std::clamp(d + liveliness_, 0.05, 0.95);
    }

    // Rhythm of one phrase, built a beat at a time from cells. '-' continues the note before.
    Rhythm MakeRhythm(double density, bool end)
    {
        // One beat of four steps. An 'x' starts a note and four dots make a silent beat; the
        // weight is relative to the other cells, and sixteenths marks those that allow16_ can rule
        // out.
        struct Cell {
            const char* pattern;
            double weight;
            bool sixteenths;
        };
        const double d = density;
        const std::vector<Cell> cells = {
            {"x...", 1.0, false},        {"x.x.", 0.5 + d, false},   {"..x.", 0.25 + 0.3 * d, false},
            {"x..x", 0.2 + 0.4 * d, true}, {"x.xx", 0.5 * d, true},   {"-...", 0.6 * (1 - d), false},
            {"....", 0.25 * (1 - d), false}, {"-.x.", 0.3 + 0.2 * d, false},
        };
        std::string beats;
        // Body and ending together fill eight beats: five plus a 12-step ending, or six plus an
        // 8-step one.
        const int body = end ? 5 : 6;
        for (int b = 0; b < body; ++b) {
            std::vector<double> w;
            for (const Cell& c : cells) {
                double weight = (c.sixteenths && !allow16_) ? 0.0 : c.weight;
                // A phrase has to open on a note. The plain "x..." cell keeps its weight of 1, so
                // there is still something to choose.
                if (b == 0 && c.pattern[0] != 'x') weight = 0.0;
                w.push_back(weight);
            }
            beats += cells[static_cast<std::size_t>(rng_.Weighted(w))].pattern;
        }
        if (end) {
            // Endings hold: a long note from beat 5 or 6, or a short pick-up then a held note.
            const int ending = rng_.Weighted({0.45, 0.3, 0.25});
            if (ending == 0) beats += "x...x...----";
            else if (ending == 1) beats += "x.x.x...-...";
            else beats += "x...-...-...";
        } else {
            const int ending = rng_.Weighted({0.5, 0.3, 0.2});
            if (ending == 0) beats += "x...-...";
            else if (ending == 1) beats += "x.x.x...";
            else beats += "x.....x.";
        }
        beats.resize(kPhraseSteps, '.');

        Rhythm r;
        // Start step of the note now sounding, or -1 in silence. For "x...", "-...", "....", the
        // note opens at 0, passes the '-' beat and is closed at step 8 with length 8.
        int open = -1;
        for (int s = 0; s < kPhraseSteps; ++s) {
            const char c = beats[static_cast<std::size_t>(s)];
            if (c == 'x') {
                if (open >= 0) r.notes.push_back({open, s - open});
                open = s;
            } else if (open >= 0 && s % 4 == 0 && beats.compare(static_cast<std::size_t>(s), 4, "....") == 0) {
                // A silent beat ends the note before it; any other '.' lets it ring on.
                r.notes.push_back({open, s - open});
                open = -1;
            }
        }
        if (open >= 0) r.notes.push_back({open, kPhraseSteps - open});
        for (auto& [step, len] : r.notes) {
            // Only notes under one beat are scaled by legato_, then rounded to whole steps. At
            // 0.6, lengths 2 and 3 become 1 and 2; at 0.92 they come out unchanged. No note falls
            // below one step.
            const double sounding = len >= 4 ? len - 0.5 : std::max(0.8, len * legato_);
            len = std::max(1, static_cast<int>(std::floor(sounding + 0.5)));
        }
        return r;
    }

    const Chord& ChordAt(int absStep) const
    {
        const int bar = std::clamp(absStep / Timing::kStepsPerBar, 0, score_.totalBars - 1);
        return score_.barChords[static_cast<std::size_t>(bar)];
    }

    // Pitches for a rhythm over the chords from `phraseStep`; `guide` (when given) is a shape to
    // follow, otherwise an arch through the register.
    std::vector<int> FitPitches(const Rhythm& rhythm, int phraseStep, const Register& reg,
                                const std::vector<int>* guide, Cadence cadence)
    {
        // Picks the degrees one after another. Each candidate within five degrees of the previous
        // note gets a score for its distance to the target, size of move, chord fit and cadence,
        // and a weighted draw chooses among them. The earlier picks shape the later ones, so the
        // loop must run in order.
        std::vector<int> out;
        const int n = static_cast<int>(rhythm.notes.size());
        // With centre 6 and a draw of 2 the peak is 8: the arch starts at 5, reaches 8 a little
        // before the middle and is back at 5 for the last notes.
        const double peak = reg.centre + rng_.Range(1, 3);
        for (int i = 0; i < n; ++i) {
            const auto [step, len] = rhythm.notes[static_cast<std::size_t>(i)];
            const Chord& chord = ChordAt(phraseStep + step);
            const bool last = i == n - 1;
            // Strong notes are those on a half-bar, those held a beat or longer, and the last one.
            // For them a chord tone scores 3.5 above other degrees, against 0.4 on weak notes.
            const bool strong = step % 8 == 0 || len >= 4 || last;
            const double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
            double target = guide ? (*guide)[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(guide->size()) - 1))]
                                  : reg.centre - 1 + (peak - reg.centre + 1) * std::sin(3.14159 * std::min(1.0, x * 1.15));
            if (last && cadence == Cadence::Home) target = std::min(target, reg.centre + 0.0);
            // The first note has no predecessor, so the search is centred on the rounded target.
            // The 1000 below lies outside the register and thus can't match a candidate as a
            // repeated note.
            const int prev = out.empty() ? static_cast<int>(std::lround(target)) : out.back();
            const int prev2 = out.size() >= 2 ? out[out.size() - 2] : 1000;
            const int lastMove = out.size() >= 2 ? out.back() - out[out.size() - 2] : 0;

            std::vector<int> cands;
            std::vector<double> weights;
            for (int c = std::max(reg.low, prev - 5); c <= std::min(reg.high, prev + 5); ++c) {
                const int move = c - prev;
                const bool chordTone = score_.scale.IsChordTone(c, chord);
                // A guide pulls more than twice as hard as the arch, so a phrase over new chords
                // keeps the contour of its family and still bends to the chord tones.
                double s = -(guide ? 0.9 : 0.35) * std::abs(c - target);
                s -= 0.45 * std::max(0, std::abs(move) - 2);
                if (strong) s += chordTone ? 2.0 : -1.5;
                else s += chordTone ? 0.4 : 0.0;
                if (!strong && std::abs(move) == 1) s += 0.6;
                if (c == prev) s -= out.empty() ? 0.0 : 0.5;
                if (c == prev && c == prev2) s -= 2.5;
                // After a leap of more than two degrees, a small move back the other way is
                // rewarded.
                if (std::abs(lastMove) > 2 && std::abs(move) <= 2 && move * lastMove < 0) s += 0.9;
                // The double modulo also folds negative degrees into 0 to 6: -1 becomes 6. Degrees
                // 0 and 7 both count as the tonic.
                if (last && cadence == Cadence::Home) s += (((c % 7) + 7) % 7 == 0) ? 3.0 : (chordTone ? 0.0 : -4.0);
                if (last && cadence == Cadence::Half) s += (((c % 7) + 7) % 7 == 4 || ((c % 7) + 7) % 7 == 1) ? 1.5 : 0.0;
                cands.push_back(c);
                // The exponential keeps each weight above zero and sharpens the choice: one point
                // of score makes a candidate about 7.4 times as likely.
                weights.push_back(std::exp(2.0 * s));
            }
            out.push_back(cands.empty() ? prev : cands[static_cast<std::size_t>(rng_.Weighted(weights))]);
        }
        return out;
    }

    // The chords under a phrase's two bars: with its role, the key under which its pitches are kept.
    std::string ChordKey(int phraseStep) const
    {
        // Degree 0 followed by degree 4 with a raised third gives "0,4r,". A chord property left
        // out of the key would let phrases over different chords share pitches.
        std::string key;
        for (int b = 0; b < 2; ++b) {
            const Chord& c = ChordAt(phraseStep + b * Timing::kStepsPerBar);
            key += std::to_string(c.degree) + (c.raisedThird ? "r" : "") + ",";
        }
        return key;
    }

    void Place(const songgen::Section& sec, int phraseIndex, Role role, float velocity, bool accentFirst)
    {
        const int phraseStep = (sec.firstBar + phraseIndex * 2) * Timing::kStepsPerBar;
        const bool ending = role == Role::HookEnd || role == Role::VerseEnd || role == Role::BridgeEnd;
        const Register reg = RegisterFor(role);

        // One rhythm per role family: the hook's rhythm is the hook's, whatever the chords.
        const Role family = role == Role::HookEnd ? Role::Hook
                            : role == Role::VerseEnd ? Role::Verse
                            : role == Role::BridgeEnd ? Role::Bridge
                                                      : role;
        // Keyed by the role itself, not by the family: HookEnd has its own entry beside Hook.
        const std::string rhythmKey = std::to_string(static_cast<int>(role));
        if (!rhythms_.count(rhythmKey)) {
            if (ending && rhythms_.count(std::to_string(static_cast<int>(family)))) {
                // An ending keeps the first six beats of its family's rhythm and holds at the end.
                Rhythm base = rhythms_[std::to_string(static_cast<int>(family))];
                // Step 20 is where the ending cells of MakeRhythm begin, after five beats. A base
                // note that rings across it is cut there: one at step 16 with length 8 is left
                // with 4. The tail supplies what starts from step 20 on.
                Rhythm tail = MakeRhythm(DensityFor(role), true);
                Rhythm r;
                for (const auto& n : base.notes)
                    if (n.first < 20) r.notes.push_back({n.first, std::min(n.second, 20 - n.first)});
                for (const auto& n : tail.notes)
                    if (n.first >= 20) r.notes.push_back(n);
                if (r.notes.empty()) r = tail;
                rhythms_[rhythmKey] = r;
            } else {
                rhythms_[rhythmKey] = MakeRhythm(DensityFor(role), ending);
            }
        }
        const Rhythm& rhythm = rhythms_[rhythmKey];

        const std::string pitchKey = rhythmKey + "|" + ChordKey(phraseStep);
        if (!pitches_.count(pitchKey)) {
            const Cadence cadence = role == Role::VerseEnd ? Cadence::Half
                                    : ending ? Cadence::Home
                                             : Cadence::Open;
            const std::string shapeKey = std::to_string(static_cast<int>(family));
            const std::vector<int>* guide = nullptr;
            // The guide is matched note by note, so it is used only when both rhythms have the
            // same number of notes; otherwise the arch applies.
            if (shapes_.count(shapeKey) && shapes_[shapeKey].size() == rhythm.notes.size())
                guide = &shapes_[shapeKey];
            pitches_[pitchKey] = FitPitches(rhythm, phraseStep, reg, guide, cadence);
            // The first phrase of a family sets its shape, and later ones do not replace it.
            if (!shapes_.count(shapeKey)) shapes_[shapeKey] = pitches_[pitchKey];
        }
        const std::vector<int>& degrees = pitches_[pitchKey];

        for (std::size_t i = 0; i < rhythm.notes.size(); ++i) {
            const auto [step, len] = rhythm.notes[i];
            const int abs = phraseStep + step;
            Note n;
            n.step = abs;
            n.start = score_.timing.StepSample(abs);
            n.length = score_.timing.StepsLength(len);
            // Pitches are stored as degrees and turned into MIDI here, so a raised tone is decided
            // by the chord under this very note.
            n.midi = score_.scale.Pitch(degrees[i], tonic_, score_.scale.RaisedUnder(degrees[i], ChordAt(abs)));
            const bool strongBeat = step % 4 == 0;
            // The random factor is drawn afresh for each placed note, so a repeated phrase keeps
            // its pitches and rhythm but not its exact loudness.
            n.velocity = velocity * (strongBeat ? 0.88f : 0.76f) * static_cast<float>(0.96 + 0.06 * rng_.Uniform());
            n.accent = accentFirst && i == 0 && step == 0;
            n.phraseEnd = i + 1 == rhythm.notes.size();
            score_.lead.push_back(n);
        }
    }

    void FinalNote(int bar)
    {
        Note n;
        n.step = bar * Timing::kStepsPerBar;
        n.start = score_.timing.StepSample(n.step);
        n.length = score_.timing.StepsLength(Timing::kStepsPerBar * 1.25);
        // Degree 7 is the tonic an octave above tonic_. The length of 1.25 bars lets it ring past
        // the end of its bar.
        n.midi = score_.scale.Pitch(7, tonic_, false);
        n.velocity = 0.85f;
        n.accent = true;
        n.phraseEnd = true;
        score_.lead.push_back(n);
    }

    Score& score_;
    Random& rng_;
    int tonic_ = 60;
    bool allow16_ = true;
    double liveliness_ = 0.0;
    double legato_ = 0.92;
    // The three maps live as long as the writer, which is one song. Rhythms are keyed by role,
    // pitches by role and chords, shapes by family.
    std::map<std::string, Rhythm> rhythms_;
    std::map<std::string, std::vector<int>> pitches_;
    std::map<std::string, std::vector<int>> shapes_;
};

}  // namespace

void MelodyComposer::Compose(Score& score, Random& rng) const
{
    MelodyWriter write(score, rng);
    for (const Section& sec : score.sections) write.Section(sec);
    // The trimming below needs this order, since it subtracts neighbouring starts. Two notes on
    // the same start would leave the first with length 0; the last note keeps its full length.
    std::stable_sort(score.lead.begin(), score.lead.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    // A note never overlaps the next one: the lead is monophonic.
    for (std::size_t i = 0; i + 1 < score.lead.size(); ++i)
        score.lead[i].length = std::min(score.lead[i].length, score.lead[i + 1].start - score.lead[i].start);
}

}  // namespace songgen
