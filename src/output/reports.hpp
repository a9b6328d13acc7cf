#pragma once
// The grid-table printers of the reports, the phase-pair print buffer and the helpers that the table,
// contour, profile and post-processor writers share.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/format.hpp"

namespace mrx {

// The guard of the values a report writes.
/// While it lives, a finite value that its field cannot hold in the writes on the report's unit stops
/// the run, after the lines already written, with an error block on the echo file and the console that
/// names the file, the record (the title of the section or table the value belongs to), the block of the
/// value and the quantity, in place of a field of asterisks. A section of per-block values names value v
/// of each write NAME(v[, column[, column2]]), of block v; a table of rows of one block each names value
/// v of a row by the heading of its column, of the block that row() gave last.
class ReportFieldGuard : OverflowWatch {
 public:
  ReportFieldGuard(int unit, std::string_view record, std::string_view name, int column = 0, int column2 = 0);
  ReportFieldGuard(int unit, std::string_view record, std::span<const char* const> columns);
  ReportFieldGuard(const ReportFieldGuard&) = delete;
  ReportFieldGuard& operator=(const ReportFieldGuard&) = delete;
  ~ReportFieldGuard();
  /// The block of the rows written next.
  void row(int block) { block_ = block; }

 private:
  static void stop_on_overflow(const OverflowWatch& self, const FieldOverflow& f);
  const OverflowWatch* before_;
  int unit_;
  std::string_view record_;
  std::string_view name_;
  int column_ = 0, column2_ = 0;
  std::span<const char* const> columns_;
  int block_ = 0;
};

// Grid tables.
/// Layer tables of the slice A(., J, K) of a block x phase x (component or tracer) array on unit IU,
/// in the layout of PRINT_ARRAY3D; nothing for grid type 50.
void PRINT_LAYERS_E11(int IU, const Array<double, 3>& A, int J, int K);
/// The same tables for every grid type, grid type 50 included (the trapping dump).
void PRINT_LAYERS_E11_B(int IU, const Array<double, 3>& A, int J, int K);
/// The same tables, for every grid type, of column K of the two-index array A, which it allocates
/// itself when A holds nothing (NBM rows, one column, zeros); an A already allocated keeps its values.
/// A column K outside A stops the run (no routine calls it).
void PRINT_LAYERS_E11_C(int IU, Array<double, 2>& A, int K);
/// Node-layer tables of the column C of a nodal array ((NX+1)(NY+1)(NZ+1) nodes) in E14.5E4 fields;
/// stops the run on a grid type other than 31.
void PRINT_NODAL_ARRAY(int IU, const Array<double, 2>& D, int C);
/// The same layout over the cells of the grid, cell (i,j,l) the row IBLK(i,j,l) of the column C of
/// a per-cell array (the stresses); stops the run on a grid type other than 31.
void print_cell_layers(int IU, const Array<double, 2>& D, int C);

// The phase-pair print buffer, column 2 of PCAP.
/// PCAP(n, 2) = the value of the phase pair (I, J) in the column of SRC that holds it, for every block
/// n whose phase-state code holds the pair; 0 in the other blocks and for a pair not in the table.
void PHASE_PAIR_SELECT(int I, int J, const Array<double, 2>& SRC);
/// Column 2 of PCAP back to 0 for blocks 1..NB.
void clear_pair_buffer();

struct PhasePair {
  int i;
  int j;
};
/// The phase pairs whose capillary-pressure and interfacial-tension tables the table and contour
/// reports print, in print order, from the print flags PRTFLG; returns their number (0 to 5).
int report_phase_pairs(PhasePair pairs[5]);

// Shared conversions.
/// TRCONC(n, p, t) = TRCONC2(n, p, t) in the output unit of tracer t (IUNIT 1: ppm; 2: times DENMAS /
/// LITPERFT3; 3: times DENMAS / CM3PERFT3) for phases 1..NP, tracers 1..NCTR and blocks 1..NB; the
/// entries of a tracer of any other unit are left as they are.
void tracer_conc_to_output_units();
/// The phase-state code IPHIND of every block from the presence flags IPHASE: the digits of the
/// phases present, 1, 2, 3 and (NP >= 4) the last phase NP counted as 4.
void rebuild_phase_codes();
/// With the aquifer option: the CO2 mass of every block and phase, PRTBUF(n, p) = PMOLES x 44 x 0.4536 x
/// x(CO2) / 1000 [tonnes] (a mole fraction below 1e-12 counted as 0), and its sums PRTBUFP(p).
void fill_co2_amounts();
/// With the aquifer option, CO2 tonnes in the aqueous phases (1 and 2) and in the gas phase (3) of
/// PRTBUFP, each with its volume in BCF.
struct Co2Totals {
  double aqueous_ton, aqueous_bcf, gas_ton, gas_bcf;
};
Co2Totals co2_totals();

// Small shared pieces.
/// The values A(1.., J, K) of a three-index per-block array, stored one after the other.
inline const double* slice_of(const Array<double, 3>& A, int J, int K) {
  return A.data() +
         (std::size_t(K - 1) * std::size_t(A.extent(2)) + std::size_t(J - 1)) * std::size_t(A.extent(1));
}
/// The values A(1.., C) of a two-index per-block array.
inline const double* column_of(const Array<double, 2>& A, int C) {
  return A.data() + std::size_t(C - 1) * std::size_t(A.extent(1));
}
/// The flag of row r of a print table with `count` rows in use; a row beyond them has every flag 0.
int row_flag(const Array<int, 1>& flags, int r, int count);
/// The flags of the TABLE row under the cursor NXTPR (all 0 once every row has been used; the
/// geomechanics flags 0 without geomechanics).
struct TableRowFlags {
  int P, SAT, IND, OMFR, PMFR, PRO, RATES, EDISP, ESTRS;
};
TableRowFlags due_table_row();
/// Half h (1 or 2) of an 8-character name, as the layouts print it (A4, A4).
std::string_view name_half(const FixedString<8>& s, int h);
/// The first four characters of an 8-character name once its leading blanks are shifted out (an
/// all-blank name gives four blanks): the short names of the post-processor vectors.
std::string short_name4(std::string_view name8);
/// n in one character below 10, else in two (asterisks from 100 on), as the post-processor names
/// number wells and completions.
std::string one_or_two_digits(int n);
/// A(i, j), or 0 for a column j beyond the array's second extent (a phase slot not allocated).
double slot_or_zero(const Array<double, 2>& A, int i, int j);
/// A(j), or 0 for j beyond the array's extent.
double slot_or_zero(const Array<double, 1>& A, int j);
/// The report banner on unit IU: 21 dashes, the edition label and BANNER, 21 dashes, then the title.
void write_report_banner(int IU);

/// The well section of the table report: per well its location, completion pressures, producing ratios
/// and surface rates, component rates per completion and their sum, produced tracer concentrations.
void write_table_well_section();

// Contour sections (unit 10).
/// One per-block section of the values table of NBM rows: the phase identifier of phase INDEX (INDEX <
/// 5) or the phase-pair identifier of pair code INDEX, the second dummy identifier, the title and the
/// column of CODE (1 saturation ... 10 CO2 in the inactive aqueous phase).
void CON_SECTION(const Array<double, 2>& VALUES, int INDEX, int CODE);
/// Overall mole fraction of component J.
void CON_OVERALL_MOLFR(int J);
/// Mole fraction of component J in phase P (J = NC + 1: the water fraction XWAQ).
void CON_PHASE_MOLFR(int P, int J);
/// Concentration of tracer T in phase P, in its output unit (TRCONC).
void CON_TRACER_CONC(int P, int T);
/// Adsorbed amount of tracer T (MODE 1), else the polymer permeability-reduction factor.
void CON_POLY_TRADS(int T, int MODE);

/// The trapping dump on TEST.TRP: pressure, saturations, capillary or trapping numbers, residual
/// saturations, relative permeabilities and end points, normalised saturations, interfacial tensions
/// and the foam factor, as grid tables. No step of the run calls it.
void PRINT_TRAPPING();

}  // namespace mrx
