// TRACER_UNIT_FACTORS, the display concentrations of one tracer in phases 1 to 3 of every block, and
// TRACER_INIT_AMOUNTS, the start-of-run conversion of the initial display concentrations into stored
// phase concentrations and block amounts.
#include <algorithm>

#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "processes/tracer_display.hpp"

namespace mrx {

void TRACER_UNIT_FACTORS(int tracer, int& phase, Array<double, 1>& values) {
  const auto& TRCONC2 = TRACERS.TRCONC2;
  const auto& DENMAS = BLOCKSTATE.DENMAS;
  auto& W1 = BLOCKSTATE.BWORK1;
  auto& W2 = BLOCKSTATE.BWORK2;
  auto& W3 = BLOCKSTATE.BWORK3;
  const int NB = GRID.NB;
  const int unit = TRACERS.IUNIT(tracer);
  if (NB < 1) return;
  Array<double, 1>* const W[3] = {&W1, &W2, &W3};
  for (int p = 1; p <= 3; ++p) {
    auto& w = *W[p - 1];
    for (int n = 1; n <= NB; ++n) {
      const double c = TRCONC2(n, p, tracer);
      const double rho = DENMAS(n, p);
      w(n) = (c > 0.0 && rho > 0.0) ? c * tracer_display_factor(unit, rho) : 0.0;
    }
  }
  // values may be BWORK1 itself: each block's three concentrations are all formed above.
  for (int n = 1; n <= NB; ++n) values(n) = std::max({W1(n), W2(n), W3(n)});
  const double m = std::max({W1(NB), W2(NB), W3(NB)});
  phase = W3(NB) >= m ? 3 : W2(NB) >= m ? 2 : 1;
}

void TRACER_INIT_AMOUNTS() {
  auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  auto& TRTOT = T.TRTOT;
  auto& TRCONC2 = T.TRCONC2;
  const auto& DENMAS = B.DENMAS;
  const auto& SAT = B.SAT;
  const auto& VT = B.VT;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;

  // Every tracer is converted before any amount is formed.
  for (int t = 1; t <= NCTR; ++t) {
    const int p = tracer_phase(T.ITYPET(t));
    const int unit = T.IUNIT(t);
    for (int n = 1; n <= NB; ++n) {
      const double rho = DENMAS(n, p);
      if (TRTOT(n, t) > 0.0 && rho > 0.0) TRCONC2(n, p, t) = TRTOT(n, t) / tracer_display_factor(unit, rho);
      TRTOT(n, t) = 0.0;
    }
  }
  for (int t = 1; t <= NCTR; ++t) {
    for (int k = 1; k <= NP; ++k)
      for (int n = 1; n <= NB; ++n) TRTOT(n, t) += VT(n) * SAT(n, k) * DENMAS(n, k) * TRCONC2(n, k, t);
    double sum = 0.0;
    for (int n = 1; n <= NB; ++n) sum += TRTOT(n, t);
    T.TRORIG(t) = sum;
  }
}

}  // namespace mrx
