/*
 * Feeds libsndfile from a span of bytes through its virtual I/O callbacks. Open passes the object
 * itself as the user pointer, so every callback works on that object's bytes and on the one read
 * position that Seek and Read move and Tell reports. A decoder that was opened is closed by the
 * destructor.
 */
#include "platform/engine/audio/MemorySoundFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

MemorySoundFile::MemorySoundFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

MemorySoundFile::~MemorySoundFile() {
  if (file_) sf_close(file_);
}

bool MemorySoundFile::Open(SF_INFO& info) {
  if (file_) return true;
  position_ = 0;
  info = SF_INFO{};
  file_ = sf_open_virtual(&io_, SFM_READ, &info, this);
  return file_ != nullptr;
}

sf_count_t MemorySoundFile::Length(void* user) {
  return static_cast<sf_count_t>(static_cast<MemorySoundFile*>(user)->bytes_.size());
}

sf_count_t MemorySoundFile::Seek(sf_count_t offset, int whence, void* user) {
  auto* self = static_cast<MemorySoundFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(self->bytes_.size());
  const sf_count_t base = whence == SEEK_CUR ? self->position_ : (whence == SEEK_END ? size : 0);
  const sf_count_t target = base + offset;
  // The end itself is a valid target; a refused seek leaves the position where it was.
  if (target < 0 || target > size) return -1;
  self->position_ = target;
  return target;
}

sf_count_t MemorySoundFile::Read(void* out, sf_count_t count, void* user) {
  auto* self = static_cast<MemorySoundFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(self->bytes_.size());
  // With 10 bytes, position 8 and count 4, n is 2; at the end it is 0.
  const sf_count_t n = std::clamp<sf_count_t>(size - self->position_, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(out, self->bytes_.data() + self->position_, static_cast<size_t>(n));
  self->position_ += n;
  return n;
}

sf_count_t MemorySoundFile::Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemorySoundFile::Tell(void* user) { return static_cast<MemorySoundFile*>(user)->position_; }

}  // namespace engine
