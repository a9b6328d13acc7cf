// The hydrocarbon relative permeabilities of blocks whose oleic and gas phases are close to their
// critical point.
//
// Near the critical point of a block's hydrocarbon the two phases tend to one: their compositions,
// densities and viscosities meet and the tension between them vanishes. The Corey-type curves of the
// deck still give the two phases the curves of an oil and of a gas, so a block whose near-critical
// hydrocarbon splits into two phases, or whose split moves, changes its hydrocarbon mobility many
// times over while the fluid hardly changes: one near-critical phase of saturation 0.42 flows on the
// oil curve, the same fluid split into two nearly equal phases of 0.28 and 0.14 sits on both
// residuals with a twentieth of that mobility. A block at such a state changes its phase count, or
// rings, from step to step.
//
// Below a reference tension the relative permeability of each hydrocarbon phase moves towards its share
// of the relative permeability of one hydrocarbon phase that holds both saturations,
//     kr_p = f kr_p + (1 - f) (S_p / S_h) kr_h,   f = (sigma / SIGMA_REF)^(1/8),   S_h = S_o + S_g,
// with sigma the parachor tension of the pair and kr_h the relative permeability of one hydrocarbon
// phase at S_h: the oil curve against water and the gas curve against water, each with the phase at
// S_h, weighted by the oil's and the gas's saturations, so that the curve is the one the block takes
// when its hydrocarbon becomes one phase: the oil's where the gas vanishes (a bubble point), the
// gas's where the liquid does (a dew point). At the reference tension and above (f = 1) the deck's
// curves stand; as the tension vanishes the two phases flow as one, with the mobility of the
// hydrocarbon they form: the curves move from immiscible to miscible with the tension of the pair.
// f is the eighth root of the tension ratio, the square root of the ratio of the parachor sums, so
// that the deck's curves keep a share of 0.75 at 0.1 dynes/cm, 0.32 at 1e-4 and 0.18 at 1e-6: near a
// dew point, where the first drops of a condensate lower the saturation-weighted curve, a steeper
// approach to one phase (the fourth root) leaves a producer block cycling between one and two phases
// for a year of tests/decks/spe5_wag.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"

namespace mrx {

namespace {

/// Tension below which the hydrocarbon phases of a block move towards one phase [dynes/cm].
constexpr double SIGMA_REF = 1.0;

/// A phase's curve against water with the phase at saturation s: its low-number residual (limited by
/// s), end point and exponent, the curve of a block whose hydrocarbon is that one phase.
double curve_at(int i, double s, double residual, double end_point, double exponent) {
  const double Sr = std::min(s, residual);
  const double D = 1.0 - RELPERM.SRESID(i, 1, 1) - Sr;
  if (!(D > 0.0)) return 0.0;
  const double x = std::min(1.0, std::max(0.0, (s - Sr) / D));
  return x > CONSTANTS.EPS10 ? end_point * pow_law(x, exponent) : 0.0;
}

/// Whether phase slot j of block i holds a phase of its own: a molar density and a composition.
bool has_composition(int i, int j) {
  const auto& B = BLOCKSTATE;
  if (!(B.DENM(i, j) > 0.0)) return false;
  double s = 0.0;
  for (int k = 1; k <= COMPONENTS.NC; ++k) s += B.XPH(i, j, k);
  return s > 0.5;
}

}  // namespace

void near_critical_relperm() {
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  auto& share = R.near_critical_share;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) share(i) = 0.0;
  if (R.IPERM > 3 || R.ICAP != 0) return;
  for (int i = 1; i <= NB; ++i) {
    if (B.IPHIND(i) != 123 || !has_composition(i, 2) || !has_composition(i, 3)) continue;
    const double So = B.SAT(i, 2), Sg = B.SAT(i, 3), Sh = So + Sg;
    const double sigma = parachor_sum_tension(parachor_sum(i, 2, 3));
    if (!(sigma < SIGMA_REF) || !(Sh > 0.0)) continue;
    const double f = std::sqrt(std::sqrt(std::sqrt(sigma / SIGMA_REF)));
    const double krh = (So * curve_at(i, Sh, R.S2RW1(i), R.P2RW(i), R.E2W1(i)) +
                        Sg * curve_at(i, Sh, R.S3RW(i), R.P3RW(i), R.E3W(i))) /
                       Sh;
    share(i) = 1.0 - f;
    B.RELPRM(i, 2) = f * B.RELPRM(i, 2) + (1.0 - f) * (So / Sh) * krh;
    B.RELPRM(i, 3) = f * B.RELPRM(i, 3) + (1.0 - f) * (Sg / Sh) * krh;
  }
}

}  // namespace mrx
