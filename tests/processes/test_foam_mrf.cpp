// The mobility-reduction-factor foam model: the factor over foam quality at a fixed total velocity
// against its closed form, for no shear thinning and for thinning, across the water-saturation band;
// the blocks that are no foam candidates; two steps of "TEST.SOL" lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "processes/processes.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// Five blocks along x, porosity 0.2, the same water and gas flux across every face (face velocity =
// flux times TX/(DYB DZB) = 1): every block sees water speed uw and gas speed ug. The band is
// 0.375 -+ 0.125; the saturations below are exact binary fractions, so the band edges are met exactly.
struct FoamMrf : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override {
    test::allocate_run({.NXM = 5, .NYM = 1, .NZM = 1});
    test::set_grid(1, 5, 1, 1);
    NEIGHBOURS_CART();
    COMPONENTS.NP = 3;
    open_unit(SOL_UNIT, "TEST.SOL");
    auto& F = FOAM;
    F.IFOAM = 2, F.NFOAMT = 1;
    TRACERS.NCTR = 1;
    F.CSTAR = 1e-5, F.SOSTAR = 0.3, F.SWSTAR = 0.375, F.EPXLO = 0.125;
    F.RFMAX = 100.0, F.VELGR = 2.0, F.SHRTN = 0.7;
    RUNCONTROL.TIME = 0.5;
    for (int j = 1; j <= 5; ++j) {
      GRID.DXB(j) = 10.0, GRID.DYB(j) = 2.0, GRID.DZB(j) = 5.0, GRID.TX(j) = 10.0;
      BLOCKSTATE.PORP(j) = 0.2;
      TRACERS.TRCONC2(j, 1, 1) = 1.5e-4;
    }
    speeds(3.0, 1.0);
  }
  void TearDown() override { test::fresh_process(); }
  static void speeds(double uw, double ug) {
    for (int j = 1; j <= 5; ++j) BLOCKSTATE.PVEL3(j, 1) = uw, BLOCKSTATE.PVEL3(j, 3) = ug;
  }
  /// Saturations of block j, oil 0.1, and the gas relative permeability the rel-perm model left.
  static void state(int j, double Sw) {
    auto& B = BLOCKSTATE;
    B.SAT(j, 1) = Sw, B.SAT(j, 2) = 0.1, B.SAT(j, 3) = 0.9 - Sw;
    B.RELPRM(j, 3) = 0.5;
  }
};

TEST_F(FoamMrf, FactorOverQualityAndWaterSaturation) {
  auto& F = FOAM;
  const double Sw[] = {0.125, 0.25, 0.3125, 0.5, 0.625};  // below, lower edge, inside, upper edge, above
  const double ut = 4.0;
  for (double shrtn : {1.0, 0.7}) {
    F.SHRTN = shrtn;
    for (double quality : {0.25, 0.5, 0.9}) {
      SCOPED_TRACE(testing::Message() << "SHRTN " << shrtn << " quality " << quality);
      const double Ug = quality * ut;
      speeds(ut - Ug, Ug);
      for (int j = 1; j <= 5; ++j) state(j, Sw[j - 1]);
      FOAM_MRF_MODEL();
      const double Rt = 100.0 * std::pow(Ug / 2.0, shrtn - 1.0);
      for (int j = 1; j <= 5; ++j) {
        SCOPED_TRACE(Sw[j - 1]);
        const double s = Sw[j - 1];
        double Rf = 1.0;
        if (s >= 0.25) Rf = s > 0.5 ? Rt : 1.0 + (Rt - 1.0) * (s - 0.375 + 0.125) / (2.0 * 0.125);
        EXPECT_NEAR(F.FOAMRF(j), Rf, 1e-13 * Rf);
        EXPECT_EQ(F.RFACT(j), F.FOAMRF(j));
        EXPECT_NEAR(BLOCKSTATE.RELPRM(j, 3), 0.5 / Rf, 1e-15);
        EXPECT_EQ(F.IFOAMTRK(j), j == 1 ? 0 : 1);
      }
      EXPECT_EQ(F.FOAMRF(2), 1.0);  // the lower edge is foam with factor 1
      EXPECT_EQ(F.IFOAMX, 1);
      if (shrtn == 1.0) {
        EXPECT_EQ(F.FOAMRF(5), 100.0);
      }
    }
  }
}

TEST_F(FoamMrf, BlocksThatAreNoFoamCandidates) {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  for (int j = 1; j <= 5; ++j) state(j, 0.625), F.IFOAMTRK(j) = 1;
  TRACERS.TRCONC2(1, 1, 1) = 1e-5;         // surfactant on CSTAR
  B.SAT(2, 2) = 0.3, B.SAT(2, 3) = 0.075;  // oil on SOSTAR
  B.SAT(3, 3) = sp(1e-6);                  // gas on its single-precision threshold
  B.SAT(4, 3) = 1e-6;                      // just above it: a candidate
  speeds(3.0, 0.0);                        // no gas flow: the full RFMAX
  FOAM_MRF_MODEL();
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(F.IFOAMTRK(j), 0);
    EXPECT_EQ(F.FOAMRF(j), 1.0);
    EXPECT_EQ(B.RELPRM(j, 3), 0.5);
  }
  EXPECT_EQ(F.FOAMRF(4), 100.0);
  EXPECT_EQ(F.FOAMRF(5), 100.0);
  EXPECT_EQ(F.IFOAMTRK(4), 1);
  // Candidates lost without a dried-out block write no row; blocks 4 and 5 continue.
  for (int j = 1; j <= 5; ++j) F.IFOAMTRK(j) = 0;
  for (int j = 1; j <= 5; ++j) TRACERS.TRCONC2(j, 1, 1) = 0.0;
  FOAM_MRF_MODEL();
  EXPECT_EQ(F.IFOAMX, 0);
  close_unit(SOL_UNIT);
  const auto lines = test::read_lines(dir / "TEST.SOL");
  ASSERT_EQ(lines.size(), 4u);  // blank line and continuing row of blocks 4 and 5
  EXPECT_EQ(lines[1].substr(0, 12), "            ");
  EXPECT_EQ(lines[3].substr(26, 3), "  5");
}

TEST_F(FoamMrf, LogOfTwoSteps) {
  auto& F = FOAM;
  speeds(3.0, 1.0);
  RUNCONTROL.TIME = 0.001;  // the first step: parameter and column headers
  state(1, 0.625), state(2, 0.3125), state(3, 0.125);
  for (int j = 4; j <= 5; ++j) TRACERS.TRCONC2(j, 1, 1) = 0.0, state(j, 0.625);
  FOAM_MRF_MODEL();
  RUNCONTROL.TIME = 0.5;
  state(1, 0.125), state(2, 0.625), state(3, 0.625);
  FOAM_MRF_MODEL();
  EXPECT_EQ(F.IFOAMTRK(1), 0);
  close_unit(SOL_UNIT);
  // Expected lines from tests/processes/foam_mrf_layouts.f90 compiled with gfortran.
  const std::vector<std::string> expected = {
      "",
      "      min Cs*     max So*     min Sw*        dSw*        Rmax      Ug,ref        Exp. ",
      "    0.0000100      0.3000      0.3750      0.1250      100.00        2.00      0.7000",
      "",
      "     FOAM        TIME     BLK  SURF. CONC.     S1     S2     S3        Ug      THINNED Rf     USED Rf",
      "  " + std::string(99, '-'),
      "",
      "   **  NEW    .10000E-02    1  0.000150000   0.6250 0.1000 0.2750     1.00000      123.11      123.11",
      "",
      "  TRANSITION  .10000E-02    2  0.000150000   0.3125 0.1000 0.5875     1.00000      123.11       31.53",
      "",
      "  *COALESCED  .50000E+00    1  0.000150000   0.1250 0.1000 0.7750",
      "",
      "              .50000E+00    2  0.000150000   0.6250 0.1000 0.2750     1.00000      123.11      123.11",
      "",
      "   **  NEW    .50000E+00    3  0.000150000   0.6250 0.1000 0.2750     1.00000      123.11      123.11",
  };
  EXPECT_EQ(test::read_lines(dir / "TEST.SOL"), expected);
}

}  // namespace
}  // namespace mrx
