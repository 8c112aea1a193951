/*
 * Writes the accompaniment of a song, bass, chords and an upper layer, into the score bar by bar.
 * For each bar Compose works out an energy level, picks a chord voicing close to the previous one,
 * and lays patterns chosen by groove, chord voice and energy over it. The voicing is carried from
 * bar to bar across sections, so the bars must be visited in order. The sections and bar chords
 * must be in the score first. At the end each part is sorted by start time.
 */
#include "tools/songgen/PartComposer.h"

#include <algorithm>
#include <cstdlib>

namespace songgen {

namespace {

// Tonic pitches: the bass tonic lies between A1 and G#2 (phone speakers lose what is lower),
// chords around the fourth octave.
int BassTonic(int root) { return root <= 8 ? 36 + root : 24 + root; }
// Puts the chord tonic between MIDI 55 and 66: root 6 gives 66, root 7 drops to 55.
int ChordTonic(int root) { return root <= 6 ? 60 + root : 48 + root; }

// Steps count from the start of the bar and lengths may be fractional. Chord patterns carry the
// role 'C', which nothing reads, since a chord hit plays the whole voicing.
struct Hit {
    int step;      // within the bar
    double steps;  // length in steps
    char role;     // bass: 'R' root, 'F' fifth, 'O' octave, 'A' approach to the next chord
};

// Energy 0 or less gives one held root, 1 a sparse pattern, and 2 or more a busier one.
std::vector<Hit> BassPattern(Groove groove, int energy)
{
    if (energy <= 0) return {{0, 14, 'R'}};
    switch (groove) {
    case Groove::FourOnFloor:
        // The hits fall halfway between the beats, which leaves the beats themselves to the kick.
        if (energy == 1) return {{2, 1.5, 'R'}, {6, 1.5, 'R'}, {10, 1.5, 'R'}, {14, 1.5, 'R'}};
        return {{2, 1.5, 'R'}, {6, 1.5, 'O'}, {10, 1.5, 'R'}, {13, 1, 'R'}, {14, 1.5, 'O'}};
    case Groove::Backbeat:
        // An 'A' hit stands last in its pattern, at step 14, so that it leads straight into the
        // next bar's root.
        if (energy == 1) return {{0, 5, 'R'}, {6, 2, 'R'}, {8, 5, 'R'}, {14, 1.5, 'A'}};
        return {{0, 1.6, 'R'}, {2, 1.6, 'R'}, {4, 1.6, 'R'}, {6, 1.6, 'O'}, {8, 1.6, 'R'},
                {10, 1.6, 'R'}, {12, 1.6, 'F'}, {14, 1.6, 'A'}};
    case Groove::HalfTime:
        if (energy == 1) return {{0, 6, 'R'}, {6, 3.5, 'R'}, {10, 5.5, 'F'}};
        return {{0, 3.5, 'R'}, {4, 1.5, 'O'}, {6, 3.5, 'R'}, {10, 3.5, 'F'}, {14, 1.5, 'A'}};
    case Groove::Breakbeat:
        if (energy == 1) return {{0, 9.5, 'R'}, {10, 5.5, 'R'}};
        return {{0, 5.5, 'R'}, {6, 3.5, 'O'}, {10, 3.5, 'R'}, {14, 1.5, 'A'}};
    case Groove::Shuffle:
        if (energy == 1) return {{0, 2.5, 'R'}, {3, 1, 'R'}, {6, 2, 'F'}, {8, 2.5, 'R'}, {14, 1.5, 'A'}};
        return {{0, 2.5, 'R'}, {3, 1, 'O'}, {6, 1.5, 'F'}, {8, 2.5, 'R'}, {11, 1, 'R'}, {14, 1.5, 'A'}};
    }
    return {{0, 14, 'R'}};
}

std::vector<Hit> ChordRhythm(ChordVoice voice, int energy)
{
    // This test must come before the switch: at low energy even the arpeggio voice gets a held
    // chord from here.
    if (energy <= 0) return {{0, 15.5, 'C'}};
    switch (voice) {
    case ChordVoice::Pad: return {{0, 15.8, 'C'}};
    case ChordVoice::Organ:
        if (energy == 1) return {{0, 15.5, 'C'}};
        return {{0, 7.5, 'C'}, {8, 5.5, 'C'}, {14, 1.8, 'C'}};
    case ChordVoice::EPiano:
        if (energy == 1) return {{0, 5.5, 'C'}, {6, 3.5, 'C'}, {10, 5.5, 'C'}};
        return {{0, 2.5, 'C'}, {3, 2.5, 'C'}, {6, 3.5, 'C'}, {10, 1.5, 'C'}, {12, 3.5, 'C'}};
    case ChordVoice::Stab:
        if (energy == 1) return {{2, 1.2, 'C'}, {6, 1.2, 'C'}, {10, 1.2, 'C'}, {14, 1.2, 'C'}};
        return {{0, 1.2, 'C'}, {3, 1.2, 'C'}, {6, 1.2, 'C'}, {10, 1.2, 'C'}, {12, 1.2, 'C'}};
    // Empty because Compose calls Arpeggio for this voice from energy 1 up.
    case ChordVoice::Arp: return {};
    }
    return {{0, 15.5, 'C'}};
}

// Closed voicings near the previous one, kept between MIDI 52 and 76.
std::vector<int> Voice(const Score& score, const Chord& chord, const std::vector<int>& previous)
{
    const int tonic = ChordTonic(score.entry.keyRoot);
    const std::vector<int> degrees = score.scale.ChordDegrees(chord);
    std::vector<int> best;
    // Tries each inversion in four octave positions, drops those outside the range and keeps the
    // cheapest. On equal cost the earlier candidate stays. If none fits, the result is empty.
    long bestCost = 1L << 30;
    for (std::size_t inversion = 0; inversion < degrees.size(); ++inversion) {
        for (int octave = -2; octave <= 1; ++octave) {
            std::vector<int> v;
            for (std::size_t i = 0; i < degrees.size(); ++i) {
                const std::size_t k = (inversion + i) % degrees.size();
                // Chord tones that were moved from the bottom to the top of the inversion go up
                // seven degrees, one octave.
                const int wrap = (inversion + i >= degrees.size()) ? 7 : 0;
                const int deg = degrees[k] + wrap + 7 * octave;
                v.push_back(score.scale.Pitch(deg, tonic, score.scale.RaisedUnder(deg, chord)));
            }
            if (v.front() < 52 || v.back() > 76) continue;
            long cost = 0;
            // The first chord has nothing to follow, so its lowest note aims three semitones below
            // the tonic.
            if (previous.empty()) cost = std::labs(static_cast<long>(v.front()) - (tonic - 3));
            else
                for (std::size_t i = 0; i < v.size(); ++i)
                    cost += std::labs(static_cast<long>(v[i]) - previous[std::min(i, previous.size() - 1)]);
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        }
    }
    return best;
}

int BassPitch(const Score& score, const Chord& chord, const Chord& next, char role)
{
    const int tonic = BassTonic(score.entry.keyRoot);
    // Folds a degree by octaves into the range from tonic - 4 to tonic + 9. The range is wider
    // than an octave, so the second loop cannot push a note out of the top again. With tonic 36 in
    // C major, B at 47 becomes 35 and A at 45 stays.
    auto pitchOf = [&](int degree, const Chord& under) {
        int p = score.scale.Pitch(degree, tonic, score.scale.RaisedUnder(degree, under));
        while (p > tonic + 9) p -= 12;
        while (p < tonic - 4) p += 12;
        return p;
    };
    const int root = pitchOf(chord.degree, chord);
    switch (role) {
    case 'F': {
        int p = pitchOf(chord.degree + 4, chord);
        // Folding can put the fifth below the root. Over F at 41, C folds to 36 and is raised to
        // 48.
        if (p < root) p += 12;
        return p;
    }
    case 'O': return root + 12;
    case 'A': {
        // With the same chord degree ahead there is nowhere to lead, so the root is repeated.
        if (next.degree == chord.degree) return root;
        const int target = pitchOf(next.degree, next);
        // One scale step from the next root, on the side we come from.
        const int approachDegree = next.degree + (target > root ? -1 : 1);
        // The note still sounds over the current chord, so that chord decides whether it is
        // raised. From C at 36 towards F at 41 the approach is E at 40; from G at 43 down to C at
        // 36 it is D at 38.
        return pitchOf(approachDegree, chord);
    }
    default: return root;
    }
}

// The step counts from the start of the song, unlike Hit::step. However short the hit, the note
// lasts at least one sample.
void AddNote(std::vector<Note>& part, const Timing& timing, int step, double steps, int midi, float velocity)
{
    Note n;
    n.step = step;
    n.start = timing.StepSample(step);
    n.length = std::max<std::int64_t>(1, timing.StepsLength(steps));
    n.midi = midi;
    n.velocity = velocity;
    part.push_back(n);
}

void Arpeggio(const Score& score, std::vector<Note>& part, int bar, const std::vector<int>& voicing,
              float velocity)
{
    // Up and down over the voicing and its octave; eighths at fast tempos, sixteenths otherwise.
    std::vector<int> notes = voicing;
    // Reads the first voice, so the voicing must not be empty.
    notes.push_back(voicing.front() + 12);
    std::vector<int> order;
    for (std::size_t i = 0; i < notes.size(); ++i) order.push_back(notes[i]);
    // Walks back down without repeating the top or the bottom. Four notes give the order 0 1 2 3 2
    // 1, which then joins up with 0 again.
    for (std::size_t i = notes.size() - 1; i-- > 1;) order.push_back(notes[i]);
    const int stride = score.entry.bpm > 132.0 ? 2 : 1;
    int k = 0;
    // The count k starts afresh in each bar, so every bar begins on the lowest note. A stride of 2
    // gives eight notes to the bar, a stride of 1 sixteen.
    for (int s = 0; s < Timing::kStepsPerBar; s += stride, ++k) {
        const float accent = (s % 4 == 0) ? 1.0f : 0.8f;
        AddNote(part, score.timing, bar * Timing::kStepsPerBar + s, stride * 0.8,
                order[static_cast<std::size_t>(k) % order.size()], velocity * accent);
    }
}

}  // namespace

void PartComposer::Compose(Score& score, Random& rng) const
{
    const SongEntry& entry = score.entry;
    std::vector<int> voicing;
    for (const Section& sec : score.sections) {
        for (int b = 0; b < sec.bars; ++b) {
            const int bar = sec.firstBar + b;
            const bool lastBar = bar == score.totalBars - 1;
            const Chord& chord = score.barChords[static_cast<std::size_t>(bar)];
            // In the last bar the chord serves as its own successor, which keeps the index within
            // range.
            const Chord& next = score.barChords[static_cast<std::size_t>(std::min(bar + 1, score.totalBars - 1))];
            const bool firstHalf = b < sec.bars / 2;
            int energy = sec.energy;
            // An intro builds from held chords to sparse patterns and an outro does the reverse,
            // whatever energy the section has. Division rounds down, so a five-bar section has a
            // first half of two bars.
            if (sec.kind == SectionKind::Intro) energy = firstHalf ? 0 : 1;
            if (sec.kind == SectionKind::Outro) energy = firstHalf ? 1 : 0;
            // Must run in each bar, even the last, because the next choice is measured against
            // this one.
            voicing = Voice(score, chord, voicing);
            const int barStep = bar * Timing::kStepsPerBar;

            if (lastBar) {
                // The final chord rings into the tail.
                const double ring = Timing::kStepsPerBar * 1.5;
                // The chord is passed as its own next chord, and the continue skips the patterns
                // and the layer, so nothing is struck over the ringing notes.
                AddNote(score.bass, score.timing, barStep, ring, BassPitch(score, chord, chord, 'R'), 0.9f);
                for (int p : voicing) AddNote(score.chords, score.timing, barStep, ring, p, 0.75f);
                continue;
            }

            // Bass: silent in the first half of the intro and in the breakdown's first half.
            const bool bassRests = (sec.kind == SectionKind::Intro && firstHalf) ||
                                   (sec.kind == SectionKind::Bridge && firstHalf);
            if (!bassRests) {
                for (const Hit& h : BassPattern(entry.groove, energy)) {
                    // The random generator is used only for bass loudness, so the number of bass
                    // hits decides how far it advances for whatever draws next.
                    const float vel = (h.step % 4 == 0 ? 0.95f : 0.8f) * static_cast<float>(0.95 + 0.05 * rng.Uniform());
                    AddNote(score.bass, score.timing, barStep + h.step, h.steps,
                            BassPitch(score, chord, next, h.role), vel);
                }
            }

            if (entry.chords == ChordVoice::Arp && energy >= 1) {
                Arpeggio(score, score.chords, bar, voicing, energy >= 2 ? 0.8f : 0.65f);
            } else {
                for (const Hit& h : ChordRhythm(entry.chords, energy)) {
                    const float vel = (h.step % 4 == 0 ? 0.8f : 0.7f) * (energy >= 2 ? 1.0f : 0.85f);
                    for (int p : voicing) AddNote(score.chords, score.timing, barStep + h.step, h.steps, p, vel);
                }
            }

            if (energy >= 2) {
                // Pads get movement from an arpeggio on top. Other voices get the chord held an
                // octave up, which reaches at most 88 because Voice stops at 76.
                if (entry.chords == ChordVoice::Pad) Arpeggio(score, score.layer, bar, voicing, 0.55f);
                else
                    for (int p : voicing) AddNote(score.layer, score.timing, barStep, 15.8, p + 12, 0.5f);
            }
        }
    }
    // A stable sort keeps the notes of one chord in the order they were added. Mixer takes seeds,
    // and for the layer the stereo side, from a note's position, so another order would change the
    // sound.
    auto byStart = [](const Note& a, const Note& b) { return a.start < b.start; };
    std::stable_sort(score.bass.begin(), score.bass.end(), byStart);
    std::stable_sort(score.chords.begin(), score.chords.end(), byStart);
    std::stable_sort(score.layer.begin(), score.layer.end(), byStart);
}

}  // namespace songgen
