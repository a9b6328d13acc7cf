// PRES_EQ_UG20 and UG20_ELEM_COEF: the implicit pressure equation of grid type 20, once per step. One
// row per control volume, a volume rate in ft3/day: the accumulation over DT, the interface inflows at
// the new pressures (capillary parts explicit, no gravity), the well terms and the dispersive inflow,
// every molar inflow of component k weighted by VBAR of the receiving control volume. Row i holds the
// coefficient of NBRV(i, j) in column j; each element reaches its entries through COLPOS.
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "data/runcontrol.hpp"
#include "data/solver.hpp"
#include "data/ugrid.hpp"
#include "data/wells.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

void UG20_ELEM_COEF() {
  auto& U = UGRID;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= 4; ++a)
      for (int b = 1; b <= 4; ++b) {
        U.ELCOEFW(b, a, e) = 0.0;
        for (int p = 1; p <= NP; ++p)
          for (int k = 1; k <= NC; ++k) U.ELCOEF(k, p, b, a, e) = 0.0;
      }
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    if (n != 3 && n != 4) continue;
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        // The sub-control volume of b is bounded by interface b and interface b - 1 (n before 1), each
        // with the mobility of its own upstream vertex.
        const int before = b == 1 ? n : b - 1;
        const double g1 = U.G1(b, a, e), g2 = U.G2(b, a, e);
        U.ELCOEFW(b, a, e) = g1 * U.UPMOBEL(b, NC1, 1, e) + g2 * U.UPMOBEL(before, NC1, 1, e);
        if (NP < 2 || NC < 1) continue;
        for (int p = 2; p <= NP; ++p)
          for (int k = 1; k <= NC; ++k)
            U.ELCOEF(k, p, b, a, e) = g1 * U.UPMOBEL(b, k, p, e) + g2 * U.UPMOBEL(before, k, p, e);
      }
  }
}

void PRES_EQ_UG20() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const auto& VBAR = B.VBAR;
  const auto& PCAP = B.PCAP;
  const int NB = G.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  const double DT = RUNCONTROL.DT;

  UG20_ELEM_COEF();
  for (int j = 1; j <= U.MAXNBR; ++j)
    for (int i = 1; i <= NB; ++i) PCOEF(i, j) = 0.0;
  for (int i = 1; i <= NB; ++i) PRHS(i) = 0.0;

  // Water of the aqueous phase through the interfaces: a the vertex whose potential enters, b the
  // receiving vertex.
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= U.NVEN(e); ++a) {
      const int s = U.NVE(a, e);
      for (int b = 1; b <= U.NVEN(e); ++b) {
        const int r = U.NVE(b, e);
        const double t = U.ELCOEFW(b, a, e) * VBAR(r, NC1);
        PCOEF(r, U.COLPOS(b, a, e)) -= t;
        PRHS(r) += t * PCAP(s, 1);
      }
    }
  // The hydrocarbon components of phases 2..NP.
  if (NP >= 2)
    for (int e = 1; e <= U.NOE; ++e)
      for (int a = 1; a <= U.NVEN(e); ++a) {
        const int s = U.NVE(a, e);
        for (int b = 1; b <= U.NVEN(e); ++b) {
          const int r = U.NVE(b, e);
          const int c = U.COLPOS(b, a, e);
          for (int p = 2; p <= NP; ++p)
            for (int k = 1; k <= NC; ++k) {
              const double t = U.ELCOEF(k, p, b, a, e) * VBAR(r, k);
              PCOEF(r, c) -= t;
              PRHS(r) += t * PCAP(s, p);
            }
        }
      }

  // Accumulation.
  add_mesh_accumulation(DT);

  // The well terms of every well in the control volume of its single completion.
  for (int w = 1; w <= WELLS.NW; ++w) add_completion_well_terms("PRES_EQ_UG20", 1.0, 0, w, 1, 1);

  // Dispersive inflow of the hydrocarbon components, on every call (zeros when none is computed).
  const auto& DISPFLX = DISPERSION.DISPFLX;
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= U.NOV; ++i) PRHS(i) += VBAR(i, k) * DISPFLX(i, k);
}

}  // namespace mrx
