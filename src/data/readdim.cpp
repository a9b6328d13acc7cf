#include "data/readdim.hpp"

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/listread.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"

namespace mrx {

namespace {

/// The deck's title block and the comment lines before the first size record.
constexpr int HEAD_LINES = 34;
/// Phases the system knows by name and print flag (aqueous, oleic, gas, second liquid).
constexpr int MAX_PHASES = 4;
/// Columns of a Cartesian pressure-matrix row (x-, z-, y-, centre, y+, z+, x+).
constexpr int CARTESIAN_ROW_WIDTH = 7;

bool is_mesh_block_count(int igeom) {
  return igeom == 20 || igeom == 25 || igeom == 30;
}
/// Grid types whose pressure matrix is not the seven-diagonal Cartesian one.
bool is_mesh_matrix(int igeom) {
  return igeom == 20 || igeom == 30 || igeom == 50;
}

std::string error_block(const std::string& reason) {
  return " ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READDIM DUE TO\n " + reason;
}

[[noreturn]] void refuse(const std::string& reason) {
  stop_run(error_block(reason));
}

/// Refuses the limits of the record at `where`.
[[noreturn]] void refuse_at(const InputPlace& where, const std::string& reason) {
  stop_at(where, error_block(reason));
}

/// Products of limits, wide enough that no product of three 32-bit values overflows.
using Wide = __int128;

std::string wide_text(Wide v) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  std::string digits;
  for (; v != 0; v /= 10) digits.insert(digits.begin(), char('0' + int(negative ? -(v % 10) : v % 10)));
  return negative ? "-" + digits : digits;
}

/// An extent derived from the limits, stored in a 32-bit member and used as an array extent and index
/// bound: one outside the 32-bit range stops the run, naming its formula and its value.
int fitted_extent(Wide value, std::string_view formula, const InputPlace& where) {
  if (value < INT_MIN || value > INT_MAX)
    refuse_at(where, "ARRAY EXTENT " + std::string(formula) + " = " + wide_text(value) +
                         " DOES NOT FIT A 32-BIT ARRAY INDEX");
  return int(value);
}

/// The deck must be a file in the working directory.
void check_deck_file() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status("INPUT.DAT", ec);
  if (fs::is_directory(st)) refuse("INPUT.DAT IS A DIRECTORY");
  if (!fs::exists(st)) refuse("INPUT.DAT NOT FOUND IN " + fs::current_path(ec).string());
}

/// One group of the dimension section: a skipped line and a text line before its record.
void skip_group_head(ListReader& R) {
  R.skip_lines(1);
  R.read_title();
}

void set_first_constants() {
  auto& K = CONSTANTS;
  K.P05B = 0.05;
  K.C5EM5 = 5e-5;
  K.TINY30 = 1e-30;
}

}  // namespace

void set_constants() {
  constexpr double PI = 3.14159265358979323846;
  auto& K = CONSTANTS;
  K.EPS8 = 1e-8;
  K.ZERO = 0.0;
  K.EPS3 = 0.001;
  K.C0P01 = 0.01;
  K.P05 = 0.05;
  K.P7F = sp(0.7);
  K.ONE = 1.0;
  K.TWO = 2.0;
  K.THREE = 3.0;
  K.FOUR = 4.0;
  K.P9 = 0.9;
  K.P11 = 0.11;
  K.HALF = 0.5;
  K.THIRD = 1.0 / 3.0;
  K.P2 = 0.2;
  K.SIXTHD = 1.0 / 6.0;
  K.NINTH = 1.0 / 9.0;
  K.QUART = 0.25;
  K.P99999 = 0.99999;
  K.P95 = 0.95;
  K.P99 = 0.99;
  K.HUNDRED = 100.0;
  K.RGAS = sp(10.732);
  K.TENTH = 0.1;
  K.C00195F = sp(0.00195);
  K.C199F = sp(1.99);
  K.C500 = 500.0;
  K.C537 = sp(5.37);
  K.P999 = 0.999;
  K.SQRT2F = sp(std::sqrt(2.0));
  K.RSQRT8F = sp(1.0 / (2.0 * std::sqrt(2.0)));
  K.THOUSAND = 1000.0;
  K.ZEROB = 0.0;
  K.ONEB = 1.0;
  K.TWOB = 2.0;
  K.THREEB = 3.0;
  K.THIRDB = 1.0 / 3.0;
  K.C1BY27 = 1.0 / 27.0;
  K.SIXTHS = sp(1.0 / 6.0);
  K.TWOPI3F = sp(2.0 * PI / 3.0);
  K.FOURPI3F = sp(4.0 * PI / 3.0);
  K.TWOTHIRDF = sp(2.0 / 3.0);
  K.ONEC = 1.0;
  K.HENCA = 1.435563e23;
  K.HENCB = -5.115;
  K.HENCC = 7.8756476;
  K.HENCD = -6869.5;
  K.HENCE = 0.0;
  K.PCWATER = 217.6;
  K.TCWATER = 647.3;
  K.MWWATER = 18.015;
  K.RGAS2 = sp(10.732);
  K.EPS10 = 1e-10;
  K.EPS3B = 0.001;
  K.EPS8B = 1e-8;
  K.EPS10B = 1e-10;
  K.EPS11 = 1e-11;
  K.EPS12 = 1e-12;
  K.NEPS10 = -1e-10;
  K.NEPS12 = -1e-12;
  K.SQRT2 = std::sqrt(2.0);
  K.PPM = 1e6;
  K.LITPERFT3 = sp(28.316847);
  K.CM3PERFT3 = sp(28316.847);
  K.FT3PERBBL = sp(5.6146);
}

void READDIM() {
  auto& S = SIZES;
  int& IGEOM = GRID.IGEOM;
  int IGEOMREC = 0;

  check_deck_file();
  open_unit(DIMENSION_UNIT, "INPUT.DAT", Status::Old);
  ListReader& R = reader(DIMENSION_UNIT);
  IGEOM = 0;

  R.skip_lines(HEAD_LINES);
  R.read("NXM NYM NZM NPM NCM NCMT NWM IRDVAR IGEOMREC IRESTYP", S.NXM, S.NYM, S.NZM, S.NPM, S.NCM, S.NCMT,
         S.NWM, S.IRDVAR, IGEOMREC, OUTPUTCTL.IRESTYP);
  const InputPlace limits_record = R.record_place();
  // Phase names and print flags exist for four phases only.
  if (S.NPM > MAX_PHASES)
    refuse_at(limits_record,
              "NPM GREATER THAN " + std::to_string(MAX_PHASES) + ": NPM = " + std::to_string(S.NPM));

  InputPlace block_count_record = limits_record;
  if (IGEOMREC == 1) {
    skip_group_head(R);
    R.read("IGEOM NBM", IGEOM, S.NBM);
    if (is_mesh_block_count(IGEOM)) block_count_record = R.record_place();
  }
  if (S.NCMT == 0) S.NCMT = 1;
  if (OUTPUTCTL.IRESTYP > 0) OUTPUTCTL.IRESTYP = 2;

  skip_group_head(R);
  S.NBCM = 1;
  R.read("MAXNZM NPRM NPFM NCTM NHSM NPRPERMM NDIMX2", S.MAXNZM, S.NPRM, S.NPFM, S.NCTM, S.NHSM, S.NPRPERMM,
         S.NDIMX2);
  // The Cartesian pressure assembly writes seven coefficients per row.
  if (!is_mesh_matrix(IGEOM) && S.MAXNZM < CARTESIAN_ROW_WIDTH)
    stop_at_last_read(error_block("MAXNZM LESS THAN " + std::to_string(CARTESIAN_ROW_WIDTH) +
                                  " FOR A CARTESIAN GRID: MAXNZM = " + std::to_string(S.MAXNZM) +
                                  ", IGEOM = " + std::to_string(IGEOM)));

  // Every extent derived from the limits, in 64 bits or more; the corner-point lattice of the limits
  // (ALLOC_NODE_GRID) takes the node and cell counts of one layer too.
  const Wide NXM = S.NXM, NYM = S.NYM, NZM = S.NZM, NPM = S.NPM, NCM = S.NCM;
  const InputPlace& L = limits_record;
  const int box = fitted_extent(NXM * NYM * NZM, "NXM*NYM*NZM", L);
  fitted_extent(NXM * NYM, "NXM*NYM", L);
  fitted_extent(NXM + 1, "NXM+1", L);
  fitted_extent(NYM + 1, "NYM+1", L);
  fitted_extent(NZM + 1, "NZM+1", L);
  fitted_extent((NXM + 1) * (NYM + 1), "(NXM+1)*(NYM+1)", L);
  if (!is_mesh_block_count(IGEOM)) S.NBM = box;
  S.NDIM_A2 = 2;
  S.NNODM = fitted_extent((NXM + 1) * (NYM + 1) * (NZM + 1), "(NXM+1)*(NYM+1)*(NZM+1)", L);
  S.NBPM1 = fitted_extent(Wide(S.NBM) * (NPM - 1), "NBM*(NPM-1)", block_count_record);
  S.NBB = S.NBCM * S.NBM;
  S.NC2M = fitted_extent(2 * NCM, "2*NCM", L);
  S.NCM1 = fitted_extent(NCM + 1, "NCM+1", L);
  const int NPCM = fitted_extent((NPM - 1) * NCM, "(NPM-1)*NCM", L);

  if (IGEOM == 20) {
    S.NLAYM = 1;
  } else if (IGEOM == 25 || IGEOM == 30) {
    skip_group_head(R);
    R.read("NLAYM", S.NLAYM);
  } else {
    S.NLAYM = box;
  }

  set_first_constants();
  S.NDIM_A3 = 3;
  S.NDIM_A10 = 10;
  S.NDIM_A30 = 30;
  S.NDIM_A12 = 12;
  S.NDIM_A30B = 30;
  S.NDIM_A20 = 20;

  skip_group_head(R);
  R.read("INQUA INCON INVEL NOSWTM", S.INQUA, S.INCON, S.INVEL, S.NOSWTM);
  S.NPCM = NPCM;

  // The component reader passes over exactly the lines read here.
  S.dimension_lines = R.line();
  close_unit(DIMENSION_UNIT);

  set_constants();
  OUTPUTCTL.IS3INIT = 0;
}

}  // namespace mrx
