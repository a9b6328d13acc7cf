// Step size and the clock: the automatic proposal with its growth limit, the cuts to the print times
// and to the segment end, the halving after an indefinite Hessian, the end tests of a segment and the
// rule that decides between another step and the next segment.
#include <algorithm>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "main/run_control.hpp"

namespace mrx {

namespace {

/// Tolerance of the print-time, segment-end and injection tests.
constexpr double EPS10 = 1e-10;
/// STB per lb-mole of water: the single-precision constant 0.0513721 as the system holds it, widened
/// (the float next above the nearest float to 0.0513721).
constexpr double STB_PER_LBMOLE_WATER = 0.05137210339307785;

/// The clock of the print tables and the segment end: days, or pore volumes injected when IPV = 1.
double table_clock() {
  return OUTPUTCTL.IPV == 0 ? RUNCONTROL.TIME : RUNCONTROL.PVINJ;
}

/// The step s from T0 cut to end on the next row of one print table when the step reaches it
/// (single(T0 + s) >= T - EPS10, or > for the CONTOUR table). Only a row ahead of T0 cuts: a row that
/// the clock has already passed is printed at the end of this step and must not shorten it to nothing.
double cut_to_row(double T0, double s, int next, int count, const Array<double, 1>& times, bool strict) {
  if (next > count) return s;
  const double T = times(next);
  if (print_row_reached(T0, T)) return s;
  const double end = sp(T0 + s);
  const bool reached = strict ? end > T - EPS10 : end >= T - EPS10;
  return reached ? T - T0 : s;
}

/// The step s from T0 cut to the next TABLE, PROFILE and CONTOUR times, each test with the step that
/// the test before it left.
double cut_to_print_times(double T0, double s) {
  const auto& O = OUTPUTCTL;
  s = cut_to_row(T0, s, O.NXTPR, O.NPR, O.TPR, false);
  s = cut_to_row(T0, s, O.NXTPF, O.NPF, O.TPF, false);
  s = cut_to_row(T0, s, O.NXTCT, O.NCT, O.TCT, true);
  return s;
}

}  // namespace

void skip_print_rows_before_restart() {
  auto& O = OUTPUTCTL;
  const double x = table_clock();
  for (int i = 1; i <= O.NPR; ++i)
    if (print_row_reached(x, O.TPR(i))) O.NXTPR += 1;
  for (int i = 1; i <= O.NPF; ++i)
    if (print_row_reached(x, O.TPF(i))) O.NXTPF += 1;
  for (int i = 1; i <= O.NCT; ++i)
    if (print_row_reached(x, O.TCT(i))) O.NXTCT += 1;
}

void flash_method_switch(bool KIAUTO) {
  if (!KIAUTO) return;
  auto& RC = RUNCONTROL;
  auto& E = EOSOPTS;
  if (RC.NSTEP < 3) {
    E.KI = 0;
    E.IVECFL = 0;
  } else if (RC.KIFLAG == 1) {
    E.KI = 0;
    RC.KIFLAG = 0;
    E.IVECFL = 0;
  } else {
    E.KI = 2;
    E.IVECFL = 1;
  }
}

bool step_size_and_clock(MainLocalState& L) {
  auto& RC = RUNCONTROL;
  const auto& CUMINJ = BALANCE.CUMINJ;
  const double DT_IN = RC.DT;

  // Proposal: the automatic limits with at most twice the last step, never below DTMIN (nor above DTMAX
  // where a segment gives DTMIN above it); otherwise the segment's step (first step of a segment, or MDT
  // other than 1).
  // The stability limit of the explicit step counts a step when it cuts it below what the other
  // limits and the growth limit allow; on the first step of a segment it guards the segment's step.
  // The tracers' exhaustion limit counts the steps it cuts in the same way.
  const bool automatic = RC.MDT == 1 && !L.NEWSEG;
  double s = RC.DT;
  if (automatic) {
    const double DTOLD = RC.DT;
    AUTO_DT();
    const double g = sp(2.0 * DTOLD);
    s = std::max(smallest_step(RC), std::min(g, RC.DTSUGG));
    if (s == RC.dt_stable && RC.dt_stable < g && RC.dt_stable < RC.DTMAX) RC.stable_limited_steps += 1;
    if (TRACERS.IFLAGT != 0 && s == RC.dt_tracer && RC.dt_tracer < g && RC.dt_tracer < RC.DTMAX)
      RC.tracer_limited_steps += 1;
  } else if (RC.MDT == 1) {
    RC.dt_stable = stable_step();
    const double guarded = std::max(smallest_step(RC), RC.dt_stable);
    if (guarded < s) {
      s = guarded;
      RC.stable_limited_steps += 1;
    }
  }
  const bool days = OUTPUTCTL.IPV == 0;
  if (days && automatic) s = cut_to_print_times(RC.TIME, s);
  RC.DT = s;

  // Estimated injection at the end of the step from the rates of the injectors under molar-rate or
  // bottom-hole-pressure control.
  const int NC1 = COMPONENTS.NC1;
  float QHCINJ = 0.0f;
  float QWINJ = 0.0f;
  if (RC.IHCLIM > 0) {
    const auto& W = WELLS;
    for (int i = 1; i <= W.NW; ++i) {
      if (W.IWTYPE0(i) != 1 && W.IWTYPE0(i) != 2) continue;
      QWINJ = float(double(QWINJ) + W.QWCOMP(i, NC1));
      QHCINJ = float(double(QHCINJ) + W.QWCOMP(i, RC.IHCLIM));
    }
    L.HCINJEST = float(CUMINJ(RC.IHCLIM) + double(QHCINJ) * RC.DT);
  }
  L.WINJEST = float((CUMINJ(NC1) + RC.DT * double(QWINJ)) * STB_PER_LBMOLE_WATER);

  // Pore-volume mode: the clock runs by DT; the print times and the segment end are met by the tests
  // of the tables.
  if (!days) {
    RC.TIME += RC.DT;
    return true;
  }

  // Segment end: the time TM, or the step that reaches the cumulative-injection target. A target
  // already reached at the start of the step ends the segment without a step.
  const double T1 = RC.TIME + RC.DT;
  if (GRID.INUG == 0 || RC.IESOCF == 0) {
    if (RC.TM > T1) {
      RC.TIME = T1;
    } else {
      RC.DT = RC.TM - RC.TIME;
      RC.TIME = RC.TM;
    }
  } else if (RC.IESOCF == 1 || RC.IESOCF == 2) {
    const bool hc = RC.IESOCF == 1;
    const double target = hc ? RC.HCLIM : RC.H2OLIM;
    const double estimate = hc ? double(L.HCINJEST) : double(L.WINJEST);
    const double rate = hc ? double(QHCINJ) : double(QWINJ);
    if (target > estimate) {
      RC.TIME = T1;
    } else {
      const double left = hc ? RC.HCLIM - CUMINJ(RC.IHCLIM) : RC.H2OLIM / STB_PER_LBMOLE_WATER - CUMINJ(NC1);
      const double dt = rate > EPS10 ? left / rate : 0.0;
      if (!(dt > 0.0)) {
        RC.DT = DT_IN;
        return false;
      }
      RC.DT = dt;
      RC.TIME += RC.DT;
    }
  }
  return true;
}

void halve_step() {
  auto& RC = RUNCONTROL;
  RC.TIME -= RC.DT;
  RC.DT *= 0.5;
  if (OUTPUTCTL.IPV == 0) RC.DT = cut_to_print_times(RC.TIME, RC.DT);
  RC.TIME += RC.DT;
  RC.HALVE = 0;
}

int segment_end_test() {
  const auto& RC = RUNCONTROL;
  // An end record (TM <= 0 or DT <= 0), or the segment end already reached under the time criterion.
  if (RC.TM <= 0.0 || RC.DT <= 0.0) return 1;
  if (table_clock() + SEGMENT_END_TOLERANCE > RC.TM && (GRID.INUG == 0 || RC.IESOCF == 0)) return 1;
  if (RC.HCLIM <= 0.0 && RC.IESOCF == 1) return 2;
  if (RC.H2OLIM <= 0.0 && RC.IESOCF == 2) return 3;
  return 0;
}

bool step_again(const MainLocalState& L) {
  const auto& RC = RUNCONTROL;
  if (RC.IESOCF == 0) return !segment_time_reached(table_clock(), RC.TM);
  if (RC.IESOCF == 1) return RC.HCLIM > double(L.HCINJEST);
  if (RC.IESOCF == 2) return RC.H2OLIM > double(L.WINJEST);
  return false;
}

}  // namespace mrx
