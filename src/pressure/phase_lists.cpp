// PHASE_LISTS: the blocks listed by phase state, the compositions of the listed blocks cleaned, and
// the equation-of-state state of every hydrocarbon phase present packed into phase slots, so that the
// derivative routines of the step run long loops over slots instead of indexing blocks and phases.
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// Appends to the slot map the present hydrocarbon phases (IPHASE set, in increasing phase number) of
/// the COUNT blocks of LIST, starting after slot s; returns the last slot written.
int append_present_phases(const Array<int, 1>& LIST, int COUNT, int s) {
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  const int NP = COMPONENTS.NP;
  for (int b = 1; b <= COUNT; ++b) {
    const int n = LIST(b);
    for (int p = 2; p <= NP; ++p) {
      if (IPHASE(n, p) == 0) continue;
      ++s;
      LSLBLK(s) = n;
      LSLPH(s) = p;
    }
  }
  return s;
}

}  // namespace

void PHASE_LISTS() {
  auto& B = BLOCKSTATE;
  auto& F = FLASHCTL;
  const auto& K = CONSTANTS;
  const auto& NPHBLK = B.NPHBLK;
  const auto& IPHASE = B.IPHASE;
  const auto& IXPRES = B.IXPRES;
  const auto& IZPRES = B.IZPRES;
  auto& XPH = B.XPH;
  auto& OMFR = B.OMFR;
  auto& LBL1 = F.LBL1;
  auto& LBL2 = F.LBL2;
  auto& LBL3 = F.LBL3;
  auto& LBL4 = F.LBL4;
  // Per-block phase-count codes and the clean-up sums: general scratch, meaningless after the call.
  auto& r = B.BWORK1;
  auto& w = B.BWORK2;
  auto& sum_z = B.BWORK3;
  auto& sum_x = B.PWORK1;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = K.EPS10;

  // 1. Phase-count codes. A block is listed by the number of its hydrocarbon phases with IPHASE set,
  // which is NPHBLK - 1 in a consistent block state. A block where the two disagree (a phase the flash
  // found, whose saturation left it unflagged) would shift every later slot of the step if it were
  // listed by NPHBLK; it is listed by its flags and counted.
  for (int n = 1; n <= NB; ++n) {
    int present = 1;
    for (int p = 2; p <= NP; ++p) present += IPHASE(n, p) != 0;
    if (present != NPHBLK(n)) ++F.phase_count_mismatches;
    r(n) = double(present);
    w(n) = IPHASE(n, 1) != 0 ? 1.0 : 0.0;
  }

  // 2. Lists; a list whose phase count exceeds NP stays empty.
  F.NBL2 = F.NBL3 = F.NBL4 = 0;
  FIND_EQUAL(NB, w.data(), 1, K.ONE, LBL1.data(), F.NBL1);
  if (NP >= 2) FIND_EQUAL(NB, r.data(), 1, K.TWO, LBL2.data(), F.NBL2);
  if (NP >= 3) FIND_EQUAL(NB, r.data(), 1, K.THREE, LBL3.data(), F.NBL3);
  if (NP == 4) FIND_EQUAL(NB, r.data(), 1, K.FOUR, LBL4.data(), F.NBL4);
  const int NBL2 = F.NBL2, NBL3 = F.NBL3, NBL4 = F.NBL4;

  // 3, 4 and 6. Slot count and slot map.
  F.NPHSLT = NBL2 + 2 * NBL3 + 3 * NBL4;
  const int NPHSLT = F.NPHSLT;
  int s = append_present_phases(LBL2, NBL2, 0);
  s = append_present_phases(LBL3, NBL3, s);
  for (int b = 1; b <= NBL4; ++b)
    for (int p = 2; p <= NP; ++p) {
      ++s;
      LSLBLK(s) = LBL4(b);
      LSLPH(s) = p;
    }

  // 5. One-hydrocarbon-phase blocks carry no phase-mole derivatives from an earlier step.
  if (EOSOPTS.KI == 2 && NBL2 >= 1) {
    for (int m = 1; m <= NC; ++m)
      for (int k = 1; k <= NC; ++k)
        for (int b = 1; b <= NBL2; ++b) {
          DNDNA(LBL2(b), k, m) = 0.0;
          DNDNB(LBL2(b), k, m) = 0.0;
        }
    for (int k = 1; k <= NC; ++k)
      for (int b = 1; b <= NBL2; ++b) {
        DNDPA(LBL2(b), k) = 0.0;
        DNDPB(LBL2(b), k) = 0.0;
      }
  }

  // 7. Clean-up: an absent component takes EPS10, then every listed phase composition and the overall
  // composition of every listed block are scaled to sum to one over the hydrocarbon components.
  if (NC >= 1) {
    const Array<int, 1>* const lists[] = {&LBL2, &LBL3, &LBL4};
    const int counts[] = {NBL2, NBL3, NBL4};
    for (int t = 0; t < 3; ++t) {
      const Array<int, 1>& L = *lists[t];
      for (int b = 1; b <= counts[t]; ++b) sum_z(L(b)) = 0.0;
      for (int k = 1; k <= NC; ++k)
        for (int b = 1; b <= counts[t]; ++b) {
          const int n = L(b);
          if (IZPRES(n, k) == 0) OMFR(n, k) = EPS10;
          sum_z(n) += OMFR(n, k);
        }
      for (int k = 1; k <= NC; ++k)
        for (int b = 1; b <= counts[t]; ++b) OMFR(L(b), k) = OMFR(L(b), k) / sum_z(L(b));
    }
    for (int q = 1; q <= NPHSLT; ++q) sum_x(LSLBLK(q), LSLPH(q)) = 0.0;
    for (int k = 1; k <= NC; ++k)
      for (int q = 1; q <= NPHSLT; ++q) {
        const int n = LSLBLK(q), p = LSLPH(q);
        if (IXPRES(n, p, k) == 0) XPH(n, p, k) = EPS10;
        sum_x(n, p) += XPH(n, p, k);
      }
    for (int k = 1; k <= NC; ++k)
      for (int q = 1; q <= NPHSLT; ++q) {
        const int n = LSLBLK(q), p = LSLPH(q);
        XPH(n, p, k) = XPH(n, p, k) / sum_x(n, p);
      }
  }

  // 8. Packing.
  for (int q = 1; q <= NPHSLT; ++q) {
    const int n = LSLBLK(q), p = LSLPH(q);
    VAAM(q) = B.AAM(n, p);
    VBBM(q) = B.BBM(n, p);
    VZFACT(q) = B.ZFACT(n, p);
    VZEOS(q) = B.ZFACT(n, p) + B.CCM(n, p);
    VPMOLES(q) = B.PMOLES(n, p);
    VAMIX(q) = B.AMIX(n, p);
    VBMIX(q) = B.BMIX(n, p);
    VCMIX(q) = B.CMIX(n, p);
    VDENM(q) = B.DENM(n, p);
    VPRES(q) = B.PRES(n);
  }
  for (int k = 1; k <= NC; ++k)
    for (int q = 1; q <= NPHSLT; ++q) {
      const int n = LSLBLK(q), p = LSLPH(q);
      VASUM(q, k) = B.ASUM(n, p, k);
      VASUMD(q, k) = B.ASUMD(n, p, k);
      VXPH(q, k) = XPH(n, p, k);
    }
}

}  // namespace mrx
