#pragma once
// The stages of TRACER_STEP, in the order the step runs them. Each works on the shared groups only;
// they are declared here so that the tests can drive one stage on a fixture.

namespace mrx {

/// Clears the tracer workspace and the rates of the step over the counts in use.
void tracer_clear_workspace();
/// The +x, +y, +z face concentrations TRFACEX/Y/Z of every tracer and phase: the upstream value,
/// replaced by the higher-order value IUPSTW selects, then every value below EPS10 cut to 0.
void tracer_face_concentrations();
/// DTRTOT set to the advective rates through the faces of the directions with more than one block.
void tracer_advection();
/// DTRTOT += the net diffusive and dispersive rate of every tracer (MDISP >= 1).
void tracer_dispersion();
/// First-order decay of the start-of-step amounts, counted in TRDECAY.
void tracer_decay();
/// The well and completion tracer rates of the step, added to DTRTOT of the completion blocks.
void tracer_well_terms();
/// TRTOT += DT DTRTOT; a negative result becomes 1.0E-8.
void tracer_update_amounts();
/// The effective salinity and the adsorption equilibrium of every adsorbing tracer.
void tracer_adsorption();
/// TRCONC2 from TRTOT: phase partitioning and the stagnant-region exchange.
void tracer_phase_concentrations();
/// The cumulative injection, production and net production from the well rates of the step.
void tracer_well_balances();
/// TRINPL: fluid amount plus, for an adsorbing tracer, the adsorbed amount.
void tracer_amount_in_place();

/// Whether well w takes part in the tracer step: a located well with a non-empty completion range and
/// an injector or producer type.
bool tracer_well_handled(int w);

}  // namespace mrx
