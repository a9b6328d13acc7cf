// READRS, pressure-solver controls: the method record, the relative precision of 64-bit reals, and
// the iteration record of the iterative package.
#include "core/format.hpp"
#include "input/readrs_stretches.hpp"
#include "data/constants.hpp"
#include "data/solver.hpp"

namespace mrx {

void readrs_solver_controls(ListReader& deck) {
  auto& S = SOLVER;
  skip_comments(deck);
  deck.read("IPRESS IPREC METHSL OMEGA", S.IPRESS, S.IPREC, S.METHSL, S.OMEGA);
  write_fmt(ECHO_UNIT, "/ 5X 'IPRESS' 6X 'IPREC' 5X 'METHSL' 6X 'OMEGA' / 3( 9X I2 ) 7X F4.1", S.IPRESS,
            S.IPREC, S.METHSL, S.OMEGA);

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

  skip_comments(deck);
  deck.read("ITMAX LEVLIT IDGTS NS1 NS2 ZETAIT", S.ITMAX, S.LEVLIT, S.IDGTS, S.NS1, S.NS2, S.ZETAIT);
  write_fmt(ECHO_UNIT,
            "/ 6X 'ITMAX' 5X 'LEVLIT' 6X 'IDGTS' 8X 'NS1' 8X 'NS2' 5X 'ZETAIT' 5X 'SRELPR' / "
            "6X I5 2( 9X I2 ) 2( 4X I7 ) 2( 2X E9.2 )",
            S.ITMAX, S.LEVLIT, S.IDGTS, S.NS1, S.NS2, S.ZETAIT, S.SRELPR);
}

}  // namespace mrx
