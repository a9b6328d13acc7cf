#pragma once
// RUNCONTROL: run and time-step control: clock, step size, limits, switches and the run title.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RunControlGroup {
  // Run records (title, print flags).

  // Run-control state.
};

extern RunControlGroup RUNCONTROL;

}  // namespace mrx
