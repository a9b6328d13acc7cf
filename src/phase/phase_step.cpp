// PHASE_STEP_CART and PHASE_STEP_UNSTR: the phase behaviour of every block brought up to date once a
// time step. They choose the blocks that get the full flash with its stability test (ISINGL), settle
// blocks of known state on block lists when the list path is on (IVECFL = 1, the kernel of the
// two-phase list chosen by KI and IPHNORM), flash the rest with FLASH, track the phase slots and clear
// the slots whose amount is negligible. The twins differ only in the grid: how a well's completion
// blocks are found and which blocks are neighbours.
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

/// Phase-state codes of the list stage: the lists are built from the codes 2 and 3; a block of code 1
/// (or 4) is left to FLASH.
constexpr double TO_FLASH = 1.0, ONE_PHASE_LIST = 2.0, TWO_PHASE_LIST = 3.0;

/// visit(b) for every completion block b of every well, in well and completion order: on the mesh
/// grids completions 1 .. LZLAST of IWCBLK; on the others the completion table of an IDIR 4 well (cell
/// (i, j, k) is block j + (k - 1) NY + (i - 1) NY NZ), else layers LZFIRST .. LZLAST of IWCBLK.
template <class Visit>
void each_completion(bool mesh, Visit visit) {
  const auto& W = WELLS;
  const int NY = GRID.NY, NZ = GRID.NZ;
  for (int w = 1; w <= W.NW; ++w) {
    if (mesh) {
      for (int l = 1; l <= W.LZLAST(w); ++l) visit(W.IWCBLK(l, w));
    } else if (W.IDIR(w) == 4) {
      for (int q = 1; q <= W.NWCOMPL(w); ++q)
        visit(W.JWC(w, q) + (W.KWC(w, q) - 1) * NY + (W.IWC(w, q) - 1) * NY * NZ);
    } else {
      for (int l = W.LZFIRST(w); l <= W.LZLAST(w); ++l) visit(W.IWCBLK(l, w));
    }
  }
}

/// Whether some neighbour m of block n has test(m): the six face neighbours INBR (0 for none) on the
/// block grids, the connected control volumes NBRV on the mesh grids.
template <class Test>
bool any_neighbour(bool mesh, int n, Test test) {
  if (mesh) {
    const auto& U = UGRID;
    for (int c = 1; c <= U.NNBRV(n); ++c)
      if (test(U.NBRV(n, c))) return true;
  } else {
    const auto& INBR = GRID.INBR;
    for (int f = 1; f <= 6; ++f)
      if (INBR(n, f) > 0 && test(INBR(n, f))) return true;
  }
  return false;
}

/// The list stage: codes, lists, the list kernels; returns the number of blocks left to FLASH.
int list_stage(bool mesh) {
  auto& B = BLOCKSTATE;
  auto& F = FLASHCTL;
  const auto& E = EOSOPTS;
  const int NB = GRID.NB;
  auto& IFLASH = B.IFLASH;
  const auto& NPHBLK = B.NPHBLK;
  auto& code = B.BWORK1;
  auto& VFDONE = F.VFDONE;

  // a. Codes, a later rule overriding an earlier one.
  for (int n = 1; n <= NB; ++n) {
    code(n) = NPHBLK(n);
    VFDONE(n) = -1.0;
    if (IFLASH(n) == 0)
      code(n) = ONE_PHASE_LIST;
    else if (NPHBLK(n) == 2)
      code(n) = TO_FLASH;
  }
  for (int n = 1; n <= NB; ++n)
    if (NPHBLK(n) == 3 && any_neighbour(mesh, n, [&](int m) { return NPHBLK(m) == 4; })) code(n) = TO_FLASH;
  each_completion(mesh, [&](int b) { code(b) = TO_FLASH; });

  // b, c. The lists; identical components are one phase everywhere.
  FIND_EQUAL(NB, code.data(), 1, ONE_PHASE_LIST, F.LBL2.data(), F.NBL2);
  FIND_EQUAL(NB, code.data(), 1, TWO_PHASE_LIST, F.LBL3.data(), F.NBL3);
  if (COMPONENTS.NCDIST == 1 || COMPONENTS.NC == 1) {
    for (int n = 1; n <= NB; ++n) F.LBL2(n) = n;
    F.NBL2 = NB;
    F.NBL3 = 0;
  }

  // d, e. The list kernels.
  if (F.NBL2 > 0) {
    for (int k = 1; k <= F.NBL2; ++k) VFDONE(F.LBL2(k)) = 0.0;
    SINGLE_PHASE_Z_LIST(0);
  }
  if (F.NBL3 > 0) {
    if (E.KI == 2) {
      if (E.IPHNORM == 0)
        TWOPH_UPDATE_LIST(0);
      else if (E.IPHNORM == 1)
        NORM_PHASE_COMP();
    } else if (E.KI == 0) {
      VFLASH(0);
    }
  }

  // f. FLASH takes the flagged blocks that are one-phase or that no list kernel settled.
  int flagged = 0;
  for (int n = 1; n <= NB; ++n) {
    IFLASH(n) = IFLASH(n) == 1 && (NPHBLK(n) == 2 || VFDONE(n) == -1.0) ? 1 : 0;
    flagged += IFLASH(n);
  }
  return flagged;
}

void phase_step(bool mesh) {
  auto& B = BLOCKSTATE;
  auto& E = EOSOPTS;
  auto& F = FLASHCTL;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  auto& IFLASH = B.IFLASH;
  const auto& NPHBLK = B.NPHBLK;

  // 1. The blocks to test.
  if (RUNCONTROL.ISINGL == 0) {
    for (int n = 1; n <= NB; ++n) IFLASH(n) = 1;
  } else if (RUNCONTROL.ISINGL == 1) {
    // Completion blocks of one hydrocarbon phase flashed one at a time (a block of more phases is
    // passed over and the walk goes on), then the blocks of two or more hydrocarbon phases and their
    // neighbours.
    each_completion(mesh, [&](int b) {
      IFLASH(b) = 1;
      if (NPHBLK(b) <= 2) {
        E.IBFL = b;
        F.IFLMODE = 0;
        FLASH(0);
      }
    });
    for (int n = 1; n <= NB; ++n)
      IFLASH(n) = NPHBLK(n) > 2 || any_neighbour(mesh, n, [&](int m) { return NPHBLK(m) > 2; }) ? 1 : 0;
  }

  // 2, 3. The list path.
  const bool list_path = E.IVECFL == 1;
  const int flagged = list_path ? list_stage(mesh) : 0;

  // 4. The block flash of the flagged blocks.
  F.IFLMODE = E.IVECFL == 0 ? 0 : 1;
  E.IBFL = 0;
  if (!list_path || flagged > 0) FLASH(0);

  // 5. Phase tracking.
  if (COMPONENTS.NCDIST > 1) TRACK();

  // 6. Hydrocarbon slots of a negligible amount cleared; the phases recounted (slot 1 counts).
  for (int n = 1; n <= NB; ++n) B.NPHBLK(n) = NP;
  for (int p = 2; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n)
      if (B.PHMFR(n, p) < EPS10) {
        B.PHMFR(n, p) = 0.0;
        B.ZFACT(n, p) = 0.0;
        B.NPHBLK(n) -= 1;
      }
  for (int p = 2; p <= NP; ++p)
    for (int i = 1; i <= NC; ++i)
      for (int n = 1; n <= NB; ++n)
        if (B.PHMFR(n, p) == 0.0) B.XPH(n, p, i) = 0.0;
}

}  // namespace

void PHASE_STEP_CART() {
  phase_step(false);
}

void PHASE_STEP_UNSTR() {
  phase_step(true);
}

}  // namespace mrx
