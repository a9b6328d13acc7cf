// The neighbour slots of a lattice node, the corner-pair table of a cell and the product with the
// stored nodal stiffness.
#include "core/array.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "geomech/pe_elements.hpp"

namespace mrx {

namespace {

/// Position (x, y, z) of corner a = 1..8 of the unit cell: x toggles first, then y, then z.
constexpr int corner_x(int a) {
  return (a - 1) & 1;
}
constexpr int corner_y(int a) {
  return ((a - 1) >> 1) & 1;
}
constexpr int corner_z(int a) {
  return ((a - 1) >> 2) & 1;
}

/// Direction (dx, dy, dz) of the 13 slots.
constexpr int SLOT_DIR[13][3] = {{1, 1, 1},  {1, 0, 1},  {1, -1, 1}, {1, 1, 0},   {1, 0, 0},
                                 {1, -1, 0}, {1, 1, -1}, {1, 0, -1}, {1, -1, -1}, {0, 1, 1},
                                 {0, 0, 1},  {0, -1, 1}, {0, 1, 0}};

}  // namespace

void PE_NODE_OFFSETS() {
  auto& M = GEOMECH;
  const int ny1 = GRID.NY + 1;
  const int S = ny1 * (GRID.NZ + 1);
  for (int s = 1; s <= 13; ++s) {
    const int* d = SLOT_DIR[s - 1];
    M.NODOFF(s) = d[0] * S + d[2] * ny1 + d[1];
  }
}

void PE_LOCAL_TABLES() {
  auto& M = GEOMECH;
  const int ny1 = GRID.NY + 1;
  const int S = ny1 * (GRID.NZ + 1);
  M.NODPAIR.fill(0);
  for (int a = 1; a <= 8; ++a) {
    M.NODPAIR(a, a) = corner_x(a) * S + corner_z(a) * ny1 + corner_y(a);
    for (int b = 1; b <= 8; ++b) {
      if (b == a) continue;
      const int dx = corner_x(a) - corner_x(b), dy = corner_y(a) - corner_y(b),
                dz = corner_z(a) - corner_z(b);
      for (int s = 1; s <= 13; ++s) {
        const int* d = SLOT_DIR[s - 1];
        if (d[0] == dx && d[1] == dy && d[2] == dz) M.NODPAIR(a, b) = s;
      }
    }
  }
}

void pe_subtract_product(const Array<double, 2>& U, Array<double, 2>& V) {
  const auto& M = GEOMECH;
  const int nnod = int(M.STIFFD.extent(2));
  const double* D = M.STIFFD.data();
  const double* O = M.STIFFO.data();
  const double* u = U.data();
  double* v = V.data();
  // U and V are (NNOD, 3): direction d of node n at (d-1) NNOD + n - 1.
  const long c2 = nnod, c3 = 2L * nnod;
  for (int n = 0; n < nnod; ++n) {
    const double* b = D + 6L * n;
    const double ux = u[n], uy = u[n + c2], uz = u[n + c3];
    v[n] -= b[0] * ux + b[1] * uy + b[2] * uz;
    v[n + c2] -= b[1] * ux + b[3] * uy + b[4] * uz;
    v[n + c3] -= b[2] * ux + b[4] * uy + b[5] * uz;
  }
  for (int n = 0; n < nnod; ++n) {
    for (int s = 0; s < 13; ++s) {
      const int m = n - M.NODOFF(s + 1);
      if (m < 0) continue;
      const double* b = O + 9L * (s + 13L * n);  // column by column: b[p + 3q], 0-based
      const double mx = u[m], my = u[m + c2], mz = u[m + c3];
      v[n] -= b[0] * mx + b[3] * my + b[6] * mz;
      v[n + c2] -= b[1] * mx + b[4] * my + b[7] * mz;
      v[n + c3] -= b[2] * mx + b[5] * my + b[8] * mz;
      const double nx = u[n], ny = u[n + c2], nz = u[n + c3];
      v[m] -= b[0] * nx + b[1] * ny + b[2] * nz;
      v[m + c2] -= b[3] * nx + b[4] * ny + b[5] * nz;
      v[m + c3] -= b[6] * nx + b[7] * ny + b[8] * nz;
    }
  }
}

}  // namespace mrx
