// The grid tables of the reports (layer slices of three-index arrays, node and cell tables of the
// geomechanics grid), the phase-pair print buffer and the pair rule of the table and contour reports.
#include <algorithm>
#include <cstddef>
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/print_array3d.hpp"
#include "data/unit_numbers.hpp"
#include "output/reports.hpp"

namespace mrx {

namespace {

/// Values and column numbers on one line of the node tables.
constexpr int PER_LINE = 10;
/// The only grid type with a geomechanics grid.
constexpr int POROE_GRID = 31;

/// The column numbers 1..count of a node table, ten to a line.
void write_node_numbers(int IU, int count) {
  int numbers[PER_LINE];
  for (int first = 1; first <= count || first == 1; first += PER_LINE) {
    const int n = std::max(0, std::min(PER_LINE, count - first + 1));
    for (int k = 0; k < n; ++k) numbers[k] = first + k;
    if (first == 1)
      write_fmt(IU, "1X, \"LX/LY\", 10(11X, I4)", items(numbers, n));
    else
      write_fmt(
          IU, "14X, I4, 11X, I4, 11X, I4, 11X, I4, 11X, I4, 11X, I4, 11X, I4, 11X, I4, 11X, I4, 11X, I4, 4X",
          items(numbers, n));
  }
}

/// One row of a node table: the label and the values a[0..count-1], ten to a line.
void write_node_row(int IU, int label, const double* a, int count) {
  write_fmt(IU, "1X, I5, 10(1X, E14.5E4)", label, items(a, std::min(PER_LINE, count)));
  for (int first = PER_LINE; first < count; first += PER_LINE)
    write_fmt(IU, "7X, E14.5E4, 9(1X, E14.5E4)", items(a + first, std::min(PER_LINE, count - first)));
}

/// The tables of a lattice of nx x ny x nz points: per layer l a table of rows i with the values along
/// j, the values of row (i, l) being column[first(i, l) - 1 ..] (consecutive along j).
template <class FirstOfRow>
void write_lattice_tables(int IU, const double* column, int nx, int ny, int nz, FirstOfRow first) {
  for (int l = 1; l <= nz; ++l) {
    write_fmt(IU, "1X, \"LZ = \", I4", l);
    write_node_numbers(IU, ny);
    for (int i = 1; i <= nx; ++i) write_node_row(IU, i, column + (first(i, l) - 1), ny);
  }
}

/// The geomechanics grid exists for grid type 31 only: any other stops the run.
void require_poroe_grid() {
  if (GRID.IGEOM == POROE_GRID) return;
  for (int unit : {ECHO_UNIT, 6}) write_list(unit, "POROE IS ONLY SETUP FOR IGEOM=31");
  stop_run("13", 13);
}

}  // namespace

void PRINT_LAYERS_E11(int IU, const Array<double, 3>& A, int J, int K) {
  if (GRID.IGEOM == 50) return;
  print_layer_tables(IU, slice_of(A, J, K));
}

void PRINT_LAYERS_E11_B(int IU, const Array<double, 3>& A, int J, int K) {
  print_layer_tables(IU, slice_of(A, J, K));
}

void PRINT_LAYERS_E11_C(int IU, Array<double, 2>& A, int K) {
  if (!A.allocated()) A.allocate(SIZES.NBM, 1);
  if (K < 1 || K > A.extent(2) || A.extent(1) < GRID.NB) {
    write_line(CONSOLE, " PRINT_LAYERS_E11_C: COLUMN " + std::to_string(K) + " OUTSIDE THE ARRAY OF " +
                            std::to_string(A.extent(1)) + " ROWS AND " + std::to_string(A.extent(2)) +
                            " COLUMNS");
    stop_run();
  }
  print_layer_tables(IU, column_of(A, K));
}

void PRINT_NODAL_ARRAY(int IU, const Array<double, 2>& D, int C) {
  require_poroe_grid();
  const long NX1 = GRID.NX + 1, NY1 = GRID.NY + 1, NZ1 = GRID.NZ + 1;
  // Node (i, j, l) is number j + (l-1)(NY+1) + (i-1)(NY+1)(NZ+1).
  write_lattice_tables(IU, column_of(D, C), int(NX1), int(NY1), int(NZ1),
                       [&](int i, int l) { return 1 + (l - 1) * NY1 + (i - 1) * NY1 * NZ1; });
}

void print_cell_layers(int IU, const Array<double, 2>& D, int C) {
  require_poroe_grid();
  const auto& G = GRID;
  // Cell (i, j, l) is the row IBLK(i, j, l); the cells of one row are numbered consecutively along j.
  write_lattice_tables(IU, column_of(D, C), G.NX, G.NY, G.NZ,
                       [&](int i, int l) { return long(G.IBLK(i, 1, l)); });
}

void PHASE_PAIR_SELECT(int I, int J, const Array<double, 2>& SRC) {
  auto& PCAP = BLOCKSTATE.PCAP;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  clear_pair_buffer();
  // Phase-state codes that hold the pair, and the column of SRC with the pair's value.
  struct PairCodes {
    int i, j, column, ncodes;
    int codes[4];
  };
  static constexpr PairCodes TABLE[] = {
      {1, 2, 1, 4, {12, 123, 124, 1234}}, {1, 3, 1, 1, {13}},        {1, 4, 1, 2, {14, 134}},
      {2, 3, 3, 2, {123, 1234}},          {2, 4, 4, 2, {124, 1234}}, {3, 4, 3, 1, {134}},
  };
  for (const PairCodes& p : TABLE) {
    if (p.i != I || p.j != J) continue;
    for (int n = 1; n <= NB; ++n)
      for (int c = 0; c < p.ncodes; ++c)
        if (IPHIND(n) == p.codes[c]) PCAP(n, 2) = SRC(n, p.column);
    return;
  }
}

void clear_pair_buffer() {
  auto& PCAP = BLOCKSTATE.PCAP;
  for (int n = 1; n <= GRID.NB; ++n) PCAP(n, 2) = 0.0;
}

int report_phase_pairs(PhasePair pairs[5]) {
  const auto& F = RUNCONTROL.PRTFLG;
  int n = 0;
  auto add = [&](bool on, int i, int j) {
    if (on) pairs[n++] = {i, j};
  };
  const bool oil = F(7) != 0, no_oil = F(6) == 1;
  add(oil, 1, 2);
  if (F(5) == 1) {
    add(no_oil, 1, 4);
    add(oil, 2, 3);
    add(oil, 2, 4);
    add(no_oil, 3, 4);
  } else if (F(4) == 1) {
    add(no_oil, 1, 4);
    add(oil, 2, 4);
  } else if (F(3) == 1) {
    add(true, 1, 3);
    add(oil, 2, 3);
  } else if (F(2) == 1) {
    add(oil, 2, 3);
  }
  return n;
}

int row_flag(const Array<int, 1>& flags, int r, int count) {
  return r >= 1 && r <= count ? flags(r) : 0;
}

TableRowFlags due_table_row() {
  const auto& O = OUTPUTCTL;
  const auto& GM = GEOMECH;
  const int r = O.NXTPR, n = O.NPR;
  const bool poroe = GM.POROEON == 1;
  return {row_flag(O.MPRP, r, n),
          row_flag(O.MPRSAT, r, n),
          row_flag(O.MPRIND, r, n),
          row_flag(O.MPROMFR, r, n),
          row_flag(O.MPRPMFR, r, n),
          row_flag(O.MPRPRO, r, n),
          row_flag(O.MPRATES, r, n),
          poroe ? row_flag(GM.MPREDISP, r, n) : 0,
          poroe ? row_flag(GM.MPRESTRS, r, n) : 0};
}

std::string_view name_half(const FixedString<8>& s, int h) {
  return s.view().substr(h == 1 ? 0 : 4, 4);
}

std::string short_name4(std::string_view name8) {
  const std::size_t lead = std::min(name8.find_first_not_of(' '), name8.size());
  std::string s(name8.substr(lead));
  s.resize(4, ' ');
  return s;
}

std::string one_or_two_digits(int n) {
  return n < 10 ? format_text("I1", n) : format_text("I2", n);
}

double slot_or_zero(const Array<double, 2>& A, int i, int j) {
  return j <= A.extent(2) ? A(i, j) : 0.0;
}

double slot_or_zero(const Array<double, 1>& A, int j) {
  return j <= A.extent(1) ? A(j) : 0.0;
}

void write_report_banner(int IU) {
  const std::string dashes = " " + std::string(21, '-');
  write_line(IU, dashes);
  write_fmt(IU, "1X, \"MRX-CO2\", A14", RUNCONTROL.BANNER);
  write_line(IU, dashes);
  write_line(IU, " " + RUNCONTROL.TITLE.str());
}

}  // namespace mrx
