// HIST_RECORD: appends one record of the current state to the history tables: times, component
// totals and recoveries, water totals, surface rates, ratios, average pressure, effluent fractions,
// tracer totals and concentrations, completion pressures and producer rates.
#include <algorithm>
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"

namespace mrx {

namespace {

constexpr double EPS10 = 1e-10;
/// Standard cubic feet per lb-mole of gas, 379.69 in single precision.
const double SCF_PER_MOLE = sp(379.69);
/// Cubic feet per barrel of the water totals, 5.615 in single precision (not FT3PERBBL).
const double WATER_FT3_PER_BBL = sp(5.615);

bool producer(int w) {
  return WELLS.IWTYPE(w) < 0;
}

/// The warning of the first record that finds every slot taken; later ones are refused silently.
void refuse_record() {
  auto& O = OUTPUTCTL;
  O.hist_refused += 1;
  if (O.hist_refused > 1) return;
  const std::string text =
      " THE HISTORY TABLES ARE FULL (NHSM = " + std::to_string(SIZES.NHSM) +
      " RECORDS): NO FURTHER HISTORY RECORD IS KEPT FROM TIME =" + format_text("E13.6", RUNCONTROL.TIME) +
      " DAYS ON";
  for (int unit : {ECHO_UNIT, CONSOLE}) {
    write_line(unit, " ***** WARNING *****");
    write_line(unit, text);
  }
}

void record_components(int N) {
  auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  const auto& BA = BALANCE;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1, NW = W.NW;
  for (int i = 1; i <= NC; ++i) {
    double q = 0.0;
    for (int j = 1; j <= NW; ++j) {
      const int type = W.IWTYPE(j);
      if (type == 1 || type == 2 || type == 4) q += W.QWCOMP(j, i);
    }
    O.HCINJR(i, N) = SCF_PER_MOLE * q;
  }
  for (int i = 1; i <= NC; ++i) {
    O.HCUMINJ(i, N) = BA.CUMINJ(i);
    O.HCUMPRO(i, N) = BA.CUMPRO(i);
    const double rec = BA.CUMORIG(i) > EPS10 ? BA.CUMPRO(i) / BA.CUMORIG(i) : 0.0;
    O.HCREC(i, N) = std::min(1.0, rec);
  }
  const double f = 1.0 / (WATER_FT3_PER_BBL * ROCKFLUID.DENSWS);
  O.HWCUMINJ(N) = BA.CUMINJ(NC1) * f;
  O.HWCUMPRO(N) = BA.CUMPRO(NC1) * f;
}

void record_field_rates(int N) {
  auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  const auto& BA = BALANCE;
  const int NW = W.NW, NC = COMPONENTS.NC;
  const int nph = std::min(3, SIZES.NPM);
  // Producing ratios: the mean of the producers' ratios that are not 0.
  double gor = 0.0, wor = 0.0;
  int producers = 0;
  for (int j = 1; j <= NW; ++j) {
    if (!producer(j)) continue;
    ++producers;
    if (W.WORW(j) > EPS10) wor += W.WORW(j);
    if (W.GORW(j) > EPS10) gor += W.GORW(j);
  }
  O.HWOR(N) = producers > 0 ? wor / producers : 0.0;
  O.HGOR(N) = producers > 0 ? gor / producers : 0.0;
  for (int p = 1; p <= nph; ++p) {
    double q = 0.0;
    for (int j = 1; j <= NW; ++j)
      if (producer(j)) q += W.QWPH(j, p);
    O.HRATEPH(p, N) = q;
    O.HCUMPPH(p, N) = BA.CUMPPH(p);
  }
  if (BA.OOIP > EPS10) {
    O.HOILREC(N) = -BA.CUMPPH(2) / BA.OOIP;
    SOLVER.HOILRECA(N) = -BA.CUMOILADJ / BA.OOIP;
  }
  // Effluent mole fractions of the produced hydrocarbon stream, over the reference concentrations.
  double total = 0.0;
  for (int i = 1; i <= NC; ++i) {
    double q = 0.0;
    for (int j = 1; j <= NW; ++j)
      if (producer(j) && W.QWCOMP(j, i) < 0.0) q += -W.QWCOMP(j, i);
    O.HEFFL(i, N) = q;
    total += q;
  }
  const double scale = total > EPS10 ? 1.0 / total : 0.0;
  for (int i = 1; i <= NC; ++i) O.HEFFL(i, N) = O.HEFFL(i, N) * scale * O.CREF(i);
  // Pore-volume-weighted average pressure.
  const auto& PV = BLOCKSTATE.PV;
  const auto& PRES = BLOCKSTATE.PRES;
  double pp = 0.0, pv = 0.0;
  for (int b = 1; b <= GRID.NB; ++b) {
    pp += PV(b) * PRES(b);
    pv += PV(b);
  }
  O.HPAVG(N) = pp / pv;
}

/// Tracer concentrations of the producers' surface streams, by the unit of each tracer.
void record_tracer_concentrations(int N) {
  auto& O = OUTPUTCTL;
  auto& T = TRACERS;
  const auto& W = WELLS;
  const auto& RF = ROCKFLUID;
  const auto& K = CONSTANTS;
  const int NW = W.NW, NCTR = T.NCTR, NP = COMPONENTS.NP;
  Array<double, 3>* const conc[3] = {&O.HTRCONC1, &O.HTRCONC2, &O.HTRCONC3};
  const Array<double, 2>* const rate[3] = {&T.TRPROD1, &T.TRPROD2, &T.TRPROD3};
  for (int j = 1; j <= NW; ++j) {
    for (int k = 1; k <= NCTR; ++k)
      for (auto* c : conc) (*c)(j, k, N) = 0.0;
    if (NP < 1 || !producer(j)) continue;
    T.DENMASW(j, 1) = RF.DENSWS * RF.MW * (1.0 + (RF.PSTD - RF.PW) * RF.CW);
    for (int p = 1; p <= std::min(NP, 3); ++p) {
      double q = W.QWPH(j, p);
      if (p <= 2) q *= K.FT3PERBBL;
      if (!(q < -EPS10)) continue;
      for (int k = 1; k <= NCTR; ++k) {
        const double m = (*rate[p - 1])(j, k);
        double c = 0.0;
        switch (T.IUNIT(k)) {
          case 1:
            c = K.PPM * m / (q * T.DENMASW(j, p));
            break;
          case 2:
            c = m / (q * K.LITPERFT3);
            break;
          case 3:
            c = m / (q * K.CM3PERFT3);
            break;
          default:
            continue;
        }
        (*conc[p - 1])(j, k, N) = c;
      }
    }
  }
}

void record_wells(int N) {
  auto& O = OUTPUTCTL;
  const auto& W = WELLS;
  const int NW = W.NW;
  const int nph = std::min(3, SIZES.NPM);
  for (int j = 1; j <= NW; ++j) {
    const CompletionRange r = recorded_completions(j);
    for (int l = r.first; l <= r.last; ++l) O.HPWCL(j, l, N) = W.PWCLEQ(j, l);
  }
  for (int p = 1; p <= nph; ++p)
    for (int j = 1; j <= NW; ++j) {
      const int type = W.IWTYPE(j);
      if (type == -1 || type == -2) O.HWRATEPH(j, p, N) = -W.QWPH(j, p);
      if (type == -4) O.HWRATEPH(j, p, N) = W.QWPH(j, p);
    }
}

}  // namespace

void HIST_RECORD() {
  auto& O = OUTPUTCTL;
  const auto& RC = RUNCONTROL;
  const auto& T = TRACERS;
  if (O.NHIST >= SIZES.NHSM) {
    refuse_record();
    return;
  }
  const int N = ++O.NHIST;
  O.HTIME(1, N) = RC.TIME;
  O.HTIME(2, N) = RC.DT;
  O.HTIME(3, N) = RC.PVINJ;
  O.HTIME(4, N) = RC.DTPV;
  record_components(N);
  record_field_rates(N);
  if (T.IFLAGT == 1 && T.NCTR > 0)
    for (int k = 1; k <= T.NCTR; ++k) {
      O.HTRCUMP(k, N) = T.TRCUMP(k) >= EPS10 ? T.TRCUMP(k) : 0.0;
      O.HTRCUMI(k, N) = T.TRCUMI(k);
    }
  if (WELLS.NW == 0) return;
  if (T.IFLAGT == 1) record_tracer_concentrations(N);
  record_wells(N);
}

}  // namespace mrx
