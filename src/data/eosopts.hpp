#pragma once
// EOSOPTS: equation-of-state and flash options.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct EosOptsGroup {
  // Component and equation-of-state data.
  int KI = 0;         ///< flash method: 2 batched with automatic switching (MAIN then holds 0 or 2), READHC
  double TEMP = 0;    ///< temperature used by the flash ("TEMPERATURE:"), READHC
  double RTFL = 0;    ///< R T used by the flash [psia ft3/lb-mole], READHC; reset by the surface flash
  double PFL = 0;     ///< pressure of the sample being flashed [psia], set by the flash drivers
  int IEOS = 0;       ///< EOS: 1 Peng-Robinson, 2 three-parameter cubic, 3 Redlich-Kwong, READHC
  int IEST = 0;       ///< phase-split method option of the flash, READHC
  int IBFL = 0;       ///< flash block selector: a block, 0 all (step), -1 all (start-up), callers of FLASH
  int IPEM = 0;       ///< flash option, READHC
  int ISTAM = 0;      ///< stability-analysis method (0 or 1), READHC
  int IVSP = 0;       ///< 1 = volume shift on; 0 unless Peng-Robinson without the aquifer option, READHC
  double TOLFLA = 0;  ///< flash tolerance of the successive-substitution stage, READHC
  double TOLFLM = 0;  ///< flash tolerance of the minimisation stage, READHC
  double TOLPD = 0;   ///< tolerance of the phase-detection test, READHC
  double TOLSAM = 0;  ///< stability-analysis tolerance of the minimisation stage, READHC
  double TOLSAS = 0;  ///< stability-analysis tolerance of the successive-substitution stage, READHC
  double TOLSUM = 0;  ///< tolerance on the sum of trial-phase mole numbers in the stability test, READHC
  double SWIPCC = 0;  ///< flash switch criterion from successive substitution to Newton, READHC
  double SWIPSA = 0;  ///< stability-analysis switch criterion from successive substitution to Newton, READHC
  int MAXFLA = 0;     ///< iteration limit of the flash successive substitution, READHC
  int MAXFLM = 0;     ///< iteration limit of the flash minimisation, READHC
  int MAXPD = 0;      ///< iteration limit of the phase-detection test, READHC
  int MAXSAM = 0;     ///< iteration limit of the stability minimisation, READHC
  int MAXSAS = 0;     ///< iteration limit of the stability successive substitution, READHC
  int IOIL = 0;       ///< phase-identification option of the flash, READHC
  int ITRK = 0;       ///< phase-tracking option, READHC
  double DMSLIM = 0;  ///< phase-tracking limit, READHC
  double TOLVFL = 0;  ///< tolerance of the vectorised flash, READHC
  int MAXVFL = 0;     ///< iteration limit of the vectorised flash, READHC
  int IVECFL = 0;     ///< 1 = vectorised flash, 0 = scalar flash, READHC
  int IPHNORM = 0;    ///< kernel of the two-phase list under KI = 2: 0 TWOPH_UPDATE_LIST, 1 NORM_PHASE_COMP;
                      ///< READHC sets 0
};

extern EosOptsGroup EOSOPTS;

}  // namespace mrx
