// WELL_INDEX_UG30: the control volume, equivalent radius, completion length and well index of every
// completion node of every well of grid type 30, each well taken as vertical. The spacing round a node
// is half the mean of the x (and y) offsets above 0.01 ft of the vertices of its elements; the radius
// is the anisotropic equivalent radius of that spacing with the permeabilities of the node's first
// element; a node's length is half the z distance between its neighbours along the well (a single node:
// half the z range of the vertices of its elements, the z extent of its control volume). A node on the
// side of the mesh or at its corner drains only the sector round the well that its control volume
// fills: the radial index takes the open angle theta of that sector in place of the full circle,
// WI = theta/(2 pi) of the full-circle index, as the block grids' indices do for edge and corner blocks.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

/// Refuses completion j of well w: the reason, then the well, the completion, its vertex and the
/// spacing and radii that break the index.
/// The stop names the deck value `item` of well w that caused it.
[[noreturn]] void refuse_completion(std::string_view reason, int w, int j, int v, double dx, double dy,
                                    double r0, std::string_view item) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_UG30 DUE TO' / 1X A",
            reason);
  write_fmt(ECHO_UNIT,
            "2X 'WELL = ' I3 2X 'COMPLETION = ' I3 2X 'VERTEX = ' I7 / 2X 'DX = ' E11.4 2X 'DY = ' E11.4 2X "
            "'RW = ' E11.4 2X 'EQ. WELL RADIUS = ' E11.4",
            w, j, v, dx, dy, WELLS.RW(w), r0);
  stop_for_item(well_item(item, w));
}

constexpr double TWO_PI = 2.0 * std::numbers::pi;
/// Arcs that fall short of the full circle or of a half circle by less than this are taken as full.
constexpr double ANGLE_TOLERANCE = 1e-9;

/// The horizontal angle round the vertical line through vertex v that the elements of v fill (2 pi inside
/// the mesh, pi on a straight side, pi/2 at a right-angled corner). Each element fills the smallest arc
/// that holds the horizontal directions from v to its other vertices (the offsets above `threshold`), or
/// the whole circle when those directions surround v; theta is the measure of the union of the arcs, so
/// elements stacked above and below v count once.
double open_angle(int v, double threshold, std::vector<double>& dirs,
                  std::vector<std::pair<double, double>>& arcs) {
  const auto& U = UGRID;
  const auto& G = GRID;
  const int s = U.IDIAGPOS(v);
  arcs.clear();
  for (int q = 1; q <= U.NELCON(v, s) - 1; ++q) {
    const int e = U.IELCON(v, s, q);
    dirs.clear();
    for (int a = 1; a <= U.NVEN(e); ++a) {
      const int u = U.NVE(a, e);
      const double ox = G.XGP(u) - G.XGP(v), oy = G.YGP(u) - G.YGP(v);
      if (std::hypot(ox, oy) > threshold) dirs.push_back(std::atan2(oy, ox));
    }
    if (dirs.empty()) continue;
    std::sort(dirs.begin(), dirs.end());
    // The largest gap between neighbouring directions (the one across -pi included) is the part of the
    // circle the element leaves open; the arc starts where that gap ends.
    double gap = dirs.front() + TWO_PI - dirs.back(), start = dirs.front();
    for (std::size_t i = 1; i < dirs.size(); ++i)
      if (dirs[i] - dirs[i - 1] > gap) gap = dirs[i] - dirs[i - 1], start = dirs[i];
    const double arc = TWO_PI - gap;
    if (arc > std::numbers::pi + ANGLE_TOLERANCE) return TWO_PI;
    if (start < 0.0) start += TWO_PI;
    if (start + arc > TWO_PI) {
      arcs.emplace_back(start, TWO_PI);
      arcs.emplace_back(0.0, start + arc - TWO_PI);
    } else {
      arcs.emplace_back(start, start + arc);
    }
  }
  std::sort(arcs.begin(), arcs.end());
  double covered = 0.0, lo = 0.0, hi = -1.0;
  for (const auto& [a, b] : arcs) {
    if (a > hi) {
      if (hi > lo) covered += hi - lo;
      lo = a, hi = b;
    } else {
      hi = std::max(hi, b);
    }
  }
  if (hi > lo) covered += hi - lo;
  return covered > TWO_PI - ANGLE_TOLERANCE ? TWO_PI : covered;
}

}  // namespace

void WELL_INDEX_UG30() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& W = WELLS;
  const double threshold = sp(0.01);
  W.HWCL.fill(0.0);
  std::vector<double> dirs;
  std::vector<std::pair<double, double>> arcs;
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
        refuse_completion("A WELL NODE WITHOUT VERTICES OFFSET IN BOTH X AND Y ROUND IT", w, j, v, dx, dy,
                          0.0, "THE LOCATION");
      const int e1 = U.IELCON(v, s, 1);
      const double kx = G.PERMX(e1), ky = G.PERMY(e1);
      const double r0 = sp(0.28) * std::sqrt(dx * dx * std::sqrt(ky / kx) + dy * dy * std::sqrt(kx / ky)) /
                        (std::pow(ky / kx, 0.25) + std::pow(kx / ky, 0.25));
      W.REQW(w, j) = r0;
      if (!(r0 > W.RW(w)) || !(W.RW(w) > 0.0))
        refuse_completion("AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW", w, j, v, dx, dy, r0,
                          "RW");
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
      const double theta = open_angle(v, threshold, dirs, arcs);
      const double sector = theta == TWO_PI ? 1.0 : theta / TWO_PI;
      W.WI(w, j) = std::sqrt(kx * ky) * sp(0.07952) * sector * h / (2.0 * std::log(r0 / W.RW(w)));
    }
  }
}

}  // namespace mrx
