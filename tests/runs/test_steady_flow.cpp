// Whole run of steady single-phase flow along a line: oil injected at one end at a constant molar rate
// and produced at the other at a constant bottom-hole pressure reaches the linear pressure profile of
// Darcy's law.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "phase/pr_reference.hpp"
#include "runs/profile_reader.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

TEST(RunSteadyFlow, OilInjectedAlongALineGivesTheLinearPressureProfileOfDarcysLaw) {
  // The waterflood deck with the injector taking the deck's own oil (half n-C6, half n-C10) at
  // 10 lb-moles/d instead of water, run for 30 days: the pressure transient of the line dies within
  // a day (diffusivity 0.006328 k kro / (phi mu c) of about 1e6 ft2/d over 1000 ft), so the profile
  // at 30 days is steady and the producer takes what the injector puts in.
  const test::Edits edits = {
      {"   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   100.0  1  0  0  0\n   200.0  1  0  0  0\n",
       "   1\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n    30.0  1  0  0  0\n"},
      {"   200.0  1  1  0  0  0  0  1\n", "    30.0  1  1  0  0  0  0  1\n"},
      {"  200.0    0.1    2    0.0    0.0\n", "   30.0    0.1    2    0.0    0.0\n"},
      {"   140.0    1.0    0    1    6000.0\n",
       "    10.0    0.0    2    1    6000.0\nCC\nCC   COMPONENT NO., MOLE FRACTION\nCC\n    1    0.5\n    2  "
       "  0.5\n"}};
  test::TempDir dir;
  const auto r = test::run_waterflood(dir.path, edits);
  ASSERT_EQ(r.exit_code, 0) << r.console;
  const auto profiles = test::read_profiles(dir / "TEST.PRF");
  ASSERT_EQ(profiles.size(), 1u);
  const auto& rows = profiles[0].rows;
  ASSERT_EQ(rows.size(), 100u);

  // The least-squares line through the block pressures against the distance x [ft] of the centres.
  double sx = 0, sp = 0, sxx = 0, sxp = 0;
  for (const test::ProfileRow& b : rows) {
    // The oil stays one phase; the immobile water keeps its connate saturation but for the pore
    // expansion and water compression of the pressure rise (8e-6 /psi x 0.2 over about 150 psi).
    EXPECT_NEAR(b.sat[0], 0.2, 5e-4);
    EXPECT_EQ(b.sat[2], 0.0);
    const double x = 1000.0 * b.position;
    sx += x;
    sp += b.pressure;
    sxx += x * x;
    sxp += x * b.pressure;
  }
  const double n = double(rows.size());
  const double slope = (n * sxp - sx * sp) / (n * sxx - sx * sx);
  const double intercept = (sp - slope * sx) / n;
  // Every block on the line: the pressures are printed to 0.01 psia, and the oil's compressibility
  // (about 1e-5 /psi over a drop of about 90 psi) bends the profile by less than 0.01 psia.
  for (const test::ProfileRow& b : rows) {
    EXPECT_NEAR(b.pressure, intercept + slope * 1000.0 * b.position, 0.03) << b.position;
  }
  // Darcy's law in field units: q [ft3/d] = 0.006328 k kro A (-dp/dx) / mu, with k = 1000 md,
  // kro = 0.9 (the oil's end point at the connate water), A = 100 ft2, mu = 2.0 cp, and q the molar
  // rate over the oil's molar density P / (Z R T) from an independent Peng-Robinson evaluation at the
  // mean pressure of the line.
  const test::PrFluidK oil({test::NC6, test::NC10}, {{0, 0.0045}, {0.0045, 0}}, 619.67);
  const double pmean = sp / n;
  double Z = 0;
  oil.ln_phi({0.5, 0.5}, pmean, &Z);
  const double density = pmean / (Z * test::R_PSIA * 619.67);  // lb-moles/ft3
  const double q = 10.0 / density;
  const double darcy = -q * 2.0 / (0.006328 * 1000.0 * 0.9 * 100.0);
  EXPECT_NEAR(slope, darcy, 0.005 * std::abs(darcy));
  // The flow runs from the injector down to the producer held at 3500 psia.
  EXPECT_GT(rows.back().pressure, 3500.0);
  EXPECT_LT(rows.back().pressure, rows.front().pressure);
}

}  // namespace
}  // namespace mrx
