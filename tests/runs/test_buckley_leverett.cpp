// Whole runs of the one-dimensional waterflood deck against the Buckley-Leverett solution: the water
// saturation profile at both profile times, on 25, 50 and 100 blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/profile_reader.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

// The deck's rock-fluid data: Corey curves with exponents 2 on the mobile range of water and oil,
// no capillary pressure, water 0.5 cp, oil 2.0 cp (each oil component at 2.0 cp, linear mixing).
constexpr double SWC = 0.2, SOR = 0.2, KRW0 = 0.3, KRO0 = 0.9, MUW = 0.5, MUO = 2.0;

/// Fractional flow of water without gravity or capillary pressure.
double fw(double s) {
  const double sn = std::min(1.0, std::max(0.0, (s - SWC) / (1.0 - SWC - SOR)));
  const double lw = KRW0 * sn * sn / MUW, lo = KRO0 * (1 - sn) * (1 - sn) / MUO;
  return lw / (lw + lo);
}
double dfw(double s) {
  const double h = 1e-7;
  return (fw(s + h) - fw(s - h)) / (2 * h);
}

/// The Buckley-Leverett solution of a flood from the connate water saturation: the shock saturation
/// from Welge's tangent fw(Sf)/(Sf - Swc) = fw'(Sf), behind it the rarefaction x_D = t_D fw'(S).
struct BuckleyLeverett {
  double sf = 0, shock_speed = 0;
  BuckleyLeverett() {
    double lo = SWC + 1e-6, hi = 1 - SOR - 1e-6;
    for (int k = 0; k < 200; ++k) {
      const double m = 0.5 * (lo + hi);
      (dfw(m) * (m - SWC) - fw(m) > 0 ? lo : hi) = m;
    }
    sf = 0.5 * (lo + hi);
    shock_speed = fw(sf) / (sf - SWC);
  }
  /// Water saturation at x_D (fraction of the length) after t_D pore volumes injected.
  double sat(double xd, double td) const {
    if (xd >= shock_speed * td) return SWC;
    const double v = xd / td;  // fw'(S) = v on [Sf, 1 - Sor], where fw' falls
    double lo = sf, hi = 1 - SOR;
    for (int k = 0; k < 200; ++k) {
      const double m = 0.5 * (lo + hi);
      (dfw(m) > v ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
  }
};

struct Flood {
  std::vector<test::Profile> profiles;
};

/// The waterflood example on n blocks of 1000/n ft: the deck text with its grid, limits and producer
/// moved, run in a temporary directory.
Flood run_flood(int n) {
  const std::string N = std::to_string(n);
  const auto pad = [](const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; };
  char dx[32];
  std::snprintf(dx, sizeof dx, "%.4f", 1000.0 / n);
  const test::Edits edits = {
      {"\n    100    1    1    3", "\n" + pad(N, 7) + "    1    1    3"},
      {"\n   100     1     1\n", "\n" + pad(N, 6) + "     1     1\n"},
      {"\n   100     1     3     1     1\n", "\n" + pad(N, 6) + "     1     3     1     1\n"},
      {"CC   DX(FT)\nCC\n   10.0\n", "CC   DX(FT)\nCC\n   " + std::string(dx) + "\n"}};
  test::TempDir dir;
  const auto r = test::run_waterflood(dir.path, edits);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  return {test::read_profiles(dir / "TEST.PRF")};
}

TEST(RunBuckleyLeverett, WaterProfilesApproachTheAnalyticSolutionAsTheGridIsRefined) {
  const BuckleyLeverett bl;
  // Welge's construction for these curves (mobility ratio of the end points 0.3/0.5 over 0.9/2.0):
  // the shock lies inside the mobile range and moves faster than the injected pore volumes.
  ASSERT_GT(bl.sf, SWC + 0.1);
  ASSERT_LT(bl.sf, 1 - SOR);
  ASSERT_GT(bl.shock_speed, 1.0);

  // Pore volumes injected: 140 lb-moles/d of water at the water density DENSWS (1 + CW (P - PW)),
  // into 1000 ft x 100 ft2 of porosity 0.2 (1 + CF (P - PF)), both at the line's mean pressure of
  // about 3600 psia.
  const double P = 3600.0;
  const double water = 140.0 / (3.467 * (1 + 3e-6 * (P - 14.7)));
  const double pore = 1000.0 * 100.0 * 0.2 * (1 + 5e-6 * (P - 14.7));

  const int GRIDS[] = {25, 50, 100};
  double l1[3][2];
  for (int g = 0; g < 3; ++g) {
    const int n = GRIDS[g];
    SCOPED_TRACE(std::to_string(n) + " blocks");
    const Flood f = run_flood(n);
    ASSERT_EQ(f.profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const test::Profile& p = f.profiles[k];
      SCOPED_TRACE("profile at " + std::to_string(p.days) + " days");
      ASSERT_EQ(p.rows.size(), std::size_t(n));
      const double td = water * p.days / pore;
      EXPECT_NEAR(p.pv, td, 0.01 * td);
      double err = 0.0;
      for (const test::ProfileRow& r : p.rows) {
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
