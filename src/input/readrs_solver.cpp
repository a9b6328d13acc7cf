// READRS, pressure-solver controls: the method record, the relative precision of 64-bit reals, and
// the iteration record of the iterative package.
#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/band_width.hpp"
#include "data/constants.hpp"
#include "data/grid.hpp"
#include "data/sizes.hpp"
#include "data/solver.hpp"
#include "data/unit_numbers.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr const char* ELEMENT_GRID_SOLVER_NOTE =
    "1X 'IPRESS =' I3 ' DOES NOT APPLY ON GRID TYPE IGEOM =' I3 ': ITS PRESSURE EQUATION IS SOLVED ON "
    "COMPRESSED ROWS'";

[[noreturn]] void refuse_solver_for_grid(int IPRESS, int IGEOM, const char* needs) {
  readrs_error_head("A PRESSURE SOLVER THAT DOES NOT SERVE THE GRID TYPE");
  write_fmt(ECHO_UNIT, "5X 'IPRESS' 6X 'IGEOM' / 9X I2 8X I3 / 1X A", IPRESS, IGEOM, needs);
  stop_at_last_read();
}

/// The methods 1 to 6 exist; the direct methods take the matrix layout of their grid types, and the
/// band of the banded method must fit the MAXNZM columns of PCOEF.
void check_solver_method(int IPRESS) {
  const int IGEOM = GRID.IGEOM;
  readrs_require_range("IPRESS", IPRESS, 1, 6);
  // The element grids always solve their pressure equation on compressed rows (ILU(k) with BiCGSTAB),
  // whatever the method record selects: every method is accepted and the echo says once that the
  // choice does not apply.
  if (IGEOM == 20 || IGEOM == 30) {
    if (IPRESS != 1) write_fmt(ECHO_UNIT, ELEMENT_GRID_SOLVER_NOTE, IPRESS, IGEOM);
    return;
  }
  // Method 6 hands the iterative package no method at all: the pressures would never change, and the
  // run would go on with the wells and flows of its initial pressures. One block is solved by a
  // division whatever the method.
  if (IPRESS == 6 && GRID.NB > 1)
    refuse_solver_for_grid(IPRESS, IGEOM,
                           "IPRESS = 6 SOLVES NO PRESSURE EQUATION: CHOOSE 3, 4 OR 5 (ITERATIVE)");
  // On the corner-point grid IPRESS = 1 is the compressed-row solver of that grid.
  if (IPRESS == 1 && IGEOM != 50 && !(IGEOM >= 11 && IGEOM <= 13))
    refuse_solver_for_grid(IPRESS, IGEOM, "IPRESS = 1 (TRIDIAGONAL) NEEDS IGEOM = 11, 12 OR 13");
  if (IPRESS != 2) return;
  if (IGEOM != 21 && IGEOM != 22 && IGEOM != 23 && IGEOM != 31)
    refuse_solver_for_grid(IPRESS, IGEOM, "IPRESS = 2 (BANDED) NEEDS IGEOM = 21, 22, 23 OR 31");
  const int IBW = cartesian_band_width(IGEOM, GRID.NY, GRID.NZ);
  if (SIZES.MAXNZM < IBW) {
    readrs_error_head("INSUFFICIENT ARRAY SIZE FOR THE BANDED PRESSURE SOLVE");
    write_fmt(ECHO_UNIT,
              "5X 'MAXNZM' 8X 'IBW' / 6X I5 6X I5 / 1X 'MAXNZM MUST BE AT LEAST THE BAND WIDTH IBW'",
              SIZES.MAXNZM, IBW);
    stop_at_last_read();
  }
}

}  // namespace

void readrs_solver_controls(ListReader& deck) {
  auto& S = SOLVER;
  deck.skip_comments();
  deck.read("IPRESS IPREC METHSL OMEGA", S.IPRESS, S.IPREC, S.METHSL, S.OMEGA);
  write_fmt(ECHO_UNIT, "/ 5X 'IPRESS' 6X 'IPREC' 5X 'METHSL' 6X 'OMEGA' / 3( 9X I2 ) 7X F4.1", S.IPRESS,
            S.IPREC, S.METHSL, fitted(S.OMEGA));
  check_solver_method(S.IPRESS);
  // The iterative methods act only on these preconditioners and orders.
  if (S.IPRESS >= 3 && S.IPRESS <= 5) {
    readrs_require_range("IPREC", S.IPREC, 1, 4);
    readrs_require_range("METHSL", S.METHSL, 1, 3);
  }

  // Halve while 1 + SRELPR still differs from 1 in 64-bit arithmetic, then double: 2^-52. The sum is
  // stored as a 64-bit real before each comparison.
  const double ONE = CONSTANTS.ONE, HALF = CONSTANTS.HALF, TWO = CONSTANTS.TWO;
  double SRELPR = ONE;
  volatile double sum = 0.0;
  do {
    SRELPR = HALF * SRELPR;
    sum = ONE + SRELPR;
  } while (sum > ONE);
  S.SRELPR = TWO * SRELPR;

  deck.skip_comments();
  deck.read("ITMAX LEVLIT IDGTS NS1 NS2 ZETAIT", S.ITMAX, S.LEVLIT, S.IDGTS, S.NS1, S.NS2, S.ZETAIT);
  write_fmt(ECHO_UNIT,
            "/ 6X 'ITMAX' 5X 'LEVLIT' 6X 'IDGTS' 8X 'NS1' 8X 'NS2' 5X 'ZETAIT' 5X 'SRELPR' / "
            "6X I5 2( 9X I2 ) 2( 4X I7 ) 2( 2X E9.2 )",
            S.ITMAX, S.LEVLIT, S.IDGTS, S.NS1, S.NS2, S.ZETAIT, S.SRELPR);
  // ORTHOMIN keeps NS1 old directions in NS1 slots.
  if (S.IPRESS == 5 && S.NS1 < 1) readrs_refuse_value("NS1", S.NS1, "1 OR MORE");
}

}  // namespace mrx
