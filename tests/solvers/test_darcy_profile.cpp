// One assembly and solve on a one-dimensional row of blocks holding incompressible water (CF = 0,
// DVTDP = 0, VBAR = 1/xi) between a rate injector in the first block and a pressure producer in the
// last: Darcy's law gives the pressures in closed form. With a volume rate q the drop across face i is
// q mu / T(i), and the producer block stands q mu / F above the flowing pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "solvers/solvers.hpp"
#include "support/run_limits.hpp"
#include "water_fixture.hpp"

namespace mrx {
namespace {

using V = std::vector<double>;

constexpr double XI = 3.467;                 // water molar density [lb-mole/ft3]
constexpr double MU = 0.7;                   // water viscosity [cp]
constexpr double Q = 250.0;                  // injected volume rate [ft3/day]
constexpr double WI = 5.0;                   // producer well index [ft3 cp/(day psi)]
constexpr double PBH = 1000.0;               // producer flowing pressure [psia]
constexpr double W = 50.0, H = 20.0;         // block width and thickness [ft]
constexpr double C1 = 0.012656000442802906;  // 0.012656 in single precision

struct DarcyProfile : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  /// The row of blocks, the transmissibilities of TRANS_SETUP and the water state; assembled.
  void assemble(const V& dx, const V& k) {
    const int N = int(dx.size());
    test::allocate_run({.NXM = N, .NYM = 1, .NZM = 1, .NPM = 1, .NCM = 1, .NWM = 2});
    test::set_grid(12, N, 1, 1);
    auto& G = GRID;
    RUNCONTROL.ISTART = 1;
    RUNCONTROL.DT = 1.5;
    SOLVER.IPRESS = 1;
    for (int n = 1; n <= N; ++n) {
      G.DXB(n) = dx[n - 1];
      G.DYB(n) = W;
      G.DZB(n) = H;
      G.PERMX(n) = k[n - 1];
      G.POR(n) = 0.2;
      BLOCKSTATE.PRES(n) = 2000.0;
    }
    NEIGHBOURS_CART();
    TRANS_SETUP();
    test::water_everywhere(XI, MU);
    test::injector_and_producer(1, N, Q, XI, WI, PBH);
    PRES_EQ_CART();
  }

  /// Darcy's law: the pressures from the producer back to the injector.
  static V expected(const V& dx, const V& k) {
    const int N = int(dx.size());
    V p(N);
    p[N - 1] = PBH + Q * MU / WI;
    for (int i = N - 2; i >= 0; --i) {
      // Two half blocks in series: 0.012656 A k1 k2 / (dx1 k2 + dx2 k1), A = W H.
      const double T = C1 * W * H * k[i] * k[i + 1] / (dx[i] * k[i + 1] + dx[i + 1] * k[i]);
      p[i] = p[i + 1] + Q * MU / T;
    }
    return p;
  }
};

TEST_F(DarcyProfile, LinearProfileByBothDirectMethods) {
  struct Case {
    const char* name;
    V dx, k;
  };
  const Case CASES[] = {{"equal cells", {100, 100, 100, 100, 100}, {100, 100, 100, 100, 100}},
                        {"unequal cells", {50, 100, 150, 100, 50}, {100, 200, 50, 100, 300}}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const V p = expected(c.dx, c.k);
    const int N = int(p.size());

    // The tridiagonal road of the driver.
    assemble(c.dx, c.k);
    PRES_SOLVE_CART();
    for (int n = 1; n <= N; ++n) {
      EXPECT_NEAR(BLOCKSTATE.PRES(n), p[n - 1], 1e-9) << "block " << n;
      EXPECT_DOUBLE_EQ(BLOCKSTATE.DPRES(n), BLOCKSTATE.PRES(n) - 2000.0) << "block " << n;
    }

    // The same system as a band of width 3 (x-, centre, x+).
    assemble(c.dx, c.k);
    V band(3 * N), x(N);
    for (int n = 1; n <= N; ++n) {
      band[n - 1] = SOLVER.PCOEF(n, 1);
      band[n - 1 + N] = SOLVER.PCOEF(n, 4);
      band[n - 1 + 2 * N] = SOLVER.PCOEF(n, 7);
    }
    int FLAG = 1;
    BAND_LU_SOLVE(band.data(), x.data(), SOLVER.PRHS.data(), FLAG, N, N, 3);
    for (int n = 1; n <= N; ++n) EXPECT_NEAR(x[n - 1], p[n - 1], 1e-9) << "block " << n;
  }
}

}  // namespace
}  // namespace mrx
