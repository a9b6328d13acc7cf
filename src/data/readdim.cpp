#include "data/readdim.hpp"

#include <cmath>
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

[[noreturn]] void refuse(const std::string& reason) {
  stop_run(" ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READDIM DUE TO\n " + reason);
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

}  // namespace

void READDIM() {
  auto& S = SIZES;
  int& IGEOM = GRID.IGEOM;
  int IGEOMREC = 0;

  open_unit(DIMENSION_UNIT, "INPUT.DAT", Status::Old);
  ListReader& R = reader(DIMENSION_UNIT);
  IGEOM = 0;

  R.skip_lines(HEAD_LINES);
  R.read("NXM NYM NZM NPM NCM NCMT NWM IRDVAR IGEOMREC IRESTYP", S.NXM, S.NYM, S.NZM, S.NPM, S.NCM, S.NCMT,
         S.NWM, S.IRDVAR, IGEOMREC, OUTPUTCTL.IRESTYP);
  // Phase names and print flags exist for four phases only.
  if (S.NPM > MAX_PHASES)
    refuse("NPM GREATER THAN " + std::to_string(MAX_PHASES) + ": NPM = " + std::to_string(S.NPM));

  if (IGEOMREC == 1) {
    skip_group_head(R);
    R.read("IGEOM NBM", IGEOM, S.NBM);
  }
  if (S.NCMT == 0) S.NCMT = 1;
  if (OUTPUTCTL.IRESTYP > 0) OUTPUTCTL.IRESTYP = 2;

  skip_group_head(R);
  S.NBCM = 1;
  R.read("MAXNZM NPRM NPFM NCTM NHSM NPRPERMM NDIMX2", S.MAXNZM, S.NPRM, S.NPFM, S.NCTM, S.NHSM, S.NPRPERMM,
         S.NDIMX2);
  // The Cartesian pressure assembly writes seven coefficients per row.
  if (!is_mesh_matrix(IGEOM) && S.MAXNZM < CARTESIAN_ROW_WIDTH)
    refuse("MAXNZM LESS THAN " + std::to_string(CARTESIAN_ROW_WIDTH) + " FOR A CARTESIAN GRID: MAXNZM = " +
           std::to_string(S.MAXNZM) + ", IGEOM = " + std::to_string(IGEOM));

  const int box = S.NXM * S.NYM * S.NZM;
  if (!is_mesh_block_count(IGEOM)) S.NBM = box;
  S.NDIM_A2 = 2;
  S.NNODM = (S.NXM + 1) * (S.NYM + 1) * (S.NZM + 1);
  S.NBPM1 = S.NBM * (S.NPM - 1);
  S.NBB = S.NBCM * S.NBM;
  S.NC2M = 2 * S.NCM;
  S.NCM1 = S.NCM + 1;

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
  S.NPCM = (S.NPM - 1) * S.NCM;

  // The component reader passes over exactly the lines read here.
  S.dimension_lines = R.line();
  close_unit(DIMENSION_UNIT);

  set_constants();
  OUTPUTCTL.IS3INIT = 0;
}

}  // namespace mrx
