#pragma once

namespace songgen {

enum class Oscillator { Saw, Pulse, Sine, Triangle, Fm, Organ };

// The sound of a pitched instrument. Times in seconds, frequencies in Hz, levels linear.
struct Patch {
    Oscillator osc = Oscillator::Saw;
    int unison = 1;             // detuned copies of the oscillator
    float detuneCents = 0.0f;   // spread of the copies, outermost to centre
    float spread = 0.0f;        // stereo width of the copies, 0..1
    float pulseWidth = 0.5f;
    float subLevel = 0.0f;      // sine an octave below
    float attack = 0.003f;      // linear rise from silence; the note's first sample is its onset
    float decay = 0.3f;         // exponential fall towards sustain
    float sustain = 0.7f;
    float release = 0.08f;      // linear fall after the note's length
    bool filter = false;        // low-pass state-variable filter
    float cutoff = 2000.0f;
    float filterEnv = 0.0f;     // added to the cutoff at the attack, falling with filterDecay
    float filterDecay = 0.2f;
    float resonance = 0.7f;     // filter Q
    float keyTrack = 0.0f;      // cutoff follows pitch: + keyTrack * note frequency
    float fmRatio = 1.0f;       // Fm: modulator frequency over carrier frequency
    float fmIndex = 0.0f;       // Fm: modulation depth at the attack (radians / 2pi)
    float fmIndexEnd = 0.0f;    // Fm: depth it settles to
    float fmDecay = 0.4f;
    float tineRatio = 0.0f;     // Fm: a second, quickly fading modulator (0 = none)
    float tineIndex = 0.0f;
    float tineDecay = 0.03f;
    float vibratoDepth = 0.0f;  // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.3f;
    float chiff = 0.0f;         // level of a short noise burst at the attack
    float drive = 0.0f;         // saturation amount
    float gain = 1.0f;
};

}  // namespace songgen
