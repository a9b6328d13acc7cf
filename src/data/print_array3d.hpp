#pragma once
// Grid tables of per-block arrays, used by the deck readers and the report writers.
#include "core/array.hpp"

namespace mrx {

/// Prints the per-block values A(1..) on unit IU as a grid table: per layer rows along x and columns
/// along y (grid type 23: one table of rows along x and columns along z), ten values to a line;
/// nothing for grid type 50.
void PRINT_ARRAY3D(int IU, const Array<double, 1>& A);
/// The same table for the column J of a per-block array with leading dimension NBM; nothing for grid
/// types 20, 30 and 50.
void PRINT_ARRAY3D_COL(int IU, const Array<double, 2>& A, int J);
/// The layer tables of PRINT_ARRAY3D for the values a[n-1] of blocks n, for every grid type (grid type
/// 50 laid out like the block grids): the one layout of the per-block tables of every report.
void print_layer_tables(int IU, const double* a);
/// The values a[n-1] of blocks n = 1..NB in block order, for the grids without rows of consecutive
/// blocks along y (the meshes 20 and 30, the corner-point grid 50): a heading 1X 'BLOCK' over the
/// column numbers 1..10 in the layout of the layer tables, then one row of up to ten values per ten
/// blocks, labelled with the number of blocks before it, so that block n stands under column n minus
/// its row's label.
void print_block_order_tables(int IU, const double* a);

}  // namespace mrx
