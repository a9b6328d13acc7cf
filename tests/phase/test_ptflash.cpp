// The P-T flash of the PVT laboratory against the independent Peng-Robinson flash of
// tests/phase/pr_reference.hpp with the laboratory's constants, and its two small kernels against
// closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phase/lab_fixture.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr double T = test::T160F_K;

struct Flash {
  Vec z, x, y;
  double V = 0;
  int IPH = -1;
  Vec props;
};

Flash ptflash(const Vec& feed, double P) {
  Array<double, 1> z = test::lab_array(feed), x = test::lab_vector_of_ncm(), y = test::lab_vector_of_ncm(),
                   props;
  props.allocate(LAB_PROPS);
  Flash r;
  PTFLASH(z, T, P, x, y, r.V, r.IPH, props);
  for (int i = 1; i <= int(feed.size()); ++i) {
    r.z.push_back(z(i));
    r.x.push_back(x(i));
    r.y.push_back(y(i));
  }
  for (int k = 1; k <= 9; ++k) r.props.push_back(props(k));
  return r;
}

double molar_mass(const Vec& x) {
  double m = 0;
  for (std::size_t i = 0; i < x.size(); ++i) m += x[i] * test::example_oil()[i].mw;
  return m;
}

/// Mass density [kg/m3] of a phase of molar mass M [g/mol] and compressibility factor Z at P [atm].
double density(double M, double Z, double P) {
  return M * P / (Z * 82.06 * T) * 1000.0;
}

struct PtFlash : ::testing::Test {
  void SetUp() override { test::load_lab(test::example_oil(), test::example_kij()); }
  const test::PrFluidK ref = test::lab_reference(test::example_oil(), test::example_kij(), T);
};

TEST_F(PtFlash, StableFeedsAreOnePhase) {
  struct Case {
    const char* name;
    Vec z;
    double P;
  };
  const Case cases[] = {
      {"the oil above its bubble point", test::EXAMPLE_FEED, 200.0},
      {"a lean gas, with zero entries", {0.9, 0.1, 0.0, 0.0, 0.0, 0.0}, 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec zn = c.z;
    for (double& v : zn)
      if (v == 0.0) v = 1e-15;
    EXPECT_GT(test::ss_min_tpd(ref, zn, c.P), -1e-10);  // stable by the reference
    const Flash f = ptflash(c.z, c.P);
    EXPECT_EQ(f.IPH, 0);
    EXPECT_EQ(f.V, 1.0);
    EXPECT_EQ(f.x, f.z);
    EXPECT_EQ(f.y, f.z);
    if (c.z[2] == 0.0) {  // normalised in place, zeros made 1e-15 of the sum
      EXPECT_EQ(f.z[2], 1e-15);
    }
    double zref = 0;
    ref.ln_phi(zn, c.P, &zref);
    EXPECT_NEAR(f.props[0], zref, 1e-7);
    EXPECT_NEAR(f.props[2], density(molar_mass(f.z), zref, c.P), 1e-4);
    EXPECT_NEAR(f.props[4], 82.06 * zref * T / c.P, 1e-4);
    EXPECT_NEAR(f.props[6], molar_mass(f.z), 1e-10);
    for (int k = 0; k < 8; k += 2) EXPECT_EQ(f.props[k], f.props[k + 1]);
    EXPECT_EQ(f.props[8], 1.0);
  }
}

TEST_F(PtFlash, SplitsMatchTheReferenceFlashWithTheDenserPhaseAsLiquid) {
  // Both trial phases are unstable in every case, and the split they start leaves the vapour-like phase
  // in x (ln K of methane below 0): each result passes through the relabelling by density.
  const Vec gas = {0.85, 0.07, 0.04, 0.02, 0.015, 0.005};
  for (const auto& [z, P] : std::vector<std::pair<Vec, double>>{{test::EXAMPLE_FEED, 20.0},
                                                                {test::EXAMPLE_FEED, 100.0},
                                                                {test::EXAMPLE_FEED, 130.0},
                                                                {gas, 7.0},
                                                                {gas, 60.0},
                                                                {gas, 134.0}}) {
    SCOPED_TRACE(P);
    const test::Split s = test::reference_split(ref, z, P, test::wilson(ref, P));
    Array<double, 1> za = test::lab_array(z), lnK = test::lab_vector_of_ncm();
    int iph = 0;
    PT_FLASH_2PH(6, T, P, lnK, za, iph);
    ASSERT_EQ(iph, 1);
    ASSERT_LT(lnK(1), 0.0);

    const Flash f = ptflash(z, P);
    EXPECT_EQ(f.IPH, 1);
    EXPECT_NEAR(f.V, s.V, 2e-6);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(f.x[i], s.x[i], 2e-6) << i + 1;
      EXPECT_NEAR(f.y[i], s.y[i], 2e-6) << i + 1;
    }
    double zl = 0, zv = 0;
    ref.ln_phi(s.x, P, &zl);
    ref.ln_phi(s.y, P, &zv);
    const double ml = molar_mass(s.x), mv = molar_mass(s.y);
    const Vec expect = {zl,
                        zv,
                        density(ml, zl, P),
                        density(mv, zv, P),
                        82.06 * zl * T / P,
                        82.06 * zv * T / P,
                        ml,
                        mv,
                        mv * s.V / ((1 - s.V) * ml + mv * s.V)};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(f.props[k], expect[k], 1e-5 * std::abs(expect[k])) << k + 1;
    EXPECT_GT(f.props[2], f.props[3]);
  }
}

TEST_F(PtFlash, WithoutConvergenceTheLastSplitIsReportedLabelledByDensity) {
  const Flash good = ptflash(test::EXAMPLE_FEED, 100.0);
  CONSTANTS.EPS8B = 0.0;  // no Newton error is small enough: the iteration limit ends the flash
  testing::internal::CaptureStdout();
  const Flash last = ptflash(test::EXAMPLE_FEED, 100.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  NO CONVERGENCE IN SUBROUTINE PTFLASH !! \n\n");
  EXPECT_EQ(last.IPH, 1);
  EXPECT_NEAR(last.V, good.V, 1e-9);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(last.x[i], good.x[i], 1e-9);
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(last.props[k], good.props[k], 1e-6 * std::abs(good.props[k])) << k + 1;
}

TEST(PtKernels, QuasiNewtonStepIsTheUpdatedIdentityTimesTheGradient) {
  const int N = 3;
  Array<double, 1> y, s, g, step;
  for (Array<double, 1>* a : {&y, &s, &g, &step}) a->allocate(N);
  const double yv[] = {1.0, -2.0, 0.5}, sv[] = {0.3, 0.1, 0.4}, gv[] = {2.0, 1.0, -1.0};
  for (int i = 1; i <= N; ++i) {
    y(i) = yv[i - 1];
    s(i) = sv[i - 1];
    g(i) = gv[i - 1];
  }
  // The secant condition of the BFGS update: H y = s.
  PT_MATVEC(N, y, s, y, step);
  for (int i = 1; i <= N; ++i) EXPECT_NEAR(step(i), s(i), 1e-14);
  // Along a direction orthogonal to s and y, H is the identity.
  Array<double, 1> o;
  o.allocate(N);
  o(1) = s(2) * y(3) - s(3) * y(2);
  o(2) = s(3) * y(1) - s(1) * y(3);
  o(3) = s(1) * y(2) - s(2) * y(1);
  PT_MATVEC(N, y, s, o, step);
  for (int i = 1; i <= N; ++i) EXPECT_NEAR(step(i), o(i), 1e-14);
  // s.y = 0: no update, the gradient itself.
  s(1) = 0.5, s(2) = 0.25, s(3) = 0.5;
  y(1) = 0.5, y(2) = 1.0, y(3) = -1.0;  // s.y = 0.25 + 0.25 - 0.5, exactly 0
  PT_MATVEC(N, y, s, g, step);
  for (int i = 1; i <= N; ++i) EXPECT_EQ(step(i), g(i));
}

TEST(PtKernels, ExtrapolationRecoversTheLimitOfTwoModesAndKeepsASingularCycle) {
  // X(m) = X* + r1^m d1 + r2^m d2: the differences span two directions, and the extrapolation of four
  // iterates is exact.
  const int N = 3;
  const double xs[] = {0.7, -1.2, 2.0}, d1[] = {1.0, 0.5, -0.3}, d2[] = {-0.2, 0.8, 0.6};
  Array<double, 2> X;
  X.allocate(4, N);
  Array<double, 1> w;
  w.allocate(N);
  w(1) = 0.5, w(2) = 0.3, w(3) = 0.2;
  for (int m = 1; m <= 4; ++m)
    for (int k = 1; k <= N; ++k)
      X(m, k) = xs[k - 1] + std::pow(0.6, m) * d1[k - 1] + std::pow(-0.3, m) * d2[k - 1];
  PT_SPLIT_NEWTON(4, N, X, w);
  for (int k = 1; k <= N; ++k) EXPECT_NEAR(X(4, k), xs[k - 1], 1e-12);
  // A converged cycle (all differences zero): the last iterate stays.
  for (int m = 1; m <= 4; ++m)
    for (int k = 1; k <= N; ++k) X(m, k) = xs[k - 1];
  PT_SPLIT_NEWTON(4, N, X, w);
  for (int k = 1; k <= N; ++k) EXPECT_EQ(X(4, k), xs[k - 1]);
}

TEST(PtKernels, VectorSumAndNormalisation) {
  Array<double, 1> v;
  v.allocate(4);
  v(1) = 1.0, v(2) = 0.0, v(3) = 3.0, v(4) = 9.0;
  double sum = 0;
  VSUM(3, v, sum, 1);
  EXPECT_EQ(sum, 4.0);
  EXPECT_EQ(v(1), 0.25);
  EXPECT_EQ(v(2), 1e-15 * 4.0 / 4.0);
  EXPECT_EQ(v(3), 0.75);
  EXPECT_EQ(v(4), 9.0);
  VSUM(2, v, sum, 0);  // sum only
  EXPECT_EQ(v(1), 0.25);
  v(1) = 0.0, v(2) = 0.0;
  VSUM(2, v, sum, 1);  // a zero sum: left alone
  EXPECT_EQ(sum, 0.0);
  EXPECT_EQ(v(2), 0.0);
}

}  // namespace
}  // namespace mrx
