// The iterative solve through the pressure-solve driver: a homogeneous slab with two wells and a
// one-dimensional column, each assembled by PRES_EQ_CART, give the pressures of the direct solve by
// every method, preconditioner and order; the console texts of the package; the solves that stop the
// run and those that are counted; no solve allocates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "csr_systems.hpp"
#include "iter_fixture.hpp"
#include "pressure/pressure.hpp"
#include "solvers/solvers.hpp"
#include "support/allocation_counter.hpp"
#include "water_fixture.hpp"

namespace mrx {
namespace {

using test::Dense;
using test::Settings;
using test::Vec;

constexpr double XI = 3.467;  // water molar density [lb-mole/ft3]
constexpr double MU = 0.7;    // water viscosity [cp]

struct IterSolve : test::IterTest {
  Vec p_old;

  /// A homogeneous grid of slightly compressible water between a rate injector of 400 ft3/day in
  /// block 1 and a producer at 2500 psia in the last block, its transmissibilities from TRANS_SETUP.
  void reservoir(int nx, int ny, int nz, const Settings& s) {
    g = {nx, ny, nz};
    const int NB = g.N();
    test::allocate_run(
        {.NXM = nx, .NYM = ny, .NZM = nz, .NPM = 1, .NCM = 1, .NWM = 2, .MAXNZM = 2 * ny * nz + 1});
    test::set_grid(test::igeom_of(nx, ny, nz), nx, ny, nz);
    settings(s);
    auto& G = GRID;
    RUNCONTROL.ISTART = 1;
    RUNCONTROL.DT = 2.0;
    G.PF = 3000.0;
    for (int n = 1; n <= NB; ++n) {
      G.DXB(n) = 200.0;
      G.DYB(n) = 150.0;
      G.DZB(n) = 20.0;
      G.PERMX(n) = G.PERMY(n) = 80.0;
      G.PERMZ(n) = 8.0;
      G.POR(n) = 0.2;
      G.CF(n) = 4e-6;
      BLOCKSTATE.PRES(n) = 3000.0 + 0.5 * n;
    }
    NEIGHBOURS_CART();
    TRANS_SETUP();
    test::water_everywhere(XI, MU);
    for (int n = 1; n <= NB; ++n) BLOCKSTATE.DVTDP(n) = -3e-6 * BLOCKSTATE.PV(n);  // water, 3E-6 1/psi
    test::injector_and_producer(1, NB, 400.0, XI, 20.0, 2500.0);
    p_old = pressures(NB);
  }

  /// The system of the state, with the old pressures.
  void assemble() {
    for (int n = 1; n <= g.N(); ++n) BLOCKSTATE.PRES(n) = p_old[n - 1];
    PRES_EQ_CART();
  }
};

TEST_F(IterSolve, EveryRoadGivesTheDirectAnswer) {
  struct Grid {
    const char* name;
    int nx, ny, nz, direct;
  };
  const Grid GRIDS[] = {{"slab", 4, 3, 2, 2}, {"column", 1, 1, 6, 1}};
  const double ZETAIT = 1e-10;
  for (const Grid& gr : GRIDS) {
    reservoir(gr.nx, gr.ny, gr.nz, {.IPRESS = gr.direct});
    assemble();
    const Dense A = dense();
    const Vec b = rhs(g.N());
    // |x - x_direct| <= |A^-1| |b - A x| in the max norm, A^-1 by columns.
    double inverse_norm = 0.0;
    {
      Dense inv(g.N());
      for (int j = 0; j < g.N(); ++j) {
        Vec e(g.N(), 0.0);
        e[j] = 1.0;
        inv[j] = test::dense_solve(A, e);  // column j
      }
      for (int i = 0; i < g.N(); ++i) {
        double row = 0.0;
        for (int j = 0; j < g.N(); ++j) row += std::fabs(inv[j][i]);
        inverse_norm = std::max(inverse_norm, row);
      }
    }
    PRES_SOLVE_CART();
    const Vec direct = pressures(g.N());
    ASSERT_GT(test::max_abs_diff(direct, p_old), 10.0) << "the wells move the pressures";

    for (int ipress = 3; ipress <= 5; ++ipress)
      for (int iprec = 1; iprec <= 4; ++iprec)
        for (int methsl = 1; methsl <= 3; ++methsl) {
          SCOPED_TRACE(std::string(gr.name) + " IPRESS " + std::to_string(ipress) + " IPREC " +
                       std::to_string(iprec) + " METHSL " + std::to_string(methsl));
          settings({.IPRESS = ipress,
                    .IPREC = iprec,
                    .METHSL = methsl,
                    .OMEGA = 0.9,
                    .ITMAX = 500,
                    .ZETAIT = ZETAIT});
          assemble();
          PRES_SOLVE_CART();
          const Vec p = pressures(g.N());
          const Vec ap = test::multiply(A, p);
          double res = 0.0, bmax = 0.0;
          for (int n = 0; n < g.N(); ++n) {
            res = std::max(res, std::fabs(b[n] - ap[n]));
            bmax = std::max(bmax, std::fabs(b[n]));
          }
          // The stopping test holds the transformed residual below ZETAIT relative to b^; the
          // preconditioner's scaling of the residual is far below 1000 on these systems.
          EXPECT_LT(res, 1e3 * ZETAIT * bmax * std::sqrt(double(g.N())));
          EXPECT_LT(test::max_abs_diff(p, direct), inverse_norm * res + 1e-9);
          EXPECT_LT(test::max_abs_diff(p, direct), 1e-4);
          for (int n = 1; n <= g.N(); ++n) EXPECT_EQ(BLOCKSTATE.DPRES(n), p[n - 1] - p_old[n - 1]);
          EXPECT_EQ(SOLVER.iter_unconverged + SOLVER.iter_breakdowns + SOLVER.iter_stagnations, 0);
        }
  }
}

TEST_F(IterSolve, NoSolveAllocates) {
  for (int ipress = 3; ipress <= 6; ++ipress)
    for (int iprec = 1; iprec <= 4; ++iprec) {
      SCOPED_TRACE("IPRESS " + std::to_string(ipress) + " IPREC " + std::to_string(iprec));
      reservoir(3, 2, 2, {.IPRESS = ipress, .IPREC = iprec, .METHSL = 1 + iprec % 3, .IDGTS = 0, .NS1 = 3});
      assemble();
      allocations = 0;
      counting = true;
      PRES_SOLVE_CART();
      counting = false;
      EXPECT_EQ(allocations, 0);
    }
}

TEST_F(IterSolve, NoSolveCodeLeavesThePressures) {
  reservoir(3, 2, 2, {.IPRESS = 6, .LEVLIT = 5});
  assemble();
  EXPECT_EQ(console_of([] { PRES_SOLVE_CART(); }), "");
  EXPECT_EQ(pressures(g.N()), p_old);
  for (int n = 1; n <= g.N(); ++n) EXPECT_EQ(BLOCKSTATE.DPRES(n), 0.0);
}

// One block, 2 p = 4 from p = 0: one BCG step gives p = 2 with a zero residual.
TEST_F(IterSolve, ConsoleTextsOfTheSolve) {
  const std::string stars = " " + std::string(60, '*');
  const auto line = [](const std::string& s) { return s + "\n"; };
  const auto echo = [&](const char* title, int nitlin, const char* zeta, const char* digit) {
    return line("") + line(std::string("     ") + title) + line("") +
           line("          IPARM(1) =" + std::string(15 - std::to_string(nitlin).size(), ' ') +
                std::to_string(nitlin) + "    (ITMAX )") +
           line("          IPARM(2) =              3    (LEVEL )") +
           line("          IPARM(3) =              6    (NOUT  )") +
           line("          IPARM(4) =              0    (IDGTS )") +
           line("          IPARM(5) =              5    (NS1   )") +
           line("          IPARM(6) =        1000000    (NS2   )") +
           line(std::string("          RPARM(1) = ") + zeta + "    (ZETA  )") +
           line("          RPARM(2) = 0.00000000E+00    (TIMIT )") +
           line(std::string("          RPARM(3) = ") + digit + "    (DIGIT1)") +
           line(std::string("          RPARM(4) = ") + digit + "    (DIGIT2)");
  };
  // The tolerance 1.0E-14 is below 500 SRELPR = 1.11E-13: the warning, then the raised tolerance.
  const std::string expect =
      line("") + line("") + line(stars) +
      line(" " + std::string(16, '*') + " W A R N I N G    E R R O R " + std::string(16, '*')) + line(stars) +
      line("") + line(" ROUTINE ECHALL") + line(" ZETA TOO SMALL" + std::string(66, ' ')) +
      line(" RPARM(1) = 0.100E-13 (ZETA)") + line(" A VALUE THIS SMALL MAY HINDER CONVERGENCE") +
      line(" SINCE MACHINE PRECISION SRELPR =  0.222E-15") + line(" ZETA RESET TO  0.111E-12") + line("") +
      line(stars) + line("") + echo("INITIAL ITERATIVE PARAMETERS", 100, "0.10000000E-13", "0.00000000E+00") +
      line(" BCG   ") + line("") + line("     INTERMEDIATE OUTPUT AFTER EACH ITERATION") + line("") +
      line(" ITERATION   CONVERGENCE") + line("                TEST") + line("") +
      line("       0     0.10000E+01") + line("       1     0.00000E+00") +
      // BCG returns the residual norm 0; both figures are then -log10(2^-52) = 15.6535597745.
      echo("FINAL ITERATIVE PARAMETERS", 1, "0.00000000E+00", "0.15653560E+02");

  grid(1, 1, 1, {.IPRESS = 3, .IPREC = 1, .ITMAX = 100, .LEVLIT = 3, .IDGTS = 0, .ZETAIT = 1e-14});
  system([](int, int j) { return j == 4 ? 2.0 : 0.0; }, [](int) { return 4.0; }, [](int) { return 0.0; });
  EXPECT_EQ(console_of([&] { ITER_SOLVE(1, 1); }), expect);
  EXPECT_EQ(BLOCKSTATE.PRES(1), 2.0);

  // The tolerance exactly at the floor is taken without a warning.
  settings({.IPRESS = 3, .LEVLIT = 1, .ZETAIT = 500 * std::ldexp(1.0, -52)});
  EXPECT_EQ(console_of([&] { ITER_SOLVE(1, 1); }), "");

  // Level 5: the iterate at every test, five to a line; from p = 1 the relative residual is 0.5.
  settings({.IPRESS = 4, .LEVLIT = 5});
  BLOCKSTATE.PRES(1) = 1.0;
  const std::string out = console_of([&] { ITER_SOLVE(1, 2); });
  EXPECT_NE(out.find(line("       0     0.50000E+00") + line("") +
                     line("   ESTIMATE OF SOLUTION AT ITERATION     0") + line("     1.000000    ") +
                     line("") + line("") + line("") + line("       1     0.00000E+00")),
            std::string::npos)
      << out;

  // Silent package: not even the fatal message of ORTHOMIN on a zero matrix (A r = 0).
  settings({.IPRESS = 5, .LEVLIT = -1});
  SOLVER.PCOEF(1, 4) = 0.0;
  EXPECT_EQ(console_of([&] { ITER_SOLVE(1, 3); }), "");
  EXPECT_EQ(SOLVER.iter_breakdowns, 1);
}

TEST_F(IterSolve, FailedSolvesStopOrAreCounted) {
  const auto stopped = [&](const std::function<void()>& body, std::string& console) {
    open_unit(2, "TEST.ECH");
    set_stop_echo_unit(2);
    int status = 0;
    console = console_of([&] { status = run_with_stop_handler(body); });
    EXPECT_NE(status, 0);
    return test::read_lines(dir / "TEST.ECH");
  };

  // A zero diagonal with the Jacobi preconditioner: nothing is solved, and the run stops.
  reservoir(3, 2, 2, {.IPRESS = 4, .IPREC = 2});
  RUNCONTROL.NSTEP = 4;
  RUNCONTROL.TIME = 12.5;
  assemble();
  SOLVER.PCOEF(5, 4) = 0.0;
  std::string console;
  const std::vector<std::string> block = {
      " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE ITER_SOLVE DUE TO",
      " ZERO PIVOT IN FACTOR: THE PRESSURE EQUATION IS NOT SOLVED",
      "     METHOD      IPREC       STEP    TIME(DAYS)", "       BCGS          2          5  0.125000E+02"};
  EXPECT_EQ(stopped([] { PRES_SOLVE_CART(); }, console), block);
  std::string tail;
  for (const std::string& l : block) tail += l + "\n";
  EXPECT_NE(console.find(" ROUTINE PREP  \n ZERO PIVOT IN FACTOR"), std::string::npos) << console;
  EXPECT_TRUE(console.ends_with(" PREP line 37\n" + tail)) << console;

  // A NaN in the right-hand side. The banded solve gives pressures that are not numbers, and the driver
  // stops, its block on the console. The iterative solves find a residual that is not a number at their
  // first stopping test: a breakdown there, counted, and the solve ends with the old pressures.
  reservoir(3, 2, 2, {.IPRESS = 2});
  assemble();
  SOLVER.PRHS(3) = std::numeric_limits<double>::quiet_NaN();
  {
    const std::vector<std::string> echo = stopped([] { PRES_SOLVE_CART(); }, console);
    ASSERT_GE(echo.size(), 3u);
    EXPECT_EQ(echo[1], " PROGRAM STOPPED IN SUBROUTINE PRES_SOLVE_CART DUE TO");
    EXPECT_EQ(echo[2], " A NON-FINITE PRESSURE");
    EXPECT_NE(console.find(" PROGRAM STOPPED IN SUBROUTINE PRES_SOLVE_CART DUE TO\n A NON-FINITE PRESSURE\n"),
              std::string::npos)
        << console;
  }
  const char* const ITERATION_ROUTINE[3] = {"ITBCG ", "ITBCGS", "ITOMIN"};
  for (int ipress = 3; ipress <= 5; ++ipress) {
    SCOPED_TRACE("IPRESS " + std::to_string(ipress));
    reservoir(3, 2, 2, {.IPRESS = ipress, .IPREC = 3, .ITMAX = 5, .LEVLIT = 1});
    assemble();
    SOLVER.PRHS(3) = std::numeric_limits<double>::quiet_NaN();
    console = console_of([] { PRES_SOLVE_CART(); });
    EXPECT_NE(console.find(" ROUTINE " + std::string(ITERATION_ROUTINE[ipress - 3]) +
                           "\n ACCELERATION ALGORITHM BREAKS DOWN"),
              std::string::npos)
        << console;
    EXPECT_EQ(SOLVER.IPARM(1), 0);
    EXPECT_EQ(SOLVER.iter_breakdowns, 1);
    EXPECT_EQ(SOLVER.last_ier, -2);
    EXPECT_EQ(pressures(g.N()), p_old);
  }

  // The iteration limit: the solve ends with its iterate, and the end of the run names the count; with
  // the solves carried on, also how many of them converged.
  reservoir(3, 2, 2, {.IPRESS = 3, .IPREC = 4, .ITMAX = 1});
  open_unit(2, "TEST.ECH");
  EXPECT_EQ(console_of([] { write_iter_failure_counts(); }), "");
  for (int step = 0; step < 2; ++step) {
    assemble();
    PRES_SOLVE_CART();
  }
  EXPECT_GT(test::max_abs_diff(pressures(g.N()), p_old), 1.0);
  const std::string summary =
      " *** ITERATIVE PRESSURE SOLVES NOT CONVERGED:     2 AT ITMAX,     0 BROKEN DOWN,     0 GONE TO SLEEP "
      "***";
  EXPECT_EQ(console_of([] { write_iter_failure_counts(); }), summary + "\n");
  close_unit(2);
  EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), std::vector<std::string>{summary});

  // Carried on beyond ITMAX, as a run does, the same solve converges.
  reservoir(3, 2, 2, {.IPRESS = 3, .IPREC = 4, .ITMAX = 1});
  SOLVER.carry_on_factor = 10;
  open_unit(2, "TEST.ECH");
  assemble();
  PRES_SOLVE_CART();
  EXPECT_EQ(SOLVER.last_ier, 0);
  EXPECT_GT(SOLVER.last_iterations, 1);
  const std::vector<std::string> carried = {
      " *** ITERATIVE PRESSURE SOLVES NOT CONVERGED:     1 AT ITMAX,     0 BROKEN DOWN,     0 GONE TO SLEEP "
      "***",
      " *** CARRIED ON BEYOND ITMAX:     1 CONVERGED,     0 NOT CONVERGED IN 10 TIMES ITMAX ***"};
  EXPECT_EQ(console_of([] { write_iter_failure_counts(); }), carried[0] + "\n" + carried[1] + "\n");
  close_unit(2);
  EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), carried);
}

/// A 10 x 8 x 6 corner-point pressure system (x fastest): nonsymmetric couplings of -(1 +- 0.3) per face
/// and an accumulation term acc on the diagonal, b = A x* for pressures x* near 3000 psia.
struct CornerPointSystem {
  static constexpr int NX = 10, NY = 8, NZ = 6, N = NX * NY * NZ;
  Dense A = Dense(N, Vec(N, 0.0));
  Vec b, x_true, old;
  // INBR column of each face direction and its PCOEF column in the two layouts.
  static constexpr int inbr[6] = {5, 6, 1, 2, 3, 4};      // x-, x+, y-, y+, z-, z+
  static constexpr int g50_col[6] = {3, 5, 2, 6, 1, 7};   // z-, y-, x-, centre, x+, y+, z+
  static constexpr int cart_col[6] = {1, 7, 3, 5, 2, 6};  // x-, z-, y-, centre, y+, z+, x+
  static int solver_row(int c) {
    const int I = (c - 1) % NX + 1, J = ((c - 1) / NX) % NY + 1, K = (c - 1) / (NX * NY) + 1;
    return J + (K - 1) * NY + (I - 1) * NY * NZ;
  }
  explicit CornerPointSystem(double acc) {
    test::corner_point_neighbours(NX, NY, NZ);
    for (int c = 1; c <= N; ++c) {
      double off = 0;
      for (int d = 0; d < 6; ++d)
        if (const int nb = GRID.INBR(c, inbr[d]); nb > 0) {
          A[c - 1][nb - 1] = -(1.0 + 0.3 * std::sin(c + 5.0 * d));
          off -= A[c - 1][nb - 1];
        }
      A[c - 1][c - 1] = off + acc;
      x_true.push_back(3000.0 + 20.0 * std::sin(0.1 * c));
      old.push_back(2990.0 + 0.01 * c);
    }
    b = test::multiply(A, x_true);
  }
  /// PCOEF, PRHS and PRES of the corner-point compressed-row driver (rows in cell order).
  void load_g50() const {
    for (int c = 1; c <= N; ++c) {
      for (int j = 1; j <= 7; ++j) SOLVER.PCOEF(c, j) = 0.0;
      SOLVER.PCOEF(c, 4) = A[c - 1][c - 1];
      for (int d = 0; d < 6; ++d)
        if (const int nb = GRID.INBR(c, inbr[d]); nb > 0) SOLVER.PCOEF(c, g50_col[d]) = A[c - 1][nb - 1];
      SOLVER.PRHS(c) = b[c - 1];
      BLOCKSTATE.PRES(c) = old[c - 1];
    }
  }
  /// The same system for the seven-diagonal solves: rows in the solver order, Cartesian columns.
  void load_cart() const {
    for (int c = 1; c <= N; ++c) {
      const int r = solver_row(c);
      for (int j = 1; j <= int(SOLVER.PCOEF.extent(2)); ++j) SOLVER.PCOEF(r, j) = 0.0;
      SOLVER.PCOEF(r, 4) = A[c - 1][c - 1];
      for (int d = 0; d < 6; ++d)
        if (const int nb = GRID.INBR(c, inbr[d]); nb > 0) SOLVER.PCOEF(r, cart_col[d]) = A[c - 1][nb - 1];
      SOLVER.PRHS(r) = b[c - 1];
      BLOCKSTATE.PRES(r) = old[c - 1];
    }
  }
};

TEST(CompressedRowRoads, CornerPointSystemByEveryRoad) {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  using CP = CornerPointSystem;
  // Each row exceeds its couplings by acc = 0.05: |A^-1| (max norm) is at most 1 / acc = 20.
  {
    const double acc = 0.05;
    test::allocate_run({.NXM = CP::NX, .NYM = CP::NY, .NZM = CP::NZ, .MAXNZM = 2 * CP::NY * CP::NZ + 1});
    test::set_grid(50, CP::NX, CP::NY, CP::NZ);
    CPGRID.NXYCP = CP::NX * CP::NY;
    const CP sys(acc);
    SOLVER.IPRESS = 1;
    CSR_SETUP_G50();
    const Vec direct = test::dense_solve(sys.A, sys.b);

    // The compressed-row driver, twice: neither solve allocates, the second repeats the first.
    Vec csr;
    for (int call = 0; call < 2; ++call) {
      sys.load_g50();
      allocations = 0;
      counting = true;
      PRES_SOLVE_G50();
      counting = false;
      EXPECT_EQ(allocations, 0);
      const Vec p = test::IterTest::pressures(CP::N);
      for (int c = 1; c <= CP::N; ++c) EXPECT_EQ(BLOCKSTATE.DPRES(c), p[c - 1] - sys.old[c - 1]);
      if (call == 1) {
        EXPECT_EQ(p, csr);
      }
      csr = p;
    }
    EXPECT_EQ(SOLVER.bicgstab_unconverged, 0);
    // The preconditioned residual ends at 1e-10 of the initial residual (of order |b|, about 3e3); with
    // |M| about 16 and |A^-1| at most 20 the error stays within 20 16 1e-10 3e3 = 1e-4 psi.
    EXPECT_LT(test::max_abs_diff(csr, direct), 1e-4);

    // The band (on the three-dimensional Cartesian layout, then permuted) and the iterative package
    // (grid type 50, which permutes itself) on the same equations in the solver order.
    for (const int ipress : {2, 3, 4, 5}) {
      SCOPED_TRACE(ipress);
      GRID.IGEOM = ipress == 2 ? 31 : 50;
      test::IterTest::settings({.IPRESS = ipress, .IPREC = 3, .ITMAX = 2000, .ZETAIT = 1e-13});
      SOLVER.IBW = 2 * CP::NY * CP::NZ + 1;
      sys.load_cart();
      PRES_SOLVE_CART();
      if (ipress == 2) PRES_REORDER_G50();
      const Vec p = test::IterTest::pressures(CP::N);
      EXPECT_LT(test::max_abs_diff(p, csr), 2e-4);
      if (ipress == 2) {  // elimination: condition at most 16 / acc, rounding 1e-16 of 3000 psia
        EXPECT_LT(test::max_abs_diff(p, direct), 1e-9);
      }
    }
  }
}

TEST(GmresCrStorage, OnlyTheFirstSolveObtainsStorage) {
  test::Csr m = test::random_dominant(60, 5);
  const Vec b(m.n, 1.0);
  Vec x(m.n, 0.0);
  const auto solve = [&] {
    PMGMRES_ILU_CR(m.n, m.nz(), m.ia.data(), m.ja.data(), m.a.data(), x.data(), b.data(), 10, 8, 1e-10,
                   1e-10);
  };
  test::IterTest::console_of(solve);
  std::fill(x.begin(), x.end(), 0.0);
  test::IterTest::console_of([&] {
    allocations = 0;
    counting = true;
    solve();
    counting = false;
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace mrx
