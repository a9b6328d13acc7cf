// SATINIT: the first saturations of the hydrocarbon phases at a new start, and at every start the
// phase, component and component-in-phase presence flags of every block.
#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/grid.hpp"
#include "data/runcontrol.hpp"
#include "data/unit_numbers.hpp"
#include "input/input.hpp"

namespace mrx {

void SATINIT() {
  auto& SAT = BLOCKSTATE.SAT;
  auto& IPHASE = BLOCKSTATE.IPHASE;
  auto& IZPRES = BLOCKSTATE.IZPRES;
  auto& IXPRES = BLOCKSTATE.IXPRES;
  auto& BWORK1 = BLOCKSTATE.BWORK1;
  auto& BWORK2 = BLOCKSTATE.BWORK2;
  const auto& PHMFR = BLOCKSTATE.PHMFR;
  const auto& DENM = BLOCKSTATE.DENM;
  const auto& OMFR = BLOCKSTATE.OMFR;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10;

  // The last phase takes the rest of the pore space, so there must be a hydrocarbon phase besides water.
  if (NP < 2) {
    write_fmt(ECHO_UNIT,
              "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE SATINIT DUE TO' 1X "
              "'FEWER THAN TWO PHASES' / 9X 'NP' / 7X I4",
              NP);
    stop_run();
  }

  if (RUNCONTROL.ISTART == 1) {
    // Split the hydrocarbon pore space among the phases in proportion to their molar volumes.
    for (int p = 2; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) SAT(n, p) = 0.0;
    for (int n = 1; n <= NB; ++n) {
      BWORK1(n) = 0.0;
      BWORK2(n) = 0.0;
    }
    for (int p = 2; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n)
        if (DENM(n, p) > EPS10) BWORK1(n) = BWORK1(n) + PHMFR(n, p) / DENM(n, p);
    // A block whose phases carry no moles has no molar volume to share: its phases before the last
    // keep 0 and the last takes all of 1 - Sw.
    for (int p = 2; p <= NP - 1; ++p)
      for (int n = 1; n <= NB; ++n)
        if (DENM(n, p) > EPS10 && BWORK1(n) > 0.0)
          SAT(n, p) = (1.0 - SAT(n, 1)) * PHMFR(n, p) / (DENM(n, p) * BWORK1(n));
    for (int p = 2; p <= NP - 1; ++p)
      for (int n = 1; n <= NB; ++n) BWORK2(n) = BWORK2(n) + SAT(n, p);
    for (int n = 1; n <= NB; ++n) SAT(n, NP) = (1.0 - SAT(n, 1)) - BWORK2(n);
  }

  // Phase presence; saturations below the threshold are cleaned to zero.
  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) {
      IPHASE(n, p) = 1;
      if (SAT(n, p) < EPS10) {
        IPHASE(n, p) = 0;
        SAT(n, p) = 0.0;
      }
    }
  // Component presence.
  for (int i = 1; i <= NC; ++i)
    for (int n = 1; n <= NB; ++n) IZPRES(n, i) = OMFR(n, i) < EPS10 ? 0 : 1;
  // Component presence in each hydrocarbon phase.
  for (int i = 1; i <= NC; ++i)
    for (int p = 2; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) IXPRES(n, p, i) = (IPHASE(n, p) && IZPRES(n, i)) ? 1 : 0;
}

}  // namespace mrx
