#pragma once
// The shared data of the derivative-step tests: small limits, the constants of the dimension reader,
// the example deck's six-component fluid set up by AIBI for each equation of state, blocks whose phase
// state is written directly, and reference derivatives by central differences of FUGACITY.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

using Vec = std::vector<double>;

/// Limits NBM, NPM, NCM with the derived sizes of the dimension reader; every array allocated.
inline void allocate_limits(int nbm, int npm, int ncm) {
  fresh_process();
  SizesGroup& S = SIZES;
  S.NXM = nbm;
  S.NYM = 1;
  S.NZM = 1;
  S.NBM = nbm;
  S.NPM = npm;
  S.NCM = ncm;
  S.NCMT = 1;
  S.NWM = 1;
  S.NLAYM = 1;
  S.NHSM = 1;
  S.MAXNZM = 7;
  S.NNODM = (nbm + 1) * 2 * 2;
  S.NBPM1 = nbm * (npm - 1);
  S.NBCM = 1;
  S.NBB = nbm;
  S.NC2M = 2 * ncm;
  S.NCM1 = ncm + 1;
  S.NPCM = (npm - 1) * ncm;
  S.NDIM_A30 = 30;
  S.NDIM_A30B = 30;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  // The constants of the dimension reader that the derivative step reads.
  ConstantsGroup& K = CONSTANTS;
  K.ZERO = 0.0;
  K.ONE = 1.0;
  K.TWO = 2.0;
  K.THREE = 3.0;
  K.FOUR = 4.0;
  K.HALF = 0.5;
  K.EPS10 = 1e-10;
  K.EPS12 = 1e-12;
  K.SQRT2F = 1.4142135381698608;          // sqrt 2 in single precision
  K.RSQRT8F = 0.3535533845424652;         // 1/(2 sqrt 2) in single precision
  K.RGAS2 = 10.732000350952148;           // 10.732 in single precision
  SOLVER.SRELPR = 2.220446049250313e-16;  // 2^-52
}

// The example deck's fluid: C1, C2, C3, n-C4, n-C6, n-C10 (Pc psia, Tc R, acentric factor), its
// binary coefficients, at 160 F.
constexpr int NCX = 6;
constexpr double PCX[NCX] = {667.0, 706.6, 616.1, 550.6, 438.7, 306.0};
constexpr double TCX[NCX] = {343.01, 549.58, 665.69, 765.22, 913.68, 1111.86};
constexpr double WX[NCX] = {0.011, 0.099, 0.152, 0.200, 0.300, 0.490};
constexpr double CIJ_LOW[NCX][NCX] = {{0},
                                      {0.0025},
                                      {0.0083, 0.0017},
                                      {0.0149, 0.0052, 0.0010},
                                      {0.0286, 0.0144, 0.0063, 0.0023},
                                      {0.0543, 0.0344, 0.0212, 0.0132, 0.0045}};

/// Options of one equation-of-state case.
struct EosCase {
  const char* name;
  int IEOS;  ///< 1 Peng-Robinson, 2 three-parameter, 3 Redlich-Kwong
  int IVSP;
  bool dij;  ///< non-zero covolume cross coefficients (Redlich-Kwong)
};

/// The first nc components of the example fluid for the case's equation of state, with NP phases.
/// IVSP = 1 gives the components distinct volume shifts; dij distinct DIJ.
inline void example_fluid(const EosCase& c, int np, int nc = NCX) {
  auto& C = COMPONENTS;
  C.NP = np;
  C.NC = nc;
  C.NC1 = nc + 1;
  C.NCDIST = nc;
  for (int i = 1; i <= nc; ++i) {
    C.PCRIT(i) = PCX[i - 1];
    C.TCRIT(i) = TCX[i - 1];
    C.ACEN(i) = WX[i - 1];
    C.OMEGAA(i) = c.IEOS == 3 ? 0.42748 : 0.45724;
    C.OMEGAB(i) = c.IEOS == 3 ? 0.08664 : 0.07780;
    C.VSHIFT(i) = c.IVSP == 1 ? -0.15 + 0.05 * i : 0.0;
    for (int j = 1; j < i; ++j) {
      C.CIJ(i, j) = C.CIJ(j, i) = CIJ_LOW[i - 1][j - 1];
      C.DIJ(i, j) = C.DIJ(j, i) = c.dij ? 0.02 * (i - j) - 0.01 : 0.0;
    }
  }
  auto& E = EOSOPTS;
  E.IEOS = c.IEOS;
  E.IVSP = c.IVSP;
  E.KI = 0;
  auto& R = ROCKFLUID;
  R.TEMPR = 620.0;
  R.TSTDR = 520.0;
  R.RT = CONSTANTS.RGAS2 * 620.0;
  R.RTINV = 1.0 / R.RT;
  R.RT2 = R.RT * R.RT;
  R.RT2INV = 1.0 / R.RT2;
  E.RTFL = R.RT;
  AIBI();
}

/// FUGACITY of one composition: the stored (shifted when IVSP = 1) Z and ln(x_i phi_i).
struct PhaseEval {
  double Z;
  Vec lnxphi;
};

/// Loads the component tables, uncompacted, into the flash workspace and evaluates slot 2 at the
/// mole numbers nk and pressure P.
inline PhaseEval fugacity_of(const Vec& nk, double P) {
  auto& F = FLASHCTL;
  auto& C = COMPONENTS;
  const int nc = C.NC;
  F.NCFL = nc;
  double n = 0.0;
  for (double v : nk) n += v;
  for (int i = 1; i <= nc; ++i) {
    F.ICFL(i) = i;
    F.BFL(i) = C.BEOS(i);
    F.CSHFL(i) = C.CSHIFT(i);
    F.ACENFL(i) = C.ACEN(i);
    F.XFL(2, i) = nk[i - 1] / n;
    for (int j = 1; j <= nc; ++j) {
      F.AIJFL(i, j) = C.AIJ(i, j);
      F.AIJDFL(i, j) = C.AIJD(i, j);
    }
  }
  F.JPFIRST = F.JPLAST = 2;
  EOSOPTS.PFL = P;
  EOSOPTS.RTFL = ROCKFLUID.RT;
  int ISTD = 0;
  FUGACITY(ISTD);
  PhaseEval e{F.ZFL(2), Vec(nc)};
  for (int i = 1; i <= nc; ++i) e.lnxphi[i - 1] = std::log(F.XFL(2, i)) + F.LNPHIFL(2, i);
  return e;
}

/// Central-difference derivatives of one phase (mole numbers nk at pressure P): dZ/dn_j, dZ/dP,
/// d ln f_i/d n_j (row-major i, j) and d ln f_i/dP = d ln(x_i phi_i)/dP + 1/P.
struct PhaseDerivs {
  Vec dzdn;
  double dzdp;
  Vec dlnfdn;
  Vec dlnfdp;
};

inline PhaseDerivs central_differences(const Vec& nk, double P) {
  const int nc = int(nk.size());
  PhaseDerivs d{Vec(nc), 0.0, Vec(nc * nc), Vec(nc)};
  for (int j = 0; j < nc; ++j) {
    const double h = 1e-5 * nk[j];
    Vec up(nk), dn(nk);
    up[j] += h;
    dn[j] -= h;
    const PhaseEval a = fugacity_of(up, P), b = fugacity_of(dn, P);
    d.dzdn[j] = (a.Z - b.Z) / (2.0 * h);
    for (int i = 0; i < nc; ++i) d.dlnfdn[i * nc + j] = (a.lnxphi[i] - b.lnxphi[i]) / (2.0 * h);
  }
  const double h = 1e-4 * P;
  const PhaseEval a = fugacity_of(nk, P + h), b = fugacity_of(nk, P - h);
  d.dzdp = (a.Z - b.Z) / (2.0 * h);
  for (int i = 0; i < nc; ++i) d.dlnfdp[i] = (a.lnxphi[i] - b.lnxphi[i]) / (2.0 * h) + 1.0 / P;
  return d;
}

/// Writes phase p of block n as present with the mole numbers nk at the block pressure, its Z from
/// FUGACITY (the root the flash would store), and raises NPHBLK by one.
inline void put_phase(int n, int p, const Vec& nk) {
  auto& B = BLOCKSTATE;
  double moles = 0.0;
  for (double v : nk) moles += v;
  B.IPHASE(n, p) = 1;
  B.NPHBLK(n) += 1;
  B.PMOLES(n, p) = moles;
  B.DENM(n, p) = 0.5 + 0.1 * p;
  for (int i = 1; i <= COMPONENTS.NC; ++i) {
    B.XPH(n, p, i) = nk[i - 1] / moles;
    B.IXPRES(n, p, i) = 1;
    B.IZPRES(n, i) = 1;
    B.OMFR(n, i) = B.XPH(n, p, i);
  }
  B.ZFACT(n, p) = fugacity_of(nk, B.PRES(n)).Z;
}

/// Starts block n with no phase at pressure P.
inline void empty_block(int n, double P) {
  BLOCKSTATE.PRES(n) = P;
  BLOCKSTATE.NPHBLK(n) = 1;
}

}  // namespace mrx::test
