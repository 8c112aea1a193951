/*
 * Streams float stereo blocks to disk as 16-bit samples while keeping the header in step with the
 * data. Open writes a header for zero bytes of sound, Write converts and appends, and the periodic
 * update and Close rewrite that header in place. A null file_ is the stopped state: after a
 * failure or at the size limit, Write and Close return at once.
 */
#include "platform/engine/backend/headless/audio/WavFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = kChannels * 2;

// WAV fields are little-endian; shifting gives that order on any host, so 0x1234 is stored as 34
// 12.
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xff);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}
}  // namespace

WavFileWriter::~WavFileWriter() { Close(); }

bool WavFileWriter::Open(const std::string& path, int sampleRate, double headerEverySeconds) {
  Close();
  path_ = path;
  sampleRate_ = sampleRate > 0 ? sampleRate : 48000;
  dataBytes_ = 0;
  framesSinceHeader_ = 0;
  // At least one frame, so an interval of zero rewrites the header after each block.
  headerEveryFrames_ = static_cast<std::uint64_t>(std::max(1.0, headerEverySeconds * sampleRate_));
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    Log::Errorf("Audio output: cannot write {0}: {1}; the run goes on without it", path, std::strerror(errno));
    return false;
  }
  if (!WriteHeader()) {
    Fail("the header could not be written");
    return false;
  }
  Log::Infof("Audio output: writing the mixed sound to {0} (16-bit stereo, {1} Hz)", path, sampleRate_);
  return true;
}

void WavFileWriter::Write(const float* samples, int frames) {
  if (!file_ || frames <= 0) return;
  const std::uint64_t bytes = static_cast<std::uint64_t>(frames) * kBytesPerFrame;
  // The block that would cross the limit is dropped whole, and the sizes Close writes still fit 32
  // bits.
  if (dataBytes_ + bytes > kMaxDataBytes) {
    Log::Warningf("Audio output: {0} is full (the WAV size limit); the rest of the run is not written", path_);
    Close();
    return;
  }
  buffer_.resize(static_cast<size_t>(bytes));
  for (int i = 0; i < frames * kChannels; ++i) {
    const float v = std::clamp(samples[i], -1.0f, 1.0f);
    // Full scale maps to 32767 and -32767; 0.5 gives 16383.5, which rounds to 16384.
    const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    Put16(buffer_.data() + 2 * i, static_cast<std::uint16_t>(s));
  }
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    Fail("a write failed");
    return;
  }
  dataBytes_ += bytes;
  framesSinceHeader_ += static_cast<std::uint64_t>(frames);
  if (framesSinceHeader_ >= headerEveryFrames_) {
    framesSinceHeader_ = 0;
    if (!WriteHeader()) Fail("the header could not be updated");
  }
}

void WavFileWriter::Close() {
  if (!file_) return;
  const bool ok = WriteHeader();
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok || !closed)
    Log::Errorf("Audio output: {0} could not be finished; it may be cut short", path_);
  else
    Log::Infof("Audio output: {0} holds {1} s of sound", path_,
               static_cast<double>(dataBytes_ / kBytesPerFrame) / sampleRate_);
}

bool WavFileWriter::WriteHeader() {
  std::uint8_t h[44];
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the data, hence the
  // 36 held back in kMaxDataBytes.
  Put32(h + 4, static_cast<std::uint32_t>(36 + dataBytes_));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // integer PCM
  Put16(h + 22, kChannels);
  Put32(h + 24, static_cast<std::uint32_t>(sampleRate_));
  Put32(h + 28, static_cast<std::uint32_t>(sampleRate_ * kBytesPerFrame));
  Put16(h + 32, kBytesPerFrame);
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, static_cast<std::uint32_t>(dataBytes_));
  // The header goes first, then the file is left positioned at its end for the next block.
  if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
  if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) return false;
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  // Without the flush, a killed process could lose bytes the header already counts.
  return std::fflush(file_) == 0;
}

// Needs an open file_. The cause is logged before fclose, which may change errno, and the header
// is not tried again.
void WavFileWriter::Fail(const char* what) {
  Log::Errorf("Audio output: writing {0} stopped ({1}: {2}); the run goes on without it", path_, what,
              std::strerror(errno));
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace engine
