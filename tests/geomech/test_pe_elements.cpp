// The node lattice tables, the brick element stiffness and its coupling vectors, and the product with
// the stored stiffness.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geomech/pe_fixture.hpp"

namespace mrx {
namespace {

struct Lattice : test::DeckTest {};

TEST_F(Lattice, OffsetsFollowTheSlotDirections) {
  // NY = 2, NZ = 3: S = 12, NY + 1 = 3. Each slot (dx, dy, dz) of the slot table gives dx S + dz (NY+1) + dy.
  test::brick_lattice(2, 2, 3, {1, 1}, {1, 1}, {1, 1, 1});
  const int expected[13] = {12 + 4, 12 + 3, 12 + 2, 12 + 1, 12, 12 - 1, 12 - 2, 12 - 3, 12 - 4, 4, 3, 2, 1};
  for (int s = 1; s <= 13; ++s) EXPECT_EQ(GEOMECH.NODOFF(s), expected[s - 1]) << "slot " << s;
}

TEST_F(Lattice, CornerPairTableAndSmallGridCoincidences) {
  // The corner-pair table, row a, column b, with the corner offsets on the diagonal (NY = 2, NZ = 3:
  // S = 12, NY + 1 = 3, NY + 2 = 4).
  test::brick_lattice(1, 2, 3, {1}, {1, 1}, {1, 1, 1});
  const int table[8][8] = {{0, 0, 0, 0, 0, 0, 0, 0},    {5, 12, 6, 0, 8, 0, 9, 0},
                           {13, 0, 1, 0, 0, 0, 0, 0},   {4, 13, 5, 13, 7, 0, 8, 0},
                           {11, 0, 12, 0, 3, 0, 0, 0},  {2, 11, 3, 12, 5, 15, 6, 0},
                           {10, 0, 11, 0, 13, 0, 4, 0}, {1, 10, 2, 11, 4, 13, 5, 16}};
  int pairs = 0;
  for (int a = 1; a <= 8; ++a)
    for (int b = 1; b <= 8; ++b) {
      EXPECT_EQ(GEOMECH.NODPAIR(a, b), table[a - 1][b - 1]) << a << "," << b;
      if (a == b) continue;
      const int s = GEOMECH.NODPAIR(a, b);
      if (s == 0) continue;
      ++pairs;
      EXPECT_GT(GEOMECH.NODPAIR(a, a), GEOMECH.NODPAIR(b, b)) << "a pair lies in the row of its higher node";
      EXPECT_EQ(GEOMECH.NODPAIR(b, a), 0);
      EXPECT_EQ(GEOMECH.NODPAIR(a, a) - GEOMECH.NODPAIR(b, b), GEOMECH.NODOFF(s)) << a << "," << b;
    }
  EXPECT_EQ(pairs, 28);

  // NY = 1 makes slots 3 and 4, 6 and 7, 12 and 13 coincide; NZ = 1 slots 7 and 10, 8 and 11, 9 and 12.
  // The table is geometric, so it does not change with them.
  struct Case {
    int ny, nz;
    std::vector<std::pair<int, int>> equal;
  };
  for (const Case& c : {Case{1, 3, {{3, 4}, {6, 7}, {12, 13}}}, Case{2, 1, {{7, 10}, {8, 11}, {9, 12}}}}) {
    SCOPED_TRACE(testing::Message() << "NY " << c.ny << " NZ " << c.nz);
    restart();
    test::brick_lattice(1, c.ny, c.nz, {1}, std::vector<double>(c.ny, 1.0), std::vector<double>(c.nz, 1.0));
    for (auto [s, t] : c.equal) EXPECT_EQ(GEOMECH.NODOFF(s), GEOMECH.NODOFF(t)) << s << " " << t;
    for (int a = 1; a <= 8; ++a)
      for (int b = 1; b <= 8; ++b)
        if (a != b) {
          EXPECT_EQ(GEOMECH.NODPAIR(a, b), table[a - 1][b - 1]) << a << "," << b;
        }
  }
}

/// The 24 x 24 stiffness of the one-cell grid read back from the nodal storage.
test::Dense one_cell_stiffness() {
  const test::Dense global = test::unpacked_stiffness();
  test::Dense K(24);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) {
      const int na = test::node_number(1 + (a & 1), 1 + ((a >> 1) & 1), 1 + ((a >> 2) & 1));
      const int nb = test::node_number(1 + (b & 1), 1 + ((b >> 1) & 1), 1 + ((b >> 2) & 1));
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) K(3 * a + p, 3 * b + q) = global(3 * (na - 1) + p, 3 * (nb - 1) + q);
    }
  return K;
}

/// Rank by Gaussian elimination with full pivoting, pivots below tol times the largest entry dropped.
int rank_of(test::Dense A, double tol) {
  const double scale = A.largest();
  int rank = 0;
  std::vector<bool> row_used(A.n, false), col_used(A.n, false);
  for (int step = 0; step < A.n; ++step) {
    int pr = -1, pc = -1;
    double best = 0.0;
    for (int r = 0; r < A.n; ++r)
      for (int c = 0; c < A.n; ++c)
        if (!row_used[r] && !col_used[c] && std::fabs(A(r, c)) > best)
          best = std::fabs(A(r, c)), pr = r, pc = c;
    if (best <= tol * scale) break;
    ++rank;
    row_used[pr] = col_used[pc] = true;
    for (int r = 0; r < A.n; ++r) {
      if (row_used[r]) continue;
      const double f = A(r, pc) / A(pr, pc);
      for (int c = 0; c < A.n; ++c) A(r, c) -= f * A(pr, c);
    }
  }
  return rank;
}

struct Brick : test::DeckTest {};

TEST_F(Brick, OneCellMatchesTheClosedFormTrilinearBrick) {
  struct Case {
    const char* name;
    double h[3];
    double lambda, G;
  };
  for (const Case& c :
       {Case{"cube", {30.0, 30.0, 30.0}, 2.0e5, 1.5e5}, Case{"brick", {120.0, 48.0, 18.0}, 3.0e5, 1.2e5}}) {
    SCOPED_TRACE(c.name);
    restart();
    test::brick_lattice(1, 1, 1, {c.h[0]}, {c.h[1]}, {c.h[2]});
    test::set_material(1, {c.lambda, c.G, 0.8});
    PE_STIFFNESS();
    const test::Dense K = one_cell_stiffness();
    const test::Dense ref = test::brick_stiffness(c.h, c.lambda, c.G);
    const double scale = ref.largest();
    for (int r = 0; r < 24; ++r)
      for (int s = 0; s < 24; ++s) {
        EXPECT_NEAR(K(r, s), ref(r, s), 1e-12 * scale) << r << "," << s;
        EXPECT_NEAR(K(r, s), K(s, r), 1e-13 * scale) << "symmetric " << r << "," << s;
      }
    // Rigid modes: three translations and the rotations about x, y, z of the corner positions.
    for (int mode = 0; mode < 6; ++mode) {
      std::vector<double> u(24, 0.0);
      for (int a = 0; a < 8; ++a) {
        const double x[3] = {(a & 1) * c.h[0], ((a >> 1) & 1) * c.h[1], ((a >> 2) & 1) * c.h[2]};
        if (mode < 3) {
          u[3 * a + mode] = 1.0;
        } else {
          const int ax = mode - 3, p = (ax + 1) % 3, q = (ax + 2) % 3;  // rotation about axis ax
          u[3 * a + p] = -x[q] / c.h[q];
          u[3 * a + q] = x[p] / c.h[q];
        }
      }
      for (double f : K.times(u)) EXPECT_NEAR(f, 0.0, 1e-11 * scale) << "mode " << mode;
    }
    EXPECT_EQ(rank_of(K, 1e-10), 18);
  }
}

TEST_F(Brick, CubeValuesCouplingVectorsAndSkippedCells) {
  // A cube of h = 24 in: STIFFD xx at corner 1 is h(lambda + 4G)/9, xy h(lambda + G)/12; PECOUPLE is
  // -alpha h^2/4 on the low side of each direction and +alpha h^2/4 on the high side.
  const double h = 24.0, lambda = 2.0e5, G = 1.0e5, alpha = 0.7;
  test::brick_lattice(1, 1, 1, {h}, {h}, {h});
  test::set_material(1, {lambda, G, alpha});
  PE_STIFFNESS();
  EXPECT_NEAR(GEOMECH.STIFFD(1, 1), h * (lambda + 4 * G) / 9, 1e-9);
  EXPECT_NEAR(GEOMECH.STIFFD(2, 1), h * (lambda + G) / 12, 1e-9);
  for (int d = 1; d <= 3; ++d) {
    double sum = 0.0;
    for (int a = 1; a <= 8; ++a) {
      const bool high = ((a - 1) >> (d - 1)) & 1;
      EXPECT_NEAR(GEOMECH.PECOUPLE(d, a, 1, 1, 1), (high ? 1 : -1) * alpha * h * h / 4, 1e-11)
          << d << " " << a;
      sum += GEOMECH.PECOUPLE(d, a, 1, 1, 1);
    }
    EXPECT_NEAR(sum, 0.0, 1e-11);
  }

  // EMODUL < 0 adds nothing and leaves the coupling at zero; EMODUL = 0 gives the stiffness of G alone.
  restart();
  test::brick_lattice(1, 1, 1, {h}, {h}, {h});
  test::set_material(1, {-1.0, G, alpha});
  PE_STIFFNESS();
  EXPECT_EQ(test::view_of("STIFFD", GEOMECH.STIFFD).largest(), 0.0);
  EXPECT_EQ(test::view_of("STIFFO", GEOMECH.STIFFO).largest(), 0.0);
  EXPECT_EQ(test::view_of("PECOUPLE", GEOMECH.PECOUPLE).largest(), 0.0);

  restart();
  const double hh[3] = {h, h, h};
  test::brick_lattice(1, 1, 1, {h}, {h}, {h});
  test::set_material(1, {0.0, G, alpha});
  PE_STIFFNESS();
  const test::Dense K = one_cell_stiffness();
  const test::Dense ref = test::brick_stiffness(hh, 0.0, G);
  for (int r = 0; r < 24; ++r)
    for (int s = 0; s < 24; ++s) EXPECT_NEAR(K(r, s), ref(r, s), 1e-12 * ref.largest()) << r << "," << s;
}

TEST_F(Brick, NodeEightOfOneCellHoldsItsSevenPairsInTheirSlots) {
  test::brick_lattice(1, 1, 1, {10.0}, {20.0}, {30.0});
  test::set_material(1, {1.0e5, 1.0e5, 1.0});
  PE_STIFFNESS();
  const double ref_h[3] = {10.0, 20.0, 30.0};
  const test::Dense ref = test::brick_stiffness(ref_h, 1.0e5, 1.0e5);
  const int slot_of_corner[7] = {1, 10, 2, 11, 4, 13, 5};
  for (int b = 0; b < 7; ++b)
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q)
        EXPECT_NEAR(GEOMECH.STIFFO(p + 1 + 3 * q, slot_of_corner[b], 8), ref(3 * 7 + p, 3 * b + q),
                    1e-12 * ref.largest());
  for (int s : {3, 6, 7, 8, 9, 12})
    for (int e = 1; e <= 9; ++e) EXPECT_EQ(GEOMECH.STIFFO(e, s, 8), 0.0) << "slot " << s;
}

struct Product : test::DeckTest {};

TEST_F(Product, EqualsTheDenseMatrixOfTheElements) {
  // Cells of differing sizes and moduli, one skipped; the small-grid cases make slot offsets coincide.
  struct Case {
    const char* name;
    int nx, ny, nz;
    int skipped;
  };
  std::mt19937 rng(44);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  for (const Case& c : {Case{"2x2x2", 2, 2, 2, 5}, Case{"1x1x2", 1, 1, 2, 0}, Case{"2x3x1", 2, 3, 1, 4}}) {
    SCOPED_TRACE(c.name);
    restart();
    test::brick_lattice(c.nx, c.ny, c.nz, {12.0, 30.0}, {20.0, 8.0, 15.0}, {10.0, 25.0});
    for (int b = 1; b <= GRID.NB; ++b) test::set_material(b, {1.0e5 * b, 4.0e4 * (1 + b % 3), 1.0});
    if (c.skipped) GEOMECH.EMODUL(c.skipped) = -1.0;
    PE_STIFFNESS();
    const test::Dense A = test::dense_global_stiffness();
    const int nnod = A.n / 3;
    for (int s = 1; s <= 13; ++s)
      for (int e = 1; e <= 9; ++e) EXPECT_EQ(GEOMECH.STIFFO(e, s, 1), 0.0) << "node 1 has no lower block";
    for (int trial = 0; trial < 3; ++trial) {
      Array<double, 2> U, V;
      U.allocate(nnod, 3), V.allocate(nnod, 3);
      std::vector<double> u(A.n), v0(A.n);
      for (int n = 1; n <= nnod; ++n)
        for (int d = 1; d <= 3; ++d) {
          U(n, d) = u[3 * (n - 1) + d - 1] = uni(rng);
          V(n, d) = v0[3 * (n - 1) + d - 1] = uni(rng);
        }
      pe_subtract_product(U, V);
      const std::vector<double> Au = A.times(u);
      double scale = 0.0;
      for (double x : Au) scale = std::max(scale, std::fabs(x));
      for (int n = 1; n <= nnod; ++n)
        for (int d = 1; d <= 3; ++d)
          EXPECT_NEAR(V(n, d), v0[3 * (n - 1) + d - 1] - Au[3 * (n - 1) + d - 1], 1e-12 * scale)
              << n << " " << d;
    }
  }
}

}  // namespace
}  // namespace mrx
