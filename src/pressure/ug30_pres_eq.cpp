// PRES_EQ_UG30 and UG30_ELEM_COEF: the implicit pressure equation of grid type 30, once per step. One
// row per control volume, a volume over the step in ft3: the accumulation, DT times the interface
// inflows at the new pressures (capillary and gravity parts explicit, gravity with the element's phase
// density), DT times the well terms of every completion and the dispersive inflow, every molar inflow
// of component k weighted by VBAR of the receiving control volume. Row i holds the coefficient of
// NBRV(i, j) in column j; each element reaches its entries through COLPOS. Every call appends the time
// and the leading entries of row 1 to "maw.txt" (unit 666, left open).
#include <algorithm>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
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

namespace {

constexpr int MAW_UNIT = 666;

}  // namespace

void UG30_ELEM_COEF() {
  auto& U = UGRID;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  // Every entry PRES_EQ_UG30 reads (a, b up to the element's vertex count, phases 2..NP, components
  // 1..NC) is written below at every call, so the arrays are not cleared first; the rest of them stays
  // as the allocation left it, zero.
  const auto &G1 = U.G1, &G2 = U.G2, &G3 = U.G3;
  const auto& UP = U.UPMOBEL;
  const auto& IND = U.INDEDG;
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        const int m1 = IND(1, b, e), m2 = IND(2, b, e), m3 = IND(3, b, e);
        const double g1 = G1(b, a, e), g2 = G2(b, a, e), g3 = G3(b, a, e);
        // The pyramid apex's fourth interface is vertex 4's third, seen from the other side.
        const bool apex = n == 5 && b == 5;
        const double g4 = apex ? G3(4, a, e) : 0.0;
        double w = g1 * UP(m1, NC1, 1, e) + g2 * UP(m2, NC1, 1, e) + g3 * UP(m3, NC1, 1, e);
        if (apex) w -= g4 * UP(8, NC1, 1, e);
        U.ELCOEFW(b, a, e) = w;
        for (int p = 2; p <= NP; ++p)
          for (int k = 1; k <= NC; ++k) {
            double c = g1 * UP(m1, k, p, e) + g2 * UP(m2, k, p, e) + g3 * UP(m3, k, p, e);
            if (apex) c -= g4 * UP(8, k, p, e);
            U.ELCOEF(k, p, b, a, e) = c;
          }
      }
  }
}

void PRES_EQ_UG30() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const auto& VBAR = B.VBAR;
  const auto& PCAP = B.PCAP;
  const auto& ZGP = G.ZGP;
  const int NOV = U.NOV, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  const double DT = RUNCONTROL.DT;
  const double g = sp(1.0 / 144.0);  // psi per ft of head of 1 lbm/ft3

  UG30_ELEM_COEF();
  for (int j = 1; j <= U.MAXNBR; ++j)
    for (int i = 1; i <= NOV; ++i) PCOEF(i, j) = 0.0;
  for (int i = 1; i <= NOV; ++i) PRHS(i) = 0.0;

  // Water of the aqueous phase through the interfaces: a the vertex whose potential enters, b the
  // receiving vertex.
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= U.NVEN(e); ++a) {
      const int s = U.NVE(a, e);
      const double explicit_part = PCAP(s, 1) - U.ELDEN(e, 1) * ZGP(s) * g;
      for (int b = 1; b <= U.NVEN(e); ++b) {
        const int r = U.NVE(b, e);
        const double t = DT * U.ELCOEFW(b, a, e) * VBAR(r, NC1);
        PCOEF(r, U.COLPOS(b, a, e)) -= t;
        PRHS(r) += t * explicit_part;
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
          for (int p = 2; p <= NP; ++p) {
            const double explicit_part = PCAP(s, p) - U.ELDEN(e, p) * ZGP(s) * g;
            for (int k = 1; k <= NC; ++k) {
              const double t = DT * U.ELCOEF(k, p, b, a, e) * VBAR(r, k);
              PCOEF(r, c) -= t;
              PRHS(r) += t * explicit_part;
            }
          }
        }
      }

  // Accumulation.
  add_mesh_accumulation(1.0);

  // Wells, every completion 1..LZLAST in its control volume.
  for (int w = 1; w <= W.NW; ++w)
    if (W.LZLAST(w) >= 1) add_completion_well_terms("PRES_EQ_UG30", DT, 0, w, 1, W.LZLAST(w));

  // Dispersive inflow of the hydrocarbon components, on every call (zeros when none is computed).
  const auto& DISPFLX = DISPERSION.DISPFLX;
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= NOV; ++i) PRHS(i) += DT * VBAR(i, k) * DISPFLX(i, k);

  // The diagnostic records: the time, then the first entries of row 1 (at most eight, within the
  // matrix width).
  if (!unit_is_open(MAW_UNIT)) open_unit(MAW_UNIT, "maw.txt", Status::Unknown);
  write_list(MAW_UNIT, "Time", RUNCONTROL.TIME);
  double row[8];
  const int n = std::min(8, U.MAXNBR);
  for (int j = 1; j <= n; ++j) row[j - 1] = PCOEF(1, j);
  write_list(MAW_UNIT, items(row, n));
}

}  // namespace mrx
