// Whole runs of the bundled example deck: the iterative pressure solve (IPRESS 4) gives the pressures
// of the banded direct solve (IPRESS 2) after the first step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The example deck with its first TABLE time at the end of the first step (1 day, the first step of
/// the first segment) and the run ended there, solved by the pressure road given.
std::vector<test::PressureReport> first_step_pressures(const std::string& ipress_record) {
  test::TempDir dir;
  test::prepare_example_deck(dir.path,
                             {{"   100.0  1  1  0  1  0  0  1", "     1.0  1  1  0  1  0  0  1"},
                              {"     2     1     1    1.0", ipress_record},
                              {"  365.0    1.0    2    0.0    0.0", "    1.0    1.0    2    0.0    0.0"},
                              {"  730.0    1.0    1    0.0    0.0", "    0.0    0.0    0    0.0    0.0"}});
  const auto r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  return test::read_pressure_reports(dir / "TEST.TAB");
}

TEST(RunPressureRoads, IterativeSolveMatchesTheBandedSolveAfterTheFirstStep) {
  const auto direct = first_step_pressures("     2     1     1    1.0");
  const auto iterative = first_step_pressures("     4     1     1    1.0");
  ASSERT_EQ(direct.size(), 1u);
  ASSERT_EQ(iterative.size(), 1u);
  EXPECT_NEAR(direct[0].days, 1.0, 1e-12);
  EXPECT_NEAR(iterative[0].days, 1.0, 1e-12);
  // Every block of the 10 x 10 x 3 grid, and the first step moved them: the injector column (1,1)
  // rises above the initial 3500 psia, the producer column (10,10) falls below it.
  ASSERT_EQ(direct[0].blocks.size(), 300u);
  ASSERT_EQ(iterative[0].blocks.size(), 300u);
  EXPECT_GT(direct[0].blocks.front(), 3500.0);
  EXPECT_LT(direct[0].blocks[99], 3500.0);

  // Tolerance from the solve's stopping rule. The iterative solve (no preconditioning, IPREC 1) stops
  // once the residual norm is below ZETAIT = 1e-8 of the right-hand side's. The first-step matrix is
  // the accumulation diagonal (pore volume times total compressibility over the step, nearly equal in
  // every block) plus the transmissibility couplings, which only raise its smallest eigenvalue; the
  // right-hand side is about the accumulation times the old pressures. The error of the iterate is
  // then at most about ZETAIT times the pressure norm: 1e-8 of 3500 psia x sqrt(300) blocks, 6e-4 psi
  // in any block, and 1e-8 relative on the pore-volume-weighted average. The limits below allow ten
  // times that for the spread of the accumulation terms, plus the rounding of the printed fields:
  // the average carries ten digits (5e-7 psi each side), a block five (0.05 psi each side).
  const double zeta_bound = 10 * 1e-8;
  const double average = direct[0].average;
  EXPECT_NEAR(iterative[0].average, average, zeta_bound * average + 2 * 5e-7);
  const double block_bound = zeta_bound * 3500.0 * std::sqrt(300.0) + 2 * 0.05;
  for (std::size_t n = 0; n < direct[0].blocks.size(); ++n)
    EXPECT_NEAR(iterative[0].blocks[n], direct[0].blocks[n], block_bound) << "block " << n + 1;
}

}  // namespace
}  // namespace mrx
