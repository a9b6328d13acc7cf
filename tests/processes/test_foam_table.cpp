// The table foam model: the bracket and interpolation kernels, the three-way table lookup against a
// function it reproduces exactly, the generation and coalescence tests on their limits, the gas
// viscosity of a foam block against its closed form, two steps of "TEST.SOL" lines and the restart echo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

TEST(FoamTableKernels, BracketAndInterpolation) {
  const double xt[] = {1.0, 2.0, 4.0};
  const double yt[] = {10.0, 20.0, 0.0};
  struct Case {
    double x;
    int lo, hi;
    double y;
  };
  const Case cases[] = {
      {0.5, 1, 1, 10.0},  // below the table
      {1.0, 1, 1, 10.0},  // on the first entry
      {1.5, 1, 2, 15.0},  // between
      {2.0, 1, 2, 20.0},  // on an inner entry: the interval below it
      {3.0, 2, 3, 10.0},  // between, falling
      {4.0, 2, 3, 0.0},   // on the last entry
      {7.0, 3, 3, 0.0},   // beyond the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    int lo = 0, hi = 0;
    double y = -1.0;
    TABLE_BRACKET(xt, 3, c.x, lo, hi);
    TABLE_INTERP(xt, yt, 3, c.x, y);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

struct FoamTable : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void allocate(int NX) {
    test::allocate_run({.NXM = NX, .NYM = 1, .NZM = 1, .INQUA = 3, .INCON = 3, .INVEL = 3});
    test::set_grid(1, NX, 1, 1);
    NEIGHBOURS_CART();
    COMPONENTS.NP = 3;
    FOAM.IFOAM = 1;
    FOAM.NFOAMT = 1;
    TRACERS.NCTR = 1;
  }
  void TearDown() override { test::fresh_process(); }
};

// A function linear in each of quality, concentration and velocity (with cross terms), which the
// lookup reproduces wherever the three values lie inside the columns it uses.
double f(double q, double s, double v) {
  return 2.0 + 0.05 * q + 3000.0 * s + 0.4 * v + 20.0 * q * s * v;
}

TEST_F(FoamTable, LookupReproducesALinearFunctionAndHoldsTheEndValues) {
  allocate(1);
  auto& F = FOAM;
  F.NQUA = F.NCON = F.NVEL = 3;
  const double tq[] = {20.0, 50.0, 80.0}, tc[] = {1e-4, 3e-4, 6e-4}, tv[] = {1.0, 2.0, 5.0};
  // Each quality has its own concentration and velocity columns.
  for (int k = 1; k <= 3; ++k) {
    F.TQUA(k) = tq[k - 1];
    for (int c = 1; c <= 3; ++c) F.TCON(c, k) = tc[c - 1] * (1.0 + 0.5 * (k - 1));
    for (int l = 1; l <= 3; ++l) F.TVEL(l, k) = tv[l - 1] + (k - 1);
    for (int c = 1; c <= 3; ++c)
      for (int l = 1; l <= 3; ++l) F.TRES(l, c, k) = f(F.TQUA(k), F.TCON(c, k), F.TVEL(l, k));
  }
  struct Case {
    double q, s, v, expected;
  };
  const Case cases[] = {
      {35.0, 2.5e-4, 2.5, f(35.0, 2.5e-4, 2.5)},  // inside every column used
      {65.0, 5e-4, 4.0, f(65.0, 5e-4, 4.0)},
      {50.0, 4.5e-4, 3.0, f(50.0, 4.5e-4, 3.0)},  // on entries of all three
      // Below the first quality, concentration below and velocity beyond the first columns.
      {10.0, 5e-5, 9.0, f(20.0, 1e-4, 5.0)},
      // Beyond the last quality, concentration beyond and velocity below the last columns.
      {95.0, 2e-3, 0.0, f(80.0, 1.2e-3, 3.0)},
      // Between qualities 1 and 2 with the concentration beyond both columns: each column holds its
      // own last entry (6e-4 and 9e-4) before the quality interpolation.
      {35.0, 1e-3, 3.0, 0.5 * (f(20.0, 6e-4, 3.0) + f(50.0, 9e-4, 3.0))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    double r = 0.0;
    FOAM_TABLE_LOOKUP(c.q, c.s, c.v, r);
    EXPECT_NEAR(r, c.expected, 1e-12 * c.expected);
  }
}

TEST_F(FoamTable, GenerationAndCoalescenceAreStrictOnEveryLimit) {
  allocate(1);
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  F.CSLIM = 1e-4, F.SOLIM = 0.3, F.SWLIM = 0.2, F.SGLIM = 0.05;
  struct Case {
    const char* what;
    int before;
    double Cs, Sw, So, Sg, dSg, v3, VGLIM;
    int after;
  };
  const Case cases[] = {
      {"all limits passed", 0, 2e-4, 0.4, 0.1, 0.5, 0.01, 0.0, 0.0, 1},
      {"Cs on its limit", 0, 1e-4, 0.4, 0.1, 0.5, 0.01, 0.0, 0.0, 0},
      {"So on its limit", 0, 2e-4, 0.4, 0.3, 0.3, 0.01, 0.0, 0.0, 0},
      {"Sg on its limit", 0, 2e-4, 0.4, 0.1, 0.05, 0.01, 0.0, 0.0, 0},
      {"Sw on its limit", 0, 2e-4, 0.2, 0.1, 0.5, 0.01, 0.0, 0.0, 0},
      {"gas saturation steady", 0, 2e-4, 0.4, 0.1, 0.5, 0.0, 0.0, 0.0, 0},
      {"gas saturation falling", 0, 2e-4, 0.4, 0.1, 0.5, -0.01, 0.0, 0.0, 0},
      {"velocity test off", 0, 2e-4, 0.4, 0.1, 0.5, 0.01, 0.0, -1.0, 1},
      {"velocity on VGLIM", 0, 2e-4, 0.4, 0.1, 0.5, 0.01, 2.0, 2.0, 0},
      {"velocity above VGLIM", 0, 2e-4, 0.4, 0.1, 0.5, 0.01, 2.5, 2.0, 1},
      {"foam on every limit stays", 1, 1e-4, 0.2, 0.3, 0.05, -0.01, 0.0, 2.0, 1},
      {"coalescence blind to velocity", 1, 2e-4, 0.4, 0.1, 0.5, -0.01, 0.0, 2.0, 1},
      {"Cs below", 1, 0.9e-4, 0.4, 0.1, 0.5, 0.01, 3.0, 0.0, 0},
      {"So above", 1, 2e-4, 0.4, 0.31, 0.29, 0.01, 3.0, 0.0, 0},
      {"Sg below", 1, 2e-4, 0.4, 0.1, 0.04, 0.01, 3.0, 0.0, 0},
      {"Sw below", 1, 2e-4, 0.19, 0.1, 0.5, 0.01, 3.0, 0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    F.IFOAMTRK(1) = c.before;
    TRACERS.TRCONC2(1, 1, 1) = c.Cs;
    B.SAT(1, 1) = c.Sw, B.SAT(1, 2) = c.So, B.SAT(1, 3) = c.Sg;
    B.DSAT(1, 3) = c.dSg;
    F.FOAMV3(1) = c.v3;
    F.VGLIM = c.VGLIM;
    FOAM_EXIST();
    EXPECT_EQ(F.IFOAMPRV(1), c.before);
    EXPECT_EQ(F.IFOAMTRK(1), c.after);
    EXPECT_EQ(F.IFOAMX, c.after);
  }
}

// Three blocks along x: every face carries water at 3 and gas at 1 ft/day (flux 1.5 and 0.5 times
// TX/(DYB DZB) = 2), porosity 0.25. Water 0.2/0.5 cp, gas 0.6/0.02 cp. A one-entry table of factor 3.
struct FoamTableSteps : FoamTable {
  void SetUp() override {
    allocate(3);
    open_unit(SOL_UNIT, "TEST.SOL");
    auto& F = FOAM;
    auto& B = BLOCKSTATE;
    F.CSLIM = 1e-4, F.SOLIM = 0.3, F.SWLIM = 0.2, F.SGLIM = 0.05, F.VGLIM = 0.0, F.RMOBMI = 0.5;
    F.NQUA = F.NCON = F.NVEL = 1;
    F.TQUA(1) = 50.0, F.TCON(1, 1) = 1e-4, F.TVEL(1, 1) = 10.0, F.TRES(1, 1, 1) = 3.0;
    const double cs[] = {2e-4, 5e-5, 3e-4};
    for (int j = 1; j <= 3; ++j) {
      GRID.DXB(j) = 50.0, GRID.DYB(j) = 2.0, GRID.DZB(j) = 5.0, GRID.TX(j) = 20.0;
      B.PORP(j) = 0.25;
      B.PVEL3(j, 1) = 1.5, B.PVEL3(j, 3) = 0.5;
      TRACERS.TRCONC2(j, 1, 1) = cs[j - 1];
      B.SAT(j, 1) = 0.4, B.SAT(j, 2) = 0.1, B.SAT(j, 3) = 0.5;
      B.DSAT(j, 3) = 0.01;
    }
    new_step(0.5);
  }
  /// The state the viscosity and relative-permeability models leave at the start of a step.
  static void new_step(double time) {
    RUNCONTROL.TIME = time;
    for (int j = 1; j <= 3; ++j) {
      auto& B = BLOCKSTATE;
      B.RELPRM(j, 1) = 0.2, B.VISCPH(j, 1) = 0.5;
      B.RELPRM(j, 3) = 0.6, B.VISCPH(j, 3) = 0.02;
    }
  }
};

TEST_F(FoamTableSteps, FoamFormsThenCoalescesWithTheLogOfEachStep) {
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  const double lw = 0.4, lg = 30.0;
  FOAM_TABLE_MODEL();
  // Blocks 1 and 3 form foam with the table factor 3: the total mobility is divided by 3.
  const double lf1 = (lg + lw) / 3.0 - lw;
  for (int j : {1, 3}) {
    EXPECT_EQ(F.IFOAMTRK(j), 1);
    EXPECT_NEAR(lw + F.FOAMWK1(j), (lw + lg) / 3.0, 1e-13);
    EXPECT_NEAR(B.VISCPH(j, 3), 0.6 / lf1, 1e-15);
    EXPECT_NEAR(F.FOAMRF(j), 0.6 / lf1 / 0.02, 1e-13);
    EXPECT_EQ(F.VISFOAM(j), B.VISCPH(j, 3));
    EXPECT_EQ(F.RMOBFOAM(j), F.FOAMWK1(j));
  }
  EXPECT_EQ(F.IFOAMTRK(2), 0);
  EXPECT_EQ(F.FOAMRF(2), 1.0);
  EXPECT_EQ(B.VISCPH(2, 3), 0.02);
  EXPECT_EQ(F.VISFOAM(2), 0.02);

  // Block 1 dries out; block 3 continues from its effective factor, with no new table lookup.
  const double rf3 = F.FOAMRF(3);
  new_step(1.0);
  B.SAT(1, 1) = 0.1, B.SAT(1, 3) = 0.8;
  FOAM_TABLE_MODEL();
  EXPECT_EQ(F.IFOAMTRK(1), 0);
  EXPECT_EQ(F.FOAMRF(1), 1.0);
  EXPECT_EQ(B.VISCPH(1, 3), 0.02);
  EXPECT_NEAR(lw + F.FOAMWK1(3), (lw + lg) / rf3, 1e-13);
  close_unit(SOL_UNIT);
  // Expected lines from tests/processes/foam_table_layouts.f90 compiled with gfortran.
  const std::vector<std::string> expected = {
      "  FOAM EXISTS AT TIME =   0.50000",
      "  FOAM EXISTS AT BLOCK #  1  WITH RESISTANCE FACTOR OF     3.00",
      "   DUE TO: SURF. CONC.= 0.0002000 SAT =  0.4000 0.1000 0.5000 V3, FT/D =  4.0000 V3+V1, FT/D = "
      "16.0000 "
      "QUA =   25.000 CSLIM = 0.0001000",
      "  FOAM EXISTS AT BLOCK #  3  WITH RESISTANCE FACTOR OF     3.00",
      "   DUE TO: SURF. CONC.= 0.0003000 SAT =  0.4000 0.1000 0.5000 V3, FT/D =  4.0000 V3+V1, FT/D = "
      "16.0000 "
      "QUA =   25.000 CSLIM = 0.0001000",
      "  BLOCK #  1  EFF. RESISTANCE FACTOR =      3.08 TOTAL REL. MOBILITY =  9.7333 RMOB1 =  0.4000 RMOB3 "
      "=  "
      "9.7333",
      "  BLOCK #  3  EFF. RESISTANCE FACTOR =      3.08 TOTAL REL. MOBILITY =  9.7333 RMOB1 =  0.4000 RMOB3 "
      "=  "
      "9.7333",
      "  FOAM EXISTS AT TIME =   1.00000",
      "  FOAM COALESCED AT BLOCK #  1   DUE TO: SURF. CONC.= 0.0002000 SAT =  0.1000 0.1000 0.8000   CSLIM = "
      "0.0001000",
      "  BLOCK #  3  EFF. RESISTANCE FACTOR =      3.17 TOTAL REL. MOBILITY =  9.4631 RMOB1 =  0.4000 RMOB3 "
      "=  "
      "9.4631",
  };
  EXPECT_EQ(test::read_lines(dir / "TEST.SOL"), expected);
}

TEST_F(FoamTableSteps, EffectiveFactorOfAContinuingFoamBlock) {
  // Block 1 holds foam from an earlier step; lw = 0.4 and lg = 0.6/0.02 = 30 unless a case changes them.
  auto& F = FOAM;
  auto& B = BLOCKSTATE;
  struct Case {
    const char* what;
    double rf, rmobmi, krg;
    double m, mu, rf_after;
  };
  const double lf10 = 30.4 / 10.0 - 0.4;
  const Case cases[] = {
      {"unlimited", 10.0, 0.1, 0.6, lf10, 0.6 / lf10, 0.6 / lf10 / 0.02},
      {"floor RMOBMI", 10.0, 5.0, 0.6, 5.0, 0.12, 6.0},
      {"factor 1", 1.0, 0.1, 0.6, 30.0, 0.02, 1.0},
      {"factor below 1", 0.5, 0.1, 0.6, 30.0, 0.02, 1.0},
      {"RMOBMI above the gas mobility", 1.0, 50.0, 0.6, 50.0, 0.012, 0.6},
      {"factor 0 after a restart", 0.0, 0.1, 0.6, 30.0, 0.02, 1.0},
      {"no gas relative permeability", 10.0, 0.1, 0.0, 0.0, 0.02, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    F.IFOAMTRK(1) = 1;
    F.FOAMRF(1) = c.rf;
    F.RMOBMI = c.rmobmi;
    new_step(0.5);
    B.RELPRM(1, 3) = c.krg;
    FOAM_TABLE_MODEL();
    ASSERT_EQ(F.IFOAMTRK(1), 1);
    EXPECT_NEAR(F.FOAMWK1(1), c.m, 1e-13 * std::max(1.0, c.m));
    EXPECT_NEAR(B.VISCPH(1, 3), c.mu, 1e-15);
    EXPECT_NEAR(F.FOAMRF(1), c.rf_after, 1e-13 * c.rf_after);
    EXPECT_EQ(F.VISFOAM(1), B.VISCPH(1, 3));
    EXPECT_EQ(F.RMOBFOAM(1), F.FOAMWK1(1));
  }
}

TEST_F(FoamTableSteps, WithoutFoamAnywhereTheFactorsStay) {
  for (int j = 1; j <= 3; ++j) TRACERS.TRCONC2(j, 1, 1) = 0.0, FOAM.FOAMRF(j) = 0.0;
  FOAM_TABLE_MODEL();
  EXPECT_EQ(FOAM.IFOAMX, 0);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(FOAM.FOAMRF(j), 0.0);
    EXPECT_EQ(FOAM.VISFOAM(j), 0.02);
  }
  close_unit(SOL_UNIT);
  // Nothing was written: the unit never replaced the (absent) file.
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.SOL"));
}

TEST(FoamViscRestart, RestoresAndEchoesTheFoamGasViscosity) {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::allocate_run({.NXM = 5, .NYM = 1, .NZM = 1});
  test::set_grid(1, 5, 1, 1);
  open_unit(ECHO_UNIT, "TEST.ECH");
  auto& F = FOAM;
  const double vis[] = {0.061, 0.9, 0.125, 0.9, 3.5};
  const int trk[] = {1, 0, 1, 0, 1};
  for (int j = 1; j <= 5; ++j) {
    F.VISFOAM(j) = vis[j - 1], F.IFOAMTRK(j) = trk[j - 1];
    BLOCKSTATE.VISCPH(j, 3) = 0.02;
  }
  F.IFOAMX = 0;
  FOAM_VISC_RESTART();
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(BLOCKSTATE.VISCPH(j, 3), 0.02);
  F.IFOAMX = 1;
  FOAM_VISC_RESTART();
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(BLOCKSTATE.VISCPH(j, 3), trk[j - 1] ? vis[j - 1] : 0.02);
  close_unit(ECHO_UNIT);
  // From tests/processes/foam_table_layouts.f90: one blank and four values a line.
  const std::vector<std::string> expected = {
      "     VISCOSITY OF GAS-FOAM PHASE",
      "   0.61000000000000E-01     0.20000000000000E-01     0.12500000000000E+00     0.20000000000000E-01",
      "   0.35000000000000E+01",
  };
  EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), expected);
  test::fresh_process();
}

}  // namespace
}  // namespace mrx
