// HYSTINIT: the Land constants, the phase-state codes and the first saturation-path state of the
// hysteresis models, from the saturations at the start of the run (a new run or a restart alike).
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/power.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "rockfluid/qvkr3p_curve.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// The error block of HYSTINIT: banner, reason, value.
constexpr const char* HYSTINIT_ERROR =
    "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE HYSTINIT DUE TO' 1X A / 7X F9.5";

constexpr const char* IMPROPER_RESIDUAL[3] = {"IMPROPER WATER RESIDUAL DEFINITION",
                                              "IMPROPER OIL RESIDUAL DEFINITION",
                                              "IMPROPER GAS RESIDUAL DEFINITION"};

/// The residual of phase p that HYSTINIT checks, as the deck names it: the Corey-type sets, then QVKR3P.
constexpr const char* CHECKED_RESIDUAL[2][3] = {{"S1RW", "S2RW2", "S3RW"}, {"SR1W3", "SR2W3", "SR3W1"}};
constexpr const char* CRITICAL_SATURATION[3] = {"S1C", "S2C", "S3C"};

/// The error block, then the stop naming the deck value `item` that caused it.
[[noreturn]] void refuse(const char* reason, double value, const char* item) {
  write_fmt(ECHO_UNIT, HYSTINIT_ERROR, reason, fitted(value));
  stop_for_item(item);
}

/// The residuals of phase p in block i that a Land constant takes: the one checked against the
/// critical saturation and the one in the constant.
struct LandResiduals {
  double checked;
  double used;
};

LandResiduals land_residuals(int i, int p, bool qv_sets) {
  const auto& R = RELPERM;
  if (qv_sets) {
    // Two-phase sets of QVKR3P, phase p against phase q: SRW2P(i,p,q).
    const auto& S = R.SRW2P;
    if (p == 1) return {S(i, 1, 3), std::max(S(i, 1, 2), S(i, 1, 3))};
    if (p == 2) return {S(i, 2, 3), std::max(S(i, 2, 1), S(i, 2, 3))};
    return {S(i, 3, 1), std::max(S(i, 3, 1), S(i, 3, 2))};
  }
  if (p == 1) return {R.S1RW(i), R.S1RW(i)};
  if (p == 2) return {R.S2RW2(i), std::max(R.S2RW1(i), R.S2RW2(i))};
  return {R.S3RW(i), R.S3RW(i)};
}

/// Land constants C = 1/Sr - 1/(1 - SjC - SkC) of every block and hysteresis phase (Sj, Sk the two
/// other phases); the Jerauld model's gas constant 1/SGRMAX - 1. A residual not above the critical
/// saturation, and critical saturations of the other phases that leave no saturation range, stop
/// the run at the first block and phase that shows them (phase by phase, block by block).
void land_constants() {
  auto& R = RELPERM;
  const int NB = GRID.NB, IPERM = R.IPERM;
  if (IPERM == 6) {
    if (NB > 0 && !(R.SGRMAX > 0.0)) refuse("IMPROPER MAX GAS RESIDUAL DEFINITION", R.SGRMAX, "SGRMAX");
    for (int i = 1; i <= NB; ++i) R.CLAND(i, 3) = 1.0 / R.SGRMAX - 1.0;
    return;
  }
  const bool qv_sets = IPERM == 7;
  if (!(IPERM >= 1 && IPERM <= 5) && !qv_sets) return;
  for (int p = 1; p <= 3; ++p) {
    if (R.IHYSTPH(p) == 0) continue;
    const int j = p % 3 + 1, k = (p + 1) % 3 + 1;
    const double range = 1.0 - R.SC(j) - R.SC(k);
    for (int i = 1; i <= NB; ++i) {
      const LandResiduals r = land_residuals(i, p, qv_sets);
      if (!(r.checked > R.SC(p)))
        refuse(IMPROPER_RESIDUAL[p - 1], r.checked, CHECKED_RESIDUAL[qv_sets][p - 1]);
      if (!(range > 0.0))
        refuse("IMPROPER CRITICAL SATURATION DEFINITION", R.SC(j) + R.SC(k), CRITICAL_SATURATION[j - 1]);
      R.CLAND(i, p) = 1.0 / r.used - 1.0 / range;
    }
  }
}

/// The normalising denominator of block i by its phase-state code (1 minus the low-number residuals
/// of its phases; the QVKR3P sets have no water residual of their own and no fourth phase). False
/// for a code without one.
bool code_denominator(int i, bool qv_sets, double& d) {
  const auto& R = RELPERM;
  const int code = BLOCKSTATE.IPHIND(i);
  if (qv_sets) {
    const auto& S = R.SRW2P;
    if (code == 12)
      d = 1.0 - S(i, 1, 1) - S(i, 2, 1);
    else if (code == 13)
      d = 1.0 - S(i, 1, 1) - S(i, 3, 1);
    else if (code == 123)
      d = 1.0 - S(i, 1, 1) - S(i, 2, 1) - S(i, 3, 1);
    else
      return false;
    return true;
  }
  const double w = R.S1RW(i), o = R.S2RW1(i), g = R.S3RW(i), l = R.S4RW1(i);
  switch (code) {
    case 12:
      d = 1.0 - w - o;
      return true;
    case 13:
      d = 1.0 - w - g;
      return true;
    case 14:
      d = 1.0 - w - l;
      return true;
    case 123:
      d = 1.0 - w - o - g;
      return true;
    case 124:
      d = 1.0 - w - o - l;
      return true;
    case 134:
      d = 1.0 - w - g - l;
      return true;
    case 1234:
      d = 1.0 - w - o - g - l;
      return true;
    default:
      return false;
  }
}

/// SNORMD takes the normalising denominator of block i; a block whose code has none leaves it as it
/// was. False for such a block.
bool carry_denominator(int i, bool qv_sets) {
  double d = 0.0;
  if (!code_denominator(i, qv_sets, d)) return false;
  RELPERM.SNORMD = d;
  return true;
}

/// The normalized gas saturation of block i over its code's denominator (carried in SNORMD), limited
/// to [0, 1]; a block whose code has no denominator has no mobile gas.
double initial_gas_normalized(int i, double Sg, bool qv_sets) {
  auto& R = RELPERM;
  if (!carry_denominator(i, qv_sets)) return 0.0;
  const double Sgr = qv_sets ? R.SRW2P(i, 3, 1) : R.S3RW(i);
  const double s = R.SNORMD > CONSTANTS.EPS8 ? (Sg - Sgr) / R.SNORMD : 0.0;
  return std::min(1.0, std::max(0.0, s));
}

/// The gas curve of QVKR3P (against oil, low set) at the normalized saturation s.
double qv_gas_curve(int i, double s) {
  const auto& R = RELPERM;
  return qv_curve(R.PRW2P(i, 3, 2), R.C1W2P(i, 3, 2), R.C2W2P(i, 3, 2), s, CONSTANTS.EPS8);
}

/// The reduction factor (Sc / S)^a of a path that turns at the companion saturation S; 1 when S does
/// not exceed its critical saturation Sc.
double reduction_factor(double Sc, double S, double a) {
  return S > Sc ? pow_law(Sc / S, a) : 1.0;
}

}  // namespace

void HYSTINIT() {
  auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NB = GRID.NB, NP = COMPONENTS.NP, IPERM = R.IPERM;
  // Without a gas slot the gas saturation is 0.
  const auto Sg = [&](int i) { return NP >= 3 ? SAT(i, 3) : 0.0; };

  if (R.ILAND == 0) land_constants();
  phase_state_codes();

  // Larsen-Skauge water: the previous saturations (water in SATTURN(i,1), gas in SGTURN) and the gas
  // at both water turns.
  if (R.IHYSTPH(1) == 3) {
    R.SGMAXLS = 1.0 - R.SC(1) - R.SC(2);
    for (int i = 1; i <= NB; ++i) {
      R.SGTURN(i) = R.SGTURNW(i) = R.SGTURNW0(i) = Sg(i);
      R.SATTURN(i, 1) = SAT(i, 1);
    }
  }
  // Larsen-Skauge gas: every block starts on its primary drainage curve, from its initial gas (the
  // turning saturation, the gas column of SATTURN) with the water there: the curve in effect is kd
  // itself, unreduced (LSFACT 1) and from no earlier turn (KRGREV = KRGSTART = 0), so that the first
  // evaluation gives kd at the initial gas and a first rise follows kd, in every model alike. SNORMD
  // follows the blocks' denominators.
  if (R.IHYSTPH(3) == 3) {
    for (int i = 1; i <= NB; ++i) {
      R.LSFACT(i) = 1.0;
      R.KRGREV(i) = R.KRGSTART(i) = 0.0;
      R.SWTURN(i) = SAT(i, 1);
      R.SATTURN(i, 3) = Sg(i);
    }
    if (IPERM != 6)
      for (int i = 1; i <= NB; ++i) carry_denominator(i, IPERM == 7);
  } else if (R.IHYSTPH(3) == 1 && IPERM == 6) {
    for (int i = 1; i <= NB; ++i) R.SATTURN(i, 3) = Sg(i);
  }
  // QVHYST paths of water and oil (companions oil and gas), then of gas (companion water).
  for (int p = 1; p <= 2; ++p) {
    if (R.IHYSTPH(p) != 4) continue;
    const int o = p + 1;
    for (int i = 1; i <= NB; ++i) {
      const double So = o == 3 ? Sg(i) : SAT(i, o);
      R.QVSEXT(i, p) = R.QVSREV(i, p) = SAT(i, p);
      R.QVSOTH(i, p) = So;
      R.QVTRAPF(i, p) = reduction_factor(R.SC(o), So, R.HYSTA(p));
    }
  }
  if (R.IHYSTPH(3) == 4) {
    for (int i = 1; i <= NB; ++i) {
      R.QVSEXT(i, 3) = R.QVSREV(i, 3) = Sg(i);
      R.QVSOTH(i, 3) = SAT(i, 1);
      R.QVTRAPF(i, 3) = reduction_factor(R.SC(1), SAT(i, 1), R.HYSTA(3));
      R.KRREV(i, 3) = qv_gas_curve(i, initial_gas_normalized(i, Sg(i), true));
    }
  }
}

}  // namespace mrx
