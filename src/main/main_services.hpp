#pragma once
// Services of the main program that other subsystems call: the grid-table printers.
#include "core/array.hpp"

namespace mrx {

/// Writes the per-block array A(1..NB) on unit IU as a table laid out by grid position.
void PRINT_ARRAY3D(int IU, const Array<double, 1>& A);

}  // namespace mrx
