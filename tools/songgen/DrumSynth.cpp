/*
 * Renders one drum hit at a time by adding its samples to whatever the stereo buffer already
 * holds. Render drops hits that start outside the buffer and picks a voice; the voice asks Span
 * how many frames fit, runs its oscillators, noise and filters from fresh state, and passes each
 * sample to Add. No state is carried between hits, so a sound does not depend on what was rendered
 * before it. Apart from the clap, envelopes decay by a fixed factor per sample, worked out once
 * before the loop.
 */
#include "tools/songgen/DrumSynth.h"

#include <algorithm>
#include <cmath>

#include "tools/songgen/Dsp.h"

namespace songgen {

namespace {

// Frames to render from `start` for a sound of `seconds`, cut at the buffer's end.
std::int64_t Span(std::int64_t start, double seconds, int rate, const StereoBuffer& out)
{
    // With 0.5 s of buffer left at 44100 Hz, a 1 s sound gets 22050 frames. The lower bound of 0
    // means a start past the end renders nothing.
    return std::max<std::int64_t>(0, std::min<std::int64_t>(static_cast<std::int64_t>(seconds * rate), out.Frames() - start));
}

// There is no bounds check here: indices stay in range because Render has checked the start and
// Span limits the count.
void Add(StereoBuffer& out, std::int64_t at, float s, float gl, float gr)
{
    out.left[static_cast<std::size_t>(at)] += s * gl;
    out.right[static_cast<std::size_t>(at)] += s * gr;
}

}  // namespace

void DrumSynth::Render(const DrumHit& hit, std::uint32_t noiseSeed, StereoBuffer& out) const
{
    if (hit.start < 0 || hit.start >= out.Frames()) return;
    switch (hit.sound) {
    case DrumSound::Kick: Kick(hit, noiseSeed, out); break;
    case DrumSound::Snare: Snare(hit, noiseSeed, out); break;
    case DrumSound::Clap: Clap(hit, noiseSeed, out); break;
    case DrumSound::ClosedHat: Metal(hit, noiseSeed, kit_ == DrumKit::Lofi ? 0.05 : 0.04, 7000.0, 0.25f, out); break;
    case DrumSound::OpenHat: Metal(hit, noiseSeed, 0.28, 6500.0, 0.25f, out); break;
    case DrumSound::Crash: Metal(hit, noiseSeed, 1.1, 4500.0, -0.2f, out); break;
    case DrumSound::Tom: Tom(hit, out); break;
    }
}

void DrumSynth::Kick(const DrumHit& hit, std::uint32_t seed, StereoBuffer& out) const
{
    double fStart = 150.0, fEnd = 52.0, pitchTau = 0.032, ampTau = 0.2, click = 0.35;
    switch (kit_) {
    case DrumKit::Electronic: break;
    case DrumKit::Punchy: fStart = 125.0; fEnd = 54.0; pitchTau = 0.022; ampTau = 0.18; click = 0.6; break;
    case DrumKit::Chip: fStart = 220.0; fEnd = 60.0; pitchTau = 0.018; ampTau = 0.09; click = 0.2; break;
    case DrumKit::Lofi: fStart = 110.0; fEnd = 50.0; pitchTau = 0.03; ampTau = 0.2; click = 0.15; break;
    }
    const double sr = sampleRate_;
    // Five time constants bring the envelope to e^-5, under 1 % of its start, before the cut. The
    // Electronic kick lasts 0.2 * 5 = 1 s.
    const std::int64_t n = Span(hit.start, ampTau * 5.0, sampleRate_, out);
    dsp::Noise noise(seed);
    dsp::OnePole tone;
    tone.Tune(kit_ == DrumKit::Lofi ? 2500.0 : 9000.0, sr);
    double phase = 0.0;
    // Multiplying by exp(-1 / (tau * rate)) once per sample brings a value to 1/e after tau
    // seconds, with no exp call in the loop.
    const double ampStep = std::exp(-1.0 / (ampTau * sr));
    const double clickStep = std::exp(-1.0 / (0.0025 * sr));
    const double pitchStep = std::exp(-1.0 / (pitchTau * sr));
    double amp = 1.0, clk = 1.0, sweep = 1.0;
    for (std::int64_t i = 0; i < n; ++i) {
        // With the Electronic settings the pitch starts at 150 Hz and after 32 ms is at 52 + 98 *
        // 0.37, about 88 Hz.
        const double f = fEnd + (fStart - fEnd) * sweep;
        // The Chip body is a sine from zero instead, driven so that its crest just reaches
        // SoftClip's limit (3 in, 1 out), which flattens it towards a square.
        float body = kit_ == DrumKit::Chip ? dsp::SoftClip(3.0f * dsp::Sine(phase)) : dsp::Sine(phase + 0.25) ;
        // The body starts at its crest (a cosine) so the attack is a full-level step.
        float s = static_cast<float>(amp) * body + click * static_cast<float>(clk) * noise.Next();
        // Clipping comes before velocity, so a softer hit keeps its tone and only gets quieter.
        s = dsp::SoftClip(1.4f * tone.Process(s));
        // Fade the last 10 ms so a cut tail does not click.
        const std::int64_t left = n - i;
        // A hit that starts less than 10 ms before the buffer's end begins already partly faded.
        if (left < static_cast<std::int64_t>(0.01 * sr)) s *= static_cast<float>(left) / static_cast<float>(0.01 * sr);
        Add(out, hit.start + i, s * hit.velocity, 0.707f, 0.707f);
        // The phase is accumulated rather than computed from time, so the wave stays continuous
        // while f changes.
        dsp::Advance(phase, f / sr);
        amp *= ampStep;
        clk *= clickStep;
        sweep *= pitchStep;
    }
}

void DrumSynth::Snare(const DrumHit& hit, std::uint32_t seed, StereoBuffer& out) const
{
    double toneHz = 190.0, toneTau = 0.05, noiseTau = 0.11, bright = 1800.0;
    if (kit_ == DrumKit::Punchy) { toneHz = 175.0; noiseTau = 0.14; }
    if (kit_ == DrumKit::Chip) { toneHz = 240.0; toneTau = 0.02; noiseTau = 0.07; bright = 3000.0; }
    if (kit_ == DrumKit::Lofi) { noiseTau = 0.09; bright = 1200.0; }
    const double sr = sampleRate_;
    // The noise outlasts the tone in every kit, so its time constant sets the length.
    const std::int64_t n = Span(hit.start, noiseTau * 5.0, sampleRate_, out);
    dsp::Noise noise(seed);
    dsp::Svf hp;
    hp.Tune(bright, 0.7, sr);
    dsp::OnePole lp;
    lp.Tune(kit_ == DrumKit::Lofi ? 5000.0 : 12000.0, sr);
    // A quarter cycle in, the sine is at its crest, so the tone begins at full level.
    double phase = 0.25;
    const double toneStep = std::exp(-1.0 / (toneTau * sr));
    const double noiseStep = std::exp(-1.0 / (noiseTau * sr));
    double ta = 1.0, na = 1.0;
    float held = 0.0f;
    for (std::int64_t i = 0; i < n; ++i) {
        float nz = noise.Next();
        if (kit_ == DrumKit::Chip) {
            // Each value is held for three samples, so at 44100 Hz the noise changes 14700 times a
            // second.
            if (i % 3 == 0) held = nz;  // crushed noise, as an old sound chip makes it
            nz = held;
        }
        hp.Process(nz);
        const float body = 0.55f * static_cast<float>(ta) * dsp::Sine(phase);
        float s = body + 1.2f * static_cast<float>(na) * lp.Process(hp.High() + 0.2f * nz);
        const std::int64_t left = n - i;
        if (left < static_cast<std::int64_t>(0.01 * sr)) s *= static_cast<float>(left) / static_cast<float>(0.01 * sr);
        Add(out, hit.start + i, s * hit.velocity, 0.69f, 0.72f);
        // The pitch follows the tone's own decay: 190 Hz starts at 247 and settles back as ta
        // fades.
        dsp::Advance(phase, toneHz * (1.0 + 0.3 * ta) / sr);
        ta *= toneStep;
        na *= noiseStep;
    }
}

void DrumSynth::Clap(const DrumHit& hit, std::uint32_t seed, StereoBuffer& out) const
{
    const double sr = sampleRate_;
    const std::int64_t n = Span(hit.start, 0.45, sampleRate_, out);
    dsp::Noise noise(seed);
    dsp::Svf bp;
    bp.Tune(1300.0, 1.4, sr);
    for (std::int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sr;
        // Three quick bursts (the first at the onset) and a short room tail.
        double env = 0.0;
        // Bursts start at 0, 9 and 18 ms with levels 1, 0.85 and 0.7. Taking the loudest rather
        // than the sum keeps the envelope from passing 1 where they overlap.
        for (int b = 0; b < 3; ++b) {
            const double tb = t - 0.009 * b;
            if (tb >= 0.0) env = std::max(env, std::exp(-tb / 0.0045) * (1.0 - 0.15 * b));
        }
        // The tail starts below the third burst (0.55 against 0.7) and takes over about 1 ms
        // later.
        if (t >= 0.018) env = std::max(env, 0.55 * std::exp(-(t - 0.018) / 0.09));
        bp.Process(noise.Next());
        float s = 2.2f * bp.Band() * static_cast<float>(env);
        const std::int64_t left = n - i;
        if (left < static_cast<std::int64_t>(0.01 * sr)) s *= static_cast<float>(left) / static_cast<float>(0.01 * sr);
        Add(out, hit.start + i, s * hit.velocity, 0.72f, 0.69f);
    }
}

// Here `seconds` is the decay's time constant, not the length: the sound runs for four of them, so
// a closed hat at 0.04 lasts 0.16 s.
void DrumSynth::Metal(const DrumHit& hit, std::uint32_t seed, double seconds, double highpass, float pan, StereoBuffer& out) const
{
    const double sr = sampleRate_;
    const std::int64_t n = Span(hit.start, seconds * 4.0, sampleRate_, out);
    dsp::Noise noise(seed);
    dsp::Svf hp;
    hp.Tune(kit_ == DrumKit::Lofi ? highpass * 0.7 : highpass, 0.8, sr);
    dsp::OnePole lp;
    lp.Tune(kit_ == DrumKit::Lofi ? 7000.0 : 16000.0, sr);
    // Six square partials at inharmonic ratios give the metallic ring.
    const double partials[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    // Staggered phases keep the squares from starting in line: four begin high and two low, so the
    // first sum is 2, not 6.
    double phase[6] = {0, 0.13, 0.29, 0.41, 0.57, 0.73};
    const double scale = 1.9;
    float gl = 0.0f, gr = 0.0f;
    dsp::PanGains(pan, gl, gr);
    const double step = std::exp(-1.0 / (seconds * sr));
    double amp = 1.0;
    for (std::int64_t i = 0; i < n; ++i) {
        float metal = 0.0f;
        for (int k = 0; k < 6; ++k) {
            metal += phase[k] < 0.5 ? 1.0f : -1.0f;
            dsp::Advance(phase[k], partials[k] * scale / sr);
        }
        // The scaled fundamentals run from about 390 to 1520 Hz, below the high-pass, so mostly
        // the squares' upper harmonics are heard.
        hp.Process(0.6f * noise.Next() + 0.12f * metal);
        float s = lp.Process(hp.High()) * static_cast<float>(amp) * 1.3f;
        const std::int64_t left = n - i;
        if (left < static_cast<std::int64_t>(0.01 * sr)) s *= static_cast<float>(left) / static_cast<float>(0.01 * sr);
        Add(out, hit.start + i, s * hit.velocity, gl, gr);
        amp *= step;
    }
}

void DrumSynth::Tom(const DrumHit& hit, StereoBuffer& out) const
{
    const double sr = sampleRate_;
    const std::int64_t n = Span(hit.start, 0.6, sampleRate_, out);
    const double base = 110.0 * hit.pitch;
    float gl = 0.0f, gr = 0.0f;
    // Pitch also places the drum: 1.5 sits at 0.36 to the right and 0.975 at 0.27 to the left, so
    // a falling run crosses the stereo field.
    dsp::PanGains(std::clamp((hit.pitch - 1.2f) * 1.2f, -0.6f, 0.6f), gl, gr);
    double phase = 0.25, amp = 1.0, sweep = 1.0;
    const double ampStep = std::exp(-1.0 / (0.16 * sr));
    const double sweepStep = std::exp(-1.0 / (0.05 * sr));
    for (std::int64_t i = 0; i < n; ++i) {
        float s = static_cast<float>(amp) * dsp::Sine(phase);
        const std::int64_t left = n - i;
        if (left < static_cast<std::int64_t>(0.01 * sr)) s *= static_cast<float>(left) / static_cast<float>(0.01 * sr);
        Add(out, hit.start + i, s * hit.velocity, gl, gr);
        // The frequency starts at 1.6 times base and settles towards base with a 50 ms time
        // constant.
        dsp::Advance(phase, base * (1.0 + 0.6 * sweep) / sr);
        amp *= ampStep;
        sweep *= sweepStep;
    }
}

}  // namespace songgen
