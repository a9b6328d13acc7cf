// WELL_INDEX_UG30: the control volume, equivalent radius, completion length and well index of every
// completion node of every well of grid type 30, each well taken as vertical. The spacing round a node
// is half the mean of the x (and y) offsets above 0.01 ft of the vertices of its elements; the radius
// is the anisotropic equivalent radius of that spacing with the permeabilities of the node's first
// element; a node's length is half the z distance between its neighbours along the well (a single node:
// half the z range of the vertices of its elements, the z extent of its control volume).
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

/// Refuses completion j of well w: the reason, then the well, the completion, its vertex and the
/// spacing and radii that break the index.
[[noreturn]] void refuse_completion(std::string_view reason, int w, int j, int v, double dx, double dy, double r0) {
  write_fmt(ECHO_UNIT, "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_UG30 DUE TO' / 1X A",
            reason);
  write_fmt(ECHO_UNIT, "2X 'WELL = ' I3 2X 'COMPLETION = ' I3 2X 'VERTEX = ' I7 / 2X 'DX = ' E11.4 2X 'DY = ' E11.4 2X "
            "'RW = ' E11.4 2X 'EQ. WELL RADIUS = ' E11.4", w, j, v, dx, dy, WELLS.RW(w), r0);
  stop_run();
}

}  // namespace

void WELL_INDEX_UG30() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& W = WELLS;
  const double threshold = sp(0.01);
  W.HWCL.fill(0.0);
  for (int w = 1; w <= W.NW; ++w) {
    const int n = W.LZLAST(w);
    for (int j = 1; j <= n; ++j) {
      const int v = U.IWCV(w, j);
      W.IWCBLK(j, w) = v;
      const int s = U.IDIAGPOS(v);
      double Sx = 0.0, Sy = 0.0, zlo = G.ZGP(v), zhi = G.ZGP(v);
      int Nx = 0, Ny = 0;
      for (int q = 1; q <= U.NELCON(v, s) - 1; ++q) {
        const int e = U.IELCON(v, s, q);
        for (int a = 1; a <= U.NVEN(e); ++a) {
          const int u = U.NVE(a, e);
          const double ox = std::abs(G.XGP(u) - G.XGP(v)), oy = std::abs(G.YGP(u) - G.YGP(v));
          if (ox > threshold) Sx += ox, ++Nx;
          if (oy > threshold) Sy += oy, ++Ny;
          zlo = std::min(zlo, G.ZGP(u)), zhi = std::max(zhi, G.ZGP(u));
        }
      }
      const double dx = Nx > 0 ? Sx / (2.0 * Nx) : 0.0, dy = Ny > 0 ? Sy / (2.0 * Ny) : 0.0;
      if (Nx == 0 || Ny == 0)
        refuse_completion("A WELL NODE WITHOUT VERTICES OFFSET IN BOTH X AND Y ROUND IT", w, j, v, dx, dy, 0.0);
      const int e1 = U.IELCON(v, s, 1);
      const double kx = G.PERMX(e1), ky = G.PERMY(e1);
      const double r0 = sp(0.28) * std::sqrt(dx * dx * std::sqrt(ky / kx) + dy * dy * std::sqrt(kx / ky)) /
                        (std::pow(ky / kx, 0.25) + std::pow(kx / ky, 0.25));
      W.REQW(w, j) = r0;
      if (!(r0 > W.RW(w)) || !(W.RW(w) > 0.0))
        refuse_completion("AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW", w, j, v, dx, dy, r0);
      double h;
      if (n == 1)
        h = (zhi - zlo) / 2.0;
      else if (j == 1)
        h = std::abs(G.ZGP(v) - G.ZGP(U.IWCV(w, 2))) / 2.0;
      else if (j == n)
        h = std::abs(G.ZGP(v) - G.ZGP(U.IWCV(w, n - 1))) / 2.0;
      else
        h = std::abs(G.ZGP(U.IWCV(w, j + 1)) - G.ZGP(U.IWCV(w, j - 1))) / 2.0;
      W.HWCL(w, j) = h;
      W.WI(w, j) = std::sqrt(kx * ky) * sp(0.07952) * h / (2.0 * std::log(r0 / W.RW(w)));
    }
  }
}

}  // namespace mrx
