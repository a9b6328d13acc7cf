#pragma once
// WELLS: wells, their controls and rates.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct WellsGroup {
  // Well data.
  // Indices: w well (NWM), l completion (NLAYM), p phase (NPM), k component (NCM1, water last). Rates are
  // positive for injection and negative for production; the completion index runs along the well axis
  // (IDIR 1 to 3, LZFIRST..LZLAST) or over the completion list (IDIR 4, 1..NWCOMPL).
  int NW = 0;           ///< number of wells, reservoir reader
  int IWMODEL = 0;      ///< well model: 1 Babu-Odeh equivalent radius, otherwise Peaceman, reservoir reader
  double GORLIM = 0.0;  ///< producer gas-oil ratio limit, active when > 0 [MSCF/STB], READTQ
  double WORLIM = 0.0;  ///< producer water-oil ratio limit, active when > 0 [STB/STB], READTQ
  double ZINIT1 = 0.0;  ///< overall mole fraction of component 1 in block 1 [-], initial-state reader
  // Location and well index, read once or computed at initialisation.
  Array<double, 1> RW;    ///< well radius [ft], (NWM), reservoir reader
  Array<int, 1> LX;       ///< first in-plane index (IDIR 1: y, 2 and 3: x), (NWM), reservoir reader
  Array<int, 1> LY;       ///< second in-plane index (IDIR 1 and 2: z, 3: y), (NWM), reservoir reader
  Array<int, 1> IDIR;     ///< well direction: 1 x, 2 y, 3 z, 4 completion list, (NWM), reservoir reader
  Array<int, 1> LZFIRST;  ///< first completed index along the axis, (NWM), reservoir reader
  Array<int, 1> LZLAST;   ///< last completed index along the axis, (NWM), reservoir reader
  Array<int, 2> IWCBLK;   ///< block of completion l of well w, (NLAYM,NWM) completion first, well index
  Array<double, 2> WI;    ///< well index of completion l [ft3 cp/(day psi)], (NWM,NLAYM), well index
  Array<double, 2> REQW;  ///< equivalent well radius r0 of completion l [ft], (NWM,NLAYM), well index
  Array<double, 2> HWCL;  ///< length of well completion l stands for, its share of the wellbore head [ft],
                          ///< (NWM,NLAYM), grid-type-30 well index
  Array<int, 1> IWFIRST;  ///< first x index of the completions, (NWM), Cartesian well index
  Array<int, 1> IWLAST;   ///< last x index of the completions, (NWM), Cartesian well index
  Array<int, 1> IWPOS;    ///< single x index of the completions, (NWM), Cartesian well index
  Array<int, 1> JWFIRST;  ///< first y index of the completions, (NWM), Cartesian well index
  Array<int, 1> JWLAST;   ///< last y index of the completions, (NWM), Cartesian well index
  Array<int, 1> JWPOS;    ///< single y index of the completions, (NWM), Cartesian well index
  Array<int, 1> KWFIRST;  ///< first z index of the completions, (NWM), Cartesian well index
  Array<int, 1> KWLAST;   ///< last z index of the completions, (NWM), Cartesian well index
  Array<int, 1> KWPOS;    ///< single z index of the completions, (NWM), Cartesian well index
  // Segment controls; a well that a segment does not list keeps them.
  Array<int, 1> IWTYPE0;     ///< type read: 1 rate, 2 BHP, 4 water and gas, -4 oil (sign), (NWM), READTQ
  Array<int, 1> IWTYPE;      ///< current type, 0 for a shut producer, (NWM), READTQ and rate routines
  Array<int, 1> ISWITCH;     ///< 1 allows rate/pressure control switching, (NWM), READTQ
  Array<double, 1> QT;       ///< specified total molar rate [lb-mole/day], (NWM), READTQ, rate routines
  Array<double, 1> H2OFRAC;  ///< water mole fraction of the injected stream [-], (NWM), READTQ
  Array<double, 1> PBH;      ///< bottom-hole pressure or completion-pressure limit [psia], (NWM), READTQ
  Array<double, 2> QPSPEC;   ///< specified water, oil [STB/day], gas [MSCF/day], (NWM,NPM), READTQ
  Array<double, 2> ZINJ;     ///< mole fraction in the injected hydrocarbon [-], (NWM,NCM), READTQ
  Array<double, 2> DENINJ;   ///< molar density of each injected phase [lb-mole/ft3], (NWM,NPM), READTQ
  Array<double, 2> PHFINJ;   ///< phase mole fraction of the injected-fluid flash [-], (NWM,NPM), READTQ
  Array<double, 1> RHOINJ;   ///< mass density of the injected fluid [lbm/ft3], (NWM), READTQ
  // Per-step results of the rate routines, kept until the next computation.
  Array<double, 1> QTW;       ///< total molar rate now imposed [lb-mole/day], (NWM), rate routines
  Array<double, 1> H2OFW;     ///< water mole fraction of the stream now imposed [-], (NWM), rate routines
  Array<double, 2> QWCOMP;    ///< molar rate of each component [lb-mole/day], (NWM,NCM1), rate routines
  Array<double, 3> WCOMPF;    ///< completion component rate [lb-mole/day], (NWM,NLAYM,NCM1), rates
  Array<double, 2> QWCL;      ///< total molar rate of completion l [lb-mole/day], (NWM,NLAYM), rates
  Array<double, 2> PWCL;      ///< flowing wellbore pressure at completion l [psia], (NWM,NLAYM), rates
  Array<double, 2> PWCLEQ;    ///< completion pressure of the well terms [psia], (NWM,NLAYM), rates
  Array<double, 2> QWPH;      ///< surface rate: water, oil [STB/day], gas [SCF/day], (NWM,NPM), rates
  Array<double, 1> GORW;      ///< producing gas-oil ratio [MSCF/STB], (NWM), rate routines
  Array<double, 1> WORW;      ///< producing water-oil ratio [STB/STB], (NWM), rate routines
  Array<double, 3> QVCLPH;    ///< injector volume rate of completion l, phase p [ft3/day], (NWM,NLAYM,NPM)
  Array<double, 2> QVCL;      ///< sum of QVCLPH over phases [ft3/day], (NWM,NLAYM), rate routines
  Array<double, 2> QVPH;      ///< sum of QVCLPH over completions [ft3/day], (NWM,NPM), rate routines
  Array<double, 1> QWTOT;     ///< total reservoir-volume rate of an injector [ft3/day], (NWM), rates
  Array<double, 3> WCOMPFAQ;  ///< components dissolved in the water an oil-rate producer's completion makes
                              ///< [lb-mole/day], (NWM,NLAYM,NCM), HENRATES stages 0 and 1; no value outlives
                              ///< a call
  Array<double, 3> dwcompf_dp;  ///< answer of a rate producer's completion rate WCOMPF to its block pressure,
                                ///< its share of the well's rate held [lb-mole/(day psi)], (NWM,NLAYM,NCM1),
                                ///< rates stage 0
  Array<double, 2>
      answer_share;              ///< share of its block's mobilities' answer to the block pressure that
                                 ///< the well term of a producer's completion takes: 1, less where the
                                 ///< whole answer would make the completion's diagonal negative, 0 where
                                 ///< there is none, (NWM,NLAYM), the pressure equations; cleared at stage 0
                                 ///< and read by the stage-1 rates, which follow the answer the equation took
  Array<int, 3> producer_phase;  ///< the pressure equation's record of phase p at completion l of pressure
                                 ///< producer w: 1 taken, -1 left out, 0 none (a phase absent from the block,
                                 ///< or no equation yet: the phase is judged at the pressure of the start of
                                 ///< the step), (NWM,NLAYM,NPM), the pressure equations and the step's
                                 ///< judgement at its new pressure; cleared at stage 0, read by the stage-1
                                 ///< rates
  Array<double, 3> phase_withdrawal;  ///< mass of phase p that completion l of producer w takes from its
                                      ///< block in the step, the phase's molar rate the component rates
                                      ///< carry times its molecular weight [lbm/day, negative],
                                      ///< (NWM,NLAYM,NPM), the stage-1 rates; read by the tracer rates
  int shares_formed = 0;  ///< 1 once a pressure equation has formed answer_share since the stage-0 rates
                          ///< cleared it (0 there): the stage-1 rates read no share before (checked in the
                          ///< bounds-checked build), the pressure equations

  // Well completion tables and per-well rate records.
  Array<int, 1> NWCOMPL;      ///< completions listed for an IDIR 4 well, (NWM), Cartesian deck readers
  Array<int, 2> IWC;          ///< x index of completion l of well w, (NWM,NBM), Cartesian deck readers
  Array<int, 2> JWC;          ///< y index of completion l of well w, (NWM,NBM), Cartesian deck readers
  Array<int, 2> KWC;          ///< z index of completion l of well w, (NWM,NBM), Cartesian deck readers
  Array<double, 2> PIMULT;    ///< well-index multiplier of completion l [-], (NWM,NBM), deck readers
  Array<double, 1> ANG;       ///< well angle (INUG 1, grid types 12 and 23) [rad], (NWM), READTQ
  Array<double, 1> RATESC;    ///< gas-rate cap of a BHP injector [MSCF/day], (NWM), READTQ
  Array<int, 1> WELLFLAG;     ///< post-processor kind: 1 injector, 2 producer, 0 shut, (NWM), S3 header
  Array<double, 2> QWOILADJ;  ///< column 2: oil rate times (1 + ZINIT1 - stock-tank x1) [STB/day]; column 3:
                              ///< gas rate of the surface flash [SCF/day], (NWM,NPM), RATES, HENRATES

  // Well-stream arrays.
  int IWCUR = 0;  ///< well whose stream FLASHS flashes, set by the callers of FLASHS
  Array<double, 2>
      ZWFEED;  ///< overall composition of each well's stream, the feed of the surface flash [-], (NWM, NCM),
               ///< set by RATES, RATES_UG20, RATES_UG30, HENRATES, INIT_OIP, PRINT_OOIP
  Array<double, 3> XWELL;  ///< phase compositions of each well's stream at surface conditions [-], (NWM, NPM,
                           ///< NCM), set by FLASHS
  Array<double, 2> PHMFRW;  ///< amount of each surface phase of each well's stream as a fraction of the
                            ///< stream [-], (NWM, NPM), set by FLASHS
  Array<double, 2> ZFACTW;  ///< compressibility factor of each surface phase of each well's stream [-], (NWM,
                            ///< NPM), set by FLASHS
  Array<double, 2> held_split;  ///< the split of a well's stream (XWELL in columns 1..NCM, PHMFRW in NCM + 1)
                                ///< from which its next surface flash starts, held over the flash of an
                                ///< oil-rate producer's stream after the solve [-], (surface phase slots, NCM
                                ///< + 1), the stage-1 rates
};

extern WellsGroup WELLS;

/// The completions of well w whose pressures the history keeps: the completion list of a deviated well
/// (IDIR 4, 1..NWCOMPL), else the completed range along its axis (LZFIRST..LZLAST); first > last for none.
struct CompletionRange {
  int first, last;
};
inline CompletionRange recorded_completions(int w) {
  const auto& W = WELLS;
  if (W.IDIR(w) == 4) return {1, W.NWCOMPL(w)};
  return {W.LZFIRST(w), W.LZLAST(w)};
}

}  // namespace mrx
