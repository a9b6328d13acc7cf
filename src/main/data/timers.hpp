#pragma once
// TIMERS: CPU-time accounting per phase of the step and the run statistics table.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct TimersGroup {
  // Timers and statistics.
};

extern TimersGroup TIMERS;

}  // namespace mrx
