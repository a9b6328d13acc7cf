#pragma once
// The error block of a pressure solve that cannot go on: a zero or non-finite pivot, or a pressure
// that is not a finite number.
#include <cmath>

namespace mrx {

/// Whether a pivot can divide: finite and not zero.
inline bool usable_pivot(double pivot) {
  return pivot != 0.0 && std::isfinite(pivot);
}

/// Writes the error block on the echo file (routine, reason, the block or row, the step, the time and
/// the offending value) and stops the run.
[[noreturn]] void stop_pressure_fault(const char* routine, const char* reason, int block, double value);

}  // namespace mrx
