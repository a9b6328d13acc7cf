// Residual saturations, end points and exponents of the Corey-type curves: the low-number (W) set
// limited by the saturation, and with ICAP = 1 the move towards the high-number (C) set by the
// capillary number of the neighbouring phase.
#include <algorithm>
#include <span>

#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"

namespace mrx {

namespace {

struct PhaseSlot {
  int p;  ///< phase slot (4: the second hydrocarbon liquid, slot NP = 4)
  int s;  ///< parameter slot: 1 against water or the only neighbour, 2 against the third phase
};

/// A parameter slot of a group and its neighbour: the phase and slot whose capillary number moves the
/// residual, and whose residual moves the end point and exponent.
struct SlotPair {
  PhaseSlot own;
  PhaseSlot nb;
};

constexpr SlotPair SLOTS_12[] = {{{1, 1}, {2, 1}}, {{2, 1}, {1, 1}}};
constexpr SlotPair SLOTS_13[] = {{{1, 1}, {3, 1}}, {{3, 1}, {1, 1}}};
constexpr SlotPair SLOTS_14[] = {{{1, 1}, {4, 1}}, {{4, 1}, {1, 1}}};
constexpr SlotPair SLOTS_123[] = {{{1, 1}, {2, 1}}, {{3, 1}, {2, 2}}, {{2, 1}, {1, 1}}, {{2, 2}, {3, 1}}};
constexpr SlotPair SLOTS_124[] = {{{1, 1}, {2, 1}}, {{4, 1}, {2, 2}}, {{2, 1}, {1, 1}}, {{2, 2}, {4, 1}}};
constexpr SlotPair SLOTS_134[] = {{{1, 1}, {4, 1}}, {{3, 1}, {4, 2}}, {{4, 1}, {1, 1}}, {{4, 2}, {3, 1}}};

/// The parameter slots of a group (code 1234 shares those of 123 and sets nothing for phase 4).
std::span<const SlotPair> group_slots(int group) {
  switch (group) {
    case 12:
      return SLOTS_12;
    case 13:
      return SLOTS_13;
    case 14:
      return SLOTS_14;
    case 123:
      return SLOTS_123;
    case 124:
      return SLOTS_124;
    default:
      return SLOTS_134;
  }
}

/// The deck's per-block sets of one parameter slot and its trapping pair.
struct SlotSets {
  const Array<double, 1>& SW;  ///< residual, low-number set
  const Array<double, 1>& SC;  ///< residual, high-number set
  const Array<double, 1>& PW;  ///< end point, low-number set
  const Array<double, 1>& PC;  ///< end point, high-number set
  const Array<double, 1>& EW;  ///< exponent, low-number set
  const Array<double, 1>& EC;  ///< exponent, high-number set
  double T1;                   ///< slope of the residual in the capillary number
  double T2;                   ///< shift of the capillary number
};

SlotSets slot_sets(PhaseSlot x) {
  const auto& R = RELPERM;
  if (x.p == 1) return {R.S1RW, R.S1RC, R.P1RW, R.P1RC, R.E1W, R.E1C, R.T11, R.T12};
  if (x.p == 2 && x.s == 1) return {R.S2RW1, R.S2RC1, R.P2RW, R.P2RC, R.E2W1, R.E2C1, R.T211, R.T221};
  if (x.p == 2) return {R.S2RW2, R.S2RC2, R.P2RW, R.P2RC, R.E2W2, R.E2C2, R.T212, R.T222};
  if (x.p == 3) return {R.S3RW, R.S3RC, R.P3RW, R.P3RC, R.E3W, R.E3C, R.T31, R.T32};
  if (x.s == 1) return {R.S4RW1, R.S4RC1, R.P4RW, R.P4RC, R.E4W1, R.E4C1, R.T411, R.T421};
  return {R.S4RW2, R.S4RC2, R.P4RW, R.P4RC, R.E4W2, R.E4C2, R.T412, R.T422};
}

}  // namespace

void corey_low_number_parameters(int group) {
  auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  for (const SlotPair& e : group_slots(group)) {
    const int p = e.own.p, s = e.own.s;
    const SlotSets w = slot_sets(e.own);
    for (int i = 1; i <= NB; ++i) {
      if (!in_group(IPHIND(i), group)) continue;
      R.SRESID(i, p, s) = std::min(SAT(i, p), w.SW(i));
      R.RPEND(i, p, s) = w.PW(i);
      R.RPEXP(i, p, s) = w.EW(i);
    }
  }
}

void corey_trapping_parameters(int group) {
  auto& R = RELPERM;
  const auto& SAT = BLOCKSTATE.SAT;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  const double EPS10 = CONSTANTS.EPS10;
  const std::span<const SlotPair> slots = group_slots(group);

  // Residuals: linear in the neighbour's capillary number, between the W and C values, never above
  // the saturation.
  for (const SlotPair& e : slots) {
    const int p = e.own.p, s = e.own.s, q = e.nb.p, m = e.nb.s;
    const SlotSets w = slot_sets(e.own);
    for (int i = 1; i <= NB; ++i) {
      if (!in_group(IPHIND(i), group)) continue;
      double Sr = w.SC(i) + (w.SW(i) - w.SC(i)) * w.T1 * (R.CAPNUM(i, q, m) + w.T2);
      Sr = std::min(w.SW(i), Sr);
      Sr = std::max(w.SC(i), Sr);
      R.SRESID(i, p, s) = std::min(SAT(i, p), Sr);
    }
  }
  // End points and exponents: linear in the neighbour's residual between its W and C values. Without
  // a range to interpolate in (equal W and C residuals, or a gas neighbour without a W residual) the
  // slope is 0 and the W values stand.
  for (const SlotPair& e : slots) {
    const int p = e.own.p, s = e.own.s, q = e.nb.p, m = e.nb.s;
    const SlotSets w = slot_sets(e.own);
    const SlotSets c = slot_sets(e.nb);
    for (int i = 1; i <= NB; ++i) {
      if (!in_group(IPHIND(i), group)) continue;
      const double range = c.SW(i) - c.SC(i);
      if (range == 0.0 || (q == 3 && R.S3RW(i) <= EPS10)) {
        R.RPEND(i, p, s) = w.PW(i);
        R.RPEXP(i, p, s) = w.EW(i);
        continue;
      }
      const double moved = c.SW(i) - R.SRESID(i, q, m);
      R.RPEND(i, p, s) = w.PW(i) + (w.PC(i) - w.PW(i)) / range * moved;
      R.RPEXP(i, p, s) = w.EW(i) + (w.EC(i) - w.EW(i)) / range * moved;
    }
  }
}

void four_phase_low_number_parameters() {
  auto& R = RELPERM;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int i = 1; i <= NB; ++i) {
    if (IPHIND(i) != 1234) continue;
    R.SRESID(i, NP, 1) = R.S4RW1(i);
    R.RPEND(i, NP, 1) = R.P4RW(i);
    R.RPEXP(i, NP, 1) = R.E4W1(i);
  }
}

}  // namespace mrx
