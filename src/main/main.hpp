#pragma once
// The routines of the main program that other folders call, and the stages of the time step that the
// main program owns.
#include "core/array.hpp"
#include "main/kernels.hpp"

namespace mrx {

/// The main program: start-up, the loop over recurrent-data segments, the time-step loop, the end of
/// the run.
void MAIN();

/// Proposes the next step size DTSUGG from the changes of the last step (automatic step control) and
/// writes one line of TEST.DET.
void AUTO_DT();

/// Porosity at the new pressure, PORP = (CF (PRES - PF) + 1) POR, and pore volume PV = PORP VB, of
/// every compressible block (CF > 0); the other blocks keep both.
void PORVOL_UPDATE();
/// Porosity carried forward by the step's pressure change, PORP += CF POR DPRES, in every compressible
/// block; then PV = PORP VB in every block.
void PORVOL_INCR();

/// Prints the per-block values A(1..) on unit IU as a grid table: per layer rows along x and columns
/// along y (grid type 23: one table of rows along x and columns along z), ten values to a line;
/// nothing for grid type 50.
void PRINT_ARRAY3D(int IU, const Array<double, 1>& A);
/// The same table for the column J of a per-block array with leading dimension NBM; nothing for grid
/// types 20, 30 and 50.
void PRINT_ARRAY3D_COL(int IU, const Array<double, 2>& A, int J);

}  // namespace mrx
