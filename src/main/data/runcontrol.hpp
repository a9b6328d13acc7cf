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

  // Upstream-weighting option (needed by the face factors)
  int IUPSTW = 0;  ///< upstream weighting of interface values: 1 single-point, 2 two-point, greater than 2 higher order (4 the TVD form of the face weights), set by the reservoir reader
};

extern RunControlGroup RUNCONTROL;

}  // namespace mrx
