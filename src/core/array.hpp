#pragma once
// Array<T, R>: the storage of every shared array. One heap block, lower bound 1 in every dimension,
// first index running fastest (element (i,j,k) of extents (a,b,c) is element ((k-1)b + (j-1))a + i),
// zero-filled at allocation. With MRX_BOUNDS_CHECK every index is checked.
#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mrx {

[[noreturn]] void array_index_fault(int dim, long index, long extent);

/// An allocation Array::allocate could not get (memory refused, or a size past the address range): the
/// array that asked and the bytes it asked for. The array keeps its previous storage.
struct ArrayAllocationFailure : std::bad_alloc {
  ArrayAllocationFailure(const void* a, double b) : array(a), bytes(b) {}
  const char* what() const noexcept override { return "insufficient virtual memory"; }
  const void* array;
  double bytes;
};

/// A count of storage: while one is open, Array::allocate adds the request (the array and the bytes it
/// would take) to it and leaves the array as it is, so a pass of the allocators measures their storage
/// without taking any. One count is open at a time; it closes with its scope.
class AllocationCount {
 public:
  struct Request {
    const void* array;
    double bytes;  ///< extents times element size, as a real so that no product overflows
  };
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  const std::vector<Request>& requests() const { return requests_; }
  void add(const void* array, double bytes) { requests_.push_back({array, bytes}); }
  /// The count now open, or null.
  static AllocationCount* open();

 private:
  std::vector<Request> requests_;
};

/// Whether the storage of T comes zeroed from the system: numbers, whose zero is all bits zero, are taken
/// by calloc, which gets fresh pages already zero (a page the run never touches is never written); other
/// element types (the fixed texts, blank at the start) by new[] with their default value.
template <class T>
inline constexpr bool zeroed_by_system = std::is_arithmetic_v<T> || std::is_enum_v<T>;

/// Gives back the storage of an Array the way it was taken.
template <class T>
struct ArrayStorageFree {
  void operator()(T* p) const noexcept {
    if constexpr (zeroed_by_system<T>)
      std::free(p);
    else
      delete[] p;
  }
};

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
  /// (zero for numbers, blanks for fixed texts). Replaces any previous storage. A request that cannot be
  /// met throws ArrayAllocationFailure; while an AllocationCount is open, only counts the request.
  template <class... E>
  void allocate(E... extents) {
    static_assert(sizeof...(E) == R, "one extent per dimension");
    const long ext[R] = {static_cast<long>(extents)...};
    std::array<long, R> n{};
    bool empty = false;
    double bytes = sizeof(T);
    for (int d = 0; d < R; ++d) {
      n[d] = ext[d] < 1 ? 0 : ext[d];
      empty |= n[d] == 0;
      bytes *= double(n[d]);
    }
    std::size_t total = empty ? 0 : 1;
    bool overflow = false;
    for (int d = 0; d < R && !empty && !overflow; ++d) {
      overflow = total > std::numeric_limits<std::size_t>::max() / sizeof(T) / std::size_t(n[d]);
      total *= std::size_t(n[d]);
    }
    if (AllocationCount* count = AllocationCount::open()) {
      count->add(this, bytes);
      return;
    }
    if (overflow) throw ArrayAllocationFailure(this, bytes);
    Storage storage;
    if (total) {
      if constexpr (zeroed_by_system<T>) {
        storage.reset(static_cast<T*>(std::calloc(total, sizeof(T))));
        if (!storage) throw ArrayAllocationFailure(this, bytes);
      } else {
        try {
          storage.reset(new T[total]());  // value-initialised: blank texts
        } catch (const std::bad_alloc&) {
          throw ArrayAllocationFailure(this, bytes);
        }
      }
    }
    data_ = std::move(storage);
    n_ = n;
    size_ = total;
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
    return offset_in(std::make_index_sequence<R>{}, static_cast<long>(idx)...);
  }

  /// The offset as one expression per dimension, so that an access compiles to straight-line code
  /// (a loop over the dimensions is not always unrolled); the first stride is 1.
  template <std::size_t... D, class... L>
  std::size_t offset_in(std::index_sequence<D...>, L... ix) const {
#ifdef MRX_BOUNDS_CHECK
    ((ix < 1 || ix > n_[D] ? array_index_fault(int(D) + 1, ix, n_[D]) : void()), ...);
#endif
    return ((D == 0 ? std::size_t(ix - 1) : std::size_t(ix - 1) * stride_[D]) + ...);
  }

  using Storage = std::unique_ptr<T[], ArrayStorageFree<T>>;
  Storage data_;
  std::size_t size_ = 0;
  std::array<long, R> n_{};
  std::array<std::size_t, R> stride_{};
};

}  // namespace mrx
