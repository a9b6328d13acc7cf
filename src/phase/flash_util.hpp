#pragma once
// Formulas shared by the flash kernels of this folder.
#include <cmath>

#include "data/flashctl.hpp"

namespace mrx {

/// x (ln x + ln phi): one component's share of the reduced Gibbs energy of a phase; 0 for x <= 0, the
/// limit of x ln x.
inline double gibbs_term(double x, double lnphi) {
  return x > 0.0 ? x * (std::log(x) + lnphi) : 0.0;
}

/// g_j = sum_i x(j, i) (ln x(j, i) + ln phi(j, i)) of phase slot j over the compacted components.
inline double slot_gibbs(int j) {
  const auto& XFL = FLASHCTL.XFL;
  const auto& LNPHIFL = FLASHCTL.LNPHIFL;
  double g = 0.0;
  for (int i = 1; i <= FLASHCTL.NCFL; ++i) g += gibbs_term(XFL(j, i), LNPHIFL(j, i));
  return g;
}

/// Tangent-plane distance below which a trial phase proves its feed unstable: F < -1e-8, the
/// tolerance of the minimisation test.
inline constexpr double UNSTABLE_F = -1e-8;

/// Whether the tangent-plane distance f of a trial phase proves its feed unstable.
inline bool below_verdict(double f) {
  return f < 0.0 && std::abs(f) > -UNSTABLE_F;
}

/// Every hydrocarbon slot of the workspace back to the feed with no amount, as the stability test of the
/// feed expects it: one phase (NPFL = 1) over slots 2 .. NP, no error flag, no estimate.
void restore_feed();

/// Compacted component l of the flash workspace is component i: ICFL(l) and its critical constants,
/// acentric factor, covolume and volume shift.
void keep_component(int l, int i);
/// The interaction tables of the NCFL components listed in ICFL.
void compact_tables();

/// The flash workspace set for all NC components in their order (NCFL = NC, ICFL the identity), with
/// their data and interaction tables: the kernels then evaluate a composition of every component.
void flash_workspace_all_components();

/// Solves H d = v in place on v (v(1 .. n)) with the factors MCHOL leaves in HESSFL: the unit lower
/// factor below the diagonal, the pivots on it and the pivot-scaled factor above it.
void mchol_solve(double* v, int n);

/// LINES, telling its caller whether the point it returns in DELXFL is the one it evaluated last:
/// then the workspace holds that point's compositions and ln phi (the trial slot of a stability
/// search; every slot but the reference slot 2 of a split) and they need no second evaluation.
bool line_search(int ISTD);

/// PHAFLA, told by its caller that slots 2 .. jfresh - 1 of the workspace hold the evaluation (ln phi
/// and Z) of their present compositions, as the caller's last FUGACITY left them: its first
/// substitution step evaluates slots jfresh .. JPLAST alone (none when jfresh > JPLAST). PHAFLA itself
/// is jfresh = 2.
void split_phases(int ISTD, int jfresh);

}  // namespace mrx
