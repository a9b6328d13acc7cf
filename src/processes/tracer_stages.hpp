#pragma once
// The stages of TRACER_STEP, in the order the step runs them. Each works on the shared groups only;
// they are declared here so that the tests can drive one stage on a fixture. The stages that move
// tracer over time take the length dt [days] of the transport step they carry: the step's DT, or a
// share of it when the step is carried in substeps.
#include "core/array.hpp"

namespace mrx {

/// Clears the tracer workspace and the rates of the step over the counts in use.
void tracer_clear_workspace();
/// The +x, +y, +z face concentrations TRFACEX/Y/Z of every tracer and phase: the upstream value,
/// replaced by the higher-order value IUPSTW selects, then every value below EPS10 cut to 0.
void tracer_face_concentrations();
/// DTRTOT set to the advective rates through the faces of the directions with more than one block.
void tracer_advection();
/// DTRTOT += the net diffusive and dispersive rate of every tracer (MDISP >= 1), from the dispersion
/// data the step's flows left (DISP_COEF).
void tracer_dispersion();
/// First-order decay of the amounts at the start of the transport step, counted in TRDECAY.
void tracer_decay(double dt);
/// The well and completion tracer rates of the step, added to DTRTOT of the completion blocks.
void tracer_well_terms();
/// TRTOT += dt DTRTOT; a negative result becomes 1.0E-8.
void tracer_update_amounts(double dt);
/// The effective salinity and the adsorption equilibrium of every adsorbing tracer.
void tracer_adsorption();
/// The phases' shares of the block's face fluxes (VELSHR) and the flowing saturations SATFLOW.
void tracer_flowing_saturations();
/// TRCONC2 from TRTOT: phase partitioning and the stagnant-region exchange over dt.
void tracer_phase_concentrations(double dt);
/// The cumulative injection, production and net production from the well rates over dt.
void tracer_well_balances(double dt);
/// TRINPL: fluid amount plus, for an adsorbing tracer, the adsorbed amount.
void tracer_amount_in_place();

/// Whether well w takes part in the tracer step: a located well with a non-empty completion range and
/// an injector or producer type.
bool tracer_well_handled(int w);
/// Adds to out(b, p) the mass of phase p [lbm/day] that each producing completion takes from its block
/// b, as the tracer well terms share the completion's production over the phases.
void tracer_completion_withdrawals(Array<double, 2>& out);

/// The concentrations of a tracer in its phase a (water, or gas for a gas tracer) and in the oil o of
/// a block [amount/lbm]; a phase number of 0 where the tracer has no concentration in that phase.
struct TracerSplit {
  int a = 0, o = 0;
  double Ca = 0.0, Co = 0.0;
};
/// The split of the mobile amount A per unit fluid volume of tracer t in block n over the saturations
/// S (SAT, or SATFLOW for a capacitance tracer): by the tracer's partition coefficient, its
/// equilibrium ratio or wholly into one phase. Linear in A.
TracerSplit tracer_split(int n, int t, double A, const Array<double, 2>& S);
/// The saturations tracer t divides over: SATFLOW for a capacitance tracer (ICAPFL >= 1), else SAT.
const Array<double, 2>& tracer_saturations(int t);
/// The factor from a tracer's amount per unit fluid volume to its mobile amount per unit fluid volume:
/// 1/EPRPLY for the polymer tracer, which sees only that share of the pore space, else 1.
double tracer_pore_share(int t);

/// The largest rate [1/day] at which any block passes on its own amount of any tracer over the step's
/// flows: the mass of each phase leaving the block through its faces, by dispersion across them and
/// into producing completions, times the tracer's concentration in that phase per unit of the block's
/// amount. The explicit update of a tracer stays between its neighbours' concentrations while a step
/// passes at most the whole amount (stable_bound) of every block.
double tracer_throughput();
/// The number of equal substeps in which the tracer transport carries a step of DT days: the least
/// that keeps DT/n times the throughput within RUNCONTROL.stable_bound; 1 when the step is within it.
int tracer_substeps(double DT);

}  // namespace mrx
