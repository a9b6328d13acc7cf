// WELL_INDEX_CP: the completion list IWCBLK and the well index WI of every completion of the
// corner-point grid (type 50), once at initialisation. Cells are numbered x fastest. With more than
// one cell along y the index is the radial one of the Cartesian grids, sqrt(k1 k2) L / (ln(r0/RW)
// 25.14872), with r0 from WELL_EQ_RADIUS and the reservoir extents, cell sizes and completion centres
// of the corner-point geometry. A cross-section (NY = 1) takes the linear index of the half cell,
// 0.006326 times the area over half the cell length, PERMX across it.
//
// Refused, naming the well and the completion: a well along y on a cross-section (its cells are not
// on the lattice's one row of y), a completion cell without volume (so every length of the index is
// above zero),
// a wellbore radius RW not above 0, an equivalent radius not above RW. A zero permeability across the
// well gives WI = 0 (and r0 = 0).
#include <cmath>
#include <string_view>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/cp_lattice.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

const double RADIAL_FACTOR = sp(25.14872);  // field-unit Darcy factor over 2 pi of the radial index
const double LINEAR_FACTOR = sp(0.006326);  // field-unit Darcy factor of the linear half-cell index

/// The error block, then the stop naming the deck value `item` of well w that caused it.
void refuse(std::string_view reason, int w, int p, std::string_view fmt, double value,
            std::string_view item) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_CP DUE TO' 1X A", reason);
  write_fmt(ECHO_UNIT, fmt, w, p, value);
  stop_for_item(well_item(item, w));
}

/// Cell (i, j, k) of completion p of well w along its axis.
void completion_cell(int w, int p, int& i, int& j, int& k) {
  const auto& W = WELLS;
  if (W.IDIR(w) == 1)
    i = p, j = W.LX(w), k = W.LY(w);
  else if (W.IDIR(w) == 2)
    i = W.LX(w), j = p, k = W.LY(w);
  else
    i = W.LX(w), j = W.LY(w), k = p;
}

/// The completion cell must have a volume (which gives it non-zero lengths along all three axes).
void require_cell(int w, int p, int n) {
  if (CPGRID.CPVOL(n) != 0.0) return;
  refuse("A COMPLETION IN A CELL WITHOUT VOLUME", w, p,
         "2X 'WELL = ' I3 2X 'COMPLETION = ' I5 2X 'CELL = ' F8.0", double(n), "THE LOCATION");
}

void require_positive_radius(int w, int p) {
  if (WELLS.RW(w) > 0.0) return;
  refuse("A WELL RADIUS RW NOT ABOVE 0", w, p, "2X 'WELL = ' I3 2X 'COMPLETION = ' I5 2X 'RW = ' E11.4",
         WELLS.RW(w), "RW");
}

/// Linear index of the half cell on a cross-section.
void cross_section_index(int w) {
  auto& W = WELLS;
  const auto& G = GRID;
  const auto &DX = CPGRID.CPLX, &DY = CPGRID.CPLY, &DZ = CPGRID.CPLZ;
  if (W.IDIR(w) == 2)
    refuse("A WELL ALONG Y ON A CROSS-SECTION (NY = 1)", w, W.LZFIRST(w),
           "2X 'WELL = ' I3 2X 'COMPLETION = ' I5 2X 'NY = ' F4.0", double(G.NY), "THE LOCATION");
  for (int p = W.LZFIRST(w); p <= W.LZLAST(w); ++p) {
    int i = 0, j = 0, k = 0;
    completion_cell(w, p, i, j, k);
    const int n = cp_cell_number(i, j, k);
    W.IWCBLK(p, w) = n;
    // Along x the flow is taken across half the k length, through the i by j area.
    if (W.IDIR(w) == 1) {
      require_cell(w, p, n);
      W.WI(w, p) = LINEAR_FACTOR * DY(n) * DX(n) * G.PERMX(n) / (0.5 * DZ(n));
    } else {
      require_cell(w, p, n);
      W.WI(w, p) = LINEAR_FACTOR * DY(n) * DZ(n) * G.PERMX(n) / (0.5 * DX(n));
    }
  }
}

}  // namespace

void WELL_INDEX_CP() {
  auto& W = WELLS;
  const auto& G = GRID;
  const auto& C = CPGRID;
  const auto &DX = C.CPLX, &DY = C.CPLY, &DZ = C.CPLZ;
  const int NX = G.NX, NY = G.NY, NZ = G.NZ, NB = NX * NY * NZ;

  if (NY == 1) {
    for (int w = 1; w <= W.NW; ++w) cross_section_index(w);
    return;
  }

  // Reservoir extents: the mean length of the lattice lines along each direction.
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (int n = 1; n <= NB; ++n) {
    sx += DX(n);
    sy += DY(n);
    sz += DZ(n);
  }
  const double Lx = sx / (double(NY) * NZ), Ly = sy / (double(NZ) * NX), Lz = sz / (double(NX) * NY);

  for (int w = 1; w <= W.NW; ++w) {
    const int IDIR = W.IDIR(w);
    for (int p = W.LZFIRST(w); p <= W.LZLAST(w); ++p) {
      int i = 0, j = 0, k = 0;
      completion_cell(w, p, i, j, k);
      const int n = cp_cell_number(i, j, k);
      const int t = cp_node_number(i, j, k);
      W.IWCBLK(p, w) = n;
      // The completion centre: its lowest corner node plus half the cell lengths.
      const double xc = C.XCP(t) + 0.5 * DX(n), yc = C.YCP(t) + 0.5 * DY(n), zc = C.ZCP(t) + 0.5 * DZ(n);
      double L1, L2, d1, d2, c1, c2, k1, k2, L;
      if (IDIR == 1) {
        L1 = Ly, L2 = Lz, d1 = DY(n), d2 = DZ(n), c1 = yc, c2 = zc, k1 = G.PERMY(n), k2 = G.PERMZ(n),
        L = DX(n);
      } else if (IDIR == 2) {
        L1 = Lx, L2 = Lz, d1 = DX(n), d2 = DZ(n), c1 = xc, c2 = zc, k1 = G.PERMX(n), k2 = G.PERMZ(n),
        L = DY(n);
      } else {
        L1 = Lx, L2 = Ly, d1 = DX(n), d2 = DY(n), c1 = xc, c2 = yc, k1 = G.PERMX(n), k2 = G.PERMY(n),
        L = DZ(n);
      }
      require_cell(w, p, n);
      require_positive_radius(w, p);
      if (!(k1 * k2 > 0.0)) {
        W.REQW(w, p) = 0.0;
        W.WI(w, p) = 0.0;
        continue;
      }
      WELL_EQ_RADIUS(L1, L2, d1, d2, c1, c2, k1, k2, W.REQW(w, p));
      if (!(W.REQW(w, p) > W.RW(w)))
        refuse("AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW", w, p,
               "2X 'WELL = ' I3 2X 'COMPLETION = ' I5 2X 'EQ. WELL RADIUS = ' E11.4", W.REQW(w, p), "RW");
      W.WI(w, p) = std::sqrt(k1 * k2) * L / (std::log(W.REQW(w, p) / W.RW(w)) * RADIAL_FACTOR);
    }
  }
}

}  // namespace mrx
