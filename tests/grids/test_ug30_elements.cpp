// The grid-type-30 element kernels and tables: partition of unity and exact linear gradients of every
// type at random points (affine and distorted elements), the reference values of the gradients,
// determinants, sub-control volumes and interface area vectors, the orientation of the node-edge
// tables, and the records of "areas.txt".
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "grids/ug30_elements.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

using P3 = std::array<double, 3>;

// Reference nodes of each type in local order, and the reference volume.
const std::vector<P3> TET_NODES = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const std::vector<P3> PYR_NODES = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1}};
const std::vector<P3> PRISM_NODES = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
const std::vector<P3> HEX_NODES = {{1, -1, 1},  {-1, -1, 1},  {-1, 1, 1},  {1, 1, 1},
                                   {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}};

struct Kind {
  const char* name;
  std::vector<P3> nodes;
  double volume;
  double (*shape)(int, double, double, double);
  double (*det)(int, double, double, double);
};
const Kind KINDS[] = {{"tetrahedron", TET_NODES, 1.0 / 6, TET_SHAPE, TET_JAC_DET},
                      {"pyramid", PYR_NODES, 4.0 / 3, PYR_SHAPE, PYR_JAC_DET},
                      {"prism", PRISM_NODES, 0.5, PRISM_SHAPE, PRISM_JAC_DET},
                      {"hexahedron", HEX_NODES, 8.0, HEX_SHAPE, HEX_JAC_DET}};

/// A random point inside the reference element of `k` (the pyramid strictly below its apex).
P3 random_point(const Kind& k, std::mt19937& g) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (;;) {
    const P3 p = {u(g), u(g), u(g)};
    switch (k.nodes.size()) {
      case 4:
        if (p[0] + p[1] + p[2] <= 1.0) return p;
        break;
      case 6:
        if (p[0] + p[1] <= 1.0) return p;
        break;
      case 8:
        return {2 * p[0] - 1, 2 * p[1] - 1, 2 * p[2] - 1};
      case 5: {
        const double z = 0.95 * p[2], h = 1.0 - z;
        return {h * (2 * p[0] - 1), h * (2 * p[1] - 1), z};
      }
    }
  }
}

struct Ug30Elements : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  /// One element of the given vertices (local order) read through the mesh file.
  void element(const std::vector<P3>& v) {
    test::Solid m;
    std::vector<int> c;
    for (const P3& p : v) c.push_back(m.add(p[0], p[1], p[2]));
    m.elems.push_back(c);
    test::read_solid(m);
  }
  /// Moves the vertices of element 1 to `v` (no check of the shape).
  static void move(const std::vector<P3>& v) {
    for (std::size_t i = 0; i < v.size(); ++i)
      GRID.XGP(i + 1) = v[i][0], GRID.YGP(i + 1) = v[i][1], GRID.ZGP(i + 1) = v[i][2];
  }
  static P3 grad(int i, double xi, double eta, double zeta) {
    return {UG_GRAD_X_BY_TYPE(i, 1, xi, eta, zeta), UG_GRAD_Y_BY_TYPE(i, 1, xi, eta, zeta),
            UG_GRAD_Z_BY_TYPE(i, 1, xi, eta, zeta)};
  }
  static P3 area(int q, int r) {
    P3 a{};
    UG_SCV_AREAS_BY_TYPE(1, q, r, a[0], a[1], a[2]);
    return a;
  }
};

// x -> A x + b with det A = 0.9 - ... > 0.
P3 affine(const P3& p) {
  return {2.0 * p[0] + 0.3 * p[1] - 0.2 * p[2] + 5.0, 0.1 * p[0] + 1.5 * p[1] + 0.4 * p[2] - 2.0,
          -0.3 * p[0] + 0.2 * p[1] + 0.8 * p[2] + 1.0};
}
constexpr double AFFINE_DET =
    2.0 * (1.5 * 0.8 - 0.4 * 0.2) - 0.3 * (0.1 * 0.8 - 0.4 * -0.3) + -0.2 * (0.1 * 0.2 - 1.5 * -0.3);

TEST_F(Ug30Elements, ShapeFunctionsPartitionUnityAndReproduceLinearFields) {
  std::mt19937 g(5);
  std::uniform_real_distribution<double> jitter(-0.12, 0.12);
  for (const Kind& k : KINDS) {
    for (const bool distort : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (distort ? " distorted" : " affine"));
      std::vector<P3> v;
      for (const P3& p : k.nodes) {
        P3 q = affine(p);
        if (distort)
          for (double& c : q) c += jitter(g);
        v.push_back(q);
      }
      element(k.nodes);
      move(v);
      const int n = int(v.size());
      // f = 1 + 2x - 3y + 5z has the gradient (2, -3, 5).
      auto f = [](const P3& p) { return 1.0 + 2.0 * p[0] - 3.0 * p[1] + 5.0 * p[2]; };
      for (int s = 0; s < 20; ++s) {
        const P3 r = random_point(k, g);
        double sum = 0.0;
        P3 gsum{}, gf{};
        for (int i = 1; i <= n; ++i) {
          sum += k.shape(i, r[0], r[1], r[2]);
          const P3 gi = grad(i, r[0], r[1], r[2]);
          for (int c = 0; c < 3; ++c) gsum[c] += gi[c], gf[c] += f(v[i - 1]) * gi[c];
        }
        EXPECT_NEAR(sum, 1.0, 1e-13);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(gsum[c], 0.0, 1e-12);
        EXPECT_NEAR(gf[0], 2.0, 1e-11);
        EXPECT_NEAR(gf[1], -3.0, 1e-11);
        EXPECT_NEAR(gf[2], 5.0, 1e-11);
        // Each shape function is 1 at its own node and 0 at the others (pyramid apex excluded).
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j) {
            if (n == 5 && j == 5) continue;
            const P3& p = k.nodes[j - 1];
            EXPECT_NEAR(k.shape(i, p[0], p[1], p[2]), i == j ? 1.0 : 0.0, 1e-14);
          }
        EXPECT_EQ(k.shape(0, r[0], r[1], r[2]), 0.0);
        EXPECT_EQ(k.shape(n + 1, r[0], r[1], r[2]), 0.0);
        EXPECT_EQ(grad(n + 1, r[0], r[1], r[2])[0], 0.0);
      }
      // An affine element's determinant is |det A| times that of the identity map (the tetrahedron's
      // E2.(E3 x E4) = 6 V and the others' map of their own reference element, 1), and its
      // sub-control volumes add up to its volume.
      if (!distort) {
        const P3 r = random_point(k, g);
        EXPECT_NEAR(k.det(1, r[0], r[1], r[2]), AFFINE_DET, 1e-12);
        double vol = 0.0;
        for (int i = 1; i <= n; ++i) vol += UG_SCV_VOLUME(1, i);
        EXPECT_NEAR(vol, AFFINE_DET * k.volume, 1e-12);
      }
      test::fresh_process();
    }
  }
}

TEST_F(Ug30Elements, ReferenceValues) {
  // The hexahedron at its reference nodes: D = 1, grad N1 at the centre (1/8, -1/8, 1/8), every
  // sub-control volume 1 ft3 (a cube of edge 2 ft).
  element(HEX_NODES);
  EXPECT_DOUBLE_EQ(HEX_JAC_DET(1, 0.3, -0.2, 0.1), 1.0);
  const P3 g1 = grad(1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(g1[0], 0.125);
  EXPECT_DOUBLE_EQ(g1[1], -0.125);
  EXPECT_DOUBLE_EQ(g1[2], 0.125);
  for (int k = 1; k <= 8; ++k) EXPECT_DOUBLE_EQ(UG_SCV_VOLUME(1, k), 1.0);
  // Scaling by s = 3 multiplies D by 27 and the gradients by 1/3.
  std::vector<P3> big;
  for (const P3& p : HEX_NODES) big.push_back({3 * p[0], 3 * p[1], 3 * p[2]});
  move(big);
  EXPECT_DOUBLE_EQ(HEX_JAC_DET(1, 0.3, -0.2, 0.1), 27.0);
  EXPECT_DOUBLE_EQ(grad(1, 0, 0, 0)[1], -0.125 / 3);
  test::fresh_process();

  // The unit tetrahedron, then with nodes 2 and 3 exchanged: D stays 1, every gradient reverses.
  element(TET_NODES);
  const std::vector<P3> g = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 1; i <= 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(grad(i, 0.7, 0.1, 0.1)[c], g[i - 1][c]) << i;
  for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(UG_SCV_VOLUME(1, k), 1.0 / 24);
  move({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
  EXPECT_DOUBLE_EQ(TET_JAC_DET(1, 0, 0, 0), 1.0);
  const std::vector<P3> gm = {{1, 1, 1}, {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}};
  for (int i = 1; i <= 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(grad(i, 0.2, 0.2, 0.2)[c], gm[i - 1][c]) << i;

  // The pyramid: N5 = zeta, and on the base N1..N4 are the bilinear functions of the square.
  EXPECT_DOUBLE_EQ(PYR_SHAPE(5, 0.1, -0.2, 0.4), 0.4);
  EXPECT_DOUBLE_EQ(PYR_SHAPE(3, 0.5, -0.5, 0.0), 1.5 * 0.5 / 4);
}

TEST_F(Ug30Elements, NodeEdgeTablesAreConsistent) {
  for (const Kind& k : KINDS) {
    SCOPED_TRACE(k.name);
    element(k.nodes);
    const Ug30Type& t = *ug30_type(1);
    const int n = int(k.nodes.size());
    EXPECT_EQ(UG_EDGE_COUNT(1), t.edges);
    for (int m = 1; m <= t.edges; ++m) {
      const int a = t.edge[m][0], b = t.edge[m][1];
      const int pa = UG_EDGE_POS_AT_NODE(1, a, m), pb = UG_EDGE_POS_AT_NODE(1, b, m);
      ASSERT_GT(pa, 0) << m;
      EXPECT_EQ(UG_NODE_EDGE(1, a, pa), m);
      if (n == 5 && b == 5 && m == 8) {
        EXPECT_EQ(pb, 0);  // the apex's fourth edge is listed at node 4 only
        continue;
      }
      ASSERT_GT(pb, 0) << m;
      EXPECT_EQ(t.node_sign[a][pa - 1], -t.node_sign[b][pb - 1]) << "edge " << m;
      // The sign is +1 at the node out of which the area vector points: the vector runs along the
      // edge from that node (a positive product with the edge vector from it) on the reference element.
      double ax, ay, az;
      UG_SCV_AREAS_BY_TYPE(1, a, pa, ax, ay, az);
      const P3 &na = k.nodes[a - 1], &nb = k.nodes[b - 1];
      const double along = ax * (nb[0] - na[0]) + ay * (nb[1] - na[1]) + az * (nb[2] - na[2]);
      EXPECT_GT(along * t.node_sign[a][pa - 1], 0.0) << "edge " << m;
      // One vector from either end.
      double bx, by, bz;
      UG_SCV_AREAS_BY_TYPE(1, b, pb, bx, by, bz);
      EXPECT_EQ(ax, bx);
      EXPECT_EQ(ay, by);
      EXPECT_EQ(az, bz);
    }
    test::fresh_process();
  }
  element(PYR_NODES);
  EXPECT_EQ(UG_EDGE_POS_AT_NODE(1, 5, 8), 0);
  EXPECT_EQ(UG_EDGE_POS_AT_NODE(1, 4, 8), 3);
  for (int p = 1; p <= 3; ++p) EXPECT_NE(UG_NODE_EDGE(1, 5, p), 8);
  test::fresh_process();
  element(TET_NODES);
  EXPECT_EQ(UG_EDGE_POS_AT_NODE(1, 1, 2), 0);
  // Hexahedron edge 1: -1 at node 1 in position 1, +1 at node 2 in position 2.
  test::fresh_process();
  element(HEX_NODES);
  EXPECT_EQ(UG_REFTAB_A(1, 1), -1.0);
  EXPECT_EQ(UG_REFTAB_B(1, 2), 1.0);
  // Any other vertex count selects nothing and leaves outputs untouched.
  UGRID.NVEN(1) = 7;
  EXPECT_EQ(UG_EDGE_COUNT(1), 0);
  EXPECT_EQ(UG_NODE_EDGE(1, 1, 1), 0);
  EXPECT_EQ(UG_REFTAB_C(1, 1), 0.0);
  EXPECT_EQ(UG_SCV_VOLUME(1, 1), 0.0);
  EXPECT_EQ(UG_GRAD_Z_BY_TYPE(1, 1, 0, 0, 0), 0.0);
  double a = 9, b = 9, c = 9;
  int m = 9;
  UG_SCV_AREAS_BY_TYPE(1, 1, 1, a, b, c);
  UG_IFACE_POINT(1, 1, 1, m, a, b, c);
  EXPECT_EQ(m, 9);
  EXPECT_EQ(a + b + c, 27.0);
}

TEST_F(Ug30Elements, InterfaceAreaVectors) {
  struct Case {
    const Kind* kind;
    int edge;
    P3 expect;
  };
  // Worked values on the reference elements (tetrahedron: the unit one).
  const Case cases[] = {
      {&KINDS[0], 1, {1.0 / 12, 1.0 / 24, 1.0 / 24}},
      {&KINDS[0], 3, {-1.0 / 24, -1.0 / 12, -1.0 / 24}},
      {&KINDS[0], 6, {0, 1.0 / 24, -1.0 / 24}},
      {&KINDS[1], 1, {1.0 / 6, 0, 0}},
      {&KINDS[1], 4, {0, -1.0 / 6, 0}},
      {&KINDS[1], 5, {1.0 / 6, 1.0 / 6, 1.0 / 3}},
      {&KINDS[2], 1, {1.0 / 6, 1.0 / 12, 0}},
      {&KINDS[2], 7, {0, 0, 1.0 / 6}},
      {&KINDS[3], 1, {1, 0, 0}},
      {&KINDS[3], 2, {0, 1, 0}},
      {&KINDS[3], 9, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind->name) + " edge " + std::to_string(c.edge));
    element(c.kind->nodes);
    const Ug30Type& t = *ug30_type(1);
    const int a = t.edge[c.edge][0], p = UG_EDGE_POS_AT_NODE(1, a, c.edge);
    P3 v = area(a, p);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.expect[k], 1e-15);
    // Scaling by 2 multiplies the vector by 4; mirroring (x -> -x) reverses it after reflection.
    std::vector<P3> s, mir;
    for (const P3& q : c.kind->nodes)
      s.push_back({2 * q[0], 2 * q[1], 2 * q[2]}), mir.push_back({-q[0], q[1], q[2]});
    move(s);
    v = area(a, p);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], 4 * c.expect[k], 1e-14);
    move(mir);
    v = area(a, p);
    EXPECT_NEAR(v[0], c.expect[0], 1e-15);
    EXPECT_NEAR(v[1], -c.expect[1], 1e-15);
    EXPECT_NEAR(v[2], -c.expect[2], 1e-15);
    test::fresh_process();
  }
  // The hexahedron's twelve vectors on the reference cube have length 1 along +x, +y or +z.
  element(HEX_NODES);
  for (int q = 1; q <= 8; ++q)
    for (int r = 1; r <= 3; ++r) {
      const P3 v = area(q, r);
      EXPECT_NEAR(std::abs(v[0]) + std::abs(v[1]) + std::abs(v[2]), 1.0, 1e-15);
      EXPECT_NEAR(v[0] + v[1] + v[2], 1.0, 1e-15);
    }
}

TEST_F(Ug30Elements, TetrahedraWriteTwelveAreaRecordsEach) {
  // Two tetrahedra sharing a face; every (node, position) pair asked once, as the geometry asks.
  test::Solid m;
  for (const P3& p : TET_NODES) m.add(p[0], p[1], p[2]);
  m.add(1, 1, 1);
  m.elems = {{1, 2, 3, 4}, {2, 4, 3, 5}};
  test::read_solid(m);
  for (int e = 1; e <= 2; ++e)
    for (int q = 1; q <= 4; ++q)
      for (int r = 1; r <= 3; ++r) {
        double a, b, c;
        TET_SCV_AREAS(e, q, r, a, b, c);
      }
  flush_all_units();
  const auto lines = test::read_lines(dir / "areas.txt");
  ASSERT_EQ(lines.size(), 24u);
  const char* labels[] = {"interface 1 a1 a2 a3", "interface 2  a1 a2 a3", "interface 3 a1 a2 a3",
                          "interfce 4 a1 a2 a3 ", "interface 5 a1 a2 a3",  "interface 6 a1 a2 a3"};
  for (int e = 1; e <= 2; ++e)
    for (int N = 1; N <= 6; ++N) {
      const std::string& a = lines[std::size_t(12 * (e - 1) + 2 * (N - 1))];
      const std::string& g = lines[std::size_t(12 * (e - 1) + 2 * (N - 1) + 1)];
      std::istringstream in(a);
      std::string word;
      int number = 0;
      in >> word >> number;
      EXPECT_EQ(word, "element") << a;
      EXPECT_EQ(number, e) << a;
      EXPECT_NE(a.find(labels[N - 1]), std::string::npos) << a;
      EXPECT_NE(g.find("dn6x,dn6y,dn6z  "), std::string::npos) << g;
    }
  // Pyramids, prisms and hexahedra write nothing.
  test::fresh_process();
  element(HEX_NODES);
  for (int q = 1; q <= 8; ++q)
    for (int r = 1; r <= 3; ++r) area(q, r);
  test::fresh_process();
  EXPECT_EQ(test::read_lines(dir / "areas.txt").size(), 24u);
}

}  // namespace
}  // namespace mrx
