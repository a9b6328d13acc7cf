#pragma once
// SOLVER: linear-solver settings and the pressure system.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct SolverGroup {
  // Pressure system.

  // Diagonal offsets.

  // Solver work arrays.
};

extern SolverGroup SOLVER;

}  // namespace mrx
