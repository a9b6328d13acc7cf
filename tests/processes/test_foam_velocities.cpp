// The foam velocities against hand-worked fluxes: a row along x with its boundary faces and the signed
// mean inside, mirror flow, blocks without gas flow or pore space, and uniform three-dimensional fields
// whose speed is known in closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "processes/foam_models.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

struct FoamVelocities : ::testing::Test {
  void grid(int NX, int NY, int NZ) {
    test::allocate_run({.NXM = NX, .NYM = NY, .NZM = NZ});
    test::set_grid(1, NX, NY, NZ);
    NEIGHBOURS_CART();
    COMPONENTS.NP = 3;
  }
  void TearDown() override { test::fresh_process(); }
};

// Three blocks along x, face area DYB DZB = 10 ft2, TX = 20, so a face velocity is twice its flux.
// Water: +3 ft/day across face 1-2, -1 across face 2-3; gas +1 and +2. The outer face of block 3 and
// the y and z fluxes of this one-row grid must play no part.
struct FoamRow : FoamVelocities {
  void SetUp() override {
    grid(3, 1, 1);
    auto& B = BLOCKSTATE;
    for (int j = 1; j <= 3; ++j) {
      GRID.DXB(j) = 50.0, GRID.DYB(j) = 2.0, GRID.DZB(j) = 5.0;
      GRID.TX(j) = 20.0, GRID.TY(j) = 7.0, GRID.TZ(j) = 3.0;
      B.PORP(j) = 0.25;
      for (int p = 1; p <= 3; ++p) B.PVEL1(j, p) = 9.0, B.PVEL2(j, p) = -4.0;
      for (int p = 1; p <= 3; ++p)
        DISPERSION.DSP11(j, p) = DISPERSION.DSP22(j, p) = DISPERSION.DSP33(j, p) = 0.125;
    }
    B.PVEL3(1, 1) = 1.5, B.PVEL3(2, 1) = -0.5, B.PVEL3(3, 1) = 40.0;
    B.PVEL3(1, 3) = 0.5, B.PVEL3(2, 3) = 1.0, B.PVEL3(3, 3) = 40.0;
    B.PVEL3(1, 2) = -0.25, B.PVEL3(2, 2) = 0.0;
  }
};

struct RowExpect {
  double uw, ug, uo, qua;
};
// Block 1 takes face 1-2, block 3 face 2-3, block 2 the mean: water (3 - 1)/2, gas (1 + 2)/2.
constexpr RowExpect ROW[] = {{3.0, 1.0, 0.5, 25.0}, {1.0, 1.5, 0.25, 60.0}, {1.0, 2.0, 0.0, 200.0 / 3.0}};

void expect_row() {
  const auto& F = FOAM;
  for (int j = 1; j <= 3; ++j) {
    const auto& e = ROW[j - 1];
    SCOPED_TRACE(j);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.PWORK1(j, 1), e.uw);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.PWORK1(j, 2), e.uo);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.PWORK1(j, 3), e.ug);
    EXPECT_DOUBLE_EQ(F.QUA(j), e.qua);
    EXPECT_DOUBLE_EQ(F.FOAMV3(j), e.ug / 0.25);
    EXPECT_DOUBLE_EQ(F.FOAMV31(j), (e.uw + e.ug) / 0.25);
    EXPECT_DOUBLE_EQ(F.UGFOAM(j), e.uw / 0.25);
  }
}

TEST_F(FoamRow, BoundaryBlocksTakeTheirInteriorFaceAndInnerBlocksTheSignedMean) {
  FOAM_VELOCITIES();
  EXPECT_DOUBLE_EQ(DISPERSION.DVELX(1, 1), 3.0);
  EXPECT_DOUBLE_EQ(DISPERSION.DVELX(2, 1), -1.0);
  EXPECT_DOUBLE_EQ(DISPERSION.DVELY(1, 1), -4.0 * 7.0 / 250.0);
  EXPECT_DOUBLE_EQ(DISPERSION.DVELZ(1, 1), 9.0 * 3.0 / 100.0);
  expect_row();
  // The dispersion coefficients of the tracer step are not touched.
  for (int j = 1; j <= 3; ++j)
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(DISPERSION.DSP11(j, p), 0.125);
      EXPECT_EQ(DISPERSION.DSP22(j, p), 0.125);
      EXPECT_EQ(DISPERSION.DSP33(j, p), 0.125);
    }
}

TEST_F(FoamRow, MirrorFlowGivesTheSameSpeedsAndQuality) {
  for (int j = 1; j <= 3; ++j)
    for (int p = 1; p <= 3; ++p) BLOCKSTATE.PVEL3(j, p) = -BLOCKSTATE.PVEL3(j, p);
  FOAM_VELOCITIES();
  EXPECT_DOUBLE_EQ(DISPERSION.DVELX(1, 1), -3.0);
  expect_row();
}

TEST_F(FoamRow, NoGasFlowOrNoPoreSpace) {
  auto& B = BLOCKSTATE;
  for (int j = 1; j <= 3; ++j) B.PVEL3(j, 3) = 0.0;
  B.PORP(3) = 0.0;
  FOAM_VELOCITIES();
  const auto& F = FOAM;
  // Without gas flow: quality and gas velocity 0, the total interstitial velocity is the water's.
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(F.QUA(j), 0.0);
    EXPECT_EQ(F.FOAMV3(j), 0.0);
    EXPECT_DOUBLE_EQ(F.FOAMV31(j), ROW[j - 1].uw / 0.25);
    EXPECT_DOUBLE_EQ(F.UGFOAM(j), ROW[j - 1].uw / 0.25);
  }
  // Without pore space every interstitial velocity is 0 (and finite).
  EXPECT_EQ(F.FOAMV31(3), 0.0);
  EXPECT_EQ(F.UGFOAM(3), 0.0);
  // Without water flow either, no water velocity.
  for (int j = 1; j <= 3; ++j) B.PVEL3(j, 1) = 0.0, B.PVEL3(j, 3) = 1.0;
  B.PORP(3) = 0.25;
  FOAM_VELOCITIES();
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(F.UGFOAM(j), 0.0);
    EXPECT_DOUBLE_EQ(F.QUA(j), 100.0);
  }
}

// A uniform field has the same components in every block, boundary or not: each block's speed is the
// length of the field vector. Block sizes and transmissibilities differ between blocks and directions,
// so a flux paired with the wrong transmissibility or face area shows.
void set_uniform(int phase, double ux, double uy, double uz) {
  const auto& G = GRID;
  for (int j = 1; j <= G.NB; ++j) {
    BLOCKSTATE.PVEL3(j, phase) = ux * G.DYB(j) * G.DZB(j) / G.TX(j);
    BLOCKSTATE.PVEL2(j, phase) = uy * G.DZB(j) * G.DXB(j) / G.TY(j);
    BLOCKSTATE.PVEL1(j, phase) = uz * G.DYB(j) * G.DXB(j) / G.TZ(j);
  }
}

void set_blocks() {
  auto& G = GRID;
  for (int j = 1; j <= G.NB; ++j) {
    G.DXB(j) = 10.0 + j, G.DYB(j) = 20.0 + 2.0 * j, G.DZB(j) = 5.0 + 0.5 * j;
    G.TX(j) = 100.0 + j, G.TY(j) = 50.0 + 3.0 * j, G.TZ(j) = 7.0 + j;
    BLOCKSTATE.PORP(j) = 0.2;
  }
}

TEST_F(FoamVelocities, UniformFieldInThreeDimensions) {
  grid(3, 2, 2);
  set_blocks();
  set_uniform(1, 1.0, 2.0, -2.0);   // |u| = 3
  set_uniform(3, 3.0, -4.0, 12.0);  // |u| = 13
  FOAM_VELOCITIES();
  for (int j = 1; j <= GRID.NB; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(BLOCKSTATE.PWORK1(j, 1), 3.0, 1e-13);
    EXPECT_NEAR(BLOCKSTATE.PWORK1(j, 3), 13.0, 1e-13);
    EXPECT_NEAR(FOAM.QUA(j), 1300.0 / 16.0, 1e-12);
    EXPECT_NEAR(FOAM.FOAMV3(j), 65.0, 1e-12);
    EXPECT_NEAR(FOAM.FOAMV31(j), 80.0, 1e-12);
    EXPECT_NEAR(FOAM.UGFOAM(j), 15.0, 1e-12);
  }
}

TEST_F(FoamVelocities, ADirectionOfOneBlockHasNoComponent) {
  grid(3, 1, 2);
  set_blocks();
  set_uniform(3, 3.0, 40.0, 4.0);
  FOAM_VELOCITIES();
  for (int j = 1; j <= GRID.NB; ++j) EXPECT_NEAR(BLOCKSTATE.PWORK1(j, 3), 5.0, 1e-13);
}

}  // namespace
}  // namespace mrx
