#include "platform/engine/MemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void MemoryRelease::MapLargeBuffers() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc from raising it each time a mapped buffer is freed, which
  // would send the next song's buffers to the heap.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFromBytes));
#endif
}

void MemoryRelease::Trim() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
