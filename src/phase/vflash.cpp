// VFLASH: the two-phase split of every block of the list LBL3 at once, by Newton minimisation of the
// Gibbs energy in the mole numbers n_i of the first phase (per mole of the block's hydrocarbons; the
// second phase holds z_i - n_i), from the block's previous two phases. Each pass evaluates both phases
// of all active entries with the batched kernels and factorises all their Hessians with
// MCHOL_BLOCKS. An entry leaves the batch when it converges (VFDONE = 1, the split in slots 2 and 3)
// or is handed back to FLASH in the state it had on entry (VFDONE stays -1), after MAXVFL passes
// without convergence or when a step gives a phase mole fraction below -1e-10.
//
// Work: BWORK1 per block and BWORK2 .. BWORK4 per entry hold flags; ISLOTL lists old positions of the
// entries that stay; vf_step holds per-entry sums of a pass; the per-entry state (vf_moles, vf_iter, vf_emod)
// moves with its entry when the list shrinks.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "phase/phase.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

constexpr double YES = 1.0, NO = 0.0;

/// Hydrocarbon slots 2 .. NP of block n emptied.
void clear_hydrocarbon_slots(int n) {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  for (int p = 2; p <= NP; ++p) {
    B.PHMFR(n, p) = 0.0;
    B.ZFACT(n, p) = 0.0;
    for (int i = 1; i <= NC; ++i) B.XPH(n, p, i) = 0.0;
  }
}

/// Entry set-up: keeps on LBL3 the blocks with exactly two hydrocarbon slots of PHMFR >= EPS10 (the
/// others are left to FLASH untouched), saves their two phases and moves them to slots 2 and 3.
void enter() {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  int kept = 0;
  for (int k = 1; k <= F.NBL3; ++k) {
    const int n = F.LBL3(k);
    int found = 0;
    for (int p = 2; p <= NP; ++p)
      if (B.PHMFR(n, p) >= EPS10) {
        if (found < 2) F.vf_slots(n, found + 1) = p;
        ++found;
      }
    if (found == 2) F.LBL3(++kept) = n;
  }
  F.NBL3 = kept;
  for (int k = 1; k <= kept; ++k) {
    const int n = F.LBL3(k);
    for (int m = 1; m <= 2; ++m) {
      const int p = F.vf_slots(n, m);
      F.vf_beta0(n, m) = B.PHMFR(n, p);
      F.vf_z0(n, m) = B.ZFACT(n, p);
      for (int i = 1; i <= NC; ++i) F.vf_x0(n, m, i) = F.XPACK(k, m, i) = B.XPH(n, p, i);
    }
    clear_hydrocarbon_slots(n);
    for (int m = 1; m <= 2; ++m) {
      B.PHMFR(n, m + 1) = F.vf_beta0(n, m);
      B.ZFACT(n, m + 1) = F.vf_z0(n, m);
      for (int i = 1; i <= NC; ++i) B.XPH(n, m + 1, i) = F.XPACK(k, m, i);
    }
    for (int i = 1; i <= NC; ++i) F.vf_moles(k, i) = B.PHMFR(n, 2) * F.XPACK(k, 1, i);
    F.vf_iter(k) = 0;
    F.vf_emod(k) = 0.0;
  }
}

/// Block n back in the state it had on entry.
void hand_back(int n) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC;
  clear_hydrocarbon_slots(n);
  for (int m = 1; m <= 2; ++m) {
    const int p = F.vf_slots(n, m);
    B.PHMFR(n, p) = F.vf_beta0(n, m);
    B.ZFACT(n, p) = F.vf_z0(n, m);
    for (int i = 1; i <= NC; ++i) B.XPH(n, p, i) = F.vf_x0(n, m, i);
  }
}

/// The four kernels of slot s, in their order.
void evaluate_slot(int s, int ISTD) {
  auto& F = FLASHCTL;
  VEC_MIX_SUMS(s, F.LBL3, F.NBL3, ISTD);
  ZROOT_LIST(s, F.NBL3);
  LNPHI_LIST(s);
  VEC_EOS_TERMS(s, ISTD);
}

}  // namespace

void VFLASH(int ISTD) {
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;
  const double TOLVFL = EOSOPTS.TOLVFL;
  const int MAXVFL = EOSOPTS.MAXVFL;
  const double SRELPR = SOLVER.SRELPR;
  auto& XPACK = F.XPACK;
  auto& PHFRP = F.PHFRP;
  auto& G = F.DRHSB;    // gradient of each entry
  auto& H = F.DHESSB;   // Hessian of each entry
  auto& H1 = F.DHESSV;  // the first phase's Jacobian, kept while the second is evaluated
  auto& D = F.MCRHS;    // Newton direction
  auto& active_block = B.BWORK1;
  auto& converged = B.BWORK2;
  auto& marked = B.BWORK3;
  auto& active = B.BWORK4;
  auto& moles = F.vf_moles;
  // Per entry: step length, then feed bound; first-phase total L; sums of the two compositions.
  auto& step = F.vf_step;
  if (F.NBL3 <= 0) return;

  for (int n = 1; n <= NB; ++n) active_block(n) = NO;
  enter();

  while (F.NBL3 > 0) {
    const int N = F.NBL3;
    // 1. Amounts of the two phases; the modification carried from the entry's previous pass.
    for (int k = 1; k <= N; ++k) {
      const int n = F.LBL3(k);
      PHFRP(k, 1) = B.PHMFR(n, 2);
      PHFRP(k, 2) = B.PHMFR(n, 3);
      F.MCMOD(k) = F.vf_emod(k);
      F.vf_gnorm(k) = 0.0;
    }
    // 2. Both phases.
    evaluate_slot(1, ISTD);
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= j; ++i)
        for (int k = 1; k <= N; ++k) H1(k, i, j) = F.DLNPHIP(k, i, j);
    evaluate_slot(2, ISTD);
    // 3, 4. Gradient mu_1 - mu_2 and Hessian of the Gibbs energy (upper triangle).
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k) {
        const double g =
            (std::log(XPACK(k, 1, i)) + F.LNPHIP(k, 1, i)) - (std::log(XPACK(k, 2, i)) + F.LNPHIP(k, 2, i));
        G(k, i) = g;
        F.vf_gnorm(k) = std::max(F.vf_gnorm(k), std::abs(g));
      }
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= j; ++i)
        for (int k = 1; k <= N; ++k) H(k, i, j) = H1(k, i, j) + F.DLNPHIP(k, i, j);
    // 5. Newton directions.
    MCHOL_BLOCKS(N, NC, 3);
    // 6. Convergence of the state at the start of the pass.
    for (int k = 1; k <= N; ++k) {
      converged(k) = F.vf_gnorm(k) <= TOLVFL && F.MCSPD(k) != 0 ? YES : NO;
      if (converged(k) == NO) ++F.vf_iter(k);
      F.vf_emod(k) = F.MCMOD(k);
      marked(k) = NO;
    }
    // 7 to 10. Step, bounded to keep the mole numbers positive and below the feed, and the new split.
    for (int k = 1; k <= N; ++k) {
      step(k, 1) = 1.0;
      step(k, 2) = 0.0;
    }
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k) {
        if (std::abs(D(k, i)) < SRELPR) D(k, i) = SRELPR;
        step(k, 1) = std::min(step(k, 1), std::abs((EPS10 - moles(k, i)) / D(k, i)));
      }
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k) {
        moles(k, i) -= step(k, 1) * D(k, i);
        step(k, 2) += moles(k, i);
      }
    for (int k = 1; k <= N; ++k) step(k, 1) = 1.0;
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k)
        step(k, 1) =
            std::min(step(k, 1), std::abs((B.OMFR(F.LBL3(k), i) - EPS10 * step(k, 2)) / moles(k, i)));
    for (int k = 1; k <= N; ++k) step(k, 2) = 0.0;
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k) {
        moles(k, i) *= step(k, 1);
        step(k, 2) += moles(k, i);
      }
    for (int k = 1; k <= N; ++k) step(k, 3) = step(k, 4) = 0.0;
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k) {
        const double L = step(k, 2), V = 1.0 - L;
        double x = moles(k, i) / L;
        double y = (B.OMFR(F.LBL3(k), i) - moles(k, i)) / V;
        if (x < -EPS10 || y < -EPS10) marked(k) = YES;
        x = std::max(EPS10, x);
        y = std::max(EPS10, y);
        XPACK(k, 1, i) = x;
        XPACK(k, 2, i) = y;
        step(k, 3) += x;
        step(k, 4) += y;
      }
    for (int k = 1; k <= N; ++k) {
      const int n = F.LBL3(k);
      B.PHMFR(n, 2) = step(k, 2);
      B.PHMFR(n, 3) = 1.0 - step(k, 2);
      B.ZFACT(n, 2) = F.ZPACK(k, 1);
      B.ZFACT(n, 3) = F.ZPACK(k, 2);
    }
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= N; ++k) {
        const int n = F.LBL3(k);
        XPACK(k, 1, i) /= step(k, 3);
        XPACK(k, 2, i) /= step(k, 4);
        B.XPH(n, 2, i) = XPACK(k, 1, i);
        B.XPH(n, 3, i) = XPACK(k, 2, i);
      }
    // 11, 12. Settled, still active, or handed back; an entry marked in the pass that finds it
    // converged is handed back, its new split being unsound.
    for (int k = 1; k <= N; ++k) {
      const int n = F.LBL3(k);
      const int m = F.vf_iter(k);
      active(k) = NO;
      if (marked(k) == NO && converged(k) == YES && m <= MAXVFL) {
        F.VFDONE(n) = 1.0;
      } else if (marked(k) == NO && converged(k) == NO && m < MAXVFL) {
        active(k) = YES;
      } else {
        hand_back(n);
      }
      active_block(n) = active(k);
    }
    // 13. The next list, in ascending block order, with the per-entry state of the entries that stay.
    int stay = 0;
    FIND_EQUAL(N, active.data(), 1, YES, F.ISLOTL.data(), stay);
    FIND_EQUAL(NB, active_block.data(), 1, YES, F.LBL3.data(), F.NBL3);
    for (int k = 1; k <= stay; ++k) {
      const int old = F.ISLOTL(k);
      F.vf_iter(k) = F.vf_iter(old);
      F.vf_emod(k) = F.vf_emod(old);
      for (int i = 1; i <= NC; ++i) moles(k, i) = moles(old, i);
    }
    for (int i = 1; i <= NC; ++i)
      for (int k = 1; k <= F.NBL3; ++k) {
        XPACK(k, 1, i) = B.XPH(F.LBL3(k), 2, i);
        XPACK(k, 2, i) = B.XPH(F.LBL3(k), 3, i);
      }
  }
}

}  // namespace mrx
