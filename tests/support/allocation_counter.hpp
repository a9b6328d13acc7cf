#pragma once
// Heap allocations made while counting is on: the replaceable global operator new of a test program.
// Include this header in one source file of the program only.
#include <cstdlib>
#include <new>

namespace mrx::test {
inline bool counting = false;
inline long allocations = 0;
}  // namespace mrx::test

// The replacements pair malloc with free; the compiler's pairing check does not see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (mrx::test::counting) ++mrx::test::allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
