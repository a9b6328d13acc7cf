// CP_NEIGHBOURS and CP_FACE_TERMS, run by CP_GEOMETRY while CPVOL still holds volumes: the six
// neighbours of every corner-point cell, passing over pinched-out cells, and for every connection the
// reciprocal determinant of its face frame and the gradients of the face's local coordinates.
#include <cmath>

#include "grids/cp_directions.hpp"
#include "grids/grids.hpp"

namespace mrx {

namespace {

/// Volumes and face measures at or below this are degenerate [ft3].
constexpr double TAU = 1e-5;

}  // namespace

// Along each direction a cell with a volume above TAU is joined to the next cell of its row with a
// volume above TAU, passing over the cells in between (volume at most TAU, pinched out) as long as no
// face on the way is degenerate (measure at most TAU). A pinched-out cell starts no connection of its
// own, so the far cell's minus column names the one cell whose plus column leads to it. A connection
// over passed cells whose face frame is degenerate (|det| at most TAU) is not made: its flux
// terms would divide by it.
void CP_NEIGHBOURS() {
  auto& C = CPGRID;
  auto& INBR = GRID.INBR;
  const auto& V = C.CPVOL;
  for (int c = 1; c <= 6; ++c)
    for (int n = 1; n <= C.NCELLCP; ++n) {
      INBR(n, c) = 0;
      C.INBRCP(n, c) = 0;
      C.NSTEPCP(n, c) = 0;
    }
  for (CpAxis axis : CP_AXES) {
    const CpDirection D = cp_direction(axis);
    const int count = D.count(), stride = D.stride();
    const Array<double, 1>& W = *D.rdet;
    cp_for_face_cells(axis, [&](int i, int j, int k, int v) {
      if (V(v) <= TAU) return;
      const int at = axis == CP_I ? i : axis == CP_J ? j : k;
      for (int l = at + 1; l <= count; ++l) {
        const int s = l - at;
        if (W(v + (s - 1) * stride) <= TAU) return;
        const int q = v + s * stride;
        if (V(q) <= TAU) continue;
        if (s > 1) {
          CpVec frame[3];
          cp_face_frame(axis, i, j, k, s, frame);
          if (!(std::abs(cp_frame_det(frame)) > TAU)) return;
        }
        INBR(v, D.plus) = C.INBRCP(v, D.plus) = q;
        INBR(q, D.minus) = C.INBRCP(q, D.minus) = v;
        C.NSTEPCP(v, D.plus) = C.NSTEPCP(q, D.minus) = s;
        return;
      }
    });
  }
}

void CP_FACE_TERMS() {
  const auto& C = CPGRID;
  const auto& INBR = GRID.INBR;
  for (CpAxis axis : CP_AXES) {
    const CpDirection D = cp_direction(axis);
    Array<double, 1>& R = *D.rdet;
    cp_for_face_cells(axis, [&](int i, int j, int k, int n) {
      if (INBR(n, D.plus) < 1) {
        R(n) = 0.0;
        for (Array<double, 1>* g : D.grad) (*g)(n) = 0.0;
        return;
      }
      CpVec a[3];
      cp_face_frame(axis, i, j, k, C.NSTEPCP(n, D.plus), a);
      const double adet = std::abs(cp_frame_det(a));
      R(n) = 1.0 / adet;
      // The rows of the inverse of [a1 a2 a3], times the sign of det: the gradient of local m has dot
      // product 1 with a_m (times that sign) and 0 with the other two.
      const CpVec g[3] = {(1.0 / adet) * cross(a[1], a[2]), (1.0 / adet) * cross(a[2], a[0]),
                          (1.0 / adet) * cross(a[0], a[1])};
      for (int m = 0; m < 3; ++m) {
        (*D.grad[3 * m])(n) = g[m].x;
        (*D.grad[3 * m + 1])(n) = g[m].y;
        (*D.grad[3 * m + 2])(n) = g[m].z;
      }
    });
  }
}

}  // namespace mrx
