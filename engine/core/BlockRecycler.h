// Keeps freed blocks of memory by size (in 64-byte steps up to 4 KiB) and hands them out again,
// so something made and dropped over and over, such as the frame of a routine started at every
// hit, costs the heap nothing once the largest number alive at once has been reached. Each
// thread has its own blocks. Under AddressSanitizer it passes straight to the heap, so the
// sanitizer still sees every use of a freed block.
#pragma once

#include <cstddef>

namespace engine {

class BlockRecycler {
 public:
  BlockRecycler() = delete;

  // At least `size` bytes, aligned as operator new aligns.
  static void* Take(std::size_t size);
  // A block from Take with the same `size`.
  static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace engine
