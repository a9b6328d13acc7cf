// ITER_SOLVE: the one entry of the iterative package. It fills the parameter records from the deck,
// prepares the transformed system (PREP), runs the method of the code (1 BCG, 2 BCGS, 3 ORTHOMIN, 99
// nothing) on the workspace allocated at start-up and returns the iterate to PRES (SOLVE_BACKTRANS).
// A solve that solved nothing (a zero pivot, a short workspace) stops the run. One that stopped at the
// iteration limit, by a breakdown or by stagnation is counted and carried on from its last or its best
// iterate in further passes of the same method, to SOLVER.carry_on_factor times ITMAX iterations in all;
// the iterate it ends with is always finite, with a residual no larger than that of its initial guess.
// The end of the run names the counts.
#include <algorithm>
#include <limits>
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

namespace {

bool unconverged(int IER) {
  return IER == 1 || IER == -2 || IER == -3;
}

/// The method of the code on the system PREP made, from the iterate in SOLW.
void run_method(int N, int METHOD, int& IER) {
  auto& S = SOLVER;
  const RVec SOLW = vec(S.SOLW, N), WKSP{S.WKSP.data(), S.NWKSP};
  const CVec RHSW = vec(S.RHSW, N);
  if (METHOD == 1) BCG(N, SOLW, RHSW, WKSP, S.NWKSP, S.IPARM, S.RPARM, IER);
  if (METHOD == 2) BCGS(N, SOLW, RHSW, WKSP, S.NWKSP, S.IPARM, S.RPARM, IER);
  if (METHOD == 3) OMIN(N, SOLW, RHSW, WKSP, S.NWKSP, S.IPARM, S.RPARM, IER);
}

/// One more pass of the method from the iterate in SOLW, of at most LIMIT iterations; its status.
int carry_on_pass(int N, int METHOD, int LIMIT) {
  auto& S = SOLVER;
  fill_solver_records(S.IPARM, S.RPARM);
  S.IPARM(1) = LIMIT;
  int IER = 0;
  run_method(N, METHOD, IER);
  return IER;
}

/// |b^ - A^ y| / RHSNORM of the iterate y in SOLW, formed in the first N entries of the workspace.
double solw_relres(int N) {
  auto& S = SOLVER;
  return iterate_relres(N, vec(S.SOLW, N), {S.WKSP.data(), N});
}

/// An unconverged solve carried on, within the same system, to carry_on_factor x ITMAX iterations in all
/// (`iterations` of them taken already), while solve_goes_on says so: after each pass that ends
/// unconverged the next one starts from the better of the pass's last iterate and its iterate of smallest
/// residual, which the pass kept (the same iterate as the pass would reach again from its start), and
/// runs to the end of the budget. A solve that ends unconverged ends with its last iterate when that is
/// finite and its residual is no larger than that of the initial guess, else with the initial guess.
/// Returns the status of the last pass; `relres` receives the residual of the iterate the solve ends with.
int carry_on(int N, int METHOD, int IER, int& iterations, double& relres) {
  auto& S = SOLVER;
  const long budget = long(S.carry_on_factor) * long(S.ITMAX);
  const double initial = S.start_relres;
  const RVec SOLW = vec(S.SOLW, N);
  while (unconverged(IER)) {
    const GoesOn next = solve_goes_on(N, SOLW, iterations, false);
    if (next == GoesOn::Ends) break;
    // The last iterate is the one of smallest residual unless the pass kept another.
    if (next == GoesOn::FromBetter && !(solw_relres(N) <= S.best_relres) &&
        S.kept_iteration == S.best_iteration)
      VCOPY(N, vec(S.kept_iterate, N), SOLW);
    IER = carry_on_pass(N, METHOD, int(budget - iterations));
    iterations += S.IPARM(1);
    // A pass that broke down before its first update would do so again from the same start.
    if (S.IPARM(1) == 0) break;
  }
  if (!unconverged(IER)) {
    relres = S.RELRES;
    return IER;
  }
  relres = solw_relres(N);
  if (!(relres <= initial)) {
    initial_iterate(N);
    relres = initial;
  }
  return IER;
}

/// The iterations a solve may take in all when it is carried on.
int carry_on_budget() {
  const auto& S = SOLVER;
  return int(std::min(long(S.carry_on_factor) * long(S.ITMAX), long(std::numeric_limits<int>::max())));
}

}  // namespace

double iterate_relres(int N, CVec Y, RVec W) {
  PREC_APPLY(N, Y, W);
  VSUB(N, vec(SOLVER.RHSW, N), W);
  return VNORM2(N, W) / SOLVER.RHSNORM;
}

GoesOn solve_goes_on(int N, CVec Y, long iterations, bool first_pass_limit) {
  auto& S = SOLVER;
  if (S.carry_on_factor <= 1 || iterations >= long(S.carry_on_factor) * long(S.ITMAX)) return GoesOn::Ends;
  if (S.best_iteration != 0) return GoesOn::FromBetter;
  if (long(S.kept_iterate.size()) < N) return GoesOn::Ends;
  if (iterate_relres(N, Y, vec(S.kept_iterate, N)) <= S.best_relres) return GoesOn::FromLast;
  return first_pass_limit ? GoesOn::FirstPass : GoesOn::Ends;
}

void ITER_SOLVE(int N, int METHOD) {
  auto& S = SOLVER;
  auto& IPARM = S.IPARM;
  auto& RPARM = S.RPARM;
  S.NWKSP = int(S.WKSP.size());
  fill_solver_records(IPARM, RPARM);
  int IER = 0;
  if (METHOD == NO_SOLVE) return;

  // The messages of the preparation follow the output level of this solve, the first one included.
  S.LEVEL = IPARM(2);
  PREP(N, IER);
  if (IER < 0) stop_unsolved(METHOD, IER);

  // One message of the iteration limit a solve that goes on: told by its first pass.
  struct OneLimitMessage {
    OneLimitMessage() { SOLVER.itmax_told = false; }
    ~OneLimitMessage() { SOLVER.itmax_told = false; }
  };
  const OneLimitMessage one_limit_message;
  // Only the first pass may go on beyond ITMAX, also when it ends the solve by a stop.
  struct FirstPass {
    FirstPass() {
      SOLVER.first_pass_budget = SOLVER.carry_on_factor > 1 ? carry_on_budget() : 0;
      SOLVER.first_pass_went_on = false;
    }
    ~FirstPass() { SOLVER.first_pass_budget = 0; }
  };
  {
    const FirstPass first_pass;
    run_method(N, METHOD, IER);
  }
  if (IER == -1) stop_unsolved(METHOD, IER);
  int iterations = IPARM(1);
  double relres = S.RELRES;
  if (unconverged(IER) || S.first_pass_went_on) {
    // Counted by how the first ITMAX iterations ended.
    if (IER == 1 || S.first_pass_went_on) ++S.iter_unconverged;
    if (!S.first_pass_went_on && IER == -2) ++S.iter_breakdowns;
    if (!S.first_pass_went_on && IER == -3) ++S.iter_stagnations;
    IER = carry_on(N, METHOD, IER, iterations, relres);
    if (unconverged(IER)) ++S.iter_failed;
  }

  SOLVE_BACKTRANS(N);
  S.last_method = METHOD;
  S.last_ier = IER;
  S.last_iterations = iterations;
  S.last_relres = relres;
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
    // What carrying them on gave: each one still unconverged failed its attempt of a step.
    if (S.carry_on_factor > 1) {
      const int carried = S.iter_unconverged + S.iter_breakdowns + S.iter_stagnations;
      write_console_and_echo(format_text(
          "1X '*** CARRIED ON BEYOND ITMAX:' I6 ' CONVERGED,' I6 ' NOT CONVERGED IN' I3 ' TIMES ITMAX ***'",
          carried - S.iter_failed, S.iter_failed, S.carry_on_factor));
    }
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
