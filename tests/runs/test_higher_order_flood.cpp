// Whole runs of the one-dimensional waterflood deck with the higher-order face values (two-point,
// third order, TVD) against the Buckley-Leverett solution and against single-point upstream weighting
// on the same grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/buckley_leverett.hpp"

namespace mrx {
namespace {

using namespace test;

/// L1 distance of the water saturation of a profile from the analytic solution.
double l1_error(const Profile& p, const BuckleyLeverett& bl, double td) {
  double err = 0.0;
  for (const ProfileRow& r : p.rows)
    err += std::abs(r.sat[0] - bl.sat(r.position, td)) / double(p.rows.size());
  return err;
}

TEST(RunHigherOrderFlood, SharperFrontsThanSinglePointUpstreamAndNoNewExtremumWithTvd) {
  const BuckleyLeverett bl;
  const double pv_per_day = flood_pv_per_day();
  const int n = 50;
  double first_order[2] = {};
  for (int IUPSTW = 1; IUPSTW <= 4; ++IUPSTW) {
    SCOPED_TRACE("IUPSTW " + std::to_string(IUPSTW));
    const std::vector<Profile> profiles = run_flood(n, IUPSTW);
    ASSERT_EQ(profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const Profile& p = profiles[k];
      SCOPED_TRACE("profile at " + std::to_string(p.days) + " days");
      ASSERT_EQ(p.rows.size(), std::size_t(n));
      const double err = l1_error(p, bl, pv_per_day * p.days);
      if (IUPSTW == 1)
        first_order[k] = err;
      else
        EXPECT_LT(err, first_order[k]);
      if (IUPSTW != 4) continue;
      // The limited values create no extremum: the profile falls monotonically from the injector and
      // stays between the connate water and one minus the residual oil, to the 4 digits of the report.
      for (std::size_t b = 0; b < p.rows.size(); ++b) {
        const double s = p.rows[b].sat[0];
        EXPECT_GE(s, SWC - 2e-4) << "block " << b + 1;
        EXPECT_LE(s, 1 - SOR + 2e-4) << "block " << b + 1;
        if (b > 0) {
          EXPECT_LE(s, p.rows[b - 1].sat[0] + 2e-4) << "block " << b + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace mrx
