#pragma once
// Fluid model: component section reader, equation of state, densities, saturations, viscosities, aqueous
// solubility. The routines of this folder that other folders call.

namespace mrx {

/// Reads the component, equation-of-state and process-option section and the run title.
void READHC();
/// Sets the NC x NC identity matrix IDNC.
void INIT_IDMAT();
/// Equation-of-state constants of every component and pair.
void AIBI();
/// Dilute-gas viscosity terms for the LBC viscosity model.
void VISC_STIEL_THODOS();
/// Phase molar and mass densities of every block.
void DENS();
/// New phase saturations, their change DSAT and the presence flags.
void SATURATIONS();
/// Fluid volume VT of every block.
void FLUID_VOLUME();
/// Equation-of-state mixing sums of every phase of every block.
void EOS_MIX_SUMS();
/// Phase viscosities by the LBC correlation (IVISC = 1).
void VISC_LBC();
/// Phase viscosities by linear mixing (IVISC = 2).
void VISC_MIX_LINEAR();
/// Constant phase viscosities (IVISC = 3).
void VISC_CONST();
/// Phase viscosities by corresponding states (IVISC = 5).
void VISC_CSP();
/// Henry's-law constants and their table on the echo file.
void HENRY_PRINT();
/// Initial aqueous solubility of the soluble components.
void HENRY_SOLUB();
/// Aqueous solubility at the new block pressures, every step.
void HENRY_REFLASH();
/// Initial aqueous quantities of the oil-dissolution option.
void OSW_INIT();
/// Aqueous concentrations of the dissolved oil components, every step.
void OSLBW();
/// Aqueous-phase properties mixed by water fraction.
void AQ_PROP_MIX();
/// Phase-1 viscosity mixed with the water viscosity.
void AQ_VISC_MIX();

}  // namespace mrx
