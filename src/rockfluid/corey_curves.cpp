// Normalized saturations and Corey relative permeabilities of model 1: every curve is
// end point * S*^exponent on the phase's own normalized saturation; the middle phase of a three-phase
// state combines its curves against its two neighbours by their mobile saturations, and code 1234
// splits the liquid relative permeability between the oleic phase and the second liquid.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"

namespace mrx {

namespace {

/// The Corey curve kr0 S*^n, 0 unless S* > 1e-10.
inline double corey(double s, double n, double kr0, double EPS10) {
  return s > EPS10 ? pow_law(s, n) * kr0 : 0.0;
}

/// Codes 12, 13 and 14: water and the hydrocarbon phase q, both on the mobile range 1 - Sr1 - Srq.
void two_phase_curves(int group, int q) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const double EPS10 = CONSTANTS.EPS10;
  // With IOIL != 0 the gas and second-liquid states keep normalized saturations above 1.
  const bool upper_clamp = q == 2 || EOSOPTS.IOIL == 0;

  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double Sr1 = R.SRESID(i, 1, 1), Srq = R.SRESID(i, q, 1);
    const double range = 1.0 - Sr1 - Srq;
    double s1 = std::max(0.0, normalized(SAT(i, 1) - Sr1, range));
    double sq = std::max(0.0, normalized(SAT(i, q) - Srq, range));
    if (upper_clamp) {
      s1 = std::min(1.0, s1);
      sq = std::min(1.0, sq);
    }
    R.SNORM(i, 1, 1) = s1;
    R.SNORM(i, q, 1) = sq;
  }
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    RELPRM(i, 1) = corey(R.SNORM(i, 1, 1), R.RPEXP(i, 1, 1), R.RPEND(i, 1, 1), EPS10);
    // At or above a normalized saturation of 1 the hydrocarbon phase takes its end point.
    const double sq = R.SNORM(i, q, 1);
    RELPRM(i, q) = sq >= 1.0 ? R.RPEND(i, q, 1) : corey(sq, R.RPEXP(i, q, 1), R.RPEND(i, q, 1), EPS10);
  }
}

/// Codes 123 (with 1234), 124 and 134: water, the middle phase m and the outer hydrocarbon phase q.
void three_phase_curves(int group, int m, int q) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const double EPS10 = CONSTANTS.EPS10;
  const bool outer_range_q_first = group == 134;

  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double S1 = SAT(i, 1), Sm = SAT(i, m), Sq = SAT(i, q);
    const double Sr1 = R.SRESID(i, 1, 1), Srm1 = R.SRESID(i, m, 1), Srm2 = R.SRESID(i, m, 2);
    const double Srq = R.SRESID(i, q, 1);
    const double outer_range = outer_range_q_first ? 1.0 - Sr1 - Srq - Srm2 : 1.0 - Sr1 - Srm2 - Srq;
    const double s[4] = {normalized(S1 - Sr1, 1.0 - Sr1 - Srm1), normalized(Sq - Srq, outer_range),
                         normalized(Sm - Srm1, 1.0 - Sr1 - Srm1),
                         normalized(Sm + std::min(S1, Sr1) - Sr1 - Srm2, 1.0 - Sr1 - Srq - Srm2)};
    double c[4];
    for (int k = 0; k < 4; ++k) c[k] = std::min(1.0, std::max(0.0, s[k]));
    R.SNORM(i, 1, 1) = c[0];
    R.SNORM(i, q, 1) = c[1];
    R.SNORM(i, m, 1) = c[2];
    R.SNORM(i, m, 2) = c[3];
  }
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    RELPRM(i, 1) = corey(R.SNORM(i, 1, 1), R.RPEXP(i, 1, 1), R.RPEND(i, 1, 1), EPS10);
    RELPRM(i, q) = corey(R.SNORM(i, q, 1), R.RPEXP(i, q, 1), R.RPEND(i, q, 1), EPS10);
    R.KRPAIR(i, m, 1) = corey(R.SNORM(i, m, 1), R.RPEXP(i, m, 1), R.RPEND(i, m, 1), EPS10);
    R.KRPAIR(i, m, 2) = corey(R.SNORM(i, m, 2), R.RPEXP(i, m, 2), R.RPEND(i, m, 2), EPS10);
  }
  // The middle phase: its two curves weighted by the mobile saturations of the outer phases. With both
  // outer phases immobile the weights vanish together, and their limit at equal weights is the mean.
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double a = SAT(i, 1) - R.SRESID(i, 1, 1);
    const double b = SAT(i, q) - R.SRESID(i, q, 1);
    const double k1 = R.KRPAIR(i, m, 1), k2 = R.KRPAIR(i, m, 2);
    double kr;
    if (a > EPS10 && b > EPS10)
      kr = (k1 * a + k2 * b) / (a + b);
    else if (a > EPS10)
      kr = k1;
    else if (b > EPS10)
      kr = k2;
    else
      kr = 0.5 * (k1 + k2);
    RELPRM(i, m) = kr;
  }
  if (group == 123) split_liquid_1234();
}

}  // namespace

void split_liquid_1234() {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (NP <= 3) return;
  for (int i = 1; i <= NB; ++i) {
    if (IPHIND(i) != 1234) continue;
    const double S2 = SAT(i, 2), S4 = SAT(i, NP), L = RELPRM(i, 2);
    const double liquid = S2 + S4;
    RELPRM(i, NP) = liquid > 0.0 ? S4 / liquid * L : 0.0;
    RELPRM(i, 2) = liquid > 0.0 ? S2 / liquid * L : 0.0;
  }
}

void corey_curves(int group) {
  switch (group) {
    case 12:
      two_phase_curves(12, 2);
      break;
    case 13:
      two_phase_curves(13, 3);
      break;
    case 14:
      two_phase_curves(14, 4);
      break;
    case 123:
      three_phase_curves(123, 2, 3);
      break;
    case 124:
      three_phase_curves(124, 2, 4);
      break;
    default:
      three_phase_curves(134, 4, 3);
      break;
  }
}

}  // namespace mrx
