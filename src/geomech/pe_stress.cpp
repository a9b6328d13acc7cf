// Cell-centre displacements, cell-centre stresses and nodal stresses from the nodal displacements.
#include <string_view>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"
#include "geomech/pe_gauss.hpp"

namespace mrx {

namespace {

/// The diagnostic unit of the nodal stresses; written without being opened ("fort.113").
constexpr int STRESS_UNIT = 113;
constexpr int STRESS_STOP = 113;
constexpr std::string_view NO_ELEMENT = "ERROR IN STRESS_3D";

/// Offset of corner q = 0..7 (x toggling first, then y, then z) from corner 0 in node numbers.
inline int corner_offset(int q, int ny1, int S) {
  return (q & 1) * S + (q >> 2) * ny1 + ((q >> 1) & 1);
}

/// Hooke's law, tension positive: strains xx yy zz and engineering shears xy xz yz to stresses.
inline void hooke(const double (&e)[6], double lambda, double G, double (&s)[6]) {
  const double t = e[0] + e[1] + e[2];
  for (int a = 0; a < 3; ++a) s[a] = 2.0 * G * e[a] + lambda * t;
  for (int a = 3; a < 6; ++a) s[a] = G * e[a];
}

}  // namespace

namespace {

/// DISPCELL := the mean of the nodal field U over the eight corners of every cell, in inches, or in
/// feet when DISPUNIT = 2.
void cell_means(const Array<double, 2>& U) {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const int ny1 = G.NY + 1, S = ny1 * (G.NZ + 1);
  const double unit = M.DISPUNIT == 2 ? M.FTPERIN : 1.0;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const int node1 = lattice_node(i, j, k, ny1, S);
        for (int d = 1; d <= 3; ++d) {
          double s = 0.0;
          for (int q = 0; q < 8; ++q) s += U(node1 + corner_offset(q, ny1, S), d);
          M.DISPCELL(n, d) = 0.125 * s * unit;
        }
      }
}

}  // namespace

void PE_CELL_DISP() {
  cell_means(GEOMECH.DISP);
}

void PE_CELL_DISP0() {
  cell_means(GEOMECH.DISP0);
}

void PE_NODE_ELEM_COUNT() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const int ny1 = G.NY + 1, S = ny1 * (G.NZ + 1);
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int node1 = lattice_node(i, j, k, ny1, S);
        for (int q = 0; q < 8; ++q) M.NELNODE(node1 + corner_offset(q, ny1, S)) += 1;
      }
}

void PE_CELL_STRESS() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const int ny1 = G.NY + 1, S = ny1 * (G.NZ + 1);
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const int node1 = lattice_node(i, j, k, ny1, S);
        // diff[r][a]: sum of component a over the four high corners along r minus the four low ones.
        double diff[3][3] = {};
        for (int q = 0; q < 8; ++q) {
          const int node = node1 + corner_offset(q, ny1, S);
          const int c[3] = {q & 1, (q >> 1) & 1, (q >> 2) & 1};
          for (int a = 0; a < 3; ++a) {
            const double u = M.DISP(node, a + 1);
            for (int r = 0; r < 3; ++r) diff[r][a] += c[r] ? u : -u;
          }
        }
        const double h[3] = {G.DXB(n) / M.FTPERIN, G.DYB(n) / M.FTPERIN, G.DZB(n) / M.FTPERIN};
        auto grad = [&](int r, int a) { return diff[r][a] / (4.0 * h[r]); };  // d u_a / d x_r
        const double e[6] = {grad(0, 0),
                             grad(1, 1),
                             grad(2, 2),
                             grad(1, 0) + grad(0, 1),
                             grad(2, 0) + grad(0, 2),
                             grad(2, 1) + grad(1, 2)};
        double s[6];
        hooke(e, M.EMODUL(n), M.EPOISS(n), s);
        for (int c = 0; c < 6; ++c) M.STRCELL(n, c + 1) = s[c];
      }
}

void STRESS_3D() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  const GaussTables& T = gauss_tables();
  const int ny1 = G.NY + 1, S = ny1 * (G.NZ + 1);
  M.STRNODE.fill(0.0);
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const double lambda = M.EMODUL(n), shear = M.EPOISS(n);
        if (!(lambda > 0.0)) continue;
        const int node1 = lattice_node(i, j, k, ny1, S);
        double u[8][3];
        for (int q = 0; q < 8; ++q)
          for (int a = 0; a < 3; ++a) u[q][a] = M.DISP(node1 + corner_offset(q, ny1, S), a + 1);
        const double rh[3] = {M.FTPERIN / G.DXB(n), M.FTPERIN / G.DYB(n), M.FTPERIN / G.DZB(n)};
        double eg[8][6];
        for (int p = 0; p < 8; ++p) {
          double gr[3][3] = {};  // gr[r][a] = d u_a / d x_r
          for (int q = 0; q < 8; ++q)
            for (int r = 0; r < 3; ++r) {
              const double dn = T.D[p][q][r] * rh[r];
              for (int a = 0; a < 3; ++a) gr[r][a] += dn * u[q][a];
            }
          eg[p][0] = gr[0][0], eg[p][1] = gr[1][1], eg[p][2] = gr[2][2];
          eg[p][3] = gr[1][0] + gr[0][1], eg[p][4] = gr[2][0] + gr[0][2], eg[p][5] = gr[2][1] + gr[1][2];
        }
        for (int q = 0; q < 8; ++q) {
          double e[6] = {};
          for (int p = 0; p < 8; ++p)
            for (int c = 0; c < 6; ++c) e[c] += T.W[q][p] * eg[p][c];
          double s[6];
          hooke(e, lambda, shear, s);
          const int node = node1 + corner_offset(q, ny1, S);
          for (int c = 0; c < 6; ++c) M.STRNODE(node, c + 1) += s[c];
        }
      }
  const int nnod = int(M.NELNODE.extent(1));
  for (int node = 1; node <= nnod; ++node) {
    const int count = M.NELNODE(node);
    if (count < 1) {
      write_list(STRESS_UNIT, NO_ELEMENT);
      stop_run(NO_ELEMENT, STRESS_STOP);
    }
    for (int c = 1; c <= 6; ++c) M.STRNODE(node, c) /= count;
  }
}

}  // namespace mrx
