// RELPERM_UNSTR on small grid-type-20 meshes: the potential-gradient numbers from the control-volume
// averages (uniform and linear potentials, triangles, squares, a patch with a clockwise element), the
// capillary-pressure scale, tensions and capillary numbers, and the capillary pressures of the code
// passes on a uniform mesh where the scale is CPC sqrt(porosity / permeability).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid_fixture.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

using test::RockFluidTest;

/// log10(2.23e-8) and log10(2.23e-12) in single precision.
constexpr double NT_FACTOR = -7.651695251464844;
constexpr double NT_FLOOR = -11.651695251464844;

struct UnstrMesh : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  /// The mesh with the element tensor and porosity, three phases (four with NPM = 4), the low-number
  /// set, model 1, everything off; every block holds water and oil.
  void load(const test::Mesh& m, double kxx, double kyy, double kxy = 0, double kyx = 0, int NPM = 3,
            double por = 0.2) {
    test::MeshLimits L;
    L.NPM = NPM;
    test::set_up_mesh_grid(m, L, kxx, kyy, kxy, kyx, por);
    GRID.IGEOM = 20;
    COMPONENTS.NP = NPM;
    COMPONENTS.NC = 2;
    if (COMPONENTS.PARACH.size() == 0) COMPONENTS.PARACH.allocate(2);
    for (int e = 1; e <= m.noe(); ++e) BLOCKSTATE.PORP(e) = por;
    RockFluidTest::low_number_set();
    RELPERM.IPERM = 1;
    RELPERM.RIFTWO = 30.0;
    RELPERM.RIFTWG = 50.0;
    RELPERM.RIFTWL = 20.0;
    for (int v = 1; v <= m.nov(); ++v) RockFluidTest::saturations(v, {0.5, 0.5});
    open_unit(FLA_UNIT, "TEST.FLA", Status::Unknown);
  }

  /// Pressure a x + b y + c at every vertex.
  static void linear_pressure(double a, double b, double c) {
    for (int v = 1; v <= UGRID.NOV; ++v) BLOCKSTATE.PRES(v) = a * GRID.XGP(v) + b * GRID.YGP(v) + c;
  }
};

/// Every square split into two triangles along its rising diagonal.
test::Mesh triangles(int nx, int ny, double lx, double ly) {
  test::Mesh q = test::quad_mesh(nx, ny, lx, ly);
  test::Mesh t = q;
  t.elems.clear();
  for (const auto& c : q.elems) {
    t.elems.push_back({c[0], c[1], c[2]});
    t.elems.push_back({c[0], c[2], c[3]});
  }
  return t;
}

/// The 3 x 3 squares with the middle element numbered the other way round.
test::Mesh patch_with_clockwise_element() {
  test::Mesh m = test::quad_mesh(3, 3, 30, 30);
  m.elems[4] = std::vector<int>(m.elems[4].rbegin(), m.elems[4].rend());
  return m;
}

TEST_F(UnstrMesh, UniformPotentialGivesTheFloorOnEveryMesh) {
  for (const test::Mesh& m :
       {triangles(2, 2, 20, 20), test::quad_mesh(1, 1, 10, 10), patch_with_clockwise_element()}) {
    load(m, 100, 100);
    RELPERM.ICAP = 1;
    linear_pressure(0, 0, 2500);
    RELPERM_UNSTR();
    for (int v = 1; v <= m.nov(); ++v)
      for (int p = 1; p <= 3; ++p) EXPECT_DOUBLE_EQ(RELPERM.TRAPNUM(v, p), NT_FLOOR) << v << " " << p;
    test::fresh_process();
  }
}

TEST_F(UnstrMesh, LinearPressureGradientWithTheFullTensor) {
  // K = [[100, 20], [10, 50]] md, grad p = (2, -1) psi/ft: K grad p = (180, -30). Every element enters
  // a vertex's averages once per connection entry: three times for a triangle, four for a square, so
  // the averages are n K and n grad p.
  const double Kg2 = 180.0 * 180.0 + 30.0 * 30.0;
  struct Case {
    test::Mesh m;
    double n;
  };
  const Case cases[] = {
      {triangles(2, 2, 20, 20), 3}, {test::quad_mesh(2, 2, 20, 20), 4}, {patch_with_clockwise_element(), 4}};
  for (const Case& c : cases) {
    load(c.m, 100, 50, 20, 10);
    RELPERM.ICAP = 1;
    linear_pressure(2, -1, 3000);
    RELPERM_UNSTR();
    const double expected = 0.5 * std::log10(std::pow(c.n, 4) * Kg2) + NT_FACTOR;
    for (int v = 1; v <= c.m.nov(); ++v)
      for (int p = 1; p <= 3; ++p) EXPECT_NEAR(RELPERM.TRAPNUM(v, p), expected, 1e-12) << c.n << " " << v;
    // The capillary numbers: the tension of the water pair is the reference water-oil value.
    EXPECT_NEAR(RELPERM.CAPNUM(1, 1, 1), expected - std::log10(30.0), 1e-12);
    EXPECT_NEAR(RELPERM.CAPNUM(1, 2, 1), expected - std::log10(30.0), 1e-12);
    test::fresh_process();
  }
}

TEST_F(UnstrMesh, OptionsOffLeaveTensionsAndNumbersZero) {
  load(test::quad_mesh(2, 1, 20, 10), 100, 100);
  linear_pressure(1, 0, 1000);
  for (int v = 1; v <= 6; ++v)
    BLOCKSTATE.IFTPH(v, 1) = 7.0, RELPERM.TRAPNUM(v, 1) = 7.0, RELPERM.CAPNUM(v, 1, 1) = 7.0;
  RELPERM_UNSTR();
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(BLOCKSTATE.IFTPH(v, 1), 0.0);
    EXPECT_EQ(RELPERM.TRAPNUM(v, 1), 0.0);
    EXPECT_EQ(RELPERM.CAPNUM(v, 1, 1), 0.0);
  }
  // Capillary pressure alone: tensions, no numbers.
  RELPERM.ICPRES = 1;
  RELPERM_UNSTR();
  EXPECT_EQ(BLOCKSTATE.IFTPH(1, 1), 30.0);
  EXPECT_EQ(RELPERM.TRAPNUM(1, 1), 0.0);
  EXPECT_EQ(RELPERM.CAPNUM(1, 1, 1), 0.0);
}

TEST_F(UnstrMesh, ParachorTensionsAndTheFallbackOfTheCapillaryNumber) {
  load(test::quad_mesh(1, 1, 10, 10), 100, 100, 0, 0, 4);
  RELPERM.ICAP = 1;
  RELPERM.IPERM = 5;
  linear_pressure(0, 0, 2000);
  auto& B = BLOCKSTATE;
  COMPONENTS.PARACH(1) = 70.0;
  COMPONENTS.PARACH(2) = 300.0;
  // Block 1: 123, oil and gas apart; block 2: 123 with equal oil and gas; block 3: 1234.
  RockFluidTest::saturations(1, {0.3, 0.4, 0.3});
  RockFluidTest::saturations(2, {0.3, 0.4, 0.3});
  RockFluidTest::saturations(3, {0.3, 0.3, 0.2, 0.2});
  for (int v = 1; v <= 3; ++v) {
    B.DENM(v, 2) = 0.5, B.XPH(v, 2, 1) = 0.3, B.XPH(v, 2, 2) = 0.7;
    B.DENM(v, 3) = 0.1, B.XPH(v, 3, 1) = 0.9, B.XPH(v, 3, 2) = 0.1;
    B.DENM(v, 4) = 0.4, B.XPH(v, 4, 1) = 0.5, B.XPH(v, 4, 2) = 0.5;
  }
  B.DENM(2, 3) = 0.5, B.XPH(2, 3, 1) = 0.3, B.XPH(2, 3, 2) = 0.7;
  RELPERM_UNSTR();
  const double f = 6.583140788052333e-8;
  // Oil - gas: 70 (0.15 - 0.09) + 300 (0.35 - 0.01) = 106.2; oil - second liquid: 70 (0.15 - 0.2)
  // + 300 (0.35 - 0.2) = 41.5.
  EXPECT_NEAR(B.IFTPH(1, 2), f * std::pow(106.2, 4), 1e-12);
  EXPECT_EQ(B.IFTPH(1, 3), B.IFTPH(1, 2));
  EXPECT_NEAR(B.IFTPH(3, 2), f * std::pow(106.2, 4), 1e-12);
  EXPECT_NEAR(B.IFTPH(3, 4), f * std::pow(41.5, 4), 1e-12);
  EXPECT_EQ(B.IFTPH(2, 2), 0.0);
  // No tension: the capillary number takes 8 for -log10 of it.
  EXPECT_DOUBLE_EQ(RELPERM.CAPNUM(2, 2, 2), NT_FLOOR + 8.0);
  EXPECT_NEAR(RELPERM.CAPNUM(1, 2, 2), NT_FLOOR - std::log10(f * std::pow(106.2, 4)), 1e-12);
  EXPECT_NEAR(RELPERM.CAPNUM(1, 1, 1), NT_FLOOR - std::log10(30.0), 1e-12);
}

TEST_F(UnstrMesh, TrappingParametersOnTheMeshCapillaryNumbers) {
  // Code 12 under a uniform potential: both capillary numbers are NT_FLOOR - log10 30. The water
  // residual moves by the oil's number: Sr = SC + T1 (SW - SC)(N + T2) within [SC, SW].
  load(test::quad_mesh(1, 1, 10, 10), 100, 100);
  RELPERM.ICAP = 1;
  linear_pressure(0, 0, 2000);
  auto& R = RELPERM;
  R.S1RC.fill(0.05);
  R.S2RC1.fill(0.1);
  R.P1RC.fill(0.8);
  R.E1C.fill(1.0);
  R.P2RC.fill(1.0);
  R.E2C1.fill(1.5);
  R.T11 = -0.1, R.T12 = 12.0;
  R.T211 = -0.2, R.T221 = 12.0;
  RELPERM_UNSTR();
  const double N = NT_FLOOR - std::log10(30.0);
  const double Sr1 = 0.05 + -0.1 * (0.2 - 0.05) * (N + 12.0);
  const double Sr2 = 0.1 + -0.2 * (0.25 - 0.1) * (N + 12.0);
  ASSERT_GT(Sr1, 0.05);
  ASSERT_LT(Sr1, 0.2);
  EXPECT_NEAR(R.SRESID(1, 1, 1), Sr1, 1e-14);
  EXPECT_NEAR(R.SRESID(1, 2, 1), Sr2, 1e-14);
  // End point of water driven by the oil residual.
  EXPECT_NEAR(R.RPEND(1, 1, 1), 0.4 + (0.8 - 0.4) * (0.25 - Sr2) / (0.25 - 0.1), 1e-14);
}

TEST_F(UnstrMesh, ScaleFromAveragesAndCapillaryPressures) {
  // Uniform triangles: PORAV / KAVYY = porosity / y permeability, so BWORK1 = CPC sqrt(0.2 / 100);
  // the x permeability, four times larger, does not enter.
  load(triangles(2, 2, 20, 20), 400, 100);
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  R.ICPRES = 1;
  R.CPC = 5.0;
  R.EPC = 2.0;
  const double scale = 5.0 * std::sqrt(0.2 / 100.0);
  RockFluidTest::saturations(1, {0.6, 0.4});       // 12
  RockFluidTest::saturations(2, {0.5, 0.0, 0.5});  // 13
  RockFluidTest::saturations(3, {0.4, 0.4, 0.2});  // 123
  RockFluidTest::saturations(4, {0.1, 0.9});       // 12, water at its residual
  RELPERM_UNSTR();
  for (int v = 1; v <= 9; ++v) EXPECT_NEAR(B.BWORK1(v), scale, 1e-15);
  // 12: S1* = (0.6 - 0.2) / (1 - 0.2 - 0.25) bounded, PCAP = -scale sigma (1 - S1*)^EPC.
  EXPECT_NEAR(B.PCAP(1, 1), -scale * 30.0 * std::pow(1.0 - 0.4 / 0.55, 2), 1e-13);
  EXPECT_EQ(B.PCAP(1, 2), 0.0);
  // 13: with the water-gas reference.
  EXPECT_NEAR(B.PCAP(2, 1), -scale * 50.0 * std::pow(1.0 - 0.3 / 0.75, 2), 1e-13);
  EXPECT_NEAR(B.PCAP(4, 1), -scale * 30.0, 1e-13);
  // 123: gas share f = 0.2 / (1 - 0.2 - 0.1) bounded, Som = (1 - f) 0.25 + f 0.1; water over
  // 1 - 0.2 - Som - 0.05; gas (S3 - Sr3) / ((S2 - Som) + (S3 - Sr3)) with the parachor tension
  // (oil and gas alike here: none, so no gas capillary pressure).
  const double fg = 0.2 / 0.7, Som = (1 - fg) * 0.25 + fg * 0.1;
  EXPECT_NEAR(B.PCAP(3, 1), -scale * 30.0 * std::pow(1.0 - 0.2 / (0.75 - Som), 2), 1e-13);
  EXPECT_EQ(B.PCAP(3, 3), 0.0);
}

TEST_F(UnstrMesh, SecondLiquidCapillaryPressureOfCode1234UnderModels4And5) {
  load(test::quad_mesh(1, 1, 10, 10), 100, 100, 0, 0, 4);
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  R.ICPRES = 1;
  R.CPC = 5.0;
  R.EPC = 2.0;
  const double scale = 5.0 * std::sqrt(0.2 / 100.0);
  COMPONENTS.PARACH(1) = 70.0;
  COMPONENTS.PARACH(2) = 300.0;
  RockFluidTest::saturations(1, {0.3, 0.3, 0.2, 0.2});
  B.DENM(1, 2) = 0.5, B.XPH(1, 2, 1) = 0.3, B.XPH(1, 2, 2) = 0.7;
  B.DENM(1, 4) = 0.4, B.XPH(1, 4, 1) = 0.5, B.XPH(1, 4, 2) = 0.5;
  const double sigma4 = 6.583140788052333e-8 * std::pow(41.5, 4);
  for (int IPERM : {1, 3, 4, 5}) {
    R.IPERM = IPERM;
    RELPERM_UNSTR();
    if (IPERM < 4) {
      EXPECT_EQ(B.PCAP(1, 4), 0.0) << IPERM;
      continue;
    }
    // f = S4 / (1 - Sr1 - Sr22) = 0.2 / 0.7, SOMW = (1 - f) 0.25 + f 0.1; S2 - SOMW and S4 - Sr41
    // (model 4: min(S4, 0.12); model 5: 0.12 unbounded, the same here).
    const double f = 0.2 / 0.7, somw = (1 - f) * 0.25 + f * 0.1;
    const double s2 = 0.3 - somw, s4 = 0.2 - 0.12;
    EXPECT_NEAR(B.PCAP(1, 4), scale * sigma4 * std::pow(s4 / (s2 + s4), 2), 1e-12 * sigma4) << IPERM;
  }
}

TEST_F(UnstrMesh, GridType30TakesTheCapillaryPressureScale) {
  // The control-volume tables of grid type 30 have the layout of grid type 20: the mesh set-up's
  // tables stand for them.
  // The y permeability a quarter of the x one: the scale is CPC sqrt(0.2 / 25).
  load(test::quad_mesh(2, 2, 20, 20), 100, 25);
  GRID.IGEOM = 30;
  auto& R = RELPERM;
  R.ICPRES = 1;
  R.CPC = 5.0;
  R.EPC = 2.0;
  RockFluidTest::saturations(1, {0.6, 0.4});
  RELPERM_UNSTR();
  const double scale = 5.0 * std::sqrt(0.2 / 25.0);
  EXPECT_NEAR(BLOCKSTATE.BWORK1(5), scale, 1e-15);
  EXPECT_NEAR(BLOCKSTATE.PCAP(1, 1), -scale * 30.0 * std::pow(1.0 - 0.4 / 0.55, 2), 1e-13);
}

}  // namespace
}  // namespace mrx
