#pragma once
// Writes interleaved stereo float blocks (what the headless audio device mixes) to a 16-bit PCM
// WAV file. The header's sizes are written again after every `headerEverySeconds` of sound and at
// Close, so a file cut short by a killed run still reads as a WAV of what was written up to the
// last update. Main thread only (the headless device mixes on it).
//
// Failures never stop a run: a file that cannot be made, or a write that fails (a full disk), is
// logged once and the writer stops writing; IsOpen() then reads false.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class WavFileWriter {
 public:
  // The most sound one file can take: its data size must fit the header's 32-bit field.
  static constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

  WavFileWriter() = default;
  ~WavFileWriter();
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // Creates (or empties) the file. False, with a log line naming the path and the cause, when it
  // cannot be made.
  bool Open(const std::string& path, int sampleRate, double headerEverySeconds);
  // Appends `frames` frames of interleaved stereo, clamped to -1..1 and rounded to 16 bits.
  void Write(const float* samples, int frames);
  // Fixes the header up and closes the file. Idempotent.
  void Close();

  bool IsOpen() const { return file_ != nullptr; }
  std::uint64_t FramesWritten() const { return dataBytes_ / 4; }

 private:
  bool WriteHeader();
  void Fail(const char* what);

  std::FILE* file_ = nullptr;
  std::string path_;
  int sampleRate_ = 48000;
  std::uint64_t dataBytes_ = 0;
  std::uint64_t framesSinceHeader_ = 0;
  std::uint64_t headerEveryFrames_ = 48000;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace engine
