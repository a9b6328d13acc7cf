#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "fluid/fluid.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr double SQ2 = 1.4142135623730951;

/// Newton on the cubic from z0.
double cubic_root(const std::function<double(double, double&)>& f, double z0) {
  double z = z0;
  for (int it = 0; it < 100; ++it) {
    double d = 0.0;
    const double v = f(z, d);
    const double step = v / d;
    z -= step;
    if (std::abs(step) < 1e-15 * std::abs(z)) break;
  }
  return z;
}

/// The Peng-Robinson mixture of the workspace tables at x: the sums psi_i = sum_j a_ij x_j, am, bm and
/// the reduced A and B.
struct PrMix {
  Vec psi;
  double am = 0, bm = 0, A = 0, B = 0;
};
PrMix pr_mix(const Vec& x) {
  const auto& F = FLASHCTL;
  const int n = F.NCFL;
  const double P = EOSOPTS.PFL, RT = EOSOPTS.RTFL;
  PrMix m;
  m.psi.assign(n, 0.0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m.psi[i] += F.AIJFL(i + 1, j + 1) * x[j];
    m.am += x[i] * m.psi[i];
    m.bm += x[i] * F.BFL(i + 1);
  }
  m.A = m.am * P / (RT * RT);
  m.B = m.bm * P / RT;
  return m;
}

/// The root of the mixture's cubic that Newton reaches from z0.
double pr_root(const PrMix& m, double z0) {
  const double A = m.A, B = m.B;
  return cubic_root(
      [&](double z, double& d) {
        d = 3 * z * z - 2 * (1 - B) * z + (A - 3 * B * B - 2 * B);
        return z * z * z - (1 - B) * z * z + (A - 3 * B * B - 2 * B) * z - (A * B - B * B - B * B * B);
      },
      z0);
}

/// ln x_i + ln phi_i (Peng-Robinson, every x_k independent) of the workspace tables at x.
Vec pr_lnf(const Vec& x, double z0) {
  const auto& F = FLASHCTL;
  const int n = F.NCFL;
  const PrMix m = pr_mix(x);
  const double A = m.A, B = m.B, Z = pr_root(m, z0);
  const double L = std::log((Z + (1 + SQ2) * B) / (Z - (SQ2 - 1) * B));
  Vec r(n);
  for (int i = 0; i < n; ++i)
    r[i] = std::log(x[i]) + F.BFL(i + 1) / m.bm * (Z - 1) - std::log(Z - B) -
           A / (2 * SQ2 * B) * (2 * m.psi[i] / m.am - F.BFL(i + 1) / m.bm) * L;
  return r;
}

/// Redlich-Kwong with quadratic covolume mixing: the exact ln x_i + ln phi_i, and in `extra` the
/// term L_k (L - c_i) by which the derivative of the system differs from the exact one (c_i the
/// coefficient of L in ln phi_i, L_k the derivative of L; O. Redlich and J. N. S. Kwong, Chem. Rev.
/// 44 (1949) 233).
Vec rk_lnf(const Vec& x, double z0, std::vector<Vec>* extra = nullptr) {
  const auto& F = FLASHCTL;
  const int n = F.NCFL;
  const double P = EOSOPTS.PFL;
  Vec w1(n, 0.0), w2(n, 0.0);
  double A = 0, B = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      w1[i] += P * F.AIJFL(i + 1, j + 1) * x[j];
      w2[i] += P * F.AIJDFL(i + 1, j + 1) * x[j];
    }
  }
  for (int i = 0; i < n; ++i) {
    A += x[i] * w1[i];
    B += x[i] * w2[i];
  }
  const double Z = cubic_root(
      [&](double z, double& d) {
        d = 3 * z * z - 2 * z + (A - B - B * B);
        return z * z * z - z * z + (A - B - B * B) * z - A * B;
      },
      z0);
  const double L = std::log(1 + B / Z);
  Vec r(n);
  for (int i = 0; i < n; ++i) {
    const double bi = 2 * w2[i] / B - 1;
    r[i] = std::log(x[i]) + bi * (Z - 1) - std::log(Z - B) - (A / B) * (2 * w1[i] / A - bi) * L;
  }
  if (extra) {
    // dZ/dx_k from the cubic, then L_k; c_i = (A/B)(2 w1_i/A - 2 w2_i/B + 1).
    extra->assign(n, Vec(n));
    const double FZ = 3 * Z * Z - 2 * Z + (A - B - B * B);
    for (int k = 0; k < n; ++k) {
      const double Ak = 2 * w1[k], Bk = 2 * w2[k];
      const double Zk = -((Z - B) * Ak + (-(1 + 2 * B) * Z - A) * Bk) / FZ;
      const double Lk = (Bk - Zk * B / Z) / (B + Z);
      for (int i = 0; i < n; ++i) (*extra)[i][k] = Lk * (L - (A / B) * (2 * w1[i] / A - 2 * w2[i] / B + 1));
    }
  }
  return r;
}

/// Central differences of lnf in every x_k, unnormalised.
std::vector<Vec> central(const std::function<Vec(const Vec&)>& lnf, const Vec& x) {
  const int n = int(x.size());
  std::vector<Vec> d(n, Vec(n));
  for (int k = 0; k < n; ++k) {
    const double h = 1e-6 * x[k];
    Vec xp = x, xm = x;
    xp[k] += h;
    xm[k] -= h;
    const Vec fp = lnf(xp), fm = lnf(xm);
    for (int i = 0; i < n; ++i) d[i][k] = (fp[i] - fm[i]) / (2 * h);
  }
  return d;
}

/// The trial composition in slot s of the workspace, evaluated by FUGACITY.
void place(int s, const Vec& x) {
  auto& F = FLASHCTL;
  for (int i = 1; i <= F.NCFL; ++i) F.XFL(s, i) = x[i - 1];
  F.JPFIRST = F.JPLAST = s;
  F.JDFIRST = F.JDLAST = s;
  int istd = 0;
  FUGACITY(istd);
}

TEST(FugacityTrialDeriv, PengRobinsonAgreesWithFiniteDifferences) {
  const test::PrFluidK f({test::C1, test::NC4, test::NC10}, {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}},
                         619.67);
  struct Case {
    const char* name;
    Vec x;
    double P;
  };
  // A gas, a liquid and an unnormalised trial (the variables are independent).
  const Case CASES[] = {{"gas", {0.9, 0.07, 0.03}, 1500.0},
                        {"liquid", {0.3, 0.2, 0.5}, 2500.0},
                        {"unnormalised", {0.5, 0.2, 0.35}, 3000.0}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::load_fluid(f, 1, 3);
    test::load_sample(c.x, c.P);
    place(3, c.x);
    FUGACITY_TRIAL_DERIV(0);
    const double z0 = FLASHCTL.ZFLEOS(3);
    const auto fd = central([&](const Vec& x) { return pr_lnf(x, z0); }, c.x);
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(FLASHCTL.DLNPHITR(3, i, k), fd[i - 1][k - 1], 1e-6 * (1 + std::abs(fd[i - 1][k - 1])))
            << i << "," << k;
  }
}

// A heavy liquid at 50 psia and 160 F: the cubic has three roots above the covolume (about 0.777, 0.187
// and 0.0200), the liquid one of the lowest Gibbs energy is the chosen root, and it comes last among the
// candidates, the vapour root first. The derivatives are those of the chosen root's fugacities: the
// logarithmic term of another root would not give them.
TEST(FugacityTrialDeriv, ThreeRootCubicGivesTheDerivativesOfTheChosenRoot) {
  const test::PrFluidK f({test::C1, test::NC4, test::NC10}, {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}},
                         619.67);
  const Vec x{0.2, 0.2, 0.6};
  const double P = 50.0;
  test::load_fluid(f, 1, 3);
  test::load_sample(x, P);
  place(3, x);
  FUGACITY_TRIAL_DERIV(0);
  double z_chosen = 0.0;
  f.ln_phi(x, P, &z_chosen);  // the root of lowest Gibbs energy, found by the reference's own scan
  const PrMix m = pr_mix(x);
  const double z_liquid = pr_root(m, m.B * (1 + 1e-9)), z_vapour = pr_root(m, 1.0);
  ASSERT_GT(z_vapour, 10 * z_liquid);  // two distinct real roots: the cubic has three
  EXPECT_NEAR(z_chosen, z_liquid, 1e-9);
  EXPECT_NEAR(FLASHCTL.ZFLEOS(3), z_liquid, 1e-9);
  const auto fd = central([&](const Vec& v) { return pr_lnf(v, z_liquid); }, x);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(FLASHCTL.DLNPHITR(3, i, k), fd[i - 1][k - 1], 1e-6 * (1 + std::abs(fd[i - 1][k - 1])))
          << i << "," << k;
}

TEST(FugacityTrialDeriv, RedlichKwongDiffersFromTheExactDerivativeOnlyByItsLogarithmTerm) {
  test::load_fluid(test::PrFluidK({test::C1, test::CO2, test::NC10}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 600),
                   1, 3);
  EOSOPTS.IEOS = 3;
  auto& F = FLASHCTL;
  F.NCFL = 3;
  const double T = 600.0;
  const test::Comp cs[3] = {test::C1, test::CO2, test::NC10};
  const double kij[3][3] = {{0, 0.1, 0.03}, {0.1, 0, 0.05}, {0.03, 0.05, 0}};
  const double dij[3][3] = {{0, 0.02, 0.01}, {0.02, 0, 0}, {0.01, 0, 0}};
  double ar[3], br[3];
  for (int i = 0; i < 3; ++i) {
    // Reduced Redlich-Kwong parameters A_i/P and B_i/P.
    ar[i] = 0.42748 * std::pow(cs[i].Tc / T, 2.5) / cs[i].Pc;
    br[i] = 0.08664 * (cs[i].Tc / T) / cs[i].Pc;
  }
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      F.AIJFL(i, j) = (1 - kij[i - 1][j - 1]) * std::sqrt(ar[i - 1] * ar[j - 1]);
      F.AIJDFL(i, j) = (1 + dij[i - 1][j - 1]) * (br[i - 1] + br[j - 1]) / 2;
    }
  const Vec x{0.6, 0.3, 0.1};
  EOSOPTS.PFL = 1200.0;
  place(2, x);
  FUGACITY_TRIAL_DERIV(0);
  const double z0 = F.ZFLEOS(2);
  std::vector<Vec> extra;
  rk_lnf(x, z0, &extra);
  const auto fd = central([&](const Vec& v) { return rk_lnf(v, z0); }, x);
  double apart = 0.0;
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) {
      const double d = F.DLNPHITR(2, i, k);
      EXPECT_NEAR(d + extra[i - 1][k - 1], fd[i - 1][k - 1], 1e-6 * (1 + std::abs(fd[i - 1][k - 1])))
          << i << "," << k;
      apart = std::max(apart, std::abs(d - fd[i - 1][k - 1]));
    }
  EXPECT_GT(apart, 1e-4);  // the logarithm term makes a visible difference
}

TEST(FugacityTrialDeriv, WritesOnlyTheSelectedSlotFromTheSelectedTables) {
  const test::PrFluidK f({test::C1, test::NC10}, {{0, 0}, {0, 0}}, 619.67);
  const Vec x{0.4, 0.6};
  test::load_fluid(f, 1, 3);
  test::load_sample(x, 2000.0);
  place(3, x);
  FUGACITY_TRIAL_DERIV(0);
  const double d11 = FLASHCTL.DLNPHITR(3, 1, 1);

  // The standard-condition tables with the reservoir ones spoilt: the same entries with ISTD 1.
  auto& F = FLASHCTL;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      F.AIJSFL(i, j) = F.AIJFL(i, j);
      F.AIJFL(i, j) = 7.0;
    }
  F.DLNPHITR.fill(-5.0);
  FUGACITY_TRIAL_DERIV(1);
  EXPECT_DOUBLE_EQ(F.DLNPHITR(3, 1, 1), d11);
  EXPECT_EQ(F.DLNPHITR(2, 1, 1), -5.0);
  EXPECT_EQ(F.DLNPHITR(4, 2, 2), -5.0);

  // The three-parameter cubic has no branch: nothing changes.
  EOSOPTS.IEOS = 2;
  F.DLNPHITR(3, 1, 1) = 11.0;
  FUGACITY_TRIAL_DERIV(1);
  EXPECT_EQ(F.DLNPHITR(3, 1, 1), 11.0);
}

#ifdef MRX_BOUNDS_CHECK
TEST(FugacityTrialDeriv, ACompositionThatFugacityDidNotEvaluateIsCaught) {
  // The routine takes the mixture sums FUGACITY left for the slot: a composition changed after that
  // call breaks the calling order, and the bounds-checked build says so.
  const test::PrFluidK f({test::C1, test::NC4, test::NC10}, {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}},
                         619.67);
  test::load_fluid(f, 1, 3);
  const Vec x{0.5, 0.2, 0.3};
  test::load_sample(x, 2000.0);
  place(3, x);
  EXPECT_NO_THROW(FUGACITY_TRIAL_DERIV(0));
  FLASHCTL.XFL(3, 1) = 0.45;
  EXPECT_THROW(FUGACITY_TRIAL_DERIV(0), std::logic_error);
}
#endif

}  // namespace
}  // namespace mrx
