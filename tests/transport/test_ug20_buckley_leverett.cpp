// Buckley-Leverett displacement on grid type 20: the Cartesian line of the closed-form test laid out as
// a strip one element wide, of quadrilaterals and of their triangles. Water is injected at the two
// vertices of the left edge, half the rate each, and produced at a fixed pressure at the two vertices
// of the right edge. The step is the whole element-grid road: upstream weights and mobilities, the
// pressure assembly and the compressed-row solve, the producers' completion rates at the new pressure,
// the pore volumes, the component balance and the mole update; the property update of the phase step
// is a fake written here. The saturation of each vertex's control volume is compared with the closed
// form at the vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/groups.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "solvers/solvers.hpp"
#include "support/mesh_file.hpp"
#include "transport/buckley_leverett_closed_form.hpp"
#include "transport/transport.hpp"

namespace mrx {
namespace {

using namespace test::bl;

struct StripBuckleyLeverett : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
  int N = 0;
  std::vector<double> initial, injected;

  /// The strip of n elements along x (every one split in two triangles when `triangles`), full of oil
  /// at 2000 psia; the four wells.
  void setup(int n, bool triangles) {
    N = n;
    test::Mesh m = test::quad_mesh(n, 1, LENGTH, WIDTH);
    if (triangles) m = test::mixed(m, 1);
    m.dz = HEIGHT;
    test::set_up_mesh_grid(m, {.NPM = 2, .NCM = 1, .NWM = 4}, PERM, PERM, 0, 0, PHI);
    UG_SETUP_CONNECTIONS();
    COMPONENTS.NP = 2, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
    RUNCONTROL.DT = DT;
    GRID.PF = 14.7;
    auto& B = BLOCKSTATE;
    const int NB = GRID.NB;
    for (int i = 1; i <= NB; ++i) B.PRES(i) = 2000.0;
    PORVOL_MESH();
    for (int i = 1; i <= NB; ++i) {
      fill_with_oil(i);
      B.IPHASE(i, 1) = B.IPHASE(i, 2) = 1;
    }
    properties();
    auto& W = WELLS;
    W.NW = 4;
    const int top = N + 1;  // vertex (i, 1) is i + 1 + (N + 1)
    const int type[4] = {1, 1, -2, -2}, vertex[4] = {1, 1 + top, N + 1, N + 1 + top};
    for (int w = 1; w <= 4; ++w) {
      W.IWTYPE(w) = type[w - 1];
      W.IWCBLK(1, w) = vertex[w - 1];
      if (w <= 2) W.WCOMPF(w, 1, 2) = 0.5 * Q * XIW;
      W.WI(w, 1) = 0.5 * WI;
      W.PWCLEQ(w, 1) = PWF;
    }
    initial = totals();
    injected.assign(3, 0.0);
  }

  /// The producers' completion rates at the new pressure, by the inflow of the pressure equation.
  static void producer_rates() {
    const auto& B = BLOCKSTATE;
    auto& W = WELLS;
    for (int w = 3; w <= 4; ++w) {
      const int b = W.IWCBLK(1, w);
      const double dp = PWF - B.PRES(b), wi = W.WI(w, 1);
      W.WCOMPF(w, 1, 2) = B.SAT(b, 1) > CONSTANTS.EPS10 ? wi * B.RELPRM(b, 1) / MUW * XIW * dp : 0.0;
      W.WCOMPF(w, 1, 1) = B.SAT(b, 2) > CONSTANTS.EPS10 ? wi * B.RELPRM(b, 2) / MUO * XIO * dp : 0.0;
    }
  }

  void step() {
    UPSTREAM_G20();
    UG20_ELEM_MOBILITY();
    PRES_EQ_UG20();
    PRES_SOLVE_UG();
    producer_rates();
    PORVOL_MESH();
    COMP_UPDATE_G20();
    ZCOMP();
    for (int k = 1; k <= 2; ++k)
      for (int w = 1; w <= 4; ++w) injected[k] += RUNCONTROL.DT * WELLS.WCOMPF(w, 1, k);
    properties();
  }

  /// The water saturation at the vertices of x index i (0..N), the mean of the strip's two edges.
  double sat(int i) const { return 0.5 * (BLOCKSTATE.SAT(i + 1, 1) + BLOCKSTATE.SAT(i + 1 + N + 1, 1)); }
};

TEST_F(StripBuckleyLeverett, FrontAndSaturationsConvergeOnQuadrilateralsAndTriangles) {
  const double Sf = shock_saturation();
  const double xf = Q * DAYS * frac_flow_deriv(Sf) / (PHI * WIDTH * HEIGHT);
  for (bool triangles : {false, true}) {
    double previous_error = 1.0;
    for (int n : {25, 50, 100}) {
      SCOPED_TRACE(std::string(triangles ? "triangles, " : "quadrilaterals, ") + std::to_string(n) +
                   " elements");
      setup(n, triangles);
      const int steps = int(DAYS / DT + 0.5);
      for (int s = 0; s < steps; ++s) step();
      const double dx = LENGTH / n;

      // L1 error of the profile over the control volumes (half a cell at each end).
      double error = 0.0;
      for (int i = 0; i <= n; ++i) {
        const double w = (i == 0 || i == n) ? 0.5 * dx : dx;
        error += std::fabs(sat(i) - exact_saturation(i * dx, DAYS, Sf)) * w;
      }
      error /= LENGTH;
      EXPECT_LT(error, previous_error);
      previous_error = error;

      // The front: where the saturation falls through Sf/2, between vertices.
      double front = 0.0;
      for (int i = 0; i < n; ++i)
        if (sat(i) >= 0.5 * Sf && sat(i + 1) < 0.5 * Sf) {
          const double a = sat(i) - 0.5 * Sf, b = 0.5 * Sf - sat(i + 1);
          front = (i + a / (a + b)) * dx;
        }
      EXPECT_NEAR(front, xf, 2.0 * dx);
      // Behind the front: the rarefaction at 40 and 80 per cent of the front distance.
      for (double at : {0.4, 0.8}) {
        const int i = int(at * xf / dx + 0.5);
        EXPECT_NEAR(sat(i), exact_saturation(i * dx, DAYS, Sf), 2.5e-3 * dx) << "at " << at;
      }

      // Moles: in place = initial + injected - produced + what the floor and the clip added.
      const auto now = totals();
      for (int k = 1; k <= 2; ++k) {
        const double expect = initial[k] + injected[k] + BALANCE.floor_moles(k) + BALANCE.clip_moles(k);
        EXPECT_NEAR(now[k], expect, 1e-12 * initial[1]) << "component " << k;
      }
      test::fresh_process();
    }
  }
}

}  // namespace
}  // namespace mrx
