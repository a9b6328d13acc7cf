// CPU timers and the reports of the end of the run: the statistics and timer values on TEST.FLA, the
// CPU report and the timer table TEST.CPUTIME.
#include <string>

#include "core/clock.hpp"
#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "main/run_control.hpp"

namespace mrx {

namespace {

constexpr int STATS_COUNT = 51;

constexpr const char* REPORT_VALUE = "(1X,A,F20.5)";
constexpr const char* REPORT_COUNT = "(1X,A,10X,I10)";

// Every count of the report covers the steps this run took, as its CPU times do: on a restart its own
// part, whose counts and those of the run that wrote the store add up to the continuous run's. The
// step count NSTEP that a restart carries on from its store is the run's, not this part's.

/// The steps this run took.
int steps_of_this_run() {
  return RUNCONTROL.NSTEP - RUNCONTROL.run_first_step;
}

/// The days the steps of this run covered.
double days_of_this_run() {
  return RUNCONTROL.TIME - RUNCONTROL.run_start_time;
}

void write_report(int unit, float T_tot, float T_user, float dt_avg, float c_avg) {
  const auto& T = TIMERS;
  write_line(unit, "");
  write_fmt(unit, REPORT_VALUE, "TOTAL CPU TIME (SEC)     = ", T_tot);
  write_fmt(unit, REPORT_VALUE, "TOTAL SOLVE TIME (S)     = ", T.SOLVETIME);
  write_fmt(unit, REPORT_VALUE, "COMPUTING TIME (SEC)     = ", T_user);
  write_fmt(unit, REPORT_COUNT, "TOTAL ITERATIONS         = ", steps_of_this_run());
  write_fmt(unit, REPORT_VALUE, "AVERAGE TIME STEP (DAYS) = ", dt_avg);
  write_line(unit, " AVERAGE CPU TIME (SEC) PER ");
  write_fmt(unit, "(1X,A,F20.10)", "TIME-STEP PER GRID BLOCK = ", c_avg);
  // The steps the stability limit of the explicit step shortened, those the tracers' exhaustion share
  // shortened and those whose tracer transport went in substeps, and the failed steps taken again at
  // half their size, on runs that had any.
  const auto& RC = RUNCONTROL;
  if (RC.stable_limited_steps > 0)
    write_fmt(unit, REPORT_COUNT, "STABILITY-LIMITED STEPS  = ", RC.stable_limited_steps);
  if (RC.tracer_limited_steps > 0)
    write_fmt(unit, REPORT_COUNT, "TRACER-LIMITED STEPS     = ", RC.tracer_limited_steps);
  if (RC.tracer_substepped_steps > 0)
    write_fmt(unit, REPORT_COUNT, "TRACER-SUBSTEPPED STEPS  = ", RC.tracer_substepped_steps);
  if (RC.halved_steps > 0) write_fmt(unit, REPORT_COUNT, "STEPS HALVED AND REDONE  = ", RC.halved_steps);
}

void write_poroelastic_times(int unit) {
  const auto& TIMER = TIMERS.TIMER;
  write_line(unit, "");
  write_fmt(unit, REPORT_VALUE, "TOTAL POROE TIME (SEC)          = ", TIMER(13));
  write_fmt(unit, REPORT_VALUE, "POROE INITIALIZAION TIME (SEC)  = ", TIMER(14));
  write_fmt(unit, REPORT_VALUE, "POROE AMG SOLVER TIME (SEC)     = ", TIMER(15));
}

}  // namespace

float cpu_time_sp() {
  return float(cpu_time());
}

void add_cpu_time(int k, float start) {
  TIMERS.TIMER(k) += double(cpu_time_sp()) - double(start);
}

void add_cpu_time(int k1, int k2, float start) {
  const double spent = double(cpu_time_sp()) - double(start);
  TIMERS.TIMER(k1) += spent;
  TIMERS.TIMER(k2) += spent;
}

void write_cpu_report() {
  const float T_tot = float(cpu_time());
  const float T_user = float(user_time());
  for (int i = 1; i <= STATS_COUNT; ++i) write_list(FLA_UNIT, TIMERS.STATS(i));

  const int steps = steps_of_this_run();
  const float dt_avg = steps > 0 ? float(days_of_this_run() / steps) : float(days_of_this_run());
  int n = steps * GRID.NB;
  if (n <= 0) n = GRID.NB;
  const float c_avg = T_user / float(n);
  for (int unit : {CPU_UNIT, CONSOLE, TAB_UNIT}) {
    if (unit != TAB_UNIT) write_line(unit, " " + std::string(48, '-'));
    write_report(unit, T_tot, T_user, dt_avg, c_avg);
  }
  if (GEOMECH.POROEON == 1)
    for (int unit : {CPU_UNIT, CONSOLE, TAB_UNIT, POROE_UNIT}) write_poroelastic_times(unit);
  write_list(TAB_UNIT);
}

void write_timer_table() {
  const auto& T = TIMERS;
  open_unit(CPUTIME_UNIT, "TEST.CPUTIME", Status::Unknown);
  for (int j = 1; j <= T.NTIMER; ++j) {
    write_line(CPUTIME_UNIT, "");
    write_fmt(CPUTIME_UNIT, "(1X,A35,5X,F12.6)", T.TIMERNAME(j), T.TIMER(j));
  }
  for (int j = 1; j <= T.NTIMER; ++j) write_list(FLA_UNIT, T.TIMER(j));
}

}  // namespace mrx
