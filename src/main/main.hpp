#pragma once
#include "core/array.hpp"

namespace mrx {

/// The main program: start-up, the loop over recurrent-data segments, the time-step loop, the end of
/// the run.
void MAIN();

/// Prints A(1..NB), one value per block, on unit IU as a grid table, layer by layer.
void PRINT_ARRAY3D(int IU, const Array<double, 1>& A);
/// Prints column J of a per-block array A (leading extent NBM) on unit IU in the layout of PRINT_ARRAY3D.
void PRINT_ARRAY3D_COL(int IU, const Array<double, 2>& A, int J);

}  // namespace mrx
