// The laws of RELPERM_UNSTR on blocks without mesh terms (ICAP = ICPRES = 0): agreement of model 1
// with the Corey routine of the Cartesian grids, and the closed forms of models 2 to 5, the stop of
// model 4, the gas line by IOIL, and properties on swept saturations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid_fixture.hpp"

namespace mrx {
namespace {

struct Unstr : test::RockFluidTest {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  /// n blocks, four phase slots, the low-number set, grid type 20, model IPERM.
  void blocks(int n, int IPERM) {
    grid(n, 1, 1, 4);
    GRID.IGEOM = 20;
    low_number_set();
    RELPERM.IPERM = IPERM;
    std::filesystem::remove(dir / "TEST.FLA");
    open_unit(FLA_UNIT, "TEST.FLA", Status::Unknown);
  }
  static double kr(int n, int p) { return BLOCKSTATE.RELPRM(n, p); }
  /// Fayers-Matthews residual oil of the fixture's set at outer saturation G.
  static double som(double G) {
    const double a = G / (1.0 - 0.2 - 0.1);
    return (1 - a) * 0.25 + a * 0.1;
  }
};

/// Saturations of every phase state, some at or below residuals.
const std::vector<std::vector<double>> STATES = {
    {0.3, 0.7, 0, 0},   {0.1, 0.9, 0, 0},     {0.3, 0, 0.7, 0},       {0.3, 0, 0, 0.7},
    {0.3, 0.4, 0.3, 0}, {0.2, 0.75, 0.05, 0}, {0.15, 0.4, 0.45, 0},   {0.3, 0.4, 0, 0.3},
    {0.3, 0, 0.3, 0.4}, {0.3, 0.3, 0.2, 0.2}, {0.25, 0.4, 0.15, 0.2}, {0, 0.6, 0.4, 0},
    {1.0, 0, 0, 0},     {0.3, 0, 0.85, 0}};

TEST_F(Unstr, Model1AgreesWithTheCoreyRoutineOnEveryState) {
  for (int IOIL : {0, 1}) {
    SCOPED_TRACE(IOIL);
    blocks(int(STATES.size()), 1);
    EOSOPTS.IOIL = IOIL;
    for (int n = 1; n <= int(STATES.size()); ++n) {
      const auto& s = STATES[n - 1];
      saturations(n, {s[0], s[1], s[2], s[3]});
    }
    RELPERM_COREY();
    std::vector<double> kr0, sn0, sr0;
    for (int n = 1; n <= GRID.NB; ++n)
      for (int p = 1; p <= 4; ++p) {
        kr0.push_back(kr(n, p));
        sn0.push_back(RELPERM.SNORM(n, p, 1));
        sr0.push_back(RELPERM.SRESID(n, p, 1));
      }
    RELPERM.SNORM.fill(-1.0);
    BLOCKSTATE.RELPRM.fill(-1.0);
    RELPERM_UNSTR();
    int k = 0;
    for (int n = 1; n <= GRID.NB; ++n)
      for (int p = 1; p <= 4; ++p, ++k) {
        EXPECT_EQ(kr(n, p), kr0[k]) << n << " " << p;
        EXPECT_EQ(RELPERM.SNORM(n, p, 1), sn0[k]) << n << " " << p;
        EXPECT_EQ(RELPERM.SRESID(n, p, 1), sr0[k]) << n << " " << p;
      }
    // One oleic record per block after the code-124 pass (block 8 is the 124 block).
    flush_all_units();
    const auto lines = test::read_lines(dir / "TEST.FLA");
    ASSERT_EQ(lines.size(), STATES.size());
    EXPECT_EQ(lines[7], list_text("rel perm 2: ", kr(8, 2)));
    EXPECT_EQ(lines[0], list_text("rel perm 2: ", 0.0));
  }
}

TEST_F(Unstr, Model2IsStonesSecondMethodOnTheModel1Curves) {
  blocks(3, 2);
  saturations(1, {0.2, 0.75, 0.05, 0});  // water and gas at their residuals
  saturations(2, {0.25, 0.6, 0.15, 0});
  saturations(3, {0.25, 0.5, 0.15, 0.1});  // 1234: the split of the liquid value
  RELPERM_UNSTR();
  const double kro0 = 0.9;
  // Block 1: krw = krg = 0, so kr2 = krow krog / kro0.
  const double krow1 = corey(0.9, 0.75, 0.25, 0.55, 3),
               krog1 = std::min(0.9, corey(0.9, 0.75, 0.1, 0.65, 1.5));
  EXPECT_NEAR(kr(1, 2), krow1 * krog1 / kro0, 1e-14);
  EXPECT_EQ(kr(1, 1), 0.0);
  // Block 2: the full form with the water and gas curves.
  const double krw = corey(0.4, 0.25, 0.2, 0.55, 2), krg = corey(0.7, 0.15, 0.05, 0.65, 2.5);
  const double krow = corey(0.9, 0.6, 0.25, 0.55, 3), krog = corey(0.9, 0.6, 0.1, 0.65, 1.5);
  const double stone = kro0 * ((krow / kro0 + krw) * (krog / kro0 + krg) - krw - krg);
  ASSERT_GT(stone, 0.05);
  EXPECT_NEAR(kr(2, 2), stone, 1e-14);
  EXPECT_NEAR(kr(2, 1), krw, 1e-15);
  EXPECT_NEAR(kr(2, 3), krg, 1e-15);
  // Block 3: the oleic saturation alone in the curves, the value shared 0.5 : 0.1.
  const double krow3 = corey(0.9, 0.5, 0.25, 0.55, 3), krog3 = corey(0.9, 0.5, 0.1, 0.65, 1.5);
  const double stone3 = kro0 * ((krow3 / kro0 + krw) * (krog3 / kro0 + krg) - krw - krg);
  ASSERT_GT(stone3, 0.0);
  EXPECT_NEAR(kr(3, 2) + kr(3, 4), stone3, 1e-14);
  EXPECT_NEAR(kr(3, 4), stone3 / 6.0, 1e-14);
}

TEST_F(Unstr, Model3LowNumberCurvesAndTheConstantMiddlePhase) {
  blocks(4, 3);
  saturations(1, {0.3, 0.4, 0.3, 0});
  saturations(2, {0.3, 0.7, 0, 0});
  saturations(3, {0.3, 0.2, 0, 0});  // oil below its residual
  saturations(4, {0.3, 0, 0.3, 0.4});
  RELPERM_UNSTR();
  // 123: Som by the gas share; every phase over 1 - S1RW - Som - S3RW.
  const double s = som(0.3), D = 1.0 - 0.2 - s - 0.05;
  EXPECT_NEAR(kr(1, 1), 0.4 * std::pow(0.1 / D, 2), 1e-14);
  EXPECT_NEAR(kr(1, 3), 0.7 * std::pow(0.25 / D, 2.5), 1e-14);
  EXPECT_EQ(kr(1, 2), 0.9);
  EXPECT_EQ(kr(2, 2), 0.9);
  EXPECT_EQ(kr(3, 2), 0.0);
  // 134: the second liquid in the middle with its own residuals and end point.
  const double a = 0.3 / (1.0 - 0.2 - 0.08), s4 = (1 - a) * 0.12 + a * 0.08, D4 = 1.0 - 0.2 - s4 - 0.05;
  EXPECT_NEAR(kr(4, 3), 0.7 * std::pow(0.25 / D4, 2.5), 1e-14);
  EXPECT_EQ(kr(4, 4), 0.6);
}

TEST_F(Unstr, Model4PowerLawsOnTheWeightedResidualOil) {
  blocks(2, 4);
  saturations(1, {0.3, 0.4, 0.3, 0});
  saturations(2, {0.3, 0.3, 0.2, 0.2});
  RELPERM_UNSTR();
  const double s = som(0.3);
  EXPECT_NEAR(kr(1, 1), 0.4 * std::pow(0.1 / 0.5, 2), 1e-14);
  EXPECT_NEAR(kr(1, 2), 0.9 * std::pow((0.4 - s) / (1 - 0.2 - s - 0.05), 3), 1e-14);
  EXPECT_NEAR(kr(1, 3), 0.7 * std::pow(0.25 / 0.5, 2.5), 1e-14);
  // 1234: D = 1 - 0.2 - 0.25 - 0.05 - 0.12, the oil over 1 - Sr1 - Som - Sr3 - Sr41.
  const double s2 = som(0.2), D = 0.38;
  EXPECT_NEAR(kr(2, 1), 0.4 * std::pow(0.1 / D, 2), 1e-14);
  EXPECT_NEAR(kr(2, 2), 0.9 * std::pow((0.3 - s2) / (1 - 0.2 - s2 - 0.05 - 0.12), 3), 1e-14);
  EXPECT_NEAR(kr(2, 3), 0.7 * std::pow(0.15 / D, 2.5), 1e-14);
  EXPECT_NEAR(kr(2, 4), 0.6 * std::pow(0.08 / D, 1.8), 1e-14);
}

TEST_F(Unstr, Model4StopsOnANormalizedSaturationAboveOne) {
  blocks(2, 4);
  saturations(1, {0.5, 0.5, 0, 0});
  saturations(2, {0.8, 0.3, 0, 0.1});
  RELPERM.S1RW(2) = 0.1;
  RELPERM.S2RW1(2) = 0.25;
  RELPERM.S4RW1(2) = 0.05;
  testing::internal::CaptureStdout();
  const int rc = run_with_stop_handler([] { RELPERM_UNSTR(); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(rc, 0);
  const std::string expected = list_text("i_rp=2 should not cause this problem") + "\n" +
                               list_text("indph", 2, 124) + "\n" + list_text("phase 1", 0.7 / 0.6) + "\n";
  EXPECT_EQ(out, expected);
}

TEST_F(Unstr, OuterPhaseAboveItsRangeByModelAndIoil) {
  // Code 13 with S1 + S3 > 1: S3* = 0.8 / 0.75 without the upper bound (IOIL = 1).
  struct Case {
    int IPERM, IOIL;
    double kr3;
  };
  const double line = 1.0 - (1.0 - 0.7) * (1.0 - 0.85) / (0.2 + 0.1);
  const Case cases[] = {{1, 0, 0.7}, {1, 1, 0.7}, {2, 1, 0.7}, {3, 1, 0.7}, {4, 0, 0.7}, {4, 1, line}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.IPERM << " " << c.IOIL);
    blocks(1, c.IPERM);
    EOSOPTS.IOIL = c.IOIL;
    saturations(1, {0.3, 0, 0.85, 0});
    RELPERM_UNSTR();
    EXPECT_NEAR(kr(1, 3), c.kr3, 1e-15);
  }
}

TEST_F(Unstr, Model5BurdineFormsAndTheGasLine) {
  blocks(4, 5);
  saturations(1, {0.3, 0.4, 0.3, 0});
  saturations(2, {0.3, 0.7, 0, 0});
  saturations(3, {0.2, 0, 0.8, 0});
  saturations(4, {0.2, 0, 0.8, 0});
  RELPERM.SRESID(4, 2, 1) = 0.25;  // an oleic residual left from an earlier state
  EOSOPTS.IOIL = 1;
  RELPERM_UNSTR();
  const auto burdine = [](double kr0, double s, double n) { return kr0 * s * s * (1 - std::pow(1 - s, n)); };
  const double s = som(0.3);
  EXPECT_NEAR(kr(1, 1), 0.4 * std::pow(0.1 / 0.55, 2), 1e-14);
  EXPECT_NEAR(kr(1, 2), burdine(0.9, (0.4 - s) / (1 - 0.2 - s), 3), 1e-14);
  EXPECT_NEAR(kr(1, 3), burdine(0.7, 0.25 / 0.5, 2.5), 1e-14);
  EXPECT_NEAR(kr(2, 2), burdine(0.9, 0.45 / 0.55, 3), 1e-14);
  // Code 13 with IOIL = 1 over the ranges of the oleic residual: block 3 has none (S3* = 0.75 /
  // 0.75, Burdine at 1); block 4 keeps 0.25, S3* = 0.75 / 0.5 > 1: the line from P3RW.
  EXPECT_NEAR(kr(3, 3), 0.7, 1e-14);
  EXPECT_NEAR(kr(4, 3), 1.0 - 0.3 * 0.2 / 0.3, 1e-14);
  EXPECT_NEAR(kr(4, 1), 0.0, 1e-15);
}

TEST_F(Unstr, SweptSaturationsStayBoundedMonotoneAndFinite) {
  const int N = 41;
  for (int IPERM = 1; IPERM <= 5; ++IPERM) {
    SCOPED_TRACE(IPERM);
    blocks(3 * N, IPERM);
    for (int k = 0; k < N; ++k) {
      const double x = 0.2 + 0.5 * k / (N - 1);
      saturations(1 + k, {x, 1.0 - x, 0, 0});  // 12, water rising
      saturations(1 + N + k,
                  {0.25, 0.7 - 0.6 * k / (N - 1), 0.05 + 0.6 * k / (N - 1), 0});  // 123, gas rising
      saturations(1 + 2 * N + k, {x, 1.0 - x - 1e-9, 1e-9, 0});                   // 123 at vanishing gas
    }
    RELPERM_UNSTR();
    for (int n = 1; n <= 3 * N; ++n)
      for (int p = 1; p <= 4; ++p) {
        ASSERT_TRUE(std::isfinite(kr(n, p)));
        EXPECT_GE(kr(n, p), 0.0);
        EXPECT_LE(kr(n, p), 1.0);
      }
    for (int k = 1; k < N; ++k) {
      if (IPERM != 3) {
        EXPECT_GE(kr(1 + k, 1), kr(k, 1)) << k;
        EXPECT_GE(kr(1 + N + k, 3), kr(N + k, 3)) << k;
      }
      EXPECT_LE(kr(1 + k, 2), kr(k, 2) + 1e-15) << k;
    }
    if (IPERM == 1)
      for (int k = 0; k < N; ++k) {
        EXPECT_NEAR(kr(1 + 2 * N + k, 1), kr(1 + k, 1), 1e-8) << k;
        EXPECT_NEAR(kr(1 + 2 * N + k, 2), kr(1 + k, 2), 1e-8) << k;
      }
  }
}

TEST_F(Unstr, ResidualsFillingThePoreSpaceGiveZeroNotNan) {
  for (int IPERM = 1; IPERM <= 5; ++IPERM) {
    blocks(3, IPERM);
    RELPERM.S1RW.fill(0.6);
    RELPERM.S2RW1.fill(0.5);
    RELPERM.S2RW2.fill(0.4);
    RELPERM.S3RW.fill(0.3);
    saturations(1, {0.5, 0.5, 0, 0});
    saturations(2, {0.5, 0.3, 0.2, 0});
    saturations(3, {0.4, 0.3, 0.1, 0.2});
    RELPERM_UNSTR();
    for (int n = 1; n <= 3; ++n)
      for (int p = 1; p <= 4; ++p) EXPECT_TRUE(std::isfinite(kr(n, p))) << IPERM << " " << n << " " << p;
  }
}

}  // namespace
}  // namespace mrx
