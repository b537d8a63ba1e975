// Counts the heap allocations made by one thread while it is armed, and keeps the call stack of
// the first of them, so a test or a benchmark can say which frames allocate and where. Linking
// it stands in for malloc, calloc, realloc, aligned_alloc and posix_memalign in the whole
// executable (operator new lands in malloc); a thread that has not armed it pays one check per
// allocation. Under AddressSanitizer, which owns the allocator, nothing is replaced and
// Available() is false.
//
// The call site is named through the executable's dynamic symbols: link with ENABLE_EXPORTS so
// the game's own functions have names.
#pragma once

#include <cstddef>
#include <string>

class AllocationProbe {
 public:
  AllocationProbe() = delete;

  static bool Available();
  // Starts counting the calling thread's allocations from zero; with `keepCallSite` the first
  // one's call stack is kept for FirstCallSite().
  static void Arm(bool keepCallSite = true);
  static void Disarm();
  // Allocations and bytes asked for by the calling thread since it was armed.
  static long Count();
  static std::size_t Bytes();
  // Where the first allocation since Arm came from: the first function outside the allocator
  // and the standard library, then the frames that called it, one per line. Empty when there
  // was none or no stack was kept. Functions the executable does not export are named by
  // addr2line (once per address).
  static std::string FirstCallSite();
};
