#pragma once
// Magnitude spectrum of a block of 2 × bins real samples (kissfft), for spectrum displays.
// out[k] = |X_k| / (2 × bins) after the window, k = 0 .. bins-1, where bin k is the frequency
// k × sampleRate / (2 × bins): a sine of amplitude A centred on a bin reads A / 2 through the
// rectangular window and about 0.54 × A / 2 through the Hamming window. Main thread; one analyser
// per size, reused from frame to frame.
#include <memory>
#include <vector>

namespace engine {

enum class FFTWindow { Rectangular, Hamming };

class SpectrumAnalyzer {
 public:
  static constexpr int kMaxBins = 8192;

  // bins in 1..kMaxBins.
  explicit SpectrumAnalyzer(int bins);
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  int bins() const { return bins_; }
  // 2 × bins samples, oldest first, for the caller to fill before Run.
  float* input() { return input_.data(); }
  // Windows the input (in place) and writes bins() magnitudes to out.
  void Run(FFTWindow window, float* out);

 private:
  struct Plan;

  int bins_ = 0;
  std::vector<float> input_;
  std::vector<float> hamming_;
  std::unique_ptr<Plan> plan_;
};

}  // namespace engine
