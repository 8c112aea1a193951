/*
 * Turns a block of samples into scaled magnitudes with a real FFT. The constructor allocates the
 * transform, its output and the window table once, and Run reuses them. Run multiplies the window
 * into the input itself, so the caller must refill the block before each windowed Run.
 */
#include "platform/engine/audio/SpectrumAnalyzer.h"

#include <kiss_fftr.h>

#include <cmath>

namespace engine {

struct SpectrumAnalyzer::Plan {
  kiss_fftr_cfg config = nullptr;
  std::vector<kiss_fft_cpx> output;
  ~Plan() { kiss_fftr_free(config); }
};

SpectrumAnalyzer::SpectrumAnalyzer(int bins) : bins_(bins), input_(2 * static_cast<size_t>(bins)), plan_(std::make_unique<Plan>()) {
  const int n = 2 * bins;
  plan_->config = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  // A real transform of n samples gives n / 2 + 1 values; Run leaves out the last one.
  plan_->output.resize(static_cast<size_t>(bins) + 1);
  hamming_.resize(static_cast<size_t>(n));
  constexpr double kTwoPi = 6.28318530717958647692;
  for (int i = 0; i < n; ++i) hamming_[static_cast<size_t>(i)] = static_cast<float>(0.54 - 0.46 * std::cos(kTwoPi * i / (n - 1)));
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::Run(FFTWindow window, float* out) {
  const size_t n = input_.size();
  if (window == FFTWindow::Hamming) {
    for (size_t i = 0; i < n; ++i) input_[i] *= hamming_[i];
  }
  kiss_fftr(plan_->config, input_.data(), plan_->output.data());
  const float scale = 1.0f / static_cast<float>(n);
  for (int k = 0; k < bins_; ++k) {
    const kiss_fft_cpx c = plan_->output[static_cast<size_t>(k)];
    out[k] = std::sqrt(c.r * c.r + c.i * c.i) * scale;
  }
}

}  // namespace engine
