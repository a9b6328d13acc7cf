#pragma once
// Porosity and pore volume at the current pressure, shared by the step loop and the geomechanics.

namespace mrx {

/// Porosity at the new pressure, PORP = (CF (PRES - PF) + 1) POR, and pore volume PV = PORP VB, of
/// every compressible block (CF > 0); the other blocks keep both.
void PORVOL_UPDATE();
/// Porosity carried forward by the step's pressure change, PORP += CF POR DPRES, in every compressible
/// block; then PV = PORP VB in every block.
void PORVOL_INCR();

}  // namespace mrx
