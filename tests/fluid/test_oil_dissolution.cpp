// Oil components dissolved in the aqueous phase by partition coefficients read against the surfactant
// concentration: the table rule and the initial dissolved amounts. Expected values worked by hand.
#include <gtest/gtest.h>

#include "core/sp.hpp"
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

}  // namespace
}  // namespace mrx
