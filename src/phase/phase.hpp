#pragma once
// Phase-split flash, stability and phase identification: the routines other folders call.
// The kernels work on the one-sample flash workspace of FLASHCTL (one block or well stream at a time,
// not re-entrant). ISTD is the condition selector handed on to the fugacity kernels: 0 reservoir,
// 1 standard conditions.
//
// Workspace members the kernels read besides the phase slots (XFL, BETAFL, ZFL, ZFLEOS, LNPHIFL,
// DLNPHIFL, KFL with K(j, i) = x(2, i)/x(j, i)):
//  - DELXFL: the direction handed to LINES and the point it returns; the Newton steps of STAB_SS.
//  - PHAWK1: the mole numbers of the non-reference slots of the split, at (j - 3) NCFL + i.
//  - HESSFL with HDIAGMAX and HOFFMAX: the Newton-stage Hessian that MCHOL factorises in place.
//  - STMWK5: the tangent-plane terms d_i = ln x_i + ln phi_i of the tested phase.
//  - STMWK6: the trial mole numbers of STAB_SS; for "G1" of a two-phase state, the JREF composition.
//  - STMWK2: the second "G1" reference (the feed, or the JOTHER composition).
//  - STMWK3, STMWK4: the metric matrices of the first and second "G1" references.

namespace mrx {

/// Initial flash of every block and phase identification by density.
void FLASH_INIT_ALL();
/// Phase-behaviour step of every block for the block grids.
void PHASE_STEP_CART();
/// Phase-behaviour step of every block for grid types 20 and 30.
void PHASE_STEP_UNSTR();

/// Safeguarded line search along DELXFL from the current point, on the objective chosen by IGE (the
/// Gibbs energy of a split, variables PHAWK1), IS0 ("DELTA G") or IS1 ("G1"; variables the first
/// NXMIN mole fractions of slot JTRIAL). On return DELXFL holds the new point (all NCFL fractions in
/// the stability modes), HDIAGMAX the step length, IERRFL = 2 after a failure.
void LINES(int ISTD);

/// Rachford-Rice split of ZFEED into slots 2 .. JPLAST (NPFL = 2 or 3) with the ratios KFL and the
/// starting amounts BETAFL(3 .. JPLAST).
void RR_MULTI(int ISTD);

/// Starting split after an unstable stability test: a second phase beside the trial phase (NPFL = 2),
/// or half the amount of slot JREF for the trial phase in slot NP (NPFL = 3).
void SPLIT_INIT(int ISTD);

/// Reduces a three-phase state to two phases: gives up one slot and moves slot NP into it.
void PHASE_GIBBS(int ISTD);

/// Split into NPFL = 2 or 3 hydrocarbon phases by successive substitution, then optionally by Newton
/// minimisation of the Gibbs energy.
void PHAFLA(int ISTD);

/// Modified Cholesky factorisation of HESSFL (order NXMIN) in place; IHINDF = 1 when the Hessian
/// had to be modified.
void MCHOL();

/// Amounts of slots 2 .. 4 of a three-phase estimate with the fixed ratios KFL(3, .) and KFL(4, .);
/// BETAFL(2) = -1 when the iteration does not converge.
void RR_PD();

/// Tangent-plane stability test by successive substitution (Newton finish when ISTAM < 0) of a
/// one-phase state (NPFL = 1) or a two-phase state (NPFL = 2); NPFL grows by one when unstable.
void STAB_SS(int ISTD);

/// Initial flash of every block and phase identification by density.
void FLASH_INIT_ALL();
/// Phase-behaviour step of every block for the block grids.
void PHASE_STEP_CART();
/// Phase-behaviour step of every block for grid types 20 and 30.
void PHASE_STEP_UNSTR();

}  // namespace mrx
