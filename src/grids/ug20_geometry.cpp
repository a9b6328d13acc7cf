// UG20_GEOMETRY: the geometry of grid type 20, once at start-up. Per element: the sub-control volumes,
// the shape-function gradients at the interface midpoints and at the corners, and the node-pair flux
// coefficients G1, G2 of the two interfaces bounding each sub-control volume, with the element's
// permeability tensor and the unit factor folded in; then the bulk volume of every control volume.
//
// Interface i of an element runs from the midpoint of edge (i, i+1) to the element centre (centroid of a
// triangle, reference centre of a quadrilateral). Gradients divide by the absolute determinant and the
// normals follow the vertex order, so a clockwise element keeps physical volumes and coefficients.
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_quad.hpp"

namespace mrx {

namespace {

/// Element e's flux coefficients through its interfaces, from the gradient of each shape function j at
/// interface i (gx[i][j], gy[i][j]) and the interface normals nu (length of the interface, from vertex
/// i towards vertex i + 1): G1(i, j) = DZ (K grad N_j(i)) . nu_i, G2(i, j) = -G1(i - 1, j).
void flux_coefficients(int e, int n, const double gx[4][4], const double gy[4][4], const double nx[4],
                       const double ny[4]) {
  auto& U = UGRID;
  const auto& G = GRID;
  const double kxx = G.PERMX(e), kxy = G.PERMXY(e), kyx = G.PERMYX(e), kyy = G.PERMY(e);
  const double dz = U.DZMESH;
  double g1[4][4];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double fx = kxx * gx[i][j] + kxy * gy[i][j], fy = kyx * gx[i][j] + kyy * gy[i][j];
      g1[i][j] = dz * (fx * nx[i] + fy * ny[i]);
    }
  const double unit = sp(0.006328);
  for (int i = 0; i < n; ++i) {
    const int before = (i + n - 1) % n;
    for (int j = 0; j < n; ++j) {
      U.G1(i + 1, j + 1, e) = g1[i][j] * unit;
      U.G2(i + 1, j + 1, e) = -g1[before][j] * unit;
    }
  }
}

void triangle(int e, const double* x, const double* y) {
  auto& U = UGRID;
  const double D = std::abs(x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]));
  double gx[4][4], gy[4][4], nx[4], ny[4];
  for (int j = 0; j < 3; ++j) {
    const int p = (j + 1) % 3, q = (j + 2) % 3;
    const double dx = (y[p] - y[q]) / D, dy = (x[q] - x[p]) / D;
    for (int i = 0; i < 3; ++i) {
      gx[i][j] = dx;
      gy[i][j] = dy;
      U.DNDX(e, i + 1, j + 1) = dx;
      U.DNDY(e, i + 1, j + 1) = dy;
      U.DNDXN(e, i + 1, j + 1) = dx;
      U.DNDYN(e, i + 1, j + 1) = dy;
    }
  }
  for (int k = 1; k <= 3; ++k) U.SCVVOL(k, e) = U.DZMESH * D / 6.0;
  // nu_i = ((O - m_i)_y, -(O - m_i)_x), O the centroid, m_i the midpoint of edge (i, i + 1).
  for (int i = 0; i < 3; ++i) {
    const int p = (i + 1) % 3, q = (i + 2) % 3;
    nx[i] = (2.0 * y[q] - y[i] - y[p]) / 6.0;
    ny[i] = (x[i] + x[p] - 2.0 * x[q]) / 6.0;
  }
  flux_coefficients(e, 3, gx, gy, nx, ny);
}

void quadrilateral(int e, const double* x, const double* y) {
  auto& U = UGRID;
  static constexpr double corner_xi[4] = {1, -1, -1, 1}, corner_eta[4] = {1, 1, -1, -1};
  static constexpr double sigma[4] = {-1, 1, 1, -1};
  double gx[4][4], gy[4][4], nx[4], ny[4];
  for (int l = 0; l < 4; ++l) {
    // The quarter of vertex l has reference area 1: its volume is the determinant at its centre.
    U.SCVVOL(l + 1, e) = U.DZMESH * quad_point(x, y, corner_xi[l] / 2, corner_eta[l] / 2).D;
    const QuadPoint c = quad_point(x, y, corner_xi[l], corner_eta[l]);
    const QuadPoint f = quad_point(x, y, QUAD_FACE_XI[l], QUAD_FACE_ETA[l]);
    for (int j = 0; j < 4; ++j) {
      gx[l][j] = f.dndx[j];
      gy[l][j] = f.dndy[j];
      U.DNDX(e, l + 1, j + 1) = f.dndx[j];
      U.DNDY(e, l + 1, j + 1) = f.dndy[j];
      U.DNDXN(e, l + 1, j + 1) = c.dndx[j];
      U.DNDYN(e, l + 1, j + 1) = c.dndy[j];
    }
    // Interfaces 1 and 3 run along eta, 2 and 4 along xi; the midpoint rule gives the tangent's length.
    const bool along_eta = l % 2 == 0;
    const double tx = along_eta ? f.dxdeta : f.dxdxi, ty = along_eta ? f.dydeta : f.dydxi;
    nx[l] = sigma[l] * ty;
    ny[l] = -sigma[l] * tx;
  }
  flux_coefficients(e, 4, gx, gy, nx, ny);
}

}  // namespace

void UG20_GEOMETRY() {
  auto& U = UGRID;
  auto& G = GRID;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    if (n < 1) continue;
    double x[4], y[4];
    for (int k = 0; k < n && k < 4; ++k) {
      x[k] = G.XGP(U.NVE(k + 1, e));
      y[k] = G.YGP(U.NVE(k + 1, e));
    }
    if (n == 3)
      triangle(e, x, y);
    else
      quadrilateral(e, x, y);
  }
  for (int v = 1; v <= U.NOV; ++v) G.VB(v) = 0.0;
  for (int e = 1; e <= U.NOE; ++e)
    for (int k = 1; k <= U.NVEN(e); ++k) G.VB(U.NVE(k, e)) += U.SCVVOL(k, e);
  double total = 0.0;
  for (int v = 1; v <= U.NOV; ++v) total += G.VB(v);
  write_list(CONSOLE, "Total Reservoir Volume: ", total);
}

}  // namespace mrx
