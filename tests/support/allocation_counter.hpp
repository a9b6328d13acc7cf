#pragma once
// Counts the heap allocations of a stretch of code: this header replaces the global operator new of the
// test program that includes it, so it is included by one source file of that program only.
// Set `counting` around the calls under test and read `allocations`.
#include <cstdlib>
#include <new>

namespace {
bool counting = false;  ///< allocations are counted while true
long allocations = 0;   ///< allocations counted so far
}  // namespace

// The replacements pair malloc with free; the compiler's pairing check does not see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The non-throwing forms are replaced too, so that every form allocates and frees through the same pair
// (the library's temporary buffers, for instance, use them).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
