#pragma once
// Independent evaluation of the cubic equations of state for the fluid tests.
//
// Every cubic here is written in its pressure-explicit form,
//   P = RT/(v - b) - a / (v^2 + u b v + w b^2),
// Peng-Robinson u = 2, w = -1 (D.-Y. Peng and D. B. Robinson, Ind. Eng. Chem. Fundam. 15 (1976) 59),
// Redlich-Kwong u = 1, w = 0 (O. Redlich and J. N. S. Kwong, Chem. Rev. 44 (1949) 233) and the
// three-parameter form u = 1 + 3 omega, w = -3 omega (G. Schmidt and H. Wenzel, Chem. Eng. Sci. 35
// (1980) 1503). In reduced form Z/(Z - B) - A Z/(Z^2 + u B Z + w B^2) = Z; the roots are found by
// scanning that form for sign changes and bisecting, not from the cubic's coefficients. The mixture
// fugacity coefficient of any of these forms is (e.g. M. L. Michelsen and J. M. Mollerup,
// Thermodynamic Models: Fundamentals and Computational Aspects, 2007, ch. 3)
//   ln phi = Z - 1 - ln(Z - B) - A/(B delta) ln[(2Z + (u + delta) B)/(2Z + (u - delta) B)],
// delta = sqrt(u^2 - 4w), and ln phi_k = d(n ln phi)/d n_k at fixed T and P.
#include <cmath>
#include <vector>

#include "data/groups.hpp"

namespace mrx::test {

constexpr double R_FIELD = 10.732;  // psia ft3/(lb-mole R)

/// Reduced mixture parameters of one composition.
struct ReducedMix {
  double A, B, u, w;
};

/// Real roots Z > B of the reduced equation of state, ascending.
inline std::vector<double> eos_roots(const ReducedMix& m) {
  auto h = [&](double Z) { return 1.0 / (Z - m.B) - m.A / (Z * Z + m.u * m.B * Z + m.w * m.B * m.B) - 1.0; };
  std::vector<double> roots;
  const double lo = m.B * (1.0 + 1e-9) + 1e-12;
  const int n = 200000;
  double z0 = lo, h0 = h(z0);
  for (int i = 1; i <= n; ++i) {
    // Fine steps near B (liquid roots), coarser up to Z = 20 (gas roots).
    const double s = double(i) / n;
    const double z1 = lo + (20.0 - lo) * s * s;
    const double h1 = h(z1);
    if ((h0 < 0) != (h1 < 0)) {
      double a = z0, b = z1, ha = h0;
      for (int it = 0; it < 200; ++it) {
        const double c = 0.5 * (a + b), hc = h(c);
        if ((hc < 0) == (ha < 0)) {
          a = c;
          ha = hc;
        } else {
          b = c;
        }
      }
      roots.push_back(0.5 * (a + b));
    }
    z0 = z1;
    h0 = h1;
  }
  return roots;
}

/// ln phi of the mixture at root Z.
inline double ln_phi_mix(const ReducedMix& m, double Z) {
  const double d = std::sqrt(m.u * m.u - 4.0 * m.w);
  return Z - 1.0 - std::log(Z - m.B) -
         m.A / (m.B * d) * std::log((2.0 * Z + (m.u + d) * m.B) / (2.0 * Z + (m.u - d) * m.B));
}

/// The root of lowest reduced Gibbs energy (composition summing to one: sum x ln x is common).
inline double stable_root(const ReducedMix& m) {
  const std::vector<double> r = eos_roots(m);
  double best = r.front();
  for (double z : r)
    if (ln_phi_mix(m, z) < ln_phi_mix(m, best)) best = z;
  return best;
}

/// A fluid described by reduced pair tables: A = P sum x_i x_j Aij, B = P sum x_i x_j Bij (the
/// covolume pairs (b_i + b_j)/2 give linear mixing), and for the three-parameter form the acentric
/// factors and covolume weights b_i^0.7 that set u and w.
struct PairFluid {
  int n;
  std::vector<double> Aij, Bij;  // n x n, column major, per unit pressure
  std::vector<double> omega, b07;
  int form;  // 1 Peng-Robinson, 2 three-parameter, 3 Redlich-Kwong

  ReducedMix mix(const std::vector<double>& x, double P) const {
    double A = 0, B = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        A += x[i] * x[j] * Aij[i + j * n];
        B += x[i] * x[j] * Bij[i + j * n];
      }
    ReducedMix m{A * P, B * P, 2.0, -1.0};
    if (form == 3) {
      m.u = 1.0;
      m.w = 0.0;
    } else if (form == 2) {
      double s = 0, sw = 0;
      for (int i = 0; i < n; ++i) {
        s += x[i] * b07[i];
        sw += x[i] * omega[i] * b07[i];
      }
      m.u = 1.0 + 3.0 * sw / s;
      m.w = -3.0 * sw / s;
    }
    return m;
  }

  /// n ln phi of the mixture of mole numbers nk on the stable root.
  double n_ln_phi(const std::vector<double>& nk, double P) const {
    double N = 0;
    for (double v : nk) N += v;
    std::vector<double> x(nk);
    for (double& v : x) v /= N;
    const ReducedMix m = mix(x, P);
    return N * ln_phi_mix(m, stable_root(m));
  }

  /// ln phi_k = d(n ln phi)/d n_k by central differences.
  std::vector<double> ln_phi(const std::vector<double>& x, double P) const {
    std::vector<double> out(n);
    const double h = 1e-5;
    for (int k = 0; k < n; ++k) {
      std::vector<double> up(x), dn(x);
      up[k] += h;
      dn[k] -= h;
      out[k] = (n_ln_phi(up, P) - n_ln_phi(dn, P)) / (2.0 * h);
    }
    return out;
  }
};

/// Peng-Robinson constants of one component at temperature T [R]: a [psia ft6/lb-mole2], b [ft3/lb-mole].
inline void pr_constants(double Tc, double Pc, double omega, double T, double& a, double& b) {
  const double kappa = 0.37464 + 1.54226 * omega - 0.26992 * omega * omega;
  const double sa = 1.0 + kappa * (1.0 - std::sqrt(T / Tc));
  a = 0.45724 * R_FIELD * R_FIELD * Tc * Tc / Pc * sa * sa;
  b = 0.07780 * R_FIELD * Tc / Pc;
}

/// The flash workspace of one sample with np phase slots and nc components, all zero.
inline void allocate_flash_sample(int np, int nc) {
  auto& F = FLASHCTL;
  F.ZFL.allocate(np);
  F.ZFLEOS.allocate(np);
  F.XFL.allocate(np, nc);
  F.BETAFL.allocate(np);
  F.ACENFL.allocate(nc);
  F.BFL.allocate(nc);
  F.CSHFL.allocate(nc);
  F.AIJFL.allocate(nc, nc);
  F.AIJSFL.allocate(nc, nc);
  F.AIJDFL.allocate(nc, nc);
  F.AIJDSFL.allocate(nc, nc);
  F.LNPHIFL.allocate(np, nc);
  F.DLNPHIFL.allocate(np, nc, nc);
  F.fg_psi.allocate(np, nc);
  F.fg_beta.allocate(np, nc);
  F.fg_amix.allocate(np);
  F.fg_bmix.allocate(np);
  F.fg_log.allocate(np);
}

}  // namespace mrx::test
