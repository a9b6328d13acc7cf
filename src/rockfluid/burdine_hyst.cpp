// RELPERM_BURDINE_HYST, model 4: the Corey frame and parameter stages with curves of its own. Water
// follows the power law kr0 S*^n of its normalized saturation; oil, gas and the second liquid follow
// the Burdine form kr0 S*^2 (1 - (1 - S*)^n). Every phase of a state is normalized over one mobile
// range M (one minus the residuals of the present phases); the oil of the three- and four-phase
// states takes the Fayers-Matthews residual. Gas above its range and the second liquid above its
// range continue towards 1. The hysteresis digit of a phase puts it on the Carlson rule (1) or the
// Larsen-Skauge rule of water or gas (3), each reading the phase's primary law.
//
// Digits per state: water 0 and 1 everywhere, 3 where a gas slot exists (13, 123, 124, 134, 1234;
// in 12 and 14 digit 3 takes the primary law); oil 0 and 1; gas 0, 1 and 3. The static checks refuse
// the other digits.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "data/groups.hpp"
#include "rockfluid/hysteresis_rules.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Primary water law at the raw normalized saturation x.
inline void water_law(int i, double x, double EPS10) {
  auto& R = RELPERM;
  const double s = std::min(1.0, std::max(EPS10, x));
  R.SNORM(i, 1, 1) = s;
  BLOCKSTATE.RELPRM(i, 1) = R.RPEND(i, 1, 1) * pow_law(s, R.RPEXP(i, 1, 1));
}

/// Primary oil law at the raw normalized saturation x (already bounded by the state where it is).
inline void oil_law(int i, double x) {
  auto& R = RELPERM;
  if (x >= 1.0) {
    R.SNORM(i, 2, 1) = x;
    BLOCKSTATE.RELPRM(i, 2) = R.RPEND(i, 2, 1);
    return;
  }
  const double s = std::max(0.0, x);
  R.SNORM(i, 2, 1) = s;
  BLOCKSTATE.RELPRM(i, 2) = burdine(R.RPEND(i, 2, 1), s, R.RPEXP(i, 2, 1));
}

/// Primary gas law at the raw normalized saturation x. Above the range: IOIL = 0 the deck's gas end
/// point, IOIL = 1 the line from it to 1 at Sg = 1, any other IOIL no value.
inline void gas_law(int i, double x) {
  auto& R = RELPERM;
  if (x > 1.0) {
    R.SNORM(i, 3, 1) = x;
    const int IOIL = EOSOPTS.IOIL;
    if (IOIL == 0) BLOCKSTATE.RELPRM(i, 3) = R.P3RW(i);
    if (IOIL == 1)
      BLOCKSTATE.RELPRM(i, 3) = line_to_one(R.P3RW(i), BLOCKSTATE.SAT(i, 3), R.S1RW(i) + R.S2RW2(i));
    return;
  }
  const double s = std::max(0.0, x);
  R.SNORM(i, 3, 1) = s;
  BLOCKSTATE.RELPRM(i, 3) = burdine(R.RPEND(i, 3, 1), s, R.RPEXP(i, 3, 1));
}

/// The drainage gas curve of the Larsen-Skauge rule at gas saturation S: the primary law at
/// max(0, (S - Sr3)/M), above the range the end point, or with IOIL = 1 the line at the block's gas
/// saturation.
struct LsGasCurve {
  int i;
  double Sr3, M;
  double operator()(double S) const {
    const auto& R = RELPERM;
    const double s = std::max(0.0, normalized(S - Sr3, M));
    if (s > 1.0)
      return EOSOPTS.IOIL == 1 ? line_to_one(R.P3RW(i), BLOCKSTATE.SAT(i, 3), R.S1RW(i) + R.S2RW2(i))
                               : R.RPEND(i, 3, 1);
    return burdine(R.RPEND(i, 3, 1), s, R.RPEXP(i, 3, 1));
  }
};

/// The raw normalized saturation of phase p through the Carlson rule over `base` and M: the free
/// saturation of a scanning curve (kept in SFREE), or 0 where nothing is mobile.
inline double carlson_point(int i, int p, double S, double base, double M) {
  const CarlsonPoint c = carlson_rule(i, p, S, false);
  if (!c.mobile) return 0.0;
  if (RELPERM.SATTURN(i, p) != S) RELPERM.SFREE(i) = c.s;
  return normalized(c.s - base, M);
}

/// The gas saturation of block i (0 without a gas slot).
inline double gas_saturation(int i) {
  return COMPONENTS.NP >= 3 ? BLOCKSTATE.SAT(i, 3) : 0.0;
}

/// Water of block i over M; `ls` whether the state has a gas slot for the Larsen-Skauge rule.
void water(int i, double M, bool ls, double EPS10) {
  auto& R = RELPERM;
  const double Sw = BLOCKSTATE.SAT(i, 1), Sr1 = R.SRESID(i, 1, 1);
  const int digit = R.IHYSTPH(1);
  if (digit == 1) {
    water_law(i, carlson_point(i, 1, Sw, Sr1, M), EPS10);
    return;
  }
  water_law(i, normalized(Sw - Sr1, M), EPS10);
  if (digit != 3 || !ls) return;
  // The two- and three-phase water curves at the normalized saturation the primary law took.
  const double s = R.SNORM(i, 1, 1), kr0 = R.RPEND(i, 1, 1), n = R.RPEXP(i, 1, 1);
  const double k2 = kr0 * pow_law(s, n);
  const double k3 = kr0 / R.PR12P3P * pow_law(s, n / R.E12P3P);
  BLOCKSTATE.RELPRM(i, 1) = ls_water_rule(i, Sw, gas_saturation(i), k2, k3);
}

/// Oil of block i over M with the residual Som. In state 12 (`two_phase`) the primary normalized
/// saturation is first bounded to [1e-10, 1]; on the Carlson rule and in the other states only
/// values below 0 are raised to 0.
void oil(int i, double Som, double M, bool two_phase, double EPS10) {
  const double So = BLOCKSTATE.SAT(i, 2);
  const int digit = RELPERM.IHYSTPH(2);
  if (digit == 1) {
    oil_law(i, carlson_point(i, 2, So, Som, M));
  } else if (digit == 0) {
    const double x = normalized(So - Som, M);
    oil_law(i, two_phase ? std::min(1.0, std::max(EPS10, x)) : x);
  }
}

/// Gas of block i over M.
void gas(int i, double M) {
  auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const double Sg = SAT(i, 3), Sr3 = R.SRESID(i, 3, 1);
  const int digit = R.IHYSTPH(3);
  if (digit == 0 || digit == 1) gas_law(i, normalized(Sg - Sr3, M));
  if (digit == 1) gas_law(i, carlson_point(i, 3, Sg, Sr3, M));
  // The Larsen-Skauge gas traps by plain Land (no HYSTB3).
  if (digit == 3)
    BLOCKSTATE.RELPRM(i, 3) = ls_gas_rule(i, SAT(i, 1), SAT(i, 2), Sg, 0.0, LsGasCurve{i, Sr3, M});
}

/// The second liquid (slot NP) of block i over M; above its range the line to 1 at S4 = 1.
void second_liquid(int i, double M, double EPS10) {
  auto& R = RELPERM;
  const int NP = COMPONENTS.NP;
  const double S4 = BLOCKSTATE.SAT(i, NP);
  const double x = normalized(S4 - R.SRESID(i, NP, 1), M);
  if (x > 1.0) {
    R.SNORM(i, NP, 1) = x;
    BLOCKSTATE.RELPRM(i, NP) = line_to_one(R.P4RW(i), S4, R.S1RW(i) + R.S2RW2(i));
    return;
  }
  const double s = std::max(EPS10, x);
  R.SNORM(i, NP, 1) = s;
  BLOCKSTATE.RELPRM(i, NP) = burdine(R.RPEND(i, NP, 1), s, R.RPEXP(i, NP, 1));
}

/// Fayers-Matthews residual oil with the third phase at saturation G, from the deck's low-number
/// residuals.
inline double fm_residual_oil(int i, double G) {
  const auto& R = RELPERM;
  return weighted_residual(R.S1RW(i), R.S2RW1(i), R.S2RW2(i), G);
}

/// One block of phase-state code `code`. A state whose residuals fill the pore space (M <= 0) is
/// left alone: no value, no move of the path state.
void burdine_block(int i, int code, double EPS10) {
  const auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NP = COMPONENTS.NP;
  const double Sr1 = R.SRESID(i, 1, 1);
  const auto Sr = [&](int p) { return R.SRESID(i, p, 1); };
  switch (code) {
    case 12: {
      const double M = 1.0 - Sr1 - Sr(2);
      if (M <= 0.0) return;
      water(i, M, false, EPS10);
      oil(i, Sr(2), M, true, EPS10);
      return;
    }
    case 13: {
      const double M = 1.0 - Sr1 - Sr(3);
      if (M <= 0.0) return;
      water(i, M, true, EPS10);
      gas(i, M);
      return;
    }
    case 14: {
      const double M = 1.0 - Sr1 - Sr(NP);
      if (M <= 0.0) return;
      water(i, M, false, EPS10);
      second_liquid(i, M, EPS10);
      return;
    }
    case 123: {
      const double M = 1.0 - Sr1 - Sr(2) - Sr(3);
      if (M <= 0.0) return;
      water(i, M, true, EPS10);
      oil(i, fm_residual_oil(i, SAT(i, 3)), M, false, EPS10);
      gas(i, M);
      return;
    }
    case 124: {
      const double M = 1.0 - Sr1 - Sr(2) - Sr(NP);
      if (M <= 0.0) return;
      water(i, M, true, EPS10);
      oil(i, fm_residual_oil(i, SAT(i, NP)), M, false, EPS10);
      second_liquid(i, M, EPS10);
      return;
    }
    case 134: {
      const double M = 1.0 - Sr1 - Sr(3) - Sr(NP);
      if (M <= 0.0) return;
      water(i, M, true, EPS10);
      gas(i, M);
      second_liquid(i, M, EPS10);
      return;
    }
    case 1234: {
      const double M = 1.0 - Sr1 - Sr(2) - Sr(3) - Sr(NP);
      if (M <= 0.0) return;
      water(i, M, true, EPS10);
      oil(i, fm_residual_oil(i, SAT(i, 3)), M, false, EPS10);
      gas(i, M);
      second_liquid(i, M, EPS10);
      return;
    }
    default:
      return;
  }
}

/// The curve stages of one group, in increasing block order.
void burdine_curves(int group) {
  const double EPS10 = CONSTANTS.EPS10;
  hysteresis_group_blocks(group, [&](int i, int code) { burdine_block(i, code, EPS10); });
}

}  // namespace

void RELPERM_BURDINE_HYST() {
  blank_reversal_labels();
  relperm_frame(burdine_curves);
}

}  // namespace mrx
