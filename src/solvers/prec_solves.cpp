// The triangular solves with the unit factors of PREC_FACTOR7 and with their transposes. The columns
// hold the negated off-diagonal entries of L and U, so each solve adds to V(n) the stored coefficient
// times the final value of each neighbour on the side it comes from:
//   PREC_LSOLVE   (L^-1, forward):   W3(n) V(n-1) + W2(n) V(n-NY) + W1(n) V(n-NYNZ)
//   PREC_USOLVE   (U^-1, backward):  W5(n) V(n+1) + W6(n) V(n+NY) + W7(n) V(n+NYNZ)
//   PREC_LSOLVE_T (L^-T, backward):  W3(n+1) V(n+1) + W2(n+NY) V(n+NY) + W1(n+NYNZ) V(n+NYNZ)
//   PREC_USOLVE_T (U^-T, forward):   W5(n-1) V(n-1) + W6(n-NY) V(n-NY) + W7(n-NYNZ) V(n-NYNZ)
// METHSL 1 and 2 run the natural order: the x terms of a plane and the z terms of a line as whole
// vector updates, then the y recurrence along the line (by LINE_RECUR_SWEEP for 2, the same
// arithmetic). METHSL 3 runs the wavefronts of each plane, each block taking its y and z terms in one
// update. A backward solve runs every order in reverse. Any other METHSL leaves V unchanged.
#include <algorithm>

#include "solvers/iter_package.hpp"
#include "solvers/prec_order.hpp"

namespace mrx {

namespace {

/// v[i] := v[i] + w[i] u[i], i < m: the terms of a plane or a line from the finished plane or line beside
/// it, which never overlaps it.
void add_products(int m, double* __restrict v, const double* __restrict w, const double* __restrict u) {
  for (int i = 0; i < m; ++i) v[i] = v[i] + w[i] * u[i];
}

/// v[i] := x[i] + w[i] u[i], i < m: the same terms on a copy of the source x made on the way.
void add_products_from(int m, double* __restrict v, const double* __restrict x, const double* __restrict w,
                       const double* __restrict u) {
  for (int i = 0; i < m; ++i) v[i] = x[i] + w[i] * u[i];
}

/// Y(i) := L(i) Y(i-1) + Y(i), i = 2..m, unrolled by 2.
void recur_forward(int m, CVec L, RVec Y) {
  int i = 2;
  for (; i + 1 <= m; i += 2) {
    Y(i) = L(i) * Y(i - 1) + Y(i);
    Y(i + 1) = L(i + 1) * Y(i) + Y(i + 1);
  }
  if (i <= m) Y(i) = L(i) * Y(i - 1) + Y(i);
}

/// Y(i) := L(i) Y(i+1) + Y(i), i = m-1 down to 1, unrolled by 2.
void recur_backward(int m, CVec L, RVec Y) {
  int i = m - 1;
  for (; i - 1 >= 1; i -= 2) {
    Y(i) = L(i) * Y(i + 1) + Y(i);
    Y(i - 1) = L(i - 1) * Y(i) + Y(i - 1);
  }
  if (i >= 1) Y(i) = L(i) * Y(i + 1) + Y(i);
}

/// One triangular solve: forward over the lower neighbours or BACKWARD over the upper ones, the
/// coefficient of a term taken from row n itself or, in the transposed solves, from the NEIGHBOUR's
/// row.
template <bool BACKWARD, bool NEIGHBOUR>
struct Sweep {
  CVec Wy, Wz, Wx;
  RVec V;
  int NY, NZ, NX, NYNZ;
  /// When set, V starts as a copy of this vector, made plane by plane as the solve reaches each plane.
  const CVec* source = nullptr;

  /// Offset of the neighbour at distance `step` on the side of the solve.
  static constexpr int side(int step) { return BACKWARD ? step : -step; }
  double term(CVec W, int n, int d) const { return W(NEIGHBOUR ? n + d : n) * V(n + d); }
  double yterm(int n) const { return term(Wy, n, side(1)); }
  double zterm(int n) const { return term(Wz, n, side(NY)); }
  double xterm(int n) const { return term(Wx, n, side(NYNZ)); }

  /// Plane i, line k, wavefront s in the order of the solve.
  int nth(int t, int count) const { return BACKWARD ? count + 1 - t : t; }

  /// V(n) := V(n) + W(n') V(n + d) for the m blocks from n = first, n' = n + d in the transposed
  /// solves, else n.
  void add_terms(int first, int m, CVec W, int d) const {
    const int last = first + m - 1, wd = NEIGHBOUR ? d : 0;
    add_products(m, walk(V, first, last), walk(W, first + wd, last + wd), walk(V, first + d, last + d));
  }

  void x_terms(int i) const {
    const int first = (i - 1) * NYNZ + 1, last = first + NYNZ - 1;
    if (BACKWARD ? i == NX : i == 1) {
      if (source) std::copy_n(walk(*source, first, last), NYNZ, walk(V, first, last));
      return;
    }
    if (!source) return add_terms(first, NYNZ, Wx, side(NYNZ));
    const int d = side(NYNZ), wd = NEIGHBOUR ? d : 0;
    add_products_from(NYNZ, walk(V, first, last), walk(*source, first, last), walk(Wx, first + wd, last + wd),
                      walk(V, first + d, last + d));
  }

  void natural(int METHSL) const {
    for (int ti = 1; ti <= NX; ++ti) {
      const int i = nth(ti, NX);
      x_terms(i);
      for (int tk = 1; tk <= NZ; ++tk) {
        const int k = nth(tk, NZ);
        const int b = (i - 1) * NYNZ + (k - 1) * NY + 1;
        if (BACKWARD ? k < NZ : k > 1) add_terms(b, NY, Wz, side(NY));
        // The y recurrence along the line, the coefficients from the line's own rows or the next.
        const CVec L = Wy.shifted(b - 1 + (NEIGHBOUR ? side(1) : 0));
        const RVec Y = V.shifted(b - 1);
        const int dir = BACKWARD ? -1 : 1;
        if (METHSL == 2)
          LINE_RECUR_SWEEP(NY, L, dir, Y, dir);
        else if (BACKWARD)
          recur_backward(NY, L, Y);
        else
          recur_forward(NY, L, Y);
      }
    }
  }

  void wavefront() const {
    const int last = NY + NZ - 2;  // the wavefront of the last block of a plane
    for (int ti = 1; ti <= NX; ++ti) {
      const int i = nth(ti, NX);
      const int base = (i - 1) * NYNZ;
      x_terms(i);
      // Forward: wavefronts 1..last; backward: last-1 down to 0 (the first block of each has no term).
      for (int ts = 1; ts <= last; ++ts) {
        const int s = BACKWARD ? last - ts : ts;
        wavefront_blocks<BACKWARD>(NY, NZ, s, base, [&]<bool HAS_Y, bool HAS_Z>(int n) {
          if constexpr (HAS_Y && HAS_Z)
            V(n) = (yterm(n) + V(n)) + zterm(n);
          else if constexpr (HAS_Y)
            V(n) = yterm(n) + V(n);
          else
            V(n) = V(n) + zterm(n);
        });
      }
    }
  }

  void run(int METHSL) const {
    if (wavefront_order(METHSL, NY, NZ))
      wavefront();
    else if (METHSL == 1 || METHSL == 2 || METHSL == 3)
      natural(METHSL);
    else if (source)
      std::copy_n(walk(*source, 1, NX * NYNZ), NX * NYNZ, walk(V, 1, NX * NYNZ));
  }
};

template <bool BACKWARD, bool NEIGHBOUR>
void solve(int NY, int NZ, int NX, CVec Wy, CVec Wz, CVec Wx, RVec V, int METHSL) {
  Sweep<BACKWARD, NEIGHBOUR>{Wy, Wz, Wx, V, NY, NZ, NX, NY * NZ, nullptr}.run(METHSL);
}

}  // namespace

void LINE_RECUR_SWEEP(int M, CVec L, int D1, RVec Y, int D2) {
  if (D1 == 1 && D2 == 1) recur_forward(M, L, Y);
  if (D1 == -1 && D2 == -1) recur_backward(M, L, Y);
}

void PREC_LSOLVE(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL) {
  solve<false, false>(NY, NZ, NX, W3, W2, W1, V, METHSL);
}

void PREC_USOLVE(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, RVec V, int METHSL) {
  solve<true, false>(NY, NZ, NX, W5, W6, W7, V, METHSL);
}

void usolve_from(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, CVec X, RVec V, int METHSL) {
  if (NX * NY * NZ <= 0) return;
  Sweep<true, false>{W5, W6, W7, V, NY, NZ, NX, NY * NZ, &X}.run(METHSL);
}

void PREC_LSOLVE_T(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL) {
  solve<true, true>(NY, NZ, NX, W3, W2, W1, V, METHSL);
}

void PREC_USOLVE_T(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, RVec V, int METHSL) {
  solve<false, true>(NY, NZ, NX, W5, W6, W7, V, METHSL);
}

}  // namespace mrx
