/*
 * Renders each effect by evaluating a formula of time, in seconds, once per sample and handing the
 * finished mono buffer to an audio clip. The formulas multiply sine partials or noise by
 * exponential decays, with a short linear attack on the bell-like ones. Noise carries state from
 * sample to sample, so its output depends on samples being computed in rising order; each noisy
 * effect starts its own generator from the same seed, which makes repeated calls identical.
 */
#include "game/audio/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace trilane::sfx {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A small deterministic noise source, so every run sounds (and tests hear) the same.
class Noise {
 public:
  // Unsigned wrap-around is the generator's modulus. The top 24 bits are scaled to [-1, 1): 0
  // gives -1 and 8388608 gives 0.
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (static_cast<double>(state_ >> 8) / (1u << 24)) * 2.0 - 1.0;
  }

 private:
  uint32_t state_ = 0x9e3779b9u;
};

template <typename Sample>
std::shared_ptr<const engine::AudioClip> Make(const char* name, int milliseconds, Sample sample) {
  // Multiplies before dividing to keep precision: 40 ms gives 1764 frames. The product overflows
  // int from 48696 ms up.
  const int frames = kRate * milliseconds / 1000;
  std::vector<float> pcm(frames);
  for (int i = 0; i < frames; ++i) pcm[i] = static_cast<float>(sample(static_cast<double>(i) / kRate));
  return engine::AudioClip::FromPcm(name, 1, kRate, std::move(pcm));
}

}  // namespace

std::shared_ptr<const engine::AudioClip> HitClick() {
  Noise noise;
  return Make("HitClick", 40, [&noise](double t) {
    double tone = std::sin(kTwoPi * 1800.0 * t);
    return 0.35 * std::exp(-t * 90.0) * (0.7 * tone + 0.3 * noise.Next() * std::exp(-t * 400.0));
  });
}

std::shared_ptr<const engine::AudioClip> CountdownTick() {
  Noise noise;
  return Make("CountdownTick", 60, [&noise](double t) {
    // A falling pitch gives the knock its body; the noise its attack.
    double pitch = 900.0 - 3000.0 * t;
    // The phase holds t squared, so the heard frequency is 900 - 6000t, falling from 900 to 540 Hz
    // over the 60 ms.
    double body = std::sin(kTwoPi * pitch * t) * std::exp(-t * 70.0);
    return 0.4 * (0.8 * body + 0.2 * noise.Next() * std::exp(-t * 600.0));
  });
}

std::shared_ptr<const engine::AudioClip> CoinTap() {
  return Make("CoinTap", 120, [](double t) {
    double ring = std::sin(kTwoPi * 1975.5 * t) + 0.6 * std::sin(kTwoPi * 2960.0 * t);
    double attack = std::min(1.0, t / 0.002);
    return 0.22 * attack * std::exp(-t * 28.0) * ring;
  });
}

std::shared_ptr<const engine::AudioClip> StarReveal() {
  return Make("StarReveal", 250, [](double t) {
    // Inharmonic partials, as a small bell has them.
    double ring = std::sin(kTwoPi * 1318.5 * t) + 0.5 * std::sin(kTwoPi * 3295.0 * t) * std::exp(-t * 20.0);
    return 0.25 * std::min(1.0, t / 0.003) * std::exp(-t * 12.0) * ring;
  });
}

std::shared_ptr<const engine::AudioClip> VictoryChime() {
  // C5, E5, G5, C6, one every 90 ms, each ringing out.
  constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.5};
  return Make("VictoryChime", 600, [&kNotes](double t) {
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
      double at = t - 0.09 * i;
      // Later notes start later still, so none of them sounds yet: at t = 0.1 only the first two
      // contribute.
      if (at < 0) break;
      double partials = std::sin(kTwoPi * kNotes[i] * at) + 0.3 * std::sin(kTwoPi * 2 * kNotes[i] * at);
      sum += std::min(1.0, at / 0.004) * std::exp(-at * 6.0) * partials;
    }
    // Four notes peaking at 1.3 each stay within 0.624 after this gain, below full scale.
    return 0.12 * sum;
  });
}

}  // namespace trilane::sfx
