// The first pressure system of the bundled example deck, as the step assembles it, packed into compressed
// rows by the test and solved by BICGSTAB_ILUK at fill level 1 (the level of the pressure drivers):
// the pressures of the banded elimination of the same system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/stop.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "solvers/iter_fixture.hpp"
#include "solvers/solvers.hpp"
#include "support/example_deck.hpp"

namespace mrx {
namespace {

using test::Vec;

struct ExampleCsr : test::DeckTest {};

TEST_F(ExampleCsr, FirstPressureSystemMatchesTheBandSolution) {
  // The run ends after its first step (1 day), solved by BCGS (IPRESS 4), which leaves PCOEF and PRHS
  // as they are: they keep the system that the first step assembled.
  test::prepare_example_deck(dir.path,
                             {{"     2     1     1    1.0", "     4     1     1    1.0"},
                              {"  365.0    1.0    2    0.0    0.0", "    1.0    1.0    2    0.0    0.0"},
                              {"  730.0    1.0    1    0.0    0.0", "    0.0    0.0    0    0.0    0.0"}});
  int status = -1;
  test::IterTest::console_of([&] { status = run_with_stop_handler([] { MAIN(); }); });
  ASSERT_EQ(status, 0);
  ASSERT_EQ(RUNCONTROL.NSTEP, 1);

  // The seven diagonals of the 10 x 10 x 3 grid (y fastest, then z, then x): PCOEF columns 1..7 are the
  // neighbours x-, z-, y-, the block, y+, z+, x+, which is ascending column order.
  const test::Stencil g{10, 10, 3};
  const int N = g.N();
  ASSERT_EQ(GRID.NB, N);
  std::vector<int> ia{1}, ja;
  std::vector<double> a;
  for (int n = 1; n <= N; ++n) {
    for (int j = 1; j <= 7; ++j)
      if (g.has(n, j)) {
        ja.push_back(n + g.offset(j));
        a.push_back(SOLVER.PCOEF(n, j));
      }
    ia.push_back(int(ja.size()) + 1);
  }
  const Vec b(SOLVER.PRHS.data(), SOLVER.PRHS.data() + N);

  // The banded elimination of the same system (band 2 NY NZ + 1 = 61, the deck's MAXNZM).
  ASSERT_EQ(SOLVER.IBW, 61);
  SOLVER.IPRESS = 2;
  PRES_SOLVE_CART();
  const Vec band(BLOCKSTATE.PRES.data(), BLOCKSTATE.PRES.data() + N);
  // The first step moved the pressures from the initial 3500 psia: the injector column (1,1) up, the
  // producer column (10,10) down.
  EXPECT_GT(band[0], 3500.0);
  EXPECT_LT(band[N - 1], 3500.0);

  SolverGroup& SV = SOLVER;
  UGRID.NOV = N;
  SV.NNZ = int(ja.size());
  ALLOC_CSR_SOLVER();
  std::copy(ia.begin(), ia.end(), SV.IACSR.data());
  std::copy(ja.begin(), ja.end(), SV.JACSR.data());
  std::copy(a.begin(), a.end(), SV.ACSR.data());
  SV.NNZPAT = SV.NNZ;
  Vec x(N, 0.0);
  int level = 1;
  BICGSTAB_ILUK(SV.ACSR.data(), SV.IACSR.data(), SV.JACSR.data(), b.data(), x.data(), level);
  EXPECT_EQ(SV.bicgstab_unconverged, 0);
  EXPECT_GT(SV.bicgstab_iterations, 0);

  // Every row of this system is diagonally dominant (accumulation and well terms on the diagonal), so
  // for any x, |x - x*| <= |b - A x| / min_i (a_ii - sum_j |a_ij|) in the maximum norm. The residuals of
  // both solutions bound their errors: each lies within 1e-8 of the pressure of the exact solution. That
  // bound takes the weakest row's margin for every row; the two solutions agree to 1e-9, the stopping
  // ratio 1e-10 of BiCGSTAB on the preconditioned residual with a factor 10 for the preconditioner.
  const auto residual = [&](const Vec& y) {
    double r = 0;
    for (int i = 0; i < N; ++i) {
      double s = b[i];
      for (int p = ia[i]; p < ia[i + 1]; ++p) s -= a[p - 1] * y[ja[p - 1] - 1];
      r = std::max(r, std::fabs(s));
    }
    return r;
  };
  double margin = 1e300;
  for (int i = 0; i < N; ++i) {
    double d = 0, off = 0;
    for (int p = ia[i]; p < ia[i + 1]; ++p) (ja[p - 1] == i + 1 ? d : off) += std::fabs(a[p - 1]);
    margin = std::min(margin, d - off);
  }
  ASSERT_GT(margin, 0.0);
  const double pmin = *std::min_element(band.begin(), band.end());
  EXPECT_LT(residual(x) / margin, 1e-8 * pmin);
  EXPECT_LT(residual(band) / margin, 1e-8 * pmin);
  for (int n = 0; n < N; ++n) EXPECT_NEAR(x[n], band[n], 1e-9 * std::fabs(band[n])) << "block " << n + 1;
}

}  // namespace
}  // namespace mrx
