// UG20_DISP_ELEM: the dispersion coefficients of grid type 20. For each element, sub-control volume b,
// vertex a, phase p and component k, DG1 is the rate at which the dispersive flux -D grad U of a field
// interpolated from its vertex values enters the sub-control volume of b through interface b, per unit
// U(a); DG2 the same through interface b - 1. The normals follow the vertex order and the gradients
// divide by the absolute determinant, so a clockwise element gives the same coefficients.
#include <cmath>

#include "data/components.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_quad.hpp"

namespace mrx {

namespace {

/// The coefficients of element e from the unscaled gradients g[f][a] at interface f, the outward normal
/// of each interface seen from its first vertex nu[f] (length of the interface) and a common divisor S.
void element_coefficients(int e, int n, const double gx[4][4], const double gy[4][4], const double nx[4],
                          const double ny[4], double S) {
  auto& D = DISPERSION;
  const double dz = UGRID.DZMESH;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  for (int k = 1; k <= NC; ++k)
    for (int p = 2; p <= NP; ++p) {
      const double dxx = D.DXXEL(e, p, k), dxy = D.DXYEL(e, p, k), dyx = D.DYXEL(e, p, k),
                   dyy = D.DYYEL(e, p, k);
      for (int b = 0; b < n; ++b) {
        const int before = (b + n - 1) % n;
        for (int a = 0; a < n; ++a) {
          const double f1x = dxx * gx[b][a] + dxy * gy[b][a], f1y = dyx * gx[b][a] + dyy * gy[b][a];
          const double f2x = dxx * gx[before][a] + dxy * gy[before][a];
          const double f2y = dyx * gx[before][a] + dyy * gy[before][a];
          D.DG1(e, b + 1, a + 1, p, k) = dz * (f1x * nx[b] + f1y * ny[b]) / S;
          D.DG2(e, b + 1, a + 1, p, k) = -dz * (f2x * nx[before] + f2y * ny[before]) / S;
        }
      }
    }
}

}  // namespace

void UG20_DISP_ELEM() {
  const auto& U = UGRID;
  const auto& G = GRID;
  if (COMPONENTS.NP <= 1 || COMPONENTS.NC <= 0) return;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    double x[4], y[4];
    for (int k = 0; k < n && k < 4; ++k) x[k] = G.XGP(U.NVE(k + 1, e)), y[k] = G.YGP(U.NVE(k + 1, e));
    double gx[4][4], gy[4][4], nx[4], ny[4];
    if (n == 3) {
      const double S = std::abs(x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]));
      for (int a = 0; a < 3; ++a) {
        const int p = (a + 1) % 3, q = (a + 2) % 3;
        for (int f = 0; f < 3; ++f) gx[f][a] = y[p] - y[q], gy[f][a] = x[q] - x[p];
        // From the midpoint of edge (a, a + 1) to the centroid, turned by a right angle.
        nx[a] = (2.0 * y[q] - y[a] - y[p]) / 6.0;
        ny[a] = -(2.0 * x[q] - x[a] - x[p]) / 6.0;
      }
      element_coefficients(e, 3, gx, gy, nx, ny, S);
    } else if (n == 4) {
      static constexpr double sign[4] = {-1, 1, 1, -1};
      for (int f = 0; f < 4; ++f) {
        const QuadPoint m = quad_point(x, y, QUAD_FACE_XI[f], QUAD_FACE_ETA[f]);
        for (int a = 0; a < 4; ++a) gx[f][a] = m.dndx[a], gy[f][a] = m.dndy[a];
        // Interfaces 1 and 3 lie on xi = 0 (tangent along eta), 2 and 4 on eta = 0 (along xi).
        const bool along_eta = f % 2 == 0;
        const double tx = along_eta ? m.dxdeta : m.dxdxi, ty = along_eta ? m.dydeta : m.dydxi;
        nx[f] = sign[f] * ty;
        ny[f] = -sign[f] * tx;
      }
      element_coefficients(e, 4, gx, gy, nx, ny, 1.0);
    }
  }
}

}  // namespace mrx
