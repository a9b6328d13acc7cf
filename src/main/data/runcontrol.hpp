#pragma once
// RUNCONTROL: run and time-step control: clock, step size, limits, switches and the run title.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RunControlGroup {
  // Run records (title, print flags).
  Array<FixedString<4>, 1>
      TITLE;             ///< run title, 17A4,A2: four-character words, 70 characters used, (18), READHC
  Array<int, 1> PRTFLG;  ///< print-selection flags of the table, profile, contour reports, (7), MAIN

  // Run-control state.
};

extern RunControlGroup RUNCONTROL;

}  // namespace mrx
