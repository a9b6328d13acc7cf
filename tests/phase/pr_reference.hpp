#pragma once
// An independent Peng-Robinson fluid with binary interaction coefficients for the flash-driver and
// stability tests, and a loader of it into the shared groups.
//
// Peng-Robinson equation of state: D.-Y. Peng and D. B. Robinson, Ind. Eng. Chem. Fundam. 15 (1976)
// 59, eqs. 9-15, with a_ij = (1 - k_ij) sqrt(a_i a_j) and linear covolume mixing. The roots of the
// cubic are bracketed by a scan of the reduced form and bisected; the root of lowest Gibbs energy is
// the phase's. The tangent-plane distance is that of M. L. Michelsen, Fluid Phase Equilib. 9 (1982)
// 1: F(y) = sum y_i (ln y_i + ln phi_i(y) - ln z_i - ln phi_i(z)); a state is stable when F >= 0 for
// every trial y. Two-phase splits are Rachford-Rice balances (H. H. Rachford and J. D. Rice,
// J. Pet. Technol. 4 (1952) 19) solved by bisection, with K-values by successive substitution from
// Wilson's estimate.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "data/alloc.hpp"
#include "data/groups.hpp"

namespace mrx::test {

constexpr double R_PSIA = 10.732;  // psia ft3/(lb-mole R)

struct Comp {
  double Tc, Pc, omega, mw;  // R, psia, -, lbm/lb-mole
};
// Critical constants: B. E. Poling, J. M. Prausnitz and J. P. O'Connell, The Properties of Gases and
// Liquids, 5th ed., appendix A (kelvin and bar converted with 1.8 and 14.5038).
constexpr Comp C1{343.01, 667.03, 0.011, 16.043};
constexpr Comp C2{549.58, 706.63, 0.099, 30.070};
constexpr Comp C3{665.69, 616.12, 0.152, 44.097};
constexpr Comp CO2{547.42, 1069.5, 0.225, 44.010};
constexpr Comp H2S{672.12, 1300.0, 0.090, 34.082};
constexpr Comp NC4{765.22, 550.56, 0.200, 58.123};
constexpr Comp NC6{913.68, 438.74, 0.301, 86.177};
constexpr Comp NC10{1111.9, 306.03, 0.490, 142.285};
constexpr Comp NC16{1301.4, 203.05, 0.717, 226.446};

using Vec = std::vector<double>;

/// The constants of a, b and m(omega): by default those of the 1976 paper. An acentric factor above
/// heavy_above takes the cubic m = h0 + h1 w - h2 w^2 + h3 w^3 of D. B. Robinson and D.-Y. Peng,
/// GPA Research Report RR-28 (1978), where the quadratic holds up to 0.49 included.
struct PrConstants {
  double omega_a = 0.45724, omega_b = 0.07780;
  double m0 = 0.37464, m1 = 1.54226, m2 = 0.26992;
  double heavy_above = 1e300;
  double h0 = 0.379642, h1 = 1.48503, h2 = 0.164423, h3 = 0.016666;
};

struct PrFluidK {
  std::vector<Comp> c;
  std::vector<Vec> k;
  double T;
  Vec a, b;

  /// The reduced parameters A and B depend on Tc/T and P/Pc only, so any consistent units serve
  /// (psia and R, or atm and K).
  PrFluidK(std::vector<Comp> comps, std::vector<Vec> kij, double temp, const PrConstants& K = {})
      : c(std::move(comps)), k(std::move(kij)), T(temp) {
    for (const Comp& q : c) {
      const double w = q.omega;
      const double m = w <= K.heavy_above ? K.m0 + K.m1 * w - K.m2 * w * w
                                          : K.h0 + K.h1 * w - K.h2 * w * w + K.h3 * w * w * w;
      const double s = 1.0 + m * (1.0 - std::sqrt(T / q.Tc));
      a.push_back(K.omega_a * R_PSIA * R_PSIA * q.Tc * q.Tc / q.Pc * s * s);
      b.push_back(K.omega_b * R_PSIA * q.Tc / q.Pc);
    }
  }
  int n() const { return int(c.size()); }
  double aij(int i, int j) const { return (1.0 - k[i][j]) * std::sqrt(a[i] * a[j]); }

  /// ln phi of composition x at P on the root of lowest Gibbs energy; that root in *z_out.
  Vec ln_phi(const Vec& x, double P, double* z_out = nullptr) const {
    const int m = n();
    const double RT = R_PSIA * T;
    double am = 0, bm = 0;
    Vec sa(m, 0.0);
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) sa[i] += x[j] * aij(i, j);
      am += x[i] * sa[i];
      bm += x[i] * b[i];
    }
    const double A = am * P / (RT * RT), B = bm * P / RT;
    auto h = [&](double Z) { return 1.0 / (Z - B) - A / (Z * Z + 2 * B * Z - B * B) - 1.0; };
    Vec roots;
    const int steps = 4000;
    double z0 = B * (1 + 1e-10), h0 = h(z0);
    for (int s = 1; s <= steps; ++s) {
      const double z1 = B + (10.0 - B) * double(s) * s / (double(steps) * steps);
      const double h1 = h(z1);
      if ((h0 < 0) != (h1 < 0)) {
        double lo = z0, hi = z1, hl = h0;
        for (int it = 0; it < 100; ++it) {
          const double mid = 0.5 * (lo + hi), hm = h(mid);
          if ((hm < 0) == (hl < 0)) {
            lo = mid;
            hl = hm;
          } else {
            hi = mid;
          }
        }
        roots.push_back(0.5 * (lo + hi));
      }
      z0 = z1;
      h0 = h1;
    }
    Vec best;
    double gbest = 0;
    const double s2 = std::sqrt(2.0);
    for (double Z : roots) {
      Vec lp(m);
      double g = 0;
      const double L = std::log((Z + (1 + s2) * B) / (Z + (1 - s2) * B));
      for (int i = 0; i < m; ++i) {
        lp[i] = b[i] / bm * (Z - 1) - std::log(Z - B) - A / (2 * s2 * B) * (2 * sa[i] / am - b[i] / bm) * L;
        if (x[i] > 0) g += x[i] * (std::log(x[i]) + lp[i]);
      }
      if (best.empty() || g < gbest) {
        best = lp;
        gbest = g;
        if (z_out) *z_out = Z;
      }
    }
    return best;
  }

  /// Reduced Gibbs energy sum x (ln x + ln phi) of one phase.
  double gibbs(const Vec& x, double P) const {
    const Vec lp = ln_phi(x, P);
    double g = 0;
    for (int i = 0; i < n(); ++i)
      if (x[i] > 0) g += x[i] * (std::log(x[i]) + lp[i]);
    return g;
  }

  /// Tangent-plane distance of trial y from the plane of composition z.
  double tpd(const Vec& y, const Vec& z, double P) const {
    const Vec ly = ln_phi(y, P), lz = ln_phi(z, P);
    double f = 0;
    for (int i = 0; i < n(); ++i) f += y[i] * (std::log(y[i]) + ly[i] - std::log(z[i]) - lz[i]);
    return f;
  }

  /// Smallest tangent-plane distance from z over a grid of trial compositions (two or three
  /// components; the grid step is 1/steps).
  double min_tpd(const Vec& z, double P, int steps) const {
    double best = 1e300;
    if (n() == 2) {
      for (int i = 1; i < steps; ++i) {
        const double y1 = double(i) / steps;
        best = std::min(best, tpd({y1, 1 - y1}, z, P));
      }
    } else {
      for (int i = 1; i < steps; ++i)
        for (int j = 1; i + j < steps; ++j)
          best = std::min(best, tpd({double(i) / steps, double(j) / steps, 1 - double(i + j) / steps}, z, P));
    }
    return best;
  }
};

/// The binary interaction coefficients of the example deck's six-component oil (C1, C2, C3, n-C4, n-C6,
/// n-C10), symmetric.
inline std::vector<Vec> example_kij() {
  const double low[6][6] = {{0},
                            {0.0025},
                            {0.0083, 0.0017},
                            {0.0149, 0.0052, 0.0010},
                            {0.0286, 0.0144, 0.0063, 0.0023},
                            {0.0543, 0.0344, 0.0212, 0.0132, 0.0045}};
  std::vector<Vec> k(6, Vec(6, 0.0));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < i; ++j) k[i][j] = k[j][i] = low[i][j];
  return k;
}

struct Split {
  double V;  // amount of the second phase
  Vec x, y;  // compositions of the first (liquid-like) and second phase
};

/// Two-phase split of z at P from the K-values K0 (y/x), by successive substitution to 1e-12 in ln K.
inline Split reference_split(const PrFluidK& f, const Vec& z, double P, Vec K) {
  const int m = f.n();
  Split r{0.5, Vec(m), Vec(m)};
  for (int it = 0; it < 3000; ++it) {
    auto rr = [&](double V) {
      double s = 0;
      for (int i = 0; i < m; ++i) s += z[i] * (K[i] - 1) / (1 + V * (K[i] - 1));
      return s;
    };
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) (rr(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
    r.V = 0.5 * (lo + hi);
    for (int i = 0; i < m; ++i) {
      r.x[i] = z[i] / (1 + r.V * (K[i] - 1));
      r.y[i] = K[i] * r.x[i];
    }
    const Vec lx = f.ln_phi(r.x, P), ly = f.ln_phi(r.y, P);
    double change = 0;
    for (int i = 0; i < m; ++i) {
      const double k = std::exp(lx[i] - ly[i]);
      change = std::max(change, std::abs(std::log(k / K[i])));
      K[i] = k;
    }
    if (change < 1e-12) break;
  }
  return r;
}

/// Wilson's K-values y/x of the fluid at P.
inline Vec wilson(const PrFluidK& f, double P) {
  Vec K;
  for (const Comp& q : f.c) K.push_back(q.Pc / P * std::exp(5.37 * (1 + q.omega) * (1 - q.Tc / f.T)));
  return K;
}

/// The point that successive substitution of the tangent-plane distance from z reaches from the trial
/// mole numbers Y (M. L. Michelsen, Fluid Phase Equilib. 9 (1982) 1, the iteration
/// Y_i = z_i phi_i(z) / phi_i(y) on trial mole numbers), normalised: at most `iterations`
/// substitutions, ending when no mole number moves by 1e-13.
inline Vec ss_stationary_point(const PrFluidK& f, const Vec& z, double P, Vec Y, int iterations) {
  const int m = f.n();
  const Vec lz = f.ln_phi(z, P);
  for (int it = 0; it < iterations; ++it) {
    double s = 0;
    for (double v : Y) s += v;
    Vec y(m);
    for (int i = 0; i < m; ++i) y[i] = Y[i] / s;
    const Vec ly = f.ln_phi(y, P);
    double change = 0;
    for (int i = 0; i < m; ++i) {
      const double v = std::exp(std::log(z[i]) + lz[i] - ly[i]);
      change = std::max(change, std::abs(v - Y[i]));
      Y[i] = v;
    }
    if (change < 1e-13) break;
  }
  double s = 0;
  for (double v : Y) s += v;
  Vec y(m);
  for (int i = 0; i < m; ++i) y[i] = Y[i] / s;
  return y;
}

/// The tangent-plane distance from z of the point that successive substitution reaches from the trial
/// mole numbers Y (ss_stationary_point).
inline double ss_tpd_from(const PrFluidK& f, const Vec& z, double P, Vec Y, int iterations) {
  return f.tpd(ss_stationary_point(f, z, P, std::move(Y), iterations), z, P);
}

/// The smallest tangent-plane distance from z that successive substitution reaches from Wilson's
/// vapour-like and liquid-like trials.
inline double ss_min_tpd(const PrFluidK& f, const Vec& z, double P) {
  const int m = f.n();
  const Vec K = wilson(f, P);
  double best = 0.0;
  for (int side = 0; side < 2; ++side) {
    Vec Y(m);
    for (int i = 0; i < m; ++i) Y[i] = side == 0 ? z[i] * K[i] : z[i] / K[i];
    best = std::min(best, ss_tpd_from(f, z, P, Y, 2000));
  }
  return best;
}

/// The lowest point below the tangent plane of z that successive substitution (ss_stationary_point, at
/// most `iterations` substitutions from each start) reaches from the trial mole numbers z_i K_i^s, K
/// Wilson's ratios and s = +-1, +-0.3, +-0.1, +-0.03: the multiple initial estimates of a tangent-plane
/// analysis (M. L. Michelsen, Fluid Phase Equilib. 9 (1982) 1), from both sides of the feed and at four
/// distances from it. f = 0 and y = z when no start reaches a point below the plane.
struct TpdMinimum {
  double f;
  Vec y;
};
inline TpdMinimum multi_start_min_tpd(const PrFluidK& f, const Vec& z, double P, int iterations) {
  const Vec K = wilson(f, P);
  TpdMinimum best{0.0, z};
  for (double s : {1.0, -1.0, 0.3, -0.3, 0.1, -0.1, 0.03, -0.03}) {
    Vec Y;
    for (int i = 0; i < f.n(); ++i) Y.push_back(z[i] * std::pow(K[i], s));
    Vec y = ss_stationary_point(f, z, P, Y, iterations);
    const double fs = f.tpd(y, z, P);
    if (fs < best.f) best = {fs, std::move(y)};
  }
  return best;
}

/// The fluid f in the groups whose arrays already exist, NP = np: the component data and tables at
/// reservoir temperature in COMPONENTS, the temperature terms, and the flash options loaded with the
/// usual deck values.
inline void set_fluid(const PrFluidK& f, int np) {
  const int n = f.n();
  auto& C = COMPONENTS;
  C.NP = np;
  C.NC = n;
  C.NC1 = n + 1;
  C.NCDIST = n;
  for (int i = 1; i <= n; ++i) {
    const Comp& q = f.c[i - 1];
    C.PCRIT(i) = q.Pc;
    C.TCRIT(i) = q.Tc;
    C.ACEN(i) = q.omega;
    C.CMW(i) = q.mw;
    C.BEOS(i) = f.b[i - 1];
    for (int j = 1; j <= n; ++j) C.AIJ(i, j) = f.aij(i - 1, j - 1);
  }
  auto& E = EOSOPTS;
  E.IEOS = 1;
  E.IVSP = 0;
  E.RTFL = R_PSIA * f.T;
  ROCKFLUID.RT = R_PSIA * f.T;
  ROCKFLUID.TEMPR = f.T;
  ROCKFLUID.TEMPF = f.T - 460.0;
  E.ISTAM = 1;
  E.IPEM = 1;
  E.TOLFLA = 1e-6;
  E.TOLFLM = 1e-10;
  E.TOLPD = 1e-10;
  E.TOLSAM = 1e-8;
  E.TOLSAS = 1e-8;
  E.TOLSUM = 1e-3;
  E.SWIPCC = 1e-3;
  E.SWIPSA = 1e-3;
  E.MAXFLA = 200;
  E.MAXFLM = 50;
  E.MAXPD = 50;
  E.MAXSAM = 50;
  E.MAXSAS = 200;
}

/// A fresh set of groups for the fluid f in nb blocks with np phase slots (npm the
/// allocated slots): component data in COMPONENTS, the block state allocated, the flash options
/// loaded with the usual deck values.
inline void load_fluid(const PrFluidK& f, int nb, int np, int npm = 4) {
  reset_all_groups();
  const int n = f.n();
  auto& S = SIZES;
  S.NPM = npm;
  S.NCM = n;
  S.NCM1 = n + 1;
  S.NPCM = (npm - 1) * n;
  S.NBM = nb;
  S.NBB = nb;
  S.NWM = 2;
  ALLOC_WORK_ARRAYS();
  auto& C = COMPONENTS;
  for (Array<double, 1>* v : {&C.PCRIT, &C.TCRIT, &C.ACEN, &C.CMW, &C.BEOS, &C.CSHIFT}) v->allocate(n);
  for (Array<double, 2>* v : {&C.AIJ, &C.AIJSTD, &C.AIJD, &C.AIJDSTD}) v->allocate(n, n);
  GRID.NB = nb;
  auto& B = BLOCKSTATE;
  B.PRES.allocate(nb);
  B.NPHBLK.allocate(nb);
  B.IFLASH.allocate(nb);
  B.OMFR.allocate(nb, n);
  B.XPH.allocate(nb, npm, n);
  B.PHMFR.allocate(nb, npm);
  B.ZFACT.allocate(nb, npm);
  AQUEOUS.IZFLASH.allocate(n);
  AQUEOUS.LNPHIHC.allocate(nb, 2, n);
  FLASHCTL.XEX.allocate(nb, npm);
  set_fluid(f, np);
}

/// Standard conditions for the surface flash of the fluid that load_fluid loaded: the attraction terms
/// of std_fluid (the same fluid at tstdr) in AIJSTD, the standard pressure and temperature, the gas
/// constant of the system (10.732 in single precision) and the stream densities of two wells.
inline void load_standard_conditions(const PrFluidK& std_fluid, double pstd, double tstdr) {
  const int n = std_fluid.n();
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) COMPONENTS.AIJSTD(i, j) = std_fluid.aij(i - 1, j - 1);
  CONSTANTS.RGAS2 = double(float(10.732));
  ROCKFLUID.PSTD = pstd;
  ROCKFLUID.TSTDR = tstdr;
  ROCKFLUID.TFSTD = tstdr - 460.0;
  TRACERS.DENMASW.allocate(2, 4);
}

/// The flash workspace of one sample of the loaded fluid: feed z (every component kept) at P.
inline void load_sample(const Vec& z, double P) {
  auto& F = FLASHCTL;
  const auto& C = COMPONENTS;
  const int n = C.NC;
  F.NCFL = n;
  EOSOPTS.PFL = P;
  for (int i = 1; i <= n; ++i) {
    F.ICFL(i) = i;
    F.ZFEED(i) = z[i - 1];
    F.PCFL(i) = C.PCRIT(i);
    F.TCFL(i) = C.TCRIT(i);
    F.ACENFL(i) = C.ACEN(i);
    F.BFL(i) = C.BEOS(i);
    F.CMWFL(i) = C.CMW(i);
    for (int j = 1; j <= n; ++j) F.AIJFL(i, j) = C.AIJ(i, j);
  }
}

}  // namespace mrx::test
