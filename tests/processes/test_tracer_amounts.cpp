// Display concentrations of a tracer and the start-of-run conversion of initial concentrations into
// stored phase concentrations and block amounts.
#include <gtest/gtest.h>

#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Unit factors written out independently: litres and cubic centimetres per cubic foot, the 28.316847
// and 28316.847 of the unit tables held in single precision.
const double LIT = double(float(28.316847));
const double CM3 = double(float(28316.847));

struct TracerAmounts : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override {
    test::allocate_run({.NXM = 3, .NYM = 1, .NZM = 1, .NCMT = 3});
    test::set_grid(1, 3, 1, 1);
    COMPONENTS.NP = 3;
    TRACERS.NCTR = 3;
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(TracerAmounts, InitialConcentrationsBecomePhaseConcentrationsAndAmounts) {
  auto& T = TRACERS;
  auto& B = BLOCKSTATE;
  // Block n: VT = 10 n ft3, saturations 0.5 0.3 0.2; water 62.4, oil 50, gas 10 lbm/ft3, except that
  // block 3 has no oil (density 0).
  for (int n = 1; n <= 3; ++n) {
    B.VT(n) = 10.0 * n;
    B.SAT(n, 1) = 0.5, B.SAT(n, 2) = 0.3, B.SAT(n, 3) = 0.2;
    B.DENMAS(n, 1) = 62.4, B.DENMAS(n, 2) = n == 3 ? 0.0 : 50.0, B.DENMAS(n, 3) = 10.0;
  }
  // Tracer 1: water, ppm, 200 ppm in block 1, -5 in block 2, 0 in block 3.
  T.ITYPET(1) = 1, T.IUNIT(1) = 1;
  T.TRTOT(1, 1) = 200.0, T.TRTOT(2, 1) = -5.0;
  // Tracer 2: oil, DPM per litre, 3 in every block (block 3 has no oil).
  T.ITYPET(2) = 2, T.IUNIT(2) = 2;
  for (int n = 1; n <= 3; ++n) T.TRTOT(n, 2) = 3.0;
  // Tracer 3: any other type is a gas tracer; meq per ml, 0.5 in block 2.
  T.ITYPET(3) = 7, T.IUNIT(3) = 3;
  T.TRTOT(2, 3) = 0.5;

  TRACER_INIT_AMOUNTS();

  EXPECT_DOUBLE_EQ(T.TRCONC2(1, 1, 1), 2e-4);
  EXPECT_EQ(T.TRCONC2(2, 1, 1), 0.0);  // a negative concentration gives none
  EXPECT_DOUBLE_EQ(T.TRTOT(1, 1), 10.0 * 0.5 * 62.4 * 2e-4);
  EXPECT_EQ(T.TRTOT(2, 1), 0.0);
  EXPECT_DOUBLE_EQ(T.TRORIG(1), 10.0 * 0.5 * 62.4 * 2e-4);

  const double c2 = 3.0 * LIT / 50.0;  // DPM per lbm of oil
  EXPECT_DOUBLE_EQ(T.TRCONC2(1, 2, 2), c2);
  EXPECT_EQ(T.TRCONC2(3, 2, 2), 0.0);  // the carrier phase is absent: the concentration is lost
  EXPECT_EQ(T.TRTOT(3, 2), 0.0);
  EXPECT_EQ(T.TRCONC2(1, 1, 2), 0.0);  // other phases are not touched
  EXPECT_DOUBLE_EQ(T.TRORIG(2), (10.0 + 20.0) * 0.3 * 50.0 * c2);

  const double c3 = 0.5 * CM3 / 10.0;  // meq per lbm of gas
  EXPECT_DOUBLE_EQ(T.TRCONC2(2, 3, 3), c3);
  EXPECT_DOUBLE_EQ(T.TRTOT(2, 3), 20.0 * 0.2 * 10.0 * c3);
  EXPECT_DOUBLE_EQ(T.TRORIG(3), 20.0 * 0.2 * 10.0 * c3);
}

TEST_F(TracerAmounts, DisplayConcentrationsTheirLargestAndThePhaseOfTheLastBlock) {
  auto& T = TRACERS;
  auto& B = BLOCKSTATE;
  struct Case {
    const char* what;
    int unit;
    double c[3];    // stored concentrations of block 3 in phases 1..3
    double rho[3];  // densities of block 3
    int phase;
  };
  const Case cases[] = {
      {"no tracer anywhere: phase 3", 1, {0, 0, 0}, {62.4, 50, 10}, 3},
      {"a tie goes to the higher phase", 1, {1e-4, 1e-4, 0}, {62.4, 50, 10}, 2},
      {"the water holds most", 1, {3e-4, 1e-4, 2e-4}, {62.4, 50, 10}, 1},
      {"negative stored values and zero densities show 0", 2, {-1.0, 2.0, 5.0}, {62.4, 50, 0}, 2},
      {"meq per ml by density", 3, {1.0, 1.0, 1.0}, {62.4, 50, 10}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T.IUNIT(1) = c.unit;
    for (int p = 1; p <= 3; ++p) {
      T.TRCONC2(3, p, 1) = c.c[p - 1];
      B.DENMAS(3, p) = c.rho[p - 1];
      T.TRCONC2(1, p, 1) = 0.0;
      B.DENMAS(1, p) = 40.0;
    }
    T.TRCONC2(1, 2, 1) = 1e-3;  // block 1: only oil holds tracer
    int phase = 0;
    TRACER_UNIT_FACTORS(1, phase, B.BWORK1);  // the result may overwrite BWORK1
    EXPECT_EQ(phase, c.phase);
    double expected[3];
    for (int p = 1; p <= 3; ++p) {
      const double f = c.unit == 1 ? 1e6 : c.unit == 2 ? c.rho[p - 1] / LIT : c.rho[p - 1] / CM3;
      expected[p - 1] = (c.c[p - 1] > 0 && c.rho[p - 1] > 0) ? c.c[p - 1] * f : 0.0;
    }
    EXPECT_DOUBLE_EQ(B.BWORK2(3), expected[1]);
    EXPECT_DOUBLE_EQ(B.BWORK3(3), expected[2]);
    EXPECT_DOUBLE_EQ(B.BWORK1(3), std::max({expected[0], expected[1], expected[2]}));
    const double f1 = c.unit == 1 ? 1e6 : c.unit == 2 ? 40.0 / LIT : 40.0 / CM3;
    EXPECT_DOUBLE_EQ(B.BWORK1(1), 1e-3 * f1);
    EXPECT_EQ(B.BWORK1(2), 0.0);
  }
}

}  // namespace
}  // namespace mrx
