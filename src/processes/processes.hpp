#pragma once
// Tracers, polymer and foam.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads the initial tracer concentrations (natural order).
void READTRINIT();
/// Reads the initial tracer concentrations (block order).
void READTRINIT_ALT();
/// Initial tracer amounts in the blocks.
void TRACER_INIT_AMOUNTS();
/// Tracer transport of the step.
void TRACER_STEP();
/// Polymer solution properties and permeability reduction.
void POLYMER_PROPS();
/// Foam resistance factors, IFOAM = 1.
void FOAM_TABLE_MODEL();
/// Foam mobility-reduction factors, IFOAM = 2.
void FOAM_MRF_MODEL();
/// Foam population-balance model, IFOAM = 3.
void FOAM_POPBAL();
/// Gas-foam viscosity after a restart.
void FOAM_VISC_RESTART();

}  // namespace mrx
