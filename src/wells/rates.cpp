// RATES and HENRATES: the well terms of one time step on the block grids (every grid type but the
// meshes 20 and 30), twice a step; RATES_UG20 and RATES_UG30 the same control on the meshes. Stage 0, before
// the pressure equation, splits the rate targets over the completions, sets the completion pressures of the
// pressure-controlled wells down the wellbore and switches a rate well to pressure control where its rate
// would need a pressure beyond PBH. Stage 1, after the solve, gives the pressure-controlled wells their rates
// at the new pressures, switches them back to rate control when they make more than their target (an injector
// also when its hydrocarbon exceeds its gas-rate cap RATESC, at the cap with its own stream), converts the
// producers' streams to surface rates and shuts producers at their GOR and WOR limits. HENRATES is RATES with
// the hydrocarbon components dissolved in the aqueous phase (ISOLU = 1) flowing with the produced water.
//
// Control codes (IWTYPE; IWTYPE0 as the segment gave it): 1 molar-rate injector, 4 surface-rate
// injector (its QT from the segment's water and gas rates, or from the gas-rate cap), 2 pressure
// injector, -1 molar-rate producer, -4 oil-rate producer, -2 pressure producer, 0 shut.
//
// Where the rates are undefined the routine takes the sound value: a completion whose block has no
// mobile phase takes no share of its well's rate and needs its block pressure; a well none of whose
// completions can flow makes no rate at all; a producing well's water-oil ratio at zero oil rate is 0.
// The all-wells-shut end applies only when the segment has a producer and none is left open.
//
// The mesh routines run the same control over their own completion views: a well's control volumes
// and well indices are those its well index set once (IWCBLK, WI), a grid-type-20 well has one
// completion and holds its intermediate values in 4 bytes, a grid-type-30 well runs down its list of
// LZLAST completions with the head over HWCL. On the meshes an oil-rate producer without a target is
// converted and checked like any other, code 3 injects as code 1, any other producer code is converted
// and tested at stage 1, and nothing of the block grids' variable widths, tracer rates, gas limit
// RATESC or adjusted oil rates applies.
#include "core/format.hpp"
#include "core/units.hpp"
#include "data/cp_lattice.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "wells/rates_steps.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

constexpr const char* ALL_SHUT_MESSAGE =
    "/ 1X '***** MESSAGE *****' / 1X 'STOP AT SUBROUTINE ' A ' BECAUSE ALL WELLS' 1X 'REACH WOR AND/OR GOR "
    "LIMITS'";

/// The completion blocks IWCBLK(., w). Along an axis they are the cells of the well's line; a listed
/// completion is the block of its cell, numbered as the grid numbers blocks (y fastest, or x fastest
/// on the corner-point grid, whose axis wells keep the list of their well-index set-up).
void completion_blocks(int w) {
  auto& W = WELLS;
  const auto& IBLK = GRID.IBLK;
  const int IDIR = W.IDIR(w);
  const bool corner_point = GRID.IGEOM == 50;
  if (corner_point && IDIR != 4) return;
  const int N = completion_extent(w);
  for (int l = 1; l <= N; ++l) W.IWCBLK(l, w) = 0;
  switch (IDIR) {
    case 1:
      for (int l = W.LZFIRST(w); l <= W.LZLAST(w); ++l) W.IWCBLK(l, w) = IBLK(l, W.LX(w), W.LY(w));
      break;
    case 2:
      for (int l = W.LZFIRST(w); l <= W.LZLAST(w); ++l) W.IWCBLK(l, w) = IBLK(W.LX(w), l, W.LY(w));
      break;
    case 3:
      for (int l = W.LZFIRST(w); l <= W.LZLAST(w); ++l) W.IWCBLK(l, w) = IBLK(W.LX(w), W.LY(w), l);
      break;
    case 4:
      for (int l = 1; l <= N; ++l)
        W.IWCBLK(l, w) = corner_point ? cp_cell_number(W.IWC(w, l), W.JWC(w, l), W.KWC(w, l))
                                      : IBLK(W.IWC(w, l), W.JWC(w, l), W.KWC(w, l));
      break;
    default:
      break;
  }
}

/// The completions of well w; false when the well has none to work on (it then keeps its values,
/// its completion blocks included).
bool completion_view(int w, CompletionView& c) {
  const auto& W = WELLS;
  const int IDIR = W.IDIR(w);
  c.w = w;
  c.first = IDIR == 4 ? 1 : W.LZFIRST(w);
  c.last = IDIR == 4 ? W.NWCOMPL(w) : W.LZLAST(w);
  c.head = IDIR == 4 ? HeadRule::Listed : IDIR == 3 ? HeadRule::Axis : HeadRule::Level;
  c.corner_point = GRID.IGEOM == 50;
  return W.LX(w) > 0 && W.LY(w) > 0 && c.first > 0 && c.last > 0 && c.last >= c.first;
}

/// Stage 0: targets, splits, heads and the switches to pressure control. The answers of the completions'
/// rates to their block pressures, and the record of the phases a pressure producer takes, start at none:
/// the rate split of this stage and the pressure equation set them.
template <class V>
void stage0(const V& c, const RateRoutine& r) {
  auto& W = WELLS;
  const int w = c.w;
  W.shares_formed = 0;
  for (int l = c.first; l <= c.last; ++l) {
    W.answer_share(w, l) = 0.0;
    for (int k = 1; k <= COMPONENTS.NC1; ++k) W.dwcompf_dp(w, l, k) = 0.0;
    for (int p = 1; p <= COMPONENTS.NP; ++p) W.producer_phase(w, l, p) = 0;
  }
  int code = W.IWTYPE(w);
  if (V::mesh && code == 3) code = 1;
  switch (code) {
    case 1:
    case 4:
      injector_split(c);
      if (W.ISWITCH(w) == 1) injector_needed_pressures(c);
      if (W.IWTYPE(w) == 2) injector_head(c, r);
      break;
    case 2:
      injector_head(c, r);
      break;
    case -1:
      molar_producer_split(c, r);
      if (W.ISWITCH(w) == 1) producer_needed_pressures(c, -1);
      if (W.IWTYPE(w) == -2) producer_head(c, r);
      break;
    case -2:
      producer_head(c, r);
      break;
    case -4:
      // An oil-rate producer without a target does nothing but flow no more; with dissolved
      // components and on the meshes it is treated as one with a target of zero.
      if (!V::mesh && W.QPSPEC(w, 2) == 0.0 && !r.dissolved) {
        clear_rates(c);
        break;
      }
      oil_producer_split(c, r);
      if (W.ISWITCH(w) == 1) producer_needed_pressures(c, -4);
      if (W.IWTYPE(w) == -2) producer_head(c, r);
      break;
    default:
      break;
  }
}

/// Stage 1: rates at the new pressures, surface rates and the shut-in of the producers. A well that
/// switches control here finishes the stage as the type it began it with.
template <class V>
void stage1(const V& c, const RateRoutine& r) {
  auto& W = WELLS;
  const int w = c.w;
  int code = W.IWTYPE(w);
  if (V::mesh && code == 3) code = 1;
  switch (code) {
    case 1:
    case 4:
      injector_needed_pressures(c);
      return;
    case 2:
      pressure_injector_rates(c);
      return;
    case -1:
      follow_block_pressures(c, -1, r);
      producer_needed_pressures(c, -1);
      break;
    case -2:
      pressure_producer_rates(c, r);
      producer_switch_back(w);
      break;
    case -4:
      follow_block_pressures(c, -4, r);
      if (V::mesh || W.QPSPEC(w, 2) != 0.0 || r.dissolved) producer_needed_pressures(c, -4);
      break;
    default:
      if (V::mesh && code < 0) break;
      return;
  }
  // The oil-rate producers keep the surface rates of stage 0 but where the solve moved their component
  // rates (follow_block_pressures).
  if (code != -4) producer_surface_rates<V>(w);
  shut_in(c);
}

/// The end of the run when every producer of the segment is shut under an active GOR or WOR limit.
void all_shut_test(int& WELLSHUT, const RateRoutine& r) {
  const auto& W = WELLS;
  if (!(W.GORLIM > 0.0 || W.WORLIM > 0.0)) return;
  bool producer = false, open = false;
  for (int w = 1; w <= W.NW; ++w) {
    if (W.IWTYPE0(w) < 0) producer = true;
    if (W.IWTYPE(w) < 0) open = true;
  }
  if (!producer || open) return;
  write_fmt(CONSOLE, ALL_SHUT_MESSAGE, r.name);
  write_fmt(ECHO_UNIT, ALL_SHUT_MESSAGE, r.name);
  WELLSHUT = 1;
}

/// The stage's work of one well.
template <class V>
void well_stage(int ISTAGE, const V& c, const RateRoutine& r) {
  if (ISTAGE == 0)
    stage0(c, r);
  else
    stage1(c, r);
}

/// After the last well: IWCUR past the wells and the end-of-run test.
void end_of_call(int& WELLSHUT, const RateRoutine& r) {
  auto& W = WELLS;
  if (W.NW >= 1) W.IWCUR = W.NW + 1;
  all_shut_test(WELLSHUT, r);
}

/// One call of RATES or HENRATES.
void well_rates(int ISTAGE, int& WELLSHUT, const RateRoutine& r) {
  auto& W = WELLS;
  const int NC = COMPONENTS.NC;
  W.IWCUR = 1;
  for (int w = 1; w <= W.NW; ++w) {
    W.IWCUR = w;
    CompletionView c;
    if (!completion_view(w, c)) continue;
    completion_blocks(w);
    if (r.dissolved)
      for (int k = 1; k <= NC; ++k)
        for (int l = c.first; l <= c.last; ++l) W.WCOMPFAQ(w, l, k) = 0.0;
    well_stage(ISTAGE, c, r);
  }
  end_of_call(WELLSHUT, r);
}

/// One call of a mesh routine over the views that view(w, c) gives; false skips well w whole.
template <class V, class MakeView>
void mesh_well_rates(int ISTAGE, int& WELLSHUT, MakeView view) {
  auto& W = WELLS;
  const RateRoutine r{"RATES", false};
  W.IWCUR = 1;
  for (int w = 1; w <= W.NW; ++w) {
    V c;
    if (!view(w, c)) continue;
    W.IWCUR = w;
    well_stage(ISTAGE, c, r);
  }
  end_of_call(WELLSHUT, r);
}

}  // namespace

void RATES(int ISTAGE, int& WELLSHUT) {
  well_rates(ISTAGE, WELLSHUT, RateRoutine{"RATES", false});
}

void HENRATES(int ISTAGE, int& WELLSHUT) {
  well_rates(ISTAGE, WELLSHUT, RateRoutine{"HENRATES", true});
}

void RATES_UG20(int ISTAGE, int& WELLSHUT) {
  mesh_well_rates<PlaneMeshView>(ISTAGE, WELLSHUT, [](int w, PlaneMeshView& c) {
    c.w = w;
    return true;
  });
}

void RATES_UG30(int ISTAGE, int& WELLSHUT) {
  // A well without completions is skipped whole; the all-shut test still counts it.
  mesh_well_rates<SolidMeshView>(ISTAGE, WELLSHUT, [](int w, SolidMeshView& c) {
    c.w = w;
    c.last = WELLS.LZLAST(w);
    return c.last >= 1;
  });
}

}  // namespace mrx
