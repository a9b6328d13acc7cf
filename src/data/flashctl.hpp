#pragma once
// FLASHCTL: flash and stability work state.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct FlashCtlGroup {
  // Flash, stability and PVT-laboratory workspace.
  // One-block flash workspace: scratch of one call of FLASH or FLASHS. Per-component members hold the
  // compacted components (feed mole fraction at least EPS10) in positions 1..NCFL, in component order.
  Array<double, 1> ZFL;  ///< compressibility factor of each phase slot, after the volume shift when IVSP = 1
                         ///< [-], (NPM), set by FUGACITY
  Array<double, 1> ZFLEOS;  ///< compressibility factor of each phase slot before the volume shift (the chosen
                            ///< cubic root) [-], (NPM), set by FUGACITY, FUGACITY_DERIV, FUGACITY_TRIAL_DERIV
  Array<double, 1>
      ZFEED;  ///< overall mole fraction of each compacted component [-], (NCM), set by FLASH, FLASHS
  Array<int, 1>
      ICFL;  ///< number in the full component list of each compacted component, (NCM), set by FLASH, FLASHS
  Array<double, 2> XFL;     ///< mole fraction of each compacted component in each phase slot [-], (NPM, NCM),
                            ///< set by the split and stability routines
  Array<double, 1> BETAFL;  ///< amount of each phase slot as a fraction of the feed [-], (NPM), set by FLASH,
                            ///< FLASHS, SPLIT_INIT, RR_MULTI, RR_PD, PHAFLA, PHASE_GIBBS, STAB_SS, STMIN
  Array<double, 1> PCFL;    ///< PCRIT of each compacted component [psia], (NCM), set by FLASH, FLASHS
  Array<double, 1> TCFL;    ///< TCRIT of each compacted component [R], (NCM), set by FLASH, FLASHS
  Array<double, 1> ACENFL;  ///< ACEN of each compacted component [-], (NCM), set by FLASH, FLASHS
  Array<double, 1> CMWFL;   ///< CMW of each compacted component [lbm/lb-mole], (NCM), set by FLASHS
  Array<double, 1> BFL;     ///< covolume BEOS of each compacted component, (NCM), set by FLASH, FLASHS
  Array<double, 1>
      CSHFL;  ///< volume-shift parameter CSHIFT of each compacted component, (NCM), set by FLASH, FLASHS
  Array<double, 2> AIJFL;   ///< attraction cross terms AIJ at reservoir temperature, compacted, (NCM, NCM),
                            ///< set by FLASH, FLASHS
  Array<double, 2> AIJSFL;  ///< attraction cross terms AIJSTD at standard temperature, compacted, (NCM, NCM),
                            ///< set by FLASH, FLASHS
  Array<double, 2> AIJDFL;  ///< cross terms AIJD, compacted, (NCM, NCM), set by FLASH, FLASHS
  Array<double, 2> AIJDSFL;   ///< cross terms AIJDSTD, compacted, (NCM, NCM), set by FLASH, FLASHS
  Array<double, 2> LNPHIFL;   ///< ln fugacity coefficient of each compacted component in each phase slot,
                              ///< (NPM, NCM), set by FUGACITY
  Array<double, 3> DLNPHIFL;  ///< derivatives of LNPHIFL with respect to the phase's component amounts, (NPM,
                              ///< NCM, NCM), set by FUGACITY_DERIV
  Array<double, 3> DLNPHITR;  ///< ln fugacity-coefficient derivatives of the stability trial phase, (NPM,
                              ///< NCM, NCM), set by FUGACITY_TRIAL_DERIV
  Array<double, 2> KFL;  ///< equilibrium ratio of each phase slot and component, input of the Rachford-Rice
                         ///< solutions, (NPM, NCM), set by FLASH, FLASHS, PHAFLA, RR_PD
  Array<double, 2> HESSFL;  ///< Hessian of the current Newton minimisation (NXMIN x NXMIN used), factorised
                            ///< in place, (NPCM, NPCM), set by STAB_SS, STMIN, PHAFLA
  Array<double, 1> DELXFL;  ///< search direction of the current minimisation (1 at the failing pivot after a
                            ///< breakdown), (NPCM), set by STAB_SS, STMIN, PHAFLA, MCHOL_STMIN
  Array<double, 1> PHAWK1;  ///< work vector of the Gibbs-energy minimisation, (NPCM), set by PHAFLA, LINES
  Array<double, 1> STMWK1;  ///< work vector of the stability minimisation, (NCM), set by STMIN
  Array<double, 1>
      STMWK2;  ///< work vector of the stability minimisation and its line search, (NCM), set by STMIN, LINES
  Array<double, 2>
      STMWK3;  ///< work matrix of the stability minimisation objectives, (NCM, NCM), set by STMIN, LINES
  Array<double, 2>
      STMWK4;  ///< work matrix of the stability minimisation objectives, (NCM, NCM), set by STMIN, LINES
  Array<double, 1> STMWK5;  ///< work vector of the stability tests and the line search, (NCM), set by
                            ///< STAB_SS, STMIN, LINES
  Array<double, 1>
      STMWK6;  ///< trial-phase work vector of the stability tests, (NCM), set by STAB_SS, STMIN, LINES
  // Objective switches of LINES, magnitudes of the Newton-stage Hessian and the "G1" inputs, set by the
  // caller before each call of LINES or MCHOL.
  int IGE = 0;          ///< 1 = LINES minimises the Gibbs energy of a split, set by PHAFLA, STMIN
  int IS0 = 0;          ///< 1 = LINES minimises the stability objective "DELTA G", set by PHAFLA, STMIN
  int IS1 = 0;          ///< 1 or 2 = LINES minimises "G1" of a one- or two-phase state, set by PHAFLA, STMIN
  double HDIAGMAX = 0;  ///< largest |diagonal| of HESSFL, raised by the MCHOL shift; the step length LINES
                        ///< accepted, set by PHAFLA, STAB_SS, STMIN, MCHOL, LINES
  double HOFFMAX = 0;   ///< largest |off-diagonal| of HESSFL, set by PHAFLA, STAB_SS, STMIN
  double G1SCAL = 0;    ///< scale of the two-phase "G1" objective, one half of a quadratic form, set by STMIN
  double G1START =
      0;  ///< "G1" at the current trial composition, the start value of its line search, set by STMIN
  // Scratch of the flash kernels: meaningful within one call only; here so that no kernel allocates.
  Array<double, 1> ls_start;  ///< LINES: start point X of the search, (NPCM), set by LINES
  Array<double, 1>
      ls_dir;  ///< LINES: search direction DELX (reversed after a reversal), (NPCM), set by LINES
  Array<double, 1> ls_sumx;  ///< LINES: per component, the start mole numbers summed over the non-reference
                             ///< slots, (NCM), set by LINES
  Array<double, 1> ls_sumd;  ///< LINES: per component, the direction summed over the non-reference slots,
                             ///< (NCM), set by LINES
  Array<double, 1> ls_ntot;  ///< LINES: phase mole totals at a trial step, (NPM), set by LINES
  Array<double, 1> ls_t;     ///< LINES: ln y + ln phi - d of the trial phase, (NCM), set by LINES
  Array<double, 1> ls_dref;  ///< LINES: trial less the first reference STMWK6, (NCM), set by LINES
  Array<double, 1> ls_doth;  ///< LINES: trial less the second reference STMWK2, (NCM), set by LINES
  Array<double, 1>
      ls_a;  ///< LINES: metric of the first reference times the trial distance from it, (NCM), set by LINES
  Array<double, 1>
      ls_b;  ///< LINES: metric of the second reference times the trial distance from it, (NCM), set by LINES
  Array<double, 2>
      rr_m;  ///< Rachford-Rice: 1/KFL - 1 of each slot and component, (NPM, NCM), set by RR_MULTI, RR_PD
  Array<double, 1> rr_t;  ///< Rachford-Rice: 1/(1 + sum of amount times m) of each component, (NCM), set by
                          ///< RR_MULTI, RR_PD
  Array<double, 1> rr_beta;  ///< Rachford-Rice: amounts of the iteration, (NPM), set by RR_MULTI, RR_PD
  Array<double, 1> rr_g;     ///< Rachford-Rice: material-balance functions, (NPM), set by RR_MULTI, RR_PD
  Array<double, 1> rr_h;     ///< Rachford-Rice: Jacobian diagonal, (NPM), set by RR_MULTI, RR_PD
  Array<double, 1> rr_step;  ///< Rachford-Rice: Newton step, (NPM), set by RR_MULTI, RR_PD
  Array<double, 1> rr_sum;   ///< Rachford-Rice: composition sum of each slot, (NPM), set by RR_MULTI
  Array<double, 2>
      pf_res;  ///< PHAFLA: fugacity residuals of the non-reference slots, (NPM, NCM), set by PHAFLA
  Array<double, 2> pf_kkeep;  ///< PHAFLA: K-values kept for the current state, (NPM, NCM), set by PHAFLA
  Array<double, 1> pf_beta0;  ///< PHAFLA: amounts before a substitution step, (NPM), set by PHAFLA
  Array<double, 1> pf_beta1;  ///< PHAFLA: amounts of a rejected substitution step, (NPM), set by PHAFLA
  Array<double, 1>
      pf_grad;  ///< PHAFLA: gradient of the Gibbs energy in the Newton unknowns, (NPCM), set by PHAFLA
  Array<double, 2> mc_col;   ///< MCHOL: reduced columns of the factorisation, (NPCM, NPCM), set by MCHOL
  Array<double, 1> mc_piv;   ///< MCHOL: pivots, (NPCM), set by MCHOL
  Array<double, 1> mc_corr;  ///< MCHOL: diagonal corrections, (NPCM), set by MCHOL
  Array<double, 1> ss_k;     ///< STAB_SS: Wilson K-values of the one-phase test, (NCM), set by STAB_SS
  Array<double, 1>
      ss_low;             ///< STAB_SS: first unconverged trial below the tangent plane, (NCM), set by STAB_SS
  Array<double, 1> st_k;  ///< STMIN: Wilson K-values of the trial phases, (NCM), set by STMIN
  Array<double, 1> st_y0;      ///< STMIN: start point of the "G1" minimisation, (NCM), set by STMIN
  Array<double, 2> st_trials;  ///< STMIN: further trial phases of a one-phase test, the block's previous
                               ///< phases over the compacted components, (NPM, NCM), set by FLASH
  int st_ntrials = 0;          ///< STMIN: rows of st_trials that the next one-phase test tries, set by FLASH
  Array<double, 1> st_dx;  ///< STMIN: JOTHER less JREF composition of a two-phase state, (NCM), set by STMIN
  Array<double, 1> st_g;   ///< STMIN: reduced gradient of the tangent-plane distance, (NCM), set by STMIN
  Array<double, 1>
      st_r;  ///< STMIN: gradient of the objective of the current Newton step, (NCM), set by STMIN
  Array<double, 1>
      st_save;  ///< STMIN: iterate at the start of the current Newton iteration, (NCM), set by STMIN
  Array<double, 1> st_dy;   ///< STMIN: iterate less the "G1" reference XOTHFL, (NCM), set by STMIN
  Array<double, 1> st_dr;   ///< STMIN: iterate less the JREF composition, (NCM), set by STMIN
  Array<double, 1> st_qo;   ///< STMIN: metric of XOTHFL times st_dy, (NCM), set by STMIN
  Array<double, 1> st_qr;   ///< STMIN: metric of the JREF composition times st_dr, (NCM), set by STMIN
  Array<double, 2> fg_psi;  ///< FUGACITY: attraction sums psi_k of each slot it evaluated last (times PFL for
                            ///< IEOS 3), (NPS, NCM), set by FUGACITY
  Array<double, 2> fg_beta;  ///< FUGACITY: covolume sums beta_k of each slot it evaluated last (IEOS 3),
                             ///< (NPS, NCM), set by FUGACITY
  Array<double, 1>
      fg_amix;  ///< FUGACITY: mixture attraction a of each slot (A for IEOS 3), (NPS), set by FUGACITY
  Array<double, 1>
      fg_bmix;  ///< FUGACITY: mixture covolume b of each slot (B for IEOS 3), (NPS), set by FUGACITY
  Array<double, 1> fg_log;  ///< FUGACITY: logarithmic term of ln phi at the chosen root of each slot (the
                            ///< ln[(Z + B)/Z] of IEOS 3), (NPS), set by FUGACITY
  Array<double, 1>
      st_w1;  ///< FUGACITY_TRIAL_DERIV: attraction sums of the trial slot, (NCM), set by FUGACITY_TRIAL_DERIV
  Array<double, 1> st_w2;  ///< FUGACITY_TRIAL_DERIV: second-table sums of the trial slot (Redlich-Kwong
                           ///< branch), or the per-component factor 2 psi_i/a - b_i/b (Peng-Robinson branch),
                           ///< (NCM), set by FUGACITY_TRIAL_DERIV
  Array<double, 1> st_piv;  ///< MCHOL_STMIN: pivots, (NCM), set by MCHOL_STMIN
  Array<double, 2> st_l;    ///< MCHOL_STMIN: unit lower factor, (NCM, NCM), set by MCHOL_STMIN
  Array<double, 1>
      fl_row;  ///< FLASH, STMIN, FLASHS: one composition row of a report, (NCM), set by the report writers
  Array<double, 2> fl_kprev;  ///< FLASH: ratios x(2, i)/x(j, i) of the block's previous three-phase state,
                              ///< slots 3 and NP, (NPM, NCM), set by FLASH
  Array<double, 1> fl_x2sv;   ///< FLASH: slot-2 composition of the two-phase split kept while a three-phase
                              ///< estimate is tried, (NCM), set by FLASH
  Array<double, 1> fl_x3sv;   ///< FLASH: slot-3 composition of the two-phase split kept while a three-phase
                              ///< estimate is tried, (NCM), set by FLASH

  // Phase-count history, carried from one time step to the next.
  Array<int, 1>
      NPHBLKO;  ///< NPHBLK of each block at the previous time level, (NBM), set by PHASE_BY_DENSITY, TRACK

  // PVT-laboratory workspace (start-up calculations with KI = 1; atm, K, cm3/mol).
  Array<double, 1> LABAI;   ///< attraction parameter 0.4574800133705139 (R Tc/Pc)^2 Pc alpha_i at the current
                            ///< temperature, (NCM), set by CUBEOS_TPARAM
  Array<double, 1> LABBI;   ///< covolume 0.07779999822378159 R Tc/Pc [cm3/mol], (NCM), set by CUBEOS_TPARAM
  Array<double, 1> LABC1I;  ///< 0.1878258108644562 R Tc/Pc, (NCM), set by CUBEOS_TPARAM
  Array<double, 1> LABC2I;  ///< -0.032225814416893046 R Tc/Pc, (NCM), set by CUBEOS_TPARAM
  Array<double, 1> LABZCI;  ///< per-component value reset to 0.3070000112056732 at each temperature change,
                            ///< (NCM), set by CUBEOS_TPARAM
  Array<double, 1> LABDAI;  ///< temperature derivative of LABAI, (NCM), set by CUBEOS_TPARAM
  Array<double, 1> LABW1;   ///< per-component sum, reset to 0 at each temperature change, (NCM), set by
                            ///< CUBEOS_TPARAM, BINARY_KIJ
  Array<double, 1> LABW2;   ///< per-component sum, reset to 0 at each temperature change, (NCM), set by
                            ///< CUBEOS_TPARAM, BINARY_KIJ
  Array<double, 1> LABW3;   ///< per-component sum, reset to 0 at each temperature change, (NCM), set by
                            ///< CUBEOS_TPARAM, BINARY_KIJ
  Array<double, 2>
      KIJLAB;  ///< binary interaction matrix of the laboratory equation of state, (NCM, NCM), set by READHC
  Array<double, 1> OMLAB;  ///< acentric factor, copy of ACEN [-], (NCM), set by READHC
  Array<double, 1> MWLAB;  ///< molecular weight, copy of CMW [g/mol], (NCM), set by READHC
  Array<double, 1> TCLAB;  ///< critical temperature [K], (NCM), set by READHC
  Array<double, 1> PCLAB;  ///< critical pressure [atm], (NCM), set by READHC
  Array<double, 1> TBOIL;  ///< normal boiling point ("BOILING POINT (K)") [K], (NCM), set by READHC
  Array<double, 1> FNI;    ///< Fni = ln(Pc_i) (1/TB_i - 1/T)/(1/TB_i - 1/Tc_i), (NCM), set by PVTLAB
  Array<double, 1> ZLAB;  ///< overall composition of the laboratory fluid (block 1 as read; PVTLAB normalises
                          ///< a copy), (NCM), set by the initial-state reader
  Array<double, 1> PSTAGE;  ///< pressures of the constant-mass-expansion stages [atm], (NDIM_A30B), set by
                            ///< PVTLAB through lab_stage_pressures
  Array<double, 2> KIEOS;   ///< K-values y/x of the equation-of-state flash at each stage (1 for one phase),
                            ///< (NDIM_A30, NCM), set by PVT_KI_TABLES
  Array<double, 2> KIEQU;   ///< K-values of the fitted Ki-equation at each stage (0 where not computed),
                            ///< (NDIM_A30, NCM), set by PVT_KI_TABLES, PVT_CME_STEP

  // Scalars, first stretch (zeroed by ALLOC_WORK_ARRAYS).
  double TLABLAST =
      0.0;  ///< temperature of the last evaluation of the laboratory parameters [K], set by CUBEOS_TPARAM
  double RLAB = 0.0;   ///< gas constant of the laboratory module, 82.06 [atm cm3/(mol K)], set by PVTLAB
  int NCLAB = 0;       ///< number of components of the laboratory module, set by READHC
  double PLAB = 0.0;   ///< pressure of the laboratory fluid, block 1 [atm], set by READIC
  double TLABK = 0.0;  ///< laboratory temperature, a copy of TEMPK [K], set by PVTLAB
  double KIEQA = 0.0;  ///< Ki-equation ln(K P) = (KIEQA + KIEQB P) + (KIEQC + KIEQD P) FNI: constant term,
                       ///< set by the PVT laboratory fit
  double KIEQB =
      0.0;  ///< Ki-equation: pressure coefficient of the constant term [1/atm], set by the PVT laboratory fit
  double KIEQC = 0.0;  ///< Ki-equation: coefficient of FNI, set by the PVT laboratory fit
  double KIEQD =
      0.0;  ///< Ki-equation: pressure coefficient of the FNI term [1/atm], set by the PVT laboratory fit
  double VSATLAB =
      0.0;  ///< molar volume of the laboratory fluid at its saturation point [cm3/mol], set by PVT_SATPOINT
  int KIFIT = 0;  ///< 1: PVT_KI_TABLES fits the Ki-equation and prints the K-value tables; 0 in the
                  ///< bracketing pass, set by PVT_CME, PVT_PSAT
  int NCUBEOS =
      0;  ///< call counter of CUBEOS; while 1 the binary-coefficient table is printed, set by PVTLAB, CUBEOS
  int IDNLAB =
      0;  ///< derivative level of the laboratory cubic: 1 ln phi, 2 also n dln phi/dn, set by CUBEOS_FRONT
  int NPLAB = 0;        ///< number of constant-mass-expansion stages (6), set by PVTLAB
  double SFLCUT = 0.0;  ///< 1.0: one-phase streams of the surface flash are compared with it, set by READHC
  int IPINIT = 0;  ///< initial-pressure input mode: 0 one value, 1 NB values, 2 file "PRES", set by READIC
  int IZINIT =
      0;  ///< initial-composition input mode: 0 one NC vector, 1 per block, 2 file "MOLFR", set by READIC
  int IRRDROP = 0;  ///< 1 when the three-phase Rachford-Rice solution failed, set by RR_MULTI
  int IRRFAIL = 0;  ///< 1 after the first Rachford-Rice failure within one flash, set by RR_MULTI, reset by
                    ///< FLASH, FLASHS
  int NCFL = 0;     ///< number of compacted components, set by FLASH, FLASHS
  int NPFL = 0;     ///< number of hydrocarbon phases of the current solution (1, 2 or 3), set by the flash
                    ///< drivers and kernels
  int JREF = 0;    ///< phase slot (2 or 3) of the more abundant phase of a two-phase state under test, set by
                   ///< the stability tests
  int JOTHER = 0;  ///< the other phase slot of a two-phase state under test, set by the stability tests
  int IESTGV =
      0;  ///< 1 when FLASH hands PHAFLA a three-phase estimate from the IEST shortcut, set by FLASH, FLASHS
  int JPFIRST = 0;  ///< first phase slot that FUGACITY evaluates, set by its callers
  int JPLAST = 0;   ///< last phase slot that FUGACITY evaluates, set by its callers
  int JDFIRST =
      0;  ///< first phase slot that FUGACITY_DERIV and FUGACITY_TRIAL_DERIV evaluate, set by their callers
  int JDLAST =
      0;  ///< last phase slot that FUGACITY_DERIV and FUGACITY_TRIAL_DERIV evaluate, set by their callers

  // Scalars, second stretch (zeroed by ALLOC_ARRAYS).
  int IHINDF = 0;  ///< 1 when the last modified Cholesky factorisation needed a diagonal correction above its
                   ///< threshold ("HESSIAN P-D"), set by MCHOL, MCHOL_STMIN
  int JTRIAL = 0;  ///< phase slot of the trial phase of the current minimisation, set by STAB_SS, STMIN
  int IESTPD = 0;  ///< 1 selects the IEST shortcut with RR_PD in FLASH, set by FLASH
  int NXMIN = 0;   ///< number of variables of the current minimisation, set by STMIN, STAB_SS, PHAFLA
  int IERRFL = 0;  ///< error flag of the flash kernels: 0 ok, 1 Rachford-Rice failure, 2 line-search or
                   ///< PHAFLA failure, set by RR_MULTI, LINES, PHAFLA, STMIN
  int IFLMODE =
      0;  ///< 0: FLASH evaluates a block as one phase without a test when NCDIST = 1, one component is
          ///< present or IFLASH = 0; 1: every block FLASH takes is tested (the phase-step drivers set 1 for
          ///< any IVECFL but 0), set by the phase-step drivers, FLASH_INIT_ALL, READTQ
  int NBL1 = 0;  ///< length of LBL1 (blocks with the aqueous phase present), set by PHASE_LISTS
  int NBL2 = 0;  ///< length of LBL2 (blocks with one hydrocarbon phase), set by PHASE_LISTS, the vector-flash
                 ///< drivers
  int NBL3 = 0;  ///< length of LBL3 (blocks with two hydrocarbon phases), set by PHASE_LISTS, the
                 ///< vector-flash drivers
  int NBL4 = 0;  ///< length of LBL4 (blocks with three hydrocarbon phases), set by PHASE_LISTS, the
                 ///< vector-flash drivers
  int NPHSLT = 0;  ///< packed slot count NBL2 + 2 NBL3 + 3 NBL4 (at most NBPM1), set by PHASE_LISTS
  int IHINDB = 0;  ///< 1 when a factorising call of MCHOL_BLOCKS left an entry not positive definite; set by
                   ///< MCHOL_BLOCKS, cleared by its callers

  // Statistics counters (second stretch): run totals, never reset, written to the statistics files.
  int NITFLA = 0;  ///< successive-substitution iterations of the phase split ("TEST.MES"), counted by PHAFLA
  int NITFLM = 0;  ///< Newton iterations of the phase split ("TEST.MES"), counted by PHAFLA
  int NITIND = 0;  ///< events counted by the modified Cholesky factorisations ("TEST.MES"), counted by MCHOL,
                   ///< MCHOL_STMIN
  int NITLS = 0;   ///< line-search iterations ("TEST.MES"), counted by LINES
  int NITPD = 0;   ///< Rachford-Rice iterations ("TEST.MES"), counted by RR_MULTI, RR_PD
  int NITS0 = 0;   ///< stability minimisation iterations, objective IS0 ("TEST.MES"), counted by STMIN
  int NITS1 = 0;   ///< stability minimisation iterations, objective IS1 ("TEST.MES"), counted by STMIN
  int NITSPS = 0;  ///< stability iterations by successive substitution ("TEST.MES"), counted by STAB_SS
  int NITSPN = 0;  ///< stability iterations by Newton ("TEST.MES"), counted by STAB_SS
  int N2PHNOCNV = 0;   ///< two-phase flash non-convergences ("TEST.ERR" "2PH NOCNV"), counted by FLASH
  int N3PHNOCNV = 0;   ///< three-phase flash non-convergences ("TEST.ERR" "3PH NOCNV"), counted by FLASH
  int NPHDSNOCNV = 0;  ///< Rachford-Rice non-convergences ("TEST.ERR" "PHDS NOCNV"), counted by RR_MULTI
  int kernel_fallbacks = 0;  ///< divisions the flash formulas leave open that took their guarded fallback,
                             ///< counted by the flash kernels
  int NNEGPCMP = 0;   ///< negative phase compositions met ("TEST.ERR" "-VE PCMP"), counted by LINES, PHAFLA
  double TFL2 = 0.0;  ///< CPU time in the two-phase splits [s] ("TEST.TIM"), accumulated by FLASH
  double TFL3 = 0.0;  ///< CPU time in the three-phase splits [s] ("TEST.TIM"), accumulated by FLASH
  double TST1 = 0.0;  ///< CPU time in the first stability test [s] ("TEST.TIM"), accumulated by FLASH
  double TST2 = 0.0;  ///< CPU time in the second stability test [s] ("TEST.TIM"), accumulated by FLASH
  int NSPDCH = 0;     ///< Hessians of the volume derivatives left not positive definite ("TEST.ERR"), DERCVT
  int NSPDLL = 0;     ///< pivots raised to EPS10 by the batched LL' factorisation SPDLLT ("TEST.ERR" "SPDLLT
                      ///< NSPD"); no step calls SPDLLT, so it stays 0 in every run
  int phase_count_mismatches = 0;  ///< listed blocks whose hydrocarbon phases with IPHASE set did not number
                                   ///< NPHBLK - 1 (listed by the flags), counted by PHASE_LISTS
  // Statistics columns that no routine increments: they report 0 ("TEST.NIT", "TEST.NUM", "TEST.RER",
  // "TEST.TIM").
  int NIT3FL = 0;       ///< statistics column, always 0
  int NIT3PD = 0;       ///< statistics column, always 0
  int NITSPS2 = 0;      ///< statistics column, always 0
  int NITSPN2 = 0;      ///< statistics column, always 0
  int NIT3FLA = 0;      ///< statistics column, always 0
  int numsa = 0;        ///< statistics column, always 0
  int numfl = 0;        ///< statistics column, always 0
  int numfl3 = 0;       ///< statistics column, always 0
  int numbt = 0;        ///< statistics column, always 0
  int numsa2 = 0;       ///< statistics column, always 0
  int N3PD = 0;         ///< statistics column, always 0
  int numlineNT = 0;    ///< statistics column, always 0
  int numegm = 0;       ///< statistics column, always 0
  int numimx = 0;       ///< statistics column, always 0
  int numeln = 0;       ///< statistics column, always 0
  int iNtn = 0;         ///< statistics column, always 0
  double SASST = 0.0;   ///< timing column, never accumulated (0) [s]
  double FSST = 0.0;    ///< timing column, never accumulated (0) [s]
  double SASST2 = 0.0;  ///< timing column, never accumulated (0) [s]
  double FSST2 = 0.0;   ///< timing column, never accumulated (0) [s]
  double PD3T = 0.0;    ///< timing column, never accumulated (0) [s]

  // Packed derivative arrays.
  // Phase slots packed one after another: first the NBL2 one-hydrocarbon-phase blocks (one slot each),
  // then the NBL3 two-phase blocks (two slots each), then the NBL4 three-phase blocks (three each).
  Array<int, 1> IBSLOT;  ///< block number of slot s, (NBPM1), set by PHASE_LISTS
  Array<int, 1>
      IPSLOT;  ///< phase number (2, 3 or 4) of slot s; in the phase step the two present slots of the k-th
               ///< block of LBL3 at 2k-1, 2k, (NBPM1), set by PHASE_LISTS, TWOPH_UPDATE_LIST, NORM_PHASE_COMP
  Array<int, 1> ISLOTL;  ///< slot (or block) indices selected with FIND_EQUAL by a kernel, (NBPM1), set by
                         ///< ZROOT_LIST, VFLASH, DERCVT
  // Per-slot work values of one step (position s is slot s, or block s where PHASE_LISTS fills per block).
  Array<double, 1> SWORK1;  ///< attraction parameter A (AAM) of the slot's phase; per-block codes at the
                            ///< start of PHASE_LISTS, (NBPM1), set by PHASE_LISTS
  Array<double, 1> SWORK2;  ///< covolume B (BBM) of the slot's phase; per-block codes at the start of
                            ///< PHASE_LISTS, (NBPM1), set by PHASE_LISTS
  Array<double, 1> SWORK3;  ///< compressibility factor (ZFACT) of the slot's phase; root candidates in
                            ///< ZROOT_LIST, (NBPM1), set by PHASE_LISTS, ZROOT_LIST
  Array<double, 1> SWORK4;  ///< moles (PMOLES) of the slot's phase; selection flag 1.0 in ZROOT_LIST,
                            ///< (NBPM1), set by PHASE_LISTS, ZROOT_LIST
  Array<double, 1> SWORK5;  ///< mixture attraction parameter (AMIX) of the slot's phase, (NBPM1), set by
                            ///< PHASE_LISTS, VEC_EOS_TERMS
  Array<double, 1>
      SWORK6;  ///< mixture covolume (BMIX) of the slot's phase, (NBPM1), set by PHASE_LISTS, VEC_EOS_TERMS
  Array<double, 1>
      SWORK7;  ///< molar density (DENM) of the slot's phase [lb-mole/ft3], (NBPM1), set by PHASE_LISTS
  Array<double, 2> SCWORK1;  ///< per-slot, per-component work, (NBPM1, NCM), set by EOS_LNPHI_DERIV,
                             ///< EOS_Z_DERIV, VEC_EOS_TERMS, PHASE_LISTS
  Array<double, 2> SCWORK2;  ///< per-slot, per-component work, (NBPM1, NCM1), set by DERCVT, EOS_LNPHI_DERIV,
                             ///< EOS_Z_DERIV, VEC_EOS_TERMS, PHASE_LISTS
  Array<double, 2> SCWORK3;  ///< per-slot, per-component work, (NBPM1, NCM1), set by EOS_LNPHI_DERIV,
                             ///< PHASE_LISTS, VEC_EOS_TERMS
  Array<double, 1> VWORK1;   ///< per-block work of the vector flash, (NBM), set by VEC_EOS_TERMS
  Array<double, 1>
      SWORK8;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, EOS_Z_DERIV, VEC_EOS_TERMS
  Array<double, 1>
      SWORK9;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, EOS_Z_DERIV, VEC_EOS_TERMS
  Array<double, 1> SWORK10;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, VEC_EOS_TERMS
  Array<double, 1> SWORK11;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, VEC_EOS_TERMS
  Array<double, 1> SWORK12;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV
  Array<double, 1> SWORK13;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV
  Array<double, 1> SWORK14;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, EOS_Z_DERIV
  Array<double, 1> SWORK15;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV
  Array<double, 1> SWORK16;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV
  Array<double, 1> SWORK17;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, EOS_Z_DERIV
  Array<double, 1> SWORK18;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV, EOS_Z_DERIV
  Array<double, 2> SCWORK4;  ///< per-slot, per-component derivative term, (NBPM1, NCM), set by
                             ///< EOS_LNPHI_DERIV, EOS_Z_DERIV
  Array<double, 2> SCWORK5;  ///< per-slot, per-component derivative term, (NBPM1, NCM), set by
                             ///< EOS_LNPHI_DERIV, EOS_Z_DERIV
  Array<double, 2> SCWORK6;  ///< per-slot, per-component derivative term, (NBPM1, NCM), set by
                             ///< EOS_LNPHI_DERIV, EOS_Z_DERIV
  Array<double, 1> SWORK19;  ///< pressure PRES of the slot's block [psia], (NBPM1), set by PHASE_LISTS
  Array<double, 1> SWORK20;  ///< per-slot derivative term, (NBPM1), set by EOS_LNPHI_DERIV
  Array<double, 1> SWORK21;  ///< P RT2INV = P/(RT)^2 of the slot, (NBPM1), set by EOS_Z_DERIV
  Array<double, 1> SWORK22;  ///< 1/P of the slot [1/psia], (NBPM1), set by EOS_Z_DERIV
  Array<double, 1> SWORK23;  ///< P RTINV = P/(RT) of the slot, (NBPM1), set by EOS_Z_DERIV
  Array<double, 1> SWORK24;  ///< compressibility factor of the cubic before the volume shift, ZFACT + CCM
                             ///< [-], (NBPM1), set by PHASE_LISTS
  Array<double, 1> SWORK25;  ///< mixture volume shift (CMIX) of the slot's phase, (NBPM1), set by PHASE_LISTS
  Array<double, 2> DVWORK1;  ///< per-slot, per-component work, (NBPM1, NCM), set by DERCVT
  // Per-block derivative storage (block number first, so the batched kernels run over blocks innermost).
  Array<double, 3> DHESSV;  ///< per-block matrix of the derivative step; in VFLASH the copy of the first
                            ///< phase's DLNPHIP by list entry, (NBM, NC2M, NC2M), set by VFLASH, DERCVT
  Array<double, 2>
      DRHSV;  ///< per-block vector of the derivative step, (NBM, NC2M), set by DERCVT, VEC_EOS_TERMS, OSLBW
  Array<double, 2> DVBLK1;  ///< per-block component work of the derivative step, (NBM, NCM), set by DERCVT,
                            ///< VEC_EOS_TERMS, OSLBW
  Array<double, 3> DHESSB;  ///< Gibbs-energy Hessian of each block, factorised in place, (NBM, NC2M, NC2M),
                            ///< set by DERCVT, MCHOL_BLOCKS, VFLASH
  Array<double, 2> DRHSB;   ///< right-hand sides of the systems of DHESSB (RHSBL), not changed by the solve,
                            ///< (NBM, NC2M), set by DERCVT, VFLASH
  Array<double, 2> DCHOLE;  ///< reciprocal pivots 1/L(i, i) of the batched modified Cholesky factorisation
                            ///< (DINVBL), (NBM, NC2M), set by MCHOL_BLOCKS
  Array<double, 3>
      DBWORK1;  ///< per-block matrix of the derivative step, (NBM, NCM, NCM), set by DERCVT, PHASE_LISTS
  Array<double, 3>
      DBWORK2;  ///< derivatives of a phase's component moles with respect to the block's component moles,
                ///< (NBM, NCM, NCM), set by DERCVT, PHASE_LISTS; read by TWOPH_UPDATE_LIST, NORM_PHASE_COMP
  Array<double, 2>
      DBWORK3;  ///< per-block vector of the derivative step, (NBM, NCM), set by DERCVT, PHASE_LISTS
  Array<double, 2>
      DBWORK4;  ///< derivatives of a phase's component moles with respect to pressure [lb-mole/psi], (NBM,
                ///< NCM), set by DERCVT, PHASE_LISTS; read by TWOPH_UPDATE_LIST, NORM_PHASE_COMP
  Array<double, 2> IDNC;   ///< identity matrix of order NC (real), (NCM, NCM), set once by INIT_IDMAT
  Array<double, 2> SOLSV;  ///< solution of each list entry's system kept over its factorisation attempts,
                           ///< (NBM, NC2M), set by DERCVT
  Array<int, 1> ISGNPH;  ///< orientation of each two-hydrocarbon-phase entry: +1 when its first slot carries
                         ///< the independent moles, -1 when its second does, (NBM), set by DERCVT
  // Hand-over from the mole update to the non-iterative phase update (KI = 2), within one step.
  Array<double, 2> PMOLESO;  ///< PMOLES of every block and phase before the mole update [lb-mole], (NBM,
                             ///< NPM), set by ZCOMP
  Array<double, 2> DTNKSV;   ///< DTNK of every block and component used by the update [lb-mole/day], (NBM,
                             ///< NCM1), set by ZCOMP
  Array<double, 2> TNKNEW;   ///< TNK after the update, TNK + DT DTNK [lb-mole], (NBM, NCM1), set by ZCOMP
  double DTZC = 0.0;         ///< step length DT used by the mole update [day], set by ZCOMP

  // Phase lists, phase-tracking history and vector-flash workspace.
  // Block lists: entries 1..NBLk hold block numbers in increasing order; entries beyond are stale.
  Array<int, 1> LBL1;  ///< blocks whose aqueous phase is present, (NBM), set by PHASE_LISTS
  Array<int, 1> LBL2;  ///< blocks with NPHBLK = 2 (one hydrocarbon phase), (NBM), set by PHASE_LISTS, the
                       ///< phase-step drivers
  Array<int, 1> LBL3;  ///< blocks with NPHBLK = 3 (two hydrocarbon phases), (NBM), set by PHASE_LISTS, the
                       ///< phase-step drivers
  Array<int, 1> LBL4;  ///< blocks with NPHBLK = 4 (three hydrocarbon phases), (NBM), set by PHASE_LISTS, the
                       ///< phase-step drivers
  Array<double, 2>
      XEX;  ///< mole fraction of the tracked component ITRK in each hydrocarbon phase (2..NP) at the last
            ///< accepted time level [-], (NBM, NPM), set by PHASE_BY_DENSITY, TRACK, READ_RESTART
  // Vector-flash and Cholesky workspace, by position j in the list being processed (slot s = 1, 2).
  Array<double, 3> XPACK;  ///< mole fractions of the components in slot s, (NBM, 2, NCM), set by VFLASH,
                           ///< SINGLE_PHASE_Z_LIST
  Array<double, 1> AMIXP;  ///< mixture attraction term sum_i x_i ASUMP(j, i), (NBM), set by VEC_MIX_SUMS
  Array<double, 1> BMIXP;  ///< mixture covolume sum_i x_i BEOS(i), (NBM), set by VEC_MIX_SUMS
  Array<double, 1> CMIXP;  ///< mixture volume shift sum_i x_i CSHIFT(i), (NBM), set by VEC_MIX_SUMS
  Array<double, 1> AAMP;   ///< AMIXP P RT2INV [-], (NBM), set by VEC_MIX_SUMS
  Array<double, 1> BBMP;   ///< BMIXP P RTINV [-], (NBM), set by VEC_MIX_SUMS
  Array<double, 1> CCMP;   ///< CMIXP P RTINV [-], (NBM), set by VEC_MIX_SUMS
  Array<double, 2> ASUMP;  ///< sum_k x_k a_ik for each component i, (NBM, NCM), set by VEC_MIX_SUMS
  Array<double, 2>
      ZPACK;  ///< compressibility factor of slot s after the volume shift [-], (NBM, 2), set by ZROOT_LIST
  Array<double, 2>
      Z0PACK;  ///< compressibility factor of slot s before the volume shift [-], (NBM, 2), set by ZROOT_LIST
  Array<double, 3>
      LNPHIP;  ///< ln fugacity coefficient of each component in slot s, (NBM, 2, NCM), set by LNPHI_LIST
  Array<double, 3> DLNPHIP;  ///< d(ln x_j + ln phi_j)/dn_i of the slot last evaluated, n_i its moles per mole
                             ///< of hydrocarbon; entries i <= j, (NBM, NCM, NCM), set by VEC_EOS_TERMS
  Array<double, 2> PHFRP;    ///< phase mole fractions of the two hydrocarbon phases (PHMFR phases 2 and 3),
                             ///< (NBM, 2), set by VFLASH
  Array<double, 1> VFDONE;   ///< by block number: -1.0 not settled by a list kernel, 0.0 on the one-phase
                             ///< list, 1.0 settled by a two-phase list kernel, (NBM), set by the phase-step
                             ///< drivers, VFLASH, TWOPH_UPDATE_LIST
  Array<double, 2>
      MCRHS;  ///< solutions of the per-position systems of DHESSB (SOLBL), (NBM, NC2M), set by MCHOL_BLOCKS
  Array<double, 1>
      MCMOD;  ///< diagonal shift of position j on entry to MCHOL_BLOCKS, its largest pivot shortfall on
              ///< return, 0 when positive definite (ADDBL), (NBM), set by DERCVT, VFLASH, MCHOL_BLOCKS
  Array<int, 1> MCSPD;  ///< flag: non-zero when position j was factorised without shift with every pivot
                        ///< positive (LSPDBL), (NBM), set by MCHOL_BLOCKS
  // Scratch of the batched factorisations, by list entry: meaningful within one call only.
  Array<double, 1> mcb_beta;  ///< MCHOL_BLOCKS: largest diagonal element plus the shift, then the scale beta,
                              ///< (NBM), set by MCHOL_BLOCKS
  Array<double, 1> mcb_xi;    ///< MCHOL_BLOCKS: largest off-diagonal magnitude, (NBM), set by MCHOL_BLOCKS
  Array<double, 1> mcb_delta;  ///< MCHOL_BLOCKS: lower bound of the pivots, (NBM), set by MCHOL_BLOCKS
  Array<double, 1> mcb_theta;  ///< MCHOL_BLOCKS: largest sub-diagonal magnitude of the current column, (NBM),
                               ///< set by MCHOL_BLOCKS
  Array<double, 1> mcb_pivot;  ///< MCHOL_BLOCKS: pivot of the current column, (NBM), set by MCHOL_BLOCKS
  Array<double, 1>
      mcb_sum;  ///< MCHOL_BLOCKS, SPDLLT: running inner product, (NBM), set by MCHOL_BLOCKS, SPDLLT
  Array<double, 2>
      spd_diag;              ///< SPDLLT: working diagonal, then reciprocal pivots, (NBM, NC2M), set by SPDLLT
  Array<double, 1> tp_e;     ///< b_k^0.7, the covolume weights of the three-parameter cubic, (NCM), set by
                             ///< EOS_Z_DERIV, EOS_LNPHI_DERIV
  Array<double, 2> VFSPARE;  ///< allocated and zeroed, never used, (NBM, NCM)
  // Scratch of the list kernels of the phase step, by list entry k or block n: meaningful within one
  // call only.
  Array<double, 2> vf_moles;  ///< VFLASH: moles n_i of the first phase of entry k per mole of the block's
                              ///< hydrocarbons, (NBM, NCM), set by VFLASH
  Array<int, 1> vf_iter;  ///< VFLASH: passes of entry k in which it was not converged, (NBM), set by VFLASH
  Array<double, 1> vf_emod;  ///< VFLASH: MCMOD of entry k carried to its next pass, (NBM), set by VFLASH
  Array<double, 1>
      vf_gnorm;  ///< VFLASH: largest gradient magnitude of entry k in the current pass, (NBM), set by VFLASH
  Array<double, 2> vf_step;  ///< VFLASH: step length or feed bound, first-phase amount, and the two
                             ///< composition sums of entry k in the current pass, (NBM, 4), set by VFLASH
  Array<int, 2> vf_slots;  ///< VFLASH: the two hydrocarbon slots of block n on entry, (NBM, 2), set by VFLASH
  Array<double, 2> vf_beta0;  ///< VFLASH: PHMFR of those slots on entry [-], (NBM, 2), set by VFLASH
  Array<double, 2> vf_z0;     ///< VFLASH: ZFACT of those slots on entry [-], (NBM, 2), set by VFLASH
  Array<double, 3> vf_x0;     ///< VFLASH: XPH of those slots on entry [-], (NBM, 2, NCM), set by VFLASH
  Array<double, 1> tu_m1;     ///< TWOPH_UPDATE_LIST, NORM_PHASE_COMP: carried-forward moles of the reference
                              ///< phase [lb-mole], (NCM), set by them
  Array<double, 1> tu_m2;  ///< TWOPH_UPDATE_LIST, NORM_PHASE_COMP: carried-forward moles of the second phase
                           ///< [lb-mole], (NCM), set by them
};

extern FlashCtlGroup FLASHCTL;

}  // namespace mrx
