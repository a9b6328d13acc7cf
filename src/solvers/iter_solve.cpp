// ITER_SOLVE: the one entry of the iterative package. It fills the parameter records from the deck,
// prepares the transformed system (PREP), runs the method of the code (1 BCG, 2 BCGS, 3 ORTHOMIN, 99
// nothing) on the workspace allocated at start-up and returns the iterate to PRES (SOLVE_BACKTRANS).
// A solve that solved nothing (a zero pivot, a short workspace) stops the run; one that stopped at the
// iteration limit, by a breakdown or by stagnation keeps its iterate and is counted, and the end of the
// run names the counts.
#include <algorithm>
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "solvers/iter_package.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

constexpr int NO_SOLVE = 99;

/// The error block of a solve that left the old pressures, on the console and "TEST.ECH", then the stop.
[[noreturn]] void stop_unsolved(int METHOD, int IER) {
  const char* reason = IER == -1 ? "INSUFFICIENT WORKSPACE" : "ZERO PIVOT IN FACTOR";
  stop_run(
      format_text("1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ITER_SOLVE DUE TO' / "
                  "1X A ': THE PRESSURE EQUATION IS NOT SOLVED' / "
                  "5X 'METHOD' 6X 'IPREC' 7X 'STEP' 4X 'TIME(DAYS)' / 7X A4 I11 I11 1X E13.6",
                  reason, iter_method_name(METHOD), SOLVER.IPREC, RUNCONTROL.NSTEP + 1, RUNCONTROL.TIME));
}

}  // namespace

const char* iter_method_name(int METHOD) {
  switch (METHOD) {
    case 1:
      return "BCG";
    case 2:
      return "BCGS";
    case 3:
      return "OMIN";
    default:
      return "NONE";
  }
}

void fill_solver_records(Array<int, 1>& IPARM, Array<double, 1>& RPARM) {
  const auto& S = SOLVER;
  IPARM.fill(0);
  RPARM.fill(0.0);
  SOLVER_DEFAULTS(IPARM, RPARM);
  IPARM(1) = S.ITMAX;
  IPARM(2) = S.LEVLIT;
  IPARM(4) = S.IDGTS;
  IPARM(5) = S.NS1;
  IPARM(6) = S.NS2;
  RPARM(1) = S.ZETAIT;
}

void ITER_SOLVE(int N, int METHOD) {
  auto& S = SOLVER;
  auto& IPARM = S.IPARM;
  auto& RPARM = S.RPARM;
  S.NWKSP = int(S.WKSP.size());
  fill_solver_records(IPARM, RPARM);
  int IER = 0;
  if (METHOD == NO_SOLVE) return;
  // A solve of the same system carried on beyond ITMAX from the iterate of the unconverged solve: PREP
  // takes its initial guess from PRES.
  if (S.carry_limit > 0) {
    std::copy_n(S.carry_iterate.data(), N, BLOCKSTATE.PRES.data());
    IPARM(1) = S.carry_limit;
    S.carry_limit = 0;
  }

  // The messages of the preparation follow the output level of this solve, the first one included.
  S.LEVEL = IPARM(2);
  PREP(N, IER);
  if (IER < 0) stop_unsolved(METHOD, IER);

  const RVec SOLW = vec(S.SOLW, N), WKSP{S.WKSP.data(), S.NWKSP};
  const CVec RHSW = vec(S.RHSW, N);
  if (METHOD == 1) BCG(N, SOLW, RHSW, WKSP, S.NWKSP, IPARM, RPARM, IER);
  if (METHOD == 2) BCGS(N, SOLW, RHSW, WKSP, S.NWKSP, IPARM, RPARM, IER);
  if (METHOD == 3) OMIN(N, SOLW, RHSW, WKSP, S.NWKSP, IPARM, RPARM, IER);
  if (IER == -1) stop_unsolved(METHOD, IER);

  SOLVE_BACKTRANS(N);
  S.last_method = METHOD;
  S.last_ier = IER;
  S.last_iterations = IPARM(1);
  S.last_relres = S.RELRES;
  // The iterate of a solve that did not converge, for a redo of its step that carries it on.
  if ((IER == 1 || IER == -2) && S.carry_iterate.size() >= std::size_t(N))
    std::copy_n(BLOCKSTATE.PRES.data(), N, S.carry_iterate.data());
  if (IER == 1) ++S.iter_unconverged;
  if (IER == -2) ++S.iter_breakdowns;
  if (IER == -3) ++S.iter_stagnations;
}

namespace {
void write_console_and_echo(const std::string& line) {
  write_line(CONSOLE, line);
  write_line(ECHO_UNIT, line);
}
}  // namespace

void write_iter_failure_counts() {
  const auto& S = SOLVER;
  if (S.iter_unconverged != 0 || S.iter_breakdowns != 0 || S.iter_stagnations != 0) {
    const std::string line = format_text(
        "1X '*** ITERATIVE PRESSURE SOLVES NOT CONVERGED:' I6 ' AT ITMAX,' I6 ' BROKEN DOWN,' I6 "
        "' GONE TO SLEEP ***'",
        S.iter_unconverged, S.iter_breakdowns, S.iter_stagnations);
    write_console_and_echo(line);
  }
  if (S.bicgstab_unconverged != 0 || S.gmres_unconverged != 0) {
    const std::string line = format_text(
        "1X '*** COMPRESSED-ROW SOLVES NOT CONVERGED:' I6 ' BICGSTAB AT 1000 ITERATIONS,' I6 "
        "' GMRES OUTSIDE ITS TOLERANCES ***'",
        S.bicgstab_unconverged, S.gmres_unconverged);
    write_console_and_echo(line);
  }
}

}  // namespace mrx
