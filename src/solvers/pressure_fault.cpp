#include "solvers/pressure_fault.hpp"

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"

namespace mrx {

void stop_pressure_fault(const char* routine, const char* reason, int block, double value) {
  // Given as the stop text, the block reaches the console even after the iterative package wrote a
  // banner of its own there.
  stop_run(format_text("1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ' A ' DUE TO' / 1X A / "
                       "6X 'BLOCK' 7X 'STEP' 4X 'TIME(DAYS)' 9X 'VALUE' / 1X I10 1X I10 1X E13.6 1X E13.6",
                       routine, reason, block, RUNCONTROL.NSTEP + 1, RUNCONTROL.TIME, value));
}

}  // namespace mrx
