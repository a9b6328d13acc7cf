// The frame of the iterative package: the defaults of the parameter records (SOLVER_DEFAULTS), the
// working copies and the parameter echo (ECHALL), the error and warning reporter (ITER_ERROR), the line
// of each stopping test (ITER_REPORT) and the stagnation test of ORTHOMIN (CKCONV). Everything is
// written on the console, unit NOUT = 6.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/iter_package.hpp"

namespace mrx {

namespace {

/// Default stopping tolerance, a single-precision literal.
const double ZETA_DEFAULT = sp(1.0e-6);
/// Width of a message line of ITER_ERROR: the texts are blank-padded to it.
constexpr std::size_t MESSAGE_WIDTH = 80;

constexpr const char* IPARM_NAMES[6] = {"ITMAX ", "LEVEL ", "NOUT  ", "IDGTS ", "NS1   ", "NS2   "};
constexpr const char* RPARM_NAMES[4] = {"ZETA  ", "TIMIT ", "DIGIT1", "DIGIT2"};

/// The head of a message of ITER_ERROR: the banner of a fatal error or of a warning.
constexpr std::string_view FATAL_HEAD =
    "/ / 1X 60('*') / 1X 18('*') ' F A T A L    E R R O R ' 18('*') / 1X 60('*') /";
constexpr std::string_view WARNING_HEAD =
    "/ / 1X 60('*') / 1X 16('*') ' W A R N I N G    E R R O R ' 16('*') / 1X 60('*') /";

/// The message of a status code, or none.
const char* message_of(int IER) {
  switch (IER) {
    case 1:
      return "FAILURE TO CONVERGE IN ITMAX ITERATIONS";
    case 2:
      return "ZETA TOO SMALL";
    case 3:
      return "NEGATIVE PIVOT IN FACTOR";
    case -1:
      return "INSUFFICIENT WORKSPACE";
    case -2:
      return "ACCELERATION ALGORITHM BREAKS DOWN";
    case -3:
      return "ITERATIVE METHOD HAS GONE TO SLEEP";
    case -4:
      return "ZERO PIVOT IN FACTOR";
    default:
      return "";
  }
}

}  // namespace

void SOLVER_DEFAULTS(Array<int, 1>& IPARM, Array<double, 1>& RPARM) {
  IPARM(1) = 100;
  IPARM(2) = 0;
  IPARM(3) = CONSOLE;
  IPARM(4) = 0;
  IPARM(5) = 5;
  IPARM(6) = 1000000;
  RPARM(1) = ZETA_DEFAULT;
  RPARM(2) = 0.0;
  RPARM(3) = 0.0;
  RPARM(4) = 0.0;
}

void ECHALL(const Array<int, 1>& IPARM, const Array<double, 1>& RPARM, int ICALL, int& IER) {
  auto& S = SOLVER;
  if (ICALL == 1) {
    S.RELRES = 0.0;
    S.NITLIN = 0;
    S.ITMAX_W = IPARM(1);
    S.LEVEL = IPARM(2);
    S.NOUT = IPARM(3);
    S.IDGTS_W = IPARM(4);
    S.NS1_W = IPARM(5);
    S.NS2_W = IPARM(6);
    S.ZETA = RPARM(1);
    // The floor of the tolerance; the warning shows the value given.
    const double floor = CONSTANTS.C500 * S.SRELPR;
    if (floor > S.ZETA) {
      IER = 2;
      ITER_ERROR(2, "ECHALL");
      S.ZETA = floor;
    }
  }
  if (S.LEVEL < 3) return;
  write_fmt(CONSOLE, "/ 5X A /", ICALL == 1 ? "INITIAL ITERATIVE PARAMETERS" : "FINAL ITERATIVE PARAMETERS");
  for (int i = 1; i <= 6; ++i)
    write_fmt(CONSOLE, "10X 'IPARM(' I1 ') =' I15 4X '(' A ')'", i, IPARM(i), IPARM_NAMES[i - 1]);
  for (int i = 1; i <= 4; ++i)
    write_fmt(CONSOLE, "10X 'RPARM(' I1 ') =' E15.8 4X '(' A ')'", i, RPARM(i), RPARM_NAMES[i - 1]);
}

namespace {

/// The message block of ITER_ERROR; `more`, when not empty, is one line more before the closing stars.
void write_iter_message(int IER, const char* NAME, const std::string& more) {
  const auto& S = SOLVER;
  if (IER == 0 || (IER < 0 && S.LEVEL < 0) || (IER > 0 && S.LEVEL < 1)) return;
  const int NOUT = CONSOLE;
  write_fmt(NOUT, IER < 0 ? FATAL_HEAD : WARNING_HEAD);
  write_fmt(NOUT, "1X 'ROUTINE ' A", NAME);
  std::string message = message_of(IER);
  message.resize(MESSAGE_WIDTH, ' ');
  write_fmt(NOUT, "1X A", message);
  if (IER == 2) {
    const double SRELPR = S.SRELPR;
    write_fmt(NOUT,
              "1X 'RPARM(1) =' E10.3 ' (ZETA)' / 1X 'A VALUE THIS SMALL MAY HINDER CONVERGENCE' / "
              "1X 'SINCE MACHINE PRECISION SRELPR = ' E10.3 / 1X 'ZETA RESET TO ' E10.3",
              S.ZETA, SRELPR, CONSTANTS.C500 * SRELPR);
  }
  if (!more.empty()) write_fmt(NOUT, "1X A", more);
  write_fmt(NOUT, "/ 1X 60('*') /");
}

/// The message of a pass at its iteration limit, once a solve: the first pass of a solve that goes on
/// (solve_goes_on) says so, with the iterations the solve may take in all, and the solve writes no other
/// (neither at the end of that budget nor at the limit of a later pass); a solve that ends there is told
/// as before.
void report_iteration_limit(bool goes_on, const char* NAME) {
  auto& S = SOLVER;
  if (S.itmax_told) return;
  if (!goes_on) {
    write_iter_message(1, NAME, {});
    return;
  }
  S.itmax_told = true;
  write_iter_message(
      1, NAME, "THE SOLVE GOES ON, TO AT MOST " + std::to_string(S.first_pass_budget) + " ITERATIONS IN ALL");
}

}  // namespace

void ITER_ERROR(int IER, const char* NAME) {
  write_iter_message(IER, NAME, {});
}

void ITER_REPORT(int N, CVec Y) {
  const auto& S = SOLVER;
  const int NOUT = CONSOLE;
  if (S.NITLIN == 0)
    write_fmt(NOUT,
              "/ 5X 'INTERMEDIATE OUTPUT AFTER EACH ITERATION' / / ' ITERATION' 3X 'CONVERGENCE' / "
              "16X 'TEST' /");
  write_fmt(NOUT, "3X I5 3X E13.5", S.NITLIN, S.RELRES);
  if (S.LEVEL < 5) return;
  write_fmt(NOUT, "/ 3X 'ESTIMATE OF SOLUTION AT ITERATION ' I5", S.NITLIN);
  if (N > 0) write_fmt(NOUT, "1X 5G16.7", items(&Y(1), N));
  write_fmt(NOUT, "/ /");  // three blank lines
}

StopTest stopping_test(int N, CVec Y, double RNORM, const char* NAME, int& IER) {
  auto& S = SOLVER;
  S.RELRES = RNORM / S.RHSNORM;
  if (S.LEVEL >= 2) ITER_REPORT(N, Y);
  // A residual that is not a finite number ends the solve where it appears, as a breakdown: the iterate
  // of the same iteration is no longer finite either, and no later iteration mends it.
  if (!std::isfinite(S.RELRES)) {
    IER = -2;
    ITER_ERROR(-2, NAME);
    return StopTest::Breakdown;
  }
  if (S.ZETA > S.RELRES) return StopTest::Converged;
  // The residual the solve started from and the smallest one since, for carrying an unconverged solve on.
  if (S.NITLIN == 0) S.start_relres = S.RELRES;
  if (S.NITLIN == 0 || S.RELRES < S.best_relres) {
    S.best_relres = S.RELRES;
    S.best_iteration = S.NITLIN;
  }
  if (S.NITLIN < S.ITMAX_W) return StopTest::Go;
  // Only the first pass of a solve decides here: a later one reaches its limit at the end of the budget.
  const GoesOn next = S.first_pass_budget > 0 ? solve_goes_on(N, Y, S.NITLIN, true) : GoesOn::Ends;
  report_iteration_limit(next != GoesOn::Ends, NAME);
  if (next == GoesOn::FirstPass) {
    S.ITMAX_W = S.first_pass_budget;
    S.first_pass_went_on = true;
    return StopTest::Go;
  }
  IER = 1;
  S.ZETA = S.RELRES;
  return StopTest::Limit;
}

void CKCONV(int& IER) {
  auto& S = SOLVER;
  auto& H = S.ckconv_history;
  const int NHIST = SIZES.NDIM_A20;
  const double RELRES = S.RELRES;
  const int slot = S.NITLIN % NHIST + 1;
  H(slot) = RELRES;
  if (S.NITLIN < NHIST) return;
  // Stagnation unless some other recent value differs by more than the tolerance; a RELRES that is not
  // a number differs from nothing.
  const double tolerance = CONSTANTS.HUNDRED * S.SRELPR;
  bool moved = false;
  for (int i = 1; i <= NHIST; ++i)
    if (i != slot) moved |= std::fabs(H(i) - RELRES) / RELRES > tolerance;
  if (moved) return;
  IER = -3;
  ITER_ERROR(-3, "CKCONV");
}

}  // namespace mrx
