#pragma once
// Fluid model: component section reader, equation of state, fugacity kernels, densities, saturations,
// viscosities, aqueous solubility. The routines of this folder that other folders call.

namespace mrx {

/// Reads the component, equation-of-state, option, tracer and process section of the deck and the run
/// title, and echoes it.
void READHC();
/// Sets the leading NC x NC block of IDNC to the identity.
void INIT_IDMAT();
/// Equation-of-state constants of every component and pair (BEOS, CSHIFT, AIJ, AIJSTD, AIJD, AIJDSTD).
void AIBI();
/// The constants of AIBI without its report on the echo file, for a check before the start-up forms them.
void eos_constants_without_report();
/// How far z misses being the compressibility factor that the deck's equation of state gives a phase of
/// composition x (NC mole fractions) in phase slot p at pressure P [psia] and R T: the relative residual
/// of the cubic at z (plus the volume shift), |f(Z)| over the sum of the magnitudes of its terms, or,
/// for an oil (p 2) or gas (p 3) whose molar density the deck fixes (DENO, DENG above 0), the relative
/// difference from P / (R T DENO) when that is less. After AIBI or eos_constants_without_report.
double eos_z_residual(int p, const double* x, double P, double RT, double z);
/// Peng-Robinson molar volume V [ft3/lb-mole] of a pure component of critical pressure PC, critical
/// temperature TC and acentric factor W at pressure P and TEMPR (the largest root, Newton from Z = 1 to
/// a relative change of 1e-5), and the constant C = 10.3 (no other routine calls it).
void PURE_PR_VOLUME(const double& P, const double& PC, const double& TC, const double& W, double& V,
                    double& C);
/// Real roots of x^3 + A1 x^2 + A2 x + A3 = 0 into X: three (returns 3; a triple root in all three) or
/// one (returns 1, only X[0] written) (no other routine calls it).
int CUBIC_ROOTS(double A1, double A2, double A3, double X[3]);

/// ln phi, the chosen cubic root and the (volume-shifted) Z of the phase slots JPFIRST..JPLAST of the
/// sample in the flash workspace. ISTD 0: reservoir-temperature tables, 1: standard-temperature tables.
void FUGACITY(int& ISTD);

/// d ln(x_i phi_i) / d n_k of the phase slots JDFIRST..JDLAST at the roots FUGACITY left in ZFLEOS.
void FUGACITY_DERIV(int& ISTD);

/// Molar and mass densities DENM, DENMAS of every block and phase slot.
void DENS();

/// Saturations, their change over the step, and the presence flags of phases and components.
void SATURATIONS();

/// Fluid volume VT of every block: phase moles over molar density, summed over the present phases.
void FLUID_VOLUME();

/// Per-block mixture sums of the hydrocarbon phase slots for the next step's derivatives.
void EOS_MIX_SUMS();

/// Dilute-gas viscosity of every component at the reservoir temperature (once, at start-up).
void VISC_STIEL_THODOS();

/// Phase viscosities by the Lohrenz-Bray-Clark correlation (IVISC = 1).
void VISC_LBC();

/// Phase viscosities by the quarter-power mole-fraction rule (IVISC = 2).
void VISC_MIX_LINEAR();

/// Phase viscosities by the linear mole-fraction rule (IVISC = 3).
void VISC_CONST();

/// Phase viscosities by corresponding states with methane as the reference fluid (IVISC = 5).
void VISC_CSP();

/// Density of methane at T [K] and P [atm] from the reference equation of state; RHO holds the
/// starting value on entry and the density on return.
void CH4_REF_DENSITY(double& RHO, const double& T, const double& P);

/// Phase-slot evaluations of FUGACITY in which no root of the cubic lay above B (A or B not
/// positive) and the largest real root was taken; counted over the run.
extern long fugacity_fallback_roots;

/// Calls of CH4_REF_DENSITY whose bracket held no root; the message is written at the first.
extern long ch4_unbracketed_densities;

// Aqueous solubility.
/// Henry's-law constants and their table on the echo file.
void HENRY_PRINT();
/// Initial aqueous solubility of the soluble components.
void HENRY_SOLUB();
/// Initial aqueous quantities of the oil-dissolution option.
void OSW_INIT();
/// Aqueous concentrations of the dissolved oil components, every step.
void OSLBW();
/// Blocks that OSLBW left in their entry state because no aqueous saturation would have remained;
/// counted over the run.
extern long oslbw_kept_blocks;
/// Aqueous-phase properties mixed by water fraction.
void AQ_PROP_MIX();
/// Phase-1 viscosity mixed with the water viscosity.
void AQ_VISC_MIX();

}  // namespace mrx
