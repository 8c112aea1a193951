/*
 * Renders one note of a patch and adds it to a stereo buffer, so overlapping notes mix. Each
 * sample sums the detuned oscillator copies, then passes through sub-oscillator, filter, attack
 * noise and drive before the envelope scales it. Slow controls are refreshed once per block, the
 * rest per sample. All running state is local to the call, so notes do not affect each other's
 * sound.
 */
#include "tools/songgen/ToneSynth.h"

#include <algorithm>
#include <cmath>

#include "tools/songgen/Dsp.h"

namespace songgen {

namespace {

constexpr int kMaxUnison = 7;
constexpr int kBlock = 16;  // samples between updates of vibrato, filter and FM depth

float Organ(double phase)
{
    // The weights sum to 2.32, so the scaling keeps the peak near 1.
    return (dsp::Sine(phase) + 0.6f * dsp::Sine(2.0 * phase) + 0.35f * dsp::Sine(3.0 * phase) +
            0.25f * dsp::Sine(4.0 * phase) + 0.12f * dsp::Sine(6.0 * phase)) *
           (1.0f / 2.3f);
}

}  // namespace

void ToneSynth::Render(const Note& note, const Patch& p, float pan, std::uint32_t noiseSeed, StereoBuffer& out) const
{
    const double sr = sampleRate_;
    const std::int64_t frames = out.Frames();
    if (note.start >= frames || note.length <= 0) return;
    const std::int64_t gate = note.length;
    const auto releaseLen = std::max<std::int64_t>(1, std::llround(p.release * sr));
    // The release follows the gate, so a note sounds longer than its length unless the buffer ends
    // first.
    const std::int64_t total = std::min(gate + releaseLen, frames - note.start);
    const auto attackLen = std::max<std::int64_t>(1, std::llround(p.attack * sr));

    const int voices = std::clamp(p.unison, 1, kMaxUnison);
    double phase[kMaxUnison] = {};
    double ratio[kMaxUnison] = {};
    float gainL[kMaxUnison] = {};
    float gainR[kMaxUnison] = {};
    dsp::Noise noise(noiseSeed);
    // Detuned copies add roughly in power, not amplitude, so dividing by the square root keeps
    // loudness about even; four copies get 0.5 each.
    const float norm = 1.0f / std::sqrt(static_cast<float>(voices));
    for (int v = 0; v < voices; ++v) {
        // Offsets spread evenly over -1 to 1: three copies get -1, 0 and 1. A single copy is
        // handled apart to avoid dividing by zero.
        const double offset = voices == 1 ? 0.0 : 2.0 * v / (voices - 1) - 1.0;
        ratio[v] = std::exp2(offset * p.detuneCents / 1200.0);
        // Free-running copies start at scattered phases so that they do not cancel at the attack.
        phase[v] = v == 0 ? 0.0 : 0.5 * (noise.Next() + 1.0f);
        const float vp = std::clamp(pan + static_cast<float>(offset) * p.spread, -1.0f, 1.0f);
        dsp::PanGains(vp, gainL[v], gainR[v]);
        gainL[v] *= norm;
        gainR[v] *= norm;
    }
    // The sub-oscillator and attack noise use the note's own pan, without the spread.
    float centreL = 0.0f, centreR = 0.0f;
    dsp::PanGains(pan, centreL, centreR);

    const double baseHz = dsp::MidiToHz(note.midi);
    double subPhase = 0.0, modPhase = 0.0, tinePhase = 0.0;
    dsp::Svf filterL, filterR;
    const float level = note.velocity * p.gain;

    // Level of the attack-decay-sustain curve at time t (seconds since the onset).
    auto ads = [&](std::int64_t i) {
        if (i < attackLen) return static_cast<float>(i) / static_cast<float>(attackLen);
        const double t = static_cast<double>(i - attackLen) / sr;
        return static_cast<float>(p.sustain + (1.0 - p.sustain) * std::exp(-t / std::max(1e-3f, p.decay)));
    };
    // Taking the curve's level at the gate avoids a jump at release, even within the attack: a
    // gate of 100 with an attack of 400 releases from 0.25.
    const float releaseFrom = ads(gate);
    const double decayStep = std::exp(-1.0 / (std::max(1e-3f, p.decay) * sr));
    double decayLeft = 1.0;  // exp(-t / decay) since the end of the attack, kept by multiplication

    double freqRatio = 1.0;
    float fmIndex = 0.0f, tineIndex = 0.0f;
    for (std::int64_t i = 0; i < total; ++i) {
        // Sample 0 also enters here, so the filters and FM depths are set before first use.
        if (i % kBlock == 0) {
            const double t = static_cast<double>(i) / sr;
            // Vibrato fades in over 0.3 s after its delay: with a delay of 0.2 s it is at half
            // depth at 0.35 s.
            const double fade = std::clamp((t - p.vibratoDelay) / 0.3, 0.0, 1.0);
            const double vib = p.vibratoDepth * fade * dsp::Sine(p.vibratoRate * t);
            freqRatio = std::exp2(vib / 12.0);
            if (p.filter) {
                const double cutoff = p.cutoff + p.keyTrack * baseHz + p.filterEnv * std::exp(-t / std::max(1e-3f, p.filterDecay));
                filterL.Tune(cutoff, p.resonance, sr);
                filterR.Tune(cutoff, p.resonance, sr);
            }
            fmIndex = static_cast<float>(p.fmIndexEnd + (p.fmIndex - p.fmIndexEnd) * std::exp(-t / std::max(1e-3f, p.fmDecay)));
            tineIndex = static_cast<float>(p.tineIndex * std::exp(-t / std::max(1e-3f, p.tineDecay)));
        }
        const double hz = baseHz * freqRatio;
        float l = 0.0f, r = 0.0f;
        for (int v = 0; v < voices; ++v) {
            const double dt = hz * ratio[v] / sr;
            float s = 0.0f;
            switch (p.osc) {
            case Oscillator::Saw: s = dsp::Saw(phase[v], dt); break;
            case Oscillator::Pulse: s = dsp::Pulse(phase[v], dt, p.pulseWidth); break;
            case Oscillator::Sine: s = dsp::Sine(phase[v]); break;
            case Oscillator::Triangle: s = dsp::Triangle(phase[v]); break;
            case Oscillator::Organ: s = Organ(phase[v]); break;
            case Oscillator::Fm:
                s = dsp::Sine(phase[v] + fmIndex * dsp::Sine(modPhase) + tineIndex * dsp::Sine(tinePhase));
                break;
            }
            l += s * gainL[v];
            r += s * gainR[v];
            dsp::Advance(phase[v], dt);
        }
        const double dt0 = hz / sr;
        // The copies share these modulator phases, so they advance once per sample, after the loop
        // over copies.
        if (p.osc == Oscillator::Fm) {
            dsp::Advance(modPhase, dt0 * p.fmRatio);
            if (p.tineRatio > 0.0f) dsp::Advance(tinePhase, dt0 * p.tineRatio);
        }
        if (p.subLevel > 0.0f) {
            const float sub = p.subLevel * dsp::Sine(subPhase);
            l += sub * centreL;
            r += sub * centreR;
            // Half the note's frequency puts this tone an octave below.
            dsp::Advance(subPhase, dt0 * 0.5);
        }
        // The filter comes after the sub-oscillator and before the attack noise, so the noise
        // stays unfiltered.
        if (p.filter) {
            filterL.Process(l);
            filterR.Process(r);
            l = filterL.Low();
            r = filterR.Low();
        }
        // The noise decays with a 10 ms time constant and stops at 50 ms, where under 1% of it is
        // left.
        if (p.chiff > 0.0f && i < static_cast<std::int64_t>(0.05 * sr)) {
            const float c = p.chiff * noise.Next() * static_cast<float>(std::exp(-static_cast<double>(i) / (0.01 * sr)));
            l += c * centreL;
            r += c * centreR;
        }
        if (p.drive > 0.0f) {
            const float k = 1.0f + 3.0f * p.drive;
            // Dividing by SoftClip(k) maps an input of 1 back to 1, whatever the drive.
            l = dsp::SoftClip(l * k) / dsp::SoftClip(k);
            r = dsp::SoftClip(r * k) / dsp::SoftClip(k);
        }
        float env = 0.0f;
        // The gate is tested first, so a short note goes into release even if its attack is
        // unfinished.
        if (i >= gate) {
            env = releaseFrom * (1.0f - static_cast<float>(i - gate) / static_cast<float>(releaseLen));
        } else if (i < attackLen) {
            env = static_cast<float>(i) / static_cast<float>(attackLen);
        } else {
            // decayLeft is still 1 when the attack ends, so the decay starts from full level.
            env = static_cast<float>(p.sustain + (1.0 - p.sustain) * decayLeft);
            decayLeft *= decayStep;
        }
        env *= level;
        const auto at = static_cast<std::size_t>(note.start + i);
        out.left[at] += l * env;
        out.right[at] += r * env;
    }
}

}  // namespace songgen
