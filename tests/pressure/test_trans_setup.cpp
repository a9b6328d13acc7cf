// TRANS_SETUP: volumes, pore volumes, transmissibilities of the Cartesian grids and the band width.
#include <gtest/gtest.h>

#include <string>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

// The transmissibility factors 0.012656 and 0.025312 as single-precision values.
constexpr double C1 = 0.012656000442802906;
constexpr double C2 = 0.025312000885605812;

struct TransSetup : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  /// A grid of uniform blocks dx x dy x dz with permeability k in every direction, porosity 0.2 at PF.
  void grid(int igeom, int nx, int ny, int nz, double dx = 100, double dy = 50, double dz = 20,
            double k = 100) {
    test::allocate_run({.NXM = 4, .NYM = 4, .NZM = 3});
    test::set_grid(igeom, nx, ny, nz);
    auto& G = GRID;
    RUNCONTROL.ISTART = 1;
    for (int n = 1; n <= G.NB; ++n) {
      G.DXB(n) = dx;
      G.DYB(n) = dy;
      G.DZB(n) = dz;
      G.PERMX(n) = G.PERMY(n) = G.PERMZ(n) = k;
      G.POR(n) = 0.2;
    }
    NEIGHBOURS_CART();
  }
};

TEST_F(TransSetup, TransmissibilitiesOfTheWorkedPairs) {
  struct Case {
    const char* name;
    int igeom, nx, ny;
    double dyb1, dyb2, k1, k2;
    const Array<double, 1>& T;
    double expect;
  };
  const Case CASES[] = {
      // 0.012656 w h k / (2 dx): 0.012656 * 50 * 20 * 100 / 200 = 6.328.
      {"x, equal widths", 12, 2, 1, 50, 50, 100, 100, GRID.TX, C2 * 250.0},
      // 0.025312 h k^2 w2 w1^2 / ((dx k w2 + dx k w1)(w1 + w2)) = 0.025312 * 2000/9 and * 4000/9.
      {"x, widths 50 then 100", 12, 2, 1, 50, 100, 100, 100, GRID.TX, C2 * 2000.0 / 9.0},
      {"x, widths 100 then 50", 12, 2, 1, 100, 50, 100, 100, GRID.TX, C2 * 4000.0 / 9.0},
      // 0.012656 dx dz k1 k2 / (dy k2 + dy k1) = 0.012656 * 100 * 20 * 40000 / 25000.
      {"y, 100 and 400 md", 11, 1, 2, 50, 50, 100, 400, GRID.TY, C1 * 3200.0},
      {"x, both impermeable", 12, 2, 1, 50, 50, 0, 0, GRID.TX, 0.0},
      {"y, one side impermeable", 11, 1, 2, 50, 50, 100, 0, GRID.TY, 0.0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.igeom, c.nx, c.ny, 1);
    auto& G = GRID;
    G.DYB(1) = c.dyb1;
    G.DYB(2) = c.dyb2;
    G.PERMX(1) = G.PERMY(1) = c.k1;
    G.PERMX(2) = G.PERMY(2) = c.k2;
    TRANS_SETUP();
    EXPECT_DOUBLE_EQ(c.T(1), c.expect);
    EXPECT_EQ(c.T(2), 0.0);  // the last block has no + neighbour
  }
  EXPECT_NEAR(C2 * 250.0, 6.328000221401453, 1e-15);
  EXPECT_NEAR(C1 * 3200.0, 40.4992, 1e-5);
}

TEST_F(TransSetup, ThreeDimensionalGridFacesAndMultipliers) {
  grid(31, 2, 2, 2, 100, 50, 20, 100);
  auto& G = GRID;
  G.ITMULT = 1;
  for (auto* m : {&G.TMULT1, &G.TMULT2, &G.TMULT3}) {
    m->allocate(SIZES.NBM);
    for (int n = 1; n <= G.NB; ++n) (*m)(n) = 1.0;
  }
  G.TMULT3(1) = 0.0;  // seals the x+ face of block 1
  G.TMULT2(3) = 0.5;
  TRANS_SETUP();
  // Uniform blocks: 0.012656 A k / (2 d), A the face area and d the block length across the face.
  const double tx = C1 * 50 * 20 * 100 / 200, ty = C1 * 100 * 20 * 100 / 100, tz = C1 * 100 * 50 * 100 / 40;
  for (int n = 1; n <= G.NB; ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    const bool xplus = n <= 4, yplus = n % 2 == 1, zplus = (n - 1) % 4 < 2;
    EXPECT_DOUBLE_EQ(G.TX(n), n == 1 ? 0.0 : xplus ? tx : 0.0);
    EXPECT_DOUBLE_EQ(G.TY(n), yplus ? (n == 3 ? 0.5 * ty : ty) : 0.0);
    EXPECT_DOUBLE_EQ(G.TZ(n), zplus ? tz : 0.0);
  }
  EXPECT_EQ(SOLVER.IBW, 2 * 2 * 2 + 1);
}

TEST_F(TransSetup, VolumesPorosityAndInitialPoreVolume) {
  grid(12, 3, 1, 1, 100, 50, 20);
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  G.PF = 14.7;
  const double cf[3] = {1e-5, 0.0, -1e-5};  // every block is set, whatever the sign of CF
  for (int n = 1; n <= 3; ++n) {
    G.CF(n) = cf[n - 1];
    B.PRES(n) = 3014.7;
  }
  BALANCE.PVINIT = -1.0;
  TRANS_SETUP();
  double sum = 0.0;
  for (int n = 1; n <= 3; ++n) {
    const double porp = 0.2 * (1.0 + cf[n - 1] * 3000.0);
    EXPECT_DOUBLE_EQ(G.VB(n), 1e5);
    EXPECT_DOUBLE_EQ(B.PORP(n), porp);
    EXPECT_DOUBLE_EQ(B.PV(n), porp * 1e5);
    sum += porp * 1e5;
  }
  EXPECT_DOUBLE_EQ(BALANCE.PVINIT, sum);

  // A restart keeps the initial pore volume of the restart file.
  RUNCONTROL.ISTART = 2;
  BALANCE.PVINIT = 1234.5;
  TRANS_SETUP();
  EXPECT_EQ(BALANCE.PVINIT, 1234.5);
}

TEST_F(TransSetup, BandWidthByGridType) {
  struct Case {
    int igeom, nx, ny, nz, ibw;
  };
  const Case CASES[] = {{11, 1, 4, 1, 3}, {12, 4, 1, 1, 3}, {13, 1, 1, 3, 3}, {21, 3, 4, 1, 9},
                        {22, 1, 4, 3, 9}, {23, 4, 1, 3, 7}, {31, 2, 4, 3, 25}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.igeom));
    grid(c.igeom, c.nx, c.ny, c.nz);
    TRANS_SETUP();
    EXPECT_EQ(SOLVER.IBW, c.ibw);
  }
}

}  // namespace
}  // namespace mrx
