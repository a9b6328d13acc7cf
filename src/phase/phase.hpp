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

#include "core/array.hpp"

namespace mrx {

/// Phase equilibrium of block IBFL (IBFL > 0) or of blocks 1 .. NB (IBFL <= 0) at the block pressure:
/// NPHBLK, PHMFR, XPH and ZFACT of the hydrocarbon slots 2 .. NP.
void FLASH(int ISTD);
/// Initial flash of every block and phase identification by density.
void FLASH_INIT_ALL();
/// Flash of the stream of well IWCUR at standard conditions into PHMFRW, ZFACTW, XWELL and DENMASW.
void FLASHS();
/// After the initial flash: hydrocarbon phases to their slots by character (2 oleic, 3 gas, 4 second
/// liquid) and the tracking history XEX, NPHBLKO.
void PHASE_BY_DENSITY();
/// Phase-behaviour step of every block for the block grids: the blocks to test (ISINGL), the list
/// kernels (IVECFL = 1), FLASH, TRACK, and the clearing of negligible phase slots.
void PHASE_STEP_CART();
/// The same step for grid types 20 and 30 (completions IWCBLK, neighbours NBRV).
void PHASE_STEP_UNSTR();
/// Relabels the hydrocarbon slots 2 .. NP of every block so that each phase keeps its slot from the
/// previous time level (history XEX, NPHBLKO), with the oleic, gas and second-liquid slots by the last
/// component and by mass density against DMSLIM; a phase switch it overrides is warned on "TEST.ECH".
void TRACK();

// The list kernels of the phase step. Entries k = 1 .. n of a block list (LBL2 or LBL3) are the
// first index of the packed arrays of FLASHCTL; slot s = 1, 2 is the first or second hydrocarbon
// phase of the listed blocks. The batched equation-of-state kernels evaluate Peng-Robinson only.

/// Mixing sums of slot s of the packed compositions XPACK for the N entries of the block list L:
/// ASUMP, AMIXP, BMIXP, CMIXP, and AAMP, BBMP, CCMP at each block's pressure. ISTD 0: AIJ, 1: AIJSTD.
void VEC_MIX_SUMS(int s, const Array<int, 1>& L, int N, int ISTD);
/// Cubic root of slot s of entries 1 .. n, chosen by the reduced mixture Gibbs function: Z0PACK, and
/// ZPACK (less CCMP when IVSP = 1).
void ZROOT_LIST(int s, int n);
/// ln phi of every component of slot s of entries 1 .. NBL3 into LNPHIP, at the roots Z0PACK.
void LNPHI_LIST(int s);
/// d(ln x_j + ln phi_j)/dn_i of slot s of entries 1 .. NBL3 into DLNPHIP (entries i <= j), n_i the
/// slot's moles per mole of the block's hydrocarbons (PHFRP times XPACK).
void VEC_EOS_TERMS(int s, int ISTD);
/// One hydrocarbon phase of the overall composition in slot 2 of every block of LBL2, with the Z
/// factor of ZROOT_LIST; slots 3 .. NP cleared. NPHBLK and IFLASH are not changed.
void SINGLE_PHASE_Z_LIST(int ISTD);
/// Batched Newton minimisation of the Gibbs energy of the two-phase blocks of LBL3 from their
/// previous split; converged blocks get VFDONE = 1 with the split in slots 2 and 3, the others are
/// handed back unchanged. LBL3 and NBL3 are its working list and are left empty.
void VFLASH(int ISTD);
/// The two-phase split of every block of LBL3 carried over the step with the phase-mole derivatives
/// of the derivative step (DBWORK2, DBWORK4) and the mole update's hand-over; one or two phases by the
/// carried K-values, Z factors by FUGACITY; settled blocks get VFDONE = 1.
void TWOPH_UPDATE_LIST(int ISTD);
/// The same carried-forward split stored as compositions and amounts only, for FLASH to test.
void NORM_PHASE_COMP();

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

/// Tangent-plane stability test by minimisation of the one-phase (NPFL = 1) or two-phase (NPFL = 2)
/// state in the workspace; NPFL grows by one when unstable, IERRFL > 0 when its line search failed.
void STMIN(int ISTD);

/// d/dx_k [ln x_i + ln phi_i] of the slots JDFIRST .. JDLAST into DLNPHITR, every x_k independent, at
/// the roots FUGACITY left in ZFLEOS (Peng-Robinson and Redlich-Kwong).
void FUGACITY_TRIAL_DERIV(int ISTD);

/// Curvature test of STMIN: LDL' of HESSFL (order NXMIN); at the first pivot not above 1e-10,
/// IHINDF = 1 and a direction of non-positive curvature in DELXFL.
void MCHOL_STMIN();

/// Two-phase Rachford-Rice split of the PVT laboratory: the feed z(1 .. N) with ln K_i = ln(y_i/x_i)
/// (clipped at +-60) into the liquid x and vapour y (both cleared over their whole extent first) and
/// the vapour fraction V (in: the starting value). Unless sum z K > 1 and sum z/K > 1 the feed stays
/// one phase: V = 1 when sum z K > 1, else V = 0.
void RR_TWO(int N, Array<double, 1>& x, Array<double, 1>& y, const Array<double, 1>& z,
            const Array<double, 1>& lnK, double& V);

/// Calls of RR_TWO whose Newton iteration reached its pass limit and returned the last iterate;
/// counted over the run.
extern long rr_two_pass_limits;

/// Aqueous solubility at the new block pressures, every step: the aqueous and hydrocarbon stores of
/// each block back at Henry's-law equilibrium and the hydrocarbon feed flashed again.
void HENRY_REFLASH();

}  // namespace mrx
