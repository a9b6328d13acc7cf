#include "core/array.hpp"

namespace mrx {

void array_index_fault(int dim, long index, long extent) {
  throw std::out_of_range("array index " + std::to_string(dim) + " = " + std::to_string(index) +
                          ", valid 1.." + std::to_string(extent));
}

}  // namespace mrx
