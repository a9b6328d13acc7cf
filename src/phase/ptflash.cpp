// PTFLASH: the two-phase P-T flash of the PVT laboratory, on the laboratory cubic, in atm and K.
// A tangent-plane test from two Wilson-type trial phases with quasi-Newton steps decides stability;
// an unstable fluid starts from the K-values of its stationary points, refined by two cycles of
// successive substitution each closed by a polynomial extrapolation, then Newton's method on the
// equilibrium equations in ln K. The denser phase is reported as the liquid.
#include <cmath>
#include <utility>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "phase/phase.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {

namespace {

constexpr double LN_ZERO = -30.0;         // ln z taken for a zero mole fraction
constexpr int STABILITY_ITERATIONS = 15;  // quasi-Newton iterations of each trial
constexpr double STEP_CONVERGED = 1e-10;  // sum of squared steps ending a trial
constexpr double TM_TRIVIAL = 0.001;      // below this (and above 0) the trial may be near the feed
constexpr double TM_UNSTABLE = -1e-8;     // a trial below this makes the fluid unstable
constexpr int CYCLES = 2;                 // substitution cycles before Newton
constexpr int CYCLE_STEPS = 5;            // substitution steps per cycle
constexpr int HISTORY = 4;                // ln K vectors extrapolated per cycle
constexpr int EXTRAPOLATION_LDA = 6;      // leading dimension of the extrapolation system
constexpr double NEWTON_START_ERROR = 1e10;
constexpr double REFACTOR_RATIO = 1e-4;  // refactor while the error falls by less than this factor
constexpr int NEWTON_ITERATIONS = 100;
constexpr double TINY_FRACTION = 1e-20;  // a phase fraction at or below this gets a huge weight
constexpr double HUGE_WEIGHT = 1e25;
constexpr double ZERO_REPLACEMENT = 1e-15;  // VSUM: a zero entry becomes this share of the sum

double dot(int N, const Array<double, 1>& a, const Array<double, 1>& b) {
  double s = 0.0;
  for (int i = 1; i <= N; ++i) s += a(i) * b(i);
  return s;
}

/// PROPS(1 .. 9) of the liquid L and vapour G with vapour fraction V.
void set_props(const LabPhase& L, const LabPhase& G, double V, Array<double, 1>& PROPS) {
  lab_split_properties(L, G, V, PROPS.ptr(1));
}

}  // namespace

void VSUM(int N, Array<double, 1>& v, double& SUM, int NORMALISE) {
  SUM = 0.0;
  for (int i = 1; i <= N; ++i) SUM += v(i);
  if (NORMALISE == 0 || N <= 0 || SUM == 0.0) return;
  for (int i = 1; i <= N; ++i) {
    if (v(i) == 0.0) v(i) = ZERO_REPLACEMENT * SUM;
    v(i) = v(i) / SUM;
  }
}

void PT_MATVEC(int N, const Array<double, 1>& y, const Array<double, 1>& s, const Array<double, 1>& g,
               Array<double, 1>& step) {
  const double sy = dot(N, s, y);
  if (sy == 0.0) {
    // No curvature information: the gradient step.
    for (int i = 1; i <= N; ++i) step(i) = g(i);
    return;
  }
  // w = (y - s (1 + y.y / s.y) / 2) / s.y; step = g - (w.g) s - (s.g) w.
  const double f = 0.5 * (1.0 + dot(N, y, y) / sy);
  const double sg = dot(N, s, g);
  const double wg = (dot(N, y, g) - f * sg) / sy;
  for (int i = 1; i <= N; ++i) step(i) = g(i) - wg * s(i) - sg * (y(i) - s(i) * f) / sy;
}

void PT_SPLIT_NEWTON(int n, int N, Array<double, 2>& X, const Array<double, 1>& w) {
  const int m = n - 2;  // order of the system
  if (m < 1) return;
  double G[EXTRAPOLATION_LDA * EXTRAPOLATION_LDA] = {};
  double c[EXTRAPOLATION_LDA] = {};
  auto g = [&](int l, int k) -> double& { return G[(l - 1) + (k - 1) * EXTRAPOLATION_LDA]; };
  for (int l = 1; l <= n - 1; ++l)
    for (int k = l; k <= n - 1; ++k) {
      double s = 0.0;
      for (int i = 1; i <= N; ++i) s += (X(l + 1, i) - X(l, i)) * w(i) * (X(k + 1, i) - X(k, i));
      g(l, k) = g(k, l) = s;
    }
  for (int l = 1; l <= m; ++l) c[l - 1] = -g(l, n - 1);
  LU_DENSE(EXTRAPOLATION_LDA, m, G, c, 1);
  // A singular system (the differences of the cycle dependent or zero) keeps the last iterate.
  for (int l = 1; l <= m; ++l)
    if (!(std::isfinite(g(l, l)) && g(l, l) != 0.0)) return;
  LU_DENSE(EXTRAPOLATION_LDA, m, G, c, 2);
  double csum = 0.0;
  for (int l = 1; l <= m; ++l) {
    if (!std::isfinite(c[l - 1])) return;
    csum += c[l - 1];
  }
  if (1.0 + csum == 0.0) return;
  for (int i = 1; i <= N; ++i) {
    double num = X(n, i);
    for (int l = 1; l <= m; ++l) num += c[l - 1] * X(l + 1, i);
    X(n, i) = num == 0.0 ? 0.0 : num / (1.0 + csum);
  }
}

void PT_RR_SCALED(int N, Array<double, 1>& x, Array<double, 1>& y, const Array<double, 1>& z, double& V,
                  const Array<double, 1>& lnK) {
  RR_TWO(N, x, y, z, lnK, V);
}

void PT_FLASH_2PH(int N, double T, double P, Array<double, 1>& lnK, const Array<double, 1>& z, int& IPH) {
  const auto& L = FLASHCTL;
  Array<double, 1> lnphiz = lab_vector(), lnphiw = lab_vector(), d = lab_vector(), alphaz = lab_vector();
  Array<double, 1> W = lab_vector(), alpha = lab_vector(), alpha0 = lab_vector(), g = lab_vector();
  Array<double, 1> g0 = lab_vector(), s = lab_vector(), yv = lab_vector(), step = lab_vector();
  Array<double, 1> e = lab_vector(), K = lab_vector();
  Array<double, 1> lnphit[2] = {lab_vector(), lab_vector()};
  Array<double, 2> unused;
  IPH = 0;
  double Z = 0.0;
  CUBEOS_FRONT(1, 0, T, P, Z, z, lnphiz, unused);
  const double WILSON = sp(5.42);
  for (int i = 1; i <= N; ++i) {
    d(i) = (z(i) == 0.0 ? LN_ZERO : std::log(z(i))) + lnphiz(i);
    alphaz(i) = 2.0 * std::sqrt(z(i));
    K(i) = (L.PCLAB(i) / P) * std::exp(WILSON * (1.0 - L.TCLAB(i) / T));
  }

  // Trial 1 (liquid-like, z/K) and trial 2 (vapour-like, z K).
  bool unstable[2] = {false, false};
  for (int trial = 0; trial < 2; ++trial) {
    for (int i = 1; i <= N; ++i) W(i) = trial == 0 ? z(i) / K(i) : z(i) * K(i);
    CUBEOS_FRONT(1, 0, T, P, Z, W, lnphiw, unused);
    for (int i = 1; i <= N; ++i) {
      g0(i) = std::sqrt(W(i)) * (std::log(W(i)) + lnphiw(i) - d(i));
      alpha0(i) = 2.0 * std::sqrt(W(i));
      alpha(i) = 2.0 * std::exp(0.5 * (d(i) - lnphiw(i)));
    }
    double tm = 0.0;
    for (int it = 1; it <= STABILITY_ITERATIONS; ++it) {
      for (int i = 1; i <= N; ++i) W(i) = 0.25 * alpha(i) * alpha(i);
      CUBEOS_FRONT(1, 0, T, P, Z, W, lnphiw, unused);
      tm = 1.0;
      double beta = 0.0;
      for (int i = 1; i <= N; ++i) {
        e(i) = std::log(W(i)) + lnphiw(i) - d(i);
        tm += W(i) * (e(i) - 1.0);
        g(i) = 0.5 * alpha(i) * e(i);
        beta += (alpha(i) - alphaz(i)) * e(i) * alpha(i);
        s(i) = alpha(i) - alpha0(i);
        yv(i) = g(i) - g0(i);
      }
      PT_MATVEC(N, yv, s, g, step);
      double steps = 0.0;
      for (int i = 1; i <= N; ++i) {
        g0(i) = g(i);
        alpha0(i) = alpha(i);
        alpha(i) -= step(i);
        steps += step(i) * step(i);
      }
      if (steps < STEP_CONVERGED) break;
      if (tm > 0.0 && tm < TM_TRIVIAL && std::abs(4.0 * tm / beta - 1.0) < sp(0.2)) break;
    }
    if (tm < TM_UNSTABLE) {
      unstable[trial] = true;
      for (int i = 1; i <= N; ++i) lnphit[trial](i) = lnphiw(i);
    }
  }
  if (!unstable[0] && !unstable[1]) return;

  IPH = 1;
  for (int i = 1; i <= N; ++i) {
    if (unstable[0] && unstable[1])
      lnK(i) = lnphit[1](i) - lnphit[0](i);
    else if (unstable[0])
      lnK(i) = lnphiz(i) - lnphit[0](i);
    else
      lnK(i) = lnphit[1](i) - lnphiz(i);
  }
  Array<double, 1> F = lab_vector(), x = lab_vector(), y = lab_vector(), lnphix = lab_vector();
  Array<double, 1> lnphiy = lab_vector();
  Array<double, 2> X;
  X.allocate(HISTORY, SIZES.NCM);
  for (int i = 1; i <= N; ++i) F(i) = lnK(i);
  double V = 0.5;
  for (int cycle = 1; cycle <= CYCLES; ++cycle) {
    for (int k = 1; k <= CYCLE_STEPS; ++k) {
      RR_TWO(N, x, y, z, lnK, V);
      CUBEOS_FRONT(1, 0, T, P, Z, x, lnphix, unused);
      CUBEOS_FRONT(1, 0, T, P, Z, y, lnphiy, unused);
      for (int i = 1; i <= N; ++i) lnK(i) = lnphix(i) - lnphiy(i);
      if (k >= 2)
        for (int i = 1; i <= N; ++i) X(k - 1, i) = lnK(i);
    }
    PT_SPLIT_NEWTON(HISTORY, N, X, z);
    for (int i = 1; i <= N; ++i) {
      F(i) = lnK(i);
      lnK(i) = X(HISTORY, i);
    }
  }
  RR_TWO(N, x, y, z, lnK, V);
  if (std::abs(V * (1.0 - V)) < CONSTANTS.TINY30) {
    // The extrapolation collapsed the split to one side: back to the last substitution.
    for (int i = 1; i <= N; ++i) lnK(i) = F(i);
    RR_TWO(N, x, y, z, lnK, V);
  }
}

void PTFLASH(Array<double, 1>& z, double T, double P, Array<double, 1>& x, Array<double, 1>& y, double& V,
             int& IPH, Array<double, 1>& PROPS) {
  const int N = FLASHCTL.NCLAB;
  const int NCM = SIZES.NCM;
  double sum = 0.0;
  VSUM(N, z, sum, 1);
  Array<double, 1> lnK = lab_vector();
  PT_FLASH_2PH(N, T, P, lnK, z, IPH);

  Array<double, 2> Dx, Dy;
  Dx.allocate(NCM, NCM);
  Dy.allocate(NCM, NCM);
  if (IPH == 0) {
    double Z = 0.0;
    Array<double, 1> lnphi = lab_vector();
    CUBEOS_FRONT(1, 0, T, P, Z, z, lnphi, Dx);
    const LabPhase one = lab_phase(z, Z, T, P);
    set_props(one, one, 1.0, PROPS);
    V = 1.0;
    for (int i = 1; i <= N; ++i) x(i) = y(i) = z(i);
    return;
  }

  // Newton on r = ln K + ln phi(y) - ln phi(x) in ln K; the Jacobian is refactorised only while the
  // error falls slowly.
  Array<double, 1> w = lab_vector(), lnphix = lab_vector(), lnphiy = lab_vector(), u = lab_vector();
  Array<double, 2> J;
  J.allocate(NCM, NCM);
  V = 0.5;
  int mode = 3;
  double eprev = NEWTON_START_ERROR;
  double zx = 0.0, zy = 0.0;
  bool converged = false;
  for (int k = 1; k <= NEWTON_ITERATIONS; ++k) {
    RR_TWO(N, x, y, z, lnK, V);
    for (int i = 1; i <= N; ++i)
      w(i) = (x(i) <= TINY_FRACTION || y(i) <= TINY_FRACTION) ? HUGE_WEIGHT : z(i) / (x(i) * y(i));
    CUBEOS_FRONT(mode, 0, T, P, zx, x, lnphix, Dx);
    CUBEOS_FRONT(mode, 0, T, P, zy, y, lnphiy, Dy);
    for (int i = 1; i <= N; ++i) u(i) = lnK(i) + lnphiy(i) - lnphix(i);
    if (mode == 3) {
      for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= j; ++i) J(i, j) = V * Dx(i, j) + (1.0 - V) * Dy(i, j) - 1.0;
      for (int i = 1; i <= N; ++i) J(i, i) += w(i);
      LU_DENSE(NCM, N, J.data(), u.data(), 1);
    }
    LU_DENSE(NCM, N, J.data(), u.data(), 2);
    double S = 0.0;
    for (int i = 1; i <= N; ++i) S += u(i);
    double E = 0.0;
    for (int i = 1; i <= N; ++i) {
      const double delta = w(i) * u(i) - S;
      lnK(i) -= delta;
      E += delta * delta;
    }
    mode = E / eprev > REFACTOR_RATIO ? 3 : 1;
    eprev = E;
    if (E <= CONSTANTS.EPS8B) {
      converged = true;
      break;
    }
  }

  const LabPhase px = lab_phase(x, zx, T, P), py = lab_phase(y, zy, T, P);
  const bool swap = py.RHO > px.RHO;  // the phase called vapour by the split is the denser one
  if (!converged) {
    write_fmt(CONSOLE, "/ '  NO CONVERGENCE IN SUBROUTINE PTFLASH !! ' /");
    // The last split stands, labelled by density.
    if (swap) {
      for (int i = 1; i <= N; ++i) std::swap(x(i), y(i));
      V = 1.0 - V;
    }
    set_props(swap ? py : px, swap ? px : py, V, PROPS);
    return;
  }
  if (swap) {
    for (int i = 1; i <= N; ++i) lnK(i) = -lnK(i);
    V = 1.0 - V;
  }
  set_props(swap ? py : px, swap ? px : py, V, PROPS);
  PT_RR_SCALED(N, x, y, z, V, lnK);
}

}  // namespace mrx
