// The polymer solution viscosity against its closed forms: no polymer, the zero-shear viscosity with
// salinity, the permeability reduction from its argument and its cap, the largest factor kept, and
// shear thinning along a one-dimensional grid.
#include <gtest/gtest.h>

#include <cmath>

#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

constexpr int POLY = 3, CAT1 = 1, CAT2 = 2;
const double CM3 = double(float(28316.847));  // cm3 per ft3, as the unit tables hold it

struct PolymerProps : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  // Three blocks along x: porosity 0.2, kx 200 md, ky 50 md, kz 10 md, water saturation 0.6 at 62.4
  // lbm/ft3; water 0.5 cp; polymer 100 ppm in every block.
  void SetUp() override {
    test::allocate_run({.NXM = 3, .NYM = 1, .NZM = 1, .NCMT = 3});
    test::set_grid(1, 3, 1, 1);
    COMPONENTS.NP = 3;
    TRACERS.NCTR = 3;
    TRACERS.IUNIT(POLY) = 1;
    TRACERS.IUNIT(CAT1) = TRACERS.IUNIT(CAT2) = 3;
    auto& P = POLYMER;
    P.IFPLYT = 1, P.NPOLYT = POLY;
    P.AP1 = 0.02, P.AP2 = 1e-4, P.AP3 = 1e-7, P.SSLOPE = -0.5;
    ROCKFLUID.VISCW = 0.5;
    for (int i = 1; i <= 3; ++i) {
      BLOCKSTATE.PORP(i) = 0.2;
      GRID.PERMX(i) = 200.0, GRID.PERMY(i) = 50.0, GRID.PERMZ(i) = 10.0;
      BLOCKSTATE.SAT(i, 1) = 0.6;
      BLOCKSTATE.DENMAS(i, 1) = 62.4;
      TRACERS.TRCONC2(i, 1, POLY) = 1e-4;
    }
  }
  void TearDown() override { test::fresh_process(); }
  /// The zero-shear viscosity at 100 ppm and salinity S.
  static double mu0(double S) {
    const double c = 100.0;
    return 0.5 * (1.0 + (0.02 * c + 1e-4 * c * c + 1e-7 * c * c * c) * std::pow(S, -0.5));
  }
};

TEST_F(PolymerProps, WithoutPolymerTheWaterViscosity) {
  for (int i = 1; i <= 3; ++i) TRACERS.TRCONC2(i, 1, POLY) = 0.0, BLOCKSTATE.RELPRM(i, 1) = 0.4;
  POLYMER_PROPS();
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(POLYMER.RKPOLY(i), 1.0);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.VISCPH(i, 1), 0.5);
  }
}

TEST_F(PolymerProps, ZeroShearViscosityWithTheSalinityOfTheCationTracers) {
  // Start-up: no relative permeability yet, so no reduction and no shear thinning.
  auto& T = TRACERS;
  POLYMER.GAMMAC = 1.0, POLYMER.GAMHF = 10.0, POLYMER.POWN = 0.5;
  BLOCKSTATE.PVEL3(1, 1) = BLOCKSTATE.PVEL3(2, 1) = 1.0;
  T.CSE1 = 0.01;
  T.NTRCAT1 = CAT1, T.NTRCAT2 = CAT2, T.BETASE = 8.0;
  // Block 1: 0.04 meq/ml of the monovalent and 0.005 of the divalent cation, in water:
  // S = 0.04 + 8 x 0.005 = 0.08. Block 2: none, so S = CSE1. Block 3: salinity only in the oil phase.
  T.TRCONC2(1, 1, CAT1) = 0.04 * CM3 / 62.4;
  T.TRCONC2(1, 1, CAT2) = 0.005 * CM3 / 62.4;
  BLOCKSTATE.DENMAS(3, 2) = 50.0;
  T.TRCONC2(3, 2, CAT1) = 0.1 * CM3 / 50.0;
  POLYMER_PROPS();
  EXPECT_NEAR(BLOCKSTATE.VISCPH(1, 1), mu0(0.08), 1e-12 * mu0(0.08));
  EXPECT_NEAR(BLOCKSTATE.VISCPH(2, 1), mu0(0.01), 1e-12 * mu0(0.01));
  EXPECT_NEAR(BLOCKSTATE.VISCPH(3, 1), mu0(0.1), 1e-12 * mu0(0.1));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(POLYMER.RKPOLY(i), 1.0);

  // Without a salinity exponent the salinity has no effect; a zero salinity counts as no effect too.
  POLYMER.SSLOPE = 0.0;
  POLYMER_PROPS();
  EXPECT_DOUBLE_EQ(BLOCKSTATE.VISCPH(1, 1), 0.5 * (1.0 + 2.0 + 1.0 + 0.1));
  POLYMER.SSLOPE = -0.5;
  T.NTRCAT1 = T.NTRCAT2 = 0, T.CSE1 = 0.0;
  POLYMER_PROPS();
  EXPECT_TRUE(std::isfinite(BLOCKSTATE.VISCPH(2, 1)));
  EXPECT_DOUBLE_EQ(BLOCKSTATE.VISCPH(2, 1), 0.5 * (1.0 + 3.1));
}

TEST_F(PolymerProps, PermeabilityReductionFromItsArgumentKeepsItsLargestValueAndIsCapped) {
  auto& P = POLYMER;
  TRACERS.CSE1 = 0.04;
  P.BRK = 0.01;
  // x = CRK (AP1 S^SSLOPE)^(1/3) / sqrt(sqrt(0.2 x 0.05 darcy^2) / 0.2) = CRK (0.1)^(1/3) / sqrt(0.5).
  const double base = std::cbrt(0.02 * std::pow(0.04, -0.5)) / std::sqrt(0.5);
  const double x = 0.25;
  P.CRK = x / base;
  for (int i = 1; i <= 3; ++i) BLOCKSTATE.RELPRM(i, 1) = 0.3;
  BLOCKSTATE.RELPRM(3, 1) = 0.0;  // no water mobility: no update
  POLYMER_PROPS();
  const double rmax = 1.0 / std::pow(1.0 - x, 4);
  const double R = 1.0 + (rmax - 1.0) * 1.0 / 2.0;  // BRK Cp = 1
  EXPECT_NEAR(P.RKPOLY(1), R, 2e-6 * R);
  EXPECT_NEAR(BLOCKSTATE.VISCPH(1, 1), mu0(0.04) * R, 2e-6 * mu0(0.04) * R);
  EXPECT_EQ(P.RKPOLY(3), 1.0);

  // The polymer leaves: the viscosity of the water times the largest factor reached.
  const double kept = P.RKPOLY(1);
  for (int i = 1; i <= 3; ++i) TRACERS.TRCONC2(i, 1, POLY) = 0.0;
  POLYMER_PROPS();
  EXPECT_EQ(P.RKPOLY(1), kept);
  EXPECT_DOUBLE_EQ(BLOCKSTATE.VISCPH(1, 1), 0.5 * kept);

  // An argument just below the bound 0.4377 with a large BRK Cp gives a factor just above 10, held
  // at the cap. 1/(1 - 0.43768)^4 = 10.0015.
  for (int i = 1; i <= 3; ++i) TRACERS.TRCONC2(i, 1, POLY) = 1e-4;
  P.BRK = 1e6;
  P.CRK = 0.43768 / base;
  POLYMER_PROPS();
  EXPECT_EQ(P.RKPOLY(2), 10.100000381469727);
  // Past the bound the largest reduction is 10, a factor just below 10: no cap.
  P.RKPOLY.fill(1.0);
  P.CRK = 0.5 / base;
  POLYMER_PROPS();
  EXPECT_NEAR(P.RKPOLY(2), 1.0 + 9.0 * 1e8 / (1.0 + 1e8), 1e-12);
}

TEST_F(PolymerProps, ShearThinningAlongX) {
  auto& P = POLYMER;
  auto& B = BLOCKSTATE;
  P.SSLOPE = 0.0;
  P.GAMMAC = 2.0, P.GAMHF = 5.0, P.POWN = 0.6;
  for (int i = 1; i <= 3; ++i) B.RELPRM(i, 1) = 0.3;
  const double mu_0 = 0.5 * (1.0 + 3.1);
  const auto thinned = [&](double u) {
    // One-dimensional: q = 1/kx, gamma = sqrt(1000) GAMMAC u / sqrt(krw kx phi Sw).
    const double gamma = std::sqrt(1000.0) * 2.0 * u / std::sqrt(0.3 * 200.0 * 0.2 * 0.6);
    return 0.5 + (mu_0 - 0.5) / (1.0 + std::pow(gamma / 5.0, 0.6 - 1.0));
  };
  struct Case {
    const char* what;
    double v[2];  // + face values of blocks 1 and 2 (block 3 has no + neighbour)
    double u[3];  // the speed of each block
  };
  const Case cases[] = {
      {"flow along +x", {2.0, 2.0}, {2.0, 2.0, 2.0}},
      {"block 2 drains through both faces", {-1.0, 2.0}, {1.0, 1.5, 2.0}},
      {"both faces of block 2 carry inflow: the larger magnitude", {1.0, -3.0}, {1.0, 3.0, 3.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    B.PVEL3(1, 1) = c.v[0], B.PVEL3(2, 1) = c.v[1];
    POLYMER_PROPS();
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(B.VISCPH(i, 1), thinned(c.u[i - 1]), 1e-6 * mu_0) << i;
  }
  // POWN exactly 1 skips the shear thinning.
  P.POWN = 1.0;
  POLYMER_PROPS();
  EXPECT_DOUBLE_EQ(B.VISCPH(2, 1), mu_0);
}

}  // namespace
}  // namespace mrx
