#pragma once
// Reading what a headless session sounded like (its --audio-out file) beside a song file, and
// the loudness curves the sound tests compare them by.
#include <cstddef>
#include <string>
#include <vector>

namespace trilane::e2e {

struct Sound {
  int rate = 0;
  int channels = 0;
  int format = 0;  // libsndfile's format word
  std::vector<float> samples;  // interleaved
};

// Any sound file libsndfile reads (the session's WAV, a song's clip); false when it cannot.
bool ReadSound(const std::string& path, Sound& out);
// Loudness (RMS over all channels) in windows of `seconds`.
std::vector<double> Envelope(const Sound& s, double seconds);
// Pearson correlation of a[aFrom .. aFrom + n) with b[0 .. n); 0 when either is flat.
double Correlation(const std::vector<double>& a, size_t aFrom, const std::vector<double>& b, size_t n);

}  // namespace trilane::e2e
