#pragma once
// Tracers, polymer and foam.
// The routines of this folder that other folders call.

#include "core/array.hpp"

namespace mrx {

/// Reads the initial tracer concentrations (natural order).
void READTRINIT();
/// Reads the initial tracer concentrations (block order).
void READTRINIT_ALT();
/// Initial tracer amounts in the blocks.
void TRACER_INIT_AMOUNTS();
/// The display concentrations of `tracer` in phases 1 to 3 of every block into BWORK1, BWORK2, BWORK3
/// (0 where the stored concentration or the phase density is not positive); values(n) the largest of the
/// three (values may be BWORK1); phase the phase holding the largest in block NB, ties to the higher
/// phase, 3 when that block holds none. With NB < 1 nothing is computed and phase is not set.
void TRACER_UNIT_FACTORS(int tracer, int& phase, Array<double, 1>& values);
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
