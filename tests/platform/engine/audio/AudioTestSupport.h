#pragma once
// Fixtures for audio tests: known signals, sound files written with libsndfile, a scratch folder,
// and a capture of log lines.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace audiotest {

constexpr double kPi = 3.14159265358979323846;

// A sine plus seeded noise: broadband, so a cross-correlation has one sharp peak.
inline std::vector<float> KnownSignal(int frames, int rate) {
  std::vector<float> s(static_cast<size_t>(frames));
  std::uint32_t x = 12345;
  for (int i = 0; i < frames; ++i) {
    x = x * 1664525u + 1013904223u;
    s[static_cast<size_t>(i)] =
        static_cast<float>(0.3 * std::sin(2 * kPi * 440.0 * i / rate) + 0.25 * ((x >> 8) / 16777216.0 - 0.5));
  }
  return s;
}

inline std::vector<float> Sine(int frames, int rate, double hz, float amplitude) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = amplitude * static_cast<float>(std::sin(2 * kPi * hz * i / rate));
  return s;
}

// Writes interleaved samples; format is e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16 or
// SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III. Writes in chunks: libsndfile's encoders misbehave on
// very large single writes.
inline bool WriteSound(const std::string& path, int format, int channels, int rate, const std::vector<float>& pcm) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(pcm.size()) / channels;
  for (sf_count_t done = 0; done < frames;) {
    sf_count_t n = std::min<sf_count_t>(frames - done, 32768);
    sf_writef_float(file, pcm.data() + done * channels, n);
    done += n;
  }
  return sf_close(file) == 0;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, size_t count) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(std::min(count, bytes.size())));
}

// A fresh folder under the system temp folder, removed at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = std::filesystem::temp_directory_path() / ("trilane-audio-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Collects log lines while alive and keeps them off stderr.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetEcho(false);
    id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      lines.push_back(line);
      if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
  }
  ~LogCapture() {
    engine::Log::RemoveListener(id_);
    engine::Log::SetEcho(true);
  }
  bool Contains(const std::string& text) const {
    for (const auto& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
  std::vector<std::string> warnings;

 private:
  int id_ = 0;
};

}  // namespace audiotest
