// RELPERM_STONE2_HYST (model 2) and RELPERM_FM_HYST (model 3): the Corey frame with curve stages of
// their own. Every phase of a state has its own curve on the mobile range of the state; the phase's
// hysteresis digit puts it on the Carlson rule (1) or the Larsen-Skauge rule of water or gas (3). The
// oil of state 123 follows Stone's second method in model 2 (digit 0) and a Corey curve on the
// Fayers-Matthews residual oil in model 3; the four-phase states take the Fayers-Matthews oil in both.
//
// Curve rules of a phase p with raw normalized saturation x:
//  - P: SNORM(i,p,1) = min(1, max(1e-10, x)), RELPRM(i,p) = RPEND(i,p,1) SNORM^RPEXP(i,p,1);
//  - E: above 1 + 1e-10 the normalized saturation stands unclamped and the relative permeability
//    continues beyond the end point on the phase's own line; below, rule P.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "data/groups.hpp"
#include "rockfluid/hysteresis_rules.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// A relative permeability beyond the end point, when the rule sets one.
struct Continuation {
  bool set;
  double kr;
};
constexpr Continuation NO_CONTINUATION{false, 0.0};

/// The straight line from the end point kr0 at 1 - S = `residuals` to 1 at S = 1; over no residuals
/// it has no length and gives 0.
inline Continuation straight_line(double kr0, double S, double residuals) {
  return {true, residuals > 0.0 ? 1.0 - (1.0 - kr0) * (1.0 - S) / residuals : 0.0};
}

/// Beyond the end point by the phase-identification option: IOIL = 1 the straight line, IOIL = 0 the
/// end point itself, any other IOIL no value.
inline Continuation by_ioil(double kr0, double S, double residuals) {
  const int IOIL = EOSOPTS.IOIL;
  if (IOIL == 1) return straight_line(kr0, S, residuals);
  if (IOIL == 0) return {true, kr0};
  return NO_CONTINUATION;
}

/// Rule P for phase p of block i.
inline void power_law(int i, int p, double x, double EPS10) {
  auto& R = RELPERM;
  const double s = std::min(1.0, std::max(EPS10, x));
  R.SNORM(i, p, 1) = s;
  BLOCKSTATE.RELPRM(i, p) = R.RPEND(i, p, 1) * pow_law(s, R.RPEXP(i, p, 1));
}

/// Rule E for phase p of block i with the continuation `beyond` (evaluated only above the end point).
template <class Beyond>
inline void continued_power_law(int i, int p, double x, double EPS10, const Beyond& beyond) {
  if (x > 1.0 + EPS10) {
    RELPERM.SNORM(i, p, 1) = x;
    const Continuation c = beyond();
    if (c.set) BLOCKSTATE.RELPRM(i, p) = c.kr;
    return;
  }
  power_law(i, p, x, EPS10);
}

/// The raw normalized saturation of phase p through the Carlson rule: (S' - base) / D, S' the
/// saturation the rule gives, or 0 when it finds nothing mobile.
inline double carlson_x(int i, int p, double S, double base, double D, bool limit_to_s) {
  const CarlsonPoint c = carlson_rule(i, p, S, limit_to_s);
  return c.mobile ? normalized(c.s - base, D) : 0.0;
}

/// The gas saturation of block i (0 without a gas slot).
inline double gas_saturation(int i) {
  return COMPONENTS.NP >= 3 ? BLOCKSTATE.SAT(i, 3) : 0.0;
}

/// Three-phase residual oil of Fayers and Matthews from the deck's low-number residuals, moving from
/// the residual against water to the residual against gas with the share g = S / (1 - S1RW - S2RW2)
/// of the third phase's saturation S (not limited). Without such a range the share is full.
inline double fm_residual_oil(int i, double S) {
  const auto& R = RELPERM;
  const double range = 1.0 - R.S1RW(i) - R.S2RW2(i);
  const double g = range > 0.0 ? S / range : (S > 0.0 ? 1.0 : 0.0);
  return (1.0 - g) * R.S2RW1(i) + g * R.S2RW2(i);
}

/// How a state treats its aqueous phase.
struct AqueousForm {
  bool four_phase;    ///< the Larsen-Skauge three-phase curve of the four-slot states
  bool carlson_line;  ///< the Carlson path continues beyond the end point (state 13)
  bool ls_rule;       ///< digit 3 runs the Larsen-Skauge rule (no gas slot to blend in state 14)
};

/// The aqueous phase of block i on the range Dw.
void aqueous(int i, double Dw, AqueousForm form, double EPS10) {
  auto& R = RELPERM;
  const double Sw = BLOCKSTATE.SAT(i, 1), Sr1 = R.SRESID(i, 1, 1);
  switch (R.IHYSTPH(1)) {
    case 0:
      power_law(i, 1, normalized(Sw - Sr1, Dw), EPS10);
      break;
    case 1: {
      const double x = carlson_x(i, 1, Sw, Sr1, Dw, false);
      if (form.carlson_line) {
        // The aqueous line beyond the end point of state 13 takes the gas residual for both
        // neighbouring residuals.
        const double Sr3 = R.SRESID(i, 3, 1);
        continued_power_law(i, 1, x, EPS10, [&] { return straight_line(R.RPEND(i, 1, 1), Sw, Sr3 + Sr3); });
      } else {
        power_law(i, 1, x, EPS10);
      }
      break;
    }
    case 3: {
      if (!form.ls_rule) {
        power_law(i, 1, normalized(Sw - Sr1, Dw), EPS10);
        break;
      }
      const double x = std::min(1.0, std::max(0.0, normalized(Sw - Sr1, Dw)));
      const double kr0 = R.RPEND(i, 1, 1), n = R.RPEXP(i, 1, 1);
      const double k2 = kr0 * pow_law(x, n);
      const double k3 =
          form.four_phase ? kr0 / R.PR12P3P * pow_law(x, n / R.E12P3P) : R.PR12P3P * pow_law(x, R.E12P3P);
      R.SNORM(i, 1, 1) = x;
      BLOCKSTATE.RELPRM(i, 1) = ls_water_rule(i, Sw, gas_saturation(i), k2, k3);
      break;
    }
    default:
      break;
  }
}

/// The gas of block i on the range Dg; `limit_to_s` limits the Carlson free gas to the saturation.
void gas(int i, double Dg, bool limit_to_s, double EPS10) {
  auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const double Sg = SAT(i, 3), Sr3 = R.SRESID(i, 3, 1);
  const auto beyond = [&] { return by_ioil(R.P3RW(i), Sg, R.S1RW(i) + R.S2RW2(i)); };
  switch (R.IHYSTPH(3)) {
    case 0:
      continued_power_law(i, 3, normalized(Sg - Sr3, Dg), EPS10, beyond);
      break;
    case 1:
      continued_power_law(i, 3, carlson_x(i, 3, Sg, Sr3, Dg, limit_to_s), EPS10, beyond);
      break;
    case 3: {
      const double kr0 = R.RPEND(i, 3, 1), n = R.RPEXP(i, 3, 1);
      const auto kd = [&](double S) {
        return kr0 * pow_law(std::min(1.0, std::max(0.0, normalized(S - Sr3, Dg))), n);
      };
      // Plain Land trapping: the modifier HYSTB3 is the Carlson gas's and QVKR3P's.
      BLOCKSTATE.RELPRM(i, 3) = ls_gas_rule(i, SAT(i, 1), SAT(i, 2), Sg, 0.0, kd);
      break;
    }
    default:
      break;
  }
}

/// The oil of block i on the Fayers-Matthews residual Som over D. Digit 0: rule E with the line whose
/// residuals are `line_residuals` when `continued`, else rule P; digit 1: the Carlson rule, then P.
void fm_oil(int i, double Som, double D, bool continued, double line_residuals, bool limit_to_s,
            double EPS10) {
  auto& R = RELPERM;
  const double So = BLOCKSTATE.SAT(i, 2);
  switch (R.IHYSTPH(2)) {
    case 0: {
      const double x = normalized(So - Som, D);
      if (continued)
        continued_power_law(i, 2, x, EPS10,
                            [&] { return straight_line(R.RPEND(i, 2, 1), So, line_residuals); });
      else
        power_law(i, 2, x, EPS10);
      break;
    }
    case 1:
      power_law(i, 2, carlson_x(i, 2, So, Som, D, limit_to_s), EPS10);
      break;
    default:
      break;
  }
}

/// The second liquid of block i over D; beyond its end point the line with `line_residuals`.
void second_liquid(int i, double D, double line_residuals, double EPS10) {
  const auto& R = RELPERM;
  const int NP = COMPONENTS.NP;
  const double S4 = BLOCKSTATE.SAT(i, NP);
  const double x = std::max(EPS10, normalized(S4 - R.SRESID(i, NP, 1), D));
  continued_power_law(i, NP, x, EPS10, [&] { return by_ioil(R.RPEND(i, NP, 1), S4, line_residuals); });
}

/// Stone II oil of state 123: the oil-water and oil-gas curves (KRPAIR slots 1 and 2) combined with
/// the water and gas relative permeabilities of the call. An oil end point of 0 leaves no oil flow.
void stone2_oil(int i, double EPS10) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const double Sr1 = R.SRESID(i, 1, 1), Sr2 = R.SRESID(i, 2, 1), Sr22 = R.SRESID(i, 2, 2);
  const double Sr3 = R.SRESID(i, 3, 1);
  const auto clamp = [&](double x) { return std::min(1.0, std::max(EPS10, x)); };
  const double x1 = clamp(normalized(1.0 - SAT(i, 1) - Sr2, 1.0 - Sr1 - Sr2));
  const double x2 = clamp(normalized(1.0 - SAT(i, 3) - Sr1 - Sr22, 1.0 - Sr1 - Sr3 - Sr22));
  R.SNORM(i, 2, 1) = x1;
  R.SNORM(i, 2, 2) = x2;
  const double krow = R.RPEND(i, 2, 1) * pow_law(x1, R.RPEXP(i, 2, 1));
  const double krog = R.RPEND(i, 2, 2) * pow_law(x2, R.RPEXP(i, 2, 2));
  R.KRPAIR(i, 2, 1) = krow;
  R.KRPAIR(i, 2, 2) = krog;
  const double kro0 = R.RPEND(i, 2, 1), krw = RELPRM(i, 1), krg = RELPRM(i, 3);
  RELPRM(i, 2) = kro0 != 0.0 ? kro0 * ((krow / kro0 + krw) * (krog / kro0 + krg) - krw - krg) : 0.0;
}

constexpr AqueousForm TWO_PHASE_WATER{false, false, true};
constexpr AqueousForm GAS_WATER{false, true, true};
constexpr AqueousForm SECOND_LIQUID_WATER{false, false, false};
constexpr AqueousForm FOUR_SLOT_WATER{true, false, true};

/// One block of phase-state code `code` in model 2 or 3. A state whose residuals fill the pore space
/// (D <= 0) is left alone: no value, no move of the path state.
void hysteresis_block(int i, int code, int model, double EPS10) {
  const auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NP = COMPONENTS.NP;
  const double Sr1 = R.SRESID(i, 1, 1);
  switch (code) {
    case 12: {
      const double Sr2 = R.SRESID(i, 2, 1), D = 1.0 - Sr1 - Sr2;
      if (D <= 0.0) return;
      aqueous(i, D, TWO_PHASE_WATER, EPS10);
      if (R.IHYSTPH(2) == 0) power_law(i, 2, normalized(SAT(i, 2) - Sr2, D), EPS10);
      if (R.IHYSTPH(2) == 1) power_law(i, 2, carlson_x(i, 2, SAT(i, 2), Sr2, D, true), EPS10);
      return;
    }
    case 13: {
      const double D = 1.0 - Sr1 - R.SRESID(i, 3, 1);
      if (D <= 0.0) return;
      aqueous(i, D, GAS_WATER, EPS10);
      gas(i, D, true, EPS10);
      return;
    }
    case 14: {
      const double D = 1.0 - Sr1 - R.SRESID(i, NP, 1);
      if (D <= 0.0) return;
      aqueous(i, D, SECOND_LIQUID_WATER, EPS10);
      // No oil in the state: its residual against gas is none.
      second_liquid(i, D, Sr1, EPS10);
      return;
    }
    case 123: {
      const double Sr2 = R.SRESID(i, 2, 1), Sr22 = R.SRESID(i, 2, 2), Sr3 = R.SRESID(i, 3, 1);
      const double D = 1.0 - Sr1 - Sr2 - Sr3;
      if (D <= 0.0) return;
      const double Som = fm_residual_oil(i, SAT(i, 3));
      if (model == 3) {
        // One mobile range for the three phases; the oil line beyond its end point takes the gas
        // residual as the residual of the outer hydrocarbon phase.
        aqueous(i, D, TWO_PHASE_WATER, EPS10);
        fm_oil(i, Som, D, true, Sr1 + Sr3, true, EPS10);
        gas(i, D, true, EPS10);
        return;
      }
      aqueous(i, 1.0 - Sr1 - Sr2, TWO_PHASE_WATER, EPS10);
      gas(i, 1.0 - Sr1 - Sr22 - Sr3, true, EPS10);
      if (R.IHYSTPH(2) == 0)
        stone2_oil(i, EPS10);
      else
        fm_oil(i, Som, D, false, 0.0, true, EPS10);
      return;
    }
    case 124: {
      const double Sr2 = R.SRESID(i, 2, 1), D = 1.0 - Sr1 - Sr2 - R.SRESID(i, NP, 1);
      if (D <= 0.0) return;
      aqueous(i, D, FOUR_SLOT_WATER, EPS10);
      // The second liquid takes the place of the gas in the residual oil.
      fm_oil(i, fm_residual_oil(i, SAT(i, NP)), D, false, 0.0, false, EPS10);
      second_liquid(i, D, Sr1 + Sr2, EPS10);
      return;
    }
    case 134: {
      const double D = 1.0 - Sr1 - R.SRESID(i, 3, 1) - R.SRESID(i, NP, 1);
      if (D <= 0.0) return;
      aqueous(i, D, FOUR_SLOT_WATER, EPS10);
      gas(i, D, false, EPS10);
      // No oil in the state: its residual against gas is none.
      second_liquid(i, D, Sr1, EPS10);
      return;
    }
    case 1234: {
      const double Sr4 = R.SRESID(i, NP, 1);
      const double D = 1.0 - Sr1 - R.SRESID(i, 2, 1) - R.SRESID(i, 3, 1) - Sr4;
      if (D <= 0.0) return;
      aqueous(i, D, FOUR_SLOT_WATER, EPS10);
      fm_oil(i, fm_residual_oil(i, SAT(i, 3)), D, true, Sr4 + Sr1, false, EPS10);
      gas(i, D, false, EPS10);
      second_liquid(i, D, Sr1 + R.SRESID(i, 2, 2), EPS10);
      return;
    }
    default:
      return;
  }
}

/// The curve stages of one group in model 2 or 3, in increasing block order.
void hysteresis_curves(int group, int model) {
  const double EPS10 = CONSTANTS.EPS10;
  hysteresis_group_blocks(group, [&](int i, int code) { hysteresis_block(i, code, model, EPS10); });
}

void stone2_curves(int group) {
  hysteresis_curves(group, 2);
}
void fm_curves(int group) {
  hysteresis_curves(group, 3);
}

/// One call of model 2 or 3: the reversal labels blanked for the monitor rows of this call, then the
/// Corey frame with the model's curve stages and the capillary pressure of the four-phase second
/// liquid, which touches only the blocks of code 1234 and so may follow the last group.
void hysteresis_model(CurveStages curves) {
  blank_reversal_labels();
  relperm_clear_and_codes();
  relperm_tensions_and_scale();
  relperm_groups(curves);
  if (COMPONENTS.NP > 3 && RELPERM.ICPRES > 0) second_liquid_capillary_pressure();
  relperm_final_pass();
  relperm_monitor();
}

}  // namespace

/// Capillary pressure of the second liquid of state 1234 against the oil (ICPRES > 0; PCAP written
/// when ICPRES = 1): the oil's residual weighted between water and the second liquid by the second
/// liquid's share, then the ratio of the two mobile saturations.
void second_liquid_capillary_pressure() {
  auto& R = RELPERM;
  auto& PCAP = BLOCKSTATE.PCAP;
  auto& f = BLOCKSTATE.BWORKRP;
  auto& PWORK2 = BLOCKSTATE.PWORK2;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& BWORK1 = BLOCKSTATE.BWORK1;
  const auto& IFTPH = BLOCKSTATE.IFTPH;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPC = R.EPC;
  const bool write_pc = R.ICPRES == 1;
  for (int i = 1; i <= NB; ++i) {
    if (IPHIND(i) != 1234) continue;
    const double room = 1.0 - R.SRESID(i, 1, 1) - R.SRESID(i, 2, 2);
    f(i) = room > 0.0 ? std::min(1.0, std::max(0.0, SAT(i, NP) / room)) : 1.0;
    PWORK2(i, 1) = (1.0 - f(i)) * R.SRESID(i, 2, 1) + f(i) * R.SRESID(i, 2, 2);
    const double so = std::min(1.0, std::max(0.0, SAT(i, 2) - PWORK2(i, 1)));
    const double s4 = std::min(1.0, std::max(0.0, SAT(i, NP) - R.SRESID(i, NP, 1)));
    R.SNORM(i, 2, 1) = so;
    R.SNORM(i, NP, 1) = s4;
    if (write_pc && s4 > 0.0) PCAP(i, NP) = BWORK1(i) * IFTPH(i, NP) * pow_law(s4 / (so + s4), EPC);
  }
}

void RELPERM_STONE2_HYST() {
  hysteresis_model(stone2_curves);
}

void RELPERM_FM_HYST() {
  hysteresis_model(fm_curves);
}

}  // namespace mrx
