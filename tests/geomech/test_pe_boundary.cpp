// Prescribed displacements, the residual of the increment system and the displacement update.
#include <gtest/gtest.h>

#include <map>

#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_fixture.hpp"

namespace mrx {
namespace {

using test::node_number;

struct Boundary : test::DeckTest {
  /// 2 x 2 x 1 cells of differing sizes and moduli, assembled, every face free.
  void lattice() {
    test::brick_lattice(2, 2, 1, {12.0, 30.0}, {20.0, 8.0}, {10.0});
    for (int b = 1; b <= GRID.NB; ++b) test::set_material(b, {1.0e5 * b, 4.0e4 * (1 + b % 3), 1.0});
    PE_STIFFNESS();
    GEOMECH.ITYPE_BOUNDARY.allocate(6, 3);
    alloc_poroe_ebcon();
    RUNCONTROL.ISTART = 1;
  }
  /// Face-node number of node (i, j, k) on face f.
  static int face_node(int f, int i, int j, int k) {
    const int ny1 = GRID.NY + 1, nz1 = GRID.NZ + 1;
    return f <= 2 ? (i - 1) * nz1 + k : f <= 4 ? (i - 1) * ny1 + j : (k - 1) * ny1 + j;
  }
  /// The prescribed value of every constrained degree of freedom (0-based 3(n-1)+d-1), the last face
  /// in face order winning, worked out node by node from the face membership.
  static std::map<int, double> prescribed() {
    std::map<int, double> up;
    const auto& G = GRID;
    for (int i = 1; i <= G.NX + 1; ++i)
      for (int j = 1; j <= G.NY + 1; ++j)
        for (int k = 1; k <= G.NZ + 1; ++k) {
          const bool on[6] = {j == 1, j == G.NY + 1, k == 1, k == G.NZ + 1, i == 1, i == G.NX + 1};
          for (int f = 1; f <= 6; ++f)
            for (int d = 1; d <= 3; ++d)
              if (on[f - 1] && GEOMECH.ITYPE_BOUNDARY(f, d) == 1)
                up[3 * (node_number(i, j, k) - 1) + d - 1] = GEOMECH.EBCON(face_node(f, i, j, k), d, f);
        }
    return up;
  }
  /// Conditions of mixed kinds: -Z fixed in all directions at differing values, -Y and -X both in x
  /// (their common edge takes the -X value), +X a traction in x and a displacement in y.
  void mixed_conditions() {
    auto& M = GEOMECH;
    for (int d = 1; d <= 3; ++d) M.ITYPE_BOUNDARY(3, d) = 1;
    M.ITYPE_BOUNDARY(1, 1) = M.ITYPE_BOUNDARY(5, 1) = 1;
    M.ITYPE_BOUNDARY(6, 1) = 2, M.ITYPE_BOUNDARY(6, 2) = 1;
    for (int L = 1; L <= int(M.EBCON.extent(1)); ++L)
      for (int d = 1; d <= 3; ++d)
        for (int f = 1; f <= 6; ++f) M.EBCON(L, d, f) = 0.01 * f + 0.001 * d + 1e-4 * L;
  }
  static std::vector<double> flat(const Array<double, 2>& a) {
    const int nnod = int(a.extent(1));
    std::vector<double> v(3 * nnod);
    for (int n = 1; n <= nnod; ++n)
      for (int d = 1; d <= 3; ++d) v[3 * (n - 1) + d - 1] = a(n, d);
    return v;
  }
};

TEST_F(Boundary, EliminationKeepsOnlyTheDiagonalAndMovesTheLoad) {
  lattice();
  mixed_conditions();
  auto& M = GEOMECH;
  const test::Dense K = test::dense_global_stiffness();
  const int N = K.n;
  M.PEFORCE.fill(5.0);
  PE_BC_MATRIX();
  const std::map<int, double> up = prescribed();
  // -Z: 9 nodes x 3; -Y in x off -Z: 3; -X in x off -Z and -Y: 2; +X in y off -Z: 3.
  ASSERT_EQ(up.size(), 35u);
  std::vector<double> u(N, 0.0);
  for (auto [r, v] : up) u[r] = v;
  EXPECT_EQ(flat(M.DISP), u) << "prescribed values exact, zero elsewhere";
  EXPECT_EQ(M.DISP(node_number(1, 1, 2), 1), M.EBCON(face_node(5, 1, 1, 2), 1, 5)) << "edge takes -X";
  const std::vector<double> Ku = K.times(u);
  const std::vector<double> dir = flat(M.DIRLOAD);
  for (int r = 0; r < N; ++r) EXPECT_NEAR(dir[r], -Ku[r], 1e-12 * K.largest()) << r;
  const test::Dense Kp = test::unpacked_stiffness();
  const std::vector<double> f = flat(M.PEFORCE);
  for (int r = 0; r < N; ++r) {
    EXPECT_EQ(f[r], up.count(r) ? 0.0 : 5.0) << r;
    for (int c = 0; c < N; ++c) {
      const bool cut = (up.count(r) || up.count(c)) && r != c;
      EXPECT_NEAR(Kp(r, c), cut ? 0.0 : K(r, c), 1e-12 * K.largest()) << r << " " << c;
    }
  }
}

TEST_F(Boundary, StepsKeepPrescribedValuesAndSolveTheFreeOnes) {
  lattice();
  mixed_conditions();
  auto& M = GEOMECH;
  const test::Dense K = test::dense_global_stiffness();
  const int N = K.n;
  M.PESOLVER = 1, M.PEGMRESMAXIT = 50, M.PEGMRESMR = 40, M.PEGMRESTOL_ABS = 1e-14, M.PEGMRESTOL_REL = 1e-13;
  PE_BC_MATRIX();
  const std::map<int, double> up = prescribed();
  std::vector<double> F(N);
  for (int step = 0; step < 3; ++step) {
    // The step's loads, then the increment system and its solve.
    for (int r = 0; r < N; ++r) F[r] = 100.0 * std::sin(1.0 + r + step);
    for (int n = 1; n <= N / 3; ++n)
      for (int d = 1; d <= 3; ++d) M.PEFORCE(n, d) = F[3 * (n - 1) + d - 1];
    PE_RESIDUAL();
    PE_ZERO_BC_LOAD();
    for (auto [r, v] : up) EXPECT_EQ(M.PEFORCE(r / 3 + 1, r % 3 + 1), 0.0);
    M.DDISP.fill(0.0);
    PE_SOLVE(step == 0 ? 0 : 1);
    PE_UPDATE_DISP();
    // Constrained values exact; free ones satisfy K_aa u_a = F_a - K_ap u_p (with the full K).
    const std::vector<double> u = flat(M.DISP);
    for (auto [r, v] : up) EXPECT_EQ(u[r], v) << "step " << step;
    const std::vector<double> Ku = K.times(u);
    double worst = 0.0;
    for (int r = 0; r < N; ++r)
      if (!up.count(r)) worst = std::max(worst, std::fabs(Ku[r] - F[r]));
    EXPECT_LT(worst, 1e-7 * 100.0) << "step " << step;
  }
}

TEST_F(Boundary, WithoutPrescribedFacesNothingChanges) {
  lattice();
  GEOMECH.ITYPE_BOUNDARY.fill(2);
  const test::Dense K = test::unpacked_stiffness();
  GEOMECH.PEFORCE.fill(3.0);
  PE_BC_MATRIX();
  EXPECT_EQ(test::unpacked_stiffness().a, K.a);
  for (double v : GEOMECH.DIRLOAD) EXPECT_EQ(v, 0.0);
  PE_ZERO_BC_LOAD();
  for (double v : GEOMECH.PEFORCE) EXPECT_EQ(v, 3.0);
}

TEST_F(Boundary, RestartKeepsDisplacementsAndMovedLoad) {
  lattice();
  mixed_conditions();
  auto& M = GEOMECH;
  RUNCONTROL.ISTART = 2;
  for (int n = 1; n <= int(M.DISP.extent(1)); ++n)
    for (int d = 1; d <= 3; ++d) M.DISP(n, d) = 0.5 * n + d, M.DIRLOAD(n, d) = -3.0 * n * d;
  const std::vector<double> disp = flat(M.DISP), dir = flat(M.DIRLOAD);
  // A restart makes no zero-diagonal test: a node with no stiffness on a prescribed face goes through.
  for (int p = 1; p <= 6; ++p) M.STIFFD(p, node_number(1, 1, 1)) = 0.0;
  PE_BC_MATRIX();
  EXPECT_EQ(flat(M.DISP), disp);
  EXPECT_EQ(flat(M.DIRLOAD), dir);
  // The same modified stiffness as a new run gives.
  const test::Dense restarted = test::unpacked_stiffness();
  restart();
  lattice();
  mixed_conditions();
  for (int p = 1; p <= 6; ++p) GEOMECH.STIFFD(p, node_number(1, 1, 1)) = 0.0;
  GEOMECH.STIFFD(1, node_number(1, 1, 1)) = GEOMECH.STIFFD(4, node_number(1, 1, 1)) =
      GEOMECH.STIFFD(6, node_number(1, 1, 1)) = 1.0;
  PE_BC_MATRIX();
  test::Dense fresh = test::unpacked_stiffness();
  for (int d = 0; d < 3; ++d) fresh(d, d) = 0.0;
  EXPECT_EQ(restarted.a, fresh.a);
}

TEST_F(Boundary, PrescribedNodeWithoutStiffnessStops) {
  // 1 x 1 x 2 cells, the lower one without stiffness: the -Z face nodes have none.
  test::brick_lattice(1, 1, 2, {12.0}, {12.0}, {6.0, 6.0});
  test::set_material(1, {-1.0, 1.0, 1.0});
  test::set_material(2, {1.0e5, 5.0e4, 1.0});
  PE_STIFFNESS();
  GEOMECH.ITYPE_BOUNDARY.allocate(6, 3);
  GEOMECH.ITYPE_BOUNDARY(4, 3) = 1;  // +Z is fine, -Z in y is not
  GEOMECH.ITYPE_BOUNDARY(3, 2) = 1;
  alloc_poroe_ebcon();
  RUNCONTROL.ISTART = 1;
  open_unit(ECHO_UNIT, "TEST.ECH", Status::Unknown);
  testing::internal::CaptureStdout();
  try {
    PE_BC_MATRIX();
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& s) {
    EXPECT_EQ(s.exit_code, 13);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " WRONG STIFF MATRIX: -Z\n");  // on the console too
  close_all_units();
  ASSERT_FALSE(echo().empty());
  EXPECT_EQ(echo().back(), " WRONG STIFF MATRIX: -Z");
}

}  // namespace
}  // namespace mrx
