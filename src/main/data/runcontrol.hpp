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
  int ISTART = 0;  ///< start option: 0 no initial state, 1 new run from the initial-state section, 2 restart from "TEST.RES", reservoir reader
  int ISTORE = 0;  ///< 1: write the store file "TEST.STO", reservoir reader
  int ITC = 0;     ///< input option of the reservoir reader; no role in run control, reservoir reader
  int MDT = 0;     ///< 1: automatic step control; otherwise the segment's DT stays in force, reservoir reader

  // Upstream-weighting option (needed by the face factors)
  int IUPSTW = 0;  ///< upstream weighting of interface values: 1 single-point, 2 two-point, greater than 2 higher order (4 the TVD form of the face weights), set by the reservoir reader
};

extern RunControlGroup RUNCONTROL;

}  // namespace mrx
