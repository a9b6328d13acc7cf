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
  if (NB < 1) {
    F.NBL1 = F.NBL2 = F.NBL3 = F.NBL4 = F.NPHSLT = 0;
    return;
  }
  {
    double* __restrict rr = r.data();
    double* __restrict ww = w.data();
    const int* __restrict nphblk = NPHBLK.data();
    const int* __restrict water = IPHASE.ptr(1, 1);
    for (int e = 0; e < NB; ++e) {
      rr[e] = 1.0;
      ww[e] = water[e] != 0 ? 1.0 : 0.0;
    }
    for (int p = 2; p <= NP; ++p) {
      const int* __restrict present = IPHASE.ptr(1, p);
      for (int e = 0; e < NB; ++e) rr[e] += present[e] != 0 ? 1.0 : 0.0;
    }
    for (int e = 0; e < NB; ++e) F.phase_count_mismatches += rr[e] != double(nphblk[e]);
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
    const int* __restrict L = LBL2.data();
    for (int m = 1; m <= NC; ++m)
      for (int k = 1; k <= NC; ++k) {
        double* __restrict a = DNDNA.ptr(1, k, m);
        double* __restrict b = DNDNB.ptr(1, k, m);
        for (int e = 0; e < NBL2; ++e) a[L[e] - 1] = b[L[e] - 1] = 0.0;
      }
    for (int k = 1; k <= NC; ++k) {
      double* __restrict a = DNDPA.ptr(1, k);
      double* __restrict b = DNDPB.ptr(1, k);
      for (int e = 0; e < NBL2; ++e) a[L[e] - 1] = b[L[e] - 1] = 0.0;
    }
  }

  // 7. Clean-up: an absent component takes EPS10, then every listed phase composition and the overall
  // composition of every listed block are scaled to sum to one over the hydrocarbon components.
  if (NC >= 1) {
    const Array<int, 1>* const lists[] = {&LBL2, &LBL3, &LBL4};
    const int counts[] = {NBL2, NBL3, NBL4};
    for (int t = 0; t < 3; ++t) {
      const int* __restrict L = lists[t]->data();
      const int count = counts[t];
      double* __restrict sz = sum_z.data();
      for (int b = 0; b < count; ++b) sz[L[b] - 1] = 0.0;
      for (int k = 1; k <= NC; ++k) {
        double* __restrict z = OMFR.ptr(1, k);
        const int* __restrict present = IZPRES.ptr(1, k);
        for (int b = 0; b < count; ++b) {
          const int e = L[b] - 1;
          if (present[e] == 0) z[e] = EPS10;
          sz[e] += z[e];
        }
      }
      for (int k = 1; k <= NC; ++k) {
        double* __restrict z = OMFR.ptr(1, k);
        for (int b = 0; b < count; ++b) z[L[b] - 1] = z[L[b] - 1] / sz[L[b] - 1];
      }
    }
  }
  if (NPHSLT < 1) return;
  // The slots gather from the block-by-phase arrays (block first, NBM long): element (n, p) of such an
  // array, or of column k of a block-by-phase-by-component array, lies at (n - 1) + (p - 1) NBM.
  const int* __restrict nblk = LSLBLK.data();
  const int* __restrict nph = LSLPH.data();
  const long ld = XPH.extent(1);
  auto at = [&](int t) { return long(nblk[t] - 1) + long(nph[t] - 1) * ld; };
  if (NC >= 1) {
    double* __restrict sx = sum_x.data();
    for (int t = 0; t < NPHSLT; ++t) sx[at(t)] = 0.0;
    for (int k = 1; k <= NC; ++k) {
      double* __restrict x = XPH.ptr(1, 1, k);
      const int* __restrict present = IXPRES.ptr(1, 1, k);
      for (int t = 0; t < NPHSLT; ++t) {
        const long o = at(t);
        if (present[o] == 0) x[o] = EPS10;
        sx[o] += x[o];
      }
    }
    for (int k = 1; k <= NC; ++k) {
      double* __restrict x = XPH.ptr(1, 1, k);
      for (int t = 0; t < NPHSLT; ++t) x[at(t)] = x[at(t)] / sx[at(t)];
    }
  }

  // 8. Packing.
  const struct {
    Array<double, 1>& to;
    const Array<double, 2>& from;
  } phase_values[] = {{VAAM, B.AAM},     {VBBM, B.BBM},   {VZFACT, B.ZFACT}, {VPMOLES, B.PMOLES},
                      {VAMIX, B.AMIX},   {VBMIX, B.BMIX}, {VCMIX, B.CMIX},   {VDENM, B.DENM}};
  for (const auto& v : phase_values) {
    double* __restrict to = v.to.data();
    const double* __restrict from = v.from.data();
    for (int t = 0; t < NPHSLT; ++t) to[t] = from[at(t)];
  }
  {
    double* __restrict zeos = VZEOS.data();
    double* __restrict pres = VPRES.data();
    const double* __restrict z = B.ZFACT.data();
    const double* __restrict ccm = B.CCM.data();
    const double* __restrict p = B.PRES.data();
    for (int t = 0; t < NPHSLT; ++t) {
      zeos[t] = z[at(t)] + ccm[at(t)];
      pres[t] = p[nblk[t] - 1];
    }
  }
  for (int k = 1; k <= NC; ++k) {
    const double* __restrict asum = B.ASUM.ptr(1, 1, k);
    const double* __restrict asumd = B.ASUMD.ptr(1, 1, k);
    const double* __restrict x = XPH.ptr(1, 1, k);
    double* __restrict vasum = VASUM.ptr(1, k);
    double* __restrict vasumd = VASUMD.ptr(1, k);
    double* __restrict vx = VXPH.ptr(1, k);
    for (int t = 0; t < NPHSLT; ++t) {
      const long o = at(t);
      vasum[t] = asum[o];
      vasumd[t] = asumd[o];
      vx[t] = x[o];
    }
  }
}

}  // namespace mrx
