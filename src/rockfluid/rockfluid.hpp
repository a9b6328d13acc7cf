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
/// Two fixed exponential capillary-pressure curves (water below and gas above the oil), selected by no
/// model code: PCAP of every block from its saturations.
void PCAP_EXP_FIXED();
/// Land constants and the initial saturation-path state of the hysteresis models.
void HYSTINIT();

/// Interfacial tensions of the phase pairs (IFTPH), then with ICAP = 1 the capillary numbers (CAPNUM,
/// TRAPNUM) and with ICAP = 2 the trapping numbers (TRAPNUM), on the Cartesian grid types. Reads the
/// phase-state codes IPHIND of the current call.
void IFT_CAPNUM_CART();
/// The same on the corner-point grid (grid type 50).
void IFT_CAPNUM_CP();
/// Squared permeability-weighted potential-gradient magnitudes of the corner-point cells into TRAPNUM
/// (capillary numbers: each phase's own potential).
void CAPNUM_GRAD();
/// The same with each phase's partner phase and the buoyancy of the pair (trapping numbers).
void TRAPNUM_GRAD();
/// Water-oil interfacial tension from the surfactant and dissolved-oil content of the aqueous phase
/// (IFOSW = 1): slot 1 of IFTPH in every block, slot 2 in the blocks of phase-state code 12.
void IFT_SURFACTANT();
/// The rows of the relative-permeability monitor file of one model call (NPRPERM > 0).
void write_rpm_rows();

}  // namespace mrx
