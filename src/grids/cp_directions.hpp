#pragma once
// The three lattice directions of the corner-point grid as the face loops of its set-up use them:
// the neighbour columns, the cell stride, the per-face arrays of CPGRID.
#include "data/groups.hpp"
#include "grids/cp_cell.hpp"

namespace mrx {

struct CpDirection {
  CpAxis axis;
  int plus;                   ///< INBR column of the + neighbour: 6 x, 2 y, 4 z
  int minus;                  ///< INBR column of the - neighbour: 5 x, 1 y, 3 z
  Array<double, 1>* rdet;     ///< CPJX, CPJY, CPJZ
  Array<double, 1>* grad[9];  ///< CPGd1 .. CPGd9: component c of the gradient of local m at 3(m-1)+c
  /// Cells along the direction and the number step to the next one.
  int count() const { return axis == CP_I ? GRID.NX : axis == CP_J ? GRID.NY : GRID.NZ; }
  int stride() const { return axis == CP_I ? 1 : axis == CP_J ? GRID.NX : CPGRID.NXYCP; }
};

inline CpDirection cp_direction(CpAxis axis) {
  auto& C = CPGRID;
  switch (axis) {
    case CP_I:
      return {CP_I,
              6,
              5,
              &C.CPJX,
              {&C.CPGX1, &C.CPGX2, &C.CPGX3, &C.CPGX4, &C.CPGX5, &C.CPGX6, &C.CPGX7, &C.CPGX8, &C.CPGX9}};
    case CP_J:
      return {CP_J,
              2,
              1,
              &C.CPJY,
              {&C.CPGY1, &C.CPGY2, &C.CPGY3, &C.CPGY4, &C.CPGY5, &C.CPGY6, &C.CPGY7, &C.CPGY8, &C.CPGY9}};
    default:
      return {CP_K,
              4,
              3,
              &C.CPJZ,
              {&C.CPGZ1, &C.CPGZ2, &C.CPGZ3, &C.CPGZ4, &C.CPGZ5, &C.CPGZ6, &C.CPGZ7, &C.CPGZ8, &C.CPGZ9}};
  }
}

/// f(i, j, k, n) for every cell n = (i, j, k) below the last lattice plane of the direction, k
/// outermost, then j, then i.
template <class F>
void cp_for_face_cells(CpAxis axis, F f) {
  const int NX = GRID.NX - (axis == CP_I), NY = GRID.NY - (axis == CP_J), NZ = GRID.NZ - (axis == CP_K);
  for (int k = 1; k <= NZ; ++k)
    for (int j = 1; j <= NY; ++j)
      for (int i = 1; i <= NX; ++i) f(i, j, k, cp_cell_number(i, j, k));
}

/// f(i, j, k, n) for every cell, k outermost.
template <class F>
void cp_for_cells(F f) {
  for (int k = 1; k <= GRID.NZ; ++k)
    for (int j = 1; j <= GRID.NY; ++j)
      for (int i = 1; i <= GRID.NX; ++i) f(i, j, k, cp_cell_number(i, j, k));
}

constexpr CpAxis CP_AXES[3] = {CP_I, CP_J, CP_K};

}  // namespace mrx
