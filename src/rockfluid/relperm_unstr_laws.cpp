// The curve stages of the element grids' relative-permeability routine by model code:
//  1 the Corey curves of the Cartesian grids;
//  2 the same normalization and curves with Stone's second method for the middle phase;
//  3 the deck's low-number curves on the weighted three-phase residual of the middle phase, the middle
//    phase from the mixing exponents and weight (all zero: its end point wherever it is mobile);
//  4 power laws on the weighted residual oil, with the low-number set and a stop on a normalized
//    saturation above 1 + 1e-10;
//  5 the Burdine form for the hydrocarbon phases, with the straight line to 1 above their range.
// A normalization over a range of 0 or less gives a normalized saturation of 0.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/format.hpp"
#include "core/power.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"

namespace mrx {

namespace {

inline double clamp01(double x) {
  return std::min(1.0, std::max(0.0, x));
}

/// RPEND(i,p,1) s^RPEXP(i,p,1), 0 unless s > 1e-10.
inline double power_law(int i, int p, double s, double EPS10) {
  const auto& R = RELPERM;
  return s > EPS10 ? R.RPEND(i, p, 1) * pow_law(s, R.RPEXP(i, p, 1)) : 0.0;
}

/// The Burdine form on the slot-1 parameters of phase p.
inline double burdine_law(int i, int p, double s) {
  const auto& R = RELPERM;
  return burdine(R.RPEND(i, p, 1), s, R.RPEXP(i, p, 1));
}

/// The straight line of an outer phase p (3 or NP) above its range: from its low-number end point to
/// 1 at a saturation of 1.
inline double above_range(int i, int p) {
  const auto& R = RELPERM;
  const double P = p == 3 ? R.P3RW(i) : R.P4RW(i);
  return line_to_one(P, BLOCKSTATE.SAT(i, p), R.S1RW(i) + R.S2RW2(i));
}

/// The phases of a three-phase group: the middle phase m and the outer phase q.
struct Triple {
  int m;
  int q;
};

Triple triple(int group) {
  const int NP = COMPONENTS.NP;
  if (group == 124) return {2, NP};
  if (group == 134) return {NP, 3};
  return {2, 3};
}

// ---------------------------------------------------------------------------------------------------
// Model 2.

/// The middle phase by Stone's second method on the model-1 curves against water (krow) and the outer
/// phase (krog): kro0 ((krow/kro0 + krw)(krog/kro0 + krg) - krw - krg), kro0 the end point against
/// water (0 for an end point of 0 or less); then the liquid split of code 1234.
void stone2_middle(int group) {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& R = RELPERM;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const Triple t = triple(group);
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double kro0 = R.RPEND(i, t.m, 1);
    const double krw = RELPRM(i, 1), krg = RELPRM(i, t.q);
    const double krow = R.KRPAIR(i, t.m, 1), krog = R.KRPAIR(i, t.m, 2);
    RELPRM(i, t.m) = kro0 > 0.0 ? kro0 * ((krow / kro0 + krw) * (krog / kro0 + krg) - krw - krg) : 0.0;
  }
  if (group == 123) split_liquid_1234();
}

// ---------------------------------------------------------------------------------------------------
// Model 3.

/// The mixing exponents and weight of model 3 (zero for the whole run).
struct Mixing {
  double e1, e2, ew, eg, w;
};

inline Mixing mixing(int i) {
  const auto& R = RELPERM;
  return {R.RPWORK1(i), R.RPWORK2(i), R.RPWORK3(i), R.RPWORK4(i), R.RPWORK5(i)};
}

/// Code 12 oil of model 3: ((1 - w) B + w A W) P2RW with A = S2*^e1, B = S2*^e2 (S2* > 1e-10),
/// W = (1 - S1*)^ew (S1* < 1).
void fm_two_phase_oil() {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& R = RELPERM;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const double EPS10 = CONSTANTS.EPS10;
  for (int i = 1; i <= NB; ++i) {
    if (IPHIND(i) != 12) continue;
    const Mixing x = mixing(i);
    const double o = R.SNORM(i, 2, 1), w = R.SNORM(i, 1, 1);
    const double A = o > EPS10 ? pow_law(o, x.e1) : 0.0, B = o > EPS10 ? pow_law(o, x.e2) : 0.0;
    const double W = w < 1.0 ? pow_law(1.0 - w, x.ew) : 0.0;
    RELPRM(i, 2) = ((1.0 - x.w) * B + x.w * A * W) * R.P2RW(i);
  }
}

/// Three-phase groups of model 3, on the deck's low-number residuals, end points and exponents.
void fm_three_phase(int group) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const double EPS10 = CONSTANTS.EPS10;
  const Triple t = triple(group);
  const bool oil_middle = t.m == 2, gas_outer = t.q == 3;
  for (int i = 1; i <= NB; ++i) {
    if (!in_group(IPHIND(i), group)) continue;
    const double S1 = SAT(i, 1), Sq = SAT(i, t.q);
    const double SmW1 = oil_middle ? R.S2RW1(i) : R.S4RW1(i), SmW2 = oil_middle ? R.S2RW2(i) : R.S4RW2(i);
    const double SqW = gas_outer ? R.S3RW(i) : R.S4RW1(i);
    const double Pq = gas_outer ? R.P3RW(i) : R.P4RW(i), Eq = gas_outer ? R.E3W(i) : R.E4W1(i);
    const double Pm = oil_middle ? R.P2RW(i) : R.P4RW(i);
    const double Srm = weighted_residual(R.S1RW(i), SmW1, SmW2, Sq);
    const double range = 1.0 - R.S1RW(i) - Srm - SqW;
    const double f = range > 0.0 ? 1.0 / range : 0.0;
    const double W = clamp01((S1 - R.S1RW(i)) * f);
    const double O = clamp01((1.0 - S1 - Sq - Srm) * f);
    const double F = clamp01((Sq - SqW) * f);
    R.SNORM(i, 1, 1) = W;
    R.SNORM(i, t.m, 1) = O;
    R.SNORM(i, t.q, 1) = F;
    RELPRM(i, 1) = W > EPS10 ? R.P1RW(i) * pow_law(W, R.E1W(i)) : 0.0;
    RELPRM(i, t.q) = F > EPS10 ? Pq * pow_law(F, Eq) : 0.0;
    const Mixing x = mixing(i);
    const double A = O > EPS10 ? pow_law(O, x.e1) : 0.0, B = O > EPS10 ? pow_law(O, x.e2) : 0.0;
    const double Tw = W < 1.0 ? pow_law(1.0 - W, x.ew) : 0.0;
    const double Tf = F < 1.0 ? pow_law(1.0 - F, x.eg) : 0.0;
    RELPRM(i, t.m) = (x.w * A * Tw + (1.0 - x.w) * B * Tf) * Pm;
  }
  if (group == 123) split_liquid_1234();
}

// ---------------------------------------------------------------------------------------------------
// Models 4 and 5: the phases of a three-phase code in their order, the outer phases around the oil.

struct CodePhases {
  int n;       ///< phases of the code
  int p[4];    ///< the phases in increasing order (NP for the second liquid)
  bool oil;    ///< the oleic phase is present
  int nouter;  ///< outer phases (3 and/or NP; for code 134 the gas)
  int outer[2];
};

CodePhases code_phases(int code) {
  const int NP = COMPONENTS.NP;
  switch (code) {
    case 123:
      return {3, {1, 2, 3, 0}, true, 1, {3, 0}};
    case 124:
      return {3, {1, 2, NP, 0}, true, 1, {NP, 0}};
    case 134:
      return {3, {1, 3, NP, 0}, false, 1, {3, 0}};
    default:
      return {4, {1, 2, 3, NP}, true, 2, {3, NP}};
  }
}

/// The label of phase p of a code in the stop records of model 4.
std::string_view phase_label(int code, int p) {
  const int NP = COMPONENTS.NP;
  if (code == 124) return p == 1 ? "phase 1" : p == 2 ? "phase 2" : "phase NP";
  if (p == NP && NP > 3) return "Phase NP";
  if (code == 134 && p == 3) return "Phaes 3";
  return p == 1 ? "Phase 1" : p == 2 ? "Phase 2" : "Phase 3";
}

/// Model 4 normalized saturations of block i of a three-phase code into SNORM(.,.,1): water and the
/// outer phases over 1 - Sr1 - Sr21 - sum Srq (code 134: 1 - Sr1 - Sr3 - Sr41), the oil on the
/// weighted residual Som of the outer saturation over 1 - Sr1 - Som - sum Srq.
void burdine_power_norms(int i, const CodePhases& c) {
  auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const int NP = COMPONENTS.NP;
  const double Sr1 = R.SRESID(i, 1, 1);
  double outer_res = 0.0;
  for (int k = 0; k < c.nouter; ++k) outer_res += R.SRESID(i, c.outer[k], 1);
  // The saturation that weights the residual oil: gas, or the second liquid of code 124.
  const double outer_sat = SAT(i, c.outer[0]);
  const double D =
      c.oil ? 1.0 - Sr1 - R.SRESID(i, 2, 1) - outer_res : 1.0 - Sr1 - outer_res - R.SRESID(i, NP, 1);
  for (int k = 0; k < c.n; ++k) {
    const int p = c.p[k];
    if (p == 2) {
      const double Som = weighted_residual(R.S1RW(i), R.S2RW1(i), R.S2RW2(i), outer_sat);
      R.SNORM(i, 2, 1) = normalized(SAT(i, 2) - Som, 1.0 - Sr1 - Som - outer_res);
    } else {
      R.SNORM(i, p, 1) = normalized(SAT(i, p) - R.SRESID(i, p, 1), D);
    }
  }
}

/// Model 4, three-phase groups: the low-number set again, then power laws of the normalized
/// saturations; a normalized saturation above 1 + 1e-10 stops the run.
void burdine_power_three_phase(int group) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  corey_low_number_parameters(group);
  if (group == 123 && NP > 3)
    for (int i = 1; i <= NB; ++i) {
      if (IPHIND(i) != 1234) continue;
      R.SRESID(i, NP, 1) = std::min(SAT(i, NP), R.S4RW1(i));
      R.RPEND(i, NP, 1) = R.P4RW(i);
      R.RPEXP(i, NP, 1) = R.E4W1(i);
    }
  for (int i = 1; i <= NB; ++i) {
    const int code = IPHIND(i);
    if (!in_group(code, group)) continue;
    const CodePhases c = code_phases(code);
    burdine_power_norms(i, c);
    for (int k = 0; k < c.n; ++k) {
      const int p = c.p[k];
      double s = R.SNORM(i, p, 1);
      if (s < EPS10) s = R.SNORM(i, p, 1) = 0.0;
      if (s > 1.0 + EPS10) {
        write_list(CONSOLE, "i_rp=2 should not cause this problem");
        write_list(CONSOLE, "indph", i, code);
        write_list(CONSOLE, phase_label(code, p), s);
        stop_run();
      }
      RELPRM(i, p) = R.RPEND(i, p, 1) * pow_law(s, R.RPEXP(i, p, 1));
    }
  }
}

/// Model 4, codes 13 and 14: above its range (IOIL != 0) the outer phase takes the straight line.
void burdine_power_two_phase(int group) {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const int q = group == 13 ? 3 : COMPONENTS.NP;
  for (int i = 1; i <= NB; ++i)
    if (IPHIND(i) == group && RELPERM.SNORM(i, q, 1) > 1.0) RELPRM(i, q) = above_range(i, q);
}

/// Model 5, three-phase groups.
void burdine_three_phase(int group) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP, IOIL = EOSOPTS.IOIL;
  const double EPS10 = CONSTANTS.EPS10;
  for (int i = 1; i <= NB; ++i) {
    const int code = IPHIND(i);
    if (!in_group(code, group)) continue;
    const CodePhases c = code_phases(code);
    const double Sr1 = R.SRESID(i, 1, 1);
    if (!c.oil) {
      // Code 134: gas outside the second liquid.
      const double Sr3 = R.SRESID(i, 3, 1), Sr4 = R.SRESID(i, NP, 1);
      const double s1 = clamp01(normalized(SAT(i, 1) - Sr1, 1.0 - Sr1 - Sr4));
      const double s3 = std::max(0.0, normalized(SAT(i, 3) - Sr3, 1.0 - Sr1 - Sr3 - Sr4));
      const double s4 = std::max(0.0, normalized(SAT(i, NP) - Sr4, 1.0 - Sr1 - Sr4));
      R.SNORM(i, 1, 1) = s1;
      R.SNORM(i, 3, 1) = s3;
      R.SNORM(i, NP, 1) = s4;
      RELPRM(i, 1) = power_law(i, 1, s1, EPS10);
      for (const int p : {3, NP}) {
        const double s = R.SNORM(i, p, 1);
        if (s > EPS10 && s <= 1.0)
          RELPRM(i, p) = burdine_law(i, p, s);
        else if (s > 1.0 && IOIL == 1)
          RELPRM(i, p) = above_range(i, p);
        else if (s > 1.0 && IOIL == 0)
          RELPRM(i, p) = R.RPEND(i, p, 1);
      }
      continue;
    }
    const double Sr21 = R.SRESID(i, 2, 1);
    double G = 0.0;
    for (int k = 0; k < c.nouter; ++k) G += SAT(i, c.outer[k]);
    const double Som = weighted_residual(R.S1RW(i), R.S2RW1(i), R.S2RW2(i), G);
    const double s1 = clamp01(normalized(SAT(i, 1) - Sr1, 1.0 - Sr1 - Sr21));
    const double s2 = clamp01(normalized(SAT(i, 2) - Som, 1.0 - Sr1 - Som));
    R.SNORM(i, 1, 1) = s1;
    R.SNORM(i, 2, 1) = s2;
    RELPRM(i, 1) = power_law(i, 1, s1, EPS10);
    if (s2 >= 1.0)
      RELPRM(i, 2) = R.RPEND(i, 2, 1);
    else if (s2 > EPS10)
      RELPRM(i, 2) = burdine_law(i, 2, s2);
    for (int k = 0; k < c.nouter; ++k) {
      const int p = c.outer[k];
      const double Srp = R.SRESID(i, p, 1);
      const double s = std::max(0.0, normalized(SAT(i, p) - Srp, 1.0 - Sr1 - Sr21 - Srp));
      R.SNORM(i, p, 1) = s;
      if (s > 1.0)
        RELPRM(i, p) = above_range(i, p);
      else if (s > EPS10)
        RELPRM(i, p) = burdine_law(i, p, s);
    }
  }
}

/// Model 5, codes 12, 13 and 14 with hydrocarbon phase q.
void burdine_two_phase(int group) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, IOIL = EOSOPTS.IOIL;
  const double EPS10 = CONSTANTS.EPS10;
  const int q = group == 12 ? 2 : group == 13 ? 3 : COMPONENTS.NP;
  const bool upper = q == 2 || IOIL == 0;
  for (int i = 1; i <= NB; ++i) {
    if (IPHIND(i) != group) continue;
    const double S1 = SAT(i, 1), Sq = SAT(i, q);
    const double Sr1 = R.SRESID(i, 1, 1), Srq = R.SRESID(i, q, 1);
    double s1 = std::max(0.0, normalized(S1 - Sr1, 1.0 - Sr1 - Srq));
    double sq = std::max(0.0, normalized(Sq - Srq, 1.0 - Sr1 - Srq));
    if (upper) {
      s1 = std::min(1.0, s1);
      sq = std::min(1.0, sq);
    }
    R.SNORM(i, 1, 1) = s1;
    R.SNORM(i, q, 1) = sq;
    RELPRM(i, 1) = power_law(i, 1, s1, EPS10);
    if (q == 2) {
      if (sq >= 1.0)
        RELPRM(i, 2) = R.RPEND(i, 2, 1);
      else if (sq > EPS10)
        RELPRM(i, 2) = burdine_law(i, 2, sq);
      continue;
    }
    if (sq > EPS10 && sq <= 1.0) RELPRM(i, q) = power_law(i, q, sq, EPS10);
    if (IOIL != 1) continue;
    // With IOIL = 1 both again over the ranges of the oleic residual, without bounds.
    const double Sr21 = R.SRESID(i, 2, 1);
    const double t1 = normalized(S1 - Sr1, 1.0 - Sr1 - Sr21);
    const double tq = normalized(Sq - Srq, 1.0 - Sr1 - Sr21 - Srq);
    R.SNORM(i, 1, 1) = t1;
    R.SNORM(i, q, 1) = tq;
    if (t1 > EPS10) RELPRM(i, 1) = power_law(i, 1, t1, EPS10);
    if (tq > 1.0)
      RELPRM(i, q) = above_range(i, q);
    else if (tq > EPS10)
      RELPRM(i, q) = burdine_law(i, q, tq);
  }
}

}  // namespace

void unstr_curves(int group, int IPERM) {
  const bool three_phases = group > 100;
  switch (IPERM) {
    case 1:
      corey_curves(group);
      return;
    case 2:
      corey_curves(group);
      if (three_phases) stone2_middle(group);
      return;
    case 3:
      if (three_phases) {
        fm_three_phase(group);
        return;
      }
      corey_curves(group);
      if (group == 12) fm_two_phase_oil();
      return;
    case 4:
      if (three_phases) {
        burdine_power_three_phase(group);
        return;
      }
      corey_curves(group);
      if (group != 12) burdine_power_two_phase(group);
      return;
    default:
      if (three_phases)
        burdine_three_phase(group);
      else
        burdine_two_phase(group);
      return;
  }
}

}  // namespace mrx
