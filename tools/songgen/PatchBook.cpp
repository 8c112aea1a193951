/*
 * Builds the synth settings for each instrument role. The mood given to the constructor becomes
 * one brightness factor, and the other methods read it without changing it, so one book can hand
 * out patches in whatever order they are asked for. Each method starts from the Patch defaults and
 * overrides what a voice needs, so an unset field keeps the value from Patch.h. Brightness acts
 * through the filter frequencies; voices with the filter off sound the same in every mood.
 */
#include "tools/songgen/PatchBook.h"

namespace songgen {

namespace {

// Zero sustain makes the note die away even while it is held, so its length hardly matters once
// the 0.22 s decay has run. Cutoff and envelope scale together: at brightness 0.6 the filter opens
// to 300 + 2100 = 2400 Hz at the attack and falls back towards 300 Hz.
Patch Pluck(float bright)
{
    Patch p;
    p.osc = Oscillator::Saw;
    p.unison = 2;
    p.detuneCents = 8.0f;
    p.spread = 0.4f;
    p.attack = 0.002f;
    p.decay = 0.22f;
    p.sustain = 0.0f;
    p.release = 0.08f;
    p.filter = true;
    p.cutoff = 500.0f * bright;
    p.filterEnv = 3500.0f * bright;
    p.filterDecay = 0.09f;
    p.resonance = 1.1f;
    p.gain = 0.5f;
    return p;
}

// The slow attack and long release let successive chords overlap and blend. Notes much shorter
// than the 0.35 s attack are released before they reach full level.
Patch SoftPad(float bright)
{
    Patch p;
    p.osc = Oscillator::Saw;
    p.unison = 3;
    p.detuneCents = 14.0f;
    p.spread = 0.8f;
    p.attack = 0.35f;
    p.decay = 1.0f;
    p.sustain = 0.85f;
    p.release = 0.7f;
    p.filter = true;
    p.cutoff = 1300.0f * bright;
    p.filterEnv = 600.0f * bright;
    p.filterDecay = 1.2f;
    p.resonance = 0.8f;
    p.gain = 0.32f;
    return p;
}

}  // namespace

PatchBook::PatchBook(Mood mood)
{
    // There is no default case, so a mood added to the enum without a line here keeps the neutral
    // 1.0 from the header.
    switch (mood) {
    case Mood::Dark: brightness_ = 0.6f; break;
    case Mood::Melancholic: brightness_ = 0.75f; break;
    case Mood::Chill: brightness_ = 0.75f; break;
    case Mood::Dreamy: brightness_ = 0.9f; break;
    case Mood::Epic: brightness_ = 1.0f; break;
    case Mood::Playful: brightness_ = 1.1f; break;
    case Mood::Energetic: brightness_ = 1.15f; break;
    case Mood::Bright: brightness_ = 1.2f; break;
    }
}

// The vibrato set before the switch is the shared starting point. Saw and Brass keep it, while the
// other voices replace the depth and Whistle also the rate. Because of the delay, short notes end
// before the vibrato sets in.
Patch PatchBook::Lead(LeadVoice voice) const
{
    const float b = brightness_;
    Patch p;
    p.vibratoDepth = 0.18f;
    p.vibratoRate = 5.6f;
    p.vibratoDelay = 0.28f;
    switch (voice) {
    case LeadVoice::Saw:
        p.osc = Oscillator::Saw;
        p.unison = 3;
        p.detuneCents = 9.0f;
        p.spread = 0.3f;
        p.attack = 0.003f;
        p.decay = 0.35f;
        p.sustain = 0.7f;
        p.release = 0.09f;
        p.filter = true;
        p.cutoff = 1400.0f * b;
        p.filterEnv = 4000.0f * b;
        p.filterDecay = 0.18f;
        p.resonance = 1.0f;
        // Tracking lifts the cutoff with the note so that high notes keep their overtones. For a
        // 440 Hz note at brightness 1.0 the filter starts at 1400 + 440 + 4000 = 5840 Hz and
        // settles towards 1840 Hz.
        p.keyTrack = 1.0f;
        p.gain = 0.9f;
        break;
    case LeadVoice::Square:
        p.osc = Oscillator::Pulse;
        p.pulseWidth = 0.3f;
        p.attack = 0.002f;
        p.decay = 0.2f;
        p.sustain = 0.75f;
        p.release = 0.05f;
        p.filter = true;
        p.cutoff = 2500.0f * b;
        p.filterEnv = 3000.0f * b;
        p.filterDecay = 0.08f;
        p.resonance = 0.7f;
        p.vibratoDepth = 0.25f;
        p.gain = 0.55f;
        break;
    // The filter stays off here and in EPiano; their tone comes from the modulation depth, which
    // falls from fmIndex to fmIndexEnd. The mood therefore leaves both voices unchanged.
    case LeadVoice::Bell:
        p.osc = Oscillator::Fm;
        p.fmRatio = 3.5f;
        p.fmIndex = 0.35f;
        p.fmIndexEnd = 0.05f;
        p.fmDecay = 0.3f;
        p.tineRatio = 9.0f;
        p.tineIndex = 0.15f;
        p.tineDecay = 0.02f;
        p.attack = 0.002f;
        p.decay = 1.1f;
        p.sustain = 0.35f;
        p.release = 0.35f;
        p.vibratoDepth = 0.05f;
        p.gain = 0.85f;
        break;
    case LeadVoice::EPiano:
        p.osc = Oscillator::Fm;
        p.fmRatio = 1.0f;
        p.fmIndex = 0.35f;
        p.fmIndexEnd = 0.06f;
        p.fmDecay = 0.5f;
        p.tineRatio = 14.0f;
        p.tineIndex = 0.3f;
        p.tineDecay = 0.015f;
        p.attack = 0.002f;
        p.decay = 0.9f;
        p.sustain = 0.4f;
        p.release = 0.25f;
        p.vibratoDepth = 0.04f;
        p.gain = 0.9f;
        break;
    case LeadVoice::Whistle:
        p.osc = Oscillator::Triangle;
        p.subLevel = 0.0f;
        p.attack = 0.004f;
        p.decay = 0.25f;
        p.sustain = 0.8f;
        p.release = 0.08f;
        p.filter = true;
        p.cutoff = 1800.0f * b;
        // Not scaled by the mood, unlike the cutoff, so the attack stays open in dark songs: at
        // brightness 0.6 it peaks at 1080 + 1500 = 2580 Hz.
        p.filterEnv = 1500.0f;
        p.filterDecay = 0.05f;
        p.resonance = 0.7f;
        p.chiff = 0.35f;
        p.vibratoDepth = 0.3f;
        p.vibratoRate = 5.2f;
        p.gain = 0.9f;
        break;
    case LeadVoice::Brass:
        p.osc = Oscillator::Saw;
        p.unison = 2;
        p.detuneCents = 6.0f;
        p.spread = 0.2f;
        p.attack = 0.004f;
        p.decay = 0.3f;
        p.sustain = 0.8f;
        p.release = 0.12f;
        p.filter = true;
        p.cutoff = 900.0f * b;
        p.filterEnv = 2600.0f * b;
        p.filterDecay = 0.25f;
        p.resonance = 0.9f;
        // Stronger tracking than the Saw lead makes up for the low base cutoff: a 440 Hz note adds
        // 660 Hz.
        p.keyTrack = 1.5f;
        p.drive = 0.3f;
        p.gain = 0.85f;
        break;
    }
    return p;
}

// Attack and release are common to the four voices, and vibrato stays at its default depth of
// zero. Sub and Fm use no filter, so brightness reaches only Saw and Square.
Patch PatchBook::Bass(BassVoice voice) const
{
    const float b = brightness_;
    Patch p;
    p.attack = 0.003f;
    p.release = 0.06f;
    switch (voice) {
    case BassVoice::Sub:
        p.osc = Oscillator::Sine;
        p.decay = 0.5f;
        p.sustain = 0.85f;
        p.drive = 0.45f;
        p.gain = 0.75f;
        break;
    case BassVoice::Saw:
        p.osc = Oscillator::Saw;
        p.subLevel = 0.6f;
        p.decay = 0.25f;
        p.sustain = 0.7f;
        p.filter = true;
        p.cutoff = 280.0f * b;
        p.filterEnv = 1600.0f * b;
        p.filterDecay = 0.12f;
        p.resonance = 1.3f;
        p.gain = 0.8f;
        break;
    case BassVoice::Fm:
        p.osc = Oscillator::Fm;
        p.fmRatio = 1.0f;
        p.fmIndex = 0.45f;
        p.fmIndexEnd = 0.1f;
        p.fmDecay = 0.12f;
        p.subLevel = 0.4f;
        p.decay = 0.4f;
        p.sustain = 0.6f;
        p.gain = 0.85f;
        break;
    case BassVoice::Square:
        p.osc = Oscillator::Pulse;
        p.pulseWidth = 0.5f;
        p.decay = 0.2f;
        p.sustain = 0.8f;
        p.filter = true;
        p.cutoff = 900.0f * b;
        // A fixed amount, as in the Whistle lead; only the resting cutoff follows the mood.
        p.filterEnv = 600.0f;
        p.filterDecay = 0.1f;
        p.resonance = 0.7f;
        p.gain = 0.6f;
        break;
    }
    return p;
}

// Chord gains are lower than those of the leads because several chord notes sound at once and
// their levels add up.
Patch PatchBook::Chords(ChordVoice voice) const
{
    const float b = brightness_;
    Patch p;
    switch (voice) {
    case ChordVoice::Pad: return SoftPad(b);
    case ChordVoice::Arp: return Pluck(b);
    case ChordVoice::EPiano:
        p.osc = Oscillator::Fm;
        p.fmRatio = 1.0f;
        p.fmIndex = 0.28f;
        p.fmIndexEnd = 0.05f;
        p.fmDecay = 0.6f;
        p.tineRatio = 14.0f;
        p.tineIndex = 0.15f;
        p.tineDecay = 0.015f;
        p.attack = 0.002f;
        p.decay = 1.2f;
        p.sustain = 0.3f;
        p.release = 0.3f;
        p.gain = 0.42f;
        return p;
    case ChordVoice::Organ:
        p.osc = Oscillator::Organ;
        p.attack = 0.006f;
        p.decay = 0.5f;
        p.sustain = 0.9f;
        p.release = 0.1f;
        p.chiff = 0.08f;
        p.vibratoDepth = 0.06f;
        p.vibratoRate = 6.5f;
        // Vibrato runs from the onset here instead of after the default 0.3 s. With filterEnv left
        // at zero, the cutoff set below stays constant through the note.
        p.vibratoDelay = 0.0f;
        p.filter = true;
        p.cutoff = 3000.0f * b;
        p.gain = 0.3f;
        return p;
    case ChordVoice::Stab:
        p.osc = Oscillator::Saw;
        p.unison = 2;
        p.detuneCents = 10.0f;
        p.spread = 0.6f;
        p.attack = 0.002f;
        p.decay = 0.18f;
        p.sustain = 0.25f;
        p.release = 0.08f;
        p.filter = true;
        p.cutoff = 600.0f * b;
        p.filterEnv = 3200.0f * b;
        p.filterDecay = 0.1f;
        p.resonance = 1.2f;
        p.gain = 0.4f;
        return p;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return SoftPad(b);
}

// The layer contrasts with the main instrument: short plucks over long pads, and pads over the
// rest, the arpeggio included. Both gains replace the helper's own, 0.32 for 0.5 and 0.18 for
// 0.32, to keep the layer behind the main chords. The pad is also darkened by a tenth, so a mood
// at 1.2 gives a cutoff of 1300 * 1.08 = 1404 Hz.
Patch PatchBook::Layer(ChordVoice main) const
{
    if (main == ChordVoice::Pad) {
        Patch p = Pluck(brightness_);
        p.gain = 0.32f;
        return p;
    }
    Patch p = SoftPad(brightness_ * 0.9f);
    p.gain = 0.18f;
    return p;
}

}  // namespace songgen
