#pragma once
// Deck readers: the reservoir section, the initial state, the first saturations.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads the initial state: time, pressure, water saturation, active cells, composition.
void READIC();

}  // namespace mrx
