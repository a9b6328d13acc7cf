// The fatal checks of ZCOMP and their reports, and its warning for negative aqueous amounts. While the
// main program can take the step again, a failed check throws StepFailed and writes nothing.
#include "transport/zcomp_checks.hpp"

#include <cmath>
#include <span>
#include <vector>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"

namespace mrx {

namespace {

/// The lowest admissible overall mole fraction: -1.0E-3 in single precision.
const double LOWEST_MOLE_FRACTION = -sp(1.0e-3);

/// The report head: an empty line and the banner; the message line follows, then the stop line.
constexpr const char* FMT_BANNER = "/ 1X '***** ERROR *****'";
constexpr const char* FMT_STOP_LINE =
    "1X '(STOP AT SUBROUTINE ZCOMP, MIGHT TRY USING A ' 'SMALLER TIME STEP)'";
/// A row block's values, five to a line.
constexpr const char* FMT_ROW_VALUES = "(1X,5E16.6)";

/// A line of the report, on the echo file and the console: the history report rewritten before the
/// stop ends the echo file's block, so the stop cannot copy it to the console itself.
template <class... Args>
void report(const char* format, const Args&... args) {
  write_fmt(ECHO_UNIT, format, args...);
  write_fmt(CONSOLE, format, args...);
}

/// One row block: the heading, then a(I,1..NC1), five values to a line. The values are gathered on
/// this stop path only.
void row_block(const char* heading, const Array<double, 2>& a, int I) {
  const int NC1 = COMPONENTS.NC1;
  std::vector<double> row(std::size_t(NC1 > 0 ? NC1 : 0));
  for (int k = 1; k <= NC1; ++k) row[std::size_t(k - 1)] = a(I, k);
  report("1X A", heading);
  report(FMT_ROW_VALUES, std::span<const double>(row));
}

/// After the report: the history report is rewritten, then the run stops without a text of its own.
[[noreturn]] void stop_after_report() {
  PRINT_HISTORY();
  stop_run();
}

}  // namespace

void check_provisional_amounts(int k, const Array<double, 1>& amount, bool aqueous) {
  const double TNKTOL = COMPONENTS.TNKTOL(k);
  if (!(TNKTOL > CONSTANTS.EPS10)) return;
  const int NB = GRID.NB;
  int I = 0;
  for (int i = 1; i <= NB; ++i)
    if (amount(i) < -TNKTOL) I = i;
  if (I == 0) return;
  if (RUNCONTROL.step_redo_armed) throw StepFailed{};

  // The reported amounts are those of the start of the step: nothing is updated yet.
  const auto& N = aqueous ? AQUEOUS.TNKW : BLOCKSTATE.TNK;
  const auto& R = aqueous ? AQUEOUS.DTNKW : BLOCKSTATE.DTNK;
  report(FMT_BANNER);
  if (aqueous)
    report("1X 'TNKW(' I4 ',' I2 ') = ' E20.10", I, k, N(I, k));
  else
    report("1X 'TNK(' I4 ',' I2 ') = ' E20.10", I, k, N(I, k));
  report(FMT_STOP_LINE);
  row_block(aqueous ? "TNKW(I,K)" : "TNK(I,K)", N, I);
  row_block(aqueous ? "DTNKW(I,K)" : "DTNK(I,K)", R, I);
  stop_after_report();
}

void check_hydrocarbon_totals(const Array<double, 1>& H) {
  const int NB = GRID.NB;
  const double EPS10 = CONSTANTS.EPS10;
  int I = 0;
  for (int i = 1; i <= NB; ++i)
    if (std::fabs(H(i)) < EPS10) I = i;
  if (I == 0) return;
  if (RUNCONTROL.step_redo_armed) throw StepFailed{};
  report(FMT_BANNER);
  report("1X 'TOTAL HYDROCARBON MOLES AT BLOCK ' I4 ' = ' E20.10", I, H(I));
  report(FMT_STOP_LINE);
  row_block("TNK(I,K)", BLOCKSTATE.TNK, I);
  stop_after_report();
}

void check_mole_fractions() {
  const auto& OMFR = BLOCKSTATE.OMFR;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  int I = 0, K = 0;
  for (int k = 1; k <= NC; ++k) {
    for (int i = 1; i <= NB; ++i) {
      if (OMFR(i, k) < LOWEST_MOLE_FRACTION) {
        I = i;
        K = k;
      }
    }
  }
  if (I == 0) return;
  if (RUNCONTROL.step_redo_armed) throw StepFailed{};
  report(FMT_BANNER);
  report("1X 'Z(' I4 ' , ' I2 ') = ' E20.10", I, K, OMFR(I, K));
  report(FMT_STOP_LINE);
  row_block("TNK(I,K)", BLOCKSTATE.TNK, I);
  stop_after_report();
}

void warn_negative_aqueous_amount(int i, int k) {
  write_fmt(SOL_UNIT,
            "' WARNING at sub ZCOMP called by HENRY ====' / ' TNKW at cell' I4 ' componet ' I2 ' < zero'", i,
            k);
}

}  // namespace mrx
