#pragma once
// Poroelastic geomechanics.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads and echoes the poroelastic section, per-block and face lists in natural order (x fastest);
/// with POROEON not 0 on grid type 31 allocates the geomechanics arrays of GEOMECH.
void READPOROE();
/// The same section with per-block lists in block order and face lists in face-entry order.
void READPOROE_ALT();
/// Elastic constants of every cell.
void PE_ELASTIC_CONST();
/// Initial poroelastic state.
void PE_INIT();
/// Displacement solve of the step.
void PE_STEP();

}  // namespace mrx
