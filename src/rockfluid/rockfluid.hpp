#pragma once
// Relative permeability, capillary pressure and hysteresis.
// The routines of this folder that other folders call.

namespace mrx {

/// Relative permeabilities and capillary pressures, IPERM = 1.
void RELPERM_COREY();
/// Relative permeabilities and capillary pressures, IPERM = 2.
void RELPERM_STONE2_HYST();
/// Relative permeabilities and capillary pressures, IPERM = 3.
void RELPERM_FM_HYST();
/// Relative permeabilities and capillary pressures, IPERM = 4.
void RELPERM_BURDINE_HYST();
/// Relative permeabilities and capillary pressures, IPERM = 6.
void RELPERM_JERAULD();
/// Relative permeabilities and capillary pressures, IPERM = 7.
void RELPERM_QVKR3P();
/// Relative permeabilities and capillary pressures of grid types 20 and 30.
void RELPERM_UNSTR();
/// Land constants and the initial saturation-path state of the hysteresis models.
void HYSTINIT();

}  // namespace mrx
