#pragma once
// The steps of the well-rate routines RATES, HENRATES, RATES_UG20 and RATES_UG30: the mobility sums of
// a completion block, the work of each control type at the two stages of a time step, and the surface
// conversion of a producer's stream. Each step is one template over the view of its well's completions
// (wells/completions.hpp): CompletionView on the block grids, PlaneMeshView and SolidMeshView on the
// meshes; the view fixes the grid's completions, head and arithmetic at compile time.
//
// Conventions of every step: w the well, l a completion (c.first..c.last), n its block, p a phase
// (1 aqueous, 2 oleic, 3 gas, up to NP), k a component (1..NC hydrocarbons, NC1 water). A phase is
// present in a block when bit 0 of IPHASE is set; an absent phase adds nothing to any sum. Rates are
// positive for injection and negative for production.
#include "core/sp.hpp"
#include "wells/completions.hpp"

namespace mrx {

/// What the two routines do apart: the name in the all-shut message, and whether the aqueous phase
/// carries dissolved hydrocarbon components (XWAQ, XPH(n,1,k)) with its own head factors and its
/// oil-rate producers with a zero target.
struct RateRoutine {
  const char* name;
  bool dissolved;
};

/// The head factor down z, down a mesh well and of producers: 1/288 held in single precision on the
/// meshes and with dissolved components.
template <class V>
double head_factor(const RateRoutine& r) {
  if constexpr (V::mesh) return sp(1.0 / 288.0);
  return r.dissolved ? sp(0.0034722222) : HEAD_FACTOR;
}

/// Phase mobility sums at block n over the present phases.
struct Mobility {
  double L = 0.0;  ///< sum of RELPRM/VISCPH over every phase [1/cp]
  double M = 0.0;  ///< sum of RELPRM DENM/VISCPH over every phase [lb-mole/(ft3 cp)]
  double H = 0.0;  ///< the same over the hydrocarbon phases 2..NP
};
/// The sums in the arithmetic A: each term in 8 bytes, each running sum held by A::r4 after each addition.
template <class A>
Mobility mobility_sums(int n);
/// f RELPRM DENM XPH(n,p,k)/VISCPH summed over the present hydrocarbon phases, in the arithmetic A.
template <class A>
double component_mobility(int n, int k, double f = 1.0);
/// RELPRM DENM/VISCPH of the aqueous phase of block n, 0 when it is absent.
double aqueous_mobility(int n);
/// Mole fraction of water in the aqueous phase of block n: XWAQ with dissolved components, else 1.
double water_fraction(const RateRoutine& r, int n);
/// Mole fraction of hydrocarbon component k in the aqueous phase of block n: XPH(n,1,k) with
/// dissolved components, else 0.
double dissolved_fraction(const RateRoutine& r, int n, int k);
/// The factor ANG DXB/(2 DYB ln(DXB/(2 RW) + 1)) of the variable-width grids (INUG = 1) at block n.
double variable_width_factor(int w, int n);

// Injectors.
/// Rate injectors (1, 4; on the meshes also 3), stage 0: the well target QTW, H2OFW, QWCOMP, split over the
/// completions in proportion to WI L.
template <class V>
void injector_split(const V& c);
/// Rate injectors: the reservoir volume rates of each completion and the completion pressure that
/// delivers them; with ISWITCH = 1 a well that needs more than PBH goes to pressure control (2).
template <class V>
void injector_needed_pressures(const V& c);
/// Pressure injectors (2), stage 0: the completion pressures down the wellbore with RHOINJ.
template <class V>
void injector_head(const V& c, const RateRoutine& r);
/// Pressure injectors, stage 1: the rates at the new pressures, the switch back to the segment's rate
/// control and, on the block grids, the tracer rates and the surface gas limit RATESC.
template <class V>
void pressure_injector_rates(const V& c);

// Producers.
/// Molar-rate producers (-1), stage 0: QT split in proportion to WI M, and H2OFW.
template <class V>
void molar_producer_split(const V& c, const RateRoutine& r);
/// Oil-rate producers (-4), stage 0: the surface flash of the mobile stream, the molar rate of the
/// oil target, its split in proportion to WI H, the surface rates, GORW and WORW.
template <class V>
void oil_producer_split(const V& c, const RateRoutine& r);
/// An oil-rate producer without a target: no completion or component rates.
template <class V>
void clear_rates(const V& c);
/// Rate producers (-1 when code is -1, -4 when -4): the pressure each completion needs; with
/// ISWITCH = 1 a well that would need less than PBH goes to pressure control (-2).
template <class V>
void producer_needed_pressures(const V& c, int code);
/// Pressure producers (-2), stage 0: the completion pressures down the wellbore with the mobile
/// density of each completion block, then the switch back to molar-rate control.
template <class V>
void producer_head(const V& c, const RateRoutine& r);
/// Pressure producers, stage 1: the rates at the new pressures, and the phase withdrawals of every
/// completion (WELLS.phase_withdrawal) with them.
template <class V>
void pressure_producer_rates(const V& c, const RateRoutine& r);
/// Rate producers (-1 when code is -1, -4 when -4), stage 1: the component rates of each completion whose
/// well term took its block's mobilities' answer to the block pressure (WELLS.answer_share) follow
/// the new pressure as the pressure equation's linear term does, WCOMPF + dwcompf_dp DPRES, and the
/// well's sums with them (an oil-rate producer's surface rates, GORW and WORW too, from the surface
/// flash of the stream it now makes); every completion's phase withdrawals (WELLS.phase_withdrawal)
/// with them.
template <class V>
void follow_block_pressures(const V& c, int code, const RateRoutine& r);
/// A pressure producer of a molar-rate segment that now makes more than QT goes back to rate control.
void producer_switch_back(int w);

// Surface conversion and shut-in.
/// The surface flash of the feed ZWFEED(w, .) of well w; returns the R T it used (10.732 TSTDR).
double surface_flash(int w);
/// A water molar rate [lb-mole/day] as STB/day at standard pressure.
double water_surface_rate(double q);
/// Molar-rate and pressure producers, stage 1: the surface rates of the well's stream, GORW, WORW.
template <class V>
void producer_surface_rates(int w);
/// Stage 1: a producer beyond an active GOR or WOR limit, or without oil, is shut (type 0).
template <class V>
void shut_in(const V& c);

/// Lists the three views for the explicit instantiations at the end of each step file.
#define MRX_FOR_EACH_RATE_VIEW(X) X(CompletionView) X(PlaneMeshView) X(SolidMeshView)

}  // namespace mrx
