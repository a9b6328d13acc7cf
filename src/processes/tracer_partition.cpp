// The tracer's exchange with the rock and between the phases: the salinity-dependent Langmuir
// adsorption of the adsorbing tracers, then the division of each block's fluid amount over the phases
// that carry the tracer, with the stagnant-region exchange of the capacitance tracers.
//
// The adsorbed amount is in equilibrium with the fluid amount the block holds after the step: the
// block's whole amount (fluid and adsorbed) divides between the two so that the adsorbed part is the
// isotherm's value at the fluid part's own concentration. An equilibrium formed from the
// concentrations before the step would give the fluid every tracer that flows in and take the
// adsorbed share back only at the next step: the fluid concentration would swing about its
// equilibrium by the factor a (the isotherm's slope) at every step, whatever its length, and beyond
// it for a at 1 or above.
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

/// The fluid amount F of a block that holds `total` of a tracer in fluid and rock, in equilibrium with
/// the Langmuir isotherm ads = alpha F / (1 + beta F): the root in 0..total of
///     beta F^2 + b F - total = 0,   b = 1 + alpha - beta total,
/// in the form that subtracts nothing: 2 total / (b + sqrt(b^2 + 4 beta total)) for b >= 0 (which holds
/// at beta = 0, F = total / (1 + alpha)), (sqrt(b^2 + 4 beta total) - b) / (2 beta) for b < 0.
double equilibrium_fluid_amount(double total, double alpha, double beta) {
  if (!(total > 0.0)) return 0.0;
  const double b = 1.0 + alpha - beta * total;
  const double root = std::sqrt(b * b + 4.0 * beta * total);
  return b >= 0.0 ? 2.0 * total / (b + root) : (root - b) / (2.0 * beta);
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
  // The saturations a capacitance tracer divides over.
  tracer_flowing_saturations();

  for (int t = 1; t <= NCTR; ++t) {
    if (!(T.A1ADT(t) > 0.0 || T.A2ADT(t) > 0.0)) continue;
    // The tracer adsorbs from the phase that carries it.
    const int c = tracer_phase(T.ITYPET(t));
    const double A1 = T.A1ADT(t), A2 = T.A2ADT(t), BADT = T.BADT(t);
    const double scale = (P.IFPLYT == 1 && t == P.NPOLYT) ? P.EPRPLY : 1.0;
    const double share = tracer_pore_share(t);
    const int IADIRV = T.IADIRV(t), unit = T.IUNIT(t);
    const auto& S = tracer_saturations(t);
    const auto amount = column(T.TRTOT, t);
    const auto ads = column(T.TRADS, t);
    const auto coef = column(T.TRADSAL, t);
    for (int n = 1; n <= NB; ++n) {
      const double a = A1 + A2 * Cse(n);
      // The concentrations of one unit of the block's fluid amount: in the carrying phase, and the
      // largest display concentration over the phases.
      const TracerSplit k = B.VT(n) > 0.0 ? tracer_split(n, t, share / B.VT(n), S) : TracerSplit{};
      const double kc = c == k.a ? k.Ca : c == k.o ? k.Co : 0.0;
      double kmax = 0.0;
      if (k.a > 0 && B.DENMAS(n, k.a) > 0.0) kmax = tracer_display_factor(unit, B.DENMAS(n, k.a)) * k.Ca;
      if (k.o > 0 && B.DENMAS(n, k.o) > 0.0)
        kmax = std::max(kmax, tracer_display_factor(unit, B.DENMAS(n, k.o)) * k.Co);
      const double alpha = std::max(0.0, scale * a * B.SAT(n, c) * B.DENMAS(n, c) * kc * B.VT(n));
      const double beta = BADT * kmax;
      const double total = amount(n) + ads(n);
      const double eq = total - equilibrium_fluid_amount(total, alpha, beta);
      // The adsorbed amount that stays whatever the equilibrium: all of it (irreversible), or its
      // share of a coefficient that fell (reversible with the salinity only).
      double kept = 0.0;
      if (IADIRV == 1) {
        kept = ads(n);
      } else if (IADIRV == 2 && coef(n) > EPS10) {
        kept = std::min(ads(n), a * ads(n) / coef(n));
      }
      coef(n) = a;
      ads(n) = std::max(eq, kept);
      amount(n) = total - ads(n);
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
