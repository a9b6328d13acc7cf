// Slopes of the relative permeabilities in closed form, for the stability limit of the explicit
// composition step: dRELPRM(i,p)/dS along a direction in which one phase q gains the saturation that
// the block's reference phase r gives up; and along any direction of the saturations, for the answer
// of the well terms to the block pressure. For the models whose curves are power laws of normalized
// saturations with parameters that do not follow the flow: model 1 (Corey curves with the
// saturation-weighted middle phase), model 2 without hysteresis (Stone II oil) and models 1 and 2 of
// the element grids, all without capillary-number dependence.
//
// Each slope follows the model's own evaluation through its chain: the residuals (the low-number set
// limited by the saturation, so that a phase below its residual moves the mobile range of the others),
// the mobile ranges, the normalized saturations and their clamps, the curves, the combination of a
// middle phase and the final limits. The curve values are those the model left (RELPRM, KRPAIR):
// kr0 s^n has the slope n kr / s, so no power is formed again. At the lower end of a curve (a
// normalized saturation of 1e-10 or less, where the model gives no flow or its floor) the slope is the
// one-sided slope from inside the range: 0 for an exponent above 1, the end point for an exponent of 1,
// and for an exponent below 1, whose slope grows without bound there, the secant over one probe step of
// saturation into the range (what the probes take where they can step only into the range), so that
// such a block sets a limit.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "core/sp.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// A quantity of a block and its rate of change along the direction of the slopes.
struct Sloped {
  double v;  ///< value
  double d;  ///< derivative along the direction
};

inline Sloped operator+(Sloped a, Sloped b) {
  return {a.v + b.v, a.d + b.d};
}
inline Sloped operator-(Sloped a, Sloped b) {
  return {a.v - b.v, a.d - b.d};
}
inline Sloped operator*(Sloped a, Sloped b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d};
}
inline Sloped operator/(Sloped a, Sloped b) {
  return {a.v / b.v, (a.d - a.v / b.v * b.d) / b.v};
}
inline Sloped operator-(double a, Sloped b) {
  return {a - b.v, -b.d};
}
inline Sloped operator+(Sloped a, double b) {
  return {a.v + b, a.d};
}
inline Sloped operator*(double a, Sloped b) {
  return {a * b.v, a * b.d};
}
inline Sloped operator/(Sloped a, double b) {
  return {a.v / b, a.d / b};
}
constexpr Sloped ZERO{0.0, 0.0};

/// Saturation above which a phase flows alone: 0.9999999 held in single precision.
const double SAT_FULL = sp(0.9999999);

/// The residual min(S, SW) of the low-number value SW: it follows a saturation below it.
inline Sloped residual(Sloped S, double SW) {
  return S.v < SW ? S : Sloped{SW, 0.0};
}

/// Mobile saturation over the mobile range; a range of 0 or less leaves nothing mobile.
inline Sloped normalized(Sloped mobile, Sloped range) {
  return range.v > 0.0 ? mobile / range : ZERO;
}

/// The model's curve kr0 x^n of the raw normalized saturation x, kr its value as the model left it.
/// Above 1 the curve is flat where the model holds x at 1 or takes the end point (`flat_above`), else
/// it goes on; at or below 1e-10 the one-sided slope from inside the range, for an exponent below 1
/// the secant over one probe step of saturation, which moves x by RELPERM_PROBE_STEP |x.d|.
inline Sloped power_curve(Sloped x, double n, double kr0, double kr, double EPS10, bool flat_above = true) {
  if (x.v > 1.0 && flat_above) return {kr, 0.0};
  if (x.v > EPS10) return {kr, n * kr / x.v * x.d};
  double end = 0.0;
  if (n == 1.0)
    end = kr0;
  else if (n < 1.0 && x.d != 0.0)
    end = kr0 * pow_law(RELPERM_PROBE_STEP * std::fabs(x.d), n - 1.0);
  return {kr, end * x.d};
}

/// The final limits of the model: a relative permeability held at 0 (from below) or at 1, or at 1
/// where its phase fills the block, does not move; one at 0 moves as its curve leaves 0.
inline Sloped final_limits(Sloped kr, double S) {
  if (kr.v < 0.0 || kr.v >= 1.0 || S > SAT_FULL) return {std::min(1.0, std::max(0.0, kr.v)), 0.0};
  return kr;
}

/// The saturations of block i along a direction: phase p changes at the rate d[p - 1] (phases 1 to 4).
struct Direction {
  int i;
  double d[4];
  Sloped sat(int p) const { return {BLOCKSTATE.SAT(i, p), d[p - 1]}; }
};

/// The direction in which phase q of block i gains what phase r gives up: the stability limit's, taken
/// for every phase of every block that the flow leaves, so that the routines below are formed for it
/// apart from the general direction.
struct Exchange {
  int i, q, r;
  Sloped sat(int p) const { return {BLOCKSTATE.SAT(i, p), p == q ? 1.0 : p == r ? -1.0 : 0.0}; }
};

/// The low-number residual of phase p of block i against water or its only neighbour (slot 1) or
/// against the third phase of the state (slot 2); phase 4 is slot NP.
inline double low_residual(int i, int p, int slot) {
  const auto& R = RELPERM;
  if (p == 1) return R.S1RW(i);
  if (p == 2) return slot == 1 ? R.S2RW1(i) : R.S2RW2(i);
  if (p == 3) return R.S3RW(i);
  return slot == 1 ? R.S4RW1(i) : R.S4RW2(i);
}

/// The phase of slot p of a code: 4 stands for slot NP.
inline int slot_phase(int p) {
  return p == 4 ? COMPONENTS.NP : p;
}

/// Model 1, codes 12, 13 and 14: water and the hydrocarbon phase h on the range 1 - Sr1 - Srh. With
/// IOIL != 0 the water of the gas and second-liquid states goes on above its range.
template <class Dir>
void corey_two_phase(const Dir& dir, int h, Sloped kr[4]) {
  const auto& R = RELPERM;
  const auto& RELPRM = BLOCKSTATE.RELPRM;
  const int i = dir.i;
  const double EPS10 = CONSTANTS.EPS10;
  const Sloped S1 = dir.sat(1), Sh = dir.sat(h);
  const Sloped Sr1 = residual(S1, R.S1RW(i)), Srh = residual(Sh, low_residual(i, h, 1));
  const Sloped range = 1.0 - Sr1 - Srh;
  const bool clamped = h == 2 || EOSOPTS.IOIL == 0;
  kr[0] = power_curve(normalized(S1 - Sr1, range), R.RPEXP(i, 1, 1), R.RPEND(i, 1, 1), RELPRM(i, 1), EPS10,
                      clamped);
  kr[h - 1] =
      power_curve(normalized(Sh - Srh, range), R.RPEXP(i, h, 1), R.RPEND(i, h, 1), RELPRM(i, h), EPS10);
}

/// The two curves of the middle phase m of a three-phase state in model 1 (KRPAIR slots 1 and 2),
/// with water and the outer phase h on their ranges.
struct ThreePhaseCurves {
  Sloped kr1, krh, km1, km2;  ///< water, outer phase, middle phase against water and against h
  Sloped a, b;                ///< mobile water and mobile outer phase
};

template <class Dir>
ThreePhaseCurves corey_three_phase_curves(const Dir& dir, int m, int h) {
  const auto& R = RELPERM;
  const auto& RELPRM = BLOCKSTATE.RELPRM;
  const int i = dir.i;
  const double EPS10 = CONSTANTS.EPS10;
  const Sloped S1 = dir.sat(1), Sm = dir.sat(m), Sh = dir.sat(h);
  const Sloped Sr1 = residual(S1, R.S1RW(i));
  const Sloped Srm1 = residual(Sm, low_residual(i, m, 1)), Srm2 = residual(Sm, low_residual(i, m, 2));
  const Sloped Srh = residual(Sh, low_residual(i, h, 1));
  const Sloped water_range = 1.0 - Sr1 - Srm1, outer_range = 1.0 - Sr1 - Srm2 - Srh;
  ThreePhaseCurves c;
  c.kr1 =
      power_curve(normalized(S1 - Sr1, water_range), R.RPEXP(i, 1, 1), R.RPEND(i, 1, 1), RELPRM(i, 1), EPS10);
  c.krh =
      power_curve(normalized(Sh - Srh, outer_range), R.RPEXP(i, h, 1), R.RPEND(i, h, 1), RELPRM(i, h), EPS10);
  // Against the outer phase the middle phase counts from the water residual (min(S1, Sr1) = Sr1).
  c.km1 = power_curve(normalized(Sm - Srm1, water_range), R.RPEXP(i, m, 1), R.RPEND(i, m, 1),
                      R.KRPAIR(i, m, 1), EPS10);
  c.km2 = power_curve(normalized(Sm - Srm2, outer_range), R.RPEXP(i, m, 2), R.RPEND(i, m, 2),
                      R.KRPAIR(i, m, 2), EPS10);
  c.a = S1 - Sr1;
  c.b = Sh - Srh;
  return c;
}

/// Model 1, three-phase codes: the middle phase weighted between its two curves by the mobile
/// saturations of water and of the outer phase.
template <class Dir>
void corey_three_phase(const Dir& dir, int m, int h, Sloped kr[4]) {
  const double EPS10 = CONSTANTS.EPS10;
  const ThreePhaseCurves c = corey_three_phase_curves(dir, m, h);
  kr[0] = c.kr1;
  kr[h - 1] = c.krh;
  const bool a = c.a.v > EPS10, b = c.b.v > EPS10;
  if (a && b)
    kr[m - 1] = (c.km1 * c.a + c.km2 * c.b) / (c.a + c.b);
  else if (a)
    kr[m - 1] = c.km1;
  else if (b)
    kr[m - 1] = c.km2;
  else
    kr[m - 1] = 0.5 * (c.km1 + c.km2);
}

/// Stone's second method for the middle phase: kro0 ((krow/kro0 + krw)(krog/kro0 + krg) - krw - krg).
inline Sloped stone2(double kro0, Sloped krow, Sloped krog, Sloped krw, Sloped krg) {
  return kro0 * ((krow / kro0 + krw) * (krog / kro0 + krg) - krw - krg);
}

/// Model 1 of the element grids with the middle phase of a three-phase state by Stone's second method
/// on its two Corey curves (an end point against water of 0 or less: no flow).
template <class Dir>
void mesh_stone2_three_phase(const Dir& dir, int m, int h, Sloped kr[4]) {
  const ThreePhaseCurves c = corey_three_phase_curves(dir, m, h);
  kr[0] = c.kr1;
  kr[h - 1] = c.krh;
  const double kro0 = RELPERM.RPEND(dir.i, m, 1);
  kr[m - 1] = kro0 > 0.0 ? stone2(kro0, c.km1, c.km2, c.kr1, c.krh) : ZERO;
}

/// Model 2 on the Cartesian and corner-point grids (no hysteresis digit): rule P, kr0 s^n with s held
/// to [1e-10, 1], for water and oil; the gas by rule E, beyond its end point by the phase
/// identification option (IOIL 1: the straight line to 1, 0: the end point, other: no value); the oil of
/// state 123 by Stone's second method. A state whose residuals fill the pore space gives no flow.
template <class Dir>
bool stone2_block(const Dir& dir, int code, Sloped kr[4]) {
  const auto& R = RELPERM;
  const auto& RELPRM = BLOCKSTATE.RELPRM;
  const int i = dir.i;
  const double EPS10 = CONSTANTS.EPS10;
  const Sloped S1 = dir.sat(1);
  const Sloped Sr1 = residual(S1, R.S1RW(i));
  const auto rule_p = [&](int p, Sloped x) {
    return power_curve(x, R.RPEXP(i, p, 1), R.RPEND(i, p, 1), RELPRM(i, p), EPS10);
  };
  const auto gas = [&](Sloped Sg, Sloped x) {
    if (x.v <= 1.0 + EPS10) return rule_p(3, x);
    const double residuals = R.S1RW(i) + R.S2RW2(i);
    if (EOSOPTS.IOIL == 1 && residuals > 0.0)
      return Sloped{RELPRM(i, 3), (1.0 - R.P3RW(i)) / residuals * Sg.d};
    return Sloped{RELPRM(i, 3), 0.0};
  };
  if (code == 12) {
    const Sloped S2 = dir.sat(2), Sr2 = residual(S2, R.S2RW1(i));
    const Sloped D = 1.0 - Sr1 - Sr2;
    if (D.v <= 0.0) return true;
    kr[0] = rule_p(1, (S1 - Sr1) / D);
    kr[1] = rule_p(2, (S2 - Sr2) / D);
    return true;
  }
  const Sloped S3 = dir.sat(3), Sr3 = residual(S3, R.S3RW(i));
  if (code == 13) {
    const Sloped D = 1.0 - Sr1 - Sr3;
    if (D.v <= 0.0) return true;
    kr[0] = rule_p(1, (S1 - Sr1) / D);
    kr[2] = gas(S3, (S3 - Sr3) / D);
    return true;
  }
  // State 123.
  const Sloped S2 = dir.sat(2), Sr2 = residual(S2, R.S2RW1(i)), Sr22 = residual(S2, R.S2RW2(i));
  if ((1.0 - Sr1 - Sr2 - Sr3).v <= 0.0) return true;
  kr[0] = rule_p(1, normalized(S1 - Sr1, 1.0 - Sr1 - Sr2));
  kr[2] = gas(S3, normalized(S3 - Sr3, 1.0 - Sr1 - Sr22 - Sr3));
  const double kro0 = R.RPEND(i, 2, 1);
  if (kro0 == 0.0) return true;
  const auto curve = [&](int slot, Sloped x) {
    return power_curve(x, R.RPEXP(i, 2, slot), R.RPEND(i, 2, slot), R.KRPAIR(i, 2, slot), EPS10);
  };
  const Sloped krow = curve(1, normalized(1.0 - S1 - Sr2, 1.0 - Sr1 - Sr2));
  const Sloped krog = curve(2, normalized(1.0 - S3 - Sr1 - Sr22, 1.0 - Sr1 - Sr3 - Sr22));
  // The model combines the water and gas values before its final limits.
  kr[1] = stone2(kro0, krow, krog, kr[0], kr[2]);
  return true;
}

/// The relative permeabilities of block i and their slopes along `dir` by the form, before the final
/// limits; false when the form does not cover the block's phase state.
template <class Dir>
bool block_slopes(SlopeForm form, const Dir& dir, int code, Sloped kr[4]) {
  const int NP = COMPONENTS.NP;
  for (int p = 0; p < 4; ++p) kr[p] = ZERO;
  switch (code) {
    case 12:
    case 13:
    case 14:
      if (form == SlopeForm::STONE2) return code != 14 && stone2_block(dir, code, kr);
      corey_two_phase(dir, slot_phase(code % 10), kr);
      return true;
    case 123:
    case 124:
    case 134: {
      if (form == SlopeForm::STONE2) return code == 123 && stone2_block(dir, code, kr);
      const int m = code == 134 ? NP : 2, h = code == 124 ? NP : 3;
      if (form == SlopeForm::MESH_STONE2)
        mesh_stone2_three_phase(dir, m, h, kr);
      else
        corey_three_phase(dir, m, h, kr);
      return true;
    }
    case 1234:
      return false;
    default:
      // No curve: the final limits alone, which do not move.
      return true;
  }
}

}  // namespace

SlopeForm relperm_slope_form() {
  const auto& R = RELPERM;
  if (R.ICAP == 1 || FOAM.IFOAM > 0) return SlopeForm::NONE;
  const bool mesh = GRID.IGEOM == 20 || GRID.IGEOM == 30;
  if (R.IPERM == 1) return SlopeForm::COREY;
  if (R.IPERM != 2) return SlopeForm::NONE;
  if (mesh) return SlopeForm::MESH_STONE2;
  for (int p = 1; p <= 3; ++p)
    if (R.IHYSTPH(p) != 0) return SlopeForm::NONE;
  return SlopeForm::STONE2;
}

bool closed_form_covers(SlopeForm form, int code) {
  if (form == SlopeForm::NONE || code == 1234) return false;
  if (form == SlopeForm::STONE2) return code != 14 && code != 124 && code != 134;
  return true;
}

void closed_form_slopes(SlopeForm form, int i, int r) {
  auto& kr_slope = BLOCKSTATE.kr_slope;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  const int NP = COMPONENTS.NP, code = BLOCKSTATE.IPHIND(i);
  for (int q = 1; q <= NP; ++q) {
    if (r == 0 || q == r || !is_set(IPHASE(i, q))) continue;
    Sloped kr[4];
    if (!block_slopes(form, Exchange{i, q, r}, code, kr)) continue;
    for (int p = 1; p <= std::min(NP, 4); ++p)
      if (is_set(IPHASE(i, p))) kr_slope(i, p, q) = final_limits(kr[p - 1], SAT(i, p)).d;
  }
}

bool closed_form_slope_along(SlopeForm form, int i, const double* u, double* dkr) {
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  const int NP = std::min(COMPONENTS.NP, 4), code = BLOCKSTATE.IPHIND(i);
  Direction dir{i, {}};
  for (int p = 1; p <= NP; ++p) dir.d[p - 1] = u[p - 1];
  Sloped kr[4];
  if (!block_slopes(form, dir, code, kr)) return false;
  for (int p = 1; p <= NP; ++p)
    dkr[p - 1] = is_set(IPHASE(i, p)) ? final_limits(kr[p - 1], SAT(i, p)).d : 0.0;
  return true;
}

}  // namespace mrx
