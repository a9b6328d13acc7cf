#pragma once
// The deck readers of the reservoir section and the first saturations.

namespace mrx {

/// Reads, checks and echoes the reservoir section of a Cartesian deck in natural order.
void READRS();
/// Sets the first saturations (at a new start) and the phase, component and component-in-phase
/// presence flags of every block.
void SATINIT();

}  // namespace mrx
