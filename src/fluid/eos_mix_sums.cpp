// EOS_MIX_SUMS: equation-of-state mixture sums of every hydrocarbon phase slot of every block, at the
// block pressure and the reservoir temperature, kept for the next step's volume derivatives.
#include <algorithm>

#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {
// Blocks are swept in tiles so that the composition and sum columns of a tile stay in the first-level
// cache while the component loops run over them. Full tiles have a fixed length, which lets the
// compiler vectorise the block loops; the last, shorter tile runs the same loops with its length.
constexpr int TILE = 256;

// Every sum is formed from its first term on: the first pass takes 0 + the first term (the bits of a sum
// that starts from a cleared 0, a zero product included), so that no sum is cleared before the call.

/// y += a x over a tile; y = 0 + a x when FIRST.
template <int N, bool FIRST>
inline void add_scaled(double* __restrict y, double a, const double* __restrict x, int n) {
  const int m = N ? N : n;
  for (int i = 0; i < m; ++i) y[i] = (FIRST ? 0.0 : y[i]) + a * x[i];
}

/// y += a1 x1 + a2 x2 + a3 x3 + a4 x4 over a tile, added one term after the other (the same roundings
/// as four single passes, with one store instead of four); y from 0 when FIRST.
template <int N, bool FIRST>
inline void add_scaled4(double* __restrict y, const double* a, const double* __restrict x1,
                        const double* __restrict x2, const double* __restrict x3, const double* __restrict x4,
                        int n) {
  const int m = N ? N : n;
  const double a1 = a[0], a2 = a[1], a3 = a[2], a4 = a[3];
  for (int i = 0; i < m; ++i)
    y[i] = ((((FIRST ? 0.0 : y[i]) + a1 * x1[i]) + a2 * x2[i]) + a3 * x3[i]) + a4 * x4[i];
}

/// y = sum_m a_m x_m over the NC composition columns of slot P, in component order from 0.
template <int N>
inline void sum_columns(double* y, const Array<double, 2>& A, int K, int P, int I0, int NC, int n) {
  auto& XPH = BLOCKSTATE.XPH;
  int M = 1;
  for (; M + 3 <= NC; M += 4) {
    const double a[4] = {A(K, M), A(K, M + 1), A(K, M + 2), A(K, M + 3)};
    if (M == 1)
      add_scaled4<N, true>(y, a, XPH.ptr(I0, P, M), XPH.ptr(I0, P, M + 1), XPH.ptr(I0, P, M + 2),
                           XPH.ptr(I0, P, M + 3), n);
    else
      add_scaled4<N, false>(y, a, XPH.ptr(I0, P, M), XPH.ptr(I0, P, M + 1), XPH.ptr(I0, P, M + 2),
                            XPH.ptr(I0, P, M + 3), n);
  }
  for (; M <= NC; ++M) {
    if (M == 1)
      add_scaled<N, true>(y, A(K, M), XPH.ptr(I0, P, M), n);
    else
      add_scaled<N, false>(y, A(K, M), XPH.ptr(I0, P, M), n);
  }
}

/// b += bk x, c += ck x, a += x psi over a tile; from 0 when FIRST.
template <int N, bool FIRST>
inline void add_mix(double* __restrict a, double* __restrict b, double* __restrict c, double bk, double ck,
                    const double* __restrict x, const double* __restrict psi, int n) {
  const int m = N ? N : n;
  for (int i = 0; i < m; ++i) {
    b[i] = (FIRST ? 0.0 : b[i]) + bk * x[i];
    c[i] = (FIRST ? 0.0 : c[i]) + ck * x[i];
    a[i] = (FIRST ? 0.0 : a[i]) + x[i] * psi[i];
  }
}

/// The dimensionless forms at the block pressures of a tile.
template <int N>
inline void reduce(double* __restrict aam, double* __restrict bbm, double* __restrict ccm,
                   const double* __restrict amix, const double* __restrict bmix,
                   const double* __restrict cmix, const double* __restrict pres, double RTINV, double RT2INV,
                   int n) {
  const int m = N ? N : n;
  for (int i = 0; i < m; ++i) {
    const double pa = pres[i] * RT2INV, pb = pres[i] * RTINV;
    aam[i] = amix[i] * pa;
    bbm[i] = bmix[i] * pb;
    ccm[i] = cmix[i] * pb;
  }
}

/// Redlich-Kwong: both sums times the pressure, and their composition-weighted totals (from 0 when
/// FIRST).
template <int N, bool FIRST>
inline void scale_rk(double* __restrict asum, double* __restrict asumd, double* __restrict aam,
                     double* __restrict bbm, const double* __restrict x, const double* __restrict pres,
                     int n) {
  const int m = N ? N : n;
  for (int i = 0; i < m; ++i) {
    asum[i] *= pres[i];
    asumd[i] *= pres[i];
    aam[i] = (FIRST ? 0.0 : aam[i]) + x[i] * asum[i];
    bbm[i] = (FIRST ? 0.0 : bbm[i]) + x[i] * asumd[i];
  }
}

/// Sums of slot P for the blocks I0 .. I0+n-1.
template <int N>
void mix_tile(int P, int I0, int n) {
  auto& XPH = BLOCKSTATE.XPH;
  auto& PRES = BLOCKSTATE.PRES;
  auto& ASUM = BLOCKSTATE.ASUM;
  auto& ASUMD = BLOCKSTATE.ASUMD;
  auto& AIJ = COMPONENTS.AIJ;
  auto& AIJD = COMPONENTS.AIJD;
  auto& BEOS = COMPONENTS.BEOS;
  auto& CSHIFT = COMPONENTS.CSHIFT;
  const double RTINV = ROCKFLUID.RTINV, RT2INV = ROCKFLUID.RT2INV;
  const int IEOS = EOSOPTS.IEOS;
  const int NC = COMPONENTS.NC;
  // psi_k = sum_m AIJ(k,m) x_m, over contiguous block columns.
  for (int K = 1; K <= NC; ++K) sum_columns<N>(ASUM.ptr(I0, P, K), AIJ, K, P, I0, NC, n);
  if (IEOS == 1 || IEOS == 2) {
    double* amix = BLOCKSTATE.AMIX.ptr(I0, P);
    double* bmix = BLOCKSTATE.BMIX.ptr(I0, P);
    double* cmix = BLOCKSTATE.CMIX.ptr(I0, P);
    add_mix<N, true>(amix, bmix, cmix, BEOS(1), CSHIFT(1), XPH.ptr(I0, P, 1), ASUM.ptr(I0, P, 1), n);
    for (int K = 2; K <= NC; ++K)
      add_mix<N, false>(amix, bmix, cmix, BEOS(K), CSHIFT(K), XPH.ptr(I0, P, K), ASUM.ptr(I0, P, K), n);
    reduce<N>(BLOCKSTATE.AAM.ptr(I0, P), BLOCKSTATE.BBM.ptr(I0, P), BLOCKSTATE.CCM.ptr(I0, P), amix, bmix,
              cmix, PRES.ptr(I0), RTINV, RT2INV, n);
  } else if (IEOS == 3) {
    // The Redlich-Kwong tables carry the temperature factors: only the pressure enters.
    for (int K = 1; K <= NC; ++K) {
      sum_columns<N>(ASUMD.ptr(I0, P, K), AIJD, K, P, I0, NC, n);
      double *asum = ASUM.ptr(I0, P, K), *asumd = ASUMD.ptr(I0, P, K);
      double *aam = BLOCKSTATE.AAM.ptr(I0, P), *bbm = BLOCKSTATE.BBM.ptr(I0, P);
      if (K == 1)
        scale_rk<N, true>(asum, asumd, aam, bbm, XPH.ptr(I0, P, K), PRES.ptr(I0), n);
      else
        scale_rk<N, false>(asum, asumd, aam, bbm, XPH.ptr(I0, P, K), PRES.ptr(I0), n);
    }
  }
}

}  // namespace

void EOS_MIX_SUMS() {
  auto& ASUMD = BLOCKSTATE.ASUMD;
  auto& AMIX = BLOCKSTATE.AMIX;
  auto& BMIX = BLOCKSTATE.BMIX;
  auto& CMIX = BLOCKSTATE.CMIX;
  auto& AAM = BLOCKSTATE.AAM;
  auto& BBM = BLOCKSTATE.BBM;
  auto& CCM = BLOCKSTATE.CCM;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  if (NB < 1 || NP < 2) return;

  // The sums are written at every block below; cleared here are only those that the equation of state
  // in use does not form (they stay 0): the covolume sums but with Redlich-Kwong, the dimensional
  // mixture terms and the shift with it, and every sum without components or a known equation.
  const int IEOS = EOSOPTS.IEOS;
  const bool cubic = NC >= 1 && (IEOS == 1 || IEOS == 2), rk = NC >= 1 && IEOS == 3;
  for (int P = 2; P <= NP; ++P) {
    if (!cubic)
      for (Array<double, 2>* a : {&AMIX, &BMIX, &CMIX, &CCM}) std::fill_n(a->ptr(1, P), NB, 0.0);
    if (!cubic && !rk)
      for (Array<double, 2>* a : {&AAM, &BBM}) std::fill_n(a->ptr(1, P), NB, 0.0);
    if (!rk)
      for (int K = 1; K <= NC; ++K) std::fill_n(ASUMD.ptr(1, P, K), NB, 0.0);
  }
  if (NC < 1) return;

  for (int P = 2; P <= NP; ++P) {
    int I0 = 1;
    for (; I0 + TILE - 1 <= NB; I0 += TILE) mix_tile<TILE>(P, I0, TILE);
    if (I0 <= NB) mix_tile<0>(P, I0, NB - I0 + 1);
  }
}

}  // namespace mrx
