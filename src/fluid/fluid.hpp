#pragma once
// Fluid model: component section reader, equation of state, densities, saturations, viscosities, aqueous
// solubility, PVT laboratory. The routines of this folder that other folders call.

namespace mrx {

/// Reads the component, equation-of-state, option, tracer and process section of the deck and the run
/// title, and echoes it.
void READHC();
/// Sets the leading NC x NC block of IDMAT to the identity.
void INIT_IDMAT();
/// Equation-of-state constants of every component and pair (BEOS, CSHIFT, AIJ, AIJSTD, AIJD, AIJDSTD).
void AIBI();
/// PVT laboratory report on the fluid of block 1 (KI = 1).
void PVTLAB();

}  // namespace mrx
