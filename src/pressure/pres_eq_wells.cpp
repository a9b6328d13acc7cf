// The well and dispersion terms of the Cartesian pressure equation. Every term is a volume over the
// step: a molar flow of component k into block b times DT and VBAR(b,k). A flow that depends on the
// new pressure P(b) is written K (given pressure - P(b)): K goes into PCOEF(b,4), K times the given
// pressure into PRHS(b).
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pres_eq_steps.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

constexpr int CENTRE = 4;

/// How the terms of one assembly are formed: the time factor of every term (DT for rows in ft3, 1 for
/// rows in ft3/day), the diagonal column of a row (0: IDIAGPOS of the block, the meshes' rows), the
/// variable-width well factor of the Cartesian grids.
struct WellRows {
  double scale;
  int column;
  bool variable_width;
  int diagonal(int b) const { return column > 0 ? column : UGRID.IDIAGPOS(b); }
  /// The rows of a mesh, whose rate routines take code 3 as a rate injector.
  bool mesh() const { return column == 0; }
};

/// The well factor of a completion in block b: WI, or with the variable-width option WI ANG DXB /
/// (2 DYB ln(DXB / (2 RW) + 1)).
double well_factor(const WellRows& rows, int w, int l, int b) {
  const auto& W = WELLS;
  if (!rows.variable_width) return W.WI(w, l);
  const double DXB = GRID.DXB(b), DYB = GRID.DYB(b);
  return W.WI(w, l) * W.ANG(w) * DXB / (2.0 * DYB * std::log(0.5 * DXB / W.RW(w) + 1.0));
}

/// A rate-controlled completion: its component rates. Those of an injector do not depend on the new
/// pressure; those of a producer answer its block pressure (rate_producer_answer).
void rate_term(const WellRows& rows, int w, int l, int b) {
  const auto& VBAR = BLOCKSTATE.VBAR;
  auto& W = WELLS;
  const auto& WCOMPF = W.WCOMPF;
  const int NC1 = COMPONENTS.NC1;
  double sum = 0.0;
  for (int k = 1; k <= NC1; ++k) sum += VBAR(b, k) * WCOMPF(w, l, k);
  SOLVER.PRHS(b) += rows.scale * sum;
  if (W.IWTYPE(w) >= 0) return;
  const double G = rate_producer_answer(w, l, b, rows.scale);
  SOLVER.PCOEF(b, rows.diagonal(b)) += G;
  SOLVER.PRHS(b) += G * BLOCKSTATE.PRES(b);
}

/// A completion of a pressure-controlled producer: the inflow F kr/mu xi x (PWCLEQ - P - PCAP) of every
/// component in every phase present in the block (saturation above EPS10) that the completion takes in
/// the step (takes_phase): at first each phase whose pressure at the start of the step is at or above the
/// completion pressure, then the phases as the new pressure of the step's solve judged them. A phase below
/// it takes no part: the rates after the solve never let a producer inject, so a term that did would put
/// into the block a volume of its own fluid that the component update never brings. The phases taken are
/// recorded in WELLS.producer_phase, for the judgement after the solve and the rates.
void producer_term(const WellRows& rows, int w, int l, int b, bool dissolved) {
  const auto& B = BLOCKSTATE;
  const auto &SAT = B.SAT, &RELPRM = B.RELPRM, &DENM = B.DENM, &VISCPH = B.VISCPH, &PCAP = B.PCAP;
  const auto& XPH = B.XPH;
  const auto& VBAR = B.VBAR;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double DT = rows.scale, EPS10 = CONSTANTS.EPS10;
  const double PWCLEQ = WELLS.PWCLEQ(w, l);
  auto& record = WELLS.producer_phase;
  bool taken[5] = {false, false, false, false, false};
  for (int p = 1; p <= NP; ++p) {
    if (!(SAT(b, p) > EPS10)) continue;
    taken[p] = takes_phase(record(w, l, p), PWCLEQ, B.PRES(b), PCAP(b, p));
    record(w, l, p) = taken[p] ? 1 : -1;
  }
  double D = 0.0, R = 0.0;
  if (taken[1]) {
    const double a = DT * RELPRM(b, 1) * DENM(b, 1) / VISCPH(b, 1);
    double d;
    if (dissolved) {
      double v = AQUEOUS.XWAQ(b) * VBAR(b, NC1);
      for (int k = 1; k <= NC; ++k) v += XPH(b, 1, k) * VBAR(b, k);
      d = a * v;
    } else {
      d = a * VBAR(b, NC1);
    }
    D += d;
    R += d * (PWCLEQ - PCAP(b, 1));
  }
  for (int k = 1; k <= NC; ++k) {
    for (int p = 2; p <= NP; ++p) {
      if (!taken[p]) continue;
      const double d = DT * VBAR(b, k) * RELPRM(b, p) * DENM(b, p) * XPH(b, p, k) / VISCPH(b, p);
      D += d;
      R += d * (PWCLEQ - PCAP(b, p));
    }
  }
  const double dD = pressure_producer_answer(w, l, b, taken, dissolved, DT, D);
  D += dD;
  R += dD * B.PRES(b);
  const double F = well_factor(rows, w, l, b);
  SOLVER.PCOEF(b, rows.diagonal(b)) += F * D;
  SOLVER.PRHS(b) += F * R;
}

/// Molar volume of the injected stream of well w at the reader's flash conditions [ft3/lb-mole]: the
/// water part and the hydrocarbon phases of that flash (phase fraction above EPS10).
double injected_molar_volume(int w) {
  const auto& W = WELLS;
  const double EPS10 = CONSTANTS.EPS10;
  const double fw = W.H2OFW(w);
  double v = fw / W.DENINJ(w, 1);
  for (int p = 2; p <= 3; ++p)
    if (W.PHFINJ(w, p) > EPS10) v += (1.0 - fw) * W.PHFINJ(w, p) / W.DENINJ(w, p);
  return v;
}

/// Stops the run: a pressure injector whose stream has no positive molar volume cannot be converted
/// from reservoir volume to moles.
[[noreturn]] void stop_injector_volume(const char* routine, int w, double v) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ' A ' DUE TO' / "
            "1X 'A PRESSURE INJECTOR WHOSE INJECTED STREAM HAS NO POSITIVE MOLAR VOLUME' / "
            "7X 'WELL' 7X 'STEP' 4X 'TIME(DAYS)' 2X 'VOLUME(FT3/LB-MOLE)' / 1X I10 1X I10 1X E13.6 8X E13.6",
            routine, w, RUNCONTROL.NSTEP + 1, RUNCONTROL.TIME, v);
  stop_run();
}

/// A completion of a pressure-controlled injector: the reservoir volume rate F sum kr/mu (PWCLEQ - P -
/// PCAP) of the fluid in the block, turned into moles of injected stream by 1/v, each adding Vinj.
/// A phase whose pressure at the start of the step is at or above the completion pressure takes no
/// part: the rates after the solve never let an injector produce, so a term that did would draw from
/// the block a volume that the component update never removes.
void injector_term(const WellRows& rows, int w, int l, int b, double v) {
  const auto& B = BLOCKSTATE;
  const auto &SAT = B.SAT, &RELPRM = B.RELPRM, &VISCPH = B.VISCPH, &PCAP = B.PCAP;
  const auto& PRES = B.PRES;
  const auto& VBAR = B.VBAR;
  const auto& W = WELLS;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double EPS10 = CONSTANTS.EPS10;
  const double PWCLEQ = W.PWCLEQ(w, l);
  double lambda = 0.0, Lambda = 0.0;
  for (int p = 1; p <= NP; ++p) {
    if (!(SAT(b, p) > EPS10) || !injects(PWCLEQ, PRES(b), PCAP(b, p))) continue;
    const double mobility = RELPRM(b, p) / VISCPH(b, p);
    lambda += mobility;
    Lambda += mobility * (PWCLEQ - PCAP(b, p));
  }
  const double fw = W.H2OFW(w);
  double hc = 0.0;
  for (int k = 1; k <= NC; ++k) hc += W.ZINJ(w, k) * VBAR(b, k);
  const double Vinj = fw * VBAR(b, NC1) + (1.0 - fw) * hc;
  const double s = rows.scale * Vinj / v;
  const double F = well_factor(rows, w, l, b);
  SOLVER.PCOEF(b, rows.diagonal(b)) += s * F * lambda;
  SOLVER.PRHS(b) += s * F * Lambda;
}

/// The terms of completions first..last of well w by its control type, block(l) the block of
/// completion l.
template <class Block>
void well_rows(const WellRows& rows, const char* routine, bool dissolved, int w, int first, int last,
               Block block) {
  const int IWTYPE = WELLS.IWTYPE(w);
  const bool rate =
      IWTYPE == 1 || IWTYPE == 4 || IWTYPE == -1 || IWTYPE == -4 || (rows.mesh() && IWTYPE == 3);
  if (rate) {
    for (int l = first; l <= last; ++l) rate_term(rows, w, l, block(l));
  } else if (IWTYPE == -2) {
    for (int l = first; l <= last; ++l) producer_term(rows, w, l, block(l), dissolved);
  } else if (IWTYPE == 2) {
    const double v = injected_molar_volume(w);
    if (!(v > 0.0 && std::isfinite(v))) stop_injector_volume(routine, w, v);
    for (int l = first; l <= last; ++l) injector_term(rows, w, l, block(l), v);
  }
}

}  // namespace

double pressure_producer_answer(int w, int l, int b, const bool* taken, bool dissolved, double scale,
                                double D) {
  const auto& B = BLOCKSTATE;
  const auto &DENM = B.DENM, &VISCPH = B.VISCPH, &PCAP = B.PCAP, &VBAR = B.VBAR;
  const auto& XPH = B.XPH;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double P0 = B.PRES(b), PW = WELLS.PWCLEQ(w, l);
  double dD = 0.0;
  for (int p = 1; p <= NP; ++p) {
    const double dkr = B.dkr_dp(b, p);
    if (!taken[p] || dkr == 0.0) continue;
    double v = 0.0;  // volume of a unit molar density of the phase
    if (p == 1) {
      v = VBAR(b, NC1);
      if (dissolved) {
        v *= AQUEOUS.XWAQ(b);
        for (int k = 1; k <= NC; ++k) v += XPH(b, 1, k) * VBAR(b, k);
      }
    } else {
      for (int k = 1; k <= NC; ++k) v += XPH(b, p, k) * VBAR(b, k);
    }
    dD += scale * v * DENM(b, p) * dkr / VISCPH(b, p) * answer_drawdown(PW, P0, PCAP(b, p));
  }
  // A falling answer may take the diagonal down to 0, not below: the completion's withdrawal never
  // falls as its block pressure rises.
  const double share = dD == 0.0 ? 0.0 : D + dD >= 0.0 ? 1.0 : D / -dD;
  WELLS.answer_share(w, l) = share;
  WELLS.shares_formed = 1;
  return share * dD;
}

double rate_producer_answer(int w, int l, int b, double scale) {
  const auto& VBAR = BLOCKSTATE.VBAR;
  auto& W = WELLS;
  double answer = 0.0;
  for (int k = 1, NC1 = COMPONENTS.NC1; k <= NC1; ++k) answer += VBAR(b, k) * W.dwcompf_dp(w, l, k);
  const double G = -scale * answer;
  W.answer_share(w, l) = G > 0.0 ? 1.0 : 0.0;
  W.shares_formed = 1;
  return G > 0.0 ? G : 0.0;
}

bool judge_producer_phases(bool first) {
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  auto& record = W.producer_phase;
  const int NP = COMPONENTS.NP, IGEOM = GRID.IGEOM;
  bool changed = false;
  for (int w = 1; w <= W.NW; ++w) {
    if (W.IWTYPE(w) != -2) continue;
    // The completions the pressure equations form, whose records stage 0 cleared: the one of a grid-20
    // well, 1..LZLAST of a grid-30 well, the listed or axis range on the block grids.
    const bool listed = W.IDIR(w) == 4;
    const int from = IGEOM == 20 || IGEOM == 30 || listed ? 1 : W.LZFIRST(w);
    const int to = IGEOM == 20 ? 1 : IGEOM == 30 ? W.LZLAST(w) : listed ? W.NWCOMPL(w) : W.LZLAST(w);
    for (int l = std::max(from, 1); l <= to; ++l)
      for (int p = 1; p <= NP; ++p) {
        if (record(w, l, p) == 0) continue;  // absent from the block when the equation was formed
        const int b = W.IWCBLK(l, w);
        const bool flows = produces(W.PWCLEQ(w, l), B.PRES(b), B.PCAP(b, p));
        const int verdict = first ? (flows ? 1 : -1) : (record(w, l, p) > 0 && !flows ? -1 : record(w, l, p));
        changed = changed || verdict != record(w, l, p);
        record(w, l, p) = verdict;
      }
  }
  return changed;
}

void add_well_terms(const AqueousForms& forms) {
  const auto& W = WELLS;
  const auto& IBLK = GRID.IBLK;
  const WellRows rows{RUNCONTROL.DT, CENTRE, GRID.INUG == 1};
  for (int w = 1; w <= W.NW; ++w) {
    // Completion positions: the cell list of a well with IDIR 4, the axis range of any other.
    const bool listed = W.IDIR(w) == 4;
    const int first = listed ? 1 : W.LZFIRST(w);
    const int last = listed ? W.NWCOMPL(w) : W.LZLAST(w);
    if (W.LX(w) <= 0 || W.LY(w) <= 0 || first <= 0 || last <= 0 || last < first) continue;
    auto block = [&](int l) { return listed ? IBLK(W.IWC(w, l), W.JWC(w, l), W.KWC(w, l)) : W.IWCBLK(l, w); };
    well_rows(rows, forms.routine, forms.producer, w, first, last, block);
  }
}

void add_completion_well_terms(const char* routine, double scale, int column, int w, int first, int last) {
  // Producers carry the components dissolved in the aqueous phase when oil dissolves in water or
  // gas is soluble in it.
  const bool dissolved = AQUEOUS.IFOSW == 1 || AQUEOUS.ISOLU == 1;
  well_rows(WellRows{scale, column, false}, routine, dissolved, w, first, last,
            [w](int l) { return WELLS.IWCBLK(l, w); });
}

void add_dispersion_terms(const AqueousForms& forms) {
  if (DISPERSION.MDISP <= 0) return;
  const auto& VBAR = BLOCKSTATE.VBAR;
  const auto& DISPFLX = DISPERSION.DISPFLX;
  auto& PRHS = SOLVER.PRHS;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double DT = RUNCONTROL.DT;
  // The hydrocarbon components; the water column of DISPFLX is not used.
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= NB; ++i) PRHS(i) += VBAR(i, k) * DT * DISPFLX(i, k);
  // The components carried by the aqueous phase, water included.
  if (forms.dispersion) {
    const auto& DISPFLXW = AQUEOUS.AQDISP;
    for (int k = 1; k <= NC1; ++k)
      for (int i = 1; i <= NB; ++i) PRHS(i) += VBAR(i, k) * DT * DISPFLXW(i, k);
  }
}

}  // namespace mrx
