// READ_CP_MESH: the node lattice of the corner-point grid (type 50) from MESH.TXT, read at start-up
// before the result files are opened. Layout 1 gives every node's x, y and depth; layout 0 gives
// vertical pillars (x, y) and the corner depths of every cell, of which each node keeps one. The
// lattice sets NX, NY, NZ and the CPGRID counts; CPDEPTH is the depth of each cell centre. A fault is
// reported on the console, for no echo file is open yet.
#include <cmath>
#include <vector>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/cp_lattice.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "grids/cp_cell.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_counts.hpp"

namespace mrx {

namespace {

constexpr const char* MESH_FILE = "MESH.TXT";

void mesh_error_head(std::string_view reason) {
  write_fmt(ECHO_UNIT, "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READ_CP_MESH DUE TO' 1X A",
            reason);
}

/// NX, NY, NZ from 1 to their limits and the cells within NBM: every array was sized from them.
void require_lattice_fits() {
  const auto& G = GRID;
  const auto& S = SIZES;
  const long ncell = long(G.NX) * G.NY * G.NZ;
  if (G.NX >= 1 && G.NX <= S.NXM && G.NY >= 1 && G.NY <= S.NYM && G.NZ >= 1 && G.NZ <= S.NZM &&
      ncell <= S.NBM)
    return;
  mesh_error_head("CELL COUNTS OF MESH.TXT OUTSIDE 1 TO THE ARRAY SIZES");
  write_fmt(ECHO_UNIT,
            "9X 'NX' 8X 'NY' 8X 'NZ' / 7X I4 6X I4 6X I4 / 8X 'NXM' 7X 'NYM' 7X 'NZM' / 7X I4 2(6X I4)", G.NX,
            G.NY, G.NZ, S.NXM, S.NYM, S.NZM);
  write_fmt(ECHO_UNIT, "1X 'NX*NY*NZ =' I12 3X 'NBM =' I12", ncell, S.NBM);
  stop_at_last_read();
}

/// Layout 0: the pillars give x and y of every node of their column; node (I, J, K) takes the depth of
/// the corner at a = max(2I-3, 0), b = max(2J-3, 0), c = max(2K-3, 0) of the corner list: the high
/// corner of the cell before it along each direction, or the low corner of the first cell. The other
/// corners meeting at the node are not used, so corner depths that differ there (a fault) flatten to
/// one depth per node; the run says so in one console line.
void nodes_from_pillars(const std::vector<double>& pillars, const std::vector<double>& corners) {
  auto& C = CPGRID;
  const int NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ;
  const long nxc = 2L * NX, nxyc = 4L * NX * NY;
  for (int K = 1; K <= NZ + 1; ++K)
    for (int J = 1; J <= NY + 1; ++J)
      for (int I = 1; I <= NX + 1; ++I) {
        const int t = cp_node_number(I, J, K);
        const long pillar = I + long(J - 1) * C.NX1CP;
        C.XCP(t) = pillars[std::size_t(6 * (pillar - 1))];
        C.YCP(t) = pillars[std::size_t(6 * (pillar - 1) + 1)];
        const long a = std::max(2 * I - 3, 0), b = std::max(2 * J - 3, 0), c = std::max(2 * K - 3, 0);
        C.ZCP(t) = corners[std::size_t(a + nxc * b + nxyc * c)];
      }
  // Every corner of every cell against the depth its node kept.
  long flattened = 0;
  for (int c = 0; c < 2 * NZ; ++c)
    for (int b = 0; b < 2 * NY; ++b)
      for (int a = 0; a < 2 * NX; ++a) {
        const int I = a / 2 + 1 + a % 2, J = b / 2 + 1 + b % 2, K = c / 2 + 1 + c % 2;
        if (corners[std::size_t(a + nxc * b + nxyc * c)] != C.ZCP(cp_node_number(I, J, K))) ++flattened;
      }
  if (flattened > 0)
    write_fmt(CONSOLE, "1X 'MESH.TXT:' I10 1X 'CORNER DEPTHS DIFFER FROM THE ONE DEPTH KEPT AT THEIR NODE'",
              flattened);
}

/// The lattice must be one-handed: every cell above the small-cell threshold turns the same way as
/// the whole grid (its signed volume has the sign of the grid's), and the grid has a volume. A cell
/// turned the other way has crossed nodes. `place_of_cell` gives the line of the cell's first node.
template <class Place>
void require_one_handed(const Place& place_of_cell) {
  const int NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ;
  double sum = 0.0, sum_abs = 0.0;
  for (int k = 1; k <= NZ; ++k)
    for (int j = 1; j <= NY; ++j)
      for (int i = 1; i <= NX; ++i) {
        const double v = cp_signed_volume(i, j, k);
        sum += v;
        sum_abs += std::abs(v);
      }
  if (!(std::abs(sum) > 0.0) || !std::isfinite(sum_abs)) {
    mesh_error_head("A MESH.TXT LATTICE WITHOUT A FINITE VOLUME");
    write_fmt(ECHO_UNIT, "1X 'SUM OF THE SIGNED CELL VOLUMES =' 1X ES12.4E2", sum);
    stop_run();
  }
  const double small = CP_SMALL_FRACTION * sum_abs / (double(NX) * NY * NZ);
  for (int k = 1; k <= NZ; ++k)
    for (int j = 1; j <= NY; ++j)
      for (int i = 1; i <= NX; ++i) {
        const double v = cp_signed_volume(i, j, k);
        if (std::abs(v) < small || (v > 0.0) == (sum > 0.0)) continue;
        mesh_error_head("AN INVERTED CELL IN MESH.TXT");
        write_fmt(
            ECHO_UNIT,
            "1X 'CELL (' I4 ',' I4 ',' I4 ')' 1X 'HAS SIGNED VOLUME' 1X ES12.4E2 1X 'AGAINST' 1X ES12.4E2 "
            "1X 'OF THE GRID' / 1X 'ITS DEPTH AT NODE (' I4 ',' I4 ',' I4 ') IS ON THE LINE NAMED BELOW'",
            i, j, k, v, sum, i, j, k);
        stop_at(place_of_cell(i, j, k));
      }
}

/// CPDEPTH: the depth of each cell centre, the mean depth of its eight nodes.
void cell_depths() {
  auto& C = CPGRID;
  for (int k = 1; k <= GRID.NZ; ++k)
    for (int j = 1; j <= GRID.NY; ++j)
      for (int i = 1; i <= GRID.NX; ++i) C.CPDEPTH(cp_cell_number(i, j, k)) = cp_cell_centre(i, j, k).z;
}

}  // namespace

void READ_CP_MESH() {
  auto& G = GRID;
  auto& C = CPGRID;
  // The grid type of the dimension section asks for the file: a missing file names it and its line.
  require_data_file(MESH_FILE, "IGEOM", G.IGEOM);
  ListReader R(MESH_FILE, MESH_FILE);
  int ICPTYPE = 0;
  R.skip_lines(1);
  R.read("ICPTYPE", ICPTYPE);
  if (ICPTYPE != 0 && ICPTYPE != 1) {
    mesh_error_head("IMPROPER VALUE OF ICPTYPE IN MESH.TXT");
    write_fmt(ECHO_UNIT, "1X 'ICPTYPE =' I6 3X '(ALLOWED: 0 OR 1)'", ICPTYPE);
    stop_at_last_read();
  }
  R.skip_lines(1);
  R.read("NX NY NZ", G.NX, G.NY, G.NZ);
  R.set_fault_hint(mesh_counts_hint("NX NY NZ = " + std::to_string(G.NX) + " " + std::to_string(G.NY) + " " +
                                    std::to_string(G.NZ) + " (LINE " + std::to_string(R.line()) + ")"));
  require_lattice_fits();
  // The reservoir reader checks its cell map against the lattice.
  remember_place("NX NY NZ", R.record_place());
  set_cp_lattice_counts(G.NX, G.NY, G.NZ);
  const int nnod = C.NNODCP;

  InputPlace coordinates;
  if (ICPTYPE == 1) {
    R.skip_lines(1);
    R.read("X", values(C.XCP, nnod));
    coordinates = R.record_place();
    R.skip_lines(1);
    R.read("Y", values(C.YCP, nnod));
    R.skip_lines(1);
    R.read("Z", values(C.ZCP, nnod));
    require_one_handed([&R](int i, int j, int k) { return R.value_place(cp_node_number(i, j, k) - 1); });
  } else {
    std::vector<double> pillars(std::size_t(6) * C.NXY1CP);
    std::vector<double> corners(std::size_t(8) * C.NCELLCP);
    R.skip_lines(1);
    R.read("PILLARS", values(pillars.data(), int(pillars.size())));
    coordinates = R.record_place();
    R.skip_lines(2);
    R.read("CORNERS", values(corners.data(), int(corners.size())));
    nodes_from_pillars(pillars, corners);
    const long nxc = 2L * G.NX, nxyc = 4L * G.NX * G.NY;
    require_one_handed([&](int i, int j, int k) {
      return R.value_place(2L * (i - 1) + nxc * 2L * (j - 1) + nxyc * 2L * (k - 1));
    });
  }
  // The set-up names these lines when a bulk volume they make is out of range.
  coordinates.last_line = R.record_place().last_line;
  remember_place(MESH_COORDINATES, coordinates);
  cell_depths();
}

}  // namespace mrx
