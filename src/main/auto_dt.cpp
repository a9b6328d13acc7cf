// Automatic step size: the last step scaled by the ratio of a target change to the largest change of
// the last step, for saturations, pressure, volume balance, component moles and tracers, and the
// stability limit of the explicit composition step from the last step's flows.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "main/main.hpp"

namespace mrx {

namespace {

constexpr double EPS10 = 1e-10;
/// Largest saturation or relative pressure change below which the criterion does not limit the step:
/// 1e-4 in single precision.
const double SMALL_CHANGE = sp(1e-4);

/// Largest entry of the first n values of v (0 for n < 1).
double max_of(const Array<double, 1>& v, int n) {
  double m = 0.0;
  for (int i = 1; i <= n; ++i) m = std::max(m, v(i));
  return m;
}

/// Share of a block's moles (a tracer: of its largest amount in any block) below which an amount
/// running out does not hold the step. An amount below it changes neither the phase behaviour nor the
/// balances of the block when it runs out: the floor of the component update ends it at EPS10. Far
/// below it, under the composition floor 1e-8 of the overall mole fractions, the flash sees the
/// component at that floor whatever the block holds, so the rate that drains it is not its own and
/// would take half of what is left at every step, down to DTMIN.
constexpr double TRACE_SHARE = 1e-6;

/// What an amount is measured against to tell whether it matters: the block's whole amount over the
/// columns (component moles), or the column's largest amount in any block (a tracer, whose units are
/// its own).
enum class TraceScale { Block, Column };

/// DMFACT times the shortest time in which a block would run out of an amount at its rate of change.
/// Only amounts that are running out (a rate below -EPS10), above `floor` and at least TRACE_SHARE of
/// their scale limit it: a growing amount never runs out, and a trace does no harm when it does.
/// `total` receives the block sums of TraceScale::Block.
double exhaustion_limit(const Array<double, 2>& amount, const Array<double, 2>& rate, int count, double limit,
                        double floor, TraceScale scale, Array<double, 1>& total) {
  const auto& RC = RUNCONTROL;
  const int NB = GRID.NB;
  if (scale == TraceScale::Block) {
    for (int i = 1; i <= NB; ++i) total(i) = 0.0;
    for (int k = 1; k <= count; ++k)
      for (int i = 1; i <= NB; ++i) total(i) += std::max(0.0, amount(i, k));
  }
  for (int k = 1; k <= count; ++k) {
    double largest = 0.0;
    if (scale == TraceScale::Column)
      for (int i = 1; i <= NB; ++i) largest = std::max(largest, amount(i, k));
    for (int i = 1; i <= NB; ++i) {
      const double least = TRACE_SHARE * (scale == TraceScale::Block ? total(i) : largest);
      if (rate(i, k) < -EPS10 && amount(i, k) > floor && amount(i, k) >= least)
        limit = std::min(limit, RC.DMFACT * amount(i, k) / -rate(i, k));
    }
  }
  return limit;
}

/// How many times the volume a block passed in a step, vol_out DT / PV (its outflow over the step in
/// units of its pore volume), its flow can move one of its saturations by. A phase flowing out moves it
/// by at most the outflow, a phase flowing in by at most the inflow, which is the outflow in a block
/// whose fluid volume holds and more in one that fills as its pressure rises; twice the outflow leaves
/// that room. A larger change is not the flow's.
constexpr double FLOW_SATURATION_REACH = 2.0;

}  // namespace

void phase_split_flips(Array<double, 1>& flipped, Array<double, 1>& largest) {
  const auto& B = BLOCKSTATE;
  const auto& SAT = B.SAT;
  const auto& DSAT = B.DSAT;
  const auto& PV = B.PV;
  const auto& out = B.vol_out;
  const double DT = RUNCONTROL.DT, DSLIM = RUNCONTROL.DSLIM;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int i = 1; i <= NB; ++i) {
    flipped(i) = 0.0;
    largest(i) = 0.0;
  }
  for (int j = 2; j <= NP; ++j)
    for (int i = 1; i <= NB; ++i) {
      if (DSAT(i, j) != 0.0 && (SAT(i, j) == 0.0 || SAT(i, j) - DSAT(i, j) == 0.0)) flipped(i) = 1.0;
      largest(i) = std::max(largest(i), std::fabs(DSAT(i, j)));
    }
  for (int i = 1; i <= NB; ++i) {
    const double reach = PV(i) > 0.0 ? FLOW_SATURATION_REACH * out(i) * DT / PV(i) : 0.0;
    if (!(largest(i) > DSLIM && largest(i) > reach)) flipped(i) = 0.0;
  }
}

void AUTO_DT() {
  auto& RC = RUNCONTROL;
  auto& B = BLOCKSTATE;
  const auto& DSAT = B.DSAT;
  const auto& DPRES = B.DPRES;
  const auto& PRES = B.PRES;
  const auto& VT = B.VT;
  const auto& PV = B.PV;
  auto& BWORK1 = B.BWORK1;
  auto& BWORK2 = B.BWORK2;
  auto& BWORK3 = B.BWORK3;
  const int NB = GRID.NB;
  const int NP = COMPONENTS.NP;
  const int IFLAGT = TRACERS.IFLAGT;

  // Saturation: the largest change of any phase in any block, but for the hydrocarbon phases of a
  // block whose phase split flipped over the step (BWORK3 1).
  double DSMAX = 0.0;
  phase_split_flips(BWORK3, BWORK2);
  for (int j = 1; j <= NP; ++j) {
    for (int i = 1; i <= NB; ++i) BWORK1(i) = j > 1 && BWORK3(i) != 0.0 ? 0.0 : std::fabs(DSAT(i, j));
    DSMAX = std::max(DSMAX, max_of(BWORK1, NB));
  }
  const double DTSAT = DSMAX < SMALL_CHANGE ? RC.DTMAX : RC.DT * RC.DSLIM / DSMAX;

  // Pressure: the largest relative change (a block without pressure does not count).
  for (int i = 1; i <= NB; ++i) BWORK2(i) = PRES(i) != 0.0 ? std::fabs(DPRES(i) / PRES(i)) : 0.0;
  const double DPMAX = max_of(BWORK2, NB);
  const double DTPRES = DPMAX < SMALL_CHANGE ? RC.DTMAX : RC.DT * RC.DPLIM / DPMAX;

  // Volume balance: the largest relative difference of fluid and pore volume (a block without pore
  // volume does not count).
  for (int i = 1; i <= NB; ++i) BWORK3(i) = PV(i) != 0.0 ? std::fabs((VT(i) - PV(i)) / PV(i)) : 0.0;
  const double DVMAX = max_of(BWORK3, NB);
  const double DTVOL = DVMAX < EPS10 ? RC.DTMAX : RC.DT * RC.DVLIM / DVMAX;

  // Component moles and tracers: the share DMFACT of the time to exhaustion. A component amount that
  // the floor of the component update holds at EPS10 (to its rounding, so just above it) holds no moles
  // of its own and does not limit the step: its rate is the floor's, the whole amount over the last
  // step, and would hold every later step near zero. The update itself takes only amounts of at least
  // twice EPS10 to limit its step.
  const double DTMOLE =
      exhaustion_limit(B.TNK, B.DTNK, COMPONENTS.NC1, RC.DTMAX, 2.0 * EPS10, TraceScale::Block, BWORK1);
  double DTMOLT = 0.0;
  if (IFLAGT == 1)
    DTMOLT = exhaustion_limit(TRACERS.TRTOT, TRACERS.DTRTOT, TRACERS.NCTR, RC.DTMAX, EPS10,
                              TraceScale::Column, BWORK1);

  // Stability of the explicit composition step.
  RC.dt_stable = stable_step();

  double limit = std::min({RC.DTMAX, DTSAT, DTPRES, DTVOL, DTMOLE, RC.dt_stable});
  if (IFLAGT != 0) limit = std::min(limit, DTMOLT);
  RC.dt_tracer = DTMOLT;
  RC.DTSUGG = std::max(smallest_step(RC), limit);

  if (IFLAGT != 0) {
    write_fmt(DET_UNIT, "(8(1X,E12.4))", RC.TIME, RC.PVINJ, RC.DTSUGG, DTSAT, DTPRES, DTVOL, DTMOLE, DTMOLT);
  } else {
    write_fmt(DET_UNIT, "(8(1X,E12.4))", RC.TIME, RC.PVINJ, RC.DTSUGG, DTSAT, DTPRES, DTVOL, DTMOLE);
  }
}

}  // namespace mrx
