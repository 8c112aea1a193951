#pragma once
// libsndfile reading encoded bytes held in memory. The bytes are not copied: they must outlive
// the object. Each object keeps its own read position, so several can decode the same bytes at
// once (one per thread). Not copyable or movable: libsndfile keeps a pointer to it.
#include <sndfile.h>

#include <cstdint>
#include <span>

namespace engine {

class MemorySoundFile {
 public:
  explicit MemorySoundFile(std::span<const std::uint8_t> bytes);
  ~MemorySoundFile();
  MemorySoundFile(const MemorySoundFile&) = delete;
  MemorySoundFile& operator=(const MemorySoundFile&) = delete;

  // Opens the decoder and fills `info`; false when the bytes are not audio libsndfile can read
  // (sf_strerror(nullptr) then says why).
  bool Open(SF_INFO& info);
  // The open decoder, null before a successful Open.
  SNDFILE* file() const { return file_; }

 private:
  static sf_count_t Length(void* user);
  static sf_count_t Seek(sf_count_t offset, int whence, void* user);
  static sf_count_t Read(void* out, sf_count_t count, void* user);
  static sf_count_t Write(const void* in, sf_count_t count, void* user);
  static sf_count_t Tell(void* user);

  std::span<const std::uint8_t> bytes_;
  sf_count_t position_ = 0;
  SF_VIRTUAL_IO io_{Length, Seek, Read, Write, Tell};
  SNDFILE* file_ = nullptr;
};

}  // namespace engine
