// The tracer's exchange with the rock and between the phases: the salinity-dependent Langmuir
// adsorption of the adsorbing tracers, then the division of each block's fluid amount over the phases
// that carry the tracer, with the stagnant-region exchange of the capacitance tracers.
#include <algorithm>
#include <cmath>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "processes/tracer_display.hpp"
#include "processes/tracer_stages.hpp"
#include "transport/columns.hpp"

namespace mrx {

namespace {

bool present(int n, int p) {
  return is_set(BLOCKSTATE.IPHASE(n, p));
}

/// The two-phase split of amount per volume A between the tracer's phase a and the partner phase o
/// (oil), with K the concentration ratio by mass (IUNIT 1) or per unit phase volume (other units).
/// Ca, Co are the concentrations per lbm of phase.
void split_two_phases(double A, double K, int unit, double Sa, double So, double ra, double ro, bool pa,
                      bool po, double& Ca, double& Co) {
  Ca = Co = 0.0;
  if (pa && po) {
    if (unit == 1) {
      Ca = A / (ra * Sa + ro * K * So);
      Co = K * Ca;
    } else {
      Ca = A / ((Sa + K * So) * ra);
      Co = K * Ca * ra / ro;
    }
  } else if (pa) {
    Ca = A / (ra * Sa);
  } else if (po) {
    Co = A / (ro * So);
  }
}

}  // namespace

double tracer_pore_share(int t) {
  const auto& P = POLYMER;
  return (P.IFPLYT == 1 && P.NPOLYT > 0 && t == P.NPOLYT) ? 1.0 / P.EPRPLY : 1.0;
}

const Array<double, 2>& tracer_saturations(int t) {
  return TRACERS.ICAPFL(t) >= 1 ? TRACERS.SATFLOW : BLOCKSTATE.SAT;
}

TracerSplit tracer_split(int n, int t, double A, const Array<double, 2>& S) {
  const auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  const int NP = COMPONENTS.NP;
  const int type = T.ITYPET(t), unit = T.IUNIT(t), ipgt = T.IPGT(t);
  const double K = T.RKT(t);
  TracerSplit c;
  if (type == 3 && ipgt != 0 && ipgt != 1) return c;
  // The tracer's own phase a and its partner, the oil.
  const int a = type == 3 ? 3 : 1, o = 2;
  const bool pa = a <= NP && present(n, a), po = o <= NP && present(n, o);
  const double ra = pa ? B.DENMAS(n, a) : 0.0, Sa = pa ? S(n, a) : 0.0;
  const double ro = po ? B.DENMAS(n, o) : 0.0, So = po ? S(n, o) : 0.0;
  double Ca = 0.0, Co = 0.0;
  if (type == 2 && K == 0.0 && po) {
    // An oil tracer that does not partition stays whole in the oil.
    Co = A / (ro * So);
  } else if (type == 3 && ipgt == 1 && pa && po) {
    const double Kv = K / B.PRES(n) + T.BI(t);
    const double q = B.DENM(n, o) * ra / (Kv * B.DENM(n, a));
    Ca = A / (ra * Sa + So * q);
    Co = Ca * q / ro;
  } else {
    split_two_phases(A, K, unit, Sa, So, ra, ro, pa, po, Ca, Co);
  }
  if (pa) c.a = a, c.Ca = Ca;
  if (po) c.o = o, c.Co = Co;
  return c;
}

void tracer_adsorption() {
  auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  const auto& P = POLYMER;
  auto& Cse = BLOCKSTATE.BWORK4;
  auto& Cmax = BLOCKSTATE.BWORK1;
  const int NB = GRID.NB, NCTR = T.NCTR;
  const double EPS10 = CONSTANTS.EPS10;
  if (NB < 1) return;

  bool any = false;
  for (int t = 1; t <= NCTR; ++t) any = any || T.A1ADT(t) > 0.0 || T.A2ADT(t) > 0.0;
  if (!any) return;

  // Effective salinity of every block from the cation tracers.
  int phase = 0;
  for (int n = 1; n <= NB; ++n) Cse(n) = 0.0;
  if (T.NTRCAT1 > 0) TRACER_UNIT_FACTORS(T.NTRCAT1, phase, Cse);
  if (T.NTRCAT2 > 0) {
    TRACER_UNIT_FACTORS(T.NTRCAT2, phase, Cmax);
    for (int n = 1; n <= NB; ++n) Cse(n) += T.BETASE * Cmax(n);
  }
  const double floor = std::max(T.CSE1, 0.0);
  for (int n = 1; n <= NB; ++n) Cse(n) = std::max(Cse(n), floor);

  for (int t = 1; t <= NCTR; ++t) {
    if (!(T.A1ADT(t) > 0.0 || T.A2ADT(t) > 0.0)) continue;
    TRACER_UNIT_FACTORS(t, phase, Cmax);
    // The tracer adsorbs from the phase that carries it.
    const int c = tracer_phase(T.ITYPET(t));
    const double A1 = T.A1ADT(t), A2 = T.A2ADT(t), BADT = T.BADT(t);
    const double scale = (P.IFPLYT == 1 && t == P.NPOLYT) ? P.EPRPLY : 1.0;
    const int IADIRV = T.IADIRV(t);
    const auto sat = column(B.SAT, c);
    const auto rho = column(B.DENMAS, c);
    const auto conc = column(T.TRCONC2, c, t);
    const auto amount = column(T.TRTOT, t);
    const auto ads = column(T.TRADS, t);
    const auto coef = column(T.TRADSAL, t);
    for (int n = 1; n <= NB; ++n) {
      const double a = A1 + A2 * Cse(n);
      double eq = scale * a * sat(n) * rho(n) * conc(n) * B.VT(n) / (1.0 + BADT * Cmax(n));
      if (IADIRV == 1) {
        eq = std::max(eq, ads(n));
      } else if (IADIRV == 2 && coef(n) > EPS10) {
        eq = std::max(eq, std::min(ads(n), a * ads(n) / coef(n)));
      }
      coef(n) = a;
      const double total = amount(n) + ads(n);
      ads(n) = std::min(total, eq);
      amount(n) = total > eq ? total - eq : 0.0;
    }
  }
}

void tracer_flowing_saturations() {
  auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;

  // Shares of the phases in the summed magnitudes of the block's three + face fluxes; a block without
  // flux takes the shares of the block before it, the first block shares of 0.
  for (int n = 1; n <= NB; ++n) {
    double sum = 0.0;
    for (int p = 1; p <= NP; ++p) {
      const double x = B.PVEL3(n, p), y = B.PVEL2(n, p), z = B.PVEL1(n, p);
      const double mag = std::sqrt(x * x + y * y + z * z);
      T.VELSHR(n, p) = mag;
      sum += mag;
    }
    for (int p = 1; p <= NP; ++p)
      T.VELSHR(n, p) = sum > 0.0 ? T.VELSHR(n, p) / sum : (n > 1 ? T.VELSHR(n - 1, p) : 0.0);
  }

  // Flowing saturations: the flowing fraction FFL + share (FFH - FFL) of each saturation.
  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) {
      const double s = B.SAT(n, p);
      const double stagnant = ((1.0 - T.VELSHR(n, p)) * T.FFDIF(p) + 1.0 - T.FFH(p)) * s;
      T.SATFLOW(n, p) = s - stagnant;
    }
}

void tracer_phase_concentrations(double DT) {
  auto& T = TRACERS;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NCTR = T.NCTR;

  // Mobile amount per unit fluid volume.
  for (int t = 1; t <= NCTR; ++t) {
    const double r = tracer_pore_share(t);
    for (int n = 1; n <= NB; ++n) T.TRVOL(n, t) = T.TRTOT(n, t) / B.VT(n) * r;
  }
  tracer_flowing_saturations();

  // Exchange with the stagnant region, from an empty region each step and from the previous
  // concentrations; it never takes the mobile amount below 0.
  for (int t = 1; t <= NCTR; ++t) {
    if (T.ICAPFL(t) == 0) continue;
    for (int n = 1; n <= NB; ++n) {
      const int slots = B.NPHBLK(n);
      if (slots < 1 || slots > 3) continue;
      double x = 0.0;
      for (int p = 1; p <= slots; ++p) x += T.RMTCT(p, t) * DT * B.DENMAS(n, p) * T.TRCONC2(n, p, t);
      T.TRVOL(n, t) = std::max(0.0, T.TRVOL(n, t) - x);
    }
  }

  for (int t = 1; t <= NCTR; ++t)
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) T.TRCONC2(n, p, t) = 0.0;

  for (int t = 1; t <= NCTR; ++t) {
    const auto& S = tracer_saturations(t);
    for (int n = 1; n <= NB; ++n) {
      const TracerSplit c = tracer_split(n, t, T.TRVOL(n, t), S);
      if (c.a > 0) T.TRCONC2(n, c.a, t) = c.Ca;
      if (c.o > 0) T.TRCONC2(n, c.o, t) = c.Co;
    }
  }
}

}  // namespace mrx
