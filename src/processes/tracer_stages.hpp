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
/// TRTOT += dt DTRTOT; a negative result becomes 1.0E-8. A block that carries the tracer through takes
/// the amount of its implicit update (tracer_pass_through).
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
/// b: the phase withdrawal of the well's rates (WELLS.phase_withdrawal), which the tracer well terms
/// take too.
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

/// A tracer block whose holdup is negligible: every phase that holds the tracer there has a saturation
/// (times EPRPLY for the polymer tracer, the share of the pore space it sees) below this [-].
constexpr double NEGLIGIBLE_HOLDUP = 1.0e-6;
/// The most substeps in which the tracer transport carries one step.
constexpr int MAX_TRACER_SUBSTEPS = 1000;

/// The block, tracer and rate [1/day] of the fastest throughput of the blocks updated explicitly.
struct TracerThroughput {
  double rate = 0.0;
  int block = 0, tracer = 0;
};
/// Sorts the blocks of every tracer for a step of DT days over the step's flows. A block carries the
/// tracer through (TRACERS.through) where its holdup is negligible, or where its flows pass its
/// amount on more than MAX_TRACER_SUBSTEPS times stable_bound in the step: what such a block holds
/// and receives leaves with its outflow at the concentration it keeps, the blocks in the order of
/// their flows (TRACERS.through_order); a block in a loop of such flows is updated explicitly. Returns
/// the fastest of the other blocks: the rate at which a block passes on its own amount, the mass of
/// each phase leaving it per day (through its faces where it is upstream, across its faces by
/// dispersion, into producing completions) times the tracer's concentration in that phase per unit
/// of the block's amount. The explicit update of a tracer stays between its neighbours'
/// concentrations while a step passes at most the whole amount (stable_bound) of every block.
TracerThroughput tracer_throughput(double DT);
/// The number of equal substeps in which the tracer transport carries a step of DT days: the least
/// that keeps DT/n times the throughput of the explicitly updated blocks within RUNCONTROL.stable_bound,
/// 1 when the step is within it. A step that needs more than MAX_TRACER_SUBSTEPS stops the run, naming
/// the block, the tracer, the throughput and the step that would fit.
int tracer_substeps(double DT);
/// The blocks that carry a tracer through, in flow order over a transport step of dt days: each keeps
/// (A + dt X) / (1 + dt r) of what it held (A) and received (X: its inflow through the faces, from
/// injectors, less decay), r its through_rate, and its phase concentrations (TRCONC2) and the face
/// values where it is upstream become those of that amount, which its outflow then carries.
void tracer_pass_through(double dt);
/// Adds to into(b, t) the rate of tracer t [TRUNITQ/day] that each injecting completion puts into its
/// block b, where b carries the tracer through (TRACERS.through).
void tracer_injection_into_through_blocks(Array<double, 2>& into);

}  // namespace mrx
