// Oil components dissolved in the aqueous phase by partition coefficients read against the surfactant
// concentration: the table rule and the initial dissolved amounts. Expected values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/sp.hpp"
#include "core/stop.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "pressure/deriv_fixture.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

// Five blocks, two oil components; the table has rows at surfactant concentrations 0.1, 0.5, 1.0 with
// component-1 coefficients 0.01, 0.03, 0.05 (slopes 0.05 and 0.04) and component-2 ones 0.002, 0.002,
// 0.004 (slopes 0 and 0.004). Block concentrations 0.05 (below the table), 0.5 (on row 2), 0.7
// (inside the last interval), 2.0 (above); block 5 holds no oil.
struct OilDissolution : test::DeckTest {
  static constexpr int NB = 5, NC = 2;
  const double CS[NB] = {0.05, 0.5, 0.7, 2.0, 0.3};
  const double K1[NB] = {0.01, 0.03, 0.038, 0.05, 0.02}, K2[NB] = {0.002, 0.002, 0.0028, 0.004, 0.002};
  const double XOIL[NC] = {0.6, 0.4};
  void SetUp() override {
    test::DeckTest::SetUp();
    test::allocate_limits(NB, 3, NC);
    auto& A = AQUEOUS;
    A.SRFT.allocate(3);
    A.ROSWT.allocate(3, NC);
    A.ROSWTD.allocate(3, NC);
    const double srft[3] = {0.1, 0.5, 1.0}, r1[3] = {0.01, 0.03, 0.05}, r2[3] = {0.002, 0.002, 0.004};
    const double d1[3] = {0.0, 0.05, 0.04}, d2[3] = {0.0, 0.0, 0.004};
    for (int m = 1; m <= 3; ++m) {
      A.SRFT(m) = srft[m - 1];
      A.ROSWT(m, 1) = r1[m - 1], A.ROSWT(m, 2) = r2[m - 1];
      A.ROSWTD(m, 1) = d1[m - 1], A.ROSWTD(m, 2) = d2[m - 1];
    }
    IFTSURF.NOSWT = 3;
    IFTSURF.NSURFT = 1;
    A.IFOSW = 1;
    auto& C = COMPONENTS;
    C.NC = NC, C.NC1 = NC + 1, C.NP = 3;
    C.CMW(1) = 100.0, C.CMW(2) = 200.0;
    ROCKFLUID.MW = 18.0;
    GRID.NB = NB;
    auto& S = BLOCKSTATE;
    for (int i = 1; i <= NB; ++i) {
      TRACERS.TRCONC2(i, 1, 1) = CS[i - 1];
      GRID.VB(i) = 1000.0;
      S.PORP(i) = 0.2;
      S.PV(i) = 200.0;
      S.IPHASE(i, 1) = 1;
      S.IPHASE(i, 2) = i < NB ? 1 : 0;
      S.SAT(i, 1) = 0.4;
      S.SAT(i, 2) = i < NB ? 0.6 : 0.0;
      S.DENM(i, 1) = 3.5;
      S.DENM(i, 2) = i < NB ? 0.5 : 0.0;
      for (int k = 1; k <= NC; ++k) S.XPH(i, 2, k) = i < NB ? XOIL[k - 1] : 0.0;
    }
    BALANCE.CUMORIG(1) = 500.0;
  }
};

TEST_F(OilDissolution, InitialDissolvedAmountsFollowThePartitionCoefficients) {
  OSW_INIT();
  const auto& A = AQUEOUS;
  const auto& S = BLOCKSTATE;
  double sum1 = 0.0, water = 0.0;
  for (int i = 1; i <= NB; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    EXPECT_NEAR(A.AQEQ(i, 1), K1[i - 1], 1e-15);
    EXPECT_NEAR(A.AQEQ(i, 2), K2[i - 1], 1e-15);
    const bool oil = i < NB;
    // x_aq = K x_oil; the water takes the rest (the sum is 1 already, so no rescaling).
    const double x1 = oil ? K1[i - 1] * 0.6 : 0.0, x2 = oil ? K2[i - 1] * 0.4 : 0.0, xw = 1.0 - x1 - x2;
    EXPECT_NEAR(S.XPH(i, 1, 1), x1, 1e-15);
    EXPECT_NEAR(S.XPH(i, 1, 2), x2, 1e-15);
    EXPECT_NEAR(A.XWAQ(i), xw, 1e-15);
    EXPECT_EQ(A.AQXW(i), A.XWAQ(i));
    // Phase-1 density mixed with the oil density by molar volumes; without oil the water density.
    const double d1 = oil ? 1.0 / (xw / 3.5 + (1.0 - xw) / 0.5) : 3.5;
    EXPECT_NEAR(S.DENM(i, 1), d1, 1e-13);
    const double moles = 0.4 * d1 * 200.0;
    EXPECT_NEAR(S.PMOLES(i, 1), moles, 1e-11);
    EXPECT_EQ(S.TNK(i, NC + 1), S.PMOLES(i, 1));
    EXPECT_NEAR(A.TNKW(i, 1), moles * x1, 1e-12);
    EXPECT_NEAR(A.TNKW(i, NC + 1), moles * xw, 1e-11);
    EXPECT_NEAR(A.AQCONC(i, 1), moles * x1 / 1000.0, 1e-15);
    sum1 += moles * x1;
    water += moles * xw;
  }
  EXPECT_NEAR(BALANCE.CUMORIG(1), 500.0 + sum1, 1e-10);
  EXPECT_NEAR(BALANCE.CUMORIG(NC + 1), water, 1e-9);  // the water total is replaced
  EXPECT_EQ(BALANCE.CUMINPL(1), BALANCE.CUMORIG(1));
  EXPECT_EQ(COMPONENTS.TNKTOL(NC + 1), BALANCE.CUMORIG(NC + 1) * (sp(0.001) / NB));
}

TEST_F(OilDissolution, InitialFractionsAreRescaledWhenTheyExceedOne) {
  // Coefficients of 3 and 1 give 1.8 + 0.4 > 1: the water fraction is held at 0 and the rest scaled.
  auto& A = AQUEOUS;
  for (int m = 1; m <= 3; ++m) {
    A.ROSWT(m, 1) = 3.0, A.ROSWT(m, 2) = 1.0;
    A.ROSWTD(m, 1) = A.ROSWTD(m, 2) = 0.0;
  }
  OSW_INIT();
  EXPECT_EQ(A.XWAQ(1), 0.0);
  EXPECT_NEAR(BLOCKSTATE.XPH(1, 1, 1), 1.8 / 2.2, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.XPH(1, 1, 2), 0.4 / 2.2, 1e-15);
}

// The per-step update --------------------------------------------------------------------------------

// From the initial state, the aqueous phase of blocks 1..4 is made pure water again (the oil holds all
// oil moles, 60 lb-moles in 0.6 of 200 ft3 at 0.5 lb-mole/ft3): the update must dissolve oil back to
// equilibrium.
struct OilUpdate : OilDissolution {
  void fresh_water() {
    OSW_INIT();
    auto& A = AQUEOUS;
    auto& S = BLOCKSTATE;
    RUNCONTROL.DT = 1.0;
    const int NC1 = COMPONENTS.NC1;
    for (int i = 1; i <= NB; ++i) {
      S.DENM(i, 1) = 3.5;
      S.PMOLES(i, 1) = A.TNKW(i, NC1) = 0.4 * 3.5 * 200.0;
      A.AQCONC(i, NC1) = A.TNKW(i, NC1) / 1000.0;
      S.TNK(i, NC1) = A.TNKW(i, NC1);
      S.PMOLES(i, 2) = i < NB ? 60.0 : 0.0;
      A.XWAQ(i) = A.AQXW(i) = 1.0;
      for (int k = 1; k <= COMPONENTS.NC; ++k) {
        A.TNKW(i, k) = A.AQCONC(i, k) = S.XPH(i, 1, k) = 0.0;
        S.TNK(i, k) = S.PMOLES(i, 2) * S.XPH(i, 2, k);
      }
      S.BMOLES(i) = S.PMOLES(i, 1) + S.PMOLES(i, 2);
    }
  }
};

TEST_F(OilUpdate, OneComponentTakesTheClosedForm) {
  COMPONENTS.NC = 1;
  COMPONENTS.NC1 = 2;
  for (int i = 1; i <= NB; ++i) BLOCKSTATE.XPH(i, 2, 1) = 1.0;
  // NC = 1 moves water to column 2; the fixture's stores are laid out for it by fresh_water.
  fresh_water();
  const auto& A = AQUEOUS;
  const auto& S = BLOCKSTATE;
  const double tnk = S.TNK(1, 1), water = A.TNKW(1, 2);
  OSLBW();
  // Block 1, K = 0.01: W = 1.4 and T = 0.3 lb-mole per ft3 of pores; the oil left is
  // O = T - W K / (1 - K) = 0.3 - 0.0141414..., the moles moved R = 200 x 0.0141414... = 2.8282828.
  const double R = 200.0 * 1.4 * 0.01 / 0.99, O = 0.3 - 1.4 * 0.01 / 0.99;
  EXPECT_NEAR(S.XPH(1, 1, 1), 0.01, 1e-15);
  EXPECT_NEAR(A.XWAQ(1), 0.99, 1e-15);
  EXPECT_NEAR(S.SAT(1, 2), O / 0.5, 1e-14);
  EXPECT_NEAR(S.SAT(1, 1), 1.0 - O / 0.5, 1e-14);
  EXPECT_NEAR(S.DENM(1, 1), (1.4 / (1.0 - O / 0.5)) / 0.99, 1e-12);
  EXPECT_NEAR(A.TNKW(1, 1), R, 1e-12);
  EXPECT_NEAR(S.TNK(1, 1), tnk - R, 1e-12);
  EXPECT_NEAR(S.PMOLES(1, 2), 60.0 - R, 1e-12);
  EXPECT_NEAR(S.PMOLES(1, 1), water + R, 1e-12);
  EXPECT_NEAR(S.TNK(1, 2), water + R, 1e-12);
  EXPECT_NEAR(S.DENMAS(1, 1), (0.99 * 18.0 + 0.01 * 100.0) * S.DENM(1, 1), 1e-11);
  // The block without oil is not touched.
  EXPECT_EQ(A.TNKW(5, 1), 0.0);
  EXPECT_EQ(S.SAT(5, 2), 0.0);
}

TEST_F(OilUpdate, RateLimitedStepNeverCrossesTheEquilibrium) {
  COMPONENTS.NC = 1;
  COMPONENTS.NC1 = 2;
  for (int i = 1; i <= NB; ++i) BLOCKSTATE.XPH(i, 2, 1) = 1.0;
  fresh_water();
  auto& A = AQUEOUS;
  A.RATEM(1) = 0.05;
  // Block 2 oversaturated: its aqueous phase holds 0.1 mole fraction of oil against K = 0.03.
  A.TNKW(2, 1) = 0.1 / 0.9 * A.TNKW(2, 2);
  A.AQCONC(2, 1) = A.TNKW(2, 1) / 1000.0;
  const double moles1 = A.TNKW(1, 1) + BLOCKSTATE.TNK(1, 1), moles2 = A.TNKW(2, 1) + BLOCKSTATE.TNK(2, 1);
  OSLBW();
  const auto& S = BLOCKSTATE;
  // From below (fresh water) the fraction rises toward 0.01 but not past it; from above it falls
  // toward 0.03 but not past it.
  EXPECT_GT(S.XPH(1, 1, 1), 0.0);
  EXPECT_LT(S.XPH(1, 1, 1), 0.01);
  EXPECT_GT(S.XPH(2, 1, 1), 0.03);
  EXPECT_LT(S.XPH(2, 1, 1), 0.1);
  EXPECT_NEAR(A.XAQOLD(2, 1), 0.1, 1e-15);
  // The moles moved match the new fraction: y = Ca' / (W + Ca') with W the water per bulk volume.
  for (int i : {1, 2}) {
    const double ca = A.TNKW(i, 1) / 1000.0, w = A.AQCONC(i, 2);
    EXPECT_NEAR(S.XPH(i, 1, 1), ca / (w + ca), 1e-12) << i;
  }
  EXPECT_NEAR(A.TNKW(1, 1) + S.TNK(1, 1), moles1, 1e-12);
  EXPECT_NEAR(A.TNKW(2, 1) + S.TNK(2, 1), moles2, 1e-12);
}

TEST_F(OilUpdate, SeveralComponentsReachThePartitionEquilibrium) {
  fresh_water();
  const auto& A = AQUEOUS;
  const auto& S = BLOCKSTATE;
  double moles[NB][NC];
  for (int i = 1; i <= NB; ++i)
    for (int k = 1; k <= NC; ++k) moles[i - 1][k - 1] = A.TNKW(i, k) + S.TNK(i, k);
  OSLBW();
  for (int i = 1; i < NB; ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    double sum = A.XWAQ(i);
    for (int k = 1; k <= NC; ++k) {
      // x_aq = K x_oil to the iteration's tolerance, and every component's moles conserved.
      EXPECT_NEAR(S.XPH(i, 1, k), A.AQEQ(i, k) * S.XPH(i, 2, k), 1e-9) << k;
      EXPECT_GT(A.TNKW(i, k), 0.0);
      EXPECT_NEAR(A.TNKW(i, k) + S.TNK(i, k), moles[i - 1][k - 1], 1e-12) << k;
      // The dissolved moles are those of the new aqueous phase: S1 D1 x PORP VB.
      EXPECT_NEAR(A.TNKW(i, k), S.SAT(i, 1) * S.DENM(i, 1) * S.XPH(i, 1, k) * 0.2 * 1000.0, 1e-10) << k;
      sum += S.XPH(i, 1, k);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_EQ(A.AQXW(i), A.XWAQ(i));
    EXPECT_NEAR(S.SAT(i, 1) + S.SAT(i, 2), 1.0, 1e-14);
  }
  EXPECT_EQ(A.TNKW(5, 1), 0.0);
}

TEST_F(OilUpdate, SeveralComponentsAtALimitedRateStopShortOfEquilibrium) {
  fresh_water();
  auto& A = AQUEOUS;
  const auto& S = BLOCKSTATE;
  A.RATEM(1) = 0.01;  // component 2 stays at equilibrium
  double moles[NC];
  for (int k = 1; k <= NC; ++k) moles[k - 1] = A.TNKW(1, k) + S.TNK(1, k);
  OSLBW();
  // Block 1 from fresh water: component 1 dissolves toward K x_oil = 0.01 x 0.6 but stays below it.
  EXPECT_GT(S.XPH(1, 1, 1), 0.0);
  EXPECT_LT(S.XPH(1, 1, 1), 0.8 * A.AQEQ(1, 1) * S.XPH(1, 2, 1));
  double sum = A.XWAQ(1);
  for (int k = 1; k <= NC; ++k) {
    EXPECT_NEAR(A.TNKW(1, k) + S.TNK(1, k), moles[k - 1], 1e-12) << k;
    sum += S.XPH(1, 1, k);
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // Less oil dissolves than at equilibrium: the water fraction lies above the equilibrium one.
  EXPECT_GT(A.XWAQ(1), A.AQXW(1));
}

TEST_F(OilUpdate, ReportsAnEquilibriumThatDoesNotConverge) {
  fresh_water();
  open_unit(2, "TEST.ECH", Status::Unknown);
  set_stop_echo_unit(2);
  AQUEOUS.ROSWT(3, 2) = std::nan("");  // block 4 lies above the table: its coefficient is not a number
  testing::internal::CaptureStdout();
  EXPECT_THROW(OSLBW(), RunStopped);
  const std::string console = testing::internal::GetCapturedStdout();
  const auto lines = echo();
  ASSERT_GE(lines.size(), 4u);
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 4], " STOP AT SUBROUTINE OSLBW -- ");
  EXPECT_EQ(lines[n - 3],
            "         THE EQ. AQUEOUS PHASE CONCENTRATIONS DID NOT CONVERGE AFTER 100 ITERATIONS.");
  EXPECT_EQ(lines[n - 2], "         GRID NUMBER  AQUEOUS PHASE CONCENTRATIONS");
  EXPECT_EQ(lines[n - 1].substr(0, 23), "                 4     ");
  // The report has no banner line for the stop to copy: it is written on the console too.
  EXPECT_EQ(console, lines[n - 4] + "\n" + lines[n - 3] + "\n" + lines[n - 2] + "\n" + lines[n - 1] + "\n");
}

}  // namespace
}  // namespace mrx
