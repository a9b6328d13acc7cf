// DPOT_CART: capillary-gravity potential differences toward the + neighbours.
#include <gtest/gtest.h>

#include <string>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

// 1/144 rounded to single precision.
constexpr double G144 = 0.0069444444961845875;

struct DpotCart : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
  void grid(int igeom, int nx, int ny, int nz) {
    test::allocate_run({.NXM = 3, .NYM = 3, .NZM = 3, .NPM = 3});
    test::set_grid(igeom, nx, ny, nz);
    COMPONENTS.NP = 3;
    NEIGHBOURS_CART();
  }
};

TEST_F(DpotCart, FaceDensityOfAVerticalPair) {
  struct Case {
    const char* name;
    double s1, s2, rho1, rho2, pv1, pv2;
    double rho;  // the face density the head must use
  };
  const Case CASES[] = {
      {"equal pore volumes: plain mean", 0.5, 0.5, 60.0, 50.0, 100.0, 100.0, 55.0},
      {"pore-volume weights 3:1", 0.5, 0.5, 60.0, 50.0, 300.0, 100.0, 0.75 * 60.0 + 0.25 * 50.0},
      {"saturation product exactly 1e-10: weighted", 1.0, 1e-10, 60.0, 50.0, 100.0, 100.0, 55.0},
      {"saturation product below 1e-10: the larger density", 1.0, 0.99e-10, 50.0, 60.0, 300.0, 100.0, 60.0},
      {"absent in one block: the larger, even a stored value", 0.0, 0.7, 62.4, 40.0, 100.0, 100.0, 62.4},
      {"both blocks without pore volume: weight one half", 0.5, 0.5, 60.0, 50.0, 0.0, 0.0, 55.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(13, 1, 1, 2);
    auto& B = BLOCKSTATE;
    GRID.DEPTH(1) = 5000.0;
    GRID.DEPTH(2) = 5010.0;
    B.PV(1) = c.pv1;
    B.PV(2) = c.pv2;
    B.SAT(1, 2) = c.s1;
    B.SAT(2, 2) = c.s2;
    B.DENMAS(1, 2) = c.rho1;
    B.DENMAS(2, 2) = c.rho2;
    DPOT_CART();
    // From the upper block to the one 10 ft below: the head of the phase column.
    EXPECT_DOUBLE_EQ(B.DPOTZ(1, 2), -c.rho * 10.0 * G144);
    EXPECT_EQ(B.DPOTZ(2, 2), 0.0);  // no + neighbour
  }
  // The worked figure: water 10 ft down weighs about 4.33 psi.
  EXPECT_NEAR(-62.4 * 10.0 * G144, -4.3333, 1e-4);
}

TEST_F(DpotCart, CapillaryDifferencesAlongEachDirection) {
  grid(31, 2, 2, 2);
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= 8; ++n) {
    GRID.DEPTH(n) = 1000.0 + 10.0 * ((n - 1) % 4 / 2);  // layer k = 2 lies 10 ft deeper
    B.PV(n) = 50.0;
    for (int p = 1; p <= 3; ++p) {
      B.SAT(n, p) = 1.0 / 3.0;
      B.DENMAS(n, p) = 10.0 * p;
      B.PCAP(n, p) = 100.0 * p + n;  // the same in every phase but for the phase offset
    }
  }
  DPOT_CART();
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE("phase " + std::to_string(p));
    // y (+1) and x (+4) pairs lie at one depth: the capillary difference alone.
    EXPECT_DOUBLE_EQ(B.DPOTY(1, p), 1.0);
    EXPECT_DOUBLE_EQ(B.DPOTX(3, p), 4.0);
    // z (+2): the capillary difference, then the head of the mean density over 10 ft.
    EXPECT_DOUBLE_EQ(B.DPOTZ(2, p), 2.0 - 10.0 * p * 10.0 * G144);
    // The + boundaries of each direction keep zero.
    EXPECT_EQ(B.DPOTY(2, p), 0.0);
    EXPECT_EQ(B.DPOTZ(3, p), 0.0);
    EXPECT_EQ(B.DPOTX(5, p), 0.0);
  }
}

TEST_F(DpotCart, AVerticalGridWritesOnlyTheZDifferences) {
  grid(13, 1, 1, 3);
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= 3; ++n) {
    GRID.DEPTH(n) = 100.0 * n;
    B.PV(n) = 1.0;
    B.SAT(n, 1) = 1.0;
    B.DENMAS(n, 1) = 62.4;
    B.PCAP(n, 1) = 5.0;
  }
  DPOT_CART();
  EXPECT_DOUBLE_EQ(B.DPOTZ(1, 1), -62.4 * 100.0 * G144);
  EXPECT_DOUBLE_EQ(B.DPOTZ(2, 1), -62.4 * 100.0 * G144);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(B.DPOTX(n, 1), 0.0);
    EXPECT_EQ(B.DPOTY(n, 1), 0.0);
  }
}

}  // namespace
}  // namespace mrx
