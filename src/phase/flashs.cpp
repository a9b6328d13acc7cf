// FLASHS: the hydrocarbon stream of well IWCUR split into surface oil (slot 2) and surface gas
// (slot 3) at the standard pressure and temperature, with the kernels of the block flash under the
// standard-condition selector 1. Results per well: PHMFRW, ZFACTW, XWELL and the mass densities
// DENMASW, the denser phase in the oil slot.
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_report.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr int ISTD = 1;            // standard-condition tables
constexpr double PRESENT = 1e-10;  // a stream fraction, amount, Z or density above this counts
constexpr double DENLIM = 1.0;     // a single surface phase lighter than this [lbm/ft3] is gas
const double C537 = sp(5.37);

/// Mass density MW PSTD / (RGAS2 TSTDR Z) of a surface phase [lbm/ft3].
double density_of(double mw, double z) {
  return mw * ROCKFLUID.PSTD / (CONSTANTS.RGAS2 * ROCKFLUID.TSTDR * z);
}

/// Molecular weight of workspace slot j.
double slot_mw(int j) {
  const auto& F = FLASHCTL;
  double mw = 0.0;
  for (int i = 1; i <= F.NCFL; ++i) mw += F.CMWFL(i) * F.XFL(j, i);
  return mw;
}

void fugacity() {
  int istd = ISTD;
  FUGACITY(istd);
}

/// Surface phases 2 and 3 of row w emptied.
void clear_row(int w) {
  auto& W = WELLS;
  const int NC = COMPONENTS.NC;
  for (int j = 2; j <= 3; ++j) {
    W.PHMFRW(w, j) = 0.0;
    W.ZFACTW(w, j) = 0.0;
    for (int k = 1; k <= NC; ++k) W.XWELL(w, j, k) = 0.0;
  }
}

/// Row w as one surface phase of the stream composition with factor z and density rho: gas when
/// rho is below DENLIM, else oil.
void store_one_phase(int w, double z, double rho) {
  auto& W = WELLS;
  auto& DEN = TRACERS.DENMASW;
  const int NC = COMPONENTS.NC;
  const int h = rho < DENLIM ? 3 : 2;
  const int o = 5 - h;
  DEN(w, h) = rho;
  DEN(w, o) = 0.0;
  W.PHMFRW(w, h) = 1.0;
  W.PHMFRW(w, o) = 0.0;
  W.ZFACTW(w, h) = z;
  W.ZFACTW(w, o) = 0.0;
  for (int k = 1; k <= NC; ++k) {
    W.XWELL(w, h, k) = W.ZWFEED(w, k);
    W.XWELL(w, o, k) = 0.0;
  }
  FLASHCTL.JPFIRST = h;
}

/// The single-phase result from workspace slot 2.
void single_phase(int w) {
  const auto& F = FLASHCTL;
  clear_row(w);
  store_one_phase(w, F.ZFL(2), density_of(slot_mw(2), F.ZFL(2)));
}

/// Records 4 to 11 of the surface-flash messages.
void write_message_body(int w) {
  const auto& W = WELLS;
  const int NC = COMPONENTS.NC;
  write_fmt(MES_UNIT, "1X 'TIME:' E20.12", RUNCONTROL.TIME);
  write_fmt(MES_UNIT, "1X 'WELL NO:' I5", w);
  write_fmt(MES_UNIT, "1X 'PRESSURE:' E20.12 ' (PSI)'", ROCKFLUID.PSTD);
  write_fmt(MES_UNIT, "1X 'TEMPERATURE:' E20.12 ' (F)'", ROCKFLUID.TFSTD);
  write_fmt(MES_UNIT, "1X 'OVERALL COMPOSITION:'");
  write_composition(MES_UNIT, NC, [&](int k) { return W.ZWFEED(w, k); });
  write_fmt(MES_UNIT, "1X 'CURRENT PHASE COMPOSITION VALUES:'");
  for (int j = 2; j <= 3; ++j) {
    write_fmt(MES_UNIT, "1X 'PHASE NO.:' I3", j);
    write_composition(MES_UNIT, NC, [&](int k) { return W.XWELL(w, j, k); });
  }
}

/// A flash that did not converge or whose kernels failed: the stream is stored as one phase of its
/// feed composition and the failure is reported.
void failed(int w) {
  auto& F = FLASHCTL;
  F.JPFIRST = F.JPLAST = 2;
  for (int i = 1; i <= F.NCFL; ++i) F.XFL(2, i) = F.ZFEED(i);
  fugacity();
  single_phase(w);
  write_fmt(MES_UNIT, "/ 1X '***** ERROR *****'");
  write_fmt(MES_UNIT, "1X 'FLASH CALCULATION DOES NOT CONVERGE' 1X '(SUBROUTINE FLASHS)'");
  write_message_body(w);
}

/// The result of a converged split (or of the split's last iterate).
void two_phase(int w) {
  auto& F = FLASHCTL;
  auto& W = WELLS;
  auto& DEN = TRACERS.DENMASW;
  clear_row(w);
  for (int j = 2; j <= 3; ++j) {
    if (!(F.BETAFL(j) > PRESENT)) continue;
    W.ZFACTW(w, j) = F.ZFL(j);
    W.PHMFRW(w, j) = F.BETAFL(j);
    for (int i = 1; i <= F.NCFL; ++i) W.XWELL(w, j, F.ICFL(i)) = F.XFL(j, i);
  }
  if (F.NPFL == 0) return;
  if (F.NPFL < 0) return failed(w);
  double rho[4] = {0.0, 0.0, 0.0, 0.0};
  for (int j = 2; j <= 3; ++j) rho[j] = F.ZFL(j) > PRESENT ? density_of(slot_mw(j), F.ZFL(j)) : 0.0;
  DEN(w, 2) = rho[2];
  const bool has2 = rho[2] > PRESENT, has3 = rho[3] > PRESENT;
  if (has2 && has3) {
    if (rho[3] > rho[2]) {
      // The denser phase goes to the oil slot.
      W.ZFACTW(w, 2) = F.ZFL(3);
      W.ZFACTW(w, 3) = F.ZFL(2);
      W.PHMFRW(w, 2) = F.BETAFL(3);
      W.PHMFRW(w, 3) = F.BETAFL(2);
      DEN(w, 2) = rho[3];
      DEN(w, 3) = rho[2];
      for (int i = 1; i <= F.NCFL; ++i) {
        W.XWELL(w, 2, F.ICFL(i)) = F.XFL(3, i);
        W.XWELL(w, 3, F.ICFL(i)) = F.XFL(2, i);
      }
    } else {
      DEN(w, 3) = rho[3];
    }
    return;
  }
  if (has2 || has3) {
    const int s = has2 ? 2 : 3;
    store_one_phase(w, F.ZFL(s), rho[s]);
    F.JPLAST = 5 - F.JPFIRST;
    return;
  }
  write_fmt(MES_UNIT, "/ 1X '***** ERROR *****'");
  write_fmt(MES_UNIT, "1X 'FLASH CALCULATION DOES NOT GIVE MEANINGFUL' 1X 'SOLUTION (SUBROUTINE FLASHS)'");
  write_message_body(w);
  write_fmt(MES_UNIT, "1X 'OIL AND GAS DENSITIES:'");
  write_fmt(MES_UNIT, FMT_COMPOSITION, rho[2], rho[3]);
  stop_run();
}

/// Compacts the stream components above 1e-10 into the flash workspace.
void compact(int w) {
  auto& F = FLASHCTL;
  const auto& C = COMPONENTS;
  int l = 0;
  for (int k = 1; k <= C.NC; ++k) {
    if (!(WELLS.ZWFEED(w, k) > PRESENT)) continue;
    ++l;
    F.ZFEED(l) = WELLS.ZWFEED(w, k);
    keep_component(l, k);
    F.CMWFL(l) = C.CMW(k);
  }
  F.NCFL = l;
  compact_tables();
}

}  // namespace

void FLASHS() {
  auto& F = FLASHCTL;
  const auto& W = WELLS;
  const int w = W.IWCUR;
  EOSOPTS.PFL = ROCKFLUID.PSTD;
  compact(w);
  const int n = F.NCFL;
  for (int i = 1; i <= n; ++i) F.XFL(2, i) = F.XFL(3, i) = F.ZFEED(i);
  F.BETAFL(2) = F.BETAFL(3) = 0.0;
  if (COMPONENTS.NCDIST == 1 || n == 1) {
    F.JPFIRST = F.JPLAST = 2;
    fugacity();
    return single_phase(w);
  }
  F.IRRFAIL = 0;
  F.IESTGV = 0;
  F.JPFIRST = 2;
  F.JPLAST = 3;
  F.NPFL = 1;

  // Starting K-values: the row's previous surface split, else Wilson's correlation.
  const bool previous_split = W.PHMFRW(w, 2) > PRESENT && W.PHMFRW(w, 3) > PRESENT;
  for (int i = 1; i <= n; ++i) {
    const int k = F.ICFL(i);
    if (previous_split) {
      const double x3 = W.XWELL(w, 3, k);
      F.KFL(3, i) = x3 > PRESENT ? W.XWELL(w, 2, k) / x3 : 1.0;
    } else {
      F.KFL(3, i) = (ROCKFLUID.PSTD / F.PCFL(i)) *
                    std::exp(-C537 * (1.0 + F.ACENFL(i)) * (1.0 - F.TCFL(i) / ROCKFLUID.TSTDR));
    }
  }
  double S1 = 0.0, S2 = 0.0;
  for (int i = 1; i <= n; ++i) {
    S1 += F.ZFEED(i) / F.KFL(3, i);
    S2 += F.ZFEED(i) * F.KFL(3, i);
  }

  bool from_estimate = false;
  if (S1 > 1.0 && S2 > 1.0) {
    // Two-phase estimate, kept when its Gibbs energy is below the feed's.
    F.JPLAST = 2;
    fugacity();
    const double g1 = slot_gibbs(2);
    F.JPLAST = 3;
    F.BETAFL(3) = W.PHMFRW(w, 3);
    F.NPFL = 2;
    RR_MULTI(ISTD);
    if (F.IERRFL == 1) return single_phase(w);
    if (F.IERRFL > 1) return failed(w);
    F.NPFL = 1;
    fugacity();
    if (g1 > F.BETAFL(2) * slot_gibbs(2) + F.BETAFL(3) * slot_gibbs(3)) {
      F.IESTGV = 1;
      F.NPFL = 2;
      from_estimate = true;
    } else {
      for (int i = 1; i <= n; ++i) F.XFL(2, i) = F.ZFEED(i);
    }
  }
  // The first slot the split's start evaluates: the estimate's last evaluation was its split; the
  // minimisation test's verdict of instability follows an evaluation of its trial in slot 2, while
  // the substitution test leaves its trial at its last update, not evaluated.
  int fresh = 4;
  if (!from_estimate) {
    F.IERRFL = 0;
    if (EOSOPTS.ISTAM == 1) {
      STMIN(ISTD);
      if (F.IERRFL > 0) return failed(w);
      fresh = 3;
    } else {
      STAB_SS(ISTD);
      fresh = 2;
    }
    if (F.NPFL == 1) return single_phase(w);
    SPLIT_INIT(ISTD);
  }
  split_phases(ISTD, fresh);
  if (F.IERRFL == 1) return single_phase(w);
  if (F.IERRFL > 1) return failed(w);
  two_phase(w);
}

}  // namespace mrx
