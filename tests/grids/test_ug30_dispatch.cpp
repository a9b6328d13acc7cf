// The reference-element dispatchers of grid type 30 that no step of the run calls, on one mesh holding
// one affinely mapped element of each type: shape values at the nodes, local derivative kernels against
// central differences of the shape functions, the nine Jacobian entries and their determinant against
// the map, the edge and node-edge lookups against the tables the geometry copies, the sub-control-volume
// points, the face tables and the interface points of UG30_ELEM_TABLES.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grids/ug30_elements.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

using P3 = std::array<double, 3>;

// x -> A xi + b, with det A = 2.0 (1.2 - 0.08) - 0.3 (0.08 + 0.12) - 0.2 (0.02 + 0.45) = 2.086.
constexpr double A[3][3] = {{2.0, 0.3, -0.2}, {0.1, 1.5, 0.4}, {-0.3, 0.2, 0.8}};
constexpr double DET_A = 2.086;
P3 affine(const P3& r, double shift) {
  P3 x{};
  for (int c = 0; c < 3; ++c) x[c] = A[c][0] * r[0] + A[c][1] * r[1] + A[c][2] * r[2] + shift;
  return x;
}

using Deriv = std::function<double(int d, int i, double xi, double eta, double zeta)>;

struct Kind {
  const char* name;
  std::vector<P3> nodes;  ///< reference coordinates of the local nodes
  double (*shape)(int, double, double, double);
  Deriv deriv;  ///< the type's derivative kernel of direction d (0 xi, 1 eta, 2 zeta)
  int faces;    ///< the type code of UG30_ELEM_TABLES
};

// In the file order of the mesh: tetrahedra, prisms, hexahedra, pyramids (elements 1, 2, 3, 4).
const Kind KINDS[] = {
    {"tetrahedron",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     TET_SHAPE,
     [](int d, int i, double x, double y, double z) {
       return d == 0 ? TET_DN_DXI(i, y, z) : d == 1 ? TET_DN_DETA(i, x, z) : TET_DN_DZETA(i, x, y, z);
     },
     4},
    {"prism",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
     PRISM_SHAPE,
     [](int d, int i, double x, double y, double z) {
       return d == 0 ? PRISM_DN_DXI(i, y, z) : d == 1 ? PRISM_DN_DETA(i, x, z) : PRISM_DN_DZETA(i, x, y);
     },
     5},
    {"hexahedron",
     {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
     HEX_SHAPE,
     [](int d, int i, double x, double y, double z) {
       return d == 0 ? HEX_DN_DXI(i, y, z) : d == 1 ? HEX_DN_DETA(i, x, z) : HEX_DN_DZETA(i, x, y);
     },
     6},
    {"pyramid",
     {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1}},
     PYR_SHAPE,
     [](int d, int i, double x, double y, double z) {
       return d == 0 ? PYR_DN_DXI(i, y, z) : d == 1 ? PYR_DN_DETA(i, x, z) : PYR_DN_DZETA(i, x, y, z);
     },
     5},
};

/// A random point inside the reference element with n nodes (the pyramid at most half-way up).
P3 random_point(std::size_t n, std::mt19937& g) {
  std::uniform_real_distribution<double> u(0.05, 0.95);
  for (;;) {
    const P3 p = {u(g), u(g), u(g)};
    if (n == 4 && p[0] + p[1] + p[2] < 0.95) return p;
    if (n == 6 && p[0] + p[1] < 0.95) return p;
    if (n == 8) return {2 * p[0] - 1, 2 * p[1] - 1, 2 * p[2] - 1};
    if (n == 5) {
      const double z = 0.5 * p[2], h = 1.0 - z;
      return {h * (2 * p[0] - 1), h * (2 * p[1] - 1), z};
    }
  }
}

struct Ug30Dispatch : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::Solid mesh;
  void SetUp() override {
    // Element e of KINDS[e - 1], its own vertices, each moved by 10 ft from the one before.
    for (int e = 1; e <= 4; ++e) {
      std::vector<int> c;
      for (const P3& r : KINDS[e - 1].nodes) {
        const P3 x = affine(r, 10.0 * e);
        c.push_back(mesh.add(x[0], x[1], x[2]));
      }
      mesh.elems.push_back(c);
    }
    test::set_up_solid_grid(mesh, {.MAXNZM = 27}, {10, 10, 10, 0, 0, 0});
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(Ug30Dispatch, ShapeFunctionsAndDerivativeKernels) {
  std::mt19937 g(3);
  for (int e = 1; e <= 4; ++e) {
    const Kind& k = KINDS[e - 1];
    SCOPED_TRACE(k.name);
    const int n = int(k.nodes.size());
    // N_i is 1 at its own node and 0 at the others (the pyramid's base functions are not defined at
    // the apex), and the dispatcher gives the type's own function.
    for (int j = 1; j <= n; ++j) {
      P3 r{-9, -9, -9};
      UG_NODE_COORDS(e, j, r[0], r[1], r[2]);
      EXPECT_EQ(r, k.nodes[j - 1]);
      if (n == 5 && j == 5) continue;
      for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(UG_SHAPE_BY_TYPE(i, e, r[0], r[1], r[2]), i == j ? 1.0 : 0.0, 1e-14);
    }
    const double h = 1e-5;
    for (int s = 0; s < 10; ++s) {
      const P3 r = random_point(k.nodes.size(), g);
      double sum = 0.0;
      for (int i = 1; i <= n; ++i) {
        sum += UG_SHAPE_BY_TYPE(i, e, r[0], r[1], r[2]);
        EXPECT_EQ(UG_SHAPE_BY_TYPE(i, e, r[0], r[1], r[2]), k.shape(i, r[0], r[1], r[2]));
        for (int d = 0; d < 3; ++d) {
          P3 up = r, dn = r;
          up[d] += h, dn[d] -= h;
          const double cd = (k.shape(i, up[0], up[1], up[2]) - k.shape(i, dn[0], dn[1], dn[2])) / (2 * h);
          EXPECT_NEAR(k.deriv(d, i, r[0], r[1], r[2]), cd, 1e-7) << "node " << i << " direction " << d;
        }
      }
      EXPECT_NEAR(sum, 1.0, 1e-13);
      for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(k.deriv(d, 0, r[0], r[1], r[2]), 0.0);
        EXPECT_EQ(k.deriv(d, n + 1, r[0], r[1], r[2]), 0.0);
      }
    }
  }
}

TEST_F(Ug30Dispatch, JacobianEntriesAndDeterminantOfAnAffineMap) {
  std::mt19937 g(9);
  using Entry = double (*)(int, double, double, double);
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(KINDS[e - 1].name);
    for (int s = 0; s < 5; ++s) {
      const P3 r = random_point(KINDS[e - 1].nodes.size(), g);
      const double x = r[0], y = r[1], z = r[2];
      // dx_c/dxi_d of x = A xi + b is A[c][d] everywhere.
      const double J[3][3] = {{UG_JAC_X_XI(e, y, z), UG_JAC_X_ETA(e, x, z), UG_JAC_X_ZETA(e, x, y, z)},
                              {UG_JAC_Y_XI(e, y, z), UG_JAC_Y_ETA(e, x, z), UG_JAC_Y_ZETA(e, x, y, z)},
                              {UG_JAC_Z_XI(e, y, z), UG_JAC_Z_ETA(e, x, z), UG_JAC_Z_ZETA(e, x, y, z)}};
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) EXPECT_NEAR(J[c][d], A[c][d], 1e-12) << c << d;
      EXPECT_NEAR(UG_JAC_DET(e, x, y, z), DET_A, 1e-12);
      // The per-type determinant agrees with the dispatcher's.
      const Entry det[4] = {TET_JAC_DET, PRISM_JAC_DET, HEX_JAC_DET, PYR_JAC_DET};
      EXPECT_NEAR(det[e - 1](e, x, y, z), DET_A, 1e-12);
    }
  }
  // The tetrahedron's vertex differences are the columns of A.
  const double tet[3][3] = {{TET_DX21(1), TET_DX31(1), TET_DX41(1)},
                            {TET_DY21(1), TET_DY31(1), TET_DY41(1)},
                            {TET_DZ21(1), TET_DZ31(1), TET_DZ41(1)}};
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(tet[c][d], A[c][d], 1e-12);
  // The per-type entries of the other three, at one point each.
  EXPECT_NEAR(PRISM_JAC_Y_ETA(2, 0.2, 0.3), A[1][1], 1e-12);
  EXPECT_NEAR(PRISM_JAC_Z_ZETA(2, 0.2, 0.3), A[2][2], 1e-12);
  EXPECT_NEAR(HEX_JAC_X_XI(3, 0.1, -0.4), A[0][0], 1e-12);
  EXPECT_NEAR(HEX_JAC_Z_ETA(3, 0.1, -0.4), A[2][1], 1e-12);
  EXPECT_NEAR(PYR_JAC_Y_ZETA(4, 0.1, 0.2, 0.3), A[1][2], 1e-12);
  EXPECT_NEAR(PYR_JAC_X_ETA(4, 0.1, 0.3), A[0][1], 1e-12);
}

TEST_F(Ug30Dispatch, EdgeAndNodeTablesAgreeWithTheGeometryCopies) {
  const auto& U = UGRID;
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(KINDS[e - 1].name);
    const int n = U.NVEN(e);
    ASSERT_EQ(U.NEDGE(e), UG_EDGE_COUNT(e));
    for (int m = 1; m <= U.NEDGE(e); ++m) {
      EXPECT_EQ(UG_EDGE_NODE1(e, m), U.IEDGND(1, m, e)) << m;
      EXPECT_EQ(UG_EDGE_NODE2(e, m), U.IEDGND(2, m, e)) << m;
      // Every edge stands in the node-edge row of its first end node, at the position IEDPOS holds.
      EXPECT_EQ(UG_EDGE_POS_AT_NODE(e, UG_EDGE_NODE1(e, m), m), U.IEDPOS(UG_EDGE_NODE1(e, m), m, e)) << m;
    }
    for (int k = 1; k <= n; ++k)
      for (int p = 1; p <= 3; ++p) EXPECT_EQ(UG_NODE_EDGE(e, k, p), U.INDEDG(p, k, e));
    // Each sub-control-volume point lies in the reference element, nearer its own node than any
    // other: there its node's shape function is the largest.
    for (int k = 1; k <= n; ++k) {
      P3 r{};
      UG_SCV_POINT(e, k, r[0], r[1], r[2]);
      const double own = UG_SHAPE_BY_TYPE(k, e, r[0], r[1], r[2]);
      EXPECT_GT(own, 0.0);
      for (int i = 1; i <= n; ++i)
        if (i != k) {
          EXPECT_GT(own, UG_SHAPE_BY_TYPE(i, e, r[0], r[1], r[2])) << k << " " << i;
        }
    }
  }
}

TEST_F(Ug30Dispatch, FacesCloseEachElementAndPointOut) {
  const auto& U = UGRID;
  const auto& G = GRID;
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(KINDS[e - 1].name);
    const int n = U.NVEN(e);
    P3 centre{};
    for (int k = 1; k <= n; ++k) {
      const int v = U.NVE(k, e);
      centre[0] += G.XGP(v) / n, centre[1] += G.YGP(v) / n, centre[2] += G.ZGP(v) / n;
    }
    ASSERT_EQ(ug30_face_count(e), KINDS[e - 1].faces);
    P3 total{};
    std::multiset<std::pair<int, int>> face_edges;
    int corners = 0;
    for (int f = 1; f <= ug30_face_count(e); ++f) {
      const int m = ug30_face_node_count(e, f);
      corners += m;
      // Newell's area vector of the face polygon, and its centroid.
      P3 area{}, mid{};
      for (int j = 1; j <= m; ++j) {
        const int a = ug30_face_vertex(e, f, j), b = ug30_face_vertex(e, f, j % m + 1);
        const P3 pa = {G.XGP(a), G.YGP(a), G.ZGP(a)}, pb = {G.XGP(b), G.YGP(b), G.ZGP(b)};
        area[0] += 0.5 * (pa[1] * pb[2] - pa[2] * pb[1]);
        area[1] += 0.5 * (pa[2] * pb[0] - pa[0] * pb[2]);
        area[2] += 0.5 * (pa[0] * pb[1] - pa[1] * pb[0]);
        for (int c = 0; c < 3; ++c) mid[c] += pa[c] / m;
        face_edges.insert({std::min(a, b), std::max(a, b)});
      }
      double out = 0.0;
      for (int c = 0; c < 3; ++c) out += area[c] * (mid[c] - centre[c]), total[c] += area[c];
      EXPECT_GT(out, 0.0) << "face " << f;
      EXPECT_EQ(ug30_face_vertex(e, f, m + 1), 0);
    }
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(total[c], 0.0, 1e-12);
    // Every element edge bounds exactly two faces, and the faces have no other sides.
    EXPECT_EQ(corners, 2 * UG_EDGE_COUNT(e));
    for (int m = 1; m <= UG_EDGE_COUNT(e); ++m) {
      const int a = U.NVE(UG_EDGE_NODE1(e, m), e), b = U.NVE(UG_EDGE_NODE2(e, m), e);
      EXPECT_EQ(face_edges.count({std::min(a, b), std::max(a, b)}), 2u) << "edge " << m;
    }
    EXPECT_EQ(ug30_face_node_count(e, 0), 0);
    EXPECT_EQ(ug30_face_node_count(e, ug30_face_count(e) + 1), 0);
  }
}

TEST_F(Ug30Dispatch, ElementTablesHoldTypeCodesAndInterfacePoints) {
  UG30_ELEM_TABLES();
  const auto& U = UGRID;
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(KINDS[e - 1].name);
    EXPECT_EQ(U.ELTYPE(e), KINDS[e - 1].faces);
    for (int m = 1; m <= UG_EDGE_COUNT(e); ++m) {
      P3 r{};
      UG_IFACE_COORDS(e, m, r[0], r[1], r[2]);
      const P3 x = affine(r, 10.0 * e);  // the map of the element, applied to the reference point
      EXPECT_NEAR(U.XIFACE(e, m), x[0], 1e-12);
      EXPECT_NEAR(U.YIFACE(e, m), x[1], 1e-12);
      EXPECT_NEAR(U.ZIFACE(e, m), x[2], 1e-12);
    }
    for (int m = UG_EDGE_COUNT(e) + 1; m <= 12; ++m) EXPECT_EQ(U.XIFACE(e, m), 0.0);
  }
}

TEST_F(Ug30Dispatch, AnotherVertexCountSelectsNothing) {
  UGRID.NVEN(3) = 7;
  EXPECT_EQ(UG_EDGE_NODE1(3, 1), 0);
  EXPECT_EQ(UG_EDGE_NODE2(3, 1), 0);
  EXPECT_EQ(UG_SHAPE_BY_TYPE(1, 3, 0.1, 0.1, 0.1), 0.0);
  EXPECT_EQ(UG_JAC_X_XI(3, 0.1, 0.1), 0.0);
  EXPECT_EQ(UG_JAC_Z_ZETA(3, 0.1, 0.1, 0.1), 0.0);
  EXPECT_EQ(UG_JAC_DET(3, 0.1, 0.1, 0.1), 0.0);
  EXPECT_EQ(ug30_face_count(3), 0);
  EXPECT_EQ(ug30_face_vertex(3, 1, 1), 0);
  P3 r{5, 6, 7};
  UG_SCV_POINT(3, 1, r[0], r[1], r[2]);
  UG_NODE_COORDS(3, 1, r[0], r[1], r[2]);
  EXPECT_EQ(r, (P3{5, 6, 7}));
  UG30_ELEM_TABLES();
  EXPECT_EQ(UGRID.ELTYPE(3), 0);
  EXPECT_EQ(UGRID.XIFACE(3, 1), 0.0);
}

}  // namespace
}  // namespace mrx
