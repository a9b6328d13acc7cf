#pragma once
// Columns of the shared arrays for the inner loops of the transport kernels: the block index runs
// innermost with the other indices fixed, and a column bound once before the loop is indexed without
// recomputing the offset of the whole array at every element.
#include "core/array.hpp"

namespace mrx {

/// One column a(1..extent, j, ...) of a shared array, indexed from 1 like the array and checked like
/// it: the inner loops of the face kernels index it by block with the other indices fixed.
template <class T>
struct Column {
  T* p;
  long n;
  T& operator()(long i) const {
#ifdef MRX_BOUNDS_CHECK
    if (i < 1 || i > n) array_index_fault(1, i, n);
#endif
    return p[i - 1];
  }
};

/// The column of a at the trailing indices j...
template <class T, int R, class... J>
inline Column<T> column(Array<T, R>& a, J... j) {
  return {a.ptr(1, j...), a.extent(1)};
}
template <class T, int R, class... J>
inline Column<const T> column(const Array<T, R>& a, J... j) {
  return {a.ptr(1, j...), a.extent(1)};
}

}  // namespace mrx
