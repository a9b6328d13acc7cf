// PREC_FACTOR7: the incomplete factorisation A ~ L D~ U of the seven-diagonal matrix that keeps the
// sparsity of A and changes only the diagonal, in place in the coefficient columns (a copy of PCOEF):
//   d(n) = a(n,n) - sum over the lower neighbours m of n of a(n,m) g(m,n) / d(m),
// g(m,n) = a(m,n), or for the modified factorisation (IPREC 4) a(m,n) plus OMEGA times the other two
// upper coefficients of row m. W4 holds the pivots as they form and then their inverses; the
// off-diagonal columns become the negated entries of the unit factors L = I + (lower A) D~^-1 and
// U = I + D~^-1 (upper A).
#include <algorithm>

#include "solvers/iter_package.hpp"
#include "solvers/prec_order.hpp"

namespace mrx {

namespace {

/// The factor columns and the coupling g(m, n) of row m toward its upper neighbours.
template <bool MODIFIED>
struct Factor {
  RVec W4, W5, W6, W3, W2, W7, W1;
  double OMEGA;
  int NY, NYNZ;

  /// g(m, m + 1).
  double gy(int m) const {
    if constexpr (MODIFIED) return W5(m) + OMEGA * (W6(m) + W7(m));
    return W5(m);
  }
  /// g(m, m + NY).
  double gz(int m) const {
    if constexpr (MODIFIED) return W6(m) + OMEGA * (W5(m) + W7(m));
    return W6(m);
  }
  /// g(m, m + NYNZ).
  double gx(int m) const {
    if constexpr (MODIFIED) return W7(m) + OMEGA * (W5(m) + W6(m));
    return W7(m);
  }
  /// The y term of the pivot of block n: a(n, n-1) g(n-1, n) / d(n-1).
  double yterm(int n) const { return W3(n) * gy(n - 1) * W4(n - 1); }
  /// The z term: a(n, n-NY) g(n-NY, n) / d(n-NY).
  double zterm(int n) const { return W2(n) * gz(n - NY) * W4(n - NY); }
  /// The x term: a(n, n-NYNZ) g(n-NYNZ, n) / d(n-NYNZ).
  double xterm(int n) const { return W1(n) * gx(n - NYNZ) * W4(n - NYNZ); }

  /// The x terms of the plane after block `base` go to the next plane.
  void to_next_plane(int base) const {
    for (int n = base + NYNZ + 1; n <= base + 2 * NYNZ; ++n) W4(n) = W4(n) - xterm(n);
  }

  /// Natural order: the pivots of the lines of each plane in turn, the z terms of a line to the next
  /// line, the x terms of a plane to the next plane. False at a zero pivot.
  bool natural(int NX, int NZ) const {
    for (int i = 1; i <= NX; ++i) {
      const int base = (i - 1) * NYNZ;
      for (int k = 1; k <= NZ; ++k) {
        const int b = base + (k - 1) * NY + 1;
        bool zero = W4(b) == 0.0;
        W4(b) = 1.0 / W4(b);
        for (int n = b + 1; n <= b + NY - 1; ++n) {
          const double t = W4(n) - yterm(n);
          zero |= t == 0.0;
          W4(n) = 1.0 / t;
        }
        if (zero) return false;
        if (k < NZ)
          for (int n = b + NY; n <= b + 2 * NY - 1; ++n) W4(n) = W4(n) - zterm(n);
      }
      if (i < NX) to_next_plane(base);
    }
    return true;
  }

  /// Wavefront order: within each plane the wavefronts in turn, each block taking its y and z terms
  /// at once. False at a zero pivot.
  bool wavefront(int NX, int NZ) const {
    for (int i = 1; i <= NX; ++i) {
      const int base = (i - 1) * NYNZ;
      bool zero = W4(base + 1) == 0.0;
      W4(base + 1) = 1.0 / W4(base + 1);
      for (int s = 1; s <= NY + NZ - 2; ++s) {
        wavefront_blocks<false>(NY, NZ, s, base, [&]<bool HAS_Y, bool HAS_Z>(int n) {
          double t = W4(n);
          if constexpr (HAS_Y) t = t - yterm(n);
          if constexpr (HAS_Z) t = t - zterm(n);
          zero |= t == 0.0;
          W4(n) = 1.0 / t;
        });
      }
      if (zero) return false;
      if (i < NX) to_next_plane(base);
    }
    return true;
  }
};

/// Scales the off-diagonal columns by the inverse pivots in W4: the negated entries of L and U.
void scale_off_diagonals(int N, int NY, int NYNZ, RVec W4, RVec W5, RVec W6, RVec W3, RVec W2, RVec W7,
                         RVec W1) {
  for (int n = 1; n <= N - 1; ++n) {
    W5(n) = -W5(n) * W4(n);
    W3(n + 1) = -W3(n + 1) * W4(n);
  }
  for (int n = 1; n <= N - NY; ++n) {
    W6(n) = -W6(n) * W4(n);
    W2(n + NY) = -W2(n + NY) * W4(n);
  }
  for (int n = 1; n <= N - NYNZ; ++n) {
    W7(n) = -W7(n) * W4(n);
    W1(n + NYNZ) = -W1(n + NYNZ) * W4(n);
  }
}

template <bool MODIFIED>
bool pivots(int METHSL, double OMEGA, int NY, int NZ, int NX, RVec W4, RVec W5, RVec W6, RVec W3, RVec W2,
            RVec W7, RVec W1) {
  const Factor<MODIFIED> f{W4, W5, W6, W3, W2, W7, W1, OMEGA, NY, NY * NZ};
  return wavefront_order(METHSL, NY, NZ) ? f.wavefront(NX, NZ) : f.natural(NX, NZ);
}

}  // namespace

void PREC_FACTOR7(int IPREC, int METHSL, double OMEGA, int NY, int NZ, int NX, RVec W4, RVec W5, RVec W6,
                  RVec W3, RVec W2, RVec W7, RVec W1, int& STATUS) {
  const int NYNZ = NY * NZ, N = NYNZ * NX;
  STATUS = 0;
  bool nonzero = true;
  if (IPREC == 3) nonzero = pivots<false>(METHSL, OMEGA, NY, NZ, NX, W4, W5, W6, W3, W2, W7, W1);
  if (IPREC == 4) nonzero = pivots<true>(METHSL, OMEGA, NY, NZ, NX, W4, W5, W6, W3, W2, W7, W1);
  // A zero pivot, first of a line and wavefront pivots included: no infinite inverse goes on.
  if (!nonzero) {
    STATUS = 1;
    return;
  }
  scale_off_diagonals(N, NY, NYNZ, W4, W5, W6, W3, W2, W7, W1);
  bool negative = false;
  for (int n = 1; n <= N; ++n) negative |= W4(n) < 0.0;
  if (negative) STATUS = 2;
}

}  // namespace mrx
