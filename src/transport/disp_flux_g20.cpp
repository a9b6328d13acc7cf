// DISP_FLUX_G20: the dispersive rate DISPFLX of every hydrocarbon component into the control volume
// of every vertex of grid type 20. Per element and phase present at one of its vertices, the molar
// density of each interface (upstream-weighted like the mobilities) is folded into the element
// coefficients DG1, DG2 (ELDFLX); per control volume, the element rows of the vertex are gathered over
// its connection lists and applied to the mole fractions of the vertices holding the phase.
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "transport/transport.hpp"

namespace mrx {

void DISP_FLUX_G20() {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  auto& F = D.ELDFLX;
  const int NOE = U.NOE, NOV = U.NOV, NP = COMPONENTS.NP, NC = COMPONENTS.NC;

  // Element tables, a block of elements at a time so that DG1 and DG2 (element index first) are read
  // along the elements. Per element and phase, the densities of the two interfaces of each row:
  // row i takes interface i and interface i - 1 (n before 1). A phase at none of the element's
  // vertices, an element of another shape and the missing fourth row and column of a triangle get
  // zero densities, so every row that the control-volume sums read is written, zero there.
  constexpr int BLOCK = 64;
  double r1[4][4][BLOCK], r2[4][4][BLOCK];  // (phase - 1, row, element of the block)
  for (int e0 = 1; e0 <= NOE; e0 += BLOCK) {
    const int nb = NOE - e0 + 1 < BLOCK ? NOE - e0 + 1 : BLOCK;
    for (int b = 0; b < nb; ++b) {
      const int e = e0 + b, n = U.NVEN(e);
      const int* V = U.NVE.ptr(1, e);
      for (int j = 2; j <= NP; ++j) {
        double rho[4] = {0.0, 0.0, 0.0, 0.0};
        const bool used = (n == 3 || n == 4) && ANY_FLAG(B.IPHASE, n, V, j);
        if (used)
          for (int ip = 1; ip <= n; ++ip) {
            double s = 0.0;
            for (int a = 1; a <= n; ++a) s += U.IUPEL(ip, a, j, e) * B.DENM(V[a - 1], j);
            rho[ip - 1] = s;
          }
        for (int i = 0; i < 4; ++i) {
          const bool row = used && i < n;
          r1[j - 1][i][b] = row ? rho[i] : 0.0;
          r2[j - 1][i][b] = row ? rho[i == 0 ? n - 1 : i - 1] : 0.0;
        }
      }
    }
    for (int k = 1; k <= NC; ++k)
      for (int j = 2; j <= NP; ++j)
        for (int m = 1; m <= 4; ++m)
          for (int i = 1; i <= 4; ++i) {
            const double* g1 = D.DG1.ptr(e0, i, m, j, k);
            const double* g2 = D.DG2.ptr(e0, i, m, j, k);
            const double* p1 = r1[j - 1][i - 1];
            const double* p2 = r2[j - 1][i - 1];
            for (int b = 0; b < nb; ++b) F(k, j, i, m, e0 + b) = g1[b] * p1[b] + g2[b] * p2[b];
          }
  }

  // Control-volume sums over the connection lists: connection c of vertex u lists the elements that
  // hold both u and its neighbour, with the neighbour's local node and the element's position in u's
  // own connection, where u's local node stands.
  auto& DISPFLX = D.DISPFLX;
  for (int k = 1; k <= NC; ++k)
    for (int v = 1; v <= NOV; ++v) DISPFLX(v, k) = 0.0;
  for (int u = 1; u <= NOV; ++u) {
    const int self = U.IDIAGPOS(u);
    for (int c = 1; c <= U.NNBRV(u); ++c)
      for (int l = 1; l <= U.NELCON(u, c) - 1; ++l) {
        const int e = U.IELCON(u, c, l), q = U.ISCVCON(u, c, l);
        const int r = U.ISCVCON(u, self, U.IPELEM(u, c, l));
        const int m = U.NVE(q, e);
        for (int j = 2; j <= NP; ++j) {
          if (!is_set(B.IPHASE(m, j))) continue;
          for (int k = 1; k <= NC; ++k) DISPFLX(u, k) += F(k, j, r, q, e) * B.XPH(m, j, k);
        }
      }
  }
}

}  // namespace mrx
