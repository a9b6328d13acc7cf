// Whole runs of the one-dimensional waterflood deck turned into a diffusion case: one oleic phase of
// two components with identical properties (both the n-C6 data, no interaction), water at its
// immobile connate saturation, both wells producers held at the initial pressure, so nothing flows.
// The overall composition starts as a step at the middle of the line, from 0.9 to 0.1 of component 1;
// with molecular diffusion alone it follows z1 = 0.1 + 0.8 erfc((x - L/2) / (2 sqrt(D t))) / 2, with
// D the oleic diffusivity over the tortuosity (porosity, saturation and molar density are uniform and
// cancel). In uniform flow (the first well injects oil of the left-hand composition at a constant
// molar rate, fixed steps), the front moves at the interstitial velocity v and spreads as
// z1 = 0.1 + 0.8 erfc((x - v t) / (2 sqrt(K t))) / 2 with K = D + ALPHAL v + v dx (1 - v dt / dx) / 2:
// the physical dispersion plus the numerical dispersion of first-order upstream weighting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/composition_profile.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using namespace test;

constexpr double DIFFM = 10.0, TAU = 2.0, D = DIFFM / TAU;  // [ft2/day]
constexpr double ALPHAL = 5.0;                              // [ft], oleic phase
constexpr double DT = 0.1;                                  // [day], the segment's fixed step

/// The deck on n blocks with the step, the diffusivity and the composition profiles.
Edits diffusion_edits(int n) {
  Edits e = waterflood_line_edits(n);
  std::string step;
  for (int b = 1; b <= n; ++b) step += b <= n / 2 ? " 0.9 0.1\n" : " 0.1 0.9\n";
  const std::string dm = std::to_string(DIFFM), tau = std::to_string(TAU);
  const Edits more = {
      // The second component takes the first one's properties and no interaction coefficient.
      {"   306.0   1111.86   2.0     142.285   0.490   431.5    0.0",
       "   438.7    913.68   2.0      86.177   0.300   271.0    0.0"},
      {"   0.0045  0.0\n", "   0.0     0.0\n"},
      {"   100.0  1  0  0  0\n   200.0  1  0  0  0\n", "   100.0  1  1  0  0\n   200.0  1  1  0  0\n"},
      {"CC   MDISP: 0 = NO PHYSICAL DISPERSION\nCC\n     0\n",
       "CC   MDISP: 1 = DISPERSION\nCC\n     1\nCC   DIFFM, ONE RECORD PER PHASE\nCC\nCC\n 0.0 0.0\n " + dm +
           " " + dm + "\n 0.0 0.0\nCC   TAU\nCC\nCC\n " + tau +
           "\nCC   ALPHAL ALPHAT\nCC\nCC\n 0.0 0.0\n 0.0 0.0\n 0.0 0.0\nCC   BETAL BETAT ALMAX "
           "ATMAX\nCC\nCC\n 0.0 0.0 0.0 0.0\n"},
      {"   0\nCC\nCC   OVERALL MOLE FRACTIONS OF NC6 NC10\nCC\n   0.50  0.50\n",
       "   1\nCC\nCC   OVERALL MOLE FRACTIONS\nCC\n" + step},
      // The injector becomes a producer at the initial pressure.
      {"    1    1\nCC\nCC   QT(LB-MOLE/D)", "    1   -2\nCC\nCC   QT(LB-MOLE/D)"},
      {"   140.0    1.0    0    1    6000.0\n", "  3500.0\n"},
  };
  e.insert(e.end(), more.begin(), more.end());
  return e;
}

/// The same deck in uniform flow: the line starts at the right-hand composition, the first well
/// injects 20 lb-moles/day of oil at the left-hand one, the oleic dispersivity is ALPHAL and the
/// steps are fixed.
Edits flow_edits(int n) {
  Edits e = diffusion_edits(n);
  std::string uniform;
  for (int b = 1; b <= n; ++b) uniform += " 0.1 0.9\n";
  for (auto& [from, to] : e) {
    if (from.find("OVERALL MOLE FRACTIONS OF NC6") != std::string::npos)
      to = "   1\nCC\nCC   OVERALL MOLE FRACTIONS\nCC\n" + uniform;
    if (from.find("    1    1\nCC\nCC   QT") != std::string::npos) to = from;
    if (from.find("   140.0    1.0") != std::string::npos)
      to = "   20.0    0.0    2    1    6000.0\nCC   COMPONENT ZINJ\nCC\nCC\n 1 0.9\n 2 0.1\n";
    const std::string still = "ALPHAL ALPHAT\nCC\nCC\n 0.0 0.0\n 0.0 0.0\n";
    if (const auto at = to.find(still); at != std::string::npos)
      to.replace(at, still.size(), "ALPHAL ALPHAT\nCC\nCC\n 0.0 0.0\n " + std::to_string(ALPHAL) + " 0.0\n");
  }
  e.push_back(
      {"CC   MDT: 1 = AUTOMATIC TIME STEPS\nCC\n     1\n", "CC   MDT: 0 = FIXED STEPS\nCC\n     0\n"});
  return e;
}

TEST(RunDispersionErfc, DiffusionAtRestFollowsTheErfcSolutionAndConvergesWithTheGrid) {
  const int GRIDS[] = {20, 50, 100};
  const double DAYS[] = {100.0, 200.0};
  double err[3][2];
  for (int g = 0; g < 3; ++g) {
    const int n = GRIDS[g];
    SCOPED_TRACE(std::to_string(n) + " blocks");
    TempDir dir;
    const RunResult r = run_waterflood(dir.path, diffusion_edits(n));
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const auto profiles = read_composition_profiles(dir.path / "TEST.PRF");
    ASSERT_EQ(profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("profile at " + std::to_string(DAYS[k]) + " days");
      ASSERT_EQ(profiles[k].size(), std::size_t(n));
      double sum = 0.0;
      for (const CompositionRow& row : profiles[k]) {
        ASSERT_EQ(row.z.size(), 2u);
        EXPECT_NEAR(row.z[0] + row.z[1], 1.0, 2e-4);
        const double x = 1000.0 * row.position;
        const double expected = 0.1 + 0.8 * 0.5 * std::erfc((x - 500.0) / (2.0 * std::sqrt(D * DAYS[k])));
        sum += std::abs(row.z[0] - expected) / n;
      }
      err[g][k] = sum;
    }
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("profile " + std::to_string(k + 1));
    EXPECT_LT(err[1][k], err[0][k]);
    EXPECT_LT(err[2][k], err[1][k]);
    EXPECT_LT(err[2][k], 5e-4);
  }
}

TEST(RunDispersionErfc, UniformFlowFollowsTheErfcSolutionWithPhysicalAndNumericalDispersion) {
  const int GRIDS[] = {50, 100, 200};
  const double DAYS[] = {100.0, 200.0};
  double err[3][2];
  for (int g = 0; g < 3; ++g) {
    const int n = GRIDS[g];
    const double dx = 1000.0 / n;
    SCOPED_TRACE(std::to_string(n) + " blocks");
    TempDir dir;
    const RunResult r = run_waterflood(dir.path, flow_edits(n));
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const auto profiles = read_composition_profiles(dir.path / "TEST.PRF");
    ASSERT_EQ(profiles.size(), 2u);
    double v[2];
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("profile at " + std::to_string(DAYS[k]) + " days");
      const std::vector<CompositionRow>& p = profiles[k];
      ASSERT_EQ(p.size(), std::size_t(n));
      // The distance the front has moved from the molar balance of component 1: the excess over the
      // initial fraction, summed over the line, is what was injected (the front is far from the end).
      double moved = 0.0;
      for (const CompositionRow& row : p) moved += (row.z[0] - 0.1) / 0.8 * dx;
      EXPECT_LT(p.back().z[0], 0.1 + 1e-3);
      v[k] = moved / DAYS[k];
      const double t = DAYS[k];
      const double K = D + ALPHAL * v[k] + v[k] * dx * (1.0 - v[k] * DT / dx) / 2.0;
      const double physical = D + ALPHAL * v[k];
      double sum = 0.0, without_numerical = 0.0;
      for (const CompositionRow& row : p) {
        const double x = 1000.0 * row.position;
        sum += std::abs(row.z[0] - (0.1 + 0.4 * std::erfc((x - v[k] * t) / (2.0 * std::sqrt(K * t))))) / n;
        without_numerical +=
            std::abs(row.z[0] - (0.1 + 0.4 * std::erfc((x - v[k] * t) / (2.0 * std::sqrt(physical * t))))) /
            n;
      }
      err[g][k] = sum;
      // The first-order spreading is part of the answer: leaving it out fits several times worse.
      EXPECT_LT(3.0 * sum, without_numerical);
    }
    // A constant rate into a constant pore volume: one velocity at both times.
    EXPECT_NEAR(v[1], v[0], 0.005 * v[0]);
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("profile " + std::to_string(k + 1));
    EXPECT_LT(err[1][k], err[0][k]);
    EXPECT_LT(err[2][k], err[1][k]);
    EXPECT_LT(err[2][k], 1.5e-3);
  }
}

}  // namespace
}  // namespace mrx
