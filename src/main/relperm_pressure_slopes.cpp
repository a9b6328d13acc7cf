// relperm_pressure_slopes: the answer of the relative permeabilities that the well terms read to the
// block pressure at fixed moles, for the producers' well terms of the pressure equation.
//
// At fixed moles a change of the block pressure moves the saturations along dS_q/dP (dsat_dp, from
// the phase split's derivatives). The well terms read the mobility RELPRM(i,p)/VISCPH(i,p); with the
// viscosities held (they follow the compositions, not the saturations) its answer to the pressure is
//     dkr_dp(i,p) / VISCPH(i,p),   dkr_dp(i,p) = sum_q dRELPRM(i,p)/dS_q dsat_dp(i,q),
// the derivative of the relative permeability along the direction d = dsat_dp(i, .). RELPRM is taken
// as the flow reads it: after the foam model, which divides the gas relative permeability by its
// factor (IFOAM 2) or raises the gas viscosity (IFOAM 1, 3). A foam that works through the viscosity
// is carried into dkr_dp at the viscosity VISCPH(i,3) the step left, so that dkr_dp(i,3)/VISCPH(i,3)
// is the answer of the foam's gas mobility, the factor's own answer to the saturations included
// (foam_gas_relperm). Polymer works through the aqueous viscosity alone and adds nothing here.
//
// Where the model's curves have closed-form slopes (model 1, model 2 without hysteresis, the element
// grids' models 1 and 2, the forms the stability limit takes; no foam, no capillary-number dependence)
// the derivative is taken in closed form along d. Elsewhere the model itself is probed: evaluated on
// every block at S + h u and S - h u, u = d/|d| its unit direction and h = RELPERM_PROBE_STEP, with its
// hysteresis path held where it stands and the step's foam state held, and the derivative taken by
// central differences times |d|; one-sided where a saturation would leave [0, 1] a probe step away, the
// smaller side at a jump or a corner of the curve (as the stability limit's probes). A block that can
// take a probe step on neither side (two saturations within a step of 0 moving against each other, no
// flow of either to speak of) keeps 0.
//
// Only the completion blocks of the producers (IWTYPE < 0) are taken, the blocks whose well terms read
// the answer (answer_blocks, listed by list_answer_blocks before the volume derivatives, which form
// dsat_dp there alone): the probes evaluate the model on every block, and a step without such a block
// with a direction takes none.
#include <cmath>

#include "data/answer_blocks.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "main/relperm_probes.hpp"
#include "processes/processes.hpp"
#include "rockfluid/rockfluid.hpp"
#include "transport/completion_blocks.hpp"

namespace mrx {

namespace {

/// Saturation step of the probes along the unit direction of dsat_dp.
constexpr double PROBE_STEP = RELPERM_PROBE_STEP;
/// The phase slots a block has at most.
constexpr int MAX_PHASES = 4;

/// |dsat_dp(i, .)|, the Euclidean length of the direction of block i [1/psi].
double direction_length(int i) {
  const auto& d = BLOCKSTATE.dsat_dp;
  const int NP = COMPONENTS.NP;
  double sum = 0.0;
  for (int p = 1; p <= NP; ++p) sum += d(i, p) * d(i, p);
  return std::sqrt(sum);
}

/// Whether every saturation of block i stays within [0, 1] a probe step along the unit direction of
/// length `length`, above (sign 1) or below (sign -1).
bool has_room(int i, double length, double sign) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p) {
    const double s = B.SAT(i, p) + sign * PROBE_STEP * (B.dsat_dp(i, p) / length);
    if (s < 0.0 || s > 1.0) return false;
  }
  return true;
}

/// The relative permeabilities of block i as the well terms read them, from the model's values of its
/// last call at the saturations SAT holds: the model's, the gas through the run's foam model.
void well_relperm(int i, double kr[MAX_PHASES]) {
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  double S[MAX_PHASES] = {};
  for (int p = 1; p <= NP; ++p) {
    S[p - 1] = B.SAT(i, p);
    kr[p - 1] = B.RELPRM(i, p);
  }
  if (FOAM.IFOAM != 0 && NP >= 3) kr[2] = foam_gas_relperm(i, S, kr);
}

/// The probe of every block of a width on `side` (1 above, 2 below): its saturations moved by the width
/// along its unit direction, the model evaluated, what the well terms read kept in dkr_probe(., ., side),
/// the saturations put back. False when no block has a width on that side.
bool probe_side(int side) {
  auto& B = BLOCKSTATE;
  auto& SAT = B.SAT;
  const auto& base = B.probe_sat;
  const int NP = COMPONENTS.NP;
  const double sign = side == 1 ? 1.0 : -1.0;
  bool any = false;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    const double w = B.dkr_width(i, side);
    if (w == 0.0) continue;
    const double length = direction_length(i);
    for (int p = 1; p <= NP; ++p) SAT(i, p) = base(i, p) + sign * w * (B.dsat_dp(i, p) / length);
    any = true;
  }
  if (!any) return false;
  relperm_probe_call();
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    if (B.dkr_width(i, side) == 0.0) continue;
    double kr[MAX_PHASES];
    well_relperm(i, kr);
    for (int p = 1; p <= NP; ++p) {
      B.dkr_probe(i, p, side) = kr[p - 1];
      SAT(i, p) = base(i, p);
    }
  }
  return true;
}

/// The widths of the probes of block i on both sides, by the room its saturations have along the
/// direction of length `length`; true when it has room on one side at least.
bool set_widths(int i, double length) {
  auto& width = BLOCKSTATE.dkr_width;
  width(i, 1) = has_room(i, length, 1.0) ? PROBE_STEP : 0.0;
  width(i, 2) = has_room(i, length, -1.0) ? PROBE_STEP : 0.0;
  return width(i, 1) + width(i, 2) > 0.0;
}

/// dkr_dp of every listed block of a width from the probes of the model; the widths of the others are 0.
void probe_blocks() {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  RelpermProbeState held;
  held.save();
  const bool above = probe_side(1), below = probe_side(2);
  // The model once more at the block's own saturations: the value a one-sided difference starts from,
  // and every value of the call that is not kept is as the step left it.
  relperm_probe_call();
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    const double up = above ? B.dkr_width(i, 1) : 0.0, down = below ? B.dkr_width(i, 2) : 0.0;
    if (up + down == 0.0) continue;
    const double length = direction_length(i);
    double k[MAX_PHASES];
    well_relperm(i, k);
    for (int p = 1; p <= NP; ++p) {
      if (!is_set(B.IPHASE(i, p))) continue;
      const double hi = up > 0.0 ? B.dkr_probe(i, p, 1) : k[p - 1];
      const double lo = down > 0.0 ? B.dkr_probe(i, p, 2) : k[p - 1];
      double s = (hi - lo) / (up + down);
      if (up > 0.0 && down > 0.0) s = slope_across(k[p - 1], hi, lo, up, down, s);
      B.dkr_dp(i, p) = s * length;
    }
  }
  held.restore();
}

/// dkr_dp and the probe widths of the listed blocks cleared; true when the list has a block.
bool clear_slopes() {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    for (int p = 1; p <= NP; ++p) B.dkr_dp(i, p) = 0.0;
    B.dkr_width(i, 1) = B.dkr_width(i, 2) = 0.0;
  }
  return B.answer_count > 0;
}

}  // namespace

void list_answer_blocks() {
  const auto& W = WELLS;
  clear_answer_blocks();
  for (int w = 1; w <= W.NW; ++w) {
    if (W.IWTYPE(w) >= 0) continue;
    for_each_grid_completion(w, [](int, int b) {
      if (b > 0) add_answer_block(b);
    });
  }
}

void relperm_pressure_slopes() {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  if (!clear_slopes()) return;
  const SlopeForm form = relperm_slope_form();
  bool probes = false;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    const double length = direction_length(i);
    if (length == 0.0) continue;
    if (closed_form_covers(form, B.IPHIND(i))) {
      double u[MAX_PHASES] = {}, dkr[MAX_PHASES] = {};
      for (int p = 1; p <= NP; ++p) u[p - 1] = B.dsat_dp(i, p) / length;
      if (closed_form_slope_along(form, i, u, dkr)) {
        for (int p = 1; p <= NP; ++p) B.dkr_dp(i, p) = dkr[p - 1] * length;
        continue;
      }
    }
    if (set_widths(i, length)) probes = true;
  }
  if (probes) probe_blocks();
}

void relperm_pressure_probes() {
  const auto& B = BLOCKSTATE;
  if (!clear_slopes()) return;
  bool probes = false;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    const double length = direction_length(i);
    if (length > 0.0 && set_widths(i, length)) probes = true;
  }
  if (probes) probe_blocks();
}

}  // namespace mrx
