#pragma once
// RUNCONTROL: run and time-step control: clock, step size, limits, switches and the run title.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RunControlGroup {
  // Run records (title, print flags).
  FixedString<70> TITLE;  ///< run title printed in the report headings, blank until READHC reads it
  Array<int, 1> PRTFLG;   ///< print-selection flags of the table, profile and contour reports, (7), MAIN

  // Run-control state.
  FixedString<14> BANNER;  ///< version tag printed after the edition label in every banner, set by MAIN
  int ISTORE = 0;          ///< 1: write the store file TEST.STO (reservoir reader)
  int NSTSKIP = 0;         ///< store frequency within a segment [steps], at least 1 when ISTORE = 1 (READOUT)
  int ISINGL = 0;          ///< single-phase option of the flash drivers (READHC)
  double TIME = 0.0;       ///< simulated time [days]; during a step the end of the step (MAIN, READIC, restart)

  // Upstream-weighting option (needed by the face factors)
  int IUPSTW = 0;  ///< upstream weighting of interface values: 1 single-point, 2 two-point, greater than 2 higher order (4 the TVD form of the face weights), set by the reservoir reader
};

extern RunControlGroup RUNCONTROL;

}  // namespace mrx
