// The element phase routines of the element grids that no step of the run calls: the upstream tracing
// and phase mobilities of grid type 20 on a strip of squares and of triangles under a uniform flow
// along the strip and the same flow reversed (weights worked by hand from the element points and the
// crossings of the backward rays), and the edge velocities of grid type 30 on hexahedra and tetrahedra
// under a linear pressure field (Darcy's law in closed form).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct ElementPhaseRoutines : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
};

/// Weights of local vertices 1..4 at element points 1..4, one row per point.
using Weights = std::vector<std::array<double, 4>>;

struct StripCase {
  const char* name;
  bool triangles;
  // For the element pattern repeated along the strip (one square, or its two triangles (1, 2, 3) and
  // (1, 3, 4)): the weights under a flow in +x (phase 1) and in -x (phase 2).
  std::vector<Weights> forward, reverse;
};

const StripCase STRIPS[] = {
    // A unit square (vertices (1,1), (0,1), (0,0), (1,0) from its lower left corner): its points lie at
    // (1/2, 3/4), (1/4, 1/2), (1/2, 1/4), (3/4, 1/2). Traced back in -x they cross the left edge (edge
    // 2) at their own height; point 2 lies on edge 2's own interface and takes its nearer vertex (the
    // first at a tie). In +x they cross edge 4 (vertices 4 and 1).
    {"squares",
     false,
     {{{{0, 0.75, 0.25, 0}}, {{0, 1, 0, 0}}, {{0, 0.25, 0.75, 0}}, {{0, 0.5, 0.5, 0}}}},
     {{{{0.75, 0, 0, 0.25}}, {{0.5, 0, 0, 0.5}}, {{0.25, 0, 0, 0.75}}, {{0, 0, 0, 1}}}}},
    // Triangle (1,1), (0,1), (0,0): points (5/12, 5/6), (1/6, 7/12), (5/12, 7/12); triangle (1,1),
    // (0,0), (1,0): points (7/12, 5/12), (7/12, 1/6), (5/6, 5/12); the diagonal is y = x.
    {"triangles",
     true,
     {{{{0, 5.0 / 6, 1.0 / 6, 0}}, {{0, 1, 0, 0}}, {{0, 7.0 / 12, 5.0 / 12, 0}}},
      {{{0, 1, 0, 0}}, {{1.0 / 6, 5.0 / 6, 0, 0}}, {{5.0 / 12, 7.0 / 12, 0, 0}}}},
     {{{{5.0 / 6, 0, 1.0 / 6, 0}}, {{7.0 / 12, 0, 5.0 / 12, 0}}, {{1, 0, 0, 0}}},
      {{{5.0 / 12, 0, 7.0 / 12, 0}}, {{1.0 / 6, 0, 5.0 / 6, 0}}, {{0, 0, 1, 0}}}}},
};

TEST_F(ElementPhaseRoutines, TracingPicksTheUpstreamSideAndMobilityFollowsIt) {
  for (const StripCase& c : STRIPS) {
    SCOPED_TRACE(c.name);
    // Two unit squares along x; with triangles each split along its diagonal.
    const test::Mesh squares = test::quad_mesh(2, 1, 2.0, 1.0);
    const test::Mesh m = c.triangles ? test::mixed(squares, 1) : squares;
    test::read_mesh(m);
    COMPONENTS.NP = 3;
    auto& U = UGRID;
    auto& B = BLOCKSTATE;
    const int per_square = c.triangles ? 2 : 1;
    // Mobility kr/mu = 1 + x at every vertex, phases 1 and 2 present; phase 2 absent at vertex 1.
    for (int v = 1; v <= U.NOV; ++v)
      for (int p = 1; p <= 3; ++p) {
        B.RELPRM(v, p) = 0.5 * (1.0 + GRID.XGP(v));
        B.VISCPH(v, p) = 0.5;
        B.IPHASE(v, p) = p == 2 && v == 1 ? 0 : 1;
      }
    for (int e = 1; e <= U.NOE; ++e)
      for (int k = 1; k <= 4; ++k) {
        U.VXPEL(e, k, 1) = 3.0, U.VYPEL(e, k, 1) = 0.0;          // phase 1 flows in +x
        U.VXPEL(e, k, 2) = -0.2, U.VYPEL(e, k, 2) = 0.0;         // phase 2 in -x
        for (int a = 1; a <= 4; ++a) U.IUPEL(k, a, 3, e) = 0.3;  // phase 3 does not move
      }
    UG20_TRACE_UPSTREAM();
    UG20_ELEM_PHASE_MOB();
    for (int e = 1; e <= U.NOE; ++e) {
      SCOPED_TRACE("element " + std::to_string(e));
      const int pattern = (e - 1) % per_square, n = U.NVEN(e);
      for (int k = 1; k <= n; ++k) {
        double mob[3] = {0, 0, 0};
        for (int a = 1; a <= 4; ++a) {
          const double wf = c.forward[pattern][k - 1][a - 1], wr = c.reverse[pattern][k - 1][a - 1];
          EXPECT_NEAR(U.IUPEL(k, a, 1, e), wf, 1e-14) << "point " << k << " vertex " << a;
          EXPECT_NEAR(U.IUPEL(k, a, 2, e), wr, 1e-14) << "point " << k << " vertex " << a;
          EXPECT_EQ(U.IUPEL(k, a, 3, e), 0.3);  // a point whose ray meets no edge keeps its weights
          if (a > n) continue;
          const int v = U.NVE(a, e);
          const double lam = 1.0 + GRID.XGP(v);
          mob[0] += wf * lam;
          mob[1] += v == 1 ? 0.0 : wr * lam;
          mob[2] += 0.3 * lam;
        }
        for (int p = 1; p <= 3; ++p) EXPECT_NEAR(U.PMOBEL(e, k, p), mob[p - 1], 1e-13) << "point " << k;
      }
      // On a square the flow in +x draws only on the vertices of its left edge, x = i, whose
      // mobility is 1 + i; the reversed flow only on its right edge, 2 + i.
      if (!c.triangles) {
        const double i = e - 1;
        for (int k = 1; k <= 4; ++k) {
          EXPECT_NEAR(U.PMOBEL(e, k, 1), 1.0 + i, 1e-14);
          if (e != 1) {
            EXPECT_NEAR(U.PMOBEL(e, k, 2), 2.0 + i, 1e-14);
          }
        }
      }
    }
    test::fresh_process();
  }
}

TEST_F(ElementPhaseRoutines, EdgeVelocitiesFollowDarcysLawOnALinearField) {
  const test::Solid hex = test::distorted(test::hex_mesh(2, 2, 1, 2.0, 2.0, 1.0), 1.0);
  const test::Solid tet = test::tet_mesh(test::hex_mesh(1, 1, 1, 2.0, 1.0, 1.0));
  const struct {
    const char* name;
    const test::Solid* mesh;
  } cases[] = {{"hexahedra", &hex}, {"tetrahedra", &tet}};
  // A full, unsymmetric tensor [md], rows (x, y, z).
  const double K[3][3] = {{100, 10, 5}, {8, 80, 4}, {3, 6, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::set_up_solid_grid(*c.mesh, {.MAXNZM = 27}, {0, 0, 0, 0, 0, 0});
    COMPONENTS.NP = 2;
    auto& G = GRID;
    auto& U = UGRID;
    auto& B = BLOCKSTATE;
    for (int e = 1; e <= U.NOE; ++e) {
      G.PERMX(e) = K[0][0], G.PERMXY(e) = K[0][1], G.PERMXZ(e) = K[0][2];
      G.PERMYX(e) = K[1][0], G.PERMY(e) = K[1][1], G.PERMYZ(e) = K[1][2];
      G.PERMZX(e) = K[2][0], G.PERMZY(e) = K[2][1], G.PERMZ(e) = K[2][2];
      // Every edge drawn from its first end vertex.
      for (int m = 1; m <= U.NEDGE(e); ++m)
        U.IUPEL(m, U.IEDGND(1, m, e), 1, e) = U.IUPEL(m, U.IEDGND(1, m, e), 2, e) = 1.0;
    }
    // P = 1000 + 2x - 3y + 0.5z; phase 2 also carries PCAP = x. Mobilities 0.6/0.5 and 0.3/2.
    for (int v = 1; v <= U.NOV; ++v) {
      B.PRES(v) = 1000.0 + 2.0 * G.XGP(v) - 3.0 * G.YGP(v) + 0.5 * G.ZGP(v);
      B.PCAP(v, 1) = 0.0, B.PCAP(v, 2) = G.XGP(v);
      B.RELPRM(v, 1) = 0.6, B.VISCPH(v, 1) = 0.5, B.RELPRM(v, 2) = 0.3, B.VISCPH(v, 2) = 2.0;
      B.IPHASE(v, 1) = B.IPHASE(v, 2) = 1;
    }
    const double grad[2][3] = {{2.0, -3.0, 0.5}, {3.0, -3.0, 0.5}}, lam[2] = {1.2, 0.15};
    const double darcy = double(float(0.006328));
    UG30_NODE_PHASE_VEL();
    for (int e = 1; e <= U.NOE; ++e)
      for (int p = 1; p <= 2; ++p) {
        // u = -0.006328 lambda K grad(P + PCAP), the same at every edge and so in the mean.
        double expect[3];
        for (int r = 0; r < 3; ++r)
          expect[r] = -darcy * lam[p - 1] *
                      (K[r][0] * grad[p - 1][0] + K[r][1] * grad[p - 1][1] + K[r][2] * grad[p - 1][2]);
        for (int m = 1; m <= U.NEDGE(e); ++m) {
          double u[3];
          ug30_edge_phase_velocity(e, p, m, u);
          for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(u[r], expect[r], 1e-10 * std::abs(expect[r]) + 1e-13) << e << " " << m;
        }
        EXPECT_NEAR(B.PVEL3(e, p), expect[0], 1e-10 * std::abs(expect[0]));
        EXPECT_NEAR(B.PVEL2(e, p), expect[1], 1e-10 * std::abs(expect[1]));
        EXPECT_NEAR(B.PVEL1(e, p), expect[2], 1e-10 * std::abs(expect[2]));
      }
    test::fresh_process();
  }
}

}  // namespace
}  // namespace mrx
