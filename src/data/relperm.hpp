#pragma once
// RELPERM: relative permeability, capillary pressure, hysteresis and trapping data.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RelPermGroup {
  // Relative-permeability parameter arrays.
  // Input sets of the Corey-type models, filled by the deck readers (one value for all blocks, or the
  // files "SRW", "SRC", "PRW", "PRC", "EW", "EC"): S residual, P end point, E exponent; phase digit;
  // W low-number set, C high-number set; last digit of phases 2 and 4: 1 against water, 2 against gas.
  Array<double, 1> S1RW;     ///< aqueous residual saturation, low set [-], (NBM), deck
  Array<double, 1> S2RW1;    ///< oleic residual against water, low set [-], (NBM), deck
  Array<double, 1> S2RW2;    ///< oleic residual against gas, low set [-], (NBM), deck
  Array<double, 1> S3RW;     ///< gas residual saturation, low set [-], (NBM), deck
  Array<double, 1> S4RW1;    ///< phase-4 residual against water, low set [-], (NBM), deck
  Array<double, 1> S4RW2;    ///< phase-4 residual against gas, low set [-], (NBM), deck
  Array<double, 1> S1RC;     ///< aqueous residual saturation, high set [-], (NBM), deck
  Array<double, 1> S2RC1;    ///< oleic residual against water, high set [-], (NBM), deck
  Array<double, 1> S2RC2;    ///< oleic residual against gas, high set [-], (NBM), deck
  Array<double, 1> S3RC;     ///< gas residual saturation, high set [-], (NBM), deck
  Array<double, 1> S4RC1;    ///< phase-4 residual against water, high set [-], (NBM), deck
  Array<double, 1> S4RC2;    ///< phase-4 residual against gas, high set [-], (NBM), deck
  Array<double, 1> P1RW;     ///< aqueous end-point relative permeability, low set [-], (NBM), deck
  Array<double, 1> P2RW;     ///< oleic end-point relative permeability, low set [-], (NBM), deck
  Array<double, 1> P3RW;     ///< gas end-point relative permeability, low set [-], (NBM), deck
  Array<double, 1> P4RW;     ///< phase-4 end-point relative permeability, low set [-], (NBM), deck
  Array<double, 1> P1RC;     ///< aqueous end-point relative permeability, high set [-], (NBM), deck
  Array<double, 1> P2RC;     ///< oleic end-point relative permeability, high set [-], (NBM), deck
  Array<double, 1> P3RC;     ///< gas end-point relative permeability, high set [-], (NBM), deck
  Array<double, 1> P4RC;     ///< phase-4 end-point relative permeability, high set [-], (NBM), deck
  Array<double, 1> E1W;      ///< aqueous Corey exponent, low set [-], (NBM), deck
  Array<double, 1> E2W1;     ///< oleic Corey exponent against water, low set [-], (NBM), deck
  Array<double, 1> E2W2;     ///< oleic Corey exponent against gas, low set [-], (NBM), deck
  Array<double, 1> E3W;      ///< gas Corey exponent, low set [-], (NBM), deck
  Array<double, 1> E4W1;     ///< phase-4 Corey exponent against water, low set [-], (NBM), deck
  Array<double, 1> E4W2;     ///< phase-4 Corey exponent against gas, low set [-], (NBM), deck
  Array<double, 1> E1C;      ///< aqueous Corey exponent, high set [-], (NBM), deck
  Array<double, 1> E2C1;     ///< oleic Corey exponent against water, high set [-], (NBM), deck
  Array<double, 1> E2C2;     ///< oleic Corey exponent against gas, high set [-], (NBM), deck
  Array<double, 1> E3C;      ///< gas Corey exponent, high set [-], (NBM), deck
  Array<double, 1> E4C1;     ///< phase-4 Corey exponent against water, high set [-], (NBM), deck
  Array<double, 1> E4C2;     ///< phase-4 Corey exponent against gas, high set [-], (NBM), deck
  Array<double, 1> RPWORK1;  ///< work vector of the IPERM 3 and 5 branches [-], (NBM), RELPERM_UNSTR
  Array<double, 1> RPWORK2;  ///< work vector of the IPERM 3 and 5 branches [-], (NBM), RELPERM_UNSTR
  Array<double, 1> RPWORK3;  ///< work vector of the IPERM 3 and 5 branches [-], (NBM), RELPERM_UNSTR
  Array<double, 1> RPWORK4;  ///< work vector of the IPERM 3 and 5 branches [-], (NBM), RELPERM_UNSTR
  Array<double, 1> RPWORK5;  ///< work vector of the IPERM 3 and 5 branches [-], (NBM), RELPERM_UNSTR
  // Working values of the models, rewritten every step; slot s: 1 against water (the only slot of phases
  // 1 and 3), 2 against gas.
  Array<double, 3> SRESID;   ///< current residual saturation of phase p, slot s [-], (NBM,NPM,2), models
  Array<double, 3> SNORM;    ///< normalised saturation of phase p, slot s [-], (NBM,NPM,2), models
  Array<double, 3> RPEND;    ///< current end-point rel. permeability, slot s [-], (NBM,NPM,2), models
  Array<double, 3> RPEXP;    ///< current Corey exponent of phase p, slot s [-], (NBM,NPM,2), models
  Array<double, 2> TRAPNUM;  ///< magnitude term of the capillary number [dyne/cm], (NBM,NPM), IFT routines
  Array<double, 3> CAPNUM;   ///< log10 capillary or trapping number, slot s [-], (NBM,NPM,2), IFT routines
  Array<double, 3> KRPAIR;   ///< rel. permeability on the curve of slot s [-], (NBM,NPM,2), models
  // Work storage of the capillary- and trapping-number routines, allocated once; nothing is carried from
  // one call to the next. Direction columns d: 1 y, 2 z, 3 x.
  Array<int, 2>
      IPAIRPH;  ///< partner phase whose gradient drives phase p (0 none), (NBM,NPM), IFT_CAPNUM_CART
  Array<double, 2>
      grad_dist;  ///< inverse centre distance to the + neighbour along d [1/ft], (NBM,3), IFT_CAPNUM_CART
  Array<double, 2>
      grad_face;  ///< |potential gradient| across the + face along d [psi/ft], (NBM,3), IFT_CAPNUM_CART
  Array<double, 2>
      grad_cell;  ///< permeability-weighted cell gradient along d [md psi/ft], (NBM,3), IFT_CAPNUM_CART

  // Relative-permeability scalars.
  // Selectors and switches, deck readers (IVISC and IVISC_COEF: READHC).
  int IPERM = 0;       ///< model: 1 Corey, 2 Stone II, 3 FM, 4 Burdine, 6 Jerauld, 7 QVKR3P, deck
  int ICPRES = 0;      ///< capillary pressure: 1 on (J-function with CPC, EPC), 0 off, deck
  int ICAP = 0;        ///< residuals follow: 0 nothing, 1 capillary number, 2 trapping number, deck
  int IVISC = 0;       ///< viscosity: 1 LBC, 2 linear mixing, 3 constant, 5 corresponding states, READHC
  int IVISC_COEF = 0;  ///< 1: the LBC coefficients are read with IVISC = 1, READHC
  Array<double, 1>
      LBCCOEF;        ///< Lohrenz-Bray-Clark coefficients as stored, ten times the deck values, (5), READHC
  int IHYST = 0;      ///< hysteresis: non-zero calls HYSTINIT before the first model call, deck
  int IHYSTCODE = 0;  ///< 100 IHYSTPH(1) + 10 IHYSTPH(2) + IHYSTPH(3), picks the banner, deck
  int ILAND = 0;      ///< Land constants: 0 computed by HYSTINIT, 1 read (file "CLAND"), deck
  int IPR3P = 0;      ///< three-digit code of the three-phase end-point sets given, deck
  int IC13P = 0;      ///< three-digit code of the first three-phase coefficient sets given, deck
  int IC23P = 0;      ///< three-digit code of the second three-phase coefficient sets given, deck
  int ISR2P = 0;      ///< QVKR3P two-phase residual option, deck
  int ISR3P = 0;      ///< QVKR3P three-phase residual bound option, deck
  int IRPMROW = 0;    ///< running row of the monitor table in "TEST.RPM" (start 1), models
  // Trapping parameters: Sr = SrC + (SrW - SrC) T1 (CAPNUM + T2), slope T1 and shift T2 per phase and slot.
  double T11 = 0.0;   ///< aqueous slope (IPERM 7: T1 of phase 1) [-], deck
  double T12 = 0.0;   ///< aqueous shift (IPERM 7: Tau1 of phase 1) [-], deck
  double T211 = 0.0;  ///< oleic slope, slot 1 (against water) [-], deck
  double T221 = 0.0;  ///< oleic shift, slot 1 (against water) [-], deck
  double T212 = 0.0;  ///< oleic slope, slot 2 (against gas) [-], deck
  double T222 = 0.0;  ///< oleic shift, slot 2 (against gas) [-], deck
  double T31 = 0.0;   ///< gas slope (IPERM 7: T3 of phase 3) [-], deck
  double T32 = 0.0;   ///< gas shift (IPERM 7: Tau3 of phase 3) [-], deck
  double T411 = 0.0;  ///< phase-4 slope, slot 1 [-], deck
  double T421 = 0.0;  ///< phase-4 shift, slot 1 [-], deck
  double T412 = 0.0;  ///< phase-4 slope, slot 2 [-], deck
  double T422 = 0.0;  ///< phase-4 shift, slot 2 [-], deck
  double T2 = 0.0;    ///< trapping coefficient of phase 2 of QVKR3P [-], deck (IPERM 7)
  double TAU2 = 0.0;  ///< trapping exponent of phase 2 of QVKR3P [-], deck (IPERM 7)
  // Capillary pressure and reference interfacial tensions.
  double CPC = 0.0;     ///< J-function capillary-pressure coefficient, times sqrt(porosity/perm.), deck
  double EPC = 0.0;     ///< exponent of the J-function capillary pressure [-], deck
  double RIFTWO = 0.0;  ///< reference interfacial tension water-oil [dyne/cm], deck
  double RIFTWG = 0.0;  ///< reference interfacial tension water-gas [dyne/cm], deck
  double RIFTWL = 0.0;  ///< reference interfacial tension water-second liquid [dyne/cm], deck
  // Jerauld model (IPERM 6), read by RELPERM_JERAULD; SGRMAX also by HYSTINIT.
  double SWMIN = 0.0;   ///< minimum water saturation [-], deck
  double SWRG = 0.0;    ///< water residual against gas [-], deck
  double SORW = 0.0;    ///< oil residual against water [-], deck
  double SORG = 0.0;    ///< oil residual against gas [-], deck
  double SOR = 0.0;     ///< three-phase oil residual [-], deck
  double SGRMAX = 0.0;  ///< largest trapped gas saturation [-], deck
  double CWO1 = 0.0;    ///< water curve coefficient against oil [-], deck
  double CWO4 = 0.0;    ///< water curve coefficient against oil [-], deck
  double CWO5 = 0.0;    ///< water curve coefficient against oil [-], deck
  double CWG1 = 0.0;    ///< water curve coefficient against gas [-], deck
  double CWG2 = 0.0;    ///< water curve coefficient against gas [-], deck
  double CWG3 = 0.0;    ///< water curve coefficient against gas [-], deck
  double COW1 = 0.0;    ///< oil curve coefficient against water [-], deck
  double COW2 = 0.0;    ///< oil curve coefficient against water [-], deck
  double COW4 = 0.0;    ///< oil curve coefficient against water [-], deck
  double COW6 = 0.0;    ///< oil curve coefficient against water [-], deck
  double COO1 = 0.0;    ///< three-phase oil curve coefficient [-], deck
  double COG1 = 0.0;    ///< oil curve coefficient against gas [-], deck
  double CCG1 = 0.0;    ///< gas curve coefficient [-], deck
  double CCG2 = 0.0;    ///< gas curve coefficient [-], deck
  double EKW = 0.0;     ///< water exponent [-], deck
  double EKOCW = 0.0;   ///< oil exponent at connate water [-], deck
  double EKGCW = 0.0;   ///< gas exponent at connate water [-], deck
  double BJER3 = 0.0;   ///< third value of the CCG1, CCG2 record, echoed only [-], deck
  // Hysteresis and three-phase parameters.
  double SATTOLHYST = 0.0;  ///< saturation change that makes a path reverse (start sp(0.001)) [-], deck
  double HYSTWET2 = 0.0;    ///< oil-model hysteresis parameter of QVKR3P [-], deck
  double PR12P3P = 0.0;     ///< three-phase water end point (start 1.0) [-], deck
  double E12P3P = 0.0;      ///< three-phase water exponent (start 1.0) [-], deck
  double C112P3P = 0.0;     ///< first three-phase water coefficient of QVKR3P (start 1.0) [-], deck
  double C212P3P = 0.0;     ///< second three-phase water coefficient of QVKR3P (start 1.0) [-], deck
  // Scratch of the hysteresis models and HYSTINIT; not stored.
  double RPSCR1 = 0.0;  ///< scratch value [-], hysteresis models and HYSTINIT
  double RPSCR2 = 0.0;  ///< scratch value [-], hysteresis models and HYSTINIT
  double RPSCR3 = 0.0;  ///< scratch value [-], hysteresis models and HYSTINIT
  double RPSCR4 = 0.0;  ///< scratch value [-], hysteresis models and HYSTINIT
  double RPSCR5 = 0.0;  ///< scratch value [-], hysteresis models and HYSTINIT

  // Hysteresis path state.
  // Per-phase switches and constants, p: 1 water, 2 oil, 3 gas.
  Array<int, 1> IHYSTPH;   ///< model of phase p: 0 none, 1 Carlson, 2 Fayers, 3 L-S, 4 QVHYST, (3), deck
  Array<double, 1> SC;     ///< critical saturation of phase p ("S1C" to "S3C") [-], (3), deck
  Array<double, 1> HYSTA;  ///< first hysteresis exponent of phase p [-], (3), deck
  Array<double, 1> HYSTB;  ///< second hysteresis exponent of phase p [-], (3), deck
  // Path state of the Carlson, Fayers and Larsen-Skauge (L-S) branches, set up by HYSTINIT and advanced
  // by the models at every evaluation; turning values are saturations [-].
  Array<double, 2> CLAND;  ///< Land constant, trapped = Smax/(1 + CLAND Smax) [-], (NBM,3), HYSTINIT
  /// saturation of phase p at the last reversal (Carlson); with digit 3 the L-S gas turning saturation
  /// (gas column) and the water saturation of the previous L-S water evaluation (water column) [-],
  /// (NBM,NPM), HYSTINIT, models
  Array<double, 2> SATTURN;
  Array<int, 2> IHYSTDIR;  ///< path of phase p: -1 increasing (start), 0 decreasing, (NBM,3), models
  Array<FixedString<20>, 1> HYSTLABEL;  ///< text of the last reversal (start blank), (NBM), models
  /// free saturation left by Land trapping on the last scanning-curve evaluation (L-S gas: the free gas
  /// above the gas trapped before, 0 at or below the trapped gas) [-], (NBM), models
  Array<double, 1> SFREE;
  /// gas saturation of the previous L-S water evaluation [-], (NBM), HYSTINIT, models
  Array<double, 1> SGTURN;
  /// water saturation at the lowest gas of the current L-S gas path [-], (NBM), HYSTINIT, models
  Array<double, 1> SWTURN;
  Array<double, 1> SGTRAP;     ///< trapped gas of the current imbibition curve [-], (NBM), models
  Array<double, 1> SGTRAP0;    ///< trapped gas of the previous imbibition curve [-], (NBM), models
  Array<double, 1> CLANDSCAN;  ///< Land constant of the current gas imbibition curve [-], (NBM), models
  // The L-S gas curve in effect, KRGSTART + LSFACT (kd - KRGREV) (kd the drainage curve): from the last
  // gas D-to-I reversal; on the primary drainage of a block that has not risen from a turn LSFACT 1,
  // KRGREV = KRGSTART = 0 (kd itself).
  /// L-S factor (S1C/Sw)^HYSTA(3), Sw the water at the lowest gas [-], (NBM), HYSTINIT, models
  Array<double, 1> LSFACT;
  /// drainage gas kr at the last gas D-to-I reversal [-], (NBM), HYSTINIT, models
  Array<double, 1> KRGREV;
  Array<double, 1> KRGSTART;  ///< gas kr in effect at that reversal [-], (NBM), HYSTINIT, models
  Array<double, 1> KRGLAST;   ///< gas kr of the last L-S gas evaluation [-], (NBM), models
  Array<double, 1> SGTURNW;   ///< gas saturation at the last water D-to-I reversal [-], (NBM), models
  Array<double, 1> SGTURNW0;  ///< gas saturation at the last water I-to-D reversal [-], (NBM), models
  double SGMAXLS = 0.0;  ///< 1 - S1C - S2C, gas of the full L-S three-phase water curve [-], HYSTINIT, models
  double SNORMD = 0.0;   ///< last normalising denominator of HYSTINIT, kept from block to block [-], HYSTINIT
  // Path state of the QVHYST branch, set up by HYSTINIT and advanced by QVKR3P (I increasing, D decreasing).
  Array<double, 2> QVSREV;    ///< saturation of phase p at the last I-to-D reversal [-], (NBM,3), QVKR3P
  Array<double, 2> QVSEXT;    ///< extreme saturation on the current path [-], (NBM,3), QVKR3P
  Array<double, 2> QVSOTH;    ///< next phase's saturation at the last I-to-D reversal [-], (NBM,3), QVKR3P
  Array<double, 2> QVSRBASE;  ///< residual reached at the last D-to-I reversal [-], (NBM,3), QVKR3P
  Array<double, 2> QVSREFF;   ///< effective residual of phase p now [-], (NBM,3), QVKR3P
  Array<double, 2> QVTRAPD;   ///< Land-trapped increment of the decreasing path [-], (NBM,3), QVKR3P
  Array<double, 2> QVTRAPF;   ///< reduction factor of the increasing path [-], (NBM,3), QVKR3P
  Array<double, 2> KRREV;     ///< kr of the last QVHYST evaluation of phase p [-], (NBM,3), HYSTINIT, QVKR3P

  // Three-phase model parameter sets.
  // Two-phase sets of QVKR3P, deck readers: element (i,p,q) is phase p against phase q (p = q unused).
  Array<double, 3> SRW2P;  ///< residual saturation, low set [-], (NBM,3,3), deck ("SRW")
  Array<double, 3> SRC2P;  ///< residual saturation, high set [-], (NBM,3,3), deck ("SRC")
  Array<double, 3> PRW2P;  ///< end-point relative permeability, low set [-], (NBM,3,3), deck ("PR0W")
  Array<double, 3> PRC2P;  ///< end-point relative permeability, high set [-], (NBM,3,3), deck ("PR0C")
  Array<double, 3> C1W2P;  ///< first curve coefficient, low set [-], (NBM,3,3), deck ("C1W")
  Array<double, 3> C1C2P;  ///< first curve coefficient, high set [-], (NBM,3,3), deck ("C1C")
  Array<double, 3> C2W2P;  ///< second curve coefficient, low set [-], (NBM,3,3), deck
  Array<double, 3> C2C2P;  ///< second curve coefficient, high set [-], (NBM,3,3), deck
  // Three-phase sets, one value per block and phase, deck readers.
  Array<double, 2> PRW3P;  ///< three-phase end-point parameter, low set [-], (NBM,3), deck
  Array<double, 2> PRC3P;  ///< three-phase end-point parameter, high set [-], (NBM,3), deck
  Array<double, 2> CW3P;   ///< first three-phase coefficient, low set [-], (NBM,3), deck
  Array<double, 2> C1C3P;  ///< first three-phase coefficient, high set [-], (NBM,3), deck
  Array<double, 2> C2W3P;  ///< second three-phase coefficient, low set [-], (NBM,3), deck
  Array<double, 2> C2C3P;  ///< second three-phase coefficient, high set [-], (NBM,3), deck
  Array<double, 2> BSR;    ///< three-phase residual coefficient of phase p [-], (NBM,3), deck ("BSR")
  Array<int, 1> IPR3PD;    ///< 1 where phase p has three-phase end points (IPR3P digit), (3), deck
  Array<int, 1> IC13PD;    ///< 1 where phase p has first three-phase coefficients (IC13P digit), (3), deck
  Array<int, 1> IC23PD;    ///< 1 where phase p has second three-phase coefficients (IC23P digit), (3), deck
  // Values derived by RELPERM_QVKR3P at each evaluation.
  Array<double, 2> SR3P;    ///< three-phase residual saturation of phase p [-], (NBM,3), RELPERM_QVKR3P
  Array<double, 1> TRAPW;   ///< trapping weights 1/(1 + T NT^Tau) of the block in hand [-], (3), QVKR3P
  Array<double, 2> TRAPWC;  ///< complements 1 - w of the trapping weights [-], (NBM,3), RELPERM_QVKR3P
  // Two-phase sets of the call with ICAP = 2, blended from the deck's low and high sets by the trapping
  // weights of the call; every later use of the call reads these (element (i,p,q) as in SRW2P).
  Array<double, 3> SRWT2P;  ///< residual saturation of the call [-], (NBM,3,3), RELPERM_QVKR3P
  Array<double, 3> PRWT2P;  ///< end-point relative permeability of the call [-], (NBM,3,3), RELPERM_QVKR3P
  Array<double, 3> C1WT2P;  ///< first curve coefficient of the call [-], (NBM,3,3), RELPERM_QVKR3P
  Array<double, 3> C2WT2P;  ///< second curve coefficient of the call [-], (NBM,3,3), RELPERM_QVKR3P
};

extern RelPermGroup RELPERM;

}  // namespace mrx
