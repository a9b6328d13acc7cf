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

/// 1. Phase-count codes. A block is listed by the number of its hydrocarbon phases with IPHASE set,
/// which is NPHBLK - 1 in a consistent block state. A block where the two disagree (a phase the flash
/// found, whose saturation left it unflagged) would shift every later slot of the step if it were
/// listed by NPHBLK; it is listed by its flags and counted. r holds the phase count of each block, w
/// 1 where water is present.
void phase_count_codes(Array<double, 1>& r, Array<double, 1>& w) {
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  double* __restrict rr = r.data();
  double* __restrict ww = w.data();
  const int* __restrict nphblk = BLOCKSTATE.NPHBLK.data();
  const int* __restrict water = IPHASE.ptr(1, 1);
  for (int e = 0; e < NB; ++e) {
    rr[e] = 1.0;
    ww[e] = water[e] != 0 ? 1.0 : 0.0;
  }
  for (int p = 2; p <= NP; ++p) {
    const int* __restrict present = IPHASE.ptr(1, p);
    for (int e = 0; e < NB; ++e) rr[e] += present[e] != 0 ? 1.0 : 0.0;
  }
  for (int e = 0; e < NB; ++e) FLASHCTL.phase_count_mismatches += rr[e] != double(nphblk[e]);
}

/// 2. Lists by phase count; a list whose phase count exceeds NP stays empty.
void block_lists(const Array<double, 1>& r, const Array<double, 1>& w) {
  auto& F = FLASHCTL;
  const auto& K = CONSTANTS;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  F.NBL2 = F.NBL3 = F.NBL4 = 0;
  FIND_EQUAL(NB, w.data(), 1, K.ONE, F.LBL1.data(), F.NBL1);
  if (NP >= 2) FIND_EQUAL(NB, r.data(), 1, K.TWO, F.LBL2.data(), F.NBL2);
  if (NP >= 3) FIND_EQUAL(NB, r.data(), 1, K.THREE, F.LBL3.data(), F.NBL3);
  if (NP == 4) FIND_EQUAL(NB, r.data(), 1, K.FOUR, F.LBL4.data(), F.NBL4);
}

/// 3, 4 and 6. Slot count and slot map.
void slot_map() {
  auto& F = FLASHCTL;
  const int NP = COMPONENTS.NP, NBL2 = F.NBL2, NBL3 = F.NBL3, NBL4 = F.NBL4;
  F.NPHSLT = NBL2 + 2 * NBL3 + 3 * NBL4;
  int s = append_present_phases(F.LBL2, NBL2, 0);
  s = append_present_phases(F.LBL3, NBL3, s);
  for (int b = 1; b <= NBL4; ++b)
    for (int p = 2; p <= NP; ++p) {
      ++s;
      LSLBLK(s) = F.LBL4(b);
      LSLPH(s) = p;
    }
}

/// 5. One-hydrocarbon-phase blocks carry no phase-mole derivatives from an earlier step.
void clear_one_phase_derivatives() {
  const int NC = COMPONENTS.NC, NBL2 = FLASHCTL.NBL2;
  if (EOSOPTS.KI != 2 || NBL2 < 1) return;
  const int* __restrict L = FLASHCTL.LBL2.data();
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

/// 7, the blocks. An absent component takes EPS10, then the overall composition of every listed block is
/// scaled to sum to one over the hydrocarbon components; sum_z is scratch.
void clean_block_compositions(Array<double, 1>& sum_z) {
  const auto& F = FLASHCTL;
  auto& OMFR = BLOCKSTATE.OMFR;
  const auto& IZPRES = BLOCKSTATE.IZPRES;
  const int NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  if (NC < 1) return;
  const Array<int, 1>* const lists[] = {&F.LBL2, &F.LBL3, &F.LBL4};
  const int counts[] = {F.NBL2, F.NBL3, F.NBL4};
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

/// Offset of slot t + 1 in the block-by-phase arrays (block first, NBM long): element (n, p) of such an
/// array, or of column k of a block-by-phase-by-component array, lies at (n - 1) + (p - 1) NBM.
struct SlotOffsets {
  const int* __restrict nblk = LSLBLK.data();
  const int* __restrict nph = LSLPH.data();
  const long ld = BLOCKSTATE.XPH.extent(1);
  long operator()(int t) const { return long(nblk[t] - 1) + long(nph[t] - 1) * ld; }
};

/// 7, the slots. The same clean-up for the composition of every phase of a slot; sum_x is scratch.
void clean_slot_compositions(Array<double, 2>& sum_x) {
  auto& XPH = BLOCKSTATE.XPH;
  const auto& IXPRES = BLOCKSTATE.IXPRES;
  const int NC = COMPONENTS.NC, NPHSLT = FLASHCTL.NPHSLT;
  const double EPS10 = CONSTANTS.EPS10;
  const SlotOffsets at;
  if (NC < 1) return;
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

/// 8. Packing of the equation-of-state state of every slot.
void pack_slots() {
  const auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC, NPHSLT = FLASHCTL.NPHSLT;
  const SlotOffsets at;
  const struct {
    Array<double, 1>& to;
    const Array<double, 2>& from;
  } phase_values[] = {{VAAM, B.AAM},   {VBBM, B.BBM},   {VZFACT, B.ZFACT}, {VPMOLES, B.PMOLES},
                      {VAMIX, B.AMIX}, {VBMIX, B.BMIX}, {VCMIX, B.CMIX},   {VDENM, B.DENM}};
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
      pres[t] = p[at.nblk[t] - 1];
    }
  }
  for (int k = 1; k <= NC; ++k) {
    const double* __restrict asum = B.ASUM.ptr(1, 1, k);
    const double* __restrict asumd = B.ASUMD.ptr(1, 1, k);
    const double* __restrict x = B.XPH.ptr(1, 1, k);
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

}  // namespace

void PHASE_LISTS() {
  auto& F = FLASHCTL;
  // Per-block phase-count codes and the clean-up sums: general scratch, meaningless after the call.
  auto& r = BLOCKSTATE.BWORK1;
  auto& w = BLOCKSTATE.BWORK2;
  if (GRID.NB < 1) {
    F.NBL1 = F.NBL2 = F.NBL3 = F.NBL4 = F.NPHSLT = 0;
    return;
  }
  // 1. Phase-count codes of every block.
  phase_count_codes(r, w);
  // 2. The block lists by phase count.
  block_lists(r, w);
  // 3, 4 and 6. The slots and which block and phase each holds.
  slot_map();
  // 5. No phase-mole derivatives left in one-hydrocarbon-phase blocks.
  clear_one_phase_derivatives();
  // 7. Compositions of the listed blocks and of their phases cleaned.
  clean_block_compositions(BLOCKSTATE.BWORK3);
  if (F.NPHSLT < 1) return;
  clean_slot_compositions(BLOCKSTATE.PWORK1);
  // 8. The slots packed.
  pack_slots();
}

}  // namespace mrx
