// The population-balance foam model: the local-equilibrium texture balances generation and coalescence
// and tends to ANFS without coalescence; repeated transient steps converge to it; the cubic's branches
// against bisection; the viscosity rise, the trapped-gas reduction, the blocks left alone, and the
// relative-permeability models that lack the oil-gas residual.
#include <gtest/gtest.h>

#include <cmath>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The positive root of x^3 + a x + b (b < 0) by bisection on [0, 1 + |a| + |b|].
double bisect(double a, double b) {
  double lo = 0.0, hi = 1.0 + std::abs(a) + std::abs(b);
  for (int k = 0; k < 200; ++k) {
    const double m = 0.5 * (lo + hi);
    (m * m * m + a * m + b < 0.0 ? lo : hi) = m;
  }
  return 0.5 * (lo + hi);
}

TEST(FoamCubicRoot, EachBranchGivesThePositiveRoot) {
  struct Case {
    const char* what;
    double a, b;
  };
  const Case cases[] = {
      {"one real root", 3.0, -10.0},
      {"one real root, large coefficients", 2.5e4, -1e3},
      {"three real roots", -3.0, -1.0},
      {"double root on the edge", -3.0, -2.0},  // (x - 2)(x + 1)^2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double x = bisect(c.a, c.b);
    EXPECT_NEAR(foam_cubic_root(c.a, c.b), x, 1e-9 * x);
  }
  EXPECT_NEAR(foam_cubic_root(-3.0, -2.0), 2.0, 1e-7);
  EXPECT_EQ(foam_cubic_root(0.0, 0.0), 0.0);
}

// Two blocks along x sharing one face: each sees water speed 1 and gas speed 0.6 ft/day at porosity
// 0.25; Sw 0.5, So 0.2, Sg 0.3, so vw = 1/(0.25 0.5) = 8 and vg = 0.6/(0.25 0.3) = 8 ft/day.
struct FoamPopbal : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override {
    test::allocate_run({.NXM = 2, .NYM = 1, .NZM = 1});
    test::set_grid(1, 2, 1, 1);
    NEIGHBOURS_CART();
    COMPONENTS.NP = 3;
    RELPERM.IPERM = 1;
    auto& F = FOAM;
    F.IFOAM = 3, F.NFOAMT = 1, F.IFO3LE = 1;
    TRACERS.NCTR = 1;
    F.AKFP0 = 2.0, F.AKFM0 = 1.0, F.AKFM20 = 0.5, F.ANFS = 10.0, F.PCSM = 5.0, F.CF3SR = 1e-4;
    F.ALPHF = 0.01, F.XTRPF = 0.0, F.SOLIM = 0.5, F.BETAF = 1.0;
    RUNCONTROL.DT = 0.1;
    auto& B = BLOCKSTATE;
    for (int j = 1; j <= 2; ++j) {
      GRID.DXB(j) = 10.0, GRID.DYB(j) = 2.0, GRID.DZB(j) = 5.0, GRID.TX(j) = 10.0;
      B.PORP(j) = 0.25;
      B.PVEL3(j, 1) = 1.0, B.PVEL3(j, 3) = 0.6;
      B.SAT(j, 1) = 0.5, B.SAT(j, 2) = 0.2, B.SAT(j, 3) = 0.3;
      B.PCAP(j, 1) = -1.0, B.PCAP(j, 3) = 1.0;  // Pc = 2 psi
      RELPERM.SRESID(j, 2, 2) = 0.1;
      RELPERM.RPEXP(j, 3, 1) = 2.0;
      TRACERS.TRCONC2(j, 1, 1) = 2e-4;
    }
    new_step();
  }
  void TearDown() override { test::fresh_process(); }
  static void new_step() {
    for (int j = 1; j <= 2; ++j) BLOCKSTATE.VISCPH(j, 3) = 0.02, BLOCKSTATE.RELPRM(j, 3) = 0.4;
  }
  static constexpr double vw = 8.0, vg = 8.0;
  /// Capillary coalescence at Pc 2 and Cs 2e-4: Pc* = 5 tanh(2).
  static double kc() {
    const double Pcs = 5.0 * std::tanh(2.0);
    return 1.0 * std::pow(2.0 / (Pcs - 2.0), 2);
  }
  static constexpr double km = 0.5 * (0.2 - 0.1) / (0.5 - 0.2);
};

TEST_F(FoamPopbal, LocalEquilibriumBalancesGenerationAndCoalescence) {
  FOAM_POPBAL();
  const double nf = FOAM.FOAMTX(1);
  const double gen = 2.0 * vw * std::cbrt(vg) * (1.0 - nf * nf * nf / 1000.0);
  const double coal = (kc() + km) * vg * nf;
  EXPECT_GT(nf, 0.0);
  EXPECT_NEAR(gen, coal, 1e-12 * coal);
  // The viscosity rises by ALPHF nf / vg^(1/3); FOAMMRF is the ratio; the block is flagged.
  const double mu = 0.02 + 0.01 * nf / 2.0;
  EXPECT_NEAR(BLOCKSTATE.VISCPH(1, 3), mu, 1e-15);
  EXPECT_NEAR(FOAM.RFACT(1), mu / 0.02, 1e-13);
  EXPECT_EQ(FOAM.IFOAMTRK(1), 1);
  EXPECT_EQ(BLOCKSTATE.RELPRM(1, 3), 0.4);
  EXPECT_EQ(FOAM.FOAMRF(1), 0.0);
}

TEST_F(FoamPopbal, WithoutCoalescenceTheTextureTendsToItsLargest) {
  FOAM.AKFM0 = 1e-12;
  for (int j = 1; j <= 2; ++j) BLOCKSTATE.SAT(j, 2) = 0.05, BLOCKSTATE.SAT(j, 1) = 0.65;  // So below Sorg
  FOAM_POPBAL();
  EXPECT_NEAR(FOAM.FOAMTX(1), 10.0, 1e-9);
  EXPECT_LT(FOAM.FOAMTX(1), 10.0);
}

TEST_F(FoamPopbal, TransientStepsConvergeToTheEquilibrium) {
  FOAM_POPBAL();
  const double equilibrium = FOAM.FOAMTX(1);
  FOAM.IFO3LE = 2;
  FOAM.FOAMTX(1) = 0.0;
  double previous = 0.0;
  for (int step = 0; step < 400; ++step) {
    new_step();
    FOAM_POPBAL();
    EXPECT_GE(FOAM.FOAMTX(1), previous);  // rising from zero towards the equilibrium
    previous = FOAM.FOAMTX(1);
  }
  EXPECT_NEAR(FOAM.FOAMTX(1), equilibrium, 1e-10 * equilibrium);
}

TEST_F(FoamPopbal, BlocksWithoutWaterFlow) {
  for (int j = 1; j <= 2; ++j) BLOCKSTATE.PVEL3(j, 1) = 0.0;
  FOAM.FOAMTX(1) = 4.0;
  FOAM_POPBAL();
  EXPECT_EQ(FOAM.FOAMTX(1), 0.0);  // local equilibrium without generation
  FOAM.IFO3LE = 2;
  FOAM.FOAMTX(1) = 4.0;
  new_step();
  FOAM_POPBAL();
  // Pure coalescence over one implicit step: nf = nf_old (BETAF/DT) / (BETAF/DT + vg (kc + km)).
  EXPECT_NEAR(FOAM.FOAMTX(1), 4.0 * 10.0 / (10.0 + vg * (kc() + km)), 1e-13);
}

TEST_F(FoamPopbal, TextureKeptAtTheLimitingCapillaryPressureAndOtherSwitches) {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  // Block 1: Pc at Pc* keeps its texture, which still raises the viscosity. Block 2 flagged 2 stays 2.
  B.PCAP(1, 1) = 5.0 * std::tanh(2.0), B.PCAP(1, 3) = 0.0;
  F.FOAMTX(1) = 6.0;
  F.IFOAMTRK(2) = 2;
  F.XTRPF = 0.3;
  FOAM_POPBAL();
  EXPECT_EQ(F.FOAMTX(1), 6.0);
  EXPECT_NEAR(B.VISCPH(1, 3), 0.02 + 0.01 * 6.0 / 2.0, 1e-15);
  EXPECT_EQ(F.IFOAMTRK(2), 2);
  for (int j = 1; j <= 2; ++j) EXPECT_NEAR(B.RELPRM(j, 3), 0.4 * 0.49, 1e-15);
  // XTRPF 1 acts no more; any other IFO3LE gives texture 0 and factor 1, still flagged.
  F.XTRPF = 1.0, F.IFO3LE = 3;
  F.IFOAMTRK(2) = 0;
  new_step();
  B.PCAP(1, 1) = -1.0, B.PCAP(1, 3) = 1.0;
  FOAM_POPBAL();
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(F.FOAMTX(j), 0.0);
    EXPECT_EQ(F.RFACT(j), 1.0);
    EXPECT_EQ(F.IFOAMTRK(j), 1);
    EXPECT_EQ(B.RELPRM(j, 3), 0.4);
  }
}

TEST_F(FoamPopbal, UntreatedBlocksAreLeftAlone) {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  struct Case {
    const char* what;
    void (*edit)();
    bool other_treated;  // block 2 shares the one face of block 1
  };
  const Case cases[] = {
      {"surfactant below CF3SR", [] { TRACERS.TRCONC2(1, 1, 1) = 0.99e-4; }, true},
      {"no gas", [] { BLOCKSTATE.SAT(1, 3) = 0.0; }, true},
      {"oil at SOLIM", [] { BLOCKSTATE.SAT(1, 2) = 0.5; }, true},
      {"no gas flow", [] { BLOCKSTATE.PVEL3(1, 3) = 0.0; }, false},
      {"no capillary pressure", [] { BLOCKSTATE.PCAP(1, 1) = BLOCKSTATE.PCAP(1, 3) = 0.0; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    F.FOAMTX(1) = 3.0, F.XTRPF = 0.5;
    c.edit();
    FOAM_POPBAL();
    EXPECT_EQ(F.FOAMTX(1), 3.0);
    EXPECT_EQ(B.VISCPH(1, 3), 0.02);
    EXPECT_EQ(B.RELPRM(1, 3), 0.4);
    EXPECT_EQ(F.RFACT(1), 1.0);
    EXPECT_EQ(F.IFOAMTRK(1), 0);
    EXPECT_EQ(F.IFOAMTRK(2), c.other_treated ? 1 : 0);
  }
  // At Cs = CF3SR the block is treated, with Pc* = PCSM tanh(1).
  SetUp();
  TRACERS.TRCONC2(1, 1, 1) = 1e-4;
  B.PCAP(1, 1) = 5.0 * std::tanh(1.0), B.PCAP(1, 3) = 0.0;
  F.FOAMTX(1) = 3.0;
  FOAM_POPBAL();
  EXPECT_EQ(F.FOAMTX(1), 3.0);  // Pc = Pc*: kept
  EXPECT_EQ(F.IFOAMTRK(1), 1);
}

}  // namespace
}  // namespace mrx
