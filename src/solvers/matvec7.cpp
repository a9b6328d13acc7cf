// MATVEC7 and MATVEC7_T: the product of the seven-diagonal pressure matrix, or of its transpose, with a
// vector, from the coefficient columns as assembled. Row n couples block n with n -+ 1 (y), n -+ NY (z)
// and n -+ NYNZ (x). A term is left out where its neighbour index falls outside 1..N; the rows are
// split into the ranges (at most seven) over which the set of terms is fixed, and each range is one
// loop without a test per row. Grid dimensions of 1 make ranges coincide or vanish.
#include <algorithm>
#include <array>
#include <utility>

#include "solvers/iter_package.hpp"

namespace mrx {

namespace {

/// The neighbour terms a row has: one bit per neighbour index n - 1, n - NY, n - NYNZ, n + 1, n + NY,
/// n + NYNZ that lies in 1..N.
enum : unsigned { YM = 1, ZM = 2, XM = 4, YP = 8, ZP = 16, XP = 32, ALL_TERMS = 64 };

struct Diagonals {
  CVec C4, C5, C6, C3, C2, C7, C1;
};

/// Y(n) for rows lo..hi, whose terms are MASK: A X, or A^T X from the neighbours' opposite columns.
/// The terms are summed in the order centre, y-, y+, z-, z+, x-, x+.
template <bool TRANSPOSE, unsigned MASK>
void rows(int lo, int hi, int NY, int NYNZ, const Diagonals& c, CVec X, RVec Y) {
  for (int n = lo; n <= hi; ++n) {
    double s = c.C4(n) * X(n);
    if constexpr (!TRANSPOSE) {
      if constexpr ((MASK & YM) != 0) s += c.C3(n) * X(n - 1);
      if constexpr ((MASK & YP) != 0) s += c.C5(n) * X(n + 1);
      if constexpr ((MASK & ZM) != 0) s += c.C2(n) * X(n - NY);
      if constexpr ((MASK & ZP) != 0) s += c.C6(n) * X(n + NY);
      if constexpr ((MASK & XM) != 0) s += c.C1(n) * X(n - NYNZ);
      if constexpr ((MASK & XP) != 0) s += c.C7(n) * X(n + NYNZ);
    } else {
      if constexpr ((MASK & YM) != 0) s += c.C5(n - 1) * X(n - 1);
      if constexpr ((MASK & YP) != 0) s += c.C3(n + 1) * X(n + 1);
      if constexpr ((MASK & ZM) != 0) s += c.C6(n - NY) * X(n - NY);
      if constexpr ((MASK & ZP) != 0) s += c.C2(n + NY) * X(n + NY);
      if constexpr ((MASK & XM) != 0) s += c.C7(n - NYNZ) * X(n - NYNZ);
      if constexpr ((MASK & XP) != 0) s += c.C1(n + NYNZ) * X(n + NYNZ);
    }
    Y(n) = s;
  }
}

using RowsKernel = void (*)(int, int, int, int, const Diagonals&, CVec, RVec);

template <bool TRANSPOSE, unsigned... MASK>
constexpr std::array<RowsKernel, sizeof...(MASK)> kernel_table(std::integer_sequence<unsigned, MASK...>) {
  return {&rows<TRANSPOSE, MASK>...};
}

/// The kernel of every set of terms.
template <bool TRANSPOSE>
constexpr auto KERNELS = kernel_table<TRANSPOSE>(std::make_integer_sequence<unsigned, ALL_TERMS>{});

/// The terms of row n of an N-row grid.
unsigned terms_of(int n, int N, int NY, int NYNZ) {
  unsigned m = 0;
  if (n >= 2) m |= YM;
  if (n >= NY + 1) m |= ZM;
  if (n >= NYNZ + 1) m |= XM;
  if (n <= N - 1) m |= YP;
  if (n <= N - NY) m |= ZP;
  if (n <= N - NYNZ) m |= XP;
  return m;
}

template <bool TRANSPOSE>
void product(int NY, int NZ, int NX, const Diagonals& c, CVec X, RVec Y) {
  const int NYNZ = NY * NZ, N = NYNZ * NX;
  if (N <= 0) return;
  // The first rows of the ranges: where a lower neighbour starts to exist or an upper one stops.
  std::array<int, 8> first = {1, 2, NY + 1, NYNZ + 1, N - NYNZ + 1, N - NY + 1, N, N + 1};
  for (int& f : first) f = std::clamp(f, 1, N + 1);
  std::sort(first.begin(), first.end());
  for (std::size_t r = 0; r + 1 < first.size(); ++r) {
    const int lo = first[r], hi = first[r + 1] - 1;
    if (lo > hi) continue;
    KERNELS<TRANSPOSE>[terms_of(lo, N, NY, NYNZ)](lo, hi, NY, NYNZ, c, X, Y);
  }
}

}  // namespace

void MATVEC7(int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6, CVec C3, CVec C2, CVec C7, CVec C1, CVec X,
             RVec Y) {
  product<false>(NY, NZ, NX, {C4, C5, C6, C3, C2, C7, C1}, X, Y);
}

void MATVEC7_T(int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6, CVec C3, CVec C2, CVec C7, CVec C1, CVec X,
               RVec Y) {
  product<true>(NY, NZ, NX, {C4, C5, C6, C3, C2, C7, C1}, X, Y);
}

}  // namespace mrx
