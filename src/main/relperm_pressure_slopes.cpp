// relperm_pressure_slopes: the answer of the relative permeabilities that the well terms read to the
// block pressure, for the producers' well terms of the pressure equation.
//
// The direction. At fixed moles a change of the block pressure moves the saturations along dS_q/dP
// (dsat_dp, from the phase split's derivatives). A producer's block does not change its pressure at
// fixed moles, though: its fluid fills its pore volume after every step, so that a pressure lower by
// dP is a volume C dP of fluid gone, C = dPV/dP - DVTDP its total compressibility [ft3/psi], and what
// goes is, to first order, what its producers withdraw: each phase in proportion to its share w_p of
// their stream (WI kr/mu times the phase's drawdown at a pressure producer, WI kr/mu at a rate
// producer, whose rate is split by the mobilities). Leaving at fixed pressure, that volume changes the
// saturations as the saturation routine shares them (the water from its moles, the hydrocarbon phases
// sharing the rest in proportion to their volumes):
//     dSw/dP += C w_1 / PV,   dS_p/dP += C (w_p - f_p) / PV,   f_p = S_p / sum of the hydrocarbon S,
// a phase withdrawn faster than it fills the block's hydrocarbon volume leaving it less of it; the
// entries sum to 0. Where the block's phases leave in proportion to their saturations, the sum is
// the change of a block that loses its fluid as it stands; where one phase leaves fastest (the water
// of a block near its residual oil) the stream's part, which the flow brings whatever the split does,
// is much of the kr change the step brings. The stream's part is taken where the split answers (dsat_dp not
// 0): a block of one hydrocarbon phase keeps the start-of-step mobility of its producers' terms. The
// sum is dkr_dir.
//
// The well terms read the mobility RELPRM(i,p)/VISCPH(i,p); with the viscosities held (they follow
// the compositions, not the saturations) its answer to the pressure is
//     dkr_dp(i,p) / VISCPH(i,p),   dkr_dp(i,p) = sum_q dRELPRM(i,p)/dS_q dkr_dir(i,q),
// the derivative of the relative permeability along the direction d = dkr_dir(i, .). RELPRM is taken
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
#include "data/kernels.hpp"
#include "grids/mesh_arrays.hpp"
#include "main/main.hpp"
#include "main/relperm_probes.hpp"
#include "processes/processes.hpp"
#include "rockfluid/rockfluid.hpp"
#include "transport/completion_blocks.hpp"

namespace mrx {

namespace {

/// Saturation step of the probes along the unit direction of dkr_dir.
constexpr double PROBE_STEP = RELPERM_PROBE_STEP;
/// The phase slots a block has at most.
constexpr int MAX_PHASES = 4;

/// |dkr_dir(i, .)|, the Euclidean length of the direction of block i [1/psi].
double direction_length(int i) {
  const auto& d = BLOCKSTATE.dkr_dir;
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
    const double s = B.SAT(i, p) + sign * PROBE_STEP * (B.dkr_dir(i, p) / length);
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
    for (int p = 1; p <= NP; ++p) SAT(i, p) = base(i, p) + sign * w * (B.dkr_dir(i, p) / length);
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

/// Whether block i's split answers the pressure: a row of dsat_dp not all 0.
bool split_answers(int i) {
  const auto& d = BLOCKSTATE.dsat_dp;
  for (int p = 1, NP = COMPONENTS.NP; p <= NP; ++p)
    if (d(i, p) != 0.0) return true;
  return false;
}

/// The producers' stream of every listed block by phase, answer_stream(a, p) for the a-th block of
/// answer_blocks, in one pass over the completions: each completion of a producer withdraws phase p in
/// proportion to WI kr/mu times its drawdown at the start of the step (a pressure producer, the phases
/// its term admits) or to WI kr/mu (a rate producer, whose rate is split by the mobilities).
void sum_producer_streams() {
  auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  const int NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int a = 1; a <= B.answer_count; ++a) {
    B.answer_stream_total(a) = 0.0;
    for (int p = 1; p <= NP; ++p) B.answer_stream(a, p) = 0.0;
  }
  for (int well = 1; well <= W.NW; ++well) {
    if (W.IWTYPE(well) >= 0) continue;
    const bool pressure = W.IWTYPE(well) == -2;
    for_each_grid_completion(well, [&](int l, int i) {
      const int a = i > 0 ? B.answer_entry(i) : 0;
      if (a == 0) return;
      for (int p = 1; p <= NP; ++p) {
        if (!(B.SAT(i, p) > EPS10)) continue;
        const double PW = W.PWCLEQ(well, l);
        if (pressure && !produces(PW, B.PRES(i), B.PCAP(i, p))) continue;
        const double drawdown = pressure ? B.PRES(i) + B.PCAP(i, p) - PW : 1.0;
        const double q = W.WI(well, l) * B.RELPRM(i, p) / B.VISCPH(i, p) * drawdown;
        B.answer_stream(a, p) += q;
        B.answer_stream_total(a) += q;
      }
    });
  }
}

/// The shares of the producers' stream of the a-th listed block by phase, w[p - 1]; false when the
/// stream is nil.
bool stream_shares(int a, double w[MAX_PHASES]) {
  const auto& B = BLOCKSTATE;
  const double total = B.answer_stream_total(a);
  for (int p = 0; p < MAX_PHASES; ++p) w[p] = 0.0;
  if (!(total > 0.0)) return false;
  for (int p = 0, NP = COMPONENTS.NP; p < NP; ++p) w[p] = B.answer_stream(a, p + 1) / total;
  return true;
}

/// dkr_dir of the listed blocks: dsat_dp, and where the split answers, the part of the producers'
/// stream that leaves with the pressure change (see the head of this file). dPV/dP is that of the
/// pore-volume law the accumulation term takes (CF POR VB; the element grids' corners CF POR SCVVOL,
/// into BWORK1).
void answer_directions() {
  auto& B = BLOCKSTATE;
  const auto& G = GRID;
  const int NP = COMPONENTS.NP;
  const bool mesh = G.IGEOM == 20 || G.IGEOM == 30;
  bool pore_slopes = false;
  sum_producer_streams();
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    for (int p = 1; p <= NP; ++p) B.dkr_dir(i, p) = B.dsat_dp(i, p);
    double w[MAX_PHASES];
    if (!split_answers(i) || !stream_shares(a, w)) continue;
    if (mesh && !pore_slopes) {
      mesh_pore_compressibility(B.BWORK1);
      pore_slopes = true;
    }
    const double dpv = mesh ? B.BWORK1(i) : G.CF(i) > 0.0 ? G.CF(i) * G.POR(i) * G.VB(i) : 0.0;
    const double C = dpv - B.DVTDP(i), PV = B.PV(i);
    double hc = 0.0;  // the hydrocarbon saturation
    for (int p = 2; p <= NP; ++p) hc += B.SAT(i, p);
    if (!(C > 0.0 && PV > 0.0 && hc > 0.0)) continue;
    B.dkr_dir(i, 1) += C * w[0] / PV;
    for (int p = 2; p <= NP; ++p) B.dkr_dir(i, p) += C * (w[p - 1] - B.SAT(i, p) / hc) / PV;
  }
}

/// dkr_dp and the probe widths of the listed blocks cleared, their directions formed; true when the
/// list has a block.
bool clear_slopes() {
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int a = 1; a <= B.answer_count; ++a) {
    const int i = B.answer_blocks(a);
    for (int p = 1; p <= NP; ++p) B.dkr_dp(i, p) = 0.0;
    B.dkr_width(i, 1) = B.dkr_width(i, 2) = 0.0;
  }
  answer_directions();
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
      for (int p = 1; p <= NP; ++p) u[p - 1] = B.dkr_dir(i, p) / length;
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
