// STMIN: tangent-plane stability test of a one- or two-phase state by minimisation, with its two
// Newton stages: "DELTA G" (the tangent-plane distance F itself, the only stage that finds a state
// unstable) and "G1" (F over quadratic distances from the existing phases, so that the trivial
// solution does not attract the search).
//
// Workspace: the trial composition y is in slot JTRIAL of XFL; STMWK5 holds the tangent-plane terms
// d_i = ln x_i + ln phi_i; STMWK6 the JREF composition (after a curvature line search, its point);
// STMWK2 the "G1" reference XOTHFL (the feed, or the JOTHER phase); STMWK4 and STMWK3 the reduced
// Hessians of F at XOTHFL and at the JREF phase; HESSFL the Hessian of the current Newton step and
// DELXFL its direction. Components run over the compacted list 1..N, N = NCFL; the unknowns are
// y_1..y_(N-1), y_N = 1 - (y_1 + ... + y_(N-1)).
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_report.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double PIVOT_MIN = 1e-10;
constexpr double START_BEST = 999999.0;  // best trial value before the first two-phase trial
constexpr double Y_FLOOR = 1e-12;        // smallest mole fraction of a "G1" iterate
constexpr double STEP_TINY = 1e-8;       // a safeguarded step shorter than this has converged
constexpr double C_LIMIT = 0.01;         // cosine between step and steepest descent
constexpr double METRIC_X_MIN = 1e-4;    // smallest mole fraction weighed by the "G1" metric
const double C537 = sp(5.37);
const double RGAS_SP = sp(10.732);
const double P969 = sp(0.969);
const double P99 = sp(0.99);
const double P999 = sp(0.999);
const double P03 = sp(0.03);
const double P9 = sp(0.9);
const double P1 = sp(0.1);

enum class Verdict { Unstable, Stable, NoConvergence, LineSearchFailed };
enum class Step { Converged, Next, Failed };

struct Test {
  int istd;
  int n;                    // compacted components
  int jt;                   // trial slot
  int np1;                  // NPFL of the state tested
  int counter;              // Newton steps of the running stage
  bool near_limit = false;  // a one-phase state close to a limit of its stability (its curvature test)
};

/// Curvature of F at a one-phase feed, in the scaled variables of the near-limit check, below which the
/// feed lies close to a limit of its stability: a direction in which F hardly curves, as near a critical
/// point or a spinodal. There the one "G1" minimisation from the best Wilson trial can end above the
/// plane while F, minimised from one of the two Wilson trials, falls below it (confirm_stable).
constexpr double NEAR_LIMIT_CURVATURE = 0.3;

/// The sides of Wilson's trial phases: z_i K_i (vapour-like) and z_i / K_i (liquid-like), normalised.
enum class WilsonSide { Vapour, Liquid };

/// FUGACITY of the slots JPFIRST .. JPLAST.
void fugacity(const Test& t) {
  int istd = t.istd;
  FUGACITY(istd);
}

/// F(y) = sum y_i (ln y_i + ln phi_i - d_i) of the trial slot.
double tangent_distance(const Test& t) {
  const auto& F = FLASHCTL;
  double f = 0.0;
  for (int i = 1; i <= t.n; ++i) {
    const double y = F.XFL(t.jt, i);
    f += y * (std::log(y) + F.LNPHIFL(t.jt, i) - F.STMWK5(i));
  }
  return f;
}

/// F(y) of the trial slot, as tangent_distance, and the reduced gradient g_i = t_i - t_N with
/// t_i = ln y_i + ln phi_i - d_i into g(1..N-1), each t_i formed once for both. With `searched` the
/// trial slot holds the point at which the line search made its last evaluation, and the terms t_i
/// that the search formed there (the same expression, so the same values) are taken from ls_t
/// without their logarithms.
double distance_and_gradient(const Test& t, Array<double, 1>& g, bool searched) {
  const auto& F = FLASHCTL;
  const int n = t.n;
  const int jt = t.jt;
  double f = 0.0, tn = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double y = F.XFL(jt, i);
    const double ti = searched ? F.ls_t(i) : std::log(y) + F.LNPHIFL(jt, i) - F.STMWK5(i);
    f += y * ti;
    if (i < n)
      g(i) = ti;
    else
      tn = ti;
  }
  for (int i = 1; i < n; ++i) g(i) -= tn;
  return f;
}

/// Reduced Hessian H(i, j) = D(i, j) - D(i, N) - D(N, j) + D(N, N) of F at the trial slot.
template <class M>
void reduced_hessian(const Test& t, M& H) {
  const auto& D = FLASHCTL.DLNPHITR;
  const int n = t.n;
  const int jt = t.jt;
  const double dnn = D(jt, n, n);
  for (int j = 1; j < n; ++j) {
    const double dnj = D(jt, n, j);
    for (int i = 1; i < n; ++i) H(i, j) = D(jt, i, j) - D(jt, i, n) - dnj + dnn;
  }
}

/// (1/2) v' M v over components 1..N-1 and the product q = M v.
template <class V>
double half_form(const Array<double, 2>& M, const V& v, Array<double, 1>& q, int n) {
  double s = 0.0;
  for (int i = 1; i < n; ++i) {
    double qi = 0.0;
    for (int j = 1; j < n; ++j) qi += M(i, j) * v(j);
    q(i) = qi;
    s += v(i) * qi;
  }
  return 0.5 * s;
}

/// The metric M of the "G1" distances: the reduced Hessian now in HESSFL at the trial-slot
/// composition x, with the ideal-mixing term 1/x_i of every component below METRIC_X_MIN taken at
/// METRIC_X_MIN. With the exact term a trace component (x_i of 1e-8) weighs 1e8 in the distance, so
/// that G1 falls towards 0 along any composition rich in it and the minimisation drifts along that
/// direction to its iteration limit; with the bounded term G1 keeps a proper minimum, and near x it
/// stays at 1 or above, so the trivial solution still repels the search.
void keep_metric(const Test& t, Array<double, 2>& M) {
  const auto& x = FLASHCTL.XFL;
  const int n = t.n;
  auto excess = [&](int i) { return 1.0 / x(t.jt, i) - 1.0 / std::max(x(t.jt, i), METRIC_X_MIN); };
  const double en = excess(n);
  for (int j = 1; j < n; ++j)
    for (int i = 1; i < n; ++i) M(i, j) = FLASHCTL.HESSFL(i, j) - en - (i == j ? excess(i) : 0.0);
}

/// HDIAGMAX and HOFFMAX of HESSFL (order N-1).
void hessian_magnitudes(const Test& t) {
  auto& F = FLASHCTL;
  double dmax = 0.0, omax = 0.0;
  for (int j = 1; j < t.n; ++j)
    for (int i = 1; i < t.n; ++i) {
      const double v = std::abs(F.HESSFL(i, j));
      if (i == j)
        dmax = std::max(dmax, v);
      else
        omax = std::max(omax, v);
    }
  F.HDIAGMAX = dmax;
  F.HOFFMAX = omax;
}

/// Largest |v_i| over i = 1..m (0 when m < 1).
double max_abs(const Array<double, 1>& v, int m) {
  double r = 0.0;
  for (int i = 1; i <= m; ++i) r = std::max(r, std::abs(v(i)));
  return r;
}

/// One Newton iteration on the objective whose gradient is in st_r and whose Hessian is in HESSFL,
/// ending with the line search on the objective selected by IS0, IS1 and IGE. On Next, `evaluated`
/// tells whether the workspace already holds the evaluation of the new trial composition.
Step newton_step(Test& t, bool& evaluated) {
  auto& F = FLASHCTL;
  auto& r = F.st_r;
  auto& s = F.DELXFL;
  const int n = t.n;
  const int m = n - 1;
  const int jt = t.jt;
  const double TOLSAM = EOSOPTS.TOLSAM;
  F.NXMIN = m;
  hessian_magnitudes(t);
  MCHOL();
  if (F.IHINDF == 0 && max_abs(r, m) <= TOLSAM) {
    ++t.counter;
    return Step::Converged;
  }
  ++t.counter;
  for (int i = 1; i <= m; ++i) s(i) = -r(i);
  mchol_solve(&s(1), m);
  if (F.IHINDF == 1) {
    double sum = 0.0;
    for (int i = 1; i <= m; ++i) sum += s(i);
    s(n) = -sum;
    double u = 1.0, v = 0.0;
    for (int i = 1; i <= n; ++i) {
      u = std::min(u, F.XFL(jt, i));
      v = std::max(v, std::abs(s(i)));
    }
    // A step far shorter than the smallest mole fraction is enlarged to 0.9 of it.
    if (v > 0.0) {
      const double R = u / v;
      if (R > 2.0)
        for (int i = 1; i <= m; ++i) s(i) = P9 * R * s(i);
    }
    double ss = 0.0, rr = 0.0, rs = 0.0;
    for (int i = 1; i <= m; ++i) {
      ss += s(i) * s(i);
      rr += r(i) * r(i);
      rs += r(i) * s(i);
    }
    const double sn = std::sqrt(ss), rn = std::sqrt(rr);
    if (sn < STEP_TINY) return Step::Converged;
    const double C = -rs / (sn * rn);
    if (C < C_LIMIT) {
      if (std::abs(C) < C_LIMIT) {
        const double scale = sn < 1.0 ? sn : 1.0;
        for (int i = 1; i <= m; ++i) s(i) = 0.5 * (s(i) / sn - r(i) / rn) * scale;
      } else {
        for (int i = 1; i <= m; ++i) s(i) = sn <= 1.0 ? -s(i) : -s(i) / sn;
      }
    } else if (sn > 1.0) {
      // A descent step longer than any change of mole fractions (a nearly singular modified
      // Hessian) is cut to unit length, as a reversed step is, so that the line search gets a step
      // length it can resolve.
      for (int i = 1; i <= m; ++i) s(i) /= sn;
    }
  } else if (max_abs(s, m) <= TOLSAM) {
    return Step::Converged;
  }
  evaluated = line_search(t.istd);
  if (F.IERRFL > 0) return Step::Failed;
  if (F.IHINDF == 0) {
    double change = 0.0;
    for (int i = 1; i <= n; ++i) change = std::max(change, std::abs(s(i) - F.st_save(i)));
    if (change <= TOLSAM) return Step::Converged;
  }
  for (int i = 1; i <= n; ++i) F.XFL(jt, i) = s(i);
  return Step::Next;
}

void set_objective(int is0, int is1) {
  auto& F = FLASHCTL;
  F.IS0 = is0;
  F.IS1 = is1;
  F.IGE = 0;
}

/// The "DELTA G" minimisation from the composition in the trial slot.
Verdict delta_g(Test& t) {
  auto& F = FLASHCTL;
  t.counter = 0;
  if (EOSOPTS.MAXSAM < 1) {
    // No iterations allowed: a start point already below the plane (the point of a curvature line
    // search) is still a verdict, as a trial phase below it is.
    fugacity(t);
    if (below_verdict(tangent_distance(t))) return Verdict::Unstable;
    return Verdict::NoConvergence;
  }
  bool evaluated = false;  // the trial composition left by the last line search was its last trial
  for (int it = 1; it <= EOSOPTS.MAXSAM; ++it) {
    if (!evaluated) fugacity(t);
    FUGACITY_TRIAL_DERIV(t.istd);
    for (int i = 1; i <= t.n; ++i) F.st_save(i) = F.XFL(t.jt, i);
    if (below_verdict(distance_and_gradient(t, F.st_r, evaluated))) {
      F.NITS0 += t.counter;
      return Verdict::Unstable;
    }
    reduced_hessian(t, F.HESSFL);
    set_objective(1, 0);
    const Step st = newton_step(t, evaluated);
    if (st == Step::Failed) return Verdict::LineSearchFailed;
    if (st == Step::Converged) {
      F.NITS0 += t.counter;
      return Verdict::Stable;
    }
  }
  F.NITS0 += t.counter;
  return Verdict::NoConvergence;
}

/// The "G1" minimisation from the composition in the trial slot. A one-phase state is measured from
/// XOTHFL alone (G1 = F/Q), a two-phase state from both phases (G1 = G1SCAL F/(Q_r Q_o)).
Verdict g1(Test& t) {
  auto& F = FLASHCTL;
  auto& y = F.XFL;
  const int n = t.n;
  const int m = n - 1;
  const int jt = t.jt;
  const bool two = t.np1 == 2;
  auto& g = F.st_g;
  auto& r = F.st_r;
  auto& dy = F.st_dy;
  auto& dr = F.st_dr;
  auto& qo = F.st_qo;
  auto& qr = F.st_qr;
  auto& H = F.HESSFL;
  const auto& HOTH = F.STMWK4;
  const auto& HREF = F.STMWK3;
  t.counter = 0;
  F.NXMIN = m;
  // True when the last line search ended on its last trial: the workspace holds the evaluation of
  // the iterate as the search left it.
  bool evaluated = false;
  for (int it = 1; it <= EOSOPTS.MAXSAM; ++it) {
    // The iterate floored and renormalised; it stays as it was, bit for bit, when no fraction is
    // raised to the floor and the fractions sum to exactly 1.
    double sum = 0.0;
    bool moved = false;
    for (int i = 1; i <= n; ++i) {
      const double yf = std::max(y(jt, i), Y_FLOOR);
      if (yf != y(jt, i)) moved = true;
      y(jt, i) = yf;
      sum += yf;
    }
    if (sum != 1.0) moved = true;
    for (int i = 1; i <= n; ++i) {
      y(jt, i) /= sum;
      F.st_save(i) = y(jt, i);
      dy(i) = y(jt, i) - F.STMWK2(i);
      if (two) dr(i) = y(jt, i) - F.STMWK6(i);
    }
    const bool searched = evaluated && !moved;
    if (!searched) fugacity(t);
    const double f = distance_and_gradient(t, g, searched);
    if (below_verdict(f)) {
      F.NITS1 += t.counter;
      return Verdict::Unstable;
    }
    const double Qo = half_form(HOTH, dy, qo, n);
    double Qr = 0.0, P = Qo;
    if (two) {
      Qr = half_form(HREF, dr, qr, n);
      P = Qr * Qo;
    }
    if (P == 0.0) {
      // The iterate is an existing phase (the trivial solution): nothing lower is to be found here.
      F.NITS1 += t.counter;
      return Verdict::Stable;
    }
    FUGACITY_TRIAL_DERIV(t.istd);
    reduced_hessian(t, H);
    if (!two) {
      const double G1 = f / Qo;
      F.G1START = G1;
      for (int i = 1; i <= m; ++i) r(i) = (g(i) - G1 * qo(i)) / Qo;
      for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= m; ++i) H(i, j) = (H(i, j) - r(i) * qo(j) - qo(i) * r(j) - G1 * HOTH(i, j)) / Qo;
    } else {
      const double G1 = F.G1SCAL * f / P;
      F.G1START = G1;
      // p = Q_o q_r + Q_r q_o, kept in st_dr once dr is no longer needed.
      auto& p = dr;
      for (int i = 1; i <= m; ++i) p(i) = Qo * qr(i) + Qr * qo(i);
      for (int i = 1; i <= m; ++i) r(i) = (F.G1SCAL * g(i) - G1 * p(i)) / P;
      for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= m; ++i) {
          const double S = Qo * HREF(i, j) + Qr * HOTH(i, j) + qr(i) * qo(j) + qo(i) * qr(j);
          H(i, j) = (F.G1SCAL * H(i, j) - r(i) * p(j) - p(i) * r(j) - G1 * S) / P;
        }
    }
    set_objective(0, two ? 2 : 1);
    evaluated = false;
    const Step st = newton_step(t, evaluated);
    if (st == Step::Failed) return Verdict::LineSearchFailed;
    if (st == Step::Converged) {
      F.NITS1 += t.counter;
      // A two-phase state whose distance metric turned negative is searched once more on F itself.
      if (two && below_verdict(Qo)) return delta_g(t);
      return Verdict::Stable;
    }
  }
  F.NITS1 += t.counter;
  return Verdict::NoConvergence;
}

/// The warning of a minimisation that reached its iteration limit.
void write_no_convergence(const Test& t) {
  const auto& F = FLASHCTL;
  const double tf = t.istd == 1 ? ROCKFLUID.TFSTD : ROCKFLUID.TEMPF;
  write_fmt(MES_UNIT, "/ 1X '***** WARNING *****'");
  write_fmt(MES_UNIT, "1X 'NON-CONVERGENCE IN MINIMIZATION (SUBROUTINE' 1X 'STMIN):'");
  write_fmt(MES_UNIT, "1X 'STABLE PHASE ASSUMED, USE AT OWN RISK'");
  write_fmt(MES_UNIT, "1X 'PRESSURE:' E20.12 ' (PSI)'", EOSOPTS.PFL);
  write_fmt(MES_UNIT, "1X 'TEMPERATURE:' E20.12 ' (F)'", tf);
  write_fmt(MES_UNIT, "1X 'COMPONENT INDICES:'");
  write_fmt(MES_UNIT, "1X 20I3", items(F.ICFL, t.n));
  write_fmt(MES_UNIT, "1X 'OVERALL COMPOSITION:'");
  write_fmt(MES_UNIT, FMT_COMPOSITION, items(F.ZFEED, t.n));
  if (t.np1 == 2) {
    write_fmt(MES_UNIT, "1X 'CURRENT PHASE COMPOSITION VALUES:'");
    for (int j = 2; j <= 3; ++j) {
      write_fmt(MES_UNIT, "1X 'PHASE NO.:' I3", j);
      write_composition(MES_UNIT, t.n, [&](int i) { return F.XFL(j, i); });
    }
  }
}

/// Wilson's trial phase of the given side into the trial slot, from the K-values in st_k: y_i = K_i z_i /
/// sum_k K_k z_k, or (z_i / K_i) / sum_k (z_k / K_k).
void wilson_trial(const Test& t, WilsonSide side) {
  auto& F = FLASHCTL;
  auto& y = F.XFL;
  const auto& K = F.st_k;
  const auto& z = F.ZFEED;
  const int n = t.n;
  const int jt = t.jt;
  const bool vapour = side == WilsonSide::Vapour;
  double s = 0.0;
  for (int i = 1; i <= n; ++i) s += vapour ? K(i) * z(i) : z(i) / K(i);
  for (int i = 1; i <= n; ++i) y(jt, i) = (vapour ? K(i) * z(i) : z(i) / K(i)) / s;
}

/// Trial phases of a one-phase state from Wilson's K-values: vapour-like, liquid-like and, when both
/// moved the most volatile component the same way, its mirror. Returns Unstable as soon as a trial
/// has F below the verdict; otherwise leaves the best trial in st_y0, pulled halfway towards the feed
/// for the "G1" minimisation of a block flash when pull_to_feed is set.
Verdict one_phase_trials(const Test& t, bool pull_to_feed) {
  auto& F = FLASHCTL;
  auto& y = F.XFL;
  auto& K = F.st_k;
  auto& y0 = F.st_y0;
  const auto& z = F.ZFEED;
  const int n = t.n;
  const int jt = t.jt;
  const double T = EOSOPTS.RTFL / RGAS_SP;
  const double P = EOSOPTS.PFL;
  for (int i = 1; i <= n; ++i) {
    const double w1 = 1.0 + F.ACENFL(i);
    K(i) = (F.PCFL(i) / P) * std::exp(C537 * (w1 - w1 * F.TCFL(i) / T));
  }
  // Vapour-like trial.
  wilson_trial(t, WilsonSide::Vapour);
  int im = 0;
  double ymax = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (y(jt, i) > ymax) {
      ymax = y(jt, i);
      im = i;
    }
    y0(i) = y(jt, i);
  }
  fugacity(t);
  const double fv = tangent_distance(t);
  if (below_verdict(fv)) return Verdict::Unstable;
  // Liquid-like trial.
  wilson_trial(t, WilsonSide::Liquid);
  const double zm = im > 0 ? z(im) : 0.0;
  const int L = im > 0 && (ymax - zm) * (y(jt, im) - zm) > 0.0 ? 2 : 1;
  for (int k = 1;; ++k) {
    fugacity(t);
    const double f = tangent_distance(t);
    if (below_verdict(f)) return Verdict::Unstable;
    if (f < fv)
      for (int i = 1; i <= n; ++i) y0(i) = y(jt, i);
    if (k + 1 > L) break;
    // Mirror of the vapour-like trial's most volatile component about its feed value.
    double v = 2.0 * zm - ymax;
    if (v >= 1.0) v = P9;
    if (v <= 0.0) v = P1;
    double rest = 0.0;
    for (int i = 1; i <= n; ++i)
      if (i != im) rest += y(jt, i);
    y(jt, im) = v;
    for (int i = 1; i <= n; ++i)
      if (i != im) y(jt, i) *= (1.0 - v) / rest;
  }
  if (pull_to_feed && t.istd == 0)
    for (int i = 1; i <= n; ++i) y0(i) = (y0(i) + z(i)) / 2.0;
  return Verdict::Stable;
}

/// Trial phases of a two-phase state: the JREF composition with one component enriched at a time.
Verdict two_phase_trials(const Test& t) {
  auto& F = FLASHCTL;
  auto& y = F.XFL;
  auto& y0 = F.st_y0;
  const auto& xref = F.STMWK6;
  const int n = t.n;
  const int jt = t.jt;
  F.G1SCAL = half_form(F.STMWK4, F.st_dx, F.st_qo, n);
  double best = START_BEST;
  for (int i = 1; i <= n; ++i) {
    double tv = xref(i);
    if (tv < P969)
      tv = tv + P03;
    else if (tv > P99)
      tv = tv - P03;
    else
      tv = P999;
    for (int j = 1; j <= n; ++j) y(jt, j) = xref(j) * (1.0 - tv) / (1.0 - xref(i));
    y(jt, i) = tv;
    fugacity(t);
    const double f = tangent_distance(t);
    if (below_verdict(f)) return Verdict::Unstable;
    if (f < best) {
      best = f;
      for (int j = 1; j <= n; ++j) y0(j) = y(jt, j);
    }
  }
  return Verdict::Stable;
}

/// The further trial phases a one-phase test was given (the block's previous phases): Unstable as soon
/// as one lies below the plane by the verdict, with it in the trial slot and evaluated.
Verdict given_trials(const Test& t) {
  auto& F = FLASHCTL;
  for (int k = 1; k <= F.st_ntrials; ++k) {
    for (int i = 1; i <= t.n; ++i) F.XFL(t.jt, i) = F.st_trials(k, i);
    fugacity(t);
    if (below_verdict(tangent_distance(t))) return Verdict::Unstable;
  }
  return Verdict::Stable;
}

/// F minimised by the "DELTA G" stage from the composition in the trial slot (evaluated here): Unstable
/// when it reaches the verdict; a search that fails or reaches its limit confirms nothing and leaves
/// no error flag.
Verdict minimise_from_trial_slot(Test& t) {
  if (delta_g(t) == Verdict::Unstable) return Verdict::Unstable;
  FLASHCTL.IERRFL = 0;
  return Verdict::Stable;
}

/// The "G1" minimisation of a one-phase state converged: it calls the feed stable only when F itself
/// agrees. G1 = F/Q keeps the search off the trivial solution, but its stationary points are not those
/// of F: it can converge where F is still negative though above the verdict, short of a minimum of F
/// below it; so F is minimised once more from there. The "G1" stage also starts from one trial only,
/// the best of Wilson's (pulled halfway towards the feed), and where the feed lies close to a limit of
/// its stability (a critical point, a spinodal) the minimum of F below the plane can lie in the basin
/// of the other trial, or in that of the same trial unpulled, while "G1" ends above the plane. There F
/// is minimised from each of the two Wilson trials as they stand, as a successive substitution of the
/// tangent-plane distance from the Wilson ratios would do. Elsewhere the "G1" stage gives the verdict:
/// the two minimisations, which every stable feed would pay for, are kept to the feeds close to a
/// limit, the only ones where they turned a verdict.
Verdict confirm_stable(Test& t) {
  if (tangent_distance(t) < 0.0 && minimise_from_trial_slot(t) == Verdict::Unstable) return Verdict::Unstable;
  if (!t.near_limit) return Verdict::Stable;
  for (const WilsonSide side : {WilsonSide::Vapour, WilsonSide::Liquid}) {
    wilson_trial(t, side);
    if (minimise_from_trial_slot(t) == Verdict::Unstable) return Verdict::Unstable;
  }
  return Verdict::Stable;
}

/// Whether a one-phase feed lies close to a limit of its stability: the reduced Hessian of F at the feed
/// (in HESSFL, as the curvature test left it), scaled to S_ij = sqrt(z_i) H_ij sqrt(z_j), has an
/// eigenvalue below NEAR_LIMIT_CURVATURE. In these variables an ideal mixture has curvature 1 in every
/// direction, whatever its trace components, and a feed on its spinodal or at a critical point has
/// curvature 0 in one. Tested by a Cholesky factorisation of S less NEAR_LIMIT_CURVATURE times the
/// identity, in place of HESSFL, which the "G1" stage writes afresh.
bool near_stability_limit(const Test& t) {
  auto& H = FLASHCTL.HESSFL;
  const auto& z = FLASHCTL.ZFEED;
  const int m = t.n - 1;
  for (int j = 1; j <= m; ++j)
    for (int i = j; i <= m; ++i)
      H(i, j) = std::sqrt(z(i) * z(j)) * H(i, j) - (i == j ? NEAR_LIMIT_CURVATURE : 0.0);
  for (int j = 1; j <= m; ++j) {
    double d = H(j, j);
    for (int k = 1; k < j; ++k) d -= H(j, k) * H(j, k);
    if (!(d > 0.0)) return true;
    d = std::sqrt(d);
    H(j, j) = d;
    for (int i = j + 1; i <= m; ++i) {
      double v = H(i, j);
      for (int k = 1; k < j; ++k) v -= H(i, k) * H(j, k);
      H(i, j) = v / d;
    }
  }
  return false;
}

/// Curvature test at the current trial-slot composition, whose evaluation the caller has just made:
/// forms the reduced Hessian, keeps it in the metric M and factorises it; true when a direction of
/// non-positive curvature is in DELXFL.
bool curvature_fails(const Test& t, Array<double, 2>& M) {
  auto& F = FLASHCTL;
  FUGACITY_TRIAL_DERIV(t.istd);
  reduced_hessian(t, F.HESSFL);
  keep_metric(t, M);
  F.NXMIN = t.n - 1;
  hessian_magnitudes(t);
  MCHOL_STMIN();
  return F.IHINDF == 1;
}

/// The line search along the direction of non-positive curvature; its point becomes the trial.
Verdict curvature_search(Test& t) {
  auto& F = FLASHCTL;
  set_objective(1, 0);
  LINES(t.istd);
  if (F.IERRFL > 0) return Verdict::LineSearchFailed;
  F.NITS0 += 1;
  double s = 0.0;
  for (int i = 1; i <= t.n; ++i) {
    F.STMWK6(i) = F.DELXFL(i);
    s += F.STMWK6(i);
  }
  for (int i = 1; i <= t.n; ++i) F.XFL(t.jt, i) = F.STMWK6(i) / s;
  return delta_g(t);
}

/// Sets up the state, tests the curvature, runs the trials and the minimisations.
Verdict run_test(Test& t, double& zfeed) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  const int n = t.n;
  const int NP = COMPONENTS.NP;
  if (t.np1 == 1) {
    t.jt = 2;
    F.JTRIAL = F.JPFIRST = F.JPLAST = F.JDFIRST = F.JDLAST = 2;
    for (int i = 1; i <= n; ++i) XFL(2, i) = F.STMWK2(i) = F.ZFEED(i);
    fugacity(t);
    zfeed = F.ZFL(2);
    for (int i = 1; i <= n; ++i) F.STMWK5(i) = std::log(XFL(2, i)) + F.LNPHIFL(2, i);
  } else {
    F.JPFIRST = 2;
    F.JPLAST = 3;
    fugacity(t);
    const double g2 = slot_gibbs(2), g3 = slot_gibbs(3);
    if (F.BETAFL(2) * g2 > F.BETAFL(3) * g3) {
      F.JREF = 2;
      F.JOTHER = 3;
    } else {
      F.JREF = 3;
      F.JOTHER = 2;
    }
    t.jt = NP;
    F.JPLAST = F.JTRIAL = F.JDFIRST = F.JDLAST = NP;
    for (int i = 1; i <= n; ++i) {
      XFL(NP, i) = F.STMWK6(i) = XFL(F.JREF, i);
      F.STMWK2(i) = XFL(F.JOTHER, i);
      F.STMWK5(i) = std::log(XFL(F.JREF, i)) + F.LNPHIFL(F.JREF, i);
      F.st_dx(i) = XFL(F.JOTHER, i) - XFL(F.JREF, i);
    }
  }
  // A single component has no unknowns: every trial is the feed and F = 0.
  if (n < 2) return Verdict::Stable;

  // The curvature test's slot NP holds the JREF composition; unless that is slot NP's own, it is
  // evaluated there (slot 2 is not changed).
  if (t.np1 == 2 && F.JREF != NP) fugacity(t);
  const bool curved_away = !curvature_fails(t, t.np1 == 1 ? F.STMWK4 : F.STMWK3);
  if (curved_away && t.np1 == 1) t.near_limit = near_stability_limit(t);
  if (!curved_away) {
    const Verdict v = curvature_search(t);
    if (v != Verdict::Stable || t.np1 == 2) return v;
    // The search along the direction of negative curvature can end at a stationary point next to
    // the feed, where a cubic term of F outgrows the negative curvature within 1e-4 of it, while a
    // minimum well below the plane lies elsewhere. Such a feed is not called stable before the
    // Wilson trial phases have been tried. The "G1" metric, the Hessian at the feed, is not positive
    // definite here, so the best trial is minimised on F itself, from the trial (not pulled towards
    // the feed, which lies next to a saddle of F).
    if (given_trials(t) == Verdict::Unstable) return Verdict::Unstable;
    if (one_phase_trials(t, false) == Verdict::Unstable) return Verdict::Unstable;
    for (int i = 1; i <= n; ++i) XFL(t.jt, i) = F.st_y0(i);
    return delta_g(t);
  }
  if (t.np1 == 2) {
    // From here on the tangent plane is that of the JOTHER phase.
    for (int i = 1; i <= n; ++i) XFL(NP, i) = F.STMWK2(i);
    fugacity(t);
    for (int i = 1; i <= n; ++i) F.STMWK5(i) = std::log(XFL(NP, i)) + F.LNPHIFL(NP, i);
    if (curvature_fails(t, F.STMWK4)) return curvature_search(t);
  }
  if (t.np1 == 1 && given_trials(t) == Verdict::Unstable) return Verdict::Unstable;
  const Verdict v = t.np1 == 1 ? one_phase_trials(t, true) : two_phase_trials(t);
  if (v == Verdict::Unstable) return v;
  for (int i = 1; i <= n; ++i) XFL(t.jt, i) = F.st_y0(i);
  const Verdict g = g1(t);
  if (g == Verdict::Stable && t.np1 == 1 && EOSOPTS.MAXSAM >= 1) return confirm_stable(t);
  if (g != Verdict::NoConvergence || t.np1 == 2 || EOSOPTS.MAXSAM < 1) return g;
  // A "G1" minimisation that reaches its limit without a verdict has drifted: on a feed of a gas
  // with heavy ends of 1e-6 to 1e-4 (a block swept by injection gas), the bounded metric weighs
  // those ends less than F does, G1 loses its minimum next to the feed and falls towards 0 along a
  // composition rich in one of them, far from any stationary point of F. F itself has no such
  // drift: from the same start its minimisation ends at a stationary point, below the plane
  // (unstable) or not (stable), and only when that also reaches the limit is the state assumed
  // stable with the warning.
  for (int i = 1; i <= n; ++i) XFL(t.jt, i) = F.st_y0(i);
  return delta_g(t);
}

}  // namespace

void STMIN(int ISTD) {
  auto& F = FLASHCTL;
  Test t{ISTD, F.NCFL, 2, F.NPFL, 0};
  if (t.np1 != 1 && t.np1 != 2) return;
  double zfeed = 0.0;
  Verdict v = run_test(t, zfeed);
  if (v == Verdict::LineSearchFailed) return;
  if (v == Verdict::Unstable) {
    F.NPFL = F.NPFL + 1;
    return;
  }
  if (v == Verdict::NoConvergence) write_no_convergence(t);
  for (int i = 1; i <= t.n; ++i) F.XFL(t.jt, i) = F.ZFEED(i);
  if (t.np1 == 1) {
    F.ZFL(t.jt) = zfeed;
    F.BETAFL(t.jt) = 1.0;
  } else {
    F.BETAFL(t.jt) = 0.0;
  }
}

}  // namespace mrx
