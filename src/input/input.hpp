#pragma once
// Deck readers: the reservoir section in natural and block order, for unstructured and corner-point grids,
// the initial state, the first saturations. The routines of this folder that other folders call.

namespace mrx {

/// Reads the reservoir section in natural block order and echoes it.
void READRS();
/// Reads the reservoir section with per-block values in block-number order.
void READRS_BLOCKORD();
/// Reads the reservoir section of grid types 20 and 30.
void READRS_UG();
/// Reads the reservoir section of grid type 50.
void READRS_CP();
/// Reads the initial state: time, pressure, water saturation, active cells, composition.
void READIC();
/// Reads the initial state with per-block values in block-number order.
void READIC_BLOCKORD();
/// Sets the first saturations and the phase and component presence flags.
void SATINIT();

}  // namespace mrx
