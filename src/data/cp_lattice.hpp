#pragma once
// Lattice counts and numbering of the corner-point grid: nodes and cells run x fastest, then y, then z.
#include "data/cpgrid.hpp"
#include "data/grid.hpp"

namespace mrx {

/// Sets the CPGRID counts NX1CP .. NCELLCP for a lattice of nx x ny x nz cells:
/// NX1CP = nx+1, NY1CP = ny+1, NZ1CP = nz+1, NXY1CP = (nx+1)(ny+1), NNODCP = (nx+1)(ny+1)(nz+1),
/// NXYCP = nx ny, NCELLCP = nx ny nz. The storage of the CPGRID arrays is not touched.
void set_cp_lattice_counts(int nx, int ny, int nz);

/// Number of node (i, j, k), 1 <= i <= NX+1: i + (j-1) NX1CP + (k-1) NXY1CP.
inline int cp_node_number(int i, int j, int k) {
  return i + (j - 1) * CPGRID.NX1CP + (k - 1) * CPGRID.NXY1CP;
}

/// Number of cell (i, j, k), 1 <= i <= NX: i + (j-1) NX + (k-1) NXYCP. Its eight corner nodes are
/// the nodes (i or i+1, j or j+1, k or k+1).
inline int cp_cell_number(int i, int j, int k) {
  return i + (j - 1) * GRID.NX + (k - 1) * CPGRID.NXYCP;
}

/// One of the two directions along a face of direction d (0 x, 1 y, 2 z): its INBR columns and how
/// the far cells diagonal across the face are found: as the + and - neighbours (columns far_plus,
/// far_minus) of the face neighbour m (through_face: the x direction on y faces), else as the face-
/// direction neighbours of the near cells.
struct CpTransverse {
  int plus, minus;
  bool through_face;
  int far_plus, far_minus;
};

/// The two directions along the faces of direction d, in the order (y, z) for x faces, (x, z) for y
/// faces, (x, y) for z faces.
inline const CpTransverse* cp_transverse(int d) {
  static constexpr CpTransverse T[3][2] = {{{2, 1, false, 6, 6}, {4, 3, false, 6, 6}},
                                           {{6, 5, true, 6, 5}, {4, 3, false, 2, 2}},
                                           {{6, 5, false, 4, 4}, {2, 1, false, 4, 4}}};
  return T[d];
}

/// The difference of phi along direction t of the face between cell n and its neighbour m, per cell
/// spacing and averaged over the two cells: with near cells n+, n- of n along t and far cells m+, m-
/// diagonal across the face, a side counts only when both of its cells exist; both sides give
/// ((phi(n+) - phi(n-)) + (phi(m+) - phi(m-))) / 4, one side the one-sided form over 2, none 0.
template <class Phi>
double cp_transverse_difference(const CpTransverse& t, int n, int m, const Phi& phi) {
  const auto& INBR = GRID.INBR;
  const int np = INBR(n, t.plus), nm = INBR(n, t.minus);
  const int mp = t.through_face ? INBR(m, t.far_plus) : (np != 0 ? INBR(np, t.far_plus) : 0);
  const int mm = t.through_face ? INBR(m, t.far_minus) : (nm != 0 ? INBR(nm, t.far_minus) : 0);
  const bool up = np != 0 && mp != 0, down = nm != 0 && mm != 0;
  if (up && down) return ((phi(np) - phi(nm)) + (phi(mp) - phi(mm))) * 0.5 * 0.5;
  if (up) return ((phi(np) - phi(n)) + (phi(mp) - phi(m))) * 0.5;
  if (down) return ((phi(n) - phi(nm)) + (phi(m) - phi(mm))) * 0.5;
  return 0.0;
}

}  // namespace mrx
