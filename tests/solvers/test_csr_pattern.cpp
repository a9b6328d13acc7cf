// The compressed-row patterns of grid types 50 and 20/30, the start-up set-up, and the ILU(k) symbolic
// phase against fill levels computed densely here.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/groups.hpp"
#include "solvers/csr_systems.hpp"
#include "solvers/solvers.hpp"
#include "support/run_limits.hpp"

namespace mrx {
namespace {

using Ints = std::vector<int>;

using test::corner_point_neighbours;

/// Entries from..to (1-based positions, to exclusive) of a 1-based array.
template <class A>
Ints stretch(const A& a, int from, int to) {
  Ints v;
  for (int p = from; p < to; ++p) v.push_back(a(p));
  return v;
}

Ints csr_row(int i) {
  return stretch(SOLVER.JACSR, SOLVER.IACSR(i), SOLVER.IACSR(i + 1));
}

struct CsrPattern : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::allocate_run({.NXM = 3, .NYM = 3, .NZM = 3}); }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(CsrPattern, CornerPointSetUpOnThreeCubed) {
  corner_point_neighbours(3, 3, 3);
  CSR_SETUP_G50();
  // 27 diagonals and two entries for each of the 3 x 18 interior faces.
  EXPECT_EQ(SOLVER.NNZ, 27 + 2 * 54);
  EXPECT_EQ(SOLVER.NNZPAT, SOLVER.NNZ);
  EXPECT_EQ(UGRID.NOV, 27);
  EXPECT_EQ(SOLVER.IACSR(28), SOLVER.NNZ + 1);
  EXPECT_EQ(csr_row(14), (Ints{5, 11, 13, 14, 15, 17, 23}));
  EXPECT_EQ(csr_row(1), (Ints{1, 2, 4, 10}));  // the first row starts with its diagonal
  EXPECT_EQ(csr_row(27), (Ints{18, 24, 26, 27}));
  // The level-0 factors are the strict lower and upper parts of the pattern.
  EXPECT_EQ(stretch(SOLVER.ILCOL, SOLVER.ILROW(14), SOLVER.ILROW(15)), (Ints{5, 11, 13}));
  EXPECT_EQ(stretch(SOLVER.IUCOL, SOLVER.IUROW(14), SOLVER.IUROW(15)), (Ints{15, 17, 23}));
  EXPECT_EQ(SOLVER.ILROW(28), 1 + 54);
  // Every array of the compressed-row path exists with its size.
  EXPECT_EQ(SOLVER.BSTS.size(), 27u);
  EXPECT_EQ(SOLVER.ILUKCNT.size(), 11u * 27);
}

TEST_F(CsrPattern, CornerPointLineAndIsolatedBlock) {
  corner_point_neighbours(3, 1, 1);
  CSR_SETUP_G50();
  EXPECT_EQ(SOLVER.NNZ, 7);
  EXPECT_EQ(csr_row(1), (Ints{1, 2}));
  EXPECT_EQ(csr_row(2), (Ints{1, 2, 3}));
  EXPECT_EQ(csr_row(3), (Ints{2, 3}));

  // Block 2 cut off from both neighbours: a row with its diagonal only.
  GRID.INBR(1, 6) = GRID.INBR(2, 5) = GRID.INBR(2, 6) = GRID.INBR(3, 5) = 0;
  CSR_SETUP_G50();
  EXPECT_EQ(SOLVER.NNZ, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(csr_row(i), (Ints{i}));
}

TEST_F(CsrPattern, VertexRowsCopyTheNeighbourLists) {
  UGRID.NOV = 3;
  GRID.NB = 3;
  UGRID.NNBRV.allocate(3);
  UGRID.NBRV.allocate(3, 3);
  const Ints lists[3] = {{1, 3}, {}, {1, 2, 3}};  // vertex 2 lists nothing: an empty row
  SOLVER.NNZ = 5;
  for (int v = 1; v <= 3; ++v) {
    UGRID.NNBRV(v) = int(lists[v - 1].size());
    for (std::size_t m = 0; m < lists[v - 1].size(); ++m) UGRID.NBRV(v, int(m) + 1) = lists[v - 1][m];
  }
  ALLOC_CSR_SOLVER();
  CSR_PATTERN_UG();
  EXPECT_EQ(stretch(SOLVER.IACSR, 1, 5), (Ints{1, 3, 3, 6}));
  EXPECT_EQ(stretch(SOLVER.JACSR, 1, 6), (Ints{1, 3, 1, 2, 3}));
  EXPECT_EQ(SOLVER.NNZPAT, 5);
}

/// The factor patterns of ILUK_SYMBOLIC2 on rows IA, JA (1-based) at a level.
struct Factors {
  Ints lrow, lcol, urow, ucol;
  int level, lowered;
};
Factors symbolic(const Ints& IA, const Ints& JA, int level) {
  const int N = int(IA.size()) - 1;
  Factors f{Ints(N + 1), Ints(N * N + 1), Ints(N + 1), Ints(N * N + 1), level, -1};
  Ints lev(N, -7), cnt(N * iluk_level_slots), up(N), low(N);
  ILUK_SYMBOLIC2(N, JA.data(), IA.data(), f.lcol.data(), f.lrow.data(), f.ucol.data(), f.urow.data(), f.level,
                 lev.data(), cnt.data(), up.data(), low.data(), f.lowered);
  for (int l : lev) EXPECT_EQ(l, 99);
  return f;
}
Ints factor_row(const Ints& row, const Ints& col, int i) {
  return Ints(col.begin() + row[i - 1] - 1, col.begin() + row[i] - 1);
}

/// The ascending 5- or 7-point pattern of an nx x ny x nz grid (x fastest).
void laplacian_pattern(int nx, int ny, int nz, Ints& IA, Ints& JA) {
  IA = {1};
  JA.clear();
  const int plane = nx * ny;
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int b = 1 + i + j * nx + k * plane;
        if (k > 0) JA.push_back(b - plane);
        if (j > 0) JA.push_back(b - nx);
        if (i > 0) JA.push_back(b - 1);
        JA.push_back(b);
        if (i < nx - 1) JA.push_back(b + 1);
        if (j < ny - 1) JA.push_back(b + nx);
        if (k < nz - 1) JA.push_back(b + plane);
        IA.push_back(int(JA.size()) + 1);
      }
}

/// Fill levels by the dense rule lev(i,j) = min over earlier kept k of lev(i,k) + lev(k,j) + 1, row by
/// row in ascending k, entries above the level dropped: the kept lower and upper columns of each row.
void dense_levels(const Ints& IA, const Ints& JA, int K, std::vector<Ints>& lower, std::vector<Ints>& upper) {
  const int N = int(IA.size()) - 1, inf = 1 << 20;
  std::vector<Ints> L(N, Ints(N, inf));
  for (int i = 0; i < N; ++i)
    for (int p = IA[i]; p < IA[i + 1]; ++p) L[i][JA[p - 1] - 1] = 0;
  lower.assign(N, {});
  upper.assign(N, {});
  for (int i = 0; i < N; ++i) {
    for (int k = 0; k < i; ++k) {
      if (L[i][k] > K) continue;
      for (int j = k + 1; j < N; ++j)
        if (L[k][j] <= K) L[i][j] = std::min(L[i][j], L[i][k] + L[k][j] + 1);
    }
    for (int j = 0; j < N; ++j) {
      if (L[i][j] > K)
        L[i][j] = inf;
      else if (j < i)
        lower[i].push_back(j + 1);
      else if (j > i)
        upper[i].push_back(j + 1);
    }
  }
}

TEST(IlukSymbolic, LevelsZeroToTwoMatchTheDenseRule) {
  struct Case {
    int nx, ny, nz;
  };
  for (const Case c : {Case{4, 3, 1}, Case{3, 3, 3}, Case{5, 1, 1}}) {
    Ints IA, JA;
    laplacian_pattern(c.nx, c.ny, c.nz, IA, JA);
    const int N = int(IA.size()) - 1;
    for (int K = 0; K <= 2; ++K) {
      SCOPED_TRACE(::testing::Message() << c.nx << "x" << c.ny << "x" << c.nz << " level " << K);
      std::vector<Ints> lower, upper;
      dense_levels(IA, JA, K, lower, upper);
      const Factors f = symbolic(IA, JA, K);
      EXPECT_EQ(f.lowered, 0);
      int nl = 0;
      for (int i = 1; i <= N; ++i) {
        // L rows come out ascending from ascending matrix rows, without a sort.
        EXPECT_EQ(factor_row(f.lrow, f.lcol, i), lower[i - 1]) << "L row " << i;
        if (i < N) {
          EXPECT_EQ(factor_row(f.urow, f.ucol, i), upper[i - 1]) << "U row " << i;
        }
        nl += int(lower[i - 1].size());
      }
      EXPECT_EQ(f.lrow[N], nl + 1);
    }
  }
}

TEST(IlukSymbolic, RowOrdersSingleRowAndLevelCap) {
  // Row 1 keeps its pattern order (3 before 2) in U; row 2 gains 3 at level 1 through its lower entry 1;
  // row 3 has no lower entry.
  const Ints IA = {1, 4, 6, 8, 10}, JA = {1, 3, 2, 1, 2, 3, 4, 3, 4};
  Factors f = symbolic(IA, JA, 1);
  EXPECT_EQ(factor_row(f.urow, f.ucol, 1), (Ints{3, 2}));
  EXPECT_EQ(factor_row(f.urow, f.ucol, 2), (Ints{3}));
  EXPECT_EQ(factor_row(f.lrow, f.lcol, 3), (Ints{}));
  const Ints IA2 = {1, 5, 7, 9, 11}, JA2 = {1, 4, 3, 2, 1, 2, 3, 4, 3, 4};
  f = symbolic(IA2, JA2, 0);
  EXPECT_EQ(factor_row(f.urow, f.ucol, 1), (Ints{4, 3, 2}));
  f = symbolic(IA2, JA2, 1);
  EXPECT_EQ(factor_row(f.urow, f.ucol, 2), (Ints{3, 4}));  // fill 4, 3 found in that order, then sorted

  // One row: empty L and U.
  f = symbolic({1, 2}, {1}, 0);
  EXPECT_EQ(f.lrow, (Ints{1, 1}));
  EXPECT_EQ(f.urow[0], 1);

  // A level of 12 is lowered to 10 in the caller's variable, and flagged.
  Ints IA3, JA3;
  laplacian_pattern(3, 3, 1, IA3, JA3);
  f = symbolic(IA3, JA3, 12);
  EXPECT_EQ(f.level, 10);
  EXPECT_EQ(f.lowered, 1);
  std::vector<Ints> lower, upper;
  dense_levels(IA3, JA3, 10, lower, upper);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(factor_row(f.lrow, f.lcol, i), lower[i - 1]);
}

TEST_F(CsrPattern, SymbolicOnTheSharedArraysLowersTheCallersLevel) {
  corner_point_neighbours(3, 3, 3);
  CSR_SETUP_G50();
  int level = 12;
  ILUK_SYMBOLIC(level);
  EXPECT_EQ(level, 10);
  Ints IA, JA;
  laplacian_pattern(3, 3, 3, IA, JA);
  std::vector<Ints> lower, upper;
  dense_levels(IA, JA, 10, lower, upper);
  for (int i = 1; i <= 27; ++i)
    EXPECT_EQ(stretch(SOLVER.ILCOL, SOLVER.ILROW(i), SOLVER.ILROW(i + 1)), lower[i - 1]) << i;
}

TEST_F(CsrPattern, SetUpSizesTheFactorsToTheLevelOneFill) {
  corner_point_neighbours(3, 3, 3);
  CSR_SETUP_G50();
  Ints IA, JA;
  laplacian_pattern(3, 3, 3, IA, JA);
  std::vector<Ints> lower, upper;
  dense_levels(IA, JA, 1, lower, upper);
  std::size_t nl = 0, nu = 0;
  for (int i = 0; i < 27; ++i) nl += lower[i].size(), nu += upper[i].size();
  EXPECT_EQ(SOLVER.ILCOL.size(), nl);
  EXPECT_EQ(SOLVER.ILVAL.size(), nl);
  EXPECT_EQ(SOLVER.IUCOL.size(), nu);
  EXPECT_EQ(SOLVER.IUVAL.size(), nu);
  // The pattern left for the start is level 0 still: the strict lower part, 54 entries.
  EXPECT_EQ(SOLVER.ILROW(28), 55);
  EXPECT_GT(nl, 54u);
}

}  // namespace
}  // namespace mrx
