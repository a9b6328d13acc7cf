#pragma once
// The frame of one relative-permeability call of the Corey-type models (codes 1 to 4) and the stages
// they share. A call clears its outputs, rebuilds the phase-state codes IPHIND, refreshes the tensions
// and capillary numbers, runs the phase-state groups in a fixed order through their stages, limits the
// result and appends the monitor rows. The models differ only in the curve stages of each group
// (normalized saturations and relative permeabilities), which they hand to the frame.
//
// Phase-state groups, in the order of a call: 124 and 134 (four phases only), 123 (the blocks of codes
// 123 and 1234), 12, 13, 14 (four phases only). A stage of a group touches only the blocks of its codes.
// Phase 4 of a code is phase slot NP, which exists only when NP = 4.

#include <cmath>

#include "core/power.hpp"
#include "data/groups.hpp"

namespace mrx {

/// The curve stages of one phase-state group: normalized saturations with their clamps, then the
/// relative permeabilities (RELPRM, and KRPAIR of a middle phase).
using CurveStages = void (*)(int group);

/// Whether phase-state code `code` belongs to group `group` (group 123 holds the codes 123 and 1234).
inline bool in_group(int code, int group) {
  return code == group || (group == 123 && code == 1234);
}

/// Mobile saturation over the mobile range of a state; a range of 0 or less (residuals that fill the
/// pore space) leaves nothing mobile.
inline double normalized(double mobile, double range) {
  return range > 0.0 ? mobile / range : 0.0;
}

/// The Burdine form kr0 s^2 (1 - (1 - s)^n).
inline double burdine(double kr0, double s, double n) {
  return kr0 * s * s * (1.0 - pow_law(1.0 - s, n));
}

/// The straight line from the end point kr0 at S = 1 - `residuals` to 1 at S = 1; over no residuals
/// the line is the vertical at S = 1: 1.
inline double line_to_one(double kr0, double S, double residuals) {
  return residuals > 0.0 ? 1.0 - (1.0 - kr0) * (1.0 - S) / residuals : 1.0;
}

/// Residual of a middle phase weighted between its low-number residuals against water (SW1) and
/// against the outer phase (SW2) by the outer saturation G: (1 - a) SW1 + a SW2 with
/// a = G / (1 - S1RW - SW2); without such a range a = 1.
inline double weighted_residual(double S1RW, double SW1, double SW2, double G) {
  const double range = 1.0 - S1RW - SW2;
  const double a = range > 0.0 ? G / range : 1.0;
  return (1.0 - a) * SW1 + a * SW2;
}

/// One call of a Corey-type model with its curve stages: every step below in order.
void relperm_frame(CurveStages curves);

// The steps of the frame, for a model that has to act between them.
/// Clears RELPRM (and PCAP when ICPRES <= 1), SNORM, RPEND, RPEXP and KRPAIR; rebuilds IPHIND from the
/// presence flags of the phases 1..NP. SRESID is kept.
void relperm_clear_and_codes();
/// IPHIND of every block from the presence flags of the phases 1..NP: the digits of the present
/// phases in increasing order (0 for none).
void phase_state_codes();
/// With ICAP != 0 or ICPRES = 1 the tensions and capillary or trapping numbers of the grid type; with
/// ICPRES = 1 the capillary-pressure scale CPC sqrt(PORP/PERMY) of every block in BWORK1 (0 where PERMY
/// is not positive).
void relperm_tensions_and_scale();
/// The groups in order, each through its parameter stages, its curve stages and, where capillary
/// pressure is on, the capillary-pressure stage.
void relperm_groups(CurveStages curves);
/// RELPRM limited to [0, 1], set to 1 above a saturation of 0.9999999 (single precision) and to 0 for
/// absent phases, as three sweeps in that order.
void relperm_final_pass();
/// The monitor rows of the call, when monitoring is requested.
void relperm_monitor();
/// With monitor rows requested, every reversal label blanked, so that a row shows the reversals of its
/// own call only (the hysteresis models, before their frame).
void blank_reversal_labels();

// The stages a model runs for one group.
/// Residuals from the low-number set limited by the saturation, end points and exponents of that set.
void corey_low_number_parameters(int group);
/// The second liquid of the blocks of code 1234 in the hysteresis models: the deck's low-number
/// residual (not limited by the saturation, not moved by the capillary number), end point and exponent.
void four_phase_low_number_parameters();
/// The curve stage of a hysteresis model for one group: the second liquid's parameters of code 1234
/// (four phases), then block(i, code) for every block i of the group, in increasing order.
template <class Block>
inline void hysteresis_group_blocks(int group, const Block& block) {
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  if (group == 123 && COMPONENTS.NP > 3) four_phase_low_number_parameters();
  for (int i = 1; i <= NB; ++i) {
    const int code = IPHIND(i);
    if (in_group(code, group)) block(i, code);
  }
}
/// With ICAP = 1: residuals between their low- and high-number values by the capillary number of the
/// neighbouring phase, then end points and exponents interpolated in the neighbour's residual.
void corey_trapping_parameters(int group);
/// The Corey curve stages of model 1 (normalized saturations, own-saturation curves, the weighted
/// middle phase and the liquid split of code 1234).
void corey_curves(int group);
/// Code 1234: the liquid relative permeability RELPRM(2) shared by the oleic phase and the second
/// liquid in proportion to their saturations (none present: both 0); nothing when NP <= 3.
void split_liquid_1234();
/// Capillary pressures of the aqueous and the outer hydrocarbon phase (written when ICPRES = 1); for
/// the three-phase groups the capillary normalization into SNORM slot 1 for any ICPRES > 0.
void corey_capillary_pressure(int group);

/// Parachor tension of phases a and b into slot s of the blocks of phase-state codes c1 and c2 (the
/// sums formed in BWORKRP); a sum of 1e-10 or less leaves the slot as it is.
void parachor_tension(int a, int b, int s, int c1, int c2);
/// The curve stages of the element grids' routine for one group under model code IPERM (1 to 5).
void unstr_curves(int group, int IPERM);
/// Capillary pressure of the second liquid of the code-1234 blocks against the oil (for ICPRES > 0;
/// PCAP written when ICPRES = 1): the oil's residual weighted between water and the second liquid by
/// the second liquid's share, then the ratio of the two mobile saturations, into SNORM(2,1) and
/// SNORM(NP,1).
void second_liquid_capillary_pressure();

/// Interfacial tensions of the phase pairs into IFTPH by the phase-state codes: reference water-phase
/// values (the surfactant tension when IFOSW = 1) and parachor tensions of hydrocarbon pairs. With
/// ICAP = 2 TRAPNUM and IFTPH are cleared first. The first part of the tension-and-number routines of
/// every grid type.
void interfacial_tensions();
/// CAPNUM(n,p,s) = TRAPNUM(n,p) - log10 IFTPH(n,t) (a tension of 1e-10 or less taken as 1e-8) for the
/// phase pairs of each block's phase state; the other slots are left as they are.
void capillary_number_slots();
/// The partner phase IPAIRPH(n, .) of every phase of block n by its phase-state code (4 stands for
/// slot NP); the entries of phases without a partner are left as they are.
void partner_phases(int n, int NP);
/// TRAPNUM of each phase divided by the tension of its own slot (one of 1e-10 or less taken as 1e-8):
/// water always, the other phases where present.
void divide_by_tensions();

}  // namespace mrx
