// WELL_INDEX_CP on corner-point lattices from the corner-point set-up: completion cells in the x-fastest
// numbering, the radial index against its closed form, the cross-section's linear index, and the
// refusals with their exact blocks.
#include <cmath>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "support/cp_mesh.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

struct CpWellIndex : test::DeckTest {
  /// A box lattice of nx x ny x nz cells of dx, dy, dz with kx, ky, kz everywhere; one well.
  void lattice(int nx, int ny, int nz, double dx, double dy, double dz, double kx, double ky, double kz) {
    test::start_cp(test::mesh_layout1(nx, ny, nz, test::box_lattice(dx, dy, dz, 0, 0, 5000)), nx, ny, nz);
    for (int n = 1; n <= nx * ny * nz; ++n) GRID.PERMX(n) = kx, GRID.PERMY(n) = ky, GRID.PERMZ(n) = kz;
    WELLS.NW = 1;
    WELLS.RW(1) = 0.25;
    WELLS.IWMODEL = 2;
  }
  void place(int IDIR, int LX, int LY, int first, int last) {
    WELLS.IDIR(1) = IDIR, WELLS.LX(1) = LX, WELLS.LY(1) = LY, WELLS.LZFIRST(1) = first,
    WELLS.LZLAST(1) = last;
  }
};

// Peaceman's radius 0.28 sqrt(sqrt(k2/k1) d1^2 + sqrt(k1/k2) d2^2) / ((k2/k1)^(1/4) + (k1/k2)^(1/4)).
double peaceman(double d1, double d2, double k1, double k2) {
  const double a = k2 / k1;
  return sp(0.28) * std::sqrt(std::sqrt(a) * d1 * d1 + std::sqrt(1 / a) * d2 * d2) /
         (std::pow(a, 0.25) + std::pow(a, -0.25));
}

// A vertical well at LX = 2, LY = 3 of a 4 x 5 x 6 lattice over k = 2..4: cells 10 + 20 (k - 1); its
// first entry is left alone. Every completion has the radial index sqrt(kx ky) dz / (ln(r0/RW)
// 25.14872) with Peaceman's r0; a well along x takes ky, kz across it and dx along it.
TEST_F(CpWellIndex, RadialIndexOfEqualCells) {
  lattice(4, 5, 6, 40, 30, 12, 150, 60, 9);
  place(3, 2, 3, 2, 4);
  WELLS.IWCBLK(1, 1) = -7;
  WELL_INDEX_CP();
  EXPECT_EQ(WELLS.IWCBLK(1, 1), -7);
  const double r0 = peaceman(40, 30, 150, 60);
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(WELLS.IWCBLK(k, 1), 10 + 20 * (k - 1));
    EXPECT_NEAR(WELLS.REQW(1, k), r0, 1e-12);
    EXPECT_NEAR(WELLS.WI(1, k), std::sqrt(150.0 * 60.0) * 12 / (std::log(r0 / 0.25) * sp(25.14872)), 1e-12);
  }
  place(1, 4, 5, 1, 4);
  WELL_INDEX_CP();
  const double rx = peaceman(30, 12, 60, 9);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(WELLS.IWCBLK(i, 1), i + 4 * 3 + 20 * 4);
    EXPECT_NEAR(WELLS.WI(1, i), std::sqrt(60.0 * 9.0) * 40 / (std::log(rx / 0.25) * sp(25.14872)), 1e-12);
  }
  // Babu-Odeh places the completion in the reservoir: extents 160 x 150 ft, centre (60, 75) measured
  // from the origin of the lattice's first node.
  WELLS.IWMODEL = 1;
  place(3, 2, 3, 2, 2);
  WELL_INDEX_CP();
  double r_babu = 0.0;
  WELL_EQ_RADIUS(160.0, 150.0, 40.0, 30.0, 60.0, 75.0, 150.0, 60.0, r_babu);
  EXPECT_NEAR(WELLS.REQW(1, 2), r_babu, 1e-12);
  // No permeability across the well: no inflow.
  for (int n = 1; n <= 120; ++n) GRID.PERMY(n) = 0.0;
  WELL_INDEX_CP();
  EXPECT_EQ(WELLS.WI(1, 2), 0.0);
}

// A cross-section: WI = 0.006326 dy dz kx / (dx/2), within 3e-4 of the linear index of the Cartesian
// cross-sections, dy dz kx / (79.01822 dx); no radius.
TEST_F(CpWellIndex, CrossSectionTakesTheLinearIndex) {
  lattice(5, 1, 3, 40, 30, 12, 150, 60, 9);
  place(3, 5, 1, 1, 3);
  WELL_INDEX_CP();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(WELLS.IWCBLK(k, 1), 5 + 5 * (k - 1));
    const double wi = sp(0.006326) * 30 * 12 * 150 / (0.5 * 40);
    EXPECT_NEAR(WELLS.WI(1, k), wi, 1e-12);
    EXPECT_NEAR(WELLS.WI(1, k) / (30.0 * 12 * 150 / (sp(79.01822) * 40)), 1.0, 3e-4);
    EXPECT_EQ(WELLS.REQW(1, k), 0.0);
  }
}

TEST_F(CpWellIndex, Refusals) {
  struct Case {
    const char* name;
    int nx, ny, IDIR, LX, LY;
    double rw;
    double thin;  ///< thickness of layer 2
    std::vector<std::string> block;
  };
  const std::string head = " PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_CP DUE TO ";
  const std::vector<Case> cases = {
      {"along y on a cross-section",
       4,
       1,
       2,
       1,
       1,
       0.25,
       12,
       {" ***** ERROR *****", head + "A WELL ALONG Y ON A CROSS-SECTION (NY = 1)",
        "  WELL =   1  COMPLETION =     1  NY =   1."}},
      {"no radius",
       4,
       3,
       3,
       1,
       1,
       0.0,
       12,
       {" ***** ERROR *****", head + "A WELL RADIUS RW NOT ABOVE 0",
        "  WELL =   1  COMPLETION =     1  RW =  0.0000E+00"}},
      // Peaceman: 0.28 * 36 sqrt(2) / 2 = 7.128 ft.
      {"radius beyond the cell",
       4,
       3,
       3,
       1,
       1,
       20.0,
       12,
       {" ***** ERROR *****", head + "AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW",
        "  WELL =   1  COMPLETION =     1  EQ. WELL RADIUS =  0.7128E+01"}},
      // Layer 2 pinched out: completion 2 of the vertical well, cell 1 + 12.
      {"cell without volume",
       4,
       3,
       3,
       1,
       1,
       0.25,
       0,
       {" ***** ERROR *****", head + "A COMPLETION IN A CELL WITHOUT VOLUME",
        "  WELL =   1  COMPLETION =     2  CELL =      13."}},
  };
  for (const Case& c : cases) {
    restart();
    const double tops[4] = {0, 12, 12 + c.thin, 24 + c.thin};
    auto layers = [&](int I, int J, int K) { return CpVec{36.0 * (I - 1), 36.0 * (J - 1), tops[K - 1]}; };
    test::start_cp(test::mesh_layout1(c.nx, c.ny, 3, layers), 4, 3, 3);
    for (int n = 1; n <= 36; ++n) GRID.PERMX(n) = GRID.PERMY(n) = GRID.PERMZ(n) = 100;
    WELLS.NW = 1;
    WELLS.RW(1) = c.rw;
    WELLS.IWMODEL = 2;
    place(c.IDIR, c.LX, c.LY, 1, c.IDIR == 2 ? 1 : 3);
    const int code = run_with_stop_handler([] {
      open_unit(2, "TEST.ECH", Status::Replace);
      WELL_INDEX_CP();
    });
    EXPECT_NE(code, 0) << c.name;
    test::expect_tail(test::read_lines(dir / "TEST.ECH"), c.block);
  }
}

}  // namespace
}  // namespace mrx
