/*
 * Decodes sound files to float samples and reduces them to loudness curves, whose shapes can then
 * be correlated whatever their overall level.
 */
#include "tests/e2e/SessionSound.h"

#include <sndfile.h>

#include <cmath>

namespace trilane::e2e {

bool ReadSound(const std::string& path, Sound& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out.rate = info.samplerate;
  out.channels = info.channels;
  out.format = info.format;
  out.samples.resize(static_cast<size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(f, out.samples.data(), info.frames);
  // Keeps only the frames really decoded, so a short read leaves no zero-filled tail.
  out.samples.resize(static_cast<size_t>(got * info.channels));
  sf_close(f);
  return true;
}

std::vector<double> Envelope(const Sound& s, double seconds) {
  // Whole frames times channels, so windows never split a frame: 0.5 s of 44100 Hz stereo is 22050
  // * 2 = 44100 samples.
  const size_t window = static_cast<size_t>(s.rate * seconds) * static_cast<size_t>(s.channels);
  std::vector<double> env;
  if (window == 0) return env;
  for (size_t at = 0; at + window <= s.samples.size(); at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += static_cast<double>(s.samples[i]) * s.samples[i];
    env.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return env;
}

// Nothing is bounds-checked: a needs aFrom + n values and b needs n.
double Correlation(const std::vector<double>& a, size_t aFrom, const std::vector<double>& b, size_t n) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < n; ++i) ma += a[aFrom + i], mb += b[i];
  ma /= static_cast<double>(n), mb /= static_cast<double>(n);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    const double x = a[aFrom + i] - ma, y = b[i] - mb;
    ab += x * y, aa += x * x, bb += y * y;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace trilane::e2e
