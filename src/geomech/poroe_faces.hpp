#pragma once
// The faces of the grid box and the order of the entries of one face, shared by the poroelastic reader
// and the boundary routines.
//
// Faces: 1 -Y, 2 +Y, 3 -Z, 4 +Z, 5 -X, 6 +X. A face and direction of boundary type 1 (prescribed
// displacement) has one entry per face node, of type 2 (prescribed traction) one per face cell. With
// a and b the two in-plane indices of the face (y faces: x and z; z faces: x and y; x faces: y and z)
// and Na, Nb their counts, the entries are stored in the block order restricted to the face: y before
// z before x.
#include "data/grid.hpp"

namespace mrx {

/// In-plane counts of one face: Na along the first in-plane axis, Nb along the second.
struct FaceExtents {
  int Na = 0;
  int Nb = 0;
  int entries() const { return Na * Nb; }
};

/// The in-plane counts of face f for boundary type `type`: nodes for 1, cells for any other value.
inline FaceExtents face_extents(int f, int type) {
  const int add = type == 1 ? 1 : 0;
  const int nx = GRID.NX + add, ny = GRID.NY + add, nz = GRID.NZ + add;
  if (f <= 2) return {nx, nz};
  if (f <= 4) return {nx, ny};
  return {ny, nz};
}

/// Entry of in-plane position (a, b) on face f: b + (a-1) Nb on the y and z faces (the second axis
/// fastest), a + (b-1) Na on the x faces (y fastest).
inline int face_entry(int f, int a, int b, const FaceExtents& e) {
  return f <= 4 ? b + (a - 1) * e.Nb : a + (b - 1) * e.Na;
}

}  // namespace mrx
