#pragma once

#include <cmath>
#include <cstdint>

// Small sample-level building blocks shared by the instruments. Phases are in cycles ([0, 1)),
// frequencies in Hz, times in seconds.
namespace songgen::dsp {

constexpr double kTwoPi = 6.283185307179586;

inline double MidiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// sin(2*pi*phase) for any phase, by range reduction and a 9th-order odd polynomial
// (error below 1e-6): cheaper than std::sin and the same on every machine.
inline float Sine(double phase)
{
    double x = phase - std::floor(phase);     // [0, 1)
    if (x > 0.5) x -= 1.0;                    // (-0.5, 0.5]
    if (x > 0.25) x = 0.5 - x;                // fold onto [-0.25, 0.25]
    else if (x < -0.25) x = -0.5 - x;
    const double y = x * kTwoPi;
    const double y2 = y * y;
    return static_cast<float>(
        y * (1.0 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880))))));
}

// Polynomial band-limited step correction for a discontinuity at phase 0; dt = freq / rate.
inline double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline float Saw(double phase, double dt)
{
    return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
}

inline float Pulse(double phase, double dt, double width)
{
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    const double naive = phase < width ? 1.0 : -1.0;
    return static_cast<float>(naive + PolyBlep(phase, dt) - PolyBlep(shifted, dt));
}

inline float Triangle(double phase)
{
    return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

// Smooth saturation: linear near zero, approaching +-1.
inline float SoftClip(float x)
{
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline void Advance(double& phase, double dt)
{
    phase += dt;
    if (phase >= 1.0) phase -= std::floor(phase);
}

// Constant-power pan: pan -1 (left) .. 1 (right).
inline void PanGains(float pan, float& left, float& right)
{
    const double angle = (pan + 1.0) * 0.25 * 3.141592653589793;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

// White noise from xorshift32; each hit or note seeds its own so that sounds do not depend on
// the order in which they are rendered.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next()  // [-1, 1)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_ = 1;
};

// Topology-preserving state-variable filter (trapezoidal). Set the tuning before Process and
// whenever the cutoff moves; resonance is 1/Q.
class Svf {
public:
    void Tune(double cutoffHz, double q, double sampleRate)
    {
        const double fc = std::fmin(cutoffHz, sampleRate * 0.45);
        const double g = std::tan(3.141592653589793 * std::fmax(fc, 10.0) / sampleRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    void Process(float in)
    {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low_ = v2;
        band_ = v1;
        high_ = in - k_ * v1 - v2;
    }
    float Low() const { return static_cast<float>(low_); }
    float Band() const { return static_cast<float>(band_); }
    float High() const { return static_cast<float>(high_); }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
    double low_ = 0.0, band_ = 0.0, high_ = 0.0;
};

// One-pole low-pass, coefficient from a cutoff in Hz.
class OnePole {
public:
    void Tune(double cutoffHz, double sampleRate)
    {
        coef_ = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate));
    }
    float Process(float in)
    {
        state_ += coef_ * (in - state_);
        return state_;
    }

private:
    float coef_ = 1.0f;
    float state_ = 0.0f;
};

}  // namespace songgen::dsp
