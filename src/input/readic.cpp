// READIC and READIC_BLOCKORD, the initial-state readers: start time, initial pressure, water
// saturation, active cells and overall composition of every block, from the deck or from the
// initial-state files. The two builds differ in the order of their lists (natural order or block order)
// and in the heading of compositions read from "MOLFR"; the rest is one code.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/print_array3d.hpp"
#include "fluid/fluid.hpp"
#include "input/block_input.hpp"
#include "input/input.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {

namespace {

/// Porosity and water saturation given to an inactive block.
constexpr double INACTIVE_POROSITY = 0.01;
constexpr double INACTIVE_WATER_SATURATION = 0.9999;
/// A water saturation of exactly 0 or 1 is moved inside the interval to these values.
constexpr double LOWEST_WATER_SATURATION = 1e-4;
constexpr double HIGHEST_WATER_SATURATION = 0.9999;

/// Block order: the list position of every block is its block number, for every grid type.
std::vector<int> block_identity() {
  std::vector<int> block_of(std::size_t(GRID.NB));
  for (int n = 1; n <= GRID.NB; ++n) block_of[n - 1] = n;
  return block_of;
}

/// The cells of the grid in natural order (i fastest, then j, then k) with the block numbers the
/// reservoir reader gave them in its cell map IBLK (j fastest, then k, then i on the Cartesian grids,
/// i fastest on the corner-point grid): block_of[natural - 1]. The element grids have no lattice and
/// list their blocks in block order.
std::vector<int> natural_to_block() {
  const auto& G = GRID;
  if (long(G.NX) * G.NY * G.NZ == 0) return block_identity();
  std::vector<int> block_of(std::size_t(G.NX) * G.NY * G.NZ);
  for (int k = 1; k <= G.NZ; ++k)
    for (int j = 1; j <= G.NY; ++j)
      for (int i = 1; i <= G.NX; ++i)
        block_of[(i - 1) + G.NX * (j - 1) + G.NX * G.NY * (k - 1)] = G.IBLK(i, j, k);
  return block_of;
}

/// What sets the two builds apart.
struct ReadicVariant {
  std::vector<int> (*order)();   ///< the block number of each list position
  bool heads_file_compositions;  ///< the compositions from "MOLFR" are headed like those of the deck
  long active_cells;             ///< entries of the active-cell flags (at least NB)
};

/// Opens an initial-state file on the next auxiliary unit, for the switch `asked_by` of value `form`,
/// and passes over its header line.
ListReader& open_state_file(const char* name, std::string_view asked_by, int form) {
  ListReader& F = reader(open_block_file(name, asked_by, form));
  F.skip_lines(1);
  return F;
}

/// Reads NB values in natural order (one record) into the work vector, checks them against `allowed`
/// (when given) and stores them by block number: column[block - 1] = work[natural - 1].
void read_natural(ListReader& R, const char* name, const std::vector<int>& block_of, double* column,
                  const ValueRange* allowed = nullptr) {
  const int NB = GRID.NB;
  std::vector<double> work(std::max<std::size_t>(std::size_t(NB), block_of.size()));
  R.read(name, values(work.data(), NB));
  if (allowed)
    check_read_values("READIC", name, std::span<const double>(work.data(), std::size_t(NB)), *allowed);
  for (std::size_t n = 0; n < block_of.size(); ++n)
    if (block_of[n] <= NB) column[block_of[n] - 1] = work[n];
}

/// An input mode must be 0 (one value), 1 (in the deck) or 2 (from a file).
void check_mode(std::string_view name, std::string_view what, int mode) {
  if (mode >= 0 && mode <= 2) return;
  write_line(2, "");
  write_line(2, " ***** ERROR *****");
  write_line(2, " PROGRAM STOPPED IN SUBROUTINE READIC DUE TO:");
  write_line(2, "  THE INPUT MODE OF THE INITIAL " + std::string(what) + " MUST BE 0, 1 OR 2.");
  write_line(2, "          " + std::string(name));
  write_fmt(2, "12X I2", mode);
  stop_at_last_read();
}

constexpr const char* OMFR_ROW = "1X 10F10.4";

/// Reads the compositions of NB cells (NC values each, cell by cell in natural order, one record),
/// stores them by block number and echoes each cell's values in natural order.
void read_compositions(ListReader& R, const std::vector<int>& block_of) {
  auto& OMFR = BLOCKSTATE.OMFR;
  const int NC = COMPONENTS.NC;
  const int NB = GRID.NB;
  std::vector<double> work(std::max<std::size_t>(std::size_t(NB), block_of.size()) * NC);
  R.read("OMFR", values(work.data(), NB * NC));
  // The composition of each entry of the list is a set of mole fractions.
  for (int n = 0; n < NB; ++n)
    check_mole_fractions("READIC", "OMFR",
                         std::span<const double>(&work[std::size_t(n) * NC], std::size_t(NC)), long(n) * NC,
                         " OF ENTRY " + std::to_string(n + 1));
  for (std::size_t n = 0; n < block_of.size(); ++n) {
    if (block_of[n] > NB) continue;
    for (int c = 1; c <= NC; ++c) OMFR(block_of[n], c) = work[n * NC + c - 1];
    write_fmt(2, OMFR_ROW, std::span<const double>(&work[n * NC], NC));
  }
}

/// The initial-state section in the build `v`.
void read_initial_state(const ReadicVariant& v) {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& L = FLASHCTL;
  const int NB = G.NB;
  const int NC = COMPONENTS.NC;
  ListReader& R = reader(1);
  const std::vector<int> block_of = v.order();

  // 1. Start time.
  R.skip_comments();
  R.read("TIME", RUNCONTROL.TIME);
  check_read_value("READIC", "TIME", RUNCONTROL.TIME, TIME_RANGE);
  write_fmt(2, "/ 1X 'INIT. TIME(D)' / 1X F10.4", fitted(RUNCONTROL.TIME));

  // 2, 3. Initial pressure, an absolute pressure in the range the restart reader takes, so that a
  //       store of the run restarts.
  R.skip_comments();
  R.read("IPINIT", L.IPINIT);
  check_mode("IPINIT", "PRESSURE", L.IPINIT);
  if (L.IPINIT == 0) {
    R.skip_comments();
    R.read("PRES", B.PRES(1));
    check_read_value("READIC", "PRES", B.PRES(1), BLOCK_PRESSURE);
    write_fmt(2, "/ 1X 'INIT. PRES(PSIA)' / 1X F10.3", fitted(B.PRES(1)));
    for (int n = 2; n <= NB; ++n) B.PRES(n) = B.PRES(1);
  } else {
    if (L.IPINIT == 1) {
      R.skip_comments();
      read_natural(R, "PRES", block_of, B.PRES.data(), &BLOCK_PRESSURE);
    } else {
      read_natural(open_state_file("PRES", "IPINIT", L.IPINIT), "PRES", block_of, B.PRES.data(),
                   &BLOCK_PRESSURE);
    }
    write_fmt(2, "/ 1X 'INIT. PRES(PSIA)' /");
    PRINT_ARRAY3D(2, B.PRES);
  }

  // 4. Aquifer option: how the water of the initial state is split.
  if (AQUEOUS.IAQUIF == 1) {
    for (const char* line :
         {"", " AQUIFER SEQUESTRATION OPTION IS SELECTED.", "  WATER IS TREATED AS A COMPONENT",
          "    PHASE 1 = INACTIVE WATER", "    PHASE 2 = AQUIFER/RESERVOIR WATER", "    PHASE 3 = GAS", "",
          "    COMPONENT 1 = CO2", "    COMPONENT 2 = WATER", "    COMPONENT 3+= OIL", "",
          "  USE SWI=0.00001 FOR INACTIVE WATER, PHASE 1 &", "   USE COMPONENT FRACTIONS TO SPLIT THE REST ",
          "   USE COMPONENT 2 FOR INITIAL WATER SATURATION"})
      write_line(2, line);
  }

  // 5, 6. Initial water saturation, the phase-1 column of SAT.
  R.skip_comments();
  int ISWINIT = 0;
  R.read("ISWINIT", ISWINIT);
  check_mode("ISWINIT", "WATER SATURATION", ISWINIT);
  double* SW = &B.SAT(1, 1);
  if (ISWINIT == 0) {
    R.skip_comments();
    R.read("SAT", SW[0]);
    check_read_value("READIC", "SAT", SW[0], FRACTION);
    write_fmt(2, "/ 3X 'INIT. SW(FRAC.)' / 1X F10.5", SW[0]);
    for (int n = 2; n <= NB; ++n) SW[n - 1] = SW[0];
  } else if (ISWINIT == 1) {
    R.skip_comments();
    read_natural(R, "SAT", block_of, SW, &FRACTION);
    write_fmt(2, "/ 3X 'INIT. SW(FRAC.)' /");
    PRINT_ARRAY3D_COL(2, B.SAT, 1);
  } else {
    read_natural(open_state_file("WSAT", "ISWINIT", ISWINIT), "SAT", block_of, SW, &FRACTION);
    write_fmt(2, "/ 3X 'INIT. SW(FRAC.)' /");
    Array<double, 1> column;
    column.allocate(SIZES.NBM);
    for (int n = 1; n <= NB; ++n) column(n) = SW[n - 1];
    PRINT_ARRAY3D(2, column);
  }

  // 7, 8. Active cells, in block order: an inactive block keeps hardly any pore volume and is filled
  //       with water.
  if (SIZES.IACTNUM == 1) {
    std::vector<int> active(std::size_t(std::max<long>(v.active_cells, NB)), 1);
    open_state_file("ACTNUM", "IACTNUM", SIZES.IACTNUM).read("ACTNUM", values(active.data(), NB));
    for (int n = 1; n <= NB; ++n)
      if (active[n - 1] == 0) {
        G.POR(n) = INACTIVE_POROSITY;
        SW[n - 1] = INACTIVE_WATER_SATURATION;
      }
  }

  // 9. Water saturations of exactly 0 or 1 moved inside the interval.
  for (int n = 1; n <= NB; ++n) {
    if (SW[n - 1] == 0.0) SW[n - 1] = LOWEST_WATER_SATURATION;
    if (SW[n - 1] == 1.0) SW[n - 1] = HIGHEST_WATER_SATURATION;
  }

  // 10, 11. Overall composition of the hydrocarbon components, stored as read.
  R.skip_comments();
  R.read("IZINIT", L.IZINIT);
  check_mode("IZINIT", "COMPOSITION", L.IZINIT);
  auto& OMFR = B.OMFR;
  if (L.IZINIT == 0) {
    R.skip_comments();
    std::vector<double> z(NC);
    R.read("OMFR", values(z.data(), NC));
    check_mole_fractions("READIC", "OMFR", z);
    write_fmt(2, "/ 1X 'INIT. OMFR(FRAC.)'");
    write_fmt(2, OMFR_ROW, std::span<const double>(z));
    for (int c = 1; c <= NC; ++c)
      for (int n = 1; n <= NB; ++n) OMFR(n, c) = z[c - 1];
  } else if (L.IZINIT == 1) {
    R.skip_comments();
    write_fmt(2, "/ 1X 'INIT. OMFR(FRAC.)'");
    read_compositions(R, block_of);
  } else {
    ListReader& F = open_state_file("MOLFR", "IZINIT", L.IZINIT);
    if (v.heads_file_compositions) write_fmt(2, "/ 1X 'INIT. OMFR(FRAC.)'");
    read_compositions(F, block_of);
  }
  WELLS.ZINIT1 = OMFR(1, 1);

  // 12. The fluid of block 1 goes to the PVT laboratory.
  if (EOSOPTS.KI == 1) {
    L.PLAB = B.PRES(1) / sp(14.696);
    for (int c = 1; c <= NC; ++c) L.ZLAB(c) = OMFR(1, c);
    PVTLAB();
  }
}

}  // namespace

void READIC() {
  const long cells = long(GRID.NX) * GRID.NY * GRID.NZ;
  read_initial_state({natural_to_block, false, cells});
}

void READIC_BLOCKORD() {
  // The active-cell flags are sized by the block limit for the unstructured grids, by the cell limits
  // otherwise.
  const int IGEOM = GRID.IGEOM;
  const long cells = IGEOM == 20 || IGEOM == 30 ? long(SIZES.NBM) : long(SIZES.NXM) * SIZES.NYM * SIZES.NZM;
  read_initial_state({block_identity, true, cells});
}

}  // namespace mrx
