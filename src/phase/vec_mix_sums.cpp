// VEC_MIX_SUMS: the cubic equation-of-state mixture terms of one hydrocarbon phase of every entry of a
// block list, from the packed compositions XPACK. Every loop runs over the list entries innermost.
#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {

void VEC_MIX_SUMS(int s, const Array<int, 1>& L, int N, int ISTD) {
  auto& F = FLASHCTL;
  auto& X = F.XPACK;
  auto& ASUMP = F.ASUMP;
  const auto& C = COMPONENTS;
  const Array<double, 2>& a = ISTD == 1 ? C.AIJSTD : C.AIJ;
  const auto& PRES = BLOCKSTATE.PRES;
  const int NC = C.NC;
  // The dimensionless terms take the reservoir temperature whatever the tables.
  const double RTINV = ROCKFLUID.RTINV, RT2INV = ROCKFLUID.RT2INV;
  if (N <= 0) return;

  double* __restrict amix = F.AMIXP.data();
  double* __restrict bmix = F.BMIXP.data();
  double* __restrict cmix = F.CMIXP.data();
  double* __restrict aam = F.AAMP.data();
  double* __restrict bbm = F.BBMP.data();
  double* __restrict ccm = F.CCMP.data();
  for (int k = 0; k < N; ++k) amix[k] = bmix[k] = cmix[k] = aam[k] = bbm[k] = ccm[k] = 0.0;

  for (int i = 1; i <= NC; ++i) {
    double* __restrict psi = ASUMP.ptr(1, i);
    const double* __restrict x = X.ptr(1, s, i);
    const double bi = C.BEOS(i), ci = C.CSHIFT(i);
    for (int k = 0; k < N; ++k) {
      psi[k] = 0.0;
      bmix[k] += bi * x[k];
      cmix[k] += ci * x[k];
    }
  }
  // psi_i = sum_j a_ij x_j, then a_m = sum_i x_i psi_i.
  for (int i = 1; i <= NC; ++i) {
    double* __restrict psi = ASUMP.ptr(1, i);
    for (int j = 1; j <= NC; ++j) {
      const double* __restrict xj = X.ptr(1, s, j);
      const double aij = a(i, j);
      for (int k = 0; k < N; ++k) psi[k] += aij * xj[k];
    }
    const double* __restrict xi = X.ptr(1, s, i);
    for (int k = 0; k < N; ++k) amix[k] += xi[k] * psi[k];
  }
  for (int k = 1; k <= N; ++k) {
    const double P = PRES(L(k));
    aam[k - 1] = amix[k - 1] * RT2INV * P;
    bbm[k - 1] = bmix[k - 1] * RTINV * P;
    ccm[k - 1] = cmix[k - 1] * RTINV * P;
  }
}

}  // namespace mrx
