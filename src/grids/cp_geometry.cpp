// CP_GEOMETRY: the cell measures of the corner-point grid from its node lattice, once at start-up:
// the volume and the three axis lengths of every cell, the measure of every face between neighbours,
// both set to zero where they are negligible against the grid's mean, then the neighbours and face
// terms (CP_NEIGHBOURS, CP_FACE_TERMS), and finally CPVOL as the reciprocal volume.
#include <cmath>

#include "grids/cp_directions.hpp"
#include "grids/grids.hpp"

namespace mrx {

void CP_GEOMETRY() {
  auto& C = CPGRID;
  const int ncell = C.NCELLCP;

  // 1-2. Volumes |a . (b x c)| and axis lengths; a volume below 1e-5 of the mean becomes 0.
  double sum = 0.0;
  cp_for_cells([&](int i, int j, int k, int n) {
    CpVec a, b, c;
    cp_cell_axes(i, j, k, a, b, c);
    C.CPVOL(n) = std::abs(dot(a, cross(b, c)));
    C.CPLX(n) = norm(a);
    C.CPLY(n) = norm(b);
    C.CPLZ(n) = norm(c);
    sum += C.CPVOL(n);
  });
  const double small_cell = CP_SMALL_FRACTION * (sum / ncell);
  for (int n = 1; n <= ncell; ++n)
    if (C.CPVOL(n) < small_cell) C.CPVOL(n) = 0.0;

  // 3-6. Face measures W = |d . (e x e')| of the adjacent pairs, by direction; a measure below 1e-5
  //      of the direction's mean becomes 0.
  for (CpAxis axis : CP_AXES) {
    const CpDirection D = cp_direction(axis);
    if (D.count() < 2) continue;
    Array<double, 1>& W = *D.rdet;
    double face_sum = 0.0;
    long faces = 0;
    cp_for_face_cells(axis, [&](int i, int j, int k, int n) {
      CpVec frame[3];
      cp_face_frame(axis, i, j, k, 1, frame);
      W(n) = std::abs(cp_frame_det(frame));
      face_sum += W(n);
      ++faces;
    });
    const double small_face = CP_SMALL_FRACTION * (face_sum / double(faces));
    cp_for_face_cells(axis, [&](int, int, int, int n) {
      if (W(n) < small_face) W(n) = 0.0;
    });
  }

  // 7.
  CP_NEIGHBOURS();
  CP_FACE_TERMS();

  // 8.
  for (int n = 1; n <= ncell; ++n)
    if (C.CPVOL(n) > 0.0) C.CPVOL(n) = 1.0 / C.CPVOL(n);
}

}  // namespace mrx
