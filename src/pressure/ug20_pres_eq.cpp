// PRES_EQ_UG20 and UG20_ELEM_COEF: the implicit pressure equation of grid type 20, once per step. One
// row per control volume, a volume rate in ft3/day: the accumulation over DT, the interface inflows at
// the new pressures (capillary parts explicit, no gravity), the well terms and the dispersive inflow,
// every molar inflow of component k weighted by VBAR of the receiving control volume. Row i holds the
// coefficient of NBRV(i, j) in column j; each element reaches its entries through COLPOS.
#include <cmath>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/aqueous.hpp"
#include "data/blockstate.hpp"
#include "data/components.hpp"
#include "data/constants.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "data/kernels.hpp"
#include "data/runcontrol.hpp"
#include "data/solver.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// Stops the run: a pressure injector whose stream has no positive molar volume cannot be converted
/// from reservoir volume to moles.
[[noreturn]] void refuse_injector_volume(int w, double v) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE PRES_EQ_UG20 DUE TO' / "
            "1X 'A PRESSURE INJECTOR WHOSE INJECTED STREAM HAS NO POSITIVE MOLAR VOLUME' / "
            "7X 'WELL' 7X 'STEP' 4X 'TIME(DAYS)' 2X 'VOLUME(FT3/LB-MOLE)' / 1X I10 1X I10 1X E13.6 8X E13.6",
            w, RUNCONTROL.NSTEP + 1, RUNCONTROL.TIME, v);
  stop_run();
}

/// The well terms of every well in the control volume of its single completion.
void add_mesh_well_terms() {
  const auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const auto &SAT = B.SAT, &RELPRM = B.RELPRM, &DENM = B.DENM, &VISCPH = B.VISCPH, &PCAP = B.PCAP;
  const auto& VBAR = B.VBAR;
  const auto& XPH = B.XPH;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  const double EPS10 = CONSTANTS.EPS10;
  const bool dissolved = AQUEOUS.IFOSW == 1 || AQUEOUS.ISOLU == 1;
  for (int w = 1; w <= W.NW; ++w) {
    const int t = W.IWTYPE(w);
    const bool rate = t == 1 || t == -1 || t == 3 || t == 4 || t == -4;
    if (!rate && t != 2 && t != -2) continue;  // shut (0) or -3: nothing
    const int v = W.IWCBLK(1, w);
    const int d = UGRID.IDIAGPOS(v);
    const double WI = W.WI(w, 1), PW = W.PWCLEQ(w, 1);
    if (rate) {
      double sum = 0.0;
      for (int k = 1; k <= NC1; ++k) sum += VBAR(v, k) * W.WCOMPF(w, 1, k);
      PRHS(v) += sum;
      if (t < 0) {
        const double G = rate_producer_answer(w, 1, v, 1.0);
        PCOEF(v, d) += G;
        PRHS(v) += G * B.PRES(v);
      }
    } else if (t == -2) {
      // Only the phases that the completion produces at the start of the step.
      bool taken[5] = {false, false, false, false, false};
      for (int p = 1; p <= NP; ++p) taken[p] = SAT(v, p) > EPS10 && produces(PW, B.PRES(v), PCAP(v, p));
      double u = 0.0, y = 0.0;
      if (taken[1]) {
        const double L1 = RELPRM(v, 1) * DENM(v, 1) / VISCPH(v, 1);
        u = L1 * VBAR(v, NC1);
        y = u * (PW - PCAP(v, 1));
        if (dissolved) {
          u *= AQUEOUS.XWAQ(v);
          y *= AQUEOUS.XWAQ(v);
          for (int k = 1; k <= NC; ++k) {
            const double a = L1 * XPH(v, 1, k) * VBAR(v, k);
            u += a;
            y += a * (PW - PCAP(v, 1));
          }
        }
      }
      for (int k = 1; k <= NC; ++k)
        for (int p = 2; p <= NP; ++p) {
          if (!taken[p]) continue;
          const double M = RELPRM(v, p) * DENM(v, p) * XPH(v, p, k) / VISCPH(v, p);
          u += VBAR(v, k) * M;
          y += VBAR(v, k) * M * (PW - PCAP(v, p));
        }
      const double du = pressure_producer_answer(w, 1, v, taken, dissolved, 1.0, u);
      u += du;
      y += du * B.PRES(v);
      PRHS(v) += WI * y;
      PCOEF(v, d) += WI * u;
    } else {
      const double f = W.H2OFW(w);
      double Vm = f / W.DENINJ(w, 1);
      for (int p = 2; p <= 3; ++p)
        if (W.PHFINJ(w, p) > EPS10) Vm += (1.0 - f) * W.PHFINJ(w, p) / W.DENINJ(w, p);
      if (!(Vm > 0.0 && std::isfinite(Vm))) refuse_injector_volume(w, Vm);
      double hc = 0.0;
      for (int k = 1; k <= NC; ++k) hc += VBAR(v, k) * W.ZINJ(w, k);
      const double Vp = f * VBAR(v, NC1) + (1.0 - f) * hc;
      double L = 0.0, Lp = 0.0;
      // Only the phases into which the completion pressure injects at the start of the step.
      for (int p = 1; p <= NP; ++p) {
        if (!(SAT(v, p) > EPS10) || !injects(PW, BLOCKSTATE.PRES(v), PCAP(v, p))) continue;
        const double m = RELPRM(v, p) / VISCPH(v, p);
        L += m;
        Lp += m * (PW - PCAP(v, p));
      }
      PRHS(v) += WI * Lp * Vp / Vm;
      PCOEF(v, d) += WI * L * Vp / Vm;
    }
  }
}

}  // namespace

void UG20_ELEM_COEF() {
  auto& U = UGRID;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= 4; ++a)
      for (int b = 1; b <= 4; ++b) {
        U.ELCOEFW(b, a, e) = 0.0;
        for (int p = 1; p <= NP; ++p)
          for (int k = 1; k <= NC; ++k) U.ELCOEF(k, p, b, a, e) = 0.0;
      }
  for (int e = 1; e <= U.NOE; ++e) {
    const int n = U.NVEN(e);
    if (n != 3 && n != 4) continue;
    for (int a = 1; a <= n; ++a)
      for (int b = 1; b <= n; ++b) {
        // The sub-control volume of b is bounded by interface b and interface b - 1 (n before 1), each
        // with the mobility of its own upstream vertex.
        const int before = b == 1 ? n : b - 1;
        const double g1 = U.G1(b, a, e), g2 = U.G2(b, a, e);
        U.ELCOEFW(b, a, e) = g1 * U.UPMOBEL(b, NC1, 1, e) + g2 * U.UPMOBEL(before, NC1, 1, e);
        if (NP < 2 || NC < 1) continue;
        for (int p = 2; p <= NP; ++p)
          for (int k = 1; k <= NC; ++k)
            U.ELCOEF(k, p, b, a, e) = g1 * U.UPMOBEL(b, k, p, e) + g2 * U.UPMOBEL(before, k, p, e);
      }
  }
}

void PRES_EQ_UG20() {
  const auto& U = UGRID;
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const auto& VBAR = B.VBAR;
  const auto& PCAP = B.PCAP;
  const int NB = G.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = NC + 1;
  const double DT = RUNCONTROL.DT;

  UG20_ELEM_COEF();
  for (int j = 1; j <= U.MAXNBR; ++j)
    for (int i = 1; i <= NB; ++i) PCOEF(i, j) = 0.0;
  for (int i = 1; i <= NB; ++i) PRHS(i) = 0.0;

  // Water of the aqueous phase through the interfaces: a the vertex whose potential enters, b the
  // receiving vertex.
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= U.NVEN(e); ++a) {
      const int s = U.NVE(a, e);
      for (int b = 1; b <= U.NVEN(e); ++b) {
        const int r = U.NVE(b, e);
        const double t = U.ELCOEFW(b, a, e) * VBAR(r, NC1);
        PCOEF(r, U.COLPOS(b, a, e)) -= t;
        PRHS(r) += t * PCAP(s, 1);
      }
    }
  // The hydrocarbon components of phases 2..NP.
  if (NP >= 2)
    for (int e = 1; e <= U.NOE; ++e)
      for (int a = 1; a <= U.NVEN(e); ++a) {
        const int s = U.NVE(a, e);
        for (int b = 1; b <= U.NVEN(e); ++b) {
          const int r = U.NVE(b, e);
          const int c = U.COLPOS(b, a, e);
          for (int p = 2; p <= NP; ++p)
            for (int k = 1; k <= NC; ++k) {
              const double t = U.ELCOEF(k, p, b, a, e) * VBAR(r, k);
              PCOEF(r, c) -= t;
              PRHS(r) += t * PCAP(s, p);
            }
        }
      }

  // Accumulation.
  add_mesh_accumulation(DT);

  add_mesh_well_terms();

  // Dispersive inflow of the hydrocarbon components, on every call (zeros when none is computed).
  const auto& DISPFLX = DISPERSION.DISPFLX;
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= U.NOV; ++i) PRHS(i) += VBAR(i, k) * DISPFLX(i, k);
}

}  // namespace mrx
