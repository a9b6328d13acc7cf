// The end of a time step: pore volumes injected, the TABLE, PROFILE and CONTOUR reports at their print
// times, the print-selection flags, the tracer material balance, the history and store records.
#include <string>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "main/run_control.hpp"
#include "output/output.hpp"

namespace mrx {

namespace {

constexpr double EPS10 = 1e-10;
/// Phase-state code of a block holding only the aqueous and gas phases.
constexpr int AQUEOUS_GAS_ONLY = 13;

double table_clock() {
  return OUTPUTCTL.IPV == 0 ? RUNCONTROL.TIME : RUNCONTROL.PVINJ;
}

/// Phase p present in block n (flag bit 0); phases beyond the phase limit are absent.
bool present(int n, int p) {
  const auto& IPHASE = BLOCKSTATE.IPHASE;
  return p <= IPHASE.extent(2) && is_set(IPHASE(n, p));
}

/// Store file with the history files that go with it.
void write_store() {
  WRITE_STORE();
  print_history_when_doubled();
  if (OUTPUTCTL.IRESTYP == 2) S3_WRITE_HISTORY();
}

constexpr const char* TRACER_BALANCE_COLUMNS =
    "   COMPONENT     CUMULATIVE INJECTION    CUMULATIVE PRODUCTION     CURRENTLY IN PLACE    "
    "ORIGINALLY IN PLACE     PERCENT ERROR";
constexpr const char* TRACER_BALANCE_RULES =
    "   ---------     --------------------    ---------------------     ------------------    "
    "-------------------     -------------";
constexpr const char* TRACER_BALANCE_ROW = "(4X,A8,6X,E15.7,9X,E15.7,10X,E15.7,8X,E15.7,9X,G10.3)";

}  // namespace

void pore_volumes_injected() {
  auto& RC = RUNCONTROL;
  const auto& W = WELLS;
  float S = 0.0f;
  for (int i = 1; i <= W.NW; ++i)
    if (W.IWTYPE(i) > 0) S = float(double(S) + W.QWTOT(i));
  const double PVINIT = BALANCE.PVINIT;
  RC.DTPV = PVINIT != 0.0 ? double(S) * RC.DT / PVINIT : 0.0;
  RC.PVINJ += RC.DTPV;
}

bool print_row_due(int next, int count, const Array<double, 1>& times) {
  return count > 0 && next <= count && print_row_reached(table_clock(), times(next));
}

void print_time_reports() {
  auto& O = OUTPUTCTL;
  if (print_row_due(O.NXTPR, O.NPR, O.TPR)) {
    build_print_flags();
    PRINT_TABLE();
    if (O.IRESTYP == 2) S3_WRITE_TABLE();
    PRINT_MOLBAL();
    if (TRACERS.IFLAGT == 1) write_tracer_balance();
    O.NXTPR += 1;
  }
  if (print_row_due(O.NXTPF, O.NPF, O.TPF)) {
    PRINT_PROFILE();
    O.NXTPF += 1;
  }
  if (print_row_due(O.NXTCT, O.NCT, O.TCT)) {
    PRINT_CONTOUR();
    O.NXTCT += 1;
  }
}

void build_print_flags() {
  auto& F = RUNCONTROL.PRTFLG;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const int NB = GRID.NB;
  for (int k = 1; k <= 5; ++k) F(k) = 0;
  if (!(RELPERM.ICAP == 1 || RELPERM.ICPRES > 0)) {
    F(6) = 0;
    F(7) = 0;
    return;
  }
  // Capillary pressure in use: which phase-pair tables the printers need.
  F(1) = 1;
  bool gas = false, fourth = false, without_oil = false, with_oil = false;
  for (int n = 1; n <= NB; ++n) {
    if (present(n, 3)) gas = true;
    if (present(n, 4)) fourth = true;
    if (present(n, 2))
      with_oil = true;
    else
      without_oil = true;
  }
  if (COMPONENTS.NP > 3 && fourth) F(4) = 1;
  F(6) = without_oil ? 1 : 0;
  F(7) = with_oil ? 1 : 0;
  if (F(4) == 1 && gas) {
    F(5) = 1;
  } else if (gas) {
    F(2) = 1;
  }
  F(3) = 0;
  if (F(2) == 1)
    for (int n = 1; n <= NB; ++n)
      if (IPHIND(n) == AQUEOUS_GAS_ONLY) F(3) = 1;
}

void write_tracer_balance() {
  auto& T = TRACERS;
  for (int t = 1; t <= T.NCTR; ++t) {
    const double d = T.TRNETP(t) + T.TRINPL(t) + T.TRDECAY(t) - T.TRORIG(t);
    T.TRBALERR(t) = T.TRCUMI(t) > EPS10 ? 100.0 * d / T.TRCUMI(t) : d;
  }
  write_line(TAB_UNIT, "");
  write_line(TAB_UNIT, "");
  write_line(TAB_UNIT, " TRACER MATERIAL BALANCE ERROR:");
  write_line(TAB_UNIT, "");
  write_line(TAB_UNIT, TRACER_BALANCE_COLUMNS);
  write_line(TAB_UNIT, TRACER_BALANCE_RULES);
  for (int t = 1; t <= T.NCTR; ++t)
    write_fmt(TAB_UNIT, TRACER_BALANCE_ROW, T.NAMET(t), T.TRCUMI(t), T.TRCUMP(t), T.TRINPL(t), T.TRORIG(t),
              T.TRBALERR(t));
}

bool history_due(MainLocalState& L) {
  const int NHSSKIP = OUTPUTCTL.NHSSKIP;
  if (NHSSKIP < 2) return true;
  L.NHSCNT += 1;
  return L.NHSCNT == 1 || L.NHSCNT % NHSSKIP == 0 || table_clock() + EPS10 > RUNCONTROL.TM;
}

bool store_due(MainLocalState& L) {
  const auto& RC = RUNCONTROL;
  if (RC.ISTORE != 1) return false;
  L.NSTCNT += 1;
  // At the store frequency, and at the segment end unless the frequency has just written one.
  const int r = L.NSTCNT % RC.NSTSKIP;
  return r == 0 || (table_clock() + EPS10 > RC.TM && GRID.INUG == 0);
}

void history_and_store(MainLocalState& L) {
  if (history_due(L)) HIST_RECORD();
  if (store_due(L)) write_store();
}

}  // namespace mrx
