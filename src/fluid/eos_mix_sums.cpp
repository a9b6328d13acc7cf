// EOS_MIX_SUMS: equation-of-state mixture sums of every hydrocarbon phase slot of every block, at the
// block pressure and the reservoir temperature, kept for the next step's volume derivatives.
#include "fluid/fluid.hpp"
#include "main/data/groups.hpp"

namespace mrx {

namespace {
// Blocks are swept in tiles so that the composition and sum columns of a tile stay in the first-level
// cache while the component loops run over them.
constexpr int TILE = 512;
}  // namespace

void EOS_MIX_SUMS() {
  auto& XPH = BLOCKSTATE.XPH;
  auto& PRES = BLOCKSTATE.PRES;
  auto& ASUM = BLOCKSTATE.ASUM;
  auto& ASUMD = BLOCKSTATE.ASUMD;
  auto& AMIX = BLOCKSTATE.AMIX;
  auto& BMIX = BLOCKSTATE.BMIX;
  auto& CMIX = BLOCKSTATE.CMIX;
  auto& AAM = BLOCKSTATE.AAM;
  auto& BBM = BLOCKSTATE.BBM;
  auto& CCM = BLOCKSTATE.CCM;
  auto& AIJ = COMPONENTS.AIJ;
  auto& AIJD = COMPONENTS.AIJD;
  auto& BEOS = COMPONENTS.BEOS;
  auto& CSHIFT = COMPONENTS.CSHIFT;
  const double RTINV = ROCKFLUID.RTINV, RT2INV = ROCKFLUID.RT2INV;
  const int IEOS = EOSOPTS.IEOS;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  if (NB < 1 || NP < 2) return;

  for (int P = 2; P <= NP; ++P) {
    for (int I = 1; I <= NB; ++I) {
      AMIX(I, P) = 0.0;
      BMIX(I, P) = 0.0;
      CMIX(I, P) = 0.0;
      AAM(I, P) = 0.0;
      BBM(I, P) = 0.0;
      CCM(I, P) = 0.0;
    }
    for (int K = 1; K <= NC; ++K)
      for (int I = 1; I <= NB; ++I) {
        ASUM(I, P, K) = 0.0;
        ASUMD(I, P, K) = 0.0;
      }
  }
  if (NC < 1) return;

  for (int P = 2; P <= NP; ++P) {
    for (int I0 = 1; I0 <= NB; I0 += TILE) {
      const int I1 = I0 + TILE - 1 < NB ? I0 + TILE - 1 : NB;
      const int n = I1 - I0 + 1;
      // psi_k = sum_m AIJ(k,m) x_m, over contiguous block columns.
      for (int K = 1; K <= NC; ++K) {
        double* asum = ASUM.ptr(I0, P, K);
        for (int M = 1; M <= NC; ++M) {
          const double akm = AIJ(K, M);
          const double* x = XPH.ptr(I0, P, M);
          for (int i = 0; i < n; ++i) asum[i] += akm * x[i];
        }
      }
      if (IEOS == 1 || IEOS == 2) {
        double* amix = AMIX.ptr(I0, P);
        double* bmix = BMIX.ptr(I0, P);
        double* cmix = CMIX.ptr(I0, P);
        for (int K = 1; K <= NC; ++K) {
          const double bk = BEOS(K), ck = CSHIFT(K);
          const double* x = XPH.ptr(I0, P, K);
          const double* asum = ASUM.ptr(I0, P, K);
          for (int i = 0; i < n; ++i) {
            bmix[i] += bk * x[i];
            cmix[i] += ck * x[i];
            amix[i] += x[i] * asum[i];
          }
        }
        const double* pres = PRES.ptr(I0);
        double* aam = AAM.ptr(I0, P);
        double* bbm = BBM.ptr(I0, P);
        double* ccm = CCM.ptr(I0, P);
        for (int i = 0; i < n; ++i) {
          const double pa = pres[i] * RT2INV, pb = pres[i] * RTINV;
          aam[i] = amix[i] * pa;
          bbm[i] = bmix[i] * pb;
          ccm[i] = cmix[i] * pb;
        }
      } else if (IEOS == 3) {
        // The Redlich-Kwong tables carry the temperature factors: only the pressure enters.
        const double* pres = PRES.ptr(I0);
        double* aam = AAM.ptr(I0, P);
        double* bbm = BBM.ptr(I0, P);
        for (int K = 1; K <= NC; ++K) {
          double* asumd = ASUMD.ptr(I0, P, K);
          for (int M = 1; M <= NC; ++M) {
            const double dkm = AIJD(K, M);
            const double* x = XPH.ptr(I0, P, M);
            for (int i = 0; i < n; ++i) asumd[i] += dkm * x[i];
          }
          double* asum = ASUM.ptr(I0, P, K);
          const double* x = XPH.ptr(I0, P, K);
          for (int i = 0; i < n; ++i) {
            asum[i] *= pres[i];
            asumd[i] *= pres[i];
            aam[i] += x[i] * asum[i];
            bbm[i] += x[i] * asumd[i];
          }
        }
      }
    }
  }
}

}  // namespace mrx
