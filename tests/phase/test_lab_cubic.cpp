// The cubic equation of state of the PVT laboratory against the independent Peng-Robinson fluid of
// tests/phase/pr_reference.hpp with the laboratory's constants, and its roots against the root scan of
// tests/fluid/eos_reference.hpp.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fluid/eos_reference.hpp"
#include "phase/lab_fixture.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {
namespace {

using test::Vec;

/// Methane, n-butane and a heavy end with acentric factor 0.5 (the cubic m of omega above 0.49).
std::vector<test::LabComp> light_and_heavy() {
  return {test::lab_comp(667.0, 343.01, 0.011, 16.043, 200.99),
          test::lab_comp(550.6, 765.22, 0.200, 58.123, 490.79),
          test::lab_comp(306.0, 1111.86, 0.500, 142.285, 805.14)};
}
const std::vector<Vec> LIGHT_HEAVY_KIJ = {{0, 0.0149, 0.0543}, {0.0149, 0, 0.0132}, {0.0543, 0.0132, 0}};

struct Phase {
  double Z;
  Vec lnphi;
};

Phase cubeos(int mode, int iph, double T, double P, const Vec& x, Array<double, 2>* d = nullptr) {
  Array<double, 1> xa = test::lab_array(x), lnphi = test::lab_vector_of_ncm();
  Array<double, 2> unused;
  Phase r{0.0, {}};
  CUBEOS_FRONT(mode, iph, T, P, r.Z, xa, lnphi, d ? *d : unused);
  for (int i = 1; i <= int(x.size()); ++i) r.lnphi.push_back(lnphi(i));
  return r;
}

/// The reduced A and B of x in the reference fluid at P.
test::ReducedMix reduced(const test::PrFluidK& f, const Vec& x, double P) {
  const double RT = test::R_PSIA * f.T;
  double a = 0, b = 0;
  for (int i = 0; i < f.n(); ++i) {
    b += x[i] * f.b[i];
    for (int j = 0; j < f.n(); ++j) a += x[i] * x[j] * f.aij(i, j);
  }
  return {a * P / (RT * RT), b * P / RT, 2.0, -1.0};
}

TEST(LabCubic, LnPhiAndZOfTheLowerGibbsRootMatchTheReference) {
  struct Case {
    const char* name;
    std::vector<test::LabComp> comps;
    std::vector<Vec> kij;
    Vec x;
    double P;
  };
  const Case cases[] = {
      {"example oil, liquid", test::example_oil(), test::example_kij(), test::EXAMPLE_FEED, 150.0},
      {"example oil, gas",
       test::example_oil(),
       test::example_kij(),
       {0.85, 0.07, 0.04, 0.02, 0.015, 0.005},
       100.0},
      {"heavy end with omega 0.5, liquid", light_and_heavy(), LIGHT_HEAVY_KIJ, {0.3, 0.3, 0.4}, 50.0},
      {"heavy end with omega 0.5, gas", light_and_heavy(), LIGHT_HEAVY_KIJ, {0.95, 0.04, 0.01}, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::load_lab(c.comps, c.kij);
    const test::PrFluidK ref = test::lab_reference(c.comps, c.kij, test::T160F_K);
    double zref = 0.0;
    const Vec lref = ref.ln_phi(c.x, c.P, &zref);
    const Phase p = cubeos(1, 0, test::T160F_K, c.P, c.x);
    EXPECT_NEAR(p.Z, zref, 1e-7);
    for (int i = 0; i < int(c.x.size()); ++i) EXPECT_NEAR(p.lnphi[i], lref[i], 1e-7) << "component " << i + 1;
    // Unnormalised amounts give the same phase.
    Vec scaled;
    for (double v : c.x) scaled.push_back(2.5 * v);
    const Phase q = cubeos(1, 0, test::T160F_K, c.P, scaled);
    EXPECT_NEAR(q.Z, p.Z, 1e-13);
    for (int i = 0; i < int(c.x.size()); ++i) EXPECT_NEAR(q.lnphi[i], p.lnphi[i], 1e-13);
  }
}

TEST(LabCubic, RootChoiceByRequestedPhase) {
  const auto comps = light_and_heavy();
  test::load_lab(comps, LIGHT_HEAVY_KIJ);
  const test::PrFluidK ref = test::lab_reference(comps, LIGHT_HEAVY_KIJ, test::T160F_K);
  // Nearly pure n-butane near its vapour pressure at 160 F (about 8.4 atm): three roots, the lower
  // Gibbs energy on the vapour side below it and on the liquid side above it.
  const Vec x = {1e-4, 0.9998, 1e-4};
  for (double P : {7.0, 9.5}) {
    SCOPED_TRACE(P);
    const std::vector<double> roots = test::eos_roots(reduced(ref, x, P));
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_NEAR(cubeos(1, 1, test::T160F_K, P, x).Z, roots.front(), 1e-7);
    EXPECT_NEAR(cubeos(1, -1, test::T160F_K, P, x).Z, roots.back(), 1e-7);
    double zref = 0.0;
    ref.ln_phi(x, P, &zref);
    EXPECT_NEAR(cubeos(1, 0, test::T160F_K, P, x).Z, zref, 1e-7);
    EXPECT_NEAR(zref, P < 8.0 ? roots.back() : roots.front(), 1e-7);
  }
  // A methane-rich gas well above its critical temperature: one root for every request.
  const Vec gas = {0.95, 0.04, 0.01};
  const std::vector<double> one = test::eos_roots(reduced(ref, gas, 20.0));
  ASSERT_EQ(one.size(), 1u);
  for (int iph : {1, 0, -1}) EXPECT_NEAR(cubeos(1, iph, test::T160F_K, 20.0, gas).Z, one[0], 1e-7) << iph;
}

TEST(LabCubic, CompositionDerivativesMatchCentralDifferences) {
  test::load_lab(test::example_oil(), test::example_kij());
  const int n = 6;
  Array<double, 2> d;
  d.allocate(n, n);
  for (const auto& [x, P] : std::vector<std::pair<Vec, double>>{
           {test::EXAMPLE_FEED, 120.0}, {{0.85, 0.07, 0.04, 0.02, 0.015, 0.005}, 120.0}}) {
    const double T = test::T160F_K;
    d.fill(7.0);
    cubeos(1, 0, T, P, x, &d);
    EXPECT_EQ(d(2, 3), 7.0);  // mode 1 leaves the derivatives alone
    cubeos(3, 0, T, P, x, &d);
    EXPECT_EQ(FLASHCTL.IDNLAB, 2);
    const double h = 1e-6;
    for (int j = 0; j < n; ++j) {
      Vec up(x), dn(x);
      up[j] += h;
      dn[j] -= h;
      const Phase pu = cubeos(1, 0, T, P, up), pd = cubeos(1, 0, T, P, dn);
      for (int i = 0; i < n; ++i) {
        // n d ln phi_i / d n_j with n = 1.
        const double fd = (pu.lnphi[i] - pd.lnphi[i]) / (2.0 * h);
        EXPECT_NEAR(d(i + 1, j + 1), fd, 2e-6 * (1.0 + std::abs(fd))) << i + 1 << "," << j + 1;
        EXPECT_EQ(d(i + 1, j + 1), d(j + 1, i + 1));
      }
    }
    EXPECT_EQ(FLASHCTL.IDNLAB, 1);
  }
}

TEST(LabCubic, AcentricFactorOf049TakesTheQuadraticMAsTheReservoirEquationOfStateDoes) {
  // The quadratic m(omega) of Peng and Robinson (1976) holds up to 0.49 included, the cubic of Robinson
  // and Peng (1978) above it, as in the reservoir equation of state (AIBI). The switch is the
  // single-precision 0.49 = 0.49000000953674316: a deck's 0.490, the switch value itself and the next
  // double above it.
  const double sw = sp(0.49);
  const double omegas[] = {0.49, sw, std::nextafter(sw, 1.0)};
  std::vector<test::LabComp> comps;
  for (double w : omegas) comps.push_back(test::lab_comp(306.0, 1111.86, w, 142.285, 805.14));
  test::load_lab(comps, std::vector<Vec>(3, Vec(3, 0.0)));
  const double T = test::T160F_K;
  CUBEOS_TPARAM(T);
  const auto& L = FLASHCTL;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const double w = omegas[i - 1];
    const double m = i < 3 ? sp(0.37464) + sp(1.54226) * w - sp(0.26992) * w * w
                           : sp(0.37964) + sp(1.48503) * w - sp(0.164423) * w * w + sp(0.0166668) * w * w * w;
    const double s = 1.0 + m * (1.0 - std::sqrt(T / L.TCLAB(i)));
    const double G = L.RLAB * L.TCLAB(i) / L.PCLAB(i);
    const double a = sp(0.45748) * G * G * L.PCLAB(i) * s * s;
    EXPECT_NEAR(L.LABAI(i), a, 1e-13 * a);
  }
  // The two forms differ by about 4e-3 in m at 0.49, far above the tolerance.
  const double w = sw;
  EXPECT_GT(std::abs((sp(0.37964) + sp(1.48503) * w - sp(0.164423) * w * w + sp(0.0166668) * w * w * w) -
                     (sp(0.37464) + sp(1.54226) * w - sp(0.26992) * w * w)),
            1e-4);
}

TEST(LabCubic, PureComponentParametersFollowTheTemperatureOnly) {
  test::load_lab(test::example_oil(), test::example_kij());
  auto& L = FLASHCTL;
  const Vec x = test::EXAMPLE_FEED;
  cubeos(1, 0, 340.0, 100.0, x);
  const double a1 = L.LABAI(1);
  EXPECT_EQ(L.TLABLAST, 340.0);
  L.LABAI(1) = 0.0;
  cubeos(1, 0, 340.0, 150.0, x);  // same temperature: kept
  EXPECT_EQ(L.LABAI(1), 0.0);
  cubeos(1, 0, 350.0, 150.0, x);  // another: recomputed
  EXPECT_GT(L.LABAI(1), 0.0);
  EXPECT_LT(L.LABAI(1), a1);  // the attraction falls with temperature
  EXPECT_EQ(L.TLABLAST, 350.0);
}

}  // namespace
}  // namespace mrx
