// Capillary and trapping numbers of the corner-point grid: the gradient magnitudes of regular and
// sheared lattices, the partner-phase buoyancy, and the driver's floors and order.
#include <cmath>

#include "core/sp.hpp"
#include "rockfluid/rockfluid.hpp"
#include "support/cp_mesh.hpp"

namespace mrx {
namespace {

constexpr double HALF_HEAD = 0.0034722222480922937;  // 1/288 in single precision

struct CpCapnum : test::DeckTest {
  /// A lattice, NB cells, np phases, permeabilities kx, ky, kz.
  void lattice(int nx, int ny, int nz, const test::NodeFn& node, int np, double kx, double ky, double kz) {
    test::start_cp(test::mesh_layout1(nx, ny, nz, node), 4, 4, 4);
    GRID.NB = nx * ny * nz;
    COMPONENTS.NP = np;
    for (int n = 1; n <= GRID.NB; ++n) GRID.PERMX(n) = kx, GRID.PERMY(n) = ky, GRID.PERMZ(n) = kz;
  }
};

// A potential rising a = 0.7 psi/ft along x on a regular lattice: every x face value is a, interior
// cells take |a|, the cells of the first and last plane |a|/2; y and z add nothing.
TEST_F(CpCapnum, RegularLatticeHalvesTheEnds) {
  lattice(4, 2, 1, test::box_lattice(10, 7, 3), 1, 200, 50, 5);
  cp_for_cells([](int i, int, int, int n) { BLOCKSTATE.PRES(n) = 1000.0 + 0.7 * 10.0 * (i - 0.5); });
  CAPNUM_GRAD();
  cp_for_cells([](int i, int, int, int n) {
    const double Ax = (i == 1 || i == 4) ? 0.35 : 0.7;
    EXPECT_NEAR(RELPERM.TRAPNUM(n, 1), (200 * Ax) * (200 * Ax), 1e-9) << n;
  });
}

// A linear potential through sheared cells: the face values are the Cartesian components of its
// gradient, exactly; an interior cell gets (kx gx)^2 + (ky gy)^2 + (kz gz)^2.
TEST_F(CpCapnum, ShearedLatticeGivesTheGradient) {
  lattice(3, 3, 3, test::sheared_lattice(), 1, 120, 80, 30);
  const CpVec g{0.3, -0.2, 0.5};
  cp_for_cells([&](int i, int j, int k, int n) {
    BLOCKSTATE.PRES(n) = 1000.0 + dot(g, cp_cell_centre(i, j, k));
    BLOCKSTATE.DENMAS(n, 1) = 0.0;
  });
  CAPNUM_GRAD();
  const int mid = cp_cell_number(2, 2, 2);
  const double expect = (120 * 0.3) * (120 * 0.3) + (80 * 0.2) * (80 * 0.2) + (30 * 0.5) * (30 * 0.5);
  EXPECT_NEAR(RELPERM.TRAPNUM(mid, 1), expect, 1e-10 * expect);
  // The z face values of the last direction stay in BWORK4.
  cp_for_face_cells(CP_K, [](int, int, int, int n) { EXPECT_NEAR(BLOCKSTATE.BWORK4(n), 0.5, 1e-13); });
}

// Trapping numbers: water (code 12) takes the oil potential, here in hydrostatic balance, so only
// the buoyancy PERMZ (rho_oil - rho_water)/144 remains; without a second layer nothing remains.
TEST_F(CpCapnum, PartnerBuoyancy) {
  for (int nz : {2, 1}) {
    restart();
    lattice(1, 1, nz, test::box_lattice(10, 7, 3, 0, 0, 5000), 2, 100, 100, 20);
    for (int n = 1; n <= nz; ++n) {
      BLOCKSTATE.IPHIND(n) = 12;
      BLOCKSTATE.DENMAS(n, 1) = 62.0, BLOCKSTATE.DENMAS(n, 2) = 50.0;
      BLOCKSTATE.PRES(n) = 2000.0 + CPGRID.CPDEPTH(n) * 2.0 * 50.0 * HALF_HEAD;
    }
    TRAPNUM_GRAD();
    const double b = nz == 2 ? 20.0 * (50.0 - 62.0) * sp(1.0 / 144.0) : 0.0;
    for (int n = 1; n <= nz; ++n) EXPECT_NEAR(RELPERM.TRAPNUM(n, 1), b * b, 1e-9) << nz;
  }
}

// The driver: with ICAP = 1 the capillary pressure drives the gradient and is cleared after it; the
// numbers are log10(2.23e-8 k |grad|) less log10 of the tension (30 dynes/cm). With ICAP = 2, no
// gradient and a tension of 1e-12 both floors apply: 2.23e-12 / 1e-8.
TEST_F(CpCapnum, DriverFloorsAndOrder) {
  lattice(3, 1, 1, test::box_lattice(10, 7, 3), 2, 100, 100, 20);
  RELPERM.ICAP = 1, RELPERM.ICPRES = 0, RELPERM.RIFTWO = 30.0;
  for (int n = 1; n <= 3; ++n) {
    BLOCKSTATE.IPHIND(n) = 12;
    BLOCKSTATE.IPHASE(n, 1) = BLOCKSTATE.IPHASE(n, 2) = 1;
    BLOCKSTATE.PRES(n) = 3000.0;
    BLOCKSTATE.PCAP(n, 1) = -0.2 * 10.0 * n;
  }
  IFT_CAPNUM_CP();
  // log10(2.23e-8) enters as the single-precision 7.651695251464844.
  EXPECT_NEAR(RELPERM.TRAPNUM(2, 1), std::log10(100 * 0.2) - 7.651695251464844, 1e-12);
  EXPECT_NEAR(RELPERM.CAPNUM(2, 1, 1), std::log10(100 * 0.2 / 30.0) - 7.651695251464844, 1e-12);
  EXPECT_EQ(RELPERM.TRAPNUM(2, 2), -12.651695251464844);
  EXPECT_NEAR(RELPERM.CAPNUM(2, 2, 1), -12.651695251464844 - std::log10(30.0), 1e-12);
  EXPECT_EQ(RELPERM.CAPNUM(2, 2, 2), 0.0);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(BLOCKSTATE.PCAP(n, 1), 0.0);

  RELPERM.ICAP = 2, RELPERM.RIFTWO = 1e-12;
  IFT_CAPNUM_CP();
  EXPECT_NEAR(RELPERM.TRAPNUM(2, 1), sp(2.23e-12) / sp(1e-8), 1e-18);
}

}  // namespace
}  // namespace mrx
