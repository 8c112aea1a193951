#pragma once
// How the process gives memory back to the system. Large buffers (a song's file, a decoded
// picture, a file read whole) are mapped on their own and unmapped when freed, instead of being
// carved from the heap, where the allocator would keep the space after they go and the floor
// would climb from song to song. Trim() hands back what the heap still keeps free; it is for
// moments when much has just been freed (a song's end). Both are no-ops where the C library has no
// such controls. Any thread.
#include <cstddef>

namespace engine {

class MemoryRelease {
 public:
  // Allocations of this size and over are mapped on their own.
  static constexpr std::size_t kMappedFromBytes = 1u << 20;

  // Once, at the start of the process, before any large allocation.
  static void MapLargeBuffers();
  static void Trim();
};

}  // namespace engine
