/*
 * Keeps the single pointer through which Array::allocate finds an open count, and throws the
 * bounds-check error.
 */
#include "core/array.hpp"

namespace mrx {

namespace {
AllocationCount* open_count = nullptr;
}  // namespace

AllocationCount::AllocationCount() {
  // A throwing constructor skips the destructor, so the count already open stays registered.
  if (open_count) throw std::logic_error("an allocation count is open already");
  open_count = this;
}

AllocationCount::~AllocationCount() {
  open_count = nullptr;
}

AllocationCount* AllocationCount::open() {
  return open_count;
}

void array_index_fault(int dim, long index, long extent) {
  throw std::out_of_range("array index " + std::to_string(dim) + " = " + std::to_string(index) +
                          ", valid 1.." + std::to_string(extent));
}

}  // namespace mrx
