// DISP_VEL_UG and DISPERSION_G20: the effective dispersivities and the element tensors as tables of
// worked cases on one triangle and one quadrilateral; the viscosity gradient of the last integration
// point; a phase at no vertex; one phase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "transport/ug20_fixture.hpp"

namespace mrx {
namespace {

struct Dispersion : test::Ug20Test {
  /// One element of n vertices; phases 2 and 3 with ALPHAL 4, 6 and ALPHAT 0.8, 0.3; phase 3 at no
  /// vertex; the element velocity (ux, uy) in every phase.
  void element(int n, int MDISP, double ux, double uy) {
    start(test::single(n), 100, 100);
    dispersion(MDISP);
    auto& D = DISPERSION;
    D.ALPHAL(2) = 4, D.ALPHAT(2) = 0.8, D.ALPHAL(3) = 6, D.ALPHAT(3) = 0.3;
    auto& B = BLOCKSTATE;
    for (int v = 1; v <= n; ++v) B.IPHASE(v, 3) = 0;
    for (int j = 1; j <= 3; ++j) B.PVEL3(1, j) = ux, B.PVEL2(1, j) = uy;
  }
};

struct DispersivityCase {
  std::string name;
  int MDISP;
  double betal, betat, almax, atmax;
  double ux, uy;
  double el[2], et[2];  ///< DISPEL and DISPET of phase 2, triangle then quadrilateral
};

TEST_F(Dispersion, Dispersivities) {
  // Viscosity of phase 2: 1 + 0.2 x + 0.1 y on the triangle, gradient (0.2, 0.1); 1 + 0.3 x y on the
  // quadrilateral, gradient (0.15, 0.45) at its fourth integration point (1.5, 0.5) (at the centre it
  // would be (0.15, 0.3)). With u = (3, 4), |u| = 5, the exponent argument b / |u| is 0.2 and 0.45.
  const double t = 0.2, q = 0.45;
  const DispersivityCase cases[] = {
      {"constant, above the caps", 1, 0.5, -1, 3, 0.5, 3, 4, {4, 4}, {0.8, 0.8}},
      {"no exponents: capped only", 2, 0, 0, 3, 0.5, 3, 4, {3, 3}, {0.5, 0.5}},
      {"scaled",
       3,
       0.5,
       -1,
       100,
       100,
       3,
       4,
       {4 * std::exp(0.5 * t), 4 * std::exp(0.5 * q)},
       {0.8 * std::exp(-t), 0.8 * std::exp(-q)}},
      {"scaled, then capped",
       4,
       0.5,
       -1,
       4.2,
       0.7,
       3,
       4,
       {4.2, 4.2},
       {0.8 * std::exp(-t), 0.8 * std::exp(-q)}},
      {"speed exactly 1e-10: no scaling", 2, 0.5, -1, 100, 100, 1e-10, 0, {4, 4}, {0.8, 0.8}},
  };
  for (const auto& c : cases)
    for (int n : {3, 4}) {
      element(n, c.MDISP, c.ux, c.uy);
      auto& D = DISPERSION;
      D.BETAL = c.betal, D.BETAT = c.betat, D.ALMAX = c.almax, D.ATMAX = c.atmax;
      at_vertices([&](int v, double x, double y) {
        BLOCKSTATE.VISCPH(v, 2) = n == 3 ? 1 + 0.2 * x + 0.1 * y : 1 + 0.3 * x * y;
      });
      D.DISPEL(1, 2) = D.DISPET(1, 2) = -1;  // rebuilt at every call
      DISP_VEL_UG();
      const std::string what = c.name + ", n = " + std::to_string(n);
      EXPECT_NEAR(D.DISPEL(1, 2), c.el[n - 3], 1e-14) << what;
      EXPECT_NEAR(D.DISPET(1, 2), c.et[n - 3], 1e-14) << what;
      // Phase 3 is at no vertex: its dispersivities are the deck's, capped when MDISP > 1.
      EXPECT_EQ(D.DISPEL(1, 3), c.MDISP > 1 ? std::min(c.almax, 6.0) : 6.0) << what;
      EXPECT_EQ(D.DISPET(1, 3), c.MDISP > 1 ? std::min(c.atmax, 0.3) : 0.3) << what;
      test::fresh_process();
    }
}

struct TensorCase {
  std::string name;
  double ux, uy;
  double xx, yy, xy;  ///< mechanical parts with aL = 2, aT = 0.5
};

TEST_F(Dispersion, Tensors) {
  const TensorCase cases[] = {
      // (aL ux^2 + aT uy^2) / |u|, (aL uy^2 + aT ux^2) / |u|, ux uy (aL - aT) / |u|
      {"oblique", 3, 4, (18 + 8) / 5.0, (32 + 4.5) / 5.0, 12 * 1.5 / 5},
      {"along x only", -3, 0, 2 * 3, 0.5 * 3, 0},
      {"at rest", 0, 0, 0, 0, 0},
      {"speed exactly 1e-10: full formula", 1e-10, 0, 2e-10, 0.5e-10, 0},
      {"speed below 1e-10: diffusion alone", 9.9e-11, 0, 0, 0, 0},
  };
  for (const auto& c : cases)
    for (int n : {3, 4}) {
      element(n, 1, c.ux, c.uy);
      auto& D = DISPERSION;
      D.ALPHAL(2) = 2, D.ALPHAT(2) = 0.5;
      auto& B = BLOCKSTATE;
      for (int v = 1; v <= n; ++v) B.SAT(v, 2) = 0.1 * v;
      BLOCKSTATE.PORP(1) = 0.25;
      for (int k = 1; k <= 2; ++k) D.DIFFM(2, k) = 0.5 * k, D.DIFFM(1, k) = D.DIFFM(3, k) = 1;
      D.DXXEL.fill(7), D.DXYEL.fill(7), D.DYXEL.fill(7), D.DYYEL.fill(7);
      DISPERSION_G20();
      // Mean saturation 0.2 on the triangle (0.1, 0.2, 0.3), 0.25 on the quadrilateral.
      const double sbar = n == 3 ? 0.2 : 0.25;
      for (int k = 1; k <= 2; ++k) {
        const std::string what = c.name + ", n = " + std::to_string(n) + ", k = " + std::to_string(k);
        const double d = 0.25 * sbar * 0.5 * k;
        EXPECT_NEAR(D.DXXEL(1, 2, k), d + c.xx, 1e-15) << what;
        EXPECT_NEAR(D.DYYEL(1, 2, k), d + c.yy, 1e-15) << what;
        EXPECT_NEAR(D.DXYEL(1, 2, k), c.xy, 1e-15) << what;
        EXPECT_EQ(D.DYXEL(1, 2, k), D.DXYEL(1, 2, k)) << what;
        // The aqueous phase and a phase at no vertex have no tensor.
        for (int j : {1, 3})
          for (const auto* T : {&D.DXXEL, &D.DXYEL, &D.DYXEL, &D.DYYEL})
            EXPECT_EQ((*T)(1, j, k), 0.0) << what;
      }
      test::fresh_process();
    }
}

TEST_F(Dispersion, OnePhaseLeavesEverythingAtZero) {
  element(4, 2, 3, 4);
  COMPONENTS.NP = 1;
  auto& D = DISPERSION;
  D.DISPEL.fill(-1), D.DISPET.fill(-1), D.DXXEL.fill(7);
  for (int v = 1; v <= 4; ++v)
    for (int k = 1; k <= 3; ++k) D.DISPFLX(v, k) = 9;
  DISPERSION_G20();
  for (double a : D.DISPEL) EXPECT_EQ(a, -1);
  for (double a : D.DISPET) EXPECT_EQ(a, -1);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(D.DXXEL(1, 1, k), 0.0);
  for (int v = 1; v <= 4; ++v) {
    for (int k = 1; k <= 2; ++k) EXPECT_EQ(D.DISPFLX(v, k), 0.0);
    EXPECT_EQ(D.DISPFLX(v, 3), 9);  // water is not dispersed
  }
}

}  // namespace
}  // namespace mrx
