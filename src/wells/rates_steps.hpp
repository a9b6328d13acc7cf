#pragma once
// The steps of the well-rate routines RATES and HENRATES: the mobility sums of a completion block, the
// work of each control type at the two stages of a time step, and the surface conversion of a
// producer's stream. Each step works on a CompletionView of its well (wells/completions.hpp).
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

/// psi per lbm/ft3 of fluid over the sum of two layer thicknesses in ft: 1/288, the head between the
/// centres of two layers.
constexpr double HEAD_FACTOR = 0.0034722222222;
/// The head factor down z and of producers: with dissolved components 1/288 held in single precision.
inline double head_factor(const RateRoutine& r) {
  return r.dissolved ? sp(0.0034722222) : HEAD_FACTOR;
}

/// Phase mobility sums at block n over the present phases.
struct Mobility {
  double L = 0.0;  ///< sum of RELPRM/VISCPH over every phase [1/cp]
  double M = 0.0;  ///< sum of RELPRM DENM/VISCPH over every phase [lb-mole/(ft3 cp)]
  double H = 0.0;  ///< the same over the hydrocarbon phases 2..NP
};
Mobility mobility_sums(int n);
/// RELPRM DENM XPH(n,p,k)/VISCPH summed over the present hydrocarbon phases.
double component_mobility(int n, int k);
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
/// Rate injectors (1, 4), stage 0: the well target QTW, H2OFW, QWCOMP, split over the completions in
/// proportion to WI L.
void injector_split(const CompletionView& c);
/// Rate injectors: the reservoir volume rates of each completion and the completion pressure that
/// delivers them; with ISWITCH = 1 a well that needs more than PBH goes to pressure control (2).
void injector_needed_pressures(const CompletionView& c);
/// Pressure injectors (2), stage 0: the completion pressures down the wellbore with RHOINJ.
void injector_head(const CompletionView& c, const RateRoutine& r);
/// Pressure injectors, stage 1: the rates at the new pressures, the tracer rates, the switch back to
/// the segment's rate control and the surface gas limit RATESC.
void pressure_injector_rates(const CompletionView& c);

// Producers.
/// Molar-rate producers (-1), stage 0: QT split in proportion to WI M, and H2OFW.
void molar_producer_split(const CompletionView& c, const RateRoutine& r);
/// Oil-rate producers (-4), stage 0: the surface flash of the mobile stream, the molar rate of the
/// oil target, its split in proportion to WI H, the surface rates, GORW and WORW.
void oil_producer_split(const CompletionView& c, const RateRoutine& r);
/// An oil-rate producer without a target: no completion or component rates.
void clear_rates(const CompletionView& c);
/// Rate producers (-1 when code is -1, -4 when -4): the pressure each completion needs; with
/// ISWITCH = 1 a well that would need less than PBH goes to pressure control (-2).
void producer_needed_pressures(const CompletionView& c, int code);
/// Pressure producers (-2), stage 0: the completion pressures down the wellbore with the mobile
/// density of each completion block, then the switch back to molar-rate control.
void producer_head(const CompletionView& c, const RateRoutine& r);
/// Pressure producers, stage 1: the rates at the new pressures.
void pressure_producer_rates(const CompletionView& c, const RateRoutine& r);
/// A pressure producer of a molar-rate segment that now makes more than QT goes back to rate control.
void producer_switch_back(int w);

// Surface conversion and shut-in.
/// The surface flash of the feed ZWFEED(w, .) of well w; returns the R T it used (10.732 TSTDR).
double surface_flash(int w);
/// A water molar rate [lb-mole/day] as STB/day at standard pressure.
double water_surface_rate(double q);
/// Molar-rate and pressure producers, stage 1: the surface rates of the well's stream, GORW, WORW.
void producer_surface_rates(int w);
/// Stage 1: a producer beyond an active GOR or WOR limit, or without oil, is shut (type 0).
void shut_in(const CompletionView& c);

}  // namespace mrx
