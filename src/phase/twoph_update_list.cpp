// TWOPH_UPDATE_LIST and NORM_PHASE_COMP: the two-phase split of every block of LBL3 carried over the
// time step, without an iterative flash, with the first-order sensitivities of the second phase's
// component moles that the derivative step left (DBWORK4 = dn/dP, DBWORK2 = dn/dN) and what the mole
// update handed over (PMOLESO, TNKNEW, DTNKSV, DTZC):
//   n2_i = x(S2, i) PMOLESO(S2) + dn_i/dP DPRES + DTZC sum_j dn_i/dN_j DTNKSV_j,  n1_i = TNKNEW_i - n2_i.
// The reference phase S1 and the second phase S2 of the present slot pairs (2,3), (2,4), (3,4) are
// (2,3), (2,4), (4,3), as in the derivative step.
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

/// The two phase slots of block n, k-th on LBL3, entered in IPSLOT(2k - 1), IPSLOT(2k); false unless
/// exactly two hydrocarbon slots hold PHMFR >= EPS10.
bool present_pair(int k, int n, int& a, int& b) {
  const auto& PHMFR = BLOCKSTATE.PHMFR;
  const int NP = COMPONENTS.NP;
  int found = 0;
  a = b = 0;
  for (int p = 2; p <= NP; ++p)
    if (PHMFR(n, p) >= CONSTANTS.EPS10) {
      if (found == 0) a = p;
      if (found == 1) b = p;
      ++found;
    }
  FLASHCTL.IPSLOT(2 * k - 1) = a;
  FLASHCTL.IPSLOT(2 * k) = b;
  return found == 2;
}

/// The carried-forward moles of block n (slots a < b) into tu_m1 (phase S1) and tu_m2 (phase S2),
/// with the roles of the slots; false when a component's moles in a phase are not positive
/// (zero_allowed: negative), and then nothing of the block may be written.
bool carry_forward(int n, int a, int b, bool zero_allowed, int& S1, int& S2) {
  auto& F = FLASHCTL;
  const auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC;
  S1 = a == 3 ? 4 : 2;
  S2 = a == 2 && b == 4 ? 4 : 3;
  for (int i = 1; i <= NC; ++i) {
    double dn = 0.0;
    for (int j = 1; j <= NC; ++j) dn += F.DBWORK2(n, i, j) * F.DTNKSV(n, j);
    const double d = F.DBWORK4(n, i) * B.DPRES(n) + F.DTZC * dn;
    const double m2 = B.XPH(n, S2, i) * F.PMOLESO(n, S2) + d;
    const double m1 = F.TNKNEW(n, i) - m2;
    const bool refused = zero_allowed ? (m1 < 0.0 || m2 < 0.0) : (m1 <= 0.0 || m2 <= 0.0);
    if (refused) return false;
    F.tu_m1(i) = m1;
    F.tu_m2(i) = m2;
  }
  return true;
}

}  // namespace

void TWOPH_UPDATE_LIST(int ISTD) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC, NP = COMPONENTS.NP;
  auto& m1 = F.tu_m1;
  auto& m2 = F.tu_m2;
  if (F.NBL3 <= 0) return;
  // FUGACITY evaluates compositions of all NC components.
  flash_workspace_all_components();
  F.JPFIRST = 2;
  for (int k = 1; k <= F.NBL3; ++k) {
    const int n = F.LBL3(k);
    int a, b, S1, S2;
    if (!present_pair(k, n, a, b) || !carry_forward(n, a, b, false, S1, S2)) continue;
    double T1 = 0.0, T2 = 0.0;
    for (int i = 1; i <= NC; ++i) {
      T1 += m1(i);
      T2 += m2(i);
    }
    // K_i = y2_i / y1_i decides one or two phases for the overall composition.
    double Sp = 0.0, Sm = 0.0, s1 = 0.0, s2 = 0.0;
    for (int i = 1; i <= NC; ++i) {
      const double y1 = m1(i) / T1, y2 = m2(i) / T2;
      const double K = y2 / y1;
      Sp += B.OMFR(n, i) * K;
      Sm += B.OMFR(n, i) / K;
      s1 += y1;
      s2 += y2;
    }
    int ISTDW = ISTD;
    EOSOPTS.PFL = B.PRES(n);
    if (Sp > 1.0 && Sm > 1.0) {
      const double beta = T2 / (T1 + T2);
      B.PHMFR(n, S2) = beta;
      B.PHMFR(n, S1) = 1.0 - beta;
      for (int i = 1; i <= NC; ++i) {
        B.XPH(n, S1, i) = F.XFL(2, i) = m1(i) / T1 / s1;
        B.XPH(n, S2, i) = F.XFL(3, i) = m2(i) / T2 / s2;
      }
      F.JPLAST = 3;
      FUGACITY(ISTDW);
      B.ZFACT(n, S1) = F.ZFL(2);
      B.ZFACT(n, S2) = F.ZFL(3);
    } else {
      // One hydrocarbon phase of the overall composition in slot 2; every other slot emptied.
      for (int i = 1; i <= NC; ++i) B.XPH(n, 2, i) = F.XFL(2, i) = B.OMFR(n, i);
      F.JPLAST = 2;
      FUGACITY(ISTDW);
      B.ZFACT(n, 2) = F.ZFL(2);
      B.PHMFR(n, 2) = 1.0;
      for (int p = 3; p <= NP; ++p) {
        B.PHMFR(n, p) = 0.0;
        B.ZFACT(n, p) = 0.0;
        for (int i = 1; i <= NC; ++i) B.XPH(n, p, i) = 0.0;
      }
    }
    F.VFDONE(n) = 1.0;
  }
}

void NORM_PHASE_COMP() {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC;
  auto& m1 = F.tu_m1;
  auto& m2 = F.tu_m2;
  for (int k = 1; k <= F.NBL3; ++k) {
    const int n = F.LBL3(k);
    int a, b, S1, S2;
    if (!present_pair(k, n, a, b) || !carry_forward(n, a, b, true, S1, S2)) continue;
    double T1 = 0.0, T2 = 0.0;
    for (int i = 1; i <= NC; ++i) {
      T1 += m1(i);
      T2 += m2(i);
    }
    // A phase without moles has no composition: the block keeps its split.
    if (T1 == 0.0 || T2 == 0.0) continue;
    double s1 = 0.0, s2 = 0.0;
    for (int i = 1; i <= NC; ++i) {
      s1 += B.XPH(n, S1, i) = m1(i) / T1;
      s2 += B.XPH(n, S2, i) = m2(i) / T2;
    }
    const double beta = T2 / (T1 + T2);
    B.PHMFR(n, S2) = beta;
    B.PHMFR(n, S1) = 1.0 - beta;
    for (int i = 1; i <= NC; ++i) {
      B.XPH(n, S1, i) /= s1;
      B.XPH(n, S2, i) /= s2;
    }
  }
}

}  // namespace mrx
