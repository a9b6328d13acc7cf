#pragma once
// Volume derivatives, Cartesian connectivity, transmissibilities and the pressure equation.
// The routines of this folder that other folders call, and the names under which the derivative step
// works on the shared storage.
#include "core/array.hpp"
#include "data/blockstate.hpp"
#include "data/flashctl.hpp"

namespace mrx {

/// Block lists by phase state and the packed slot order; cleans the compositions of the listed blocks.
void PHASE_LISTS();
/// Compressibility-factor derivatives dZ/dn and dZ/dP of every packed phase slot.
void EOS_Z_DERIV();
/// Ln-fugacity derivatives of the phases of the blocks with two or three hydrocarbon phases.
void EOS_LNPHI_DERIV();
/// Derivatives of every block's fluid volume with respect to pressure (DVTDP) and to the moles of each
/// component (VBAR), with the phase split held at equilibrium; raises HALVE on a Hessian that stays
/// indefinite. With KI = 2 also the phase-mole derivatives DNDNA, DNDNB, DNDPA, DNDPB, or the switch
/// to KI = 0 (KIFLAG = 1) when a Hessian is not positive definite. Also the saturations' answer to
/// the pressure at fixed moles, BLOCKSTATE.dsat_dp, of the blocks with two or three hydrocarbon phases.
void DERCVT();
/// Batched modified Cholesky factorisation and solve of the COUNT matrices of order N in HESSBL.
/// MODE 1 factorises, 2 solves RHSBL into SOLBL with the last factors, any other value does both.
/// LSPDBL tells per entry whether the matrix was positive definite without shift; IHINDB := 1 when an
/// entry was not (never cleared here); ADDBL is the shift on entry and the largest pivot shortfall on
/// return.
void MCHOL_BLOCKS(int COUNT, int N, int MODE);
/// Batched plain Cholesky factorisation and solve H X = B of COUNT matrices of order N (both
/// triangles of H given; the factor overwrites the lower one). A pivot below EPS10 is raised to EPS10,
/// counted in NSPDLL and sets HALVE; one message on "TEST.MES" per call that raised any.
void SPDLLT(Array<double, 3>& H, const Array<double, 2>& B, Array<double, 2>& X, int COUNT, int N);
/// Neighbour table INBR of a Cartesian grid: columns 1 y-, 2 y+, 3 z-, 4 z+, 5 x-, 6 x+; 0 at a boundary.
void NEIGHBOURS_CART();
/// Bulk volumes, porosity and pore volumes at the initial pressure, PVINIT of a new run, the
/// transmissibilities TX, TY, TZ of the Cartesian grids and the band width IBW.
void TRANS_SETUP();
/// Transmissibilities of the corner-point grid (grid type 50).
void TRANS_CP();
/// Capillary-gravity part DPOTY, DPOTZ, DPOTX of the phase-potential difference toward each + neighbour.
void DPOT_CART();
/// Seven-diagonal pressure equation of the Cartesian grid in PCOEF and PRHS, with its well and
/// dispersion terms.
void PRES_EQ_CART();
/// The same pressure equation with gas dissolved in water: the aqueous phase always carries its
/// components.
void PRES_EQ_CART_SOL();
/// The well terms of completions first..last of well w (blocks IWCBLK) by the well's control type, as
/// the Cartesian assembly forms them, for the assemblies of the other grids: each term times `scale`
/// (DT for rows in ft3, 1 for rows in ft3/day), the diagonal in column `column` of PCOEF (0: the
/// block's IDIAGPOS, the rows of the meshes, whose code 3 injects at its rate as their rate routines take
/// it). A pressure injector whose stream has no positive molar volume stops the run, naming `routine`.
void add_completion_well_terms(const char* routine, double scale, int column, int w, int first, int last);
/// After a solve of the step's pressure equation, the phases of every pressure producer's completions
/// judged again at the new block pressures against the equation's record (WELLS.producer_phase): at the
/// first judgement (first) a present phase is taken where it stands at or above its completion pressure
/// and left out below it; at a later one a taken phase below it is left out and none is added, so that
/// the set cannot cycle. Returns whether a record changed: the equation is then formed again from the
/// start of the step with the phases so judged, and solved again.
bool judge_producer_phases(bool first);
/// The answer of a pressure producer's completion l of well w in block b to the block pressure P: each
/// taken phase's term scale m_p lambda_p (PWCLEQ - PCAP - P), m_p the volume the phase carries per unit
/// mobility, with lambda_p(P) = lambda_p + dlambda_p/dP (P - P0) to first order about the pressure P0 of
/// the start of the step (dlambda_p/dP = dkr_dp / VISCPH, the viscosity held), adds dD = sum_p scale m_p
/// dlambda_p/dP d_p to the completion's diagonal and dD P0 to its right-hand side, d_p = P0 + PCAP -
/// PWCLEQ the phase's drawdown then, none where it is negative (answer_drawdown). D is the completion's
/// diagonal without it (per unit well factor): where D + dD would be negative only the share -D / dD of the
/// answer is taken, which brings the diagonal to 0. Sets WELLS.answer_share(w, l) to the share taken (0
/// without an answer), which the rates after the solve follow, and WELLS.shares_formed.
double pressure_producer_answer(int w, int l, int b, const bool* taken, bool dissolved, double scale,
                                double D);
/// The answer of a rate producer's completion l of well w in block b to the block pressure, its share of
/// the well's rate held: the volume it withdraws, sum_k VBAR WCOMPF_k(P) with WCOMPF_k(P) = WCOMPF_k +
/// dwcompf_dp_k (P - P0) to first order, puts G = -scale sum_k VBAR dwcompf_dp_k on the diagonal and G P0
/// on the right-hand side. Returns G, or 0 where it is not positive; sets WELLS.answer_share(w, l) and
/// WELLS.shares_formed.
double rate_producer_answer(int w, int l, int b, double scale);

// The derivative step's names for the shared storage that holds them. PHASE_LISTS packs one slot per
// hydrocarbon phase of every listed block: the NBL2 blocks of LBL2 one slot each, then the NBL3 blocks
// of LBL3 two consecutive slots each, then the NBL4 blocks of LBL4 three each (NPHSLT slots, phases in
// increasing order within a block). A listed block has the list position q = b (entry b of LBL2),
// NBL2 + b (of LBL3) or NBL2 + NBL3 + b (of LBL4). Slot arrays are meaningful for slots 1..NPHSLT of
// the current step only; the work vectors are scratch that DERCVT may reuse once it starts.
//
// Slot map and packed inputs, set by PHASE_LISTS.
inline Array<int, 1>& LSLBLK = FLASHCTL.IBSLOT;   ///< block number of slot s
inline Array<int, 1>& LSLPH = FLASHCTL.IPSLOT;    ///< phase number (2, 3 or 4) of slot s
inline Array<double, 1>& VAAM = FLASHCTL.SWORK1;  ///< A = AAM of the slot's phase [-]
inline Array<double, 1>& VBBM = FLASHCTL.SWORK2;  ///< B = BBM of the slot's phase [-]
inline Array<double, 1>& VZFACT =
    FLASHCTL.SWORK3;  ///< ZFACT of the slot's phase (volume-shifted when IVSP = 1) [-]
inline Array<double, 1>& VPMOLES = FLASHCTL.SWORK4;  ///< PMOLES of the slot's phase [lb-mole]
inline Array<double, 1>& VAMIX = FLASHCTL.SWORK5;    ///< AMIX of the slot's phase
inline Array<double, 1>& VBMIX = FLASHCTL.SWORK6;    ///< BMIX of the slot's phase [ft3/lb-mole]
inline Array<double, 1>& VDENM = FLASHCTL.SWORK7;    ///< DENM of the slot's phase [lb-mole/ft3]
inline Array<double, 1>& VPRES = FLASHCTL.SWORK19;   ///< PRES of the slot's block [psia]
inline Array<double, 1>& VZEOS = FLASHCTL.SWORK24;   ///< ZFACT + CCM, the root of the unshifted cubic [-]
inline Array<double, 1>& VCMIX = FLASHCTL.SWORK25;   ///< CMIX of the slot's phase [ft3/lb-mole]
inline Array<double, 2>& VASUM = FLASHCTL.SCWORK1;   ///< ASUM(n, p, k) of the slot, (slot, k)
inline Array<double, 2>& VASUMD = FLASHCTL.SCWORK2;  ///< ASUMD(n, p, k) of the slot, (slot, k)
inline Array<double, 2>& VXPH = FLASHCTL.SCWORK3;  ///< XPH(n, p, k) of the slot after the clean-up, (slot, k)
// Results of EOS_Z_DERIV and EOS_LNPHI_DERIV that DERCVT reads.
inline Array<double, 1>& VPINV = FLASHCTL.SWORK22;  ///< 1/P of the slot [1/psia]
inline Array<double, 1>& VPRT = FLASHCTL.SWORK23;   ///< P/(R T) of the slot
inline Array<double, 1>& VPRT2 =
    FLASHCTL.SWORK21;  ///< P/(R T)^2 of the slot (1/B in the Peng-Robinson branch of EOS_LNPHI_DERIV)
inline Array<double, 2>& VDZDN = BLOCKSTATE.DZDN;  ///< dZ/dn_k of the slot's ZFACT, (slot, k)
inline Array<double, 1>& VDZDP = BLOCKSTATE.DZDP;  ///< dZ/dP of the slot's ZFACT [1/psia]
inline Array<double, 2>& VDLFDP =
    BLOCKSTATE.DLNPHIDP;  ///< d ln f_k/dP of the slot's phase, (slot, k) [1/psia]
inline Array<double, 3>& DLFDN2 =
    BLOCKSTATE.DLNPHIDN1;  ///< d ln f_i/d n_j of phase 2 of the block at list position q, (q, i, j)
inline Array<double, 3>& DLFDN3 = BLOCKSTATE.DLNPHIDN2;  ///< the same for phase 3
inline Array<double, 3>& DLFDN4 = BLOCKSTATE.DLNPHIDN3;  ///< the same for phase 4
// Work vectors of EOS_Z_DERIV and EOS_LNPHI_DERIV (their contents are described with the routines).
inline Array<double, 1>& VNINV = FLASHCTL.SWORK8;    ///< 1/n
inline Array<double, 1>& VBMZ = FLASHCTL.SWORK9;     ///< B - Zu, then 1/(Zu - B)
inline Array<double, 1>& VTWOA = FLASHCTL.SWORK10;   ///< 2/a
inline Array<double, 1>& VZM1N = FLASHCTL.SWORK11;   ///< (Zu - 1)/n
inline Array<double, 1>& VCLB = FLASHCTL.SWORK12;    ///< RSQRT8F L/B
inline Array<double, 1>& VCALB = FLASHCTL.SWORK13;   ///< RSQRT8F (A/B) L
inline Array<double, 1>& VDBDP = FLASHCTL.SWORK14;   ///< dB/dP = b/(R T)
inline Array<double, 1>& VAOB = FLASHCTL.SWORK15;    ///< A/B
inline Array<double, 1>& VTWOAN = FLASHCTL.SWORK16;  ///< 2/(a n)
inline Array<double, 1>& VFZINV = FLASHCTL.SWORK17;  ///< 1/(dF/dZ) at Zu
inline Array<double, 1>& VFBNEG = FLASHCTL.SWORK18;  ///< -dF/dB at Zu
inline Array<double, 1>& VDLFWK = FLASHCTL.SWORK20;  ///< d ln f_i/d n_j of the current component pair
inline Array<double, 2>& VDADN = FLASHCTL.SCWORK4;   ///< dA/dn_k, (slot, k)
inline Array<double, 2>& VDBDN = FLASHCTL.SCWORK5;   ///< dB/dn_k, (slot, k)
inline Array<double, 2>& VBIB = FLASHCTL.SCWORK6;    ///< b_k/b, (slot, k)
// Batch arrays of MCHOL_BLOCKS, by list entry b (the first index, innermost in every loop).
inline Array<double, 3>& HESSBL =
    FLASHCTL
        .DHESSB;  ///< matrix of entry b (diagonal and upper triangle read); the factor on return, (b, i, j)
inline Array<double, 2>& RHSBL = FLASHCTL.DRHSB;  ///< right-hand side of entry b, not changed, (b, i)
inline Array<double, 2>& SOLBL = FLASHCTL.MCRHS;  ///< solution of entry b, (b, i)
inline Array<double, 1>& ADDBL =
    FLASHCTL.MCMOD;  ///< diagonal shift of entry b on entry; its largest pivot shortfall on return
inline Array<int, 1>& LSPDBL =
    FLASHCTL.MCSPD;  ///< 1 when entry b was factorised without shift with every pivot positive
inline Array<double, 2>& DINVBL = FLASHCTL.DCHOLE;  ///< reciprocal pivots 1/L(i, i) of entry b, (b, i)
// Phase-mole derivatives of the linearised phase update (KI = 2), by block number.
inline Array<double, 3>& DNDNA = FLASHCTL.DBWORK1;  ///< d n(i, A)/d N(m) of block n, (n, i, m)
inline Array<double, 3>& DNDNB = FLASHCTL.DBWORK2;  ///< d n(i, B)/d N(m) of block n, (n, i, m)
inline Array<double, 2>& DNDPA = FLASHCTL.DBWORK3;  ///< d n(i, A)/dP of block n [lb-mole/psi], (n, i)
inline Array<double, 2>& DNDPB = FLASHCTL.DBWORK4;  ///< d n(i, B)/dP of block n [lb-mole/psi], (n, i)
inline Array<double, 2>& IDMAT = FLASHCTL.IDNC;     ///< identity matrix of order NC
// Work of DERCVT, meaningful within one call. A list position q numbers the listed blocks (LBL2
// entries, then LBL3, then LBL4); an entry b is a position within the list being processed, and t a
// slot numbered within that list. The per-slot work vectors of the derivative kernels and VASUMD hold
// nothing DERCVT needs, so its own work shares their storage.
inline Array<double, 2>& PMV =
    FLASHCTL
        .DVWORK1;  ///< partial molar volume of component k in the phase of list slot t [ft3/lb-mole], (t, k)
inline Array<double, 2>& DVHCDN =
    FLASHCTL.DVBLK1;  ///< phase-transfer part, then all, of dVT/dN(k) of entry b [ft3/lb-mole], (b, k)
inline Array<double, 3>& HESSSV =
    FLASHCTL.DHESSV;  ///< Hessian of entry b as filled, before any factorisation, (b, i, j)
inline Array<double, 2>& RHSSV =
    FLASHCTL.DRHSV;  ///< volume-difference vector of entry b as filled [ft3/lb-mole], (b, i)
inline Array<double, 2>& SOLSV =
    FLASHCTL.SOLSV;  ///< solution of entry b kept over its factorisation attempts, (b, i)
inline Array<int, 1>& LNSPD =
    FLASHCTL.ISLOTL;  ///< entries whose latest factorisation was not positive definite, increasing
inline Array<int, 1>& ISGNPH =
    FLASHCTL.ISGNPH;  ///< +1 when entry b's first slot is phase A, -1 when its second is
inline Array<double, 2>& VBARL =
    FLASHCTL.SCWORK2;  ///< VBAR row of the block at list position q, k = 1..NC1, (q, k)
inline Array<double, 1>& DVTDPL = FLASHCTL.SWORK12;  ///< DVTDP of the block at list position q [ft3/psi]
inline Array<double, 1>& WVOL =
    FLASHCTL.SWORK8;  ///< 1/DENM(n, 1) of block n when its aqueous phase is present, else 0 [ft3/lb-mole]
inline Array<double, 1>& WDVDP =
    FLASHCTL.SWORK9;  ///< dVw/dP of block n when its aqueous phase is present, else 0 [ft3/psi]
inline Array<double, 1>& SDVDP =
    FLASHCTL.SWORK13;  ///< dVp/dP at fixed phase moles of one-hydrocarbon-phase slot s [ft3/psi]
inline Array<double, 1>& DVHCDP = FLASHCTL.SWORK14;  ///< hydrocarbon part of dVT/dP of entry b [ft3/psi]
inline Array<double, 1>& slot_dvdp =
    FLASHCTL.SWORK15;  ///< dVp/dP at fixed block moles of the phase of slot s of a block with two or three
                       ///< hydrocarbon phases, the phase transfer included [ft3/psi]

// The pressure equations of the mesh grids.
/// Pressure equation of grid type 20.
void PRES_EQ_UG20();
/// Element flux coefficients ELCOEF, ELCOEFW of grid type 20 from G1, G2 and UPMOBEL (PRES_EQ_UG20).
void UG20_ELEM_COEF();
/// Pressure equation of grid type 30.
void PRES_EQ_UG30();
/// Element flux coefficients ELCOEF, ELCOEFW of grid type 30 from G1, G2, G3 and UPMOBEL (PRES_EQ_UG30).
void UG30_ELEM_COEF();
/// Pressure equation of grid type 50.
void PRES_EQ_CP50();

}  // namespace mrx
