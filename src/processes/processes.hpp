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
/// The deck's foam model (IFOAM 1, 2, 3) evaluated once at the start-up of a new run, on the initial
/// state and its first relative permeabilities and viscosities, so that the first step flows with the
/// foam that state holds: the velocities are those of no flow (the table read at its lowest quality and
/// velocity, the mobility-reduction factor unthinned, RFMAX; the population-balance model, which has no
/// texture without gas flow, leaves every block as it is), and the table model's generation test takes
/// the gas present as arriving.
void start_up_foam();
/// The gas relative permeability of block i as the flow reads it beside the gas viscosity VISCPH(i,3)
/// the step's foam model left, at the saturations S and the relative permeabilities kr (phases 1..NP,
/// before foam) of an evaluation of the relative-permeability model, RPEXP as that evaluation left it:
/// the run's foam model (IFOAM 1, 2, 3) applied with the step's velocities, surfactant, foam flags,
/// factors, texture and viscosities held, its gas mobility times VISCPH(i,3). Without foam, and in a
/// block whose gas viscosity the step's table or population-balance foam left alone, kr[2].
double foam_gas_relperm(int i, const double* S, const double* kr);

}  // namespace mrx
