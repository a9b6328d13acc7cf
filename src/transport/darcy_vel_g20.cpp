// DARCY_VEL_G20: the Darcy velocity of every phase in every element of grid type 20, the plain mean of
// the velocities at the element's integration points (one per interface). At a point the pressure
// gradient of the phase comes from the shape functions and the vertex phase pressures PRES + PCAP (no
// gravity on this grid), the mobility from the viscosity and relative permeability weighted by the
// upstream weights of the point; a point whose weighted viscosity is not above 1e-10 moves nothing.
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "transport/transport.hpp"

namespace mrx {

void DARCY_VEL_G20() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  const int NOE = U.NOE, NOV = U.NOV, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  const double unit = sp(0.006328);  // md psi / (cp ft) to ft/day

  // Phase pressures of the vertices, in the scratch table PWORK1.
  auto& P = B.PWORK1;
  for (int j = 1; j <= NP; ++j)
    for (int v = 1; v <= NOV; ++v) P(v, j) = B.PRES(v) + B.PCAP(v, j);

  // Every element and phase 1..NP is written below.
  for (int e = 1; e <= NOE; ++e) {
    const int n = U.NVEN(e) == 3 ? 3 : 4;
    int V[4];
    for (int a = 0; a < n; ++a) V[a] = U.NVE(a + 1, e);
    const double kxx = G.PERMX(e), kxy = G.PERMXY(e), kyx = G.PERMYX(e), kyy = G.PERMY(e);
    for (int j = 1; j <= NP; ++j) {
      double sx = 0.0, sy = 0.0;
      for (int ip = 1; ip <= n; ++ip) {
        double gx = 0.0, gy = 0.0, mu = 0.0, kr = 0.0;
        for (int a = 0; a < n; ++a) {
          const double p = P(V[a], j), w = U.IUPEL(ip, a + 1, j, e);
          gx += U.DNDX(e, ip, a + 1) * p;
          gy += U.DNDY(e, ip, a + 1) * p;
          mu += w * B.VISCPH(V[a], j);
          kr += w * B.RELPRM(V[a], j);
        }
        if (mu > EPS10) {
          sx += -unit * ((kxx * kr) / mu * gx + (kxy * kr) / mu * gy);
          sy += -unit * ((kyx * kr) / mu * gx + (kyy * kr) / mu * gy);
        }
      }
      // Points without a mobility count in the mean with zero velocity.
      B.PVEL3(e, j) = n == 3 ? sx / 3.0 : sx * 0.25;
      B.PVEL2(e, j) = n == 3 ? sy / 3.0 : sy * 0.25;
    }
  }
}

}  // namespace mrx
