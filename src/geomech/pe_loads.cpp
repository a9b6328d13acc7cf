// Nodal loads of the displacement system: boundary tractions, the Biot pore-pressure load, the weight
// of grains and fluids, and the nodal equivalent of the initial stresses.
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/rockfluid.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"
#include "geomech/pe_gauss.hpp"

namespace mrx {

namespace {

int node_of(int i, int j, int k) {
  const int ny1 = GRID.NY + 1;
  return lattice_node(i, j, k, ny1, ny1 * (GRID.NZ + 1));
}

/// Adds f4 to direction d of the four nodes of a cell face whose low corner is node (i, j, k): steps
/// along x and z on the y faces, x and y on the z faces, y and z on the x faces.
void add_face_quarters(int i, int j, int k, int f, int d, double f4) {
  auto& F = GEOMECH.PEFORCE;
  const int a[3] = {f <= 4 ? 1 : 0, f >= 5 ? 1 : 0, 0};
  const int b[3] = {0, f == 3 || f == 4 ? 1 : 0, f <= 2 || f >= 5 ? 1 : 0};
  for (int u = 0; u <= 1; ++u)
    for (int v = 0; v <= 1; ++v)
      F(node_of(i + u * a[0] + v * b[0], j + u * a[1] + v * b[1], k + u * a[2] + v * b[2]), d) += f4;
}

}  // namespace

void PE_TRACTION_LOAD() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const double to_sq_in = 0.25 / (M.FTPERIN * M.FTPERIN);
  for (int f = 1; f <= 6; ++f)
    for (int d = 1; d <= 3; ++d) {
      if (M.ITYPE_BOUNDARY(f, d) != 2) continue;
      // Cell (i, j, k) of the face, its entry m, its face area [ft2] and the low corner of its face.
      auto load = [&](int i, int j, int k, int m, int ci, int cj, int ck) {
        const int n = G.IBLK(i, j, k);
        if (!(M.EMODUL(n) > 0.0)) return;
        const double area = f <= 2 ? G.DXB(n) * G.DZB(n) : f <= 4 ? G.DXB(n) * G.DYB(n) : G.DYB(n) * G.DZB(n);
        add_face_quarters(ci, cj, ck, f, d, M.EBCON(m, d, f) * area * to_sq_in);
      };
      switch (f) {
        case 1:
        case 2: {
          const int j = f == 1 ? 1 : G.NY;
          for (int i = 1; i <= G.NX; ++i)
            for (int k = 1; k <= G.NZ; ++k) load(i, j, k, k + (i - 1) * G.NZ, i, f == 1 ? 1 : G.NY + 1, k);
          break;
        }
        case 3:
        case 4: {
          const int k = f == 3 ? 1 : G.NZ;
          for (int i = 1; i <= G.NX; ++i)
            for (int j = 1; j <= G.NY; ++j) load(i, j, k, j + (i - 1) * G.NY, i, j, f == 3 ? 1 : G.NZ + 1);
          break;
        }
        default: {
          const int i = f == 5 ? 1 : G.NX;
          for (int k = 1; k <= G.NZ; ++k)
            for (int j = 1; j <= G.NY; ++j) load(i, j, k, j + (k - 1) * G.NY, f == 5 ? 1 : G.NX + 1, j, k);
        }
      }
    }
}

void PE_PRESSURE_LOAD() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const auto& P = BLOCKSTATE.PRES;
  const int ny1 = G.NY + 1, S = ny1 * (G.NZ + 1);
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const double dp = P(G.IBLK(i, j, k)) - G.PF;
        const int node1 = node_of(i, j, k);
        for (int q = 1; q <= 8; ++q) {
          const int node = node1 + ((q - 1) & 1) * S + ((q - 1) >> 2) * ny1 + (((q - 1) >> 1) & 1);
          for (int d = 1; d <= 3; ++d) M.PEFORCE(node, d) += M.PECOUPLE(d, q, i, j, k) * dp;
        }
      }
}

void PE_WEIGHT_SAT() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  const int np = COMPONENTS.NP;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        if (B.PV(n) > 0.0) {
          double w = 0.0;
          for (int p = 1; p <= np; ++p) w += B.SAT(n, p) * B.PV(n) * B.DENMAS(n, p);
          M.EWEIGHT(i, j, k) += w;
        }
        M.EWEIGHT(i, j, k) += M.SOLIDWT(i, j, k);
      }
}

void PE_WEIGHT_MOLES() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const auto& C = COMPONENTS;
  const auto& T = BLOCKSTATE.TNK;
  const double mw = ROCKFLUID.MW;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        double w = 0.0;
        for (int l = 1; l <= C.NC; ++l) w += T(n, l) * C.CMW(l);
        M.EWEIGHT(i, j, k) += w + T(n, C.NC1) * mw + M.SOLIDWT(i, j, k);
      }
}

void PE_GRAVITY_LOAD() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const int ny1 = G.NY + 1, S = ny1 * (G.NZ + 1);
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        if (!(BLOCKSTATE.PV(G.IBLK(i, j, k)) > 0.0)) continue;
        const double w8 = 0.125 * M.EWEIGHT(i, j, k);
        const int node1 = node_of(i, j, k);
        for (int q = 0; q < 8; ++q) M.PEFORCE(node1 + (q & 1) * S + (q >> 2) * ny1 + ((q >> 1) & 1), 3) += w8;
      }
}

void PE_INIT_STRESS_LOAD() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  M.FSTR0.fill(0.0);
  // Mean over the Gauss points of the derivative of each corner's shape function along each local
  // coordinate on the unit cube: +1/4 on the high side, -1/4 on the low side.
  const GaussTables& T = gauss_tables();
  double mean[8][3] = {};
  for (int p = 0; p < 8; ++p)
    for (int q = 0; q < 8; ++q)
      for (int r = 0; r < 3; ++r) mean[q][r] += 0.125 * T.D[p][q][r];
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const double h[3] = {G.DXB(n) / M.FTPERIN, G.DYB(n) / M.FTPERIN, G.DZB(n) / M.FTPERIN};
        const double V = h[0] * h[1] * h[2];
        const double s0[3] = {M.ESTRXX_INIT(n), M.ESTRYY_INIT(n), M.ESTRZZ_INIT(n)};
        for (int q = 0; q < 8; ++q) {
          const int ni = i + (q & 1), nj = j + ((q >> 1) & 1), nk = k + ((q >> 2) & 1);
          for (int d = 0; d < 3; ++d) M.FSTR0(d + 1, ni, nj, nk) += mean[q][d] * s0[d] * V / h[d];
        }
      }
}

void PE_ADD_STRESS_LOAD() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  for (int i = 1; i <= G.NX + 1; ++i)
    for (int k = 1; k <= G.NZ + 1; ++k)
      for (int j = 1; j <= G.NY + 1; ++j) {
        const int node = node_of(i, j, k);
        for (int d = 1; d <= 3; ++d) M.PEFORCE(node, d) -= M.FSTR0(d, i, j, k);
      }
}

}  // namespace mrx
