/*
 * Turns a block number and its offending value into one stop text, a head with routine and reason
 * followed by a located table row, and ends the run through stop_run.
 */
#include "solvers/pressure_fault.hpp"

#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"

namespace mrx {

void stop_pressure_fault(const char* routine, const char* reason, int block, double value, BlockOrder order) {
  const auto& G = GRID;
  const int step = RUNCONTROL.NSTEP + 1;
  const std::string head = format_text(
      "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ' A ' DUE TO' / 1X A", routine, reason);
  std::string where;
  // Grid types 20 and 30 have no (I, J, K); requiring positive dimensions also keeps the divisions
  // below from dividing by zero.
  const bool lattice = G.IGEOM != 20 && G.IGEOM != 30 && G.NX > 0 && G.NY > 0 && G.NZ > 0;
  if (block <= 0) {
    where = format_text("7X 'STEP' 4X 'TIME(DAYS)' 9X 'VALUE' / 1X I10 1X E13.6 1X E13.6", step,
                        RUNCONTROL.TIME, value);
  } else if (lattice) {
    const int b = block - 1;
    int I, J, K;
    if (order == BlockOrder::Cell) {
      // An unset NXYCP falls back to NX*NY, so the divisor stays positive.
      const int plane = CPGRID.NXYCP > 0 ? CPGRID.NXYCP : G.NX * G.NY;
      // With NX=4 and plane=12, block 18 gives b=17 and cell (2, 2, 2).
      I = b % G.NX + 1, J = (b % plane) / G.NX + 1, K = b / plane + 1;
    } else {
      // With NY=3 and NZ=2, block 18 gives b=17 and cell (3, 3, 2).
      J = b % G.NY + 1, K = (b / G.NY) % G.NZ + 1, I = b / (G.NY * G.NZ) + 1;
    }
    where = format_text(
        "6X 'CELL (I, J, K)' 7X 'STEP' 4X 'TIME(DAYS)' 9X 'VALUE' / "
        "1X '(' I5 ',' I5 ',' I5 ')' 1X I10 1X E13.6 1X E13.6",
        I, J, K, step, RUNCONTROL.TIME, value);
  } else {
    // Both labels are ten characters wide, to line up with the I10 number beneath.
    const char* label = G.IGEOM == 20 || G.IGEOM == 30 ? "    VERTEX" : "     BLOCK";
    where = format_text("1X A 7X 'STEP' 4X 'TIME(DAYS)' 9X 'VALUE' / 1X I10 1X I10 1X E13.6 1X E13.6", label,
                        block, step, RUNCONTROL.TIME, value);
  }
  // Given as the stop text, the block reaches the console even after the iterative package wrote a
  // banner of its own there.
  stop_run(head + "\n" + where);
}

}  // namespace mrx
