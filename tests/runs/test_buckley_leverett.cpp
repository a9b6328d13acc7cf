// Whole runs of the one-dimensional waterflood deck against the Buckley-Leverett solution: the water
// saturation profile at both profile times, on 25, 50 and 100 blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/buckley_leverett.hpp"

namespace mrx {
namespace {

using namespace test;

TEST(RunBuckleyLeverett, WaterProfilesApproachTheAnalyticSolutionAsTheGridIsRefined) {
  const BuckleyLeverett bl;
  // Welge's construction for these curves (mobility ratio of the end points 0.3/0.5 over 0.9/2.0):
  // the shock lies inside the mobile range and moves faster than the injected pore volumes.
  ASSERT_GT(bl.sf, SWC + 0.1);
  ASSERT_LT(bl.sf, 1 - SOR);
  ASSERT_GT(bl.shock_speed, 1.0);

  const double pv_per_day = flood_pv_per_day();

  const int GRIDS[] = {25, 50, 100};
  double l1[3][2];
  for (int g = 0; g < 3; ++g) {
    const int n = GRIDS[g];
    SCOPED_TRACE(std::to_string(n) + " blocks");
    const std::vector<Profile> profiles = run_flood(n);
    ASSERT_EQ(profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const Profile& p = profiles[k];
      SCOPED_TRACE("profile at " + std::to_string(p.days) + " days");
      ASSERT_EQ(p.rows.size(), std::size_t(n));
      const double td = pv_per_day * p.days;
      EXPECT_NEAR(p.pv, td, 0.01 * td);
      double err = 0.0;
      for (const ProfileRow& r : p.rows) {
        ASSERT_EQ(r.sat.size(), 3u);
        // Two phases only: water and oil fill the pore space, no gas appears.
        EXPECT_EQ(r.sat[2], 0.0);
        EXPECT_NEAR(r.sat[0] + r.sat[1], 1.0, 2e-4);
        err += std::abs(r.sat[0] - bl.sat(r.position, td)) / n;
      }
      l1[g][k] = err;
      if (n == 100) {
        // The front: where the profile falls through the middle of the shock.
        const double mid = 0.5 * (bl.sf + SWC);
        double front = -1;
        for (std::size_t b = 1; b < p.rows.size(); ++b) {
          const double s0 = p.rows[b - 1].sat[0], s1 = p.rows[b].sat[0];
          if (s0 >= mid && s1 < mid) {
            const double x0 = p.rows[b - 1].position, x1 = p.rows[b].position;
            front = x0 + (s0 - mid) / (s0 - s1) * (x1 - x0);
            break;
          }
        }
        EXPECT_NEAR(front, bl.shock_speed * td, 2.0 / n);
      }
    }
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("profile " + std::to_string(k + 1));
    EXPECT_LT(l1[1][k], l1[0][k]);
    EXPECT_LT(l1[2][k], l1[1][k]);
    EXPECT_LT(l1[2][k], 0.03);
  }
}

}  // namespace
}  // namespace mrx
