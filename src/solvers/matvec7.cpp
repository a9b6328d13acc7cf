// MATVEC7 and MATVEC7_T: the product of the seven-diagonal pressure matrix, or of its transpose, with a
// vector, from the coefficient columns as assembled. Row n couples block n with n -+ 1 (y), n -+ NY (z)
// and n -+ NYNZ (x). A term is left out where its neighbour index falls outside 1..N; the rows are
// split into the ranges (at most seven) over which the set of terms is fixed, and each range is one
// loop without a test per row. Grid dimensions of 1 make ranges coincide or vanish, and leave out the
// terms of that direction.
#include <algorithm>
#include <array>
#include <cmath>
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

/// The coefficient and the neighbour value of each term of row i, and the centre: pointers to the
/// entries of the first row of a range.
struct RowTerms {
  const double *c4, *x, *cym, *xym, *cyp, *xyp, *czm, *xzm, *czp, *xzp, *cxm, *xxm, *cxp, *xxp;
};

/// y[i] for the m rows of a range whose terms are MASK, summed in the order centre, y-, y+, z-, z+, x-,
/// x+. The pointers are parameters of their own, so the compiler knows y overlaps none of them.
template <unsigned MASK>
void row_sums(int m, double* __restrict y, const double* __restrict c4, const double* __restrict x,
              const double* __restrict cym, const double* __restrict xym, const double* __restrict cyp,
              const double* __restrict xyp, const double* __restrict czm, const double* __restrict xzm,
              const double* __restrict czp, const double* __restrict xzp, const double* __restrict cxm,
              const double* __restrict xxm, const double* __restrict cxp, const double* __restrict xxp) {
  for (int i = 0; i < m; ++i) {
    double s = c4[i] * x[i];
    if constexpr ((MASK & YM) != 0) s += cym[i] * xym[i];
    if constexpr ((MASK & YP) != 0) s += cyp[i] * xyp[i];
    if constexpr ((MASK & ZM) != 0) s += czm[i] * xzm[i];
    if constexpr ((MASK & ZP) != 0) s += czp[i] * xzp[i];
    if constexpr ((MASK & XM) != 0) s += cxm[i] * xxm[i];
    if constexpr ((MASK & XP) != 0) s += cxp[i] * xxp[i];
    y[i] = s;
  }
}

/// A row v of a product taken into the sums of RowSums (v first scaled by w4 when SCALE): the product with
/// z, or the residual update and its sums. BAD becomes 1 at an updated residual at or above HITEST or not
/// a number (a flag the compiler keeps in a vector register, as it cannot keep a bool).
template <RowSums::Into INTO>
inline void take_row(double v, double z, double* r, double A, double HITEST, double& dot, double& sum,
                     double& bad) {
  if constexpr (INTO == RowSums::Into::Dot) {
    dot += z * v;
  } else {
    double u = *r;
    if constexpr (INTO == RowSums::Into::Update) {
      u = u + A * v;
      *r = u;
    }
    sum += u * u;
    dot += z * u;
    bad = std::fabs(u) < HITEST ? bad : 1.0;
  }
}

/// The m rows y of a product already formed, taken into SUMS in row order.
template <RowSums::Into INTO, bool SCALE>
void take_rows(int m, double* __restrict y, const double* __restrict w4, const double* __restrict z,
               double* __restrict r, RowSums& S) {
  double dot = S.dot, sum = S.sum, bad = 0.0;
  for (int i = 0; i < m; ++i) {
    double v = y[i];
    if constexpr (SCALE) {
      v = w4[i] * v;
      y[i] = v;
    }
    take_row<INTO>(v, z[i], r ? r + i : nullptr, S.A, S.HITEST, dot, sum, bad);
  }
  S.dot = dot;
  S.sum = sum;
  S.large = S.large || bad != 0.0;
}

/// row_sums with each row taken into the sums of RowSums in the same loop, as take_rows takes it, so that
/// the additions of the sums run beside the products of the next rows. The terms are written out as in
/// row_sums: formed by a shared inline function, a third of these loops no longer vectorise.
template <unsigned MASK, RowSums::Into INTO, bool SCALE>
void row_sums_into(int m, double* __restrict y, const double* __restrict c4, const double* __restrict x,
                   const double* __restrict cym, const double* __restrict xym, const double* __restrict cyp,
                   const double* __restrict xyp, const double* __restrict czm, const double* __restrict xzm,
                   const double* __restrict czp, const double* __restrict xzp, const double* __restrict cxm,
                   const double* __restrict xxm, const double* __restrict cxp, const double* __restrict xxp,
                   const double* __restrict w4, const double* __restrict z, double* __restrict r,
                   RowSums& S) {
  double dot = S.dot, sum = S.sum, bad = 0.0;
  const double A = S.A, HITEST = S.HITEST;
  for (int i = 0; i < m; ++i) {
    double v = c4[i] * x[i];
    if constexpr ((MASK & YM) != 0) v += cym[i] * xym[i];
    if constexpr ((MASK & YP) != 0) v += cyp[i] * xyp[i];
    if constexpr ((MASK & ZM) != 0) v += czm[i] * xzm[i];
    if constexpr ((MASK & ZP) != 0) v += czp[i] * xzp[i];
    if constexpr ((MASK & XM) != 0) v += cxm[i] * xxm[i];
    if constexpr ((MASK & XP) != 0) v += cxp[i] * xxp[i];
    if constexpr (SCALE) v = w4[i] * v;
    y[i] = v;
    take_row<INTO>(v, z[i], INTO == RowSums::Into::Dot ? nullptr : r + i, A, HITEST, dot, sum, bad);
  }
  S.dot = dot;
  S.sum = sum;
  S.large = S.large || bad != 0.0;
}

/// Y(n) for rows lo..hi, whose terms are MASK: A X, or A^T X from the neighbours' opposite columns.
template <bool TRANSPOSE, unsigned MASK>
void rows(int lo, int hi, int NY, int NYNZ, const Diagonals& c, CVec X, RVec Y) {
  // Elements lo + d .. hi + d of a view.
  auto at = [lo, hi](CVec v, int d) { return walk(v, lo + d, hi + d); };
  RowTerms t{at(c.C4, 0), at(X, 0), nullptr, nullptr, nullptr, nullptr, nullptr,
             nullptr,     nullptr,  nullptr, nullptr, nullptr, nullptr, nullptr};
  if constexpr ((MASK & YM) != 0) t.xym = at(X, -1), t.cym = TRANSPOSE ? at(c.C5, -1) : at(c.C3, 0);
  if constexpr ((MASK & YP) != 0) t.xyp = at(X, 1), t.cyp = TRANSPOSE ? at(c.C3, 1) : at(c.C5, 0);
  if constexpr ((MASK & ZM) != 0) t.xzm = at(X, -NY), t.czm = TRANSPOSE ? at(c.C6, -NY) : at(c.C2, 0);
  if constexpr ((MASK & ZP) != 0) t.xzp = at(X, NY), t.czp = TRANSPOSE ? at(c.C2, NY) : at(c.C6, 0);
  if constexpr ((MASK & XM) != 0) t.xxm = at(X, -NYNZ), t.cxm = TRANSPOSE ? at(c.C7, -NYNZ) : at(c.C1, 0);
  if constexpr ((MASK & XP) != 0) t.xxp = at(X, NYNZ), t.cxp = TRANSPOSE ? at(c.C1, NYNZ) : at(c.C7, 0);
  row_sums<MASK>(hi - lo + 1, walk(Y, lo, hi), t.c4, t.x, t.cym, t.xym, t.cyp, t.xyp, t.czm, t.xzm, t.czp,
                 t.xzp, t.cxm, t.xxm, t.cxp, t.xxp);
}

/// Rows lo..hi whose terms are MASK, taken into SUMS: in the same loop for the sets of terms of the
/// interior of a grid (every neighbour, or those of the dimensions above 1), else the product and then
/// the sums (the first and last lines and planes).
template <unsigned MASK, RowSums::Into INTO, bool SCALE>
void rows_into(int lo, int hi, int NY, int NYNZ, const Diagonals& c, CVec X, RVec Y, RowSums& S) {
  const int off = lo - 1;
  const double* const w4 = SCALE ? S.w4 + off : nullptr;
  const double* const z = S.z + off;
  double* const r = S.r ? S.r + off : nullptr;
  constexpr bool interior =
      MASK == 63 || MASK == 54 || MASK == 45 || MASK == 36 || MASK == 27 || MASK == 18 || MASK == 9;
  if constexpr (interior) {
    auto at = [lo, hi](CVec v, int d) { return walk(v, lo + d, hi + d); };
    RowTerms t{at(c.C4, 0), at(X, 0), nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr,     nullptr,  nullptr, nullptr, nullptr, nullptr, nullptr};
    if constexpr ((MASK & YM) != 0) t.xym = at(X, -1), t.cym = at(c.C3, 0);
    if constexpr ((MASK & YP) != 0) t.xyp = at(X, 1), t.cyp = at(c.C5, 0);
    if constexpr ((MASK & ZM) != 0) t.xzm = at(X, -NY), t.czm = at(c.C2, 0);
    if constexpr ((MASK & ZP) != 0) t.xzp = at(X, NY), t.czp = at(c.C6, 0);
    if constexpr ((MASK & XM) != 0) t.xxm = at(X, -NYNZ), t.cxm = at(c.C1, 0);
    if constexpr ((MASK & XP) != 0) t.xxp = at(X, NYNZ), t.cxp = at(c.C7, 0);
    row_sums_into<MASK, INTO, SCALE>(hi - lo + 1, walk(Y, lo, hi), t.c4, t.x, t.cym, t.xym, t.cyp, t.xyp,
                                     t.czm, t.xzm, t.czp, t.xzp, t.cxm, t.xxm, t.cxp, t.xxp, w4, z, r, S);
  } else {
    rows<false, MASK>(lo, hi, NY, NYNZ, c, X, Y);
    take_rows<INTO, SCALE>(hi - lo + 1, walk(Y, lo, hi), w4, z, r, S);
  }
}

using RowsIntoKernel = void (*)(int, int, int, int, const Diagonals&, CVec, RVec, RowSums&);

template <RowSums::Into INTO, bool SCALE, unsigned... MASK>
constexpr std::array<RowsIntoKernel, sizeof...(MASK)> into_table(std::integer_sequence<unsigned, MASK...>) {
  return {&rows_into<MASK, INTO, SCALE>...};
}

/// The kernels of every set of terms for each kind of sums, unscaled and scaled.
template <RowSums::Into INTO, bool SCALE>
constexpr auto KERNELS_INTO = into_table<INTO, SCALE>(std::make_integer_sequence<unsigned, ALL_TERMS>{});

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

/// The terms toward the neighbours of a direction whose dimension is 1: the neighbour at that offset is
/// a block of another direction, toward which the row's coefficient of this direction is 0, so the term
/// adds nothing and is left out (a grid of one layer has no z terms).
unsigned absent_terms(int NY, int NZ) {
  unsigned m = 0;
  if (NY == 1) m |= YM | YP;
  if (NZ == 1) m |= ZM | ZP;
  return m;
}

/// Rows LO..HI of the product, each range of fixed terms clipped to them.
template <bool TRANSPOSE>
void product_rows(const ProductRanges& ranges, int NY, int NZ, int NX, const Diagonals& c, CVec X, RVec Y,
                  int LO, int HI) {
  const int NYNZ = NY * NZ;
  for (int r = 0; r < ranges.count && ranges.first[r] <= HI; ++r) {
    const int lo = std::max(ranges.first[r], LO), hi = std::min(ranges.last[r], HI);
    if (lo <= hi) KERNELS<TRANSPOSE>[ranges.terms[r]](lo, hi, NY, NYNZ, c, X, Y);
  }
}

template <bool TRANSPOSE>
void product(int NY, int NZ, int NX, const Diagonals& c, CVec X, RVec Y) {
  product_rows<TRANSPOSE>(matvec7_ranges(NY, NZ, NX), NY, NZ, NX, c, X, Y, 1, NX * NY * NZ);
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

ProductRanges matvec7_ranges(int NY, int NZ, int NX) {
  const int NYNZ = NY * NZ, N = NYNZ * NX;
  ProductRanges ranges;
  if (N <= 0) return ranges;
  // The first rows of the ranges: where a lower neighbour starts to exist or an upper one stops.
  std::array<int, 8> first = {1, 2, NY + 1, NYNZ + 1, N - NYNZ + 1, N - NY + 1, N, N + 1};
  for (int& f : first) f = std::clamp(f, 1, N + 1);
  std::sort(first.begin(), first.end());
  const unsigned keep = ~absent_terms(NY, NZ);
  for (std::size_t r = 0; r + 1 < first.size(); ++r) {
    if (first[r] > first[r + 1] - 1) continue;
    ranges.first[ranges.count] = first[r];
    ranges.last[ranges.count] = first[r + 1] - 1;
    ranges.terms[ranges.count] = terms_of(first[r], N, NY, NYNZ) & keep;
    ++ranges.count;
  }
  return ranges;
}

void matvec7_rows_into(const ProductRanges& RANGES, int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6,
                       CVec C3, CVec C2, CVec C7, CVec C1, CVec X, RVec Y, RowSums& SUMS) {
  using Into = RowSums::Into;
  const Diagonals c{C4, C5, C6, C3, C2, C7, C1};
  const int NYNZ = NY * NZ;
  const bool scale = SUMS.w4 != nullptr;
  for (int r = 0; r < RANGES.count; ++r) {
    const unsigned t = RANGES.terms[r];
    RowsIntoKernel k = nullptr;
    switch (SUMS.into) {
      case Into::Dot:
        k = scale ? KERNELS_INTO<Into::Dot, true>[t] : KERNELS_INTO<Into::Dot, false>[t];
        break;
      case Into::Update:
        k = scale ? KERNELS_INTO<Into::Update, true>[t] : KERNELS_INTO<Into::Update, false>[t];
        break;
      case Into::Squares:
        k = scale ? KERNELS_INTO<Into::Squares, true>[t] : KERNELS_INTO<Into::Squares, false>[t];
        break;
    }
    k(RANGES.first[r], RANGES.last[r], NY, NYNZ, c, X, Y, SUMS);
  }
}

void matvec7_rows(const ProductRanges& RANGES, int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6, CVec C3,
                  CVec C2, CVec C7, CVec C1, CVec X, RVec Y, int LO, int HI) {
  product_rows<false>(RANGES, NY, NZ, NX, {C4, C5, C6, C3, C2, C7, C1}, X, Y, LO, HI);
}

}  // namespace mrx
