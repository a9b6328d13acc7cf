// The check of the state after each step: a pressure, an amount of a component, a saturation or a well
// rate that is not a finite number ends the run at once, naming the step, the block (or well) and the
// quantity, so no report is written from a state that has become NaN or infinite. One pass over the
// block arrays, nothing allocated unless the check fails.
#include <cmath>
#include <string>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "main/run_control.hpp"

namespace mrx {

namespace {

/// Block n as messages name it: its number, and on a lattice its cell (I,J,K).
std::string block_text(int n) {
  const auto& G = GRID;
  std::string s = "BLOCK " + std::to_string(n);
  const bool lattice = G.IGEOM != 20 && G.IGEOM != 30 && long(G.NX) * G.NY * G.NZ > 0;
  if (!lattice) return s;
  for (int K = 1; K <= G.NZ; ++K)
    for (int J = 1; J <= G.NY; ++J)
      for (int I = 1; I <= G.NX; ++I)
        if (G.IBLK(I, J, K) == n)
          return s + " (I,J,K) = (" + std::to_string(I) + "," + std::to_string(J) + "," + std::to_string(K) + ")";
  return s;
}

[[noreturn]] void refuse_state(const std::string& quantity, const std::string& where, double value) {
  write_line(ECHO_UNIT, "");
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, " PROGRAM STOPPED AT TIME STEP " + std::to_string(RUNCONTROL.NSTEP) + ", TIME " +
                            value_text(RUNCONTROL.TIME) + ", DUE TO A NON-FINITE " + quantity);
  write_line(ECHO_UNIT, " " + where + ": " + quantity + " = " + value_text(value));
  stop_run();
}

}  // namespace

void check_state_finite() {
  const auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  const int NB = GRID.NB;
  const int NP = COMPONENTS.NP;
  const int NC1 = COMPONENTS.NC1;
  // x * 0 is 0 for a finite x and NaN for an infinite or NaN x, so the sum is 0 exactly when every
  // value is finite (large finite values cannot overflow it); the search runs only on a fault.
  double sum = 0.0;
  for (int I = 1; I <= NB; ++I) sum += B.PRES(I) * 0.0;
  for (int K = 1; K <= NC1; ++K)
    for (int I = 1; I <= NB; ++I) sum += B.TNK(I, K) * 0.0;
  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I) sum += B.SAT(I, P) * 0.0;
  for (int K = 1; K <= NC1; ++K)
    for (int L = 1; L <= W.NW; ++L) sum += W.QWCOMP(L, K) * 0.0;
  if (sum == 0.0) return;

  for (int I = 1; I <= NB; ++I)
    if (!std::isfinite(B.PRES(I))) refuse_state("PRESSURE", block_text(I), B.PRES(I));
  for (int K = 1; K <= NC1; ++K)
    for (int I = 1; I <= NB; ++I)
      if (!std::isfinite(B.TNK(I, K)))
        refuse_state("AMOUNT OF COMPONENT " + std::to_string(K), block_text(I), B.TNK(I, K));
  for (int P = 1; P <= NP; ++P)
    for (int I = 1; I <= NB; ++I)
      if (!std::isfinite(B.SAT(I, P)))
        refuse_state("SATURATION OF PHASE " + std::to_string(P), block_text(I), B.SAT(I, P));
  for (int K = 1; K <= NC1; ++K)
    for (int L = 1; L <= W.NW; ++L)
      if (!std::isfinite(W.QWCOMP(L, K)))
        refuse_state("RATE OF COMPONENT " + std::to_string(K), "WELL " + std::to_string(L), W.QWCOMP(L, K));
}

}  // namespace mrx
