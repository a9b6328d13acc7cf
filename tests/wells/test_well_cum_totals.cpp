// WELL_CUM_TOTALS: the cumulative balances over steps of given well rates, and the inventory of the
// blocks with and without aqueous solubility.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "input/readrs_fixture.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

constexpr int NB = 4, NC = 2, NC1 = 3;

struct WellCumTotals : test::ReadrsRun {
  /// Four blocks, two hydrocarbon components and water, three phases, two wells.
  void setup(int NP = 3) {
    limits({2, 2, 1, 2, 3, NC});
    GRID.NB = NB;
    COMPONENTS.NP = NP;
    COMPONENTS.NC = NC;
    COMPONENTS.NC1 = NC1;
    WELLS.NW = 2;
  }
};

TEST_F(WellCumTotals, InPlaceProducedAndInjectedBalanceTheInitialMoles) {
  for (int solubility : {0, 1}) {
    SCOPED_TRACE(solubility);
    setup();
    AQUEOUS.ISOLU = solubility;
    auto& TNK = BLOCKSTATE.TNK;
    auto& TNKW = AQUEOUS.TNKW;
    auto& Q = WELLS.QWCOMP;
    // Initial moles; with solubility on part of each component sits in the aqueous phase, and the
    // water is held there alone (its TNK entry is not counted).
    double initial[NC1 + 1] = {};
    for (int j = 1; j <= NB; ++j)
      for (int i = 1; i <= NC1; ++i) {
        const double moles = 100.0 * i + 10.0 * j;
        if (solubility == 1 && i == NC1) {
          TNKW(j, i) = moles;
          TNK(j, i) = 555.0;
        } else if (solubility == 1) {
          TNK(j, i) = 0.75 * moles;
          TNKW(j, i) = 0.25 * moles;
        } else {
          TNK(j, i) = moles;
        }
        initial[i] += moles;
      }
    // Steps: the injector (well 1) puts its rates into block 1, the producer (well 2) takes its rates
    // from block 4.
    const double DTS[] = {0.5, 1.0, 2.0, 0.25};
    for (int s = 0; s < 4; ++s) {
      const double DT = DTS[s];
      RUNCONTROL.DT = DT;
      for (int i = 1; i <= NC1; ++i) {
        Q(1, i) = i == 2 ? 0.0 : 3.0 * i + s;
        Q(2, i) = -(1.0 + i + 0.5 * s);
      }
      for (int i = 1; i <= NC1; ++i) {
        auto& into = solubility == 1 && i == NC1 ? TNKW : TNK;
        into(1, i) += DT * Q(1, i);
        into(4, i) += DT * Q(2, i);
      }
      WELL_CUM_TOTALS();
      const auto& BAL = BALANCE;
      for (int i = 1; i <= NC1; ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        EXPECT_NEAR(BAL.CUMINPL(i) + BAL.CUMPRO(i) - BAL.CUMINJ(i), initial[i], 1e-10);
        EXPECT_NEAR(BAL.CUMNETP(i), BAL.CUMPRO(i) - BAL.CUMINJ(i), 1e-12);
        EXPECT_GE(BAL.CUMPRO(i), 0.0);
        EXPECT_GE(BAL.CUMINJ(i), 0.0);
      }
    }
    // Component 2 is never injected: a zero rate adds nothing.
    EXPECT_EQ(BALANCE.CUMINJ(2), 0.0);
  }
}

TEST_F(WellCumTotals, SurfaceProductionCountsProducersOnly) {
  setup();
  RUNCONTROL.DT = 2.0;
  auto& W = WELLS;
  // Well 1 injects water and gas at the surface; well 2 produces.
  W.QWPH(1, 1) = 300.0, W.QWPH(1, 3) = 1e5;
  W.QWPH(2, 1) = -100.0, W.QWPH(2, 2) = -50.0, W.QWPH(2, 3) = -2e5;
  W.QWOILADJ(1, 2) = 7.0, W.QWOILADJ(2, 2) = -48.0;
  BALANCE.CUMOILADJ = -1.0;
  WELL_CUM_TOTALS();
  EXPECT_EQ(BALANCE.CUMPPH(1), -200.0);
  EXPECT_EQ(BALANCE.CUMPPH(2), -100.0);
  EXPECT_EQ(BALANCE.CUMPPH(3), -4e5);
  EXPECT_EQ(BALANCE.CUMOILADJ, -97.0);
}

TEST_F(WellCumTotals, DissolvedOilRoadCountsAWaterProducersComponentsFromItsWater) {
  setup();
  AQUEOUS.IFOSW = 1;
  RUNCONTROL.DT = 2.0;
  auto& Q = WELLS.QWCOMP;
  auto& QA = AQUEOUS.QWAQ;
  // Well 1 produces water (and oddly reports component 1 as injected); well 2 makes no water.
  Q(1, 1) = 5.0, Q(1, 2) = -1.0, Q(1, 3) = -10.0;
  QA(1, 1) = -2.0, QA(1, 2) = -3.0, QA(1, 3) = -11.0;
  Q(2, 1) = 4.0, Q(2, 2) = -6.0, Q(2, 3) = 0.0;
  QA(2, 1) = -50.0, QA(2, 2) = -50.0, QA(2, 3) = -50.0;
  WELL_CUM_TOTALS();
  const auto& BAL = BALANCE;
  EXPECT_EQ(BAL.CUMPRO(1), 4.0);
  EXPECT_EQ(BAL.CUMPRO(2), 6.0 + 12.0);
  EXPECT_EQ(BAL.CUMPRO(3), 22.0);
  EXPECT_EQ(BAL.CUMINJ(1), 8.0);
  EXPECT_EQ(BAL.CUMINJ(2), 0.0);
  EXPECT_EQ(BAL.CUMINJ(3), 0.0);
  EXPECT_EQ(BAL.CUMNETP(1), 4.0 - 8.0);
  EXPECT_EQ(BAL.CUMNETP(3), 22.0);
}

TEST_F(WellCumTotals, BlockAndPhaseMoles) {
  struct Case {
    const char* name;
    int ISOLU, IFOSW, NP, NW;
  };
  const Case CASES[] = {
      {"solubility off", 0, 0, 3, 2},
      {"gas solubility", 1, 0, 3, 2},
      {"oil dissolution", 0, 1, 3, 2},
      {"one phase: the aqueous moles only", 0, 0, 1, 2},
      {"no wells: the inventory still made", 0, 0, 3, 0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(c.NP);
    AQUEOUS.ISOLU = c.ISOLU;
    AQUEOUS.IFOSW = c.IFOSW;
    WELLS.NW = c.NW;
    RUNCONTROL.DT = 1.0;
    WELLS.QWCOMP(1, 1) = 10.0;  // counted only with wells
    BALANCE.CUMINJ(1) = 100.0;
    auto& B = BLOCKSTATE;
    auto& TNKW = AQUEOUS.TNKW;
    // Block 1: TNK = (6, -1, -2) and TNKW = (0, 0, -3) for C1, C2 and water, its only water amounts
    // negative; blocks 2-4: 1 of each in TNK and 0.5 of each in TNKW.
    const double tnk1[NC1 + 1] = {0, 6.0, -1.0, -2.0};
    const double tnkw1[NC1 + 1] = {0, 0.0, 0.0, -3.0};
    for (int i = 1; i <= NC1; ++i) {
      B.TNK(1, i) = tnk1[i];
      TNKW(1, i) = tnkw1[i];
      for (int j = 2; j <= NB; ++j) {
        B.TNK(j, i) = 1.0;
        TNKW(j, i) = 0.5;
      }
    }
    for (int j = 1; j <= NB; ++j) {
      B.PHMFR(j, 2) = 0.25;
      B.PHMFR(j, 3) = 0.75;
      B.PMOLES(j, 2) = -9.0;
      B.BMOLES(j) = -9.0;
    }
    BALANCE.CUMINPL(3) = -9.0;
    WELL_CUM_TOTALS();
    const bool on = c.ISOLU != 0 || c.IFOSW == 1;
    // Negative amounts stay out of the block and aqueous moles but count in place.
    EXPECT_EQ(B.BMOLES(1), 6.0);
    EXPECT_EQ(B.PMOLES(1, 1), on ? 0.0 : -2.0);
    EXPECT_EQ(B.BMOLES(2), on ? 3.5 : 3.0);
    EXPECT_EQ(B.PMOLES(2, 1), on ? 1.5 : 1.0);
    EXPECT_EQ(BALANCE.CUMINPL(1), on ? 6.0 + 4.5 : 6.0 + 3.0);
    EXPECT_EQ(BALANCE.CUMINPL(2), on ? -1.0 + 4.5 : -1.0 + 3.0);
    EXPECT_EQ(BALANCE.CUMINPL(3), on ? -3.0 + 1.5 : -2.0 + 3.0);
    if (c.NP >= 3) {
      EXPECT_EQ(B.PMOLES(1, 2), (6.0 - B.PMOLES(1, 1)) * 0.25);
      EXPECT_EQ(B.PMOLES(2, 3), (B.BMOLES(2) - B.PMOLES(2, 1)) * 0.75);
    } else {
      EXPECT_EQ(B.PMOLES(1, 2), -9.0);
    }
    EXPECT_EQ(BALANCE.CUMINJ(1), c.NW > 0 ? 110.0 : 100.0);
  }
}

// A block the water has swept: 1.06e7 lb-moles of water and hydrocarbons at the floor of the
// component update, 1e-10 and 2e-10. The block's moles less its water are 0 in a double (the
// hydrocarbons lie below the last digit of the water), yet its oil is present: the oil and gas hold
// the hydrocarbons' 3e-10 lb-moles split by their phase mole fractions, with and without the aqueous
// amounts counted apart, and a block of water alone holds no hydrocarbon moles.
TEST_F(WellCumTotals, SweptBlockKeepsTheMolesOfItsHydrocarbonPhases) {
  for (const int ISOLU : {0, 1}) {
    SCOPED_TRACE(ISOLU);
    setup(3);
    AQUEOUS.ISOLU = ISOLU;
    WELLS.NW = 0;
    auto& B = BLOCKSTATE;
    const double water = 1.06e7, c1 = 1e-10, c2 = 2e-10;
    ASSERT_EQ(water + c1 + c2 - water, 0.0);  // the difference loses them
    for (int j = 1; j <= NB; ++j) {
      B.TNK(j, 1) = j == 1 ? c1 : 0.0;
      B.TNK(j, 2) = j == 1 ? c2 : 0.0;
      B.TNK(j, NC1) = water;
      for (int i = 1; i <= NC1; ++i) AQUEOUS.TNKW(j, i) = 0.0;
      B.PHMFR(j, 2) = 0.25;
      B.PHMFR(j, 3) = 0.75;
    }
    if (ISOLU == 1)
      for (int j = 1; j <= NB; ++j) std::swap(B.TNK(j, NC1), AQUEOUS.TNKW(j, NC1));
    WELL_CUM_TOTALS();
    EXPECT_DOUBLE_EQ(B.PMOLES(1, 2), (c1 + c2) * 0.25);
    EXPECT_DOUBLE_EQ(B.PMOLES(1, 3), (c1 + c2) * 0.75);
    EXPECT_EQ(B.PMOLES(2, 2), 0.0);
    EXPECT_EQ(B.PMOLES(2, 3), 0.0);
  }
}

}  // namespace
}  // namespace mrx
