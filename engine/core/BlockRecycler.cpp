#include "engine/core/BlockRecycler.h"

#include <array>
#include <cstddef>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kStep = 64;
constexpr std::size_t kSizes = 64;  // blocks of up to kStep * kSizes bytes are kept

struct FreeBlock {
  FreeBlock* next;
};

thread_local std::array<FreeBlock*, kSizes + 1> freeBlocks{};

// The first block a thread asks for brings one slab with room for this many blocks of every
// size up to kSlabSizes steps, so even the first routines of a kind, started in play, find a
// block waiting. The slab is never freed: blocks of it may be in use until the process ends.
constexpr std::size_t kSlabBlocks = 64;
constexpr std::size_t kSlabSizes = 16;
thread_local bool slabMade = false;

void MakeSlab() {
  slabMade = true;
  std::size_t bytes = 0;
  for (std::size_t sizeClass = 1; sizeClass <= kSlabSizes; ++sizeClass) bytes += kSlabBlocks * sizeClass * kStep;
  std::byte* at = new std::byte[bytes];
  for (std::size_t sizeClass = 1; sizeClass <= kSlabSizes; ++sizeClass)
    for (std::size_t i = 0; i < kSlabBlocks; ++i, at += sizeClass * kStep) {
      auto* block = reinterpret_cast<FreeBlock*>(at);
      block->next = freeBlocks[sizeClass];
      freeBlocks[sizeClass] = block;
    }
}

// 1 for 1..64 bytes, 2 for 65..128, ...; beyond kSizes the block is not kept.
std::size_t SizeClass(std::size_t size) { return size == 0 ? 1 : (size + kStep - 1) / kStep; }

}  // namespace

void* BlockRecycler::Take(std::size_t size) {
  const std::size_t sizeClass = SizeClass(size);
  if (!kRecycle || sizeClass > kSizes) return ::operator new(size);
  if (!slabMade) MakeSlab();
  if (FreeBlock* block = freeBlocks[sizeClass]) {
    freeBlocks[sizeClass] = block->next;
    return block;
  }
  return ::operator new(sizeClass* kStep);
}

void BlockRecycler::Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t sizeClass = SizeClass(size);
  if (!kRecycle || sizeClass > kSizes) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = freeBlocks[sizeClass];
  freeBlocks[sizeClass] = freed;
}

}  // namespace engine
