#pragma once
// Storage of the element grids, sized by the mesh once it is known.
#include "core/array.hpp"

namespace mrx {

/// Sizes the element and vertex arrays of grid type 20 by NOE, NOV and MAXNBR (the rock arrays, the
/// per-element phase arrays, the element tables and the connection lists), zero-filled, and puts the
/// connection lists in the empty state the control-volume build starts from (NELCON = 1).
void allocate_ug20_arrays();

/// Sizes the per-vertex work arrays of the element-grid relative permeabilities (the control-volume
/// averages of permeability and porosity, and the phase potentials), for both element grids.
void allocate_mesh_relperm_work(int NOV, int NPM);

/// A(i) = d PV / d P of every control volume i when the pressures of its elements' vertices move
/// together, each element corner with its own element's compressibility and porosity (the pressure
/// derivative of PORVOL_MESH).
void mesh_pore_compressibility(Array<double, 1>& A);

/// The accumulation terms of the element-grid pressure equations: BWORK1(i) = d PV / d P of control
/// volume i (mesh_pore_compressibility), less DVTDP(i); then BWORK1 / divisor on the diagonal and (E +
/// BWORK1 PRES) / divisor on the right-hand side of every row, E the share of VT - PV that one step takes
/// back (volume_error_taken; divisor DT for rows in ft3/day, 1 for rows in ft3).
void add_mesh_accumulation(double divisor);

/// Refuses, for the mesh reader `routine`, a vertex that no element holds: its control volume would
/// have no row in the matrix. The error block goes to the console (the result files are not open yet).
void require_every_vertex_used(const char* routine);

}  // namespace mrx
