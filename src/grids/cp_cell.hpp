#pragma once
// Small vector algebra of the corner-point cells: node positions, face centres, cell axes and the
// mid-edge vectors of a face, in the lattice numbering of data/cp_lattice.hpp.
#include <cmath>

#include "data/cp_lattice.hpp"

namespace mrx {

struct CpVec {
  double x = 0.0, y = 0.0, z = 0.0;
};
inline CpVec operator+(CpVec a, CpVec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline CpVec operator-(CpVec a, CpVec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline CpVec operator*(double s, CpVec a) {
  return {s * a.x, s * a.y, s * a.z};
}
inline double dot(CpVec a, CpVec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline CpVec cross(CpVec a, CpVec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double norm(CpVec a) {
  return std::sqrt(dot(a, a));
}

/// Position of node (I, J, K).
inline CpVec cp_node(int I, int J, int K) {
  const int t = cp_node_number(I, J, K);
  return {CPGRID.XCP(t), CPGRID.YCP(t), CPGRID.ZCP(t)};
}

/// Lattice direction: 0 along I (x), 1 along J (y), 2 along K (z).
enum CpAxis { CP_I = 0, CP_J = 1, CP_K = 2 };

/// Node (I, J, K) moved by `step` along `axis` and by the offsets u, v along the two other axes, in
/// the order of increasing axis (for CP_I: J then K; for CP_J: I then K; for CP_K: I then J).
inline CpVec cp_plane_node(CpAxis axis, int I, int J, int K, int u, int v) {
  switch (axis) {
    case CP_I:
      return cp_node(I, J + u, K + v);
    case CP_J:
      return cp_node(I + u, J, K + v);
    default:
      return cp_node(I + u, J + v, K);
  }
}

/// Centre of the quadrilateral of the node plane `axis` = const that passes through node (I, J, K)
/// and spans one cell along the two other axes: the mean of its four nodes.
inline CpVec cp_face_centre(CpAxis axis, int I, int J, int K) {
  return 0.25 * (cp_plane_node(axis, I, J, K, 0, 0) + cp_plane_node(axis, I, J, K, 1, 0) +
                 cp_plane_node(axis, I, J, K, 0, 1) + cp_plane_node(axis, I, J, K, 1, 1));
}

/// The two mid-edge vectors of that face, along its first and second in-plane axis: half the
/// difference of the node sums of its high and low side.
inline void cp_face_edges(CpAxis axis, int I, int J, int K, CpVec& e1, CpVec& e2) {
  const CpVec p00 = cp_plane_node(axis, I, J, K, 0, 0), p10 = cp_plane_node(axis, I, J, K, 1, 0);
  const CpVec p01 = cp_plane_node(axis, I, J, K, 0, 1), p11 = cp_plane_node(axis, I, J, K, 1, 1);
  e1 = 0.5 * ((p10 + p11) - (p00 + p01));
  e2 = 0.5 * ((p01 + p11) - (p00 + p10));
}

/// The three axes of cell (i, j, k): centre of the +x face minus that of the -x face, likewise along
/// y, and the bottom-face centre minus the top-face centre.
inline void cp_cell_axes(int i, int j, int k, CpVec& a, CpVec& b, CpVec& c) {
  a = cp_face_centre(CP_I, i + 1, j, k) - cp_face_centre(CP_I, i, j, k);
  b = cp_face_centre(CP_J, i, j + 1, k) - cp_face_centre(CP_J, i, j, k);
  c = cp_face_centre(CP_K, i, j, k + 1) - cp_face_centre(CP_K, i, j, k);
}

/// Signed volume a . (b x c) of cell (i, j, k): positive when I, J, K run along x, y and depth.
inline double cp_signed_volume(int i, int j, int k) {
  CpVec a, b, c;
  cp_cell_axes(i, j, k, a, b, c);
  return dot(a, cross(b, c));
}

/// Centre of cell (i, j, k): the mean of its eight nodes.
inline CpVec cp_cell_centre(int i, int j, int k) {
  return 0.5 * (cp_face_centre(CP_K, i, j, k) + cp_face_centre(CP_K, i, j, k + 1));
}

/// Volume below which a cell counts as pinched out: 1e-5 of the mean cell volume.
constexpr double CP_SMALL_FRACTION = 1e-5;

}  // namespace mrx

namespace mrx {

/// The face frame (a1, a2, a3) of the connection from cell (i, j, k) to the cell `s` index steps
/// further along `axis`: across the face d, half the vector from the centre of the cell's near face
/// to the centre of the neighbour's far face (the centre-to-centre vector for s = 1); along the face
/// the two mid-edge vectors of the cell's own face toward the neighbour. The frame lists the local
/// directions in lattice order: (d, e_j, e_k), (e_i, d, e_k) or (e_i, e_j, d).
inline void cp_face_frame(CpAxis axis, int i, int j, int k, int s, CpVec a[3]) {
  const int di = axis == CP_I, dj = axis == CP_J, dk = axis == CP_K;
  const CpVec d = 0.5 * (cp_face_centre(axis, i + di * (s + 1), j + dj * (s + 1), k + dk * (s + 1)) -
                         cp_face_centre(axis, i, j, k));
  CpVec e1, e2;
  cp_face_edges(axis, i + di, j + dj, k + dk, e1, e2);
  const int across = int(axis);
  a[across] = d;
  a[across == 0 ? 1 : 0] = e1;
  a[across == 2 ? 1 : 2] = e2;
}

/// det(a1, a2, a3) = a1 . (a2 x a3) of a face frame.
inline double cp_frame_det(const CpVec a[3]) {
  return dot(a[0], cross(a[1], a[2]));
}

}  // namespace mrx
