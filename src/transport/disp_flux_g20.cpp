// DISP_FLUX_G20: the dispersive rate DISPFLX of every hydrocarbon component into the control volume
// of every vertex of grid type 20. Per element and phase present at one of its vertices, the molar
// density of each interface (upstream-weighted like the mobilities) is folded into the element
// coefficients DG1, DG2 (ELDFLX); per control volume, the element rows of the vertex are gathered over
// its connection lists and applied to the mole fractions of the vertices holding the phase.
#include "data/groups.hpp"
#include "transport/transport.hpp"

namespace mrx {

void DISP_FLUX_G20() {
  const auto& U = UGRID;
  const auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  auto& F = D.ELDFLX;
  const int NOE = U.NOE, NOV = U.NOV, NP = COMPONENTS.NP, NC = COMPONENTS.NC;

  // Element tables. Every row that the control-volume sums read (phases 2..NP, local nodes of the
  // element) is written here, zero where the phase is at none of the element's vertices.
  for (int e = 1; e <= NOE; ++e) {
    const int n = U.NVEN(e);
    if (n != 3 && n != 4) continue;
    const int* V = U.NVE.ptr(1, e);
    for (int j = 2; j <= NP; ++j) {
      if (!ANY_FLAG(B.IPHASE, n, V, j)) {
        for (int m = 1; m <= n; ++m)
          for (int i = 1; i <= n; ++i)
            for (int k = 1; k <= NC; ++k) F(k, j, i, m, e) = 0.0;
        continue;
      }
      double rho[4];
      for (int ip = 1; ip <= n; ++ip) {
        double s = 0.0;
        for (int a = 1; a <= n; ++a) s += U.IUPEL(ip, a, j, e) * B.DENM(V[a - 1], j);
        rho[ip - 1] = s;
      }
      // Row i: its first interface is interface i, its second interface i - 1 (n before 1).
      for (int m = 1; m <= n; ++m)
        for (int i = 1; i <= n; ++i) {
          const double r1 = rho[i - 1], r2 = rho[i == 1 ? n - 1 : i - 2];
          for (int k = 1; k <= NC; ++k) F(k, j, i, m, e) = D.DG1(e, i, m, j, k) * r1 + D.DG2(e, i, m, j, k) * r2;
        }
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
          if ((B.IPHASE(m, j) & 1) == 0) continue;
          for (int k = 1; k <= NC; ++k) DISPFLX(u, k) += F(k, j, r, q, e) * B.XPH(m, j, k);
        }
      }
  }
}

}  // namespace mrx
