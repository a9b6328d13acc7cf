// WELL_INDEX_CART: the completion list IWCBLK of the wells completed along a grid axis, and the well
// index WI of every completion of the Cartesian grids, once at initialisation.
//
// On the one-dimensional and cross-sectional grids (IGEOM 11, 12, 13, 22, 23) the index is that of
// linear flow into the half block, along the grid's one horizontal axis (z for 13). On the areal and
// three-dimensional grids it is the radial index sqrt(k1 k2) L / (ln(r0/RW) 25.14872) with the equivalent
// radius r0 of WELL_EQ_RADIUS, echoed per completion; a completion-table row with a given productivity
// index (PIMULT > 0) takes that instead. Completion-table wells (IDIR 4) are not entered in IWCBLK here:
// their rows give the blocks directly and the rate routines fill the list.
//
// Refused, naming the well and the completion: a wellbore radius RW not above 0 where the index needs it
// (the radial index, and every well of a variable-width grid, INUG = 1, whose well terms use it), and an
// equivalent radius not above RW where the radial index is used (an infinite or negative index). A zero
// permeability across the well gives WI = 0 (and r0 = 0) instead of an undefined radius.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/centre_coordinate.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "wells/completions.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

const double LINEAR_FACTOR = sp(79.01822);  // field-unit Darcy factor of the linear half-block index
const double RADIAL_FACTOR = sp(25.14872);  // field-unit Darcy factor over 2 pi of the radial index
constexpr double PI_FACTOR = 2.13298654;    // a given productivity index to the units of WI

constexpr std::string_view WELL_HEADER =
    "/// 2X 'THE EQ. WELL RADIUS HAS BEEN CALCULATED BASED ONWELL MODEL #' I4 2X '( 1 = BABU; 2 = PEACEMAN "
    ")' "
    "/ 2X 'WELL ORIENTATION =' I4 2X '( 1 = WELL PARALLEL TO X-AXIS )' "
    "/ 26X '( 2 = WELL PARALLEL TO Y-AXIS )' / 26X '( 3 = WELL PARALLEL TO Z-AXIS )' /";
constexpr std::string_view COMPLETION_LINE =
    "2X 'WELL = ' I3 2X 'WELL BLOCK = ' I5 2X 'EQ. WELL RADIUS = ' E11.4 2X 'CONSTANT PORTION OF PI = ' "
    "E11.4";

/// First and last completion index of well w: LZFIRST..LZLAST along an axis, 1..NWCOMPL for a table.
void completion_range(int w, int& first, int& last) {
  if (WELLS.IDIR(w) == 4) {
    first = 1;
    last = WELLS.NWCOMPL(w);
  } else if (WELLS.IDIR(w) >= 1 && WELLS.IDIR(w) <= 3) {
    first = WELLS.LZFIRST(w);
    last = WELLS.LZLAST(w);
  } else {
    first = 1;
    last = 0;
  }
}

/// Cell (i, j, k) of completion p of well w (IDIR 1 to 4).
void completion_cell(int w, int p, int& i, int& j, int& k) {
  const auto& W = WELLS;
  switch (W.IDIR(w)) {
    case 1:
      i = p, j = W.LX(w), k = W.LY(w);
      break;
    case 2:
      i = W.LX(w), j = p, k = W.LY(w);
      break;
    case 3:
      i = W.LX(w), j = W.LY(w), k = p;
      break;
    default:
      i = W.IWC(w, p), j = W.JWC(w, p), k = W.KWC(w, p);
      break;
  }
}

/// Block of completion p of well w: IWCBLK along an axis, the table row's cell numbered y fastest.
int completion_block(int w, int p) {
  if (WELLS.IDIR(w) != 4) return WELLS.IWCBLK(p, w);
  int i = 0, j = 0, k = 0;
  completion_cell(w, p, i, j, k);
  return j + (k - 1) * GRID.NY + (i - 1) * GRID.NY * GRID.NZ;
}

/// The two head lines of an error block of this routine.
void error_head(std::string_view reason) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_CART DUE TO' 1X A",
            reason);
}

/// Refuses a wellbore radius RW not above 0 at completion p of well w.
void require_positive_radius(int w, int p) {
  if (WELLS.RW(w) > 0.0) return;
  error_head("A WELL RADIUS RW NOT ABOVE 0");
  write_fmt(ECHO_UNIT, "2X 'WELL = ' I3 2X 'WELL BLOCK = ' I5 2X 'RW = ' E11.4", w, p, WELLS.RW(w));
  stop_for_item(well_item("RW", w));
}

/// Refuses an equivalent radius r0 not above RW at completion p of well w.
void require_radius_above_rw(int w, int p, double r0) {
  if (r0 > WELLS.RW(w)) return;
  error_head("AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW");
  write_fmt(ECHO_UNIT, "2X 'WELL = ' I3 2X 'WELL BLOCK = ' I5 2X 'RW = ' E11.4 2X 'EQ. WELL RADIUS = ' E11.4",
            w, p, WELLS.RW(w), r0);
  stop_for_item(well_item("RW", w));
}

/// Linear-flow index of every completion on the one-dimensional and cross-sectional grids: flow along
/// `axis` (1 x, 2 y, 3 z) into half the block, WI = A k / (79.01822 L).
void linear_indices(int axis) {
  auto& W = WELLS;
  const auto& G = GRID;
  for (int w = 1; w <= W.NW; ++w) {
    int first = 0, last = 0;
    completion_range(w, first, last);
    for (int p = first; p <= last; ++p) {
      if (G.INUG == 1) require_positive_radius(w, p);
      const int n = completion_block(w, p);
      if (axis == 2)
        W.WI(w, p) = G.DXB(n) * G.DZB(n) * G.PERMY(n) / (LINEAR_FACTOR * G.DYB(n));
      else if (axis == 1)
        W.WI(w, p) = G.DYB(n) * G.DZB(n) * G.PERMX(n) / (LINEAR_FACTOR * G.DXB(n));
      else
        W.WI(w, p) = G.DXB(n) * G.DYB(n) * G.PERMZ(n) / (LINEAR_FACTOR * G.DZB(n));
    }
  }
}

/// Sum of the first n cell widths.
double extent_of(const Array<double, 1>& width, int n) {
  double sum = 0.0;
  for (int m = 1; m <= n; ++m) sum += width(m);
  return sum;
}

/// Radial index of completion p (block n) of well w, with its equivalent radius in REQW(w, p).
void radial_index(int w, int p, int n, double Lx, double Ly, double Lz) {
  auto& W = WELLS;
  auto& G = GRID;
  int i = 0, j = 0, k = 0;
  completion_cell(w, p, i, j, k);
  // Directions 1 and 2 across the axis: extents, block sizes, centre coordinates, permeabilities, and
  // the completion length L along the axis.
  double L1, L2, d1, d2, c1, c2, k1, k2, L;
  const int IDIR = W.IDIR(w);
  if (IDIR == 1) {
    L1 = Ly, L2 = Lz, d1 = G.DYB(n), d2 = G.DZB(n), k1 = G.PERMY(n), k2 = G.PERMZ(n), L = G.DXB(n);
    c1 = G.YGP(n) = centre_coordinate(G.DY, j);
    c2 = G.ZGP(n) = centre_coordinate(G.DZ, k);
  } else if (IDIR == 2) {
    L1 = Lx, L2 = Lz, d1 = G.DXB(n), d2 = G.DZB(n), k1 = G.PERMX(n), k2 = G.PERMZ(n), L = G.DYB(n);
    c1 = G.XGP(n) = centre_coordinate(G.DX, i);
    c2 = G.ZGP(n) = centre_coordinate(G.DZ, k);
  } else {
    L1 = Lx, L2 = Ly, d1 = G.DXB(n), d2 = G.DYB(n), k1 = G.PERMX(n), k2 = G.PERMY(n), L = G.DZB(n);
    c1 = G.XGP(n) = centre_coordinate(G.DX, i);
    c2 = G.YGP(n) = centre_coordinate(G.DY, j);
  }
  // A table row with a given productivity index takes it; its radius is still computed and echoed.
  const bool given = IDIR == 4 && W.PIMULT(w, p) > 0.0;
  if (!given) require_positive_radius(w, p);
  if (k1 * k2 > 0.0) {
    WELL_EQ_RADIUS(L1, L2, d1, d2, c1, c2, k1, k2, W.REQW(w, p));
    if (!given) {
      require_radius_above_rw(w, p, W.REQW(w, p));
      W.WI(w, p) = std::sqrt(k1 * k2) * L / (std::log(W.REQW(w, p) / W.RW(w)) * RADIAL_FACTOR);
    }
  } else {
    // No permeability across the well: no inflow, and no radius to speak of.
    W.REQW(w, p) = 0.0;
    W.WI(w, p) = 0.0;
  }
  if (given) W.WI(w, p) = W.PIMULT(w, p) * PI_FACTOR;
}

}  // namespace

int completion_extent(int w) {
  switch (WELLS.IDIR(w)) {
    case 1:
      return GRID.NX;
    case 2:
      return GRID.NY;
    case 3:
      return GRID.NZ;
    case 4:
      return WELLS.NWCOMPL(w);
    default:
      return 0;
  }
}

void WELL_INDEX_CART() {
  auto& W = WELLS;
  const auto& G = GRID;

  // Completion blocks along the axis; table wells keep zeros.
  for (int w = 1; w <= W.NW; ++w) {
    const int N = completion_extent(w);
    for (int p = 1; p <= N; ++p) W.IWCBLK(p, w) = 0;
    if (W.IDIR(w) < 1 || W.IDIR(w) > 3) continue;
    for (int p = W.LZFIRST(w); p <= W.LZLAST(w); ++p) {
      int i = 0, j = 0, k = 0;
      completion_cell(w, p, i, j, k);
      W.IWCBLK(p, w) = G.IBLK(i, j, k);
    }
  }

  // Index by grid type.
  const int IGEOM = G.IGEOM;
  if (IGEOM == 11 || IGEOM == 22) return linear_indices(2);
  if (IGEOM == 12 || IGEOM == 23) return linear_indices(1);
  if (IGEOM == 13) return linear_indices(3);

  const double Lx = extent_of(G.DX, G.NX);
  const double Ly = extent_of(G.DY, G.NY);
  const double Lz = extent_of(G.DZ, G.NZ);
  for (int w = 1; w <= W.NW; ++w) {
    write_fmt(ECHO_UNIT, WELL_HEADER, W.IWMODEL, W.IDIR(w));
    int first = 0, last = 0;
    completion_range(w, first, last);
    for (int p = first; p <= last; ++p) {
      radial_index(w, p, completion_block(w, p), Lx, Ly, Lz);
      write_fmt(ECHO_UNIT, COMPLETION_LINE, w, p, W.REQW(w, p), W.WI(w, p));
    }
  }
}

}  // namespace mrx
