// Equation-of-state constants against numbers computed here from the textbook formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

constexpr double R = 10.732;  // psia ft3/(lb-mole R)
constexpr double TOL = 1e-6;  // relative; the system keeps its decimal constants in single precision

// Critical temperature in deg R, critical pressure in psia, acentric factor, the two Omega
// coefficients, and a volume shift expressed as a fraction of the covolume b.
struct Component {
  double tc, pc, w, omega_a, omega_b, shift;
};

// Each test calls setup(), then adds pair coefficients or salinity, then runs AIBI() and compares
// the COMPONENTS tables, and in the water cases the echo, with values formed here.
struct Aibi : test::DeckTest {
  void setup(int ieos, double tempr, double tstdr, const std::vector<Component>& comps) {
    const int n = int(comps.size());
    SIZES.NCM = n;
    auto& C = COMPONENTS;
    for (auto* a : {&C.PCRIT, &C.TCRIT, &C.ACEN, &C.OMEGAA, &C.OMEGAB, &C.VSHIFT, &C.BEOS, &C.CSHIFT})
      a->allocate(n);
    for (auto* a : {&C.CIJ, &C.DIJ, &C.AIJ, &C.AIJSTD, &C.AIJD, &C.AIJDSTD}) a->allocate(n, n);
    C.NC = n;
    for (int i = 1; i <= n; ++i) {
      const Component& c = comps[i - 1];
      C.TCRIT(i) = c.tc;
      C.PCRIT(i) = c.pc;
      C.ACEN(i) = c.w;
      C.OMEGAA(i) = c.omega_a;
      C.OMEGAB(i) = c.omega_b;
      C.VSHIFT(i) = c.shift;
    }
    // 1 selects Peng-Robinson, 2 the three-parameter cubic and 3 Redlich-Kwong; the tests also
    // pass 4 to check that nothing is filled.
    EOSOPTS.IEOS = ieos;
    ROCKFLUID.TEMPR = tempr;
    ROCKFLUID.TSTDR = tstdr;
    // The widened single-precision constant differs from R by about 3e-8 relative, which TOL
    // absorbs.
    CONSTANTS.RGAS2 = double(float(10.732));
    CONSTANTS.EPS12 = 1e-12;
    open_unit(2, "TEST.ECH", Status::Unknown);
  }
  // Writes both triangles, since the checks read a pair in either order. Call it after setup(),
  // which allocates the tables.
  void set_pair(Array<double, 2>& t, int i, int j, double v) { t(i, j) = t(j, i) = v; }
};

/// Peng-Robinson attraction a = 0.45724 (R Tc)^2 / Pc alpha and covolume b = 0.07780 R Tc / Pc, with
/// kappa of the acentric factor (the heavy-component polynomial above 0.49).
double pr_kappa(double w) {
  // The two polynomials do not meet at 0.49: the light one gives about 1.0655 there and the heavy
  // one about 1.0698, so taking the wrong branch shows up well above TOL.
  return w <= 0.49 ? 0.37464 + 1.54226 * w - 0.26992 * w * w
                   : 0.37964 + 1.48503 * w - 0.164423 * w * w + 0.016666 * w * w * w;
}
// The Omega coefficients are written in rather than taken from c, so this holds just for
// components that carry 0.45724 and 0.07780. At t = Tc the bracket is 1 and a is the critical
// value.
double pr_a(const Component& c, double t) {
  const double s = 1.0 + pr_kappa(c.w) * (1.0 - std::sqrt(t / c.tc));
  return 0.45724 * R * R * c.tc * c.tc / c.pc * s * s;
}
double pr_b(const Component& c) {
  return 0.07780 * R * c.tc / c.pc;
}

TEST_F(Aibi, PengRobinsonMethaneAndDecaneAt160F) {
  // The pair covers both kappa branches: 0.0115 takes the light polynomial and 0.4923, just above
  // 0.49, the heavy one.
  const Component c1{343.0, 667.8, 0.0115, 0.45724, 0.07780, -0.154};
  const Component c10{1111.8, 304.0, 0.4923, 0.45724, 0.07780, 0.085};
  setup(1, 160.0 + 460.0, 60.0 + 460.0, {c1, c10});
  set_pair(COMPONENTS.CIJ, 1, 2, 0.04);
  AIBI();
  const auto& C = COMPONENTS;
  const double a1 = pr_a(c1, 620.0), a10 = pr_a(c10, 620.0);
  EXPECT_NEAR(C.BEOS(1), pr_b(c1), TOL * pr_b(c1));
  EXPECT_NEAR(C.BEOS(2), pr_b(c10), TOL * pr_b(c10));
  // The shift is a multiple of b. The tolerance scales with b because the expected value is
  // negative here and would make a negative tolerance.
  EXPECT_NEAR(C.CSHIFT(1), -0.154 * pr_b(c1), TOL * pr_b(c1));
  EXPECT_NEAR(C.CSHIFT(2), 0.085 * pr_b(c10), TOL * pr_b(c10));
  EXPECT_NEAR(C.AIJ(1, 1), a1, TOL * a1);
  EXPECT_NEAR(C.AIJ(2, 2), a10, TOL * a10);
  // Geometric mean of the pure attractions times 1 - CIJ, so 0.04 gives the factor 0.96.
  const double a12 = 0.96 * std::sqrt(a1 * a10);
  EXPECT_NEAR(C.AIJ(1, 2), a12, TOL * a12);
  EXPECT_EQ(C.AIJ(2, 1), C.AIJ(1, 2));
  // The standard-condition table uses the same pair coefficient, with both pure attractions taken
  // at 520 deg R.
  const double s12 = 0.96 * std::sqrt(pr_a(c1, 520.0) * pr_a(c10, 520.0));
  EXPECT_NEAR(C.AIJSTD(1, 2), s12, TOL * s12);
  EXPECT_NEAR(C.AIJSTD(2, 2), pr_a(c10, 520.0), TOL * pr_a(c10, 520.0));
  EXPECT_EQ(C.AIJD(1, 2), 0.0);  // Redlich-Kwong only
  // No water-like component: no report.
  EXPECT_TRUE(echo().empty());
}

TEST_F(Aibi, WaterCorrection) {
  // Water critical data (deg R, psia), reservoir temperature at Tr = 0.5, no salt.
  const Component water{1165.14, 3198.08, 0.344, 0.45724, 0.07780, 0.0};
  setup(1, 0.5 * 1165.14, 520.0, {water});
  AIBI();
  const double kappa = pr_kappa(0.344);
  // The uncorrected root of alpha goes into the expected report, not into the expected a.
  const double plain = 1.0 + kappa * (1.0 - std::sqrt(0.5));
  // At Tr = 0.5 the last bracket Tr^-3 - 1 is 8 - 1 = 7, and without salt the molality term drops
  // out.
  const double corrected = 1.0 + 0.453 * (1.0 - 0.5 + 0.0034 * 7.0);  // 1.2372814
  EXPECT_NEAR(corrected, 1.2372814, 1e-7);
  const double a = 0.45724 * R * R * 1165.14 * 1165.14 / 3198.08 * corrected * corrected;
  EXPECT_NEAR(COMPONENTS.AIJ(1, 1), a, TOL * a);
  // At standard temperature the plain Peng-Robinson alpha stands.
  EXPECT_NEAR(COMPONENTS.AIJSTD(1, 1), pr_a(water, 520.0), TOL * pr_a(water, 520.0));
  char line[5][80];
  std::snprintf(line[0], 80, " AKAP (m in eq. 4.21d) vs 0.82154        =%8.5f", kappa);
  std::snprintf(line[1], 80, " SRALPH PR (alpha^0.5, eq. 4.21c)        =%8.5f", plain);
  // This alternative, about 1.24919, is reported but not used: the expected a is built from the
  // 1.23728 of the line after it.
  std::snprintf(line[2], 80, " SRALPH REVISED (PVT Monograph eq. 9.28) =%8.5f",
                1.0085677 + 0.82154 * (1.0 - std::sqrt(0.5)));
  std::snprintf(line[3], 80, " SRALPH REVISED (PVT Monograph eq. 9.29) =%8.5f", corrected);
  std::snprintf(line[4], 80, " EOS A (PVT Monograph eq. 4.21a)         =%10.2f", a);
  EXPECT_EQ(echo(), (std::vector<std::string>{"", " SQUARE ROOT OF ALPHA FOR WATER WAS MODIFIED IN AIBI:",
                                              "  COMP= 1  TR    = 0.500", line[0], line[1], line[2], line[3],
                                              line[4]}));
}

TEST_F(Aibi, WaterCorrectionInBrineAndItsLimits) {
  struct Case {
    const char* name;
    double tc, pc, slnty, tr;
    bool corrected;
  };
  // The cases bracket the test for water: a critical temperature 0.005 off still counts, 0.01 off
  // does not. For the temperature limit, sqrt(0.6) is about 0.775 and sqrt(0.73) about 0.854, on
  // either side of 0.85.
  const Case cases[] = {
      {"brine of 100000 ppm", 1165.14, 3198.08, 1e5, 0.5, true},
      {"critical temperature just inside", 1165.135, 3198.09, 0.0, 0.6, true},
      {"critical temperature 0.01 off", 1165.13, 3198.08, 0.0, 0.6, false},
      {"too warm: sqrt(Tr) above 0.85", 1165.14, 3198.08, 0.0, 0.73, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two cases expect an empty echo, so the reports written by the first two must be
    // gone before they run.
    restart();
    const Component water{c.tc, c.pc, 0.344, 0.45724, 0.07780, 0.0};
    setup(1, c.tr * c.tc, 520.0, {water});
    AQUEOUS.SLNTY = c.slnty;
    AIBI();
    double s = 1.0 + pr_kappa(0.344) * (1.0 - std::sqrt(c.tr));
    if (c.corrected) {
      // For 100000 ppm this is 17.1 / (10 - 1) = 1.9. Zero salinity is handled apart so that 1e6
      // is not divided by zero.
      const double m = c.slnty == 0.0 ? 0.0 : 17.1 / (1e6 / c.slnty - 1.0);  // salt molality
      // Salt lowers the effective reduced temperature: a molality of 1.9 scales Tr by about 0.979,
      // which raises the root of alpha at Tr = 0.5 from 1.2373 to about 1.2420.
      s = 1.0 +
          0.453 * (1.0 - c.tr * (1.0 - 0.0103 * std::pow(m, 1.1)) + 0.0034 * (std::pow(c.tr, -3) - 1.0));
    }
    const double a = 0.45724 * R * R * c.tc * c.tc / c.pc * s * s;
    EXPECT_NEAR(COMPONENTS.AIJ(1, 1), a, TOL * a);
    // The report has to appear exactly when the correction is applied.
    EXPECT_EQ(echo().empty(), !c.corrected);
  }
}

TEST_F(Aibi, PengRobinsonDecimalConstantsAreSinglePrecision) {
  // Every decimal constant of the Peng-Robinson road is the single-precision value widened to double:
  // the results agree to rounding with those constants, and differ by about 1e-8 with the decimal ones.
  // An acentric factor of 0.490000005 lies above 0.49 but not above its single-precision value
  // 0.49000000953674316, so it still takes the light-component kappa.
  auto f = [](double x) { return double(float(x)); };
  // Values that single precision holds exactly, such as 1.0 and 1e6, need no f(), and neither do
  // the Omega coefficients, which come from the component data as doubles.
  const double RS = f(10.732);
  auto kappa = [&](double w) {
    return w <= f(0.49) ? f(0.37464) + f(1.54226) * w - f(0.26992) * w * w
                        : f(0.37964) + f(1.48503) * w - f(0.164423) * w * w + f(0.016666) * w * w * w;
  };
  const Component light{1111.8, 304.0, 0.490000005, 0.45724, 0.07780, 0.0};
  const Component heavy{1300.0, 250.0, 0.7, 0.45724, 0.07780, 0.0};
  const Component water{1165.14, 3198.08, 0.344, 0.45724, 0.07780, 0.0};
  const double tempr = 0.5 * 1165.14, tstdr = 520.0, slnty = 5e4;
  setup(1, tempr, tstdr, {light, heavy, water});
  AQUEOUS.SLNTY = slnty;
  AIBI();
  const Component comps[3] = {light, heavy, water};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Component& c = comps[i - 1];
    const double tr = tempr / c.tc;
    double s = 1.0 + kappa(c.w) * (1.0 - std::sqrt(tr));
    if (i == 3) {
      // 50000 ppm gives 17.1 / 19, about 0.9, so the salt constants take part in the result too.
      const double m = f(17.1) / (1e6 / slnty - 1.0);
      s = 1.0 + f(0.453) * (1.0 - tr * (1.0 - f(0.0103) * std::pow(m, f(1.1))) +
                            f(0.0034) * (1.0 / (tr * tr * tr) - 1.0));
    }
    // The plain alpha applies to all three components here, water included, because the correction
    // is confined to reservoir temperature.
    const double ss = 1.0 + kappa(c.w) * (1.0 - std::sqrt(tstdr / c.tc));
    const double a = c.omega_a * RS * RS * c.tc * c.tc / c.pc * s * s;
    const double as = c.omega_a * RS * RS * c.tc * c.tc / c.pc * ss * ss;
    const double b = c.omega_b * RS * c.tc / c.pc;
    // 1e-13 is far below the 1e-8 gap between the two sets of constants, so a constant kept in
    // full double precision would fail.
    EXPECT_NEAR(COMPONENTS.AIJ(i, i), a, 1e-13 * a);
    EXPECT_NEAR(COMPONENTS.AIJSTD(i, i), as, 1e-13 * as);
    EXPECT_NEAR(COMPONENTS.BEOS(i), b, 1e-14 * b);
  }
}

/// Smallest positive root of (6w + 1) beta^3 + 3 beta^2 + 3 beta - 1 = 0, by bisection on a fine scan.
double sw_beta(double w) {
  auto f = [w](double b) { return (6 * w + 1) * b * b * b + 3 * b * b + 3 * b - 1; };
  // f(0) is -1, so scanning upward from 0 meets the smallest positive root at the first sign
  // change.
  for (double lo = 0.0; lo < 10.0; lo += 1e-3) {
    double hi = lo + 1e-3;
    if (f(lo) * f(hi) > 0) continue;
    // The bracket is 1e-3 wide, so a hundred halvings take it down to the rounding limit.
    for (int k = 0; k < 100; ++k) {
      const double mid = 0.5 * (lo + hi);
      (f(lo) * f(mid) <= 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // Marks that no sign change was found below 10.
  return -1.0;
}

/// Alpha of the three-parameter cubic at reduced temperature t.
double sw_alpha(double t, double w) {
  // Above the critical temperature alpha is logarithmic. Both branches give 1 at t = 1, so they
  // join there.
  if (t > 1.0) return 1.0 - (0.4774 + 1.328 * w) * std::log(t);
  const double k0 = w <= 0.3671 ? 0.465 + 1.347 * w - 0.528 * w * w : 0.5361 + 0.9593 * w;
  const double kl = k0 + std::pow(5 * t - 1 - 3 * k0, 2) / 70.0;
  const double kh = k0 + 0.71 * std::pow(t - 0.779, 2);
  // Between 0.4 and 0.55 the two forms are blended linearly, matching kl and kh at the ends. For w
  // = 0.5 the result is one third kl and two thirds kh.
  const double k = w <= 0.4 ? kl : w >= 0.55 ? kh : ((0.55 - w) * kl + (w - 0.4) * kh) / 0.15;
  const double s = 1.0 + k * (1.0 - std::sqrt(t));
  return s * s;
}

TEST_F(Aibi, ThreeParameterCubic) {
  // The Omega coefficients follow from the acentric factor; the deck's are not used.
  const std::vector<Component> comps = {
      {600.0, 700.0, 0.0, 9.0, 9.0, 0.3},   // Tr > 1 at reservoir temperature
      {1000.0, 400.0, 0.5, 9.0, 9.0, 0.3},  // kappa blended between the two forms
      {60.0, 190.0, -0.1, 9.0, 9.0, 0.3},   // three real roots: the smallest positive one
      {900.0, 450.0, 0.7, 9.0, 9.0, 0.3},   // heavy form
  };
  // The first component is supercritical at 620 deg R (Tr about 1.033) but not at 520 (about
  // 0.867), so its two tables use different branches of alpha.
  setup(2, 620.0, 520.0, comps);
  AIBI();
  // With w = 0 the cubic is beta^3 + 3 beta^2 + 3 beta - 1 = 0: the Redlich-Kwong coefficients.
  const double beta0 = std::cbrt(2.0) - 1.0;
  // The cubic for w = 0 is (beta + 1)^3 = 2, which gives the closed form. These three checks
  // validate the reference helper before AIBI's results are compared with it.
  EXPECT_NEAR(sw_beta(0.0), beta0, 1e-12);
  EXPECT_NEAR(beta0 / 3.0, 0.0866403, 1e-7);
  EXPECT_NEAR(std::pow(1.0 - (1.0 - beta0) / 3.0, 3), 0.4274802, 1e-7);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Component& c = comps[i - 1];
    const double beta = sw_beta(c.w);
    // For w = 0 zeta is 1/3, which turns the two expressions below into the Redlich-Kwong values
    // checked above.
    const double zeta = 1.0 / (3.0 * (1.0 + beta * c.w));
    const double ob = beta * zeta, oa = std::pow(1.0 - zeta * (1.0 - beta), 3);
    const double b = ob * R * c.tc / c.pc;
    const double a = oa * R * R * c.tc * c.tc / c.pc * sw_alpha(620.0 / c.tc, c.w);
    const double as = oa * R * R * c.tc * c.tc / c.pc * sw_alpha(520.0 / c.tc, c.w);
    EXPECT_NEAR(COMPONENTS.BEOS(i), b, TOL * b);
    // The deck's shift of 0.3 has no effect with this equation of state.
    EXPECT_EQ(COMPONENTS.CSHIFT(i), 0.0);
    EXPECT_NEAR(COMPONENTS.AIJ(i, i), a, TOL * a);
    EXPECT_NEAR(COMPONENTS.AIJSTD(i, i), as, TOL * as);
  }
}

TEST_F(Aibi, RedlichKwongIsReducedByPressureAndSymmetric) {
  const std::vector<Component> comps = {{343.0, 667.8, 0.01, 0.42748, 0.08664, 0.2},
                                        {765.3, 550.7, 0.2, 0.42748, 0.08664, 0.2},
                                        {1111.8, 304.0, 0.49, 0.42748, 0.08664, 0.2}};
  setup(3, 620.0, 520.0, comps);
  auto& C = COMPONENTS;
  set_pair(C.CIJ, 1, 3, 0.05);
  set_pair(C.CIJ, 2, 3, 0.01);
  set_pair(C.DIJ, 1, 2, 0.1);
  set_pair(C.DIJ, 1, 3, -0.02);
  AIBI();
  auto A = [&](int i, double t) {
    const Component& c = comps[i - 1];
    // Dividing by T^2.5 gives an attraction per unit pressure in which the gas constant cancels,
    // so R does not appear here or in B.
    return 0.42748 * std::pow(c.tc, 2.5) / (c.pc * std::pow(t, 2.5));
  };
  auto B = [&](int i, double t) { return 0.08664 * comps[i - 1].tc / (comps[i - 1].pc * t); };
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      const double aij = (1.0 - C.CIJ(i, j)) * std::sqrt(A(i, 620.0) * A(j, 620.0));
      // The covolume pair is an arithmetic mean scaled by 1 + DIJ: 1.1 for pair 1,2 and 0.98 for
      // pair 1,3. CIJ enters the attraction with the opposite sign.
      const double dij = (1.0 + C.DIJ(i, j)) * (B(i, 620.0) + B(j, 620.0)) / 2.0;
      const double dijs = (1.0 + C.DIJ(i, j)) * (B(i, 520.0) + B(j, 520.0)) / 2.0;
      EXPECT_NEAR(C.AIJ(i, j), aij, TOL * aij);
      EXPECT_NEAR(C.AIJD(i, j), dij, TOL * dij);
      EXPECT_NEAR(C.AIJDSTD(i, j), dijs, TOL * dijs);
      EXPECT_EQ(C.AIJ(i, j), C.AIJ(j, i));
      EXPECT_EQ(C.AIJD(i, j), C.AIJD(j, i));
      EXPECT_EQ(C.AIJSTD(i, j), C.AIJSTD(j, i));
    }
  for (int i = 1; i <= 3; ++i) {
    // With Redlich-Kwong the covolumes live in the pair table AIJD, so the linear covolume and
    // shift arrays stay zero despite the deck's 0.2.
    EXPECT_EQ(C.BEOS(i), 0.0);
    EXPECT_EQ(C.CSHIFT(i), 0.0);
  }
}

TEST_F(Aibi, OtherEquationOfStateFillsNoTable) {
  setup(4, 620.0, 520.0, {{343.0, 667.8, 0.01, 0.45724, 0.0778, 0.1}});
  AIBI();
  EXPECT_EQ(COMPONENTS.AIJ(1, 1), 0.0);
  EXPECT_EQ(COMPONENTS.AIJSTD(1, 1), 0.0);
  EXPECT_EQ(COMPONENTS.BEOS(1), 0.0);
}

TEST_F(Aibi, IdentityMatrixOfTheComponents) {
  FLASHCTL.IDNC.allocate(4, 4);
  // A filler that is neither 0 nor 1 shows which entries INIT_IDMAT() wrote: the matrix is 4 by 4
  // but NC is 3.
  FLASHCTL.IDNC.fill(7.0);
  COMPONENTS.NC = 3;
  INIT_IDMAT();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(FLASHCTL.IDNC(i, j), i == j ? 1.0 : 0.0);
  EXPECT_EQ(FLASHCTL.IDNC(4, 4), 7.0);  // beyond NC: untouched
}

}  // namespace
}  // namespace mrx
