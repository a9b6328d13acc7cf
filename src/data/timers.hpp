#pragma once
// TIMERS: CPU-time accounting per phase of the step and the run statistics table.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct TimersGroup {
  // Timers and statistics.
  int NTIMER = 0;          ///< number of timer slots, 15, ALLOC_ARRAYS
  Array<double, 1> TIMER;  ///< accumulated CPU seconds per slot [s], (NTIMER), timer brackets
  Array<FixedString<20>, 1>
      TIMERNAME;          ///< slot names, cut or padded to 20 characters, (NTIMER), ALLOC_ARRAYS
  double SOLVETIME = 0;   ///< CPU seconds of all linear solves, in double precision [s], MAIN
  double SOLVESTART = 0;  ///< process CPU time just before a linear solve [s], MAIN
  double SOLVEEND = 0;    ///< process CPU time just after a linear solve [s], MAIN
  Array<float, 1> STATS;  ///< run statistics slots, never stored into, (51), ALLOC_ARRAYS
};

extern TimersGroup TIMERS;

}  // namespace mrx
