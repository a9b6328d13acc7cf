// WELL_INDEX_UG20: the equivalent radius and well index of the one completion of every well of grid
// type 20, in the control volume of a mesh vertex. ln r0 is the mean of the logarithms of the distances
// to the connected vertices, weighted by the connections' coupling coefficients, less the open angle of
// the vertex (2 pi inside the mesh, less on its boundary) over their sum; the index is the radial-inflow
// one, 2 pi 0.006328 DZMESH sqrt(kx ky) / ln(r0 / RW), with the permeabilities of the lowest-numbered
// element around the vertex.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

/// Refuses well w: the reason, then the well, its vertex and the values that break the index.
/// The stop names the deck value `item` of well w that caused it.
[[noreturn]] void refuse_well(std::string_view reason, int w, int v, double sum, double r0,
                              std::string_view item) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_UG20 DUE TO' 1X A",
            reason);
  write_fmt(ECHO_UNIT,
            "2X 'WELL = ' I3 2X 'VERTEX = ' I7 2X 'RW = ' E11.4 2X 'SUM OF COUPLINGS = ' E11.4 2X "
            "'EQ. WELL RADIUS = ' E11.4",
            w, v, WELLS.RW(w), sum, r0);
  stop_for_item(well_item(item, w));
}

double distance(int v, int u) {
  return std::hypot(GRID.XGP(u) - GRID.XGP(v), GRID.YGP(u) - GRID.YGP(v));
}

/// The interior angle at local vertex q of element e, between the edges to its two neighbours along
/// the element's boundary; the acos argument kept within [-1, 1] against round-off.
double corner_angle(int e, int q) {
  const auto& U = UGRID;
  const int n = U.NVEN(e);
  const int v = U.NVE(q, e), p = U.NVE(q == 1 ? n : q - 1, e), r = U.NVE(q == n ? 1 : q + 1, e);
  const double a = distance(v, p), b = distance(v, r), c = distance(p, r);
  return std::acos(std::clamp((a * a + b * b - c * c) / (2.0 * a * b), -1.0, 1.0));
}

}  // namespace

void WELL_INDEX_UG20() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& W = WELLS;
  const double unit = sp(0.006328);
  for (int w = 1; w <= W.NW; ++w) {
    const int v = U.IWCV(w, 1);
    W.IWCBLK(1, w) = v;
    const int s = U.IDIAGPOS(v);
    double theta = 0.0;
    for (int a = 1; a <= U.NELCON(v, s) - 1; ++a) {
      write_list(CONSOLE, "wok1");
      theta += corner_angle(U.IELCON(v, s, a), U.ISCVCON(v, s, a));
    }
    const int el1 = U.IELCON(v, s, 1);
    const double kx = G.PERMX(el1), ky = G.PERMY(el1);
    const double J = unit * U.DZMESH * kx;
    double Sx = 0.0, Sl = 0.0;
    for (int j = 1; j <= U.NNBRV(v); ++j) {
      if (j == s) continue;
      const double lnd = std::log(distance(v, U.NBRV(v, j)));
      for (int k = 1; k <= U.NELCON(v, j) - 1; ++k) {
        const int el = U.IELCON(v, j, k), p = U.ISCVCON(v, j, k), q = U.ISCVCON(v, s, U.IPELEM(v, j, k));
        const double X = U.G1(q, p, el) + U.G2(q, p, el);
        Sx += X;
        Sl += X * lnd / J;
      }
    }
    if (!(Sx > 0.0))
      refuse_well("A WELL VERTEX WITHOUT POSITIVE COUPLING TO ITS NEIGHBOURS", w, v, Sx, 0.0, "THE LOCATION");
    const double r0 = std::exp((Sl - theta) / (Sx / J));
    if (!(W.RW(w) > 0.0) || !(r0 > W.RW(w)))
      refuse_well("AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW", w, v, Sx, r0, "RW");
    W.REQW(w, 1) = r0;
    W.WI(w, 1) =
        std::sqrt(kx * ky) * (4.0 * std::numbers::pi * unit) * U.DZMESH / (2.0 * std::log(r0 / W.RW(w)));
  }
}

}  // namespace mrx
