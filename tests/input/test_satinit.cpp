// SATINIT: first hydrocarbon saturations at a new start and the presence flags at every start.
#include <gtest/gtest.h>

#include "core/stop.hpp"
#include "data/groups.hpp"
#include "input/input.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct Satinit : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }

  /// NB blocks, NP phases, NC components; every component present, every phase of unit density.
  void blocks(int NB, int NP, int NC, int ISTART) {
    GRID.NB = NB;
    COMPONENTS.NP = NP;
    COMPONENTS.NC = NC;
    RUNCONTROL.ISTART = ISTART;
    CONSTANTS.EPS10 = 1e-10;
    auto& B = BLOCKSTATE;
    B.SAT.allocate(NB, NP);
    B.PHMFR.allocate(NB, NP);
    B.DENM.allocate(NB, NP);
    B.IPHASE.allocate(NB, NP);
    B.OMFR.allocate(NB, NC);
    B.IZPRES.allocate(NB, NC);
    B.IXPRES.allocate(NB, NP, NC);
    B.BWORK1.allocate(NB);
    B.BWORK2.allocate(NB);
    B.OMFR.fill(1.0 / NC);
    B.DENM.fill(1.0);
  }
};

TEST_F(Satinit, ThreePhasesShareThePoreSpaceByMolarVolume) {
  // Sw = 0.2, PHMFR 0.5 and 0.5, DENM 1.0 and 0.25: BWORK1 = 0.5/1 + 0.5/0.25 = 2.5,
  // S2 = 0.8 * 0.5 / (1.0 * 2.5) = 0.16, S3 = 0.8 - 0.16 = 0.64.
  blocks(1, 3, 2, 1);
  auto& B = BLOCKSTATE;
  B.SAT(1, 1) = 0.2;
  B.PHMFR(1, 2) = 0.5;
  B.PHMFR(1, 3) = 0.5;
  B.DENM(1, 2) = 1.0;
  B.DENM(1, 3) = 0.25;
  SATINIT();
  EXPECT_DOUBLE_EQ(B.BWORK1(1), 2.5);
  EXPECT_DOUBLE_EQ(B.SAT(1, 2), 0.16);
  EXPECT_DOUBLE_EQ(B.SAT(1, 3), 0.64);
  EXPECT_DOUBLE_EQ(B.SAT(1, 1), 0.2);
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(B.IPHASE(1, p)) << "phase " << p;
}

TEST_F(Satinit, NewStartCases) {
  struct Case {
    const char* name;
    int NP;
    double sw, phmfr2, phmfr3, denm2, denm3;
    double s2, s3;
    bool present2, present3;
  };
  const Case CASES[] = {
      // Two phases: the hydrocarbon phase takes 1 - Sw whatever its density.
      {"two phases", 2, 0.3, 1.0, 0.0, 1e-12, 0.0, 0.7, 0.0, true, false},
      // A phase of no density before the last gets nothing and is absent; the last takes the rest.
      {"phase without density", 3, 0.25, 0.6, 0.4, 1e-10, 2.0, 0.0, 0.75, false, true},
      // No moles in any hydrocarbon phase: no 0/0, all of 1 - Sw goes to the last phase.
      {"no hydrocarbon moles", 3, 0.4, 0.0, 0.0, 1.0, 0.5, 0.0, 0.6, false, true},
      // Water fills the block but for a rounding: a remainder of about -1e-15 becomes 0, absent.
      {"negative remainder", 3, 1.0 + 1e-15, 0.5, 0.5, 1.0, 1.0, 0.0, 0.0, false, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    blocks(2, c.NP, 1, 1);
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= 2; ++n) {
      B.SAT(n, 1) = c.sw;
      B.PHMFR(n, 2) = c.phmfr2;
      B.DENM(n, 2) = c.denm2;
      if (c.NP == 3) {
        B.PHMFR(n, 3) = c.phmfr3;
        B.DENM(n, 3) = c.denm3;
      }
    }
    SATINIT();
    for (int n = 1; n <= 2; ++n) {
      EXPECT_NEAR(B.SAT(n, 2), c.s2, 1e-15);
      EXPECT_EQ(bool(B.IPHASE(n, 2)), c.present2);
      if (c.NP == 3) {
        EXPECT_NEAR(B.SAT(n, 3), c.s3, 1e-15);
        EXPECT_EQ(bool(B.IPHASE(n, 3)), c.present3);
      }
    }
  }
}

TEST_F(Satinit, OtherStartsOnlyCleanAndFlag) {
  for (int ISTART : {0, 2}) {
    SCOPED_TRACE(ISTART);
    blocks(3, 3, 2, ISTART);
    auto& B = BLOCKSTATE;
    // Saturations as a restart left them; PHMFR would give other values at a new start.
    const double sat[3][3] = {{0.2, 0.3, 0.5}, {1e-10, 0.6, 0.4 - 1e-10}, {0.5, 9.9e-11, 0.5}};
    for (int n = 1; n <= 3; ++n)
      for (int p = 1; p <= 3; ++p) B.SAT(n, p) = sat[n - 1][p - 1];
    B.PHMFR.fill(0.5);
    SATINIT();
    for (int n = 1; n <= 3; ++n)
      for (int p = 1; p <= 3; ++p) {
        // Exactly 1e-10 stays and is present; below it becomes 0 and absent.
        const double expect = sat[n - 1][p - 1] < 1e-10 ? 0.0 : sat[n - 1][p - 1];
        EXPECT_EQ(B.SAT(n, p), expect) << n << "," << p;
        EXPECT_EQ(bool(B.IPHASE(n, p)), expect > 0.0) << n << "," << p;
      }
  }
}

TEST_F(Satinit, ComponentFlagsFollowCompositionAndPhases) {
  blocks(2, 3, 2, 0);
  auto& B = BLOCKSTATE;
  // Block 1: component 2 absent, all phases present. Block 2: gas absent, both components present.
  const double sat[2][3] = {{0.2, 0.4, 0.4}, {0.5, 0.5, 0.0}};
  for (int n = 1; n <= 2; ++n)
    for (int p = 1; p <= 3; ++p) B.SAT(n, p) = sat[n - 1][p - 1];
  B.OMFR(1, 1) = 1.0;
  B.OMFR(1, 2) = 0.0;
  B.IXPRES(1, 1, 1) = 7;  // the aqueous slot is left as it was
  SATINIT();
  EXPECT_TRUE(B.IZPRES(1, 1));
  EXPECT_FALSE(B.IZPRES(1, 2));
  EXPECT_TRUE(B.IZPRES(2, 2));
  for (int p = 2; p <= 3; ++p) {
    EXPECT_TRUE(B.IXPRES(1, p, 1)) << p;
    EXPECT_FALSE(B.IXPRES(1, p, 2)) << p;
  }
  EXPECT_TRUE(B.IXPRES(2, 2, 1));
  EXPECT_TRUE(B.IXPRES(2, 2, 2));
  EXPECT_FALSE(B.IXPRES(2, 3, 1));
  EXPECT_FALSE(B.IXPRES(2, 3, 2));
  EXPECT_EQ(B.IXPRES(1, 1, 1), 7);
}

TEST_F(Satinit, FewerThanTwoPhasesAreRefused) {
  blocks(1, 1, 1, 1);
  BLOCKSTATE.SAT(1, 1) = 0.3;
  EXPECT_THROW(SATINIT(), RunStopped);
  EXPECT_EQ(BLOCKSTATE.SAT(1, 1), 0.3);
}

}  // namespace
}  // namespace mrx
