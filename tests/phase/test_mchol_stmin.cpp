#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using Mat = std::vector<std::vector<double>>;

/// A workspace with room for order n, HESSFL = H, DELXFL filled with a sentinel.
void load(const Mat& H) {
  reset_all_groups();
  const int n = int(H.size());
  SIZES.NPM = 2;
  SIZES.NCM = n + 1;
  SIZES.NPCM = n + 1;
  ALLOC_WORK_ARRAYS();
  auto& F = FLASHCTL;
  F.NXMIN = n;
  double dmax = 0, omax = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      F.HESSFL(i, j) = H[i - 1][j - 1];
      (i == j ? dmax : omax) = std::max(i == j ? dmax : omax, std::abs(H[i - 1][j - 1]));
    }
  F.HDIAGMAX = dmax;
  F.HOFFMAX = omax;
  F.DELXFL.fill(-9.0);
}

TEST(MCholStmin, DirectionsOfNonPositiveCurvature) {
  struct Case {
    const char* name;
    Mat H;
    int ihindf;
    std::vector<double> s;  // expected direction (empty: DELXFL untouched)
  };
  const Case CASES[] = {
      {"first pivot not positive", {{1e-10, 3.0, 1.0}, {3.0, 5.0, 0.0}, {1.0, 0.0, 5.0}}, 1, {1, 0, 0}},
      {"one positive pivot", {{2.5}}, 0, {}},
      {"positive definite", {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}}, 0, {}},
      // D(2) = 1 - 2^2 0.25 = 0 exactly; s(1) = sqrt(beta2), beta2 = max(HDIAGMAX 1, HOFFMAX 0.5 / 2).
      {"zero second pivot", {{0.25, 0.5}, {0.5, 1.0}}, 1, {1, 1}},
      // D(2) = 1 - 4/1 < 0: s = (-H21/H11, 1).
      {"negative second pivot", {{1, 2, 0}, {2, 1, 0}, {0, 0, 3}}, 1, {-2, 1, 0}},
      // Pivots 1, then 1e-11 at the second: failed although the matrix is positive definite.
      {"pivot of 1e-11", {{1, 1}, {1, 1 + 1e-11}}, 1, {-1, 1}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    load(c.H);
    MCHOL_STMIN();
    EXPECT_EQ(FLASHCTL.IHINDF, c.ihindf);
    EXPECT_EQ(FLASHCTL.NITIND, c.ihindf);
    const int n = int(c.H.size());
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(FLASHCTL.DELXFL(i), c.s.empty() ? -9.0 : c.s[i - 1], 1e-9) << i;
      for (int j = 1; j <= n; ++j) EXPECT_EQ(FLASHCTL.HESSFL(i, j), c.H[i - 1][j - 1]);
    }
  }
}

TEST(MCholStmin, FailureAtTheThirdPivotGivesADirectionOfItsCurvature) {
  // Pivots 4, 2.75 and a negative third: s' H s equals the failed pivot, s(3) = 1.
  const Mat H{{4, 1, 2}, {1, 3, 1}, {2, 1, 0.5}};
  load(H);
  MCHOL_STMIN();
  ASSERT_EQ(FLASHCTL.IHINDF, 1);
  double sHs = 0, d3 = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sHs += FLASHCTL.DELXFL(i + 1) * H[i][j] * FLASHCTL.DELXFL(j + 1);
  // Third pivot by the Schur complement: 0.5 - [2 1] [[4 1][1 3]]^-1 [2 1]' = 0.5 - 12/11.
  d3 = 0.5 - (2 * (3 * 2 - 1 * 1) + 1 * (-1 * 2 + 4 * 1)) / 11.0;
  EXPECT_NEAR(sHs, d3, 1e-12);
  EXPECT_EQ(FLASHCTL.DELXFL(3), 1.0);
  // s solves the first two rows of H s = (0, 0, d3).
  EXPECT_NEAR(4 * FLASHCTL.DELXFL(1) + FLASHCTL.DELXFL(2) + 2, 0.0, 1e-12);
  EXPECT_NEAR(FLASHCTL.DELXFL(1) + 3 * FLASHCTL.DELXFL(2) + 1, 0.0, 1e-12);
}

}  // namespace
}  // namespace mrx
