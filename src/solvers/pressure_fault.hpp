#pragma once
// The error block of a pressure solve that cannot go on: a zero or non-finite pivot, or a pressure
// that is not a finite number.
#include <cmath>

namespace mrx {

/// Whether a pivot can divide: finite and not zero.
inline bool usable_pivot(double pivot) {
  return pivot != 0.0 && std::isfinite(pivot);
}

/// How a block number of a pressure solve maps to a cell of the lattice: the order of the direct and
/// iterative solves of the block grids (y fastest, then z, then x) or the cell order of the corner-point
/// grid (x fastest, then y, then z). Unstructured grids number vertices.
enum class BlockOrder { Solver, Cell };

/// Writes the error block on the echo file (routine, reason, the cell (i,j,k) or vertex of the block
/// when there is one (block > 0), the step, the time and the offending value) and stops the run.
[[noreturn]] void stop_pressure_fault(const char* routine, const char* reason, int block, double value,
                                      BlockOrder order = BlockOrder::Solver);

}  // namespace mrx
