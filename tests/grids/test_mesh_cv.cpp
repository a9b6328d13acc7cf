// The control volumes of the element grids: UG_BUILD_CV's neighbour and element lists on the smallest
// meshes worked by hand, UG_CV_NBR_INDEX's column table and the compressed-row pattern on renumbered
// random meshes against an independent count, and the stop when a list outgrows MAXNZM.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

struct ControlVolumes : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }
  /// The mesh read, then the echo file open as at start-up, then the control volumes and COLPOS.
  void build(const test::Mesh& m, test::MeshLimits L = {}) {
    test::read_mesh(m, L);
    open_unit(ECHO_UNIT, "TEST.ECH", Status::Unknown);
    UG_BUILD_CV();
    UG_CV_NBR_INDEX();
  }
};

/// The list NBRV(v, 1..NNBRV(v)).
std::vector<int> neighbours(int v) {
  std::vector<int> r;
  for (int k = 1; k <= UGRID.NNBRV(v); ++k) r.push_back(UGRID.NBRV(v, k));
  return r;
}
/// The elements of connection k of v.
std::vector<int> elements(int v, int k) {
  std::vector<int> r;
  for (int m = 1; m <= UGRID.NELCON(v, k) - 1; ++m) r.push_back(UGRID.IELCON(v, k, m));
  return r;
}

TEST_F(ControlVolumes, OneTriangle) {
  // Element (3, 1, 2): vertex 3 is local 1, vertex 1 local 2, vertex 2 local 3.
  test::Mesh m;
  m.x = {1, 0, 0};
  m.y = {0, 1, 0};
  m.elems = {{3, 1, 2}};
  build(m);
  const auto& U = UGRID;
  const int local[] = {2, 3, 1};
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(neighbours(v), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(U.IDIAGPOS(v), v);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(elements(v, k), std::vector<int>{1});
      EXPECT_EQ(U.ISCVCON(v, k, 1), local[k - 1]);
      EXPECT_EQ(U.IPELEM(v, k, 1), 1);
    }
  }
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(U.COLPOS(a, b, 1), m.elems[0][b - 1]) << a << " " << b;
  // Lines of mesh_aux_oracle.f90.
  const std::vector<std::string> aux = {
      "  indf    ",
      "  i            1  indf            0           0           0",
      "  i            2  indf            0           0           0",
      "  i            3  indf            0           0           0",
      "  indf    ",
      "  Inside linku ",
      "  Control volume:            1",
      "  Number of neighbours:            3",
      "  Position of control volume i=           1           1",
      "  neighborhs :            1",
      "  SCV            2  of element            1  ipelem            1",
      "  neighborhs :            2",
      "  SCV            3  of element            1  ipelem            1",
      "  neighborhs :            3",
      "  SCV            1  of element            1  ipelem            1",
      "  Control volume:            2",
      "  Number of neighbours:            3",
      "  Position of control volume i=           2           2",
      "  neighborhs :            1",
      "  SCV            2  of element            1  ipelem            1",
      "  neighborhs :            2",
      "  SCV            3  of element            1  ipelem            1",
      "  neighborhs :            3",
      "  SCV            1  of element            1  ipelem            1",
      "  Control volume:            3",
      "  Number of neighbours:            3",
      "  Position of control volume i=           3           3",
      "  neighborhs :            1",
      "  SCV            2  of element            1  ipelem            1",
      "  neighborhs :            2",
      "  SCV            3  of element            1  ipelem            1",
      "  neighborhs :            3",
      "  SCV            1  of element            1  ipelem            1",
      "  NOE NOV            1           3",
  };
  EXPECT_EQ(test::read_lines(dir / "AUXVECTOR.DAT"), aux);
}

TEST_F(ControlVolumes, TwoQuadrilateralsOnAnEdge) {
  // Vertices 1 2 3 along y = 0, 4 5 6 along y = 1; elements (5 4 1 2) and (6 5 2 3) share edge 2-5.
  build(test::quad_mesh(2, 1));
  const auto& U = UGRID;
  EXPECT_EQ(neighbours(1), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(neighbours(2), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(neighbours(5), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(U.IDIAGPOS(2), 2);
  EXPECT_EQ(U.IDIAGPOS(5), 5);
  // Vertex 2 with vertex 5 (slot 5): both elements, ascending; 5 is local 1 in element 1, 2 in element 2.
  EXPECT_EQ(elements(2, 5), (std::vector<int>{1, 2}));
  EXPECT_EQ(U.ISCVCON(2, 5, 1), 1);
  EXPECT_EQ(U.ISCVCON(2, 5, 2), 2);
  // Vertex 2 with vertex 3 (slot 3): element 2 only, second in vertex 2's own list.
  EXPECT_EQ(elements(2, 3), std::vector<int>{2});
  EXPECT_EQ(U.IPELEM(2, 3, 1), 2);
  EXPECT_EQ(elements(2, U.IDIAGPOS(2)), (std::vector<int>{1, 2}));
  EXPECT_EQ(elements(1, 4), std::vector<int>{1});
}

TEST_F(ControlVolumes, TablesAgreeOnRandomMeshes) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // A distorted mixed mesh, its vertices renumbered and its elements shuffled.
    test::Mesh m = test::mixed(test::distorted(test::quad_mesh(5, 4, 50, 40), 5, 4, 0.2, seed), 3);
    std::mt19937 gen(seed);
    std::vector<int> perm(m.nov());
    std::iota(perm.begin(), perm.end(), 1);
    std::shuffle(perm.begin(), perm.end(), gen);
    test::Mesh r = m;
    for (int v = 0; v < m.nov(); ++v) r.x[perm[v] - 1] = m.x[v], r.y[perm[v] - 1] = m.y[v];
    for (auto& c : r.elems)
      for (int& v : c) v = perm[v - 1];
    std::shuffle(r.elems.begin(), r.elems.end(), gen);
    build(r);
    UG_SETUP_CONNECTIONS();

    // Independent: the pairs of vertices that share an element, and the elements of each pair.
    std::vector<std::set<int>> pairs(r.nov() + 1);
    std::set<std::vector<int>> pair_elements;
    for (int e = 0; e < r.noe(); ++e)
      for (int v : r.elems[e])
        for (int w : r.elems[e]) pairs[v].insert(w), pair_elements.insert({v, w, e + 1});
    const auto& U = UGRID;
    int nnz = 0;
    for (int v = 1; v <= r.nov(); ++v) {
      EXPECT_EQ(neighbours(v), std::vector<int>(pairs[v].begin(), pairs[v].end()));
      EXPECT_EQ(U.NBRV(v, U.IDIAGPOS(v)), v);
      const int d = U.IDIAGPOS(v);
      for (int k = 1; k <= U.NNBRV(v); ++k) {
        const auto els = elements(v, k);
        EXPECT_TRUE(std::is_sorted(els.begin(), els.end()));
        for (int m2 = 1; m2 <= U.NELCON(v, k) - 1; ++m2) {
          const int e = U.IELCON(v, k, m2);
          EXPECT_EQ(pair_elements.count({v, U.NBRV(v, k), e}), 1u);
          EXPECT_EQ(U.NVE(U.ISCVCON(v, k, m2), e), U.NBRV(v, k));
          EXPECT_EQ(U.IELCON(v, d, U.IPELEM(v, k, m2)), e);
        }
      }
      for (int k = 1; k <= U.NNBRV(v); ++k) EXPECT_EQ(SOLVER.JACSR(SOLVER.IACSR(v) + k - 1), U.NBRV(v, k));
      nnz += int(pairs[v].size());
    }
    for (int e = 1; e <= r.noe(); ++e)
      for (int a = 1; a <= U.NVEN(e); ++a)
        for (int b = 1; b <= U.NVEN(e); ++b) EXPECT_EQ(U.NBRV(U.NVE(a, e), U.COLPOS(a, b, e)), U.NVE(b, e));
    EXPECT_EQ(SOLVER.NNZ, nnz);
    EXPECT_EQ(SOLVER.IACSR(r.nov() + 1), nnz + 1);
    EXPECT_EQ(SOLVER.NNZPAT, nnz);
  }
}

TEST_F(ControlVolumes, StopsWhenAListOutgrowsMaxnzm) {
  // On 2 by 2 squares the centre vertex 5 has 9 entries; MAXNZM = 8 leaves no room for vertex 9, which
  // the fourth element (9 8 5 6) brings.
  testing::internal::CaptureStdout();
  const int rc = run_with_stop_handler([this] { build(test::quad_mesh(2, 2), {.MAXNZM = 8}); });
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(rc, 0);
  const std::string block =
      " ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE UG_BUILD_CV DUE TO\n"
      " A CONTROL VOLUME WITH MORE CONNECTIONS THAN MAXNZM\n VERTEX         5 NEEDS MAXNZM =     9, MAXNZM = "
      "    8\n";
  EXPECT_NE(console.find(block), std::string::npos) << console;
  EXPECT_EQ(test::read_file(dir / "TEST.ECH"), block);
}

}  // namespace
}  // namespace mrx
