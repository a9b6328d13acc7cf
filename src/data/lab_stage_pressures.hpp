#pragma once
// Pressure stages of the constant-mass expansion of the PVT laboratory.
#include "core/array.hpp"

namespace mrx {

/// Stages of the constant-mass expansion: the start pressure and five below it.
constexpr int lab_stage_count = 6;

/// Fills stages(1..6) from the start pressure p (atm) down in five equal steps. The step, rounded to
/// single precision, is (p-50)/5 for p >= 100, (p-5)/5 for p > 50, (p-1)/5 for p > 10, (p-0.5)/5 for
/// p > 1 and 0 otherwise, so that the last stage lies at 50, 5, 1 or 0.5 atm.
void lab_stage_pressures(double p, Array<double, 1>& stages);

}  // namespace mrx
