#pragma once
// The flash workspace of one sample, prepared for the kernels of the phase folder, and an independent
// Peng-Robinson flash to check them against.
//
// Peng-Robinson equation of state with van der Waals mixing: D.-Y. Peng and D. B. Robinson, Ind. Eng.
// Chem. Fundam. 15 (1976) 59, eqs. 9-15 (the per-component ln phi of eq. 15). Roots are bracketed on
// the cubic and bisected; the root of lowest Gibbs energy is kept. The two-phase split is the
// Rachford-Rice balance (H. H. Rachford and J. D. Rice, J. Pet. Technol. 4 (1952) 19) solved by
// bisection, with K-values by successive substitution (M. L. Michelsen, Fluid Phase Equilib. 9 (1982)
// 21) from Wilson's estimate (G. M. Wilson, AIChE meeting, 1968).
#include <cmath>
#include <vector>

#include "data/alloc.hpp"
#include "data/groups.hpp"

namespace mrx::test {

constexpr double R_PSIA = 10.732;  // psia ft3/(lb-mole R)

struct Component {
  double Tc, Pc, omega;  // R, psia, -
};
// Critical constants of the usual tables (e.g. Reid, Prausnitz and Poling, 4th ed., appendix A).
constexpr Component CO2{547.56, 1069.87, 0.2250};
constexpr Component NC4{765.3, 550.7, 0.2010};
constexpr Component NC10{1111.8, 305.2, 0.4890};
constexpr double T160F = 619.67;  // 160 F in R

/// Peng-Robinson fluid at one temperature, without interaction coefficients.
struct PrFluid {
  std::vector<Component> c;
  double T;
  std::vector<double> a, b;

  PrFluid(std::vector<Component> comps, double temp) : c(std::move(comps)), T(temp) {
    for (const Component& k : c) {
      const double kappa = 0.37464 + 1.54226 * k.omega - 0.26992 * k.omega * k.omega;
      const double sa = 1.0 + kappa * (1.0 - std::sqrt(T / k.Tc));
      a.push_back(0.45724 * R_PSIA * R_PSIA * k.Tc * k.Tc / k.Pc * sa * sa);
      b.push_back(0.07780 * R_PSIA * k.Tc / k.Pc);
    }
  }
  int n() const { return int(c.size()); }

  /// ln phi of every component of composition x at pressure P, on the root of lowest Gibbs energy.
  std::vector<double> ln_phi(const std::vector<double>& x, double P, double* z_out = nullptr) const {
    const int m = n();
    const double RT = R_PSIA * T;
    double am = 0, bm = 0;
    std::vector<double> sa(m, 0.0);
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < m; ++j) sa[i] += x[j] * std::sqrt(a[i] * a[j]);
      am += x[i] * sa[i];
      bm += x[i] * b[i];
    }
    const double A = am * P / (RT * RT), B = bm * P / RT;
    auto cubic = [&](double Z) {
      return ((Z + (B - 1.0)) * Z + (A - 3 * B * B - 2 * B)) * Z + (B * B * B + B * B - A * B);
    };
    std::vector<double> roots;
    const int steps = 20000;
    double z0 = B * (1 + 1e-12);
    for (int s = 1; s <= steps; ++s) {
      const double z1 = B + (8.0 - B) * double(s) * s / (double(steps) * steps);
      if ((cubic(z0) < 0) != (cubic(z1) < 0)) {
        double lo = z0, hi = z1;
        for (int it = 0; it < 200; ++it) {
          const double mid = 0.5 * (lo + hi);
          if ((cubic(mid) < 0) == (cubic(lo) < 0))
            lo = mid;
          else
            hi = mid;
        }
        roots.push_back(0.5 * (lo + hi));
      }
      z0 = z1;
    }
    std::vector<double> best;
    double gbest = 0;
    const double s2 = std::sqrt(2.0);
    for (double Z : roots) {
      std::vector<double> lp(m);
      double g = 0;
      for (int k = 0; k < m; ++k) {
        lp[k] = b[k] / bm * (Z - 1) - std::log(Z - B) -
                A / (2 * s2 * B) * (2 * sa[k] / am - b[k] / bm) *
                    std::log((Z + (1 + s2) * B) / (Z + (1 - s2) * B));
        g += x[k] * (std::log(x[k]) + lp[k]);
      }
      if (best.empty() || g < gbest) {
        best = lp;
        gbest = g;
        if (z_out) *z_out = Z;
      }
    }
    return best;
  }
};

struct TwoPhase {
  double vapour;             // amount of the vapour-like phase
  std::vector<double> x, y;  // liquid and vapour compositions
};

/// Two-phase flash of z at P by successive substitution on the K-values, each step an exact
/// Rachford-Rice solution by bisection; converged to 1e-13 in ln K.
inline TwoPhase reference_flash(const PrFluid& f, const std::vector<double>& z, double P) {
  const int m = f.n();
  std::vector<double> K(m);
  for (int i = 0; i < m; ++i)
    K[i] = f.c[i].Pc / P * std::exp(5.37 * (1 + f.c[i].omega) * (1 - f.c[i].Tc / f.T));
  TwoPhase r{0.5, std::vector<double>(m), std::vector<double>(m)};
  for (int it = 0; it < 500; ++it) {
    auto rr = [&](double V) {
      double s = 0;
      for (int i = 0; i < m; ++i) s += z[i] * (K[i] - 1) / (1 + V * (K[i] - 1));
      return s;
    };
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) (rr(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
    r.vapour = 0.5 * (lo + hi);
    for (int i = 0; i < m; ++i) {
      r.x[i] = z[i] / (1 + r.vapour * (K[i] - 1));
      r.y[i] = K[i] * r.x[i];
    }
    const std::vector<double> lx = f.ln_phi(r.x, P), ly = f.ln_phi(r.y, P);
    double change = 0;
    for (int i = 0; i < m; ++i) {
      const double k = std::exp(lx[i] - ly[i]);
      change = std::max(change, std::abs(std::log(k / K[i])));
      K[i] = k;
    }
    if (change < 1e-13) break;
  }
  return r;
}

/// A fresh flash workspace (NPM slots, NCM components) with the fluid's Peng-Robinson tables at
/// reservoir temperature, the feed z and the pressure P.
inline void load_sample(const PrFluid& f, const std::vector<double>& z, double P, int NPM = 4) {
  reset_all_groups();
  const int n = f.n();
  SIZES.NPM = NPM;
  SIZES.NCM = n;
  SIZES.NPCM = (NPM - 1) * n;
  SIZES.NBM = 1;
  ALLOC_WORK_ARRAYS();
  COMPONENTS.NP = NPM;
  EOSOPTS.IEOS = 1;
  EOSOPTS.IVSP = 0;
  EOSOPTS.RTFL = R_PSIA * f.T;
  EOSOPTS.PFL = P;
  auto& F = FLASHCTL;
  F.NCFL = n;
  for (int i = 1; i <= n; ++i) {
    const Component& c = f.c[i - 1];
    F.ZFEED(i) = z[i - 1];
    F.PCFL(i) = c.Pc;
    F.TCFL(i) = c.Tc;
    F.ACENFL(i) = c.omega;
    F.BFL(i) = f.b[i - 1];
    for (int j = 1; j <= n; ++j) F.AIJFL(i, j) = std::sqrt(f.a[i - 1] * f.a[j - 1]);
  }
}

/// A fresh workspace without an equation of state, for the kernels that need none.
inline void load_plain(int NPM, int NCM) {
  reset_all_groups();
  SIZES.NPM = NPM;
  SIZES.NCM = NCM;
  SIZES.NPCM = (NPM - 1) * NCM;
  SIZES.NBM = 1;
  ALLOC_WORK_ARRAYS();
  COMPONENTS.NP = NPM;
  FLASHCTL.NCFL = NCM;
}

}  // namespace mrx::test
