#pragma once
// WELLS: wells, their controls and rates.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct WellsGroup {
  // Well data.

  // Well completion tables and per-well rate records.

  // Well-stream arrays.
  int IWCUR = 0;                ///< well whose stream FLASHS flashes, set by the callers of FLASHS
  Array<double, 2> ZWFEED;      ///< overall composition of each well's stream, the feed of the surface flash [-], (NWM, NCM), set by RATES, RATES_UG20, RATES_UG30, HENRATES, INIT_OIP, PRINT_OOIP
  Array<double, 3> XWELL;       ///< phase compositions of each well's stream at surface conditions [-], (NWM, NPM, NCM), set by FLASHS
  Array<double, 2> BETAWELL;    ///< phase amounts of each well's stream as fractions of the stream [-], (NWM, NPM), set by FLASHS
  Array<double, 2> WMOLES;      ///< moles of each phase of each well's stream [lb-mole], (NWM, NPM), set by FLASHS, the rate routines
};

extern WellsGroup WELLS;

}  // namespace mrx
