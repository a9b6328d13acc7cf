// UG30_NODE_PHASE_VEL, which no step of the run calls: the Darcy velocity of every phase at the
// interface point of every edge of a grid-type-30 element, from the gradient of the phase pressure
// PRES + PCAP (the stored shape-function gradients at that point), the element's full permeability
// tensor and the relative mobility kr/mu weighted by the edge's upstream weights IUPEL; the element's
// phase velocity is the plain mean over its edges, x in PVEL3, y in PVEL2, z in PVEL1.
#include "core/sp.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/flags.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "grids/grids.hpp"

namespace mrx {

void ug30_edge_phase_velocity(int e, int p, int m, double u[3]) {
  const auto& U = UGRID;
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  const double darcy = sp(0.006328);  // md psi / (cp ft) to ft/day
  double g[3] = {0.0, 0.0, 0.0}, lam = 0.0;
  for (int l = 1; l <= U.NVEN(e); ++l) {
    const int v = U.NVE(l, e);
    const double phi = B.PRES(v) + B.PCAP(v, p);
    g[0] += U.DNDX(e, l, m) * phi;
    g[1] += U.DNDY(e, l, m) * phi;
    g[2] += U.DNDZ(e, l, m) * phi;
    // Relative mobility of the vertex: 0 where the phase is absent or has no viscosity.
    const double w = U.IUPEL(m, l, p, e);
    if (w != 0.0 && is_set(B.IPHASE(v, p)) && B.VISCPH(v, p) > CONSTANTS.EPS10)
      lam += w * B.RELPRM(v, p) / B.VISCPH(v, p);
  }
  const double K[3][3] = {{G.PERMX(e), G.PERMXY(e), G.PERMXZ(e)},
                          {G.PERMYX(e), G.PERMY(e), G.PERMYZ(e)},
                          {G.PERMZX(e), G.PERMZY(e), G.PERMZ(e)}};
  for (int r = 0; r < 3; ++r) u[r] = -darcy * lam * (K[r][0] * g[0] + K[r][1] * g[1] + K[r][2] * g[2]);
}

void UG30_NODE_PHASE_VEL() {
  const auto& U = UGRID;
  auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int e = 1; e <= U.NOE; ++e) {
      const int edges = U.NEDGE(e);
      double sum[3] = {0.0, 0.0, 0.0};
      for (int m = 1; m <= edges; ++m) {
        double u[3];
        ug30_edge_phase_velocity(e, p, m, u);
        for (int r = 0; r < 3; ++r) sum[r] += u[r];
      }
      const double scale = edges > 0 ? 1.0 / edges : 0.0;
      B.PVEL3(e, p) = sum[0] * scale;
      B.PVEL2(e, p) = sum[1] * scale;
      B.PVEL1(e, p) = sum[2] * scale;
    }
}

}  // namespace mrx
