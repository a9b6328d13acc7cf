#pragma once
// Reference volume derivatives of a block by central differences of its total fluid volume
// VT = Nw/rho_w(P) + sum_p n_p Z_p R T/P, each perturbed state brought back to equilibrium by an
// independent solver on the reference Peng-Robinson fluid of tests/phase/pr_reference.hpp: Newton's
// method on equal ln fugacities of every phase with a reference phase, whose moles are the block's
// less those of the others, with a Jacobian by central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/answer_blocks.hpp"
#include "deriv_fixture.hpp"
#include "fluid/fluid.hpp"
#include "phase/pr_reference.hpp"

namespace mrx::test {

/// Water of the test blocks: density DENSWS (1 + CW (P - PW)).
struct Water {
  double DENSWS = 3.47, CW = 3.0e-6, PW = 14.7;
  double density(double P) const { return CW > 0.0 ? DENSWS * (1.0 + CW * (P - PW)) : DENSWS; }
};

/// The phase mole numbers of a block, one vector per hydrocarbon phase.
using Phases = std::vector<Vec>;

/// ln f_i - ln P = ln x_i + ln phi_i of the phase with mole numbers n.
inline Vec ln_fugacity(const PrFluidK& f, const Vec& n, double P) {
  double t = 0.0;
  for (double v : n) t += v;
  Vec x(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) x[i] = n[i] / t;
  Vec l = f.ln_phi(x, P);
  for (std::size_t i = 0; i < n.size(); ++i) l[i] += std::log(x[i]);
  return l;
}

/// The phases of total moles N at P in equilibrium, from the guess `start` whose phase `ref` takes the
/// balance. One phase is returned as N.
inline Phases equilibrate(const PrFluidK& f, const Vec& N, double P, Phases start, int ref) {
  const int nc = f.n(), np = int(start.size());
  if (np == 1) return {N};
  std::vector<int> free;
  for (int p = 0; p < np; ++p)
    if (p != ref) free.push_back(p);
  const int nu = nc * (np - 1);
  auto balance = [&](Phases& ph) {
    for (int i = 0; i < nc; ++i) {
      double s = N[i];
      for (int p : free) s -= ph[p][i];
      ph[ref][i] = s;
    }
  };
  auto residual = [&](Phases ph) {
    balance(ph);
    const Vec lr = ln_fugacity(f, ph[ref], P);
    Vec r;
    for (int p : free) {
      const Vec lp = ln_fugacity(f, ph[p], P);
      for (int i = 0; i < nc; ++i) r.push_back(lp[i] - lr[i]);
    }
    return r;
  };
  Phases ph = start;
  balance(ph);
  for (int it = 0; it < 40; ++it) {
    const Vec r = residual(ph);
    double big = 0.0;
    for (double v : r) big = std::max(big, std::abs(v));
    if (big < 1e-14) break;
    // Jacobian by central differences in the free mole numbers; Gaussian elimination with pivoting.
    std::vector<Vec> J(nu, Vec(nu + 1));
    for (int c = 0; c < nu; ++c) {
      const int p = free[c / nc], i = c % nc;
      const double h = 1e-6 * ph[p][i];
      Phases up = ph, dn = ph;
      up[p][i] += h;
      dn[p][i] -= h;
      const Vec ru = residual(up), rd = residual(dn);
      for (int row = 0; row < nu; ++row) J[row][c] = (ru[row] - rd[row]) / (2.0 * h);
    }
    for (int row = 0; row < nu; ++row) J[row][nu] = -r[row];
    for (int c = 0; c < nu; ++c) {
      int piv = c;
      for (int row = c + 1; row < nu; ++row)
        if (std::abs(J[row][c]) > std::abs(J[piv][c])) piv = row;
      std::swap(J[c], J[piv]);
      for (int row = c + 1; row < nu; ++row) {
        const double m = J[row][c] / J[c][c];
        for (int k = c; k <= nu; ++k) J[row][k] -= m * J[c][k];
      }
    }
    Vec d(nu);
    for (int c = nu - 1; c >= 0; --c) {
      double s = J[c][nu];
      for (int k = c + 1; k < nu; ++k) s -= J[c][k] * d[k];
      d[c] = s / J[c][c];
    }
    for (int c = 0; c < nu; ++c) ph[free[c / nc]][c % nc] += d[c];
    balance(ph);
  }
  return ph;
}

/// Sum of n_p Z_p R T/P over the phases, Z on the root of lowest Gibbs energy.
inline double hydrocarbon_volume(const PrFluidK& f, const Phases& ph, double P) {
  double v = 0.0;
  for (const Vec& n : ph) {
    double t = 0.0, z = 0.0;
    for (double m : n) t += m;
    Vec x(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) x[i] = n[i] / t;
    f.ln_phi(x, P, &z);
    v += t * z * R_PSIA * f.T / P;
  }
  return v;
}

/// Central-difference derivatives of a block at equilibrium: dVT/dN_k (water last), dVT/dP, and the
/// derivatives of the moles of each phase, dn(p, i)/dN_m at [p][i][m] and dn(p, i)/dP at [p][i].
struct BlockDerivs {
  Vec vbar;
  double dvtdp;
  std::vector<std::vector<Vec>> dndn;
  std::vector<Vec> dndp;
};

inline BlockDerivs volume_differences(const PrFluidK& f, const Phases& base, int ref, double P, double Nw,
                                      const Water& w) {
  const int nc = f.n(), np = int(base.size());
  Vec N(nc, 0.0);
  for (const Vec& n : base)
    for (int i = 0; i < nc; ++i) N[i] += n[i];
  BlockDerivs d{Vec(nc + 1), 0.0, std::vector<std::vector<Vec>>(np, std::vector<Vec>(nc, Vec(nc))),
                std::vector<Vec>(np, Vec(nc))};
  for (int m = 0; m < nc; ++m) {
    const double h = 1e-4 * N[m];
    Vec up(N), dn(N);
    up[m] += h;
    dn[m] -= h;
    const Phases a = equilibrate(f, up, P, base, ref), b = equilibrate(f, dn, P, base, ref);
    d.vbar[m] = (hydrocarbon_volume(f, a, P) - hydrocarbon_volume(f, b, P)) / (2.0 * h);
    for (int p = 0; p < np; ++p)
      for (int i = 0; i < nc; ++i) d.dndn[p][i][m] = (a[p][i] - b[p][i]) / (2.0 * h);
  }
  d.vbar[nc] = Nw > 0.0 ? 1.0 / w.density(P) : 0.0;
  const double h = 1e-4 * P;
  const Phases a = equilibrate(f, N, P + h, base, ref), b = equilibrate(f, N, P - h, base, ref);
  d.dvtdp = (hydrocarbon_volume(f, a, P + h) - hydrocarbon_volume(f, b, P - h) + Nw / w.density(P + h) -
             Nw / w.density(P - h)) /
            (2.0 * h);
  for (int p = 0; p < np; ++p)
    for (int i = 0; i < nc; ++i) d.dndp[p][i] = (a[p][i] - b[p][i]) / (2.0 * h);
  return d;
}

/// The reference fluid f in nb blocks with NP = np (four phase slots allocated), the water w, and the
/// identity matrix of the derivative step.
inline void load_reference(const PrFluidK& f, int nb, int np, const Water& w) {
  allocate_limits(nb, 4, f.n());
  set_fluid(f, np);
  auto& R = ROCKFLUID;
  R.RTINV = 1.0 / R.RT;
  R.RT2 = R.RT * R.RT;
  R.RT2INV = 1.0 / R.RT2;
  R.DENSWS = w.DENSWS;
  R.CW = w.CW;
  R.PW = w.PW;
  EOSOPTS.KI = 0;
  INIT_IDMAT();
  GRID.NB = nb;
}

/// Block n at P holding the hydrocarbon phases `ph` in the phase slots `slots` (2, 3 or 4) and Nw
/// lb-mole of water (none when 0), every earlier phase of the block removed. Densities and Z factors
/// are those of the reference fluid.
inline void set_block(const PrFluidK& f, int n, double P, const std::vector<int>& slots, const Phases& ph,
                      double Nw, const Water& w) {
  auto& B = BLOCKSTATE;
  const int nc = f.n();
  B.PRES(n) = P;
  B.NPHBLK(n) = 1 + int(ph.size());
  for (int p = 1; p <= 4; ++p) {
    B.IPHASE(n, p) = 0;
    B.PMOLES(n, p) = 0.0;
  }
  B.IPHASE(n, 1) = Nw > 0.0;
  B.PMOLES(n, 1) = Nw;
  B.DENM(n, 1) = w.density(P);
  Vec N(nc, 0.0);
  for (std::size_t q = 0; q < ph.size(); ++q) {
    const int p = slots[q];
    double t = 0.0, z = 0.0;
    for (double m : ph[q]) t += m;
    Vec x(nc);
    for (int i = 0; i < nc; ++i) {
      x[i] = ph[q][i] / t;
      N[i] += ph[q][i];
    }
    f.ln_phi(x, P, &z);
    B.IPHASE(n, p) = 1;
    B.PMOLES(n, p) = t;
    B.ZFACT(n, p) = z;
    B.DENM(n, p) = P / (z * ROCKFLUID.RT);
    for (int i = 1; i <= nc; ++i) {
      B.XPH(n, p, i) = x[i - 1];
      B.IXPRES(n, p, i) = 1;
    }
  }
  double t = 0.0;
  for (double m : N) t += m;
  for (int i = 1; i <= nc; ++i) {
    B.IZPRES(n, i) = 1;
    B.OMFR(n, i) = t > 0.0 ? N[i - 1] / t : 0.0;
  }
}

/// Every block of the grid in answer_blocks, as though a producer completed each: the saturations'
/// answer is formed everywhere.
inline void answer_every_block() {
  clear_answer_blocks();
  for (int n = 1; n <= GRID.NB; ++n) add_answer_block(n);
}

/// The step's derivative sequence as the time step runs it, with every block answered.
inline void derivative_step() {
  answer_every_block();
  EOS_MIX_SUMS();
  PHASE_LISTS();
  EOS_Z_DERIV();
  EOS_LNPHI_DERIV();
  DERCVT();
}

/// VBAR and DVTDP of block n against the differences d, relative tolerance tol.
inline void expect_volume_derivatives(int n, const BlockDerivs& d, double tol) {
  const int nc = COMPONENTS.NC;
  for (int k = 1; k <= nc + 1; ++k)
    EXPECT_NEAR(BLOCKSTATE.VBAR(n, k), d.vbar[k - 1], tol * std::abs(d.vbar[k - 1]))
        << "block " << n << " k " << k;
  EXPECT_NEAR(BLOCKSTATE.DVTDP(n), d.dvtdp, tol * std::abs(d.dvtdp)) << "block " << n;
}

}  // namespace mrx::test
