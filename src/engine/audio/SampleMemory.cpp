// Memory for decoded sound: whole 2 MB pages for song-sized buffers.
#include <sys/mman.h>

#include <cstdlib>
#include <new>

#include "engine/audio/AudioClip.h"

namespace nf::audio {
namespace {
constexpr std::size_t kHugePage = 2u << 20;
// Smaller buffers (sound effects) come from the heap as usual.
constexpr std::size_t kHugeFrom = 4u << 20;
}  // namespace

void* AllocateSampleMemory(std::size_t bytes) {
  if (bytes < kHugeFrom) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p) throw std::bad_alloc();
    return p;
  }
  std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  madvise(p, size, MADV_HUGEPAGE);  // a hint: without it the pages are ordinary
  return p;
}

void FreeSampleMemory(void* p, std::size_t bytes) {
  if (!p) return;
  if (bytes < kHugeFrom) {
    std::free(p);
    return;
  }
  munmap(p, (bytes + kHugePage - 1) / kHugePage * kHugePage);
}

}  // namespace nf::audio
