#pragma once
// Array<T, R>: the storage of every shared array. One heap block, lower bound 1 in every dimension,
// first index running fastest (element (i,j,k) of extents (a,b,c) is element ((k-1)b + (j-1))a + i),
// zero-filled at allocation. With MRX_BOUNDS_CHECK every index is checked.
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace mrx {

[[noreturn]] void array_index_fault(int dim, long index, long extent);

template <class T, int R>
class Array {
  static_assert(R >= 1 && R <= 5, "Array rank must be 1 to 5");

 public:
  using value_type = T;

  Array() = default;
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;
  Array(Array&&) noexcept = default;
  Array& operator=(Array&&) noexcept = default;

  /// Allocates with the given extents (an extent below 1 is taken as 0) and fills with T{}
  /// (zero for numbers, blanks for fixed texts). Replaces any previous storage.
  template <class... E>
  void allocate(E... extents) {
    static_assert(sizeof...(E) == R, "one extent per dimension");
    const long ext[R] = {static_cast<long>(extents)...};
    std::size_t total = 1;
    for (int d = 0; d < R; ++d) {
      n_[d] = ext[d] < 1 ? 0 : ext[d];
      if (n_[d] != 0 && total > std::numeric_limits<std::size_t>::max() / sizeof(T) / std::size_t(n_[d]))
        throw std::bad_alloc();
      total *= std::size_t(n_[d]);
    }
    size_ = total;
    data_ = total ? std::make_unique<T[]>(total) : nullptr;  // value-initialised: zero fill
    stride_[0] = 1;
    for (int d = 1; d < R; ++d) stride_[d] = stride_[d - 1] * n_[d - 1];
  }

  /// Releases the storage; the array is empty afterwards.
  void release() {
    data_.reset();
    size_ = 0;
    n_.fill(0);
  }

  bool allocated() const { return data_ != nullptr; }
  std::size_t size() const { return size_; }
  long extent(int dim) const { return n_[dim - 1]; }  ///< extent of dimension dim (1-based)
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T* begin() { return data_.get(); }
  T* end() { return data_.get() + size_; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + size_; }

  void fill(const T& v) {
    for (std::size_t i = 0; i < size_; ++i) data_[i] = v;
  }

  template <class... I>
  T& operator()(I... idx) {
    return data_[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return data_[offset(idx...)];
  }

  /// Pointer to element (idx...), for passing a column or a contiguous stretch to a kernel.
  template <class... I>
  T* ptr(I... idx) {
    return data_.get() + offset(idx...);
  }
  template <class... I>
  const T* ptr(I... idx) const {
    return data_.get() + offset(idx...);
  }

 private:
  template <class... I>
  std::size_t offset(I... idx) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    const long ix[R] = {static_cast<long>(idx)...};
    std::size_t off = 0;
    for (int d = 0; d < R; ++d) {
#ifdef MRX_BOUNDS_CHECK
      if (ix[d] < 1 || ix[d] > n_[d]) array_index_fault(d + 1, ix[d], n_[d]);
#endif
      off += std::size_t(ix[d] - 1) * stride_[d];
    }
    return off;
  }

  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
  std::array<long, R> n_{};
  std::array<std::size_t, R> stride_{};
};

}  // namespace mrx
