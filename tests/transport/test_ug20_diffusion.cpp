// Molecular diffusion across a strip of grid type 20, quadrilaterals and triangles: a step in the
// composition of the one hydrocarbon phase at rest spreads as 1/2 erfc(x / (2 sqrt(D t))) while the
// front is far from the closed ends. The dispersive rates go through the component balance of the
// grid (no flow, no wells, so DTNK is the dispersive rate alone) and an explicit update of the mole
// fractions at fixed density and saturation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "transport/ug20_fixture.hpp"

namespace mrx {
namespace {

struct StripDiffusion : test::Ug20Test {};

TEST_F(StripDiffusion, StepSpreadsAsTheErrorFunction) {
  const double L = 80, D = 0.5, rho = 0.5, por = 0.2, dt = 0.2, t_end = 32;  // 2 sqrt(D t) = 8 ft
  for (int triangles : {0, 1}) {
    SCOPED_TRACE(triangles ? "triangles" : "quadrilaterals");
    test::Mesh m = test::quad_mesh(80, 1, L, 1.0);
    if (triangles) m = test::mixed(m, 1);
    start(m, 100, 100, 0, 0, 2, 2);
    dispersion(1);
    auto& B = BLOCKSTATE;
    auto& DS = DISPERSION;
    DS.DIFFM(2, 1) = DS.DIFFM(2, 2) = D;
    const double x0 = L / 2;
    at_vertices([&](int v, double x, double) {
      B.IPHASE(v, 1) = 0, B.SAT(v, 1) = 0, B.SAT(v, 2) = 1, B.DENM(v, 2) = rho;
      B.XPH(v, 2, 1) = x < x0 ? 1.0 : x > x0 ? 0.0 : 0.5;
      B.XPH(v, 2, 2) = 1 - B.XPH(v, 2, 1);
    });
    // Pore volume of each control volume from its element corners.
    std::vector<double> pv(mesh.nov() + 1, 0.0);
    for (int e = 1; e <= UGRID.NOE; ++e)
      for (int a = 1; a <= UGRID.NVEN(e); ++a) pv[UGRID.NVE(a, e)] += por * UGRID.SCVVOL(a, e);
    for (int e = 1; e <= UGRID.NOE; ++e) B.PORP(e) = por;
    const int steps = int(std::lround(t_end / dt));
    for (int s = 0; s < steps; ++s) {
      DISPERSION_G20();
      COMP_UPDATE_G20();
      for (int v = 1; v <= mesh.nov(); ++v) {
        B.XPH(v, 2, 1) += dt * B.DTNK(v, 1) / (rho * pv[v]);
        B.XPH(v, 2, 2) += dt * B.DTNK(v, 2) / (rho * pv[v]);
      }
    }
    double worst = 0, total = 0;
    for (int v = 1; v <= mesh.nov(); ++v) {
      const double x = mesh.x[v - 1] - x0;
      const double exact = 0.5 * std::erfc(x / (2 * std::sqrt(D * t_end)));
      worst = std::max(worst, std::abs(B.XPH(v, 2, 1) - exact));
      EXPECT_NEAR(B.XPH(v, 2, 1) + B.XPH(v, 2, 2), 1.0, 1e-12) << v;
      total += (B.XPH(v, 2, 1) - (x < 0 ? 1.0 : x > 0 ? 0.0 : 0.5)) * pv[v];
    }
    // Cells of 1 ft against a diffusion length of 8 ft: within a few parts in 1e3.
    EXPECT_LT(worst, 5e-3);
    EXPECT_NEAR(total, 0.0, 1e-10);  // the moles of each component are kept
  }
}

}  // namespace
}  // namespace mrx
