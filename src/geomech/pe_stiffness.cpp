// Element stiffness of the trilinear 8-node brick cells and their pore-pressure coupling vectors,
// added into the nodal stiffness storage once per run.
#include <cmath>

#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "geomech/pe_elements.hpp"

namespace mrx {

namespace {

/// Reference-element integrals of the unit cube with the 2 x 2 x 2 Gauss rule.
struct ReferenceTables {
  double D[8][8][3];      ///< D[a][p][r]: derivative of the shape function of corner a along r at point p
  double KA[8][8][3][3];  ///< KA[a][b][t][r]: sum over the points of 0.125 D(r, b) D(t, a)
  double CI[8][3];        ///< CI[a][r]: sum over the points of 0.125 D(r, a)
};

void reference_tables(ReferenceTables& T) {
  const double g[2] = {(1.0 - 1.0 / std::sqrt(3.0)) / 2.0, (1.0 + 1.0 / std::sqrt(3.0)) / 2.0};
  for (int p = 0; p < 8; ++p) {
    const double x[3] = {g[p & 1], g[(p >> 1) & 1], g[(p >> 2) & 1]};
    for (int a = 0; a < 8; ++a) {
      const int c[3] = {a & 1, (a >> 1) & 1, (a >> 2) & 1};
      double f[3], df[3];  // factor of the shape function along each direction and its derivative
      for (int r = 0; r < 3; ++r) {
        f[r] = c[r] ? x[r] : 1.0 - x[r];
        df[r] = c[r] ? 1.0 : -1.0;
      }
      T.D[a][p][0] = df[0] * f[1] * f[2];
      T.D[a][p][1] = f[0] * df[1] * f[2];
      T.D[a][p][2] = f[0] * f[1] * df[2];
    }
  }
  for (int a = 0; a < 8; ++a) {
    for (int r = 0; r < 3; ++r) {
      double s = 0.0;
      for (int p = 0; p < 8; ++p) s += 0.125 * T.D[a][p][r];
      T.CI[a][r] = s;
    }
    for (int b = 0; b < 8; ++b)
      for (int t = 0; t < 3; ++t)
        for (int r = 0; r < 3; ++r) {
          double s = 0.0;
          for (int p = 0; p < 8; ++p) s += 0.125 * T.D[b][p][r] * T.D[a][p][t];
          T.KA[a][b][t][r] = s;
        }
  }
}

/// The 12 cell coefficients: (lambda+2G)V/h_p^2, G V/h_p^2, lambda V/(h_p h_q), G V/(h_p h_q).
struct CellCoefficients {
  double normal[3];     ///< (lambda + 2G) V / h_p^2
  double shear[3];      ///< G V / h_p^2
  double lam[3][3];     ///< lambda V / (h_p h_q), p != q
  double shearx[3][3];  ///< G V / (h_p h_q), p != q
};

/// Block K(a p, b q), p and q 0-based, from the reference tables (ka = KA[a][b]).
double element_entry(const CellCoefficients& c, const double (&ka)[3][3], int p, int q) {
  // ka[t][r] = integral of d_r N_b d_t N_a over the reference cube.
  if (p == q) {
    double s = 0.0;
    for (int r = 0; r < 3; ++r) s += (r == p ? c.normal[r] : c.shear[r]) * ka[r][r];
    return s;
  }
  return c.lam[p][q] * ka[p][q] + c.shearx[p][q] * ka[q][p];
}

}  // namespace

void PE_STIFFNESS() {
  auto& M = GEOMECH;
  const auto& G = GRID;
  ReferenceTables T;
  reference_tables(T);
  const int ny1 = G.NY + 1;
  const int S = ny1 * (G.NZ + 1);
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const double lambda = M.EMODUL(n);
        if (lambda < 0.0) continue;
        const double shear = M.EPOISS(n);
        const double h[3] = {G.DXB(n) / M.FTPERIN, G.DYB(n) / M.FTPERIN, G.DZB(n) / M.FTPERIN};
        const double V = h[0] * h[1] * h[2];
        CellCoefficients c;
        for (int p = 0; p < 3; ++p) {
          c.normal[p] = (lambda + 2.0 * shear) * V / (h[p] * h[p]);
          c.shear[p] = shear * V / (h[p] * h[p]);
          for (int q = 0; q < 3; ++q) {
            c.lam[p][q] = lambda * V / (h[p] * h[q]);
            c.shearx[p][q] = shear * V / (h[p] * h[q]);
          }
        }
        const int node1 = lattice_node(i, j, k, ny1, S);
        for (int a = 1; a <= 8; ++a) {
          const int na = node1 + M.NODPAIR(a, a);
          const auto& kd = T.KA[a - 1][a - 1];
          M.STIFFD(1, na) += element_entry(c, kd, 0, 0);
          M.STIFFD(2, na) += element_entry(c, kd, 0, 1);
          M.STIFFD(3, na) += element_entry(c, kd, 0, 2);
          M.STIFFD(4, na) += element_entry(c, kd, 1, 1);
          M.STIFFD(5, na) += element_entry(c, kd, 1, 2);
          M.STIFFD(6, na) += element_entry(c, kd, 2, 2);
          for (int b = 1; b <= 8; ++b) {
            const int s = b == a ? 0 : M.NODPAIR(a, b);
            if (s == 0) continue;
            const auto& ka = T.KA[a - 1][b - 1];
            for (int q = 0; q < 3; ++q)
              for (int p = 0; p < 3; ++p) M.STIFFO(p + 1 + 3 * q, s, na) += element_entry(c, ka, p, q);
          }
        }
        const double alpha = M.EBIOTA(n);
        for (int a = 1; a <= 8; ++a)
          for (int d = 1; d <= 3; ++d) M.PECOUPLE(d, a, i, j, k) = alpha * V / h[d - 1] * T.CI[a - 1][d - 1];
      }
}

}  // namespace mrx
