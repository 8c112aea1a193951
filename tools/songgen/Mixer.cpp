/*
 * Renders a score to raw stereo audio. Render plays one part at a time into a shared bus, ducks it
 * where the style pumps, and adds it to the mix and, at other levels, to the reverb and echo
 * sends. The effects run once at the end, when the sends hold the contributions of the parts. The
 * bus is reused, so it must be cleared before each part, and ducking has to come before the bus is
 * added anywhere.
 */
#include "tools/songgen/Mixer.h"

#include <algorithm>
#include <cmath>

#include "tools/songgen/DrumSynth.h"
#include "tools/songgen/Dsp.h"
#include "tools/songgen/EchoDelay.h"
#include "tools/songgen/PatchBook.h"
#include "tools/songgen/Reverb.h"
#include "tools/songgen/ToneSynth.h"

namespace songgen {

namespace {

// Gives each note its own repeatable seed from the song, the part number and the note's index.
// Render uses parts 1 to 6, and a new part needs an unused number so that it doesn't share seeds
// with another. The multiplications wrap around, which is well defined for unsigned integers.
std::uint32_t SoundSeed(std::uint64_t songSeed, std::uint64_t part, std::uint64_t index)
{
    std::uint64_t z = songSeed ^ (part << 40) ^ (index * 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// The loop runs over the length of `to`, so `from` must have at least as many frames; in Render
// the buffers are created with the same count.
void AddInto(StereoBuffer& to, const StereoBuffer& from, float gain)
{
    for (std::size_t i = 0; i < to.left.size(); ++i) {
        to.left[i] += gain * from.left[i];
        to.right[i] += gain * from.right[i];
    }
}

// Dips the bus after every kick: down within 4 ms, back with time constant `recover` seconds.
void Duck(StereoBuffer& bus, const Score& score, float depth, double recover)
{
    // The kicks must be in time order, since the loop starts at the first one and k only moves
    // forward.
    std::vector<std::int64_t> kicks;
    for (const DrumHit& h : score.drums)
        if (h.sound == DrumSound::Kick) kicks.push_back(h.start);
    if (kicks.empty()) return;
    const double sr = score.timing.SampleRate();
    const double attack = 0.004 * sr;
    std::size_t k = 0;
    for (std::int64_t n = kicks.front(); n < bus.Frames(); ++n) {
        while (k + 1 < kicks.size() && kicks[k + 1] <= n) ++k;
        const double t = static_cast<double>(n - kicks[k]);
        // The gain falls in a line to 1 - depth, then recovers. With depth 0.45 and recover 0.125
        // s it is 0.55 at the end of the attack and about 0.83 an eighth of a second later.
        const double shape = t < attack ? t / attack : std::exp(-(t - attack) / (recover * sr));
        const auto g = static_cast<float>(1.0 - depth * shape);
        bus.left[static_cast<std::size_t>(n)] *= g;
        bus.right[static_cast<std::size_t>(n)] *= g;
    }
}

// A noise sweep rising into every chorus over the bar or two before it, cut at the downbeat
// where the crash takes over.
void Risers(const Score& score, StereoBuffer& bus)
{
    const double sr = score.timing.SampleRate();
    const double barSeconds = 4.0 * score.timing.SecondsPerBeat();
    // A bar longer than 2.2 s gets a one-bar riser: at 100 bpm a bar lasts 2.4 s, while at 120 bpm
    // it lasts 2 s and the riser takes two bars.
    const int bars = barSeconds > 2.2 ? 1 : 2;
    // Starts at 1 because a riser sounds over the section before its chorus, and the first section
    // has none.
    for (std::size_t si = 1; si < score.sections.size(); ++si) {
        const Section& sec = score.sections[si];
        if (sec.kind != SectionKind::Chorus) continue;
        const std::int64_t end = sec.startSample;
        const std::int64_t start = score.timing.BarSample(sec.firstBar - bars);
        const double length = static_cast<double>(end - start);
        // Separate seeds for left and right make the two noises differ, which spreads the sweep
        // across the stereo field.
        dsp::Noise left(static_cast<std::uint32_t>(score.entry.seed * 31 + si)), right(static_cast<std::uint32_t>(score.entry.seed * 37 + si));
        dsp::Svf filterL, filterR;
        for (std::int64_t n = start; n < end; ++n) {
            const double x = static_cast<double>(n - start) / length;  // 0 .. 1
            // Retuning once per 32 samples saves work. The first pass has n == start, so both
            // filters are tuned before they process a sample.
            if ((n - start) % 32 == 0) {
                // The sweep is exponential, with equal musical intervals in equal times: halfway
                // it stands near 1643 Hz, not at the arithmetic middle of 4650.
                const double cutoff = 300.0 * std::pow(9000.0 / 300.0, x);
                filterL.Tune(cutoff, 1.6, sr);
                filterR.Tune(cutoff, 1.6, sr);
            }
            filterL.Process(left.Next());
            filterR.Process(right.Next());
            const std::int64_t toEnd = end - n;
            const double cut = toEnd < static_cast<std::int64_t>(0.004 * sr) ? static_cast<double>(toEnd) / (0.004 * sr) : 1.0;
            // The level grows with the square of the progress, so halfway it is a quarter of the
            // top. The cut factor fades the last 4 ms to avoid a click at the downbeat.
            const auto g = static_cast<float>(0.09 * x * x * cut);
            bus.left[static_cast<std::size_t>(n)] += g * filterL.Band();
            bus.right[static_cast<std::size_t>(n)] += g * filterR.Band();
        }
    }
}

// Multiplies the reverb send of each part that has one, so a mood changes the overall wetness
// without shifting the balance between parts.
float ReverbSendScale(Mood mood)
{
    switch (mood) {
    case Mood::Dreamy: return 1.6f;
    case Mood::Melancholic: return 1.3f;
    case Mood::Chill: return 1.2f;
    case Mood::Epic: return 1.2f;
    case Mood::Dark: return 1.0f;
    case Mood::Bright: return 0.9f;
    case Mood::Playful: return 0.8f;
    case Mood::Energetic: return 0.7f;
    }
    return 1.0f;
}

// Chosen per mood apart from the send level: one sets how much goes into the reverb, this how it
// dies away. The return after the switch serves a value outside the listed moods.
double ReverbDecay(Mood mood)
{
    switch (mood) {
    case Mood::Dreamy: return 3.2;
    case Mood::Melancholic: return 2.6;
    case Mood::Epic: return 2.4;
    case Mood::Chill: return 2.0;
    case Mood::Dark: return 2.0;
    case Mood::Bright: return 1.6;
    case Mood::Playful: return 1.3;
    case Mood::Energetic: return 1.4;
    }
    return 1.8;
}

}  // namespace

StereoBuffer Mixer::Render(const Score& score) const
{
    const SongEntry& entry = score.entry;
    const int sr = score.timing.SampleRate();
    const std::int64_t frames = score.totalSamples;
    StereoBuffer mix(frames), reverbSend(frames), echoSend(frames), bus(frames);
    const PatchBook patches(entry.mood);
    const ToneSynth synth(sr);
    const float space = ReverbSendScale(entry.mood);
    // Decides ducking for the whole song: any four-on-the-floor groove, or pads in an energetic or
    // epic mood.
    const bool pump = entry.groove == Groove::FourOnFloor ||
                      (entry.chords == ChordVoice::Pad && (entry.mood == Mood::Energetic || entry.mood == Mood::Epic));
    const double beat = score.timing.SecondsPerBeat();

    // Drums in two groups: the dry ones (kick, hats, cymbals) and the roomy ones (snare, clap, toms).
    const DrumSynth kit(entry.drums, sr);
    auto drumGain = [&](DrumSound s) {
        switch (s) {
        case DrumSound::Kick: return 0.72f;
        case DrumSound::Snare: return 1.1f;
        case DrumSound::Clap: return 1.0f;
        case DrumSound::ClosedHat: return entry.drums == DrumKit::Lofi ? 0.16f : 0.2f;
        case DrumSound::OpenHat: return 0.16f;
        case DrumSound::Crash: return 0.2f;
        case DrumSound::Tom: return 0.7f;
        }
        return 0.5f;
    };
    for (int group = 0; group < 2; ++group) {
        bus.Clear();
        for (std::size_t i = 0; i < score.drums.size(); ++i) {
            // A copy, so that the gain below does not alter the score.
            DrumHit h = score.drums[i];
            const bool roomy = h.sound == DrumSound::Snare || h.sound == DrumSound::Clap || h.sound == DrumSound::Tom;
            if (roomy != (group == 1)) continue;
            h.velocity *= drumGain(h.sound);
            // The index counts through all drum hits, not within the group, so moving a sound to
            // the other group would not change its seed.
            kit.Render(h, SoundSeed(entry.seed, 1, i), bus);
        }
        AddInto(mix, bus, 1.0f);
        // In a dreamy song the roomy group is sent at 0.22 * 1.6 = 0.352 and the dry one at 0.064.
        AddInto(reverbSend, bus, (group == 1 ? 0.22f : 0.04f) * space);
    }

    bus.Clear();
    const Patch bassPatch = patches.Bass(entry.bass);
    for (std::size_t i = 0; i < score.bass.size(); ++i)
        synth.Render(score.bass[i], bassPatch, 0.0f, SoundSeed(entry.seed, 2, i), bus);
    // The bass dips less and recovers sooner than pads: at 120 bpm the time constant is 0.09 s. It
    // goes to neither send.
    if (pump) Duck(bus, score, 0.3f, 0.18 * beat);
    AddInto(mix, bus, 0.45f);

    bus.Clear();
    const Patch chordPatch = patches.Chords(entry.chords);
    for (std::size_t i = 0; i < score.chords.size(); ++i) {
        const Note& n = score.chords[i];
        // Low chord notes lean left and high ones right: 64 is centred, 70 sits at 0.2, and 52
        // would be -0.4 but is held at -0.35.
        const float pan = std::clamp(static_cast<float>(n.midi - 64) / 30.0f, -0.35f, 0.35f);
        synth.Render(n, chordPatch, pan, SoundSeed(entry.seed, 3, i), bus);
    }
    if (pump && (entry.chords == ChordVoice::Pad || entry.chords == ChordVoice::Organ)) Duck(bus, score, 0.45f, 0.25 * beat);
    AddInto(mix, bus, 0.55f);
    AddInto(reverbSend, bus, 0.3f * space);
    if (entry.chords == ChordVoice::Arp) AddInto(echoSend, bus, 0.15f);

    bus.Clear();
    const Patch layerPatch = patches.Layer(entry.chords);
    for (std::size_t i = 0; i < score.layer.size(); ++i) {
        // Sides alternate by position in the list, so the order of score.layer decides where a
        // note is heard.
        const float pan = (i % 2 == 0) ? -0.35f : 0.35f;
        synth.Render(score.layer[i], layerPatch, pan, SoundSeed(entry.seed, 4, i), bus);
    }
    if (pump) Duck(bus, score, 0.45f, 0.25 * beat);
    AddInto(mix, bus, 0.5f);
    AddInto(reverbSend, bus, 0.35f * space);
    // With pads the layer carries the arpeggio written by PartComposer, so here the echo goes on
    // the layer; with an arpeggio as chord voice it goes on the chord bus instead.
    if (entry.chords == ChordVoice::Pad) AddInto(echoSend, bus, 0.2f);

    bus.Clear();
    const Patch leadPatch = patches.Lead(entry.lead);
    for (std::size_t i = 0; i < score.lead.size(); ++i)
        synth.Render(score.lead[i], leadPatch, 0.05f, SoundSeed(entry.seed, 5, i), bus);
    // The last chorus lifts: the lead doubled an octave up, quietly, where it is not too high.
    const Section* last = nullptr;
    for (const Section& sec : score.sections)
        if (sec.kind == SectionKind::Chorus) last = &sec;
    if (last)
        for (std::size_t i = 0; i < score.lead.size(); ++i) {
            Note n = score.lead[i];
            // Notes above MIDI 76 are left undoubled, since an octave up they would pass 88. The
            // end of the section is exclusive.
            if (n.start < last->startSample || n.start >= last->endSample || n.midi + 12 > 88) continue;
            n.midi += 12;
            n.velocity *= 0.3f;
            synth.Render(n, leadPatch, -0.2f, SoundSeed(entry.seed, 6, i), bus);
        }
    AddInto(mix, bus, 0.6f);
    AddInto(reverbSend, bus, 0.22f * space);
    AddInto(echoSend, bus, entry.mood == Mood::Dreamy || entry.mood == Mood::Chill ? 0.16f : 0.1f);

    bus.Clear();
    Risers(score, bus);
    AddInto(mix, bus, 1.0f);
    AddInto(reverbSend, bus, 0.4f * space);

    // Three quarters of a beat is a dotted eighth: at 120 bpm and 44100 Hz, 16537.5 samples,
    // rounded to 16538.
    const int echo = static_cast<int>(std::lround(0.75 * score.timing.SamplesPerBeat()));
    EchoDelay(echo, 0.38f, 3200.0 * patches.Brightness(), sr).Process(echoSend, mix, 1.0f);
    Reverb(sr, ReverbDecay(entry.mood), 5500.0 * patches.Brightness(), 0.018).Process(reverbSend, mix, 1.0f);
    return mix;
}

}  // namespace songgen
