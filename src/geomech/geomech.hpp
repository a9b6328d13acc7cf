#pragma once
// Poroelastic geomechanics.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads the poroelastic section (natural order); sets POROEON.
void READPOROE();
/// Reads the poroelastic section (block order); sets POROEON.
void READPOROE_ALT();
/// Elastic constants of every cell.
void PE_ELASTIC_CONST();
/// Initial poroelastic state.
void PE_INIT();
/// Displacement solve of the step.
void PE_STEP();

}  // namespace mrx
