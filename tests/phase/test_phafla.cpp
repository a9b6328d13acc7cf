#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "flash_fixture.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;

// CO2 / n-butane / n-decane at 160 F and 500 psia splits into a CO2-rich vapour and a decane-rich
// liquid (about a quarter of the feed as vapour).
const test::PrFluid FLUID({test::CO2, test::NC4, test::NC10}, test::T160F);
const Vec FEED = {0.5, 0.2, 0.3};
constexpr double P = 500;

/// The sample with the options of a tight flash, split as the block flash starts it: the stability
/// test of the feed, then the split initialisation.
void unstable_feed_split_start() {
  test::load_sample(FLUID, FEED, P);
  EosOptsGroup& O = EOSOPTS;
  O.ISTAM = 0;
  O.TOLSAS = 1e-10;
  O.TOLSUM = 1e-3;
  O.MAXSAS = 200;
  O.TOLFLA = 1e-10;
  O.MAXFLA = 500;
  O.TOLPD = 1e-13;
  O.MAXPD = 50;
  O.IPEM = 0;
  O.SWIPCC = 1e-3;
  O.TOLFLM = 1e-12;
  O.MAXFLM = 50;
  auto& F = FLASHCTL;
  F.NPFL = 1;
  STAB_SS(0);
  ASSERT_EQ(F.NPFL, 2);
  SPLIT_INIT(0);
}

TEST(Phafla, ConvergedSplitMatchesAnIndependentFlash) {
  const test::TwoPhase eq = test::reference_flash(FLUID, FEED, P);
  struct Case {
    const char* name;
    int ipem;
    double swipcc, tolflm;
    bool tight;  // converged tightly enough to compare with the independent flash
  };
  const Case cases[] = {
      {"successive substitution", 0, 1e-3, 1e-12, true},
      {"Newton stage", 1, 1e-1, 1e-12, true},
      // A loose Newton tolerance ends the stage on a small step before the gradient test is met.
      {"Newton stage ended on a small step", 1, 1e-1, 2e-3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unstable_feed_split_start();
    EOSOPTS.IPEM = c.ipem;
    EOSOPTS.SWIPCC = c.swipcc;
    EOSOPTS.TOLFLM = c.tolflm;
    auto& F = FLASHCTL;
    PHAFLA(0);
    ASSERT_EQ(F.IERRFL, 0);
    ASSERT_EQ(F.NPFL, 2);
    EXPECT_GT(F.NITFLA, 0);
    if (c.ipem == 1)
      EXPECT_GT(F.NITFLM, 0);
    else
      EXPECT_EQ(F.NITFLM, 0);
    // Amounts, compositions, ln phi and Z of one and the same split: amounts summing to 1, the
    // material balance closed, and ln phi and Z those of the returned compositions.
    EXPECT_NEAR(F.BETAFL(2) + F.BETAFL(3), 1.0, 1e-14);
    for (int i = 1; i <= 3; ++i)
      EXPECT_NEAR(F.BETAFL(2) * F.XFL(2, i) + F.BETAFL(3) * F.XFL(3, i), FEED[i - 1], 1e-13);
    const Vec lnphi2 = {F.LNPHIFL(2, 1), F.LNPHIFL(2, 2), F.LNPHIFL(2, 3)};
    const double z2 = F.ZFL(2), z3 = F.ZFL(3);
    int istd = 0;
    FUGACITY(istd);
    EXPECT_EQ(F.ZFL(2), z2);
    EXPECT_EQ(F.ZFL(3), z3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(F.LNPHIFL(2, i), lnphi2[i - 1]);
    if (!c.tight) continue;
    // Equal fugacities and the independent flash; the vapour is the slot richer in CO2.
    const int jv = F.XFL(2, 1) > F.XFL(3, 1) ? 2 : 3, jl = 5 - jv;
    EXPECT_NEAR(F.BETAFL(jv), eq.vapour, 1e-8);
    double zv = 0, zl = 0;
    FLUID.ln_phi(eq.y, P, &zv);
    FLUID.ln_phi(eq.x, P, &zl);
    EXPECT_NEAR(F.ZFL(jv), zv, 1e-8);
    EXPECT_NEAR(F.ZFL(jl), zl, 1e-8);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(F.XFL(jv, i), eq.y[i - 1], 1e-8);
      EXPECT_NEAR(F.XFL(jl, i), eq.x[i - 1], 1e-8);
      EXPECT_NEAR(std::log(F.XFL(2, i)) + F.LNPHIFL(2, i), std::log(F.XFL(3, i)) + F.LNPHIFL(3, i), 1e-8);
    }
  }
}

TEST(Phafla, SubstitutionToleranceAndItsLastIterationSlack) {
  // Start from the equilibrium split with its compositions disturbed. The first substitution takes
  // K_i = phi_liquid,i / phi_vapour,i of the start and solves the Rachford-Rice balance; the error E
  // that the iterations test first (at it = 2) is the largest fugacity residual of that state. Both
  // come here from the independent equation of state and a bisection of the balance.
  const test::TwoPhase eq = test::reference_flash(FLUID, FEED, P);
  Vec x0(3), y0(3);
  for (int i = 0; i < 3; ++i) {
    x0[i] = eq.x[i] * (i == 0 ? 1.3 : 0.9);
    y0[i] = eq.y[i] * (i == 0 ? 0.95 : 1.4);
  }
  double sx = 0, sy = 0;
  for (int i = 0; i < 3; ++i) sx += x0[i], sy += y0[i];
  for (int i = 0; i < 3; ++i) x0[i] /= sx, y0[i] /= sy;
  const Vec lx0 = FLUID.ln_phi(x0, P), ly0 = FLUID.ln_phi(y0, P);
  Vec kv(3);
  for (int i = 0; i < 3; ++i) kv[i] = std::exp(lx0[i] - ly0[i]);
  auto rr = [&](double v) {
    double f = 0;
    for (int i = 0; i < 3; ++i) f += FEED[i] * (kv[i] - 1) / (1 + v * (kv[i] - 1));
    return f;
  };
  double lo = 0, hi = 1;
  for (int k = 0; k < 200; ++k) (rr(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  const double v = 0.5 * (lo + hi);
  Vec x1(3), y1(3);
  for (int i = 0; i < 3; ++i) {
    x1[i] = FEED[i] / (1 + v * (kv[i] - 1));
    y1[i] = kv[i] * x1[i];
  }
  const Vec lx1 = FLUID.ln_phi(x1, P), ly1 = FLUID.ln_phi(y1, P);
  double e = 0;
  for (int i = 0; i < 3; ++i) e = std::max(e, std::abs(std::log(x1[i]) + lx1[i] - std::log(y1[i]) - ly1[i]));
  ASSERT_GT(e, 1e-4);

  struct Case {
    const char* name;
    int maxfla;
    double tol_over_e;  // TOLFLA as a multiple of E
    int npfl, nitfla;
  };
  const Case cases[] = {
      // E below the tolerance after the first substitution still costs one iteration.
      {"tolerance above E", 5, 2.0, 2, 2},
      // At the last iteration ten times the tolerance is enough ...
      {"last iteration, E below ten times the tolerance", 2, 0.11, 2, 2},
      // ... above it the last iteration does not end the call: the substitution, still converging,
      // goes on past MAXFLA.
      {"last iteration, E above ten times the tolerance", 2, 0.09, 0, 3},
      // ... but not at an earlier one: iteration 3 runs.
      {"earlier iteration, E below ten times the tolerance", 3, 0.11, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::load_sample(FLUID, FEED, P);
    EosOptsGroup& O = EOSOPTS;
    O.TOLPD = 1e-13;
    O.MAXPD = 50;
    O.IPEM = 0;
    O.MAXFLA = c.maxfla;
    O.TOLFLA = c.tol_over_e * e;
    auto& F = FLASHCTL;
    F.NPFL = 2;
    F.BETAFL(3) = eq.vapour;
    for (int i = 1; i <= 3; ++i) {
      F.XFL(2, i) = x0[i - 1];
      F.XFL(3, i) = y0[i - 1];
    }
    PHAFLA(0);
    EXPECT_EQ(F.IERRFL, 0);
    if (c.npfl != 0) {
      EXPECT_EQ(F.NPFL, c.npfl);
    }
    EXPECT_EQ(F.NITFLA, c.nitfla);
    EXPECT_EQ(F.NITFLM, 0);
  }
}

TEST(Phafla, IterationLimitsNegateThePhaseCount) {
  {
    SCOPED_TRACE("one substitution allowed");
    unstable_feed_split_start();
    EOSOPTS.MAXFLA = 1;
    PHAFLA(0);
    EXPECT_EQ(FLASHCTL.IERRFL, 0);
    EXPECT_EQ(FLASHCTL.NPFL, -2);
    EXPECT_EQ(FLASHCTL.NITFLA, 1);
  }
  {
    // The switch to Newton is met at once and no Newton iteration is allowed: the caution record.
    SCOPED_TRACE("no Newton iteration allowed");
    test::TempDir dir;
    test::ChangeDir cd(dir.path);
    close_all_units();
    open_unit(17, "TEST.MES");
    unstable_feed_split_start();
    EOSOPTS.IPEM = 1;
    EOSOPTS.SWIPCC = 1e9;
    EOSOPTS.MAXFLM = 0;
    PHAFLA(0);
    EXPECT_EQ(FLASHCTL.IERRFL, 0);
    EXPECT_EQ(FLASHCTL.NPFL, -2);
    EXPECT_EQ(FLASHCTL.NITFLA, 1);
    EXPECT_EQ(FLASHCTL.NITFLM, 0);
    close_all_units();
    const std::vector<std::string> expect = {
        "",
        " ***** CAUTION *****",
        " NON-CONVERGENCE IN FLASH: SUBROUTINE PHAFLA",
        " NUMBER OF PHASES:    2",
        " HESSIAN P-D:    0",
        " HPMAX:  0.000000000000E+00",
        " DELMAX:  0.000000000000E+00",
    };
    EXPECT_EQ(test::read_lines(dir / "TEST.MES"), expect);
  }
}

}  // namespace
}  // namespace mrx
