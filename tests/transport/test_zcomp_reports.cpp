// The fatal checks of ZCOMP: which entry is reported, the exact report on "TEST.ECH", the history
// rewritten before the stop, and the entries that pass at the thresholds. Expected lines follow the
// edit descriptors of the report: I4, I2, E20.10 and E16.6 with five values to a line.
#include <filesystem>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "transport/transport.hpp"
#include "transport/zcomp_fixture.hpp"

namespace mrx {
namespace {

using Lines = std::vector<std::string>;

const std::string BANNER = " ***** ERROR *****";
const std::string STOP_LINE = " (STOP AT SUBROUTINE ZCOMP, MIGHT TRY USING A SMALLER TIME STEP)";

struct ZcompReports : test::ZcompTest {
  /// Runs ZCOMP with the echo and solubility files open. Returns whether it stopped; the echo lines
  /// in `echo`.
  bool run(Lines& echo) {
    open_unit(2, "TEST.ECH");
    open_unit(22, "TEST.SOL");
    test::history_rewrites = 0;
    const int status = run_with_stop_handler([] { ZCOMP(); });  // flushes and closes every unit
    echo = std::filesystem::exists(dir / "TEST.ECH") ? test::read_lines(dir / "TEST.ECH") : Lines{};
    EXPECT_EQ(test::history_rewrites, status != 0 ? 1 : 0);  // rewritten before the stop
    return status != 0;
  }
};

// The report of check 1 for block 12 and component 3 with NC1 = 4: eight lines. Block 5 fails too;
// the last failing block is reported, with the amount at the start of the step, and the rates after
// the floor for components 1 to 3.
TEST_F(ZcompReports, NegativeAmountEightLineReport) {
  row(12, 3);
  auto& B = BLOCKSTATE;
  COMPONENTS.TNKTOL(3) = 0.01;
  B.TNK(5, 3) = -1.0;
  B.TNK(12, 1) = 1.5;
  B.TNK(12, 2) = 2.0;
  B.TNK(12, 3) = -2.5;  // floored at rate 1e-100: still -2.5
  B.TNK(12, 4) = 40.0;
  B.DTNK(12, 1) = 0.25;
  B.DTNK(12, 2) = -0.5;
  B.DTNK(12, 4) = 3.0;
  Lines echo;
  testing::internal::CaptureStdout();
  const bool stopped = run(echo);
  const std::string console = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(stopped);
  const Lines report = {"",
                        BANNER,
                        " TNK(  12, 3) =    -0.2500000000E+01",
                        STOP_LINE,
                        " TNK(I,K)",
                        "     0.150000E+01    0.200000E+01   -0.250000E+01    0.400000E+02",
                        " DTNK(I,K)",
                        "     0.250000E+00   -0.500000E+00    0.100000E-99    0.300000E+01"};
  EXPECT_EQ(echo, report);
  // The console carries the same report: the history rewritten before the stop comes between the
  // report and the stop, which therefore cannot copy it from the echo file.
  std::string expected;
  for (const std::string& line : report) expected += line + "\n";
  EXPECT_EQ(console, expected);
}

TEST_F(ZcompReports, WhichEntryIsReported) {
  struct Case {
    const char* name;
    std::string message;
  };
  const Case CASES[] = {
      {"check 1: components 2 and 3 fail, the run stops at component 2",
       " TNK(   4, 2) =    -0.3000000000E+01"},
      {"check 2: the aqueous amounts under oil dissolution", " TNKW(   2, 1) =    -0.1000000000E+01"},
      {"check 4: (7,1) and (3,2) fail, the last pair in component order",
       " Z(   3 ,  2) =    -0.2004008016E-02"},
  };
  for (int n = 0; n < 3; ++n) {
    const Case& c = CASES[n];
    SCOPED_TRACE(c.name);
    row(7, 2);
    auto& B = BLOCKSTATE;
    auto& A = AQUEOUS;
    if (n == 0) {
      COMPONENTS.TNKTOL(2) = COMPONENTS.TNKTOL(3) = 0.01;
      B.TNK(4, 2) = -3.0;
      B.TNK(6, 3) = -3.0;
    } else if (n == 1) {
      A.IFOSW = 1;
      COMPONENTS.TNKTOL(1) = 0.01;
      A.TNKW(2, 1) = -1.0;
      for (int i = 1; i <= 7; ++i) A.TNKW(i, 3) = 1.0;
    } else {
      B.TNK(7, 1) = -0.01;
      B.TNK(3, 2) = -0.002;
    }
    Lines echo;
    ASSERT_TRUE(run(echo));
    ASSERT_GE(echo.size(), 4u);
    EXPECT_EQ(echo[2], c.message);
    if (n == 1) {
      ASSERT_EQ(echo.size(), 8u);
      EXPECT_EQ(echo[6], " DTNKW(I,K)");
    } else if (n == 2) {
      EXPECT_EQ(echo.size(), 6u);  // one row block, after the update: TNK(3, 1..3)
    }
  }
}

// Check 3 with NC1 = 7 (a line of five values and a line of two), and a block number too wide for its
// I4 field, which the message prints in full.
TEST_F(ZcompReports, HydrocarbonTotalReports) {
  row(2, 6);
  auto& B = BLOCKSTATE;
  // Over half a day the floor of the empty components 2..6 would need 2e-10 per day: they take the
  // rate 1e-100 and end at 5e-101, so H is -5e-11 to rounding.
  RUNCONTROL.DT = 0.5;
  B.TNK(2, 1) = -5e-11;
  for (int k = 2; k <= 6; ++k) B.TNK(2, k) = 0.0;
  B.TNK(2, 7) = 2.0;
  Lines echo;
  ASSERT_TRUE(run(echo));
  EXPECT_EQ(echo, (Lines{"", BANNER, " TOTAL HYDROCARBON MOLES AT BLOCK    2 =    -0.5000000000E-10",
                         STOP_LINE, " TNK(I,K)",
                         "    -0.500000E-10    0.500000-100    0.500000-100    0.500000-100    0.500000-100",
                         "     0.500000-100    0.200000E+01"}));

  row(10000, 1);
  BLOCKSTATE.TNK(10000, 1) = -5e-11;
  ASSERT_TRUE(run(echo));
  ASSERT_GE(echo.size(), 3u);
  EXPECT_EQ(echo[2], " TOTAL HYDROCARBON MOLES AT BLOCK 10000 =    -0.5000000000E-10");
}

TEST_F(ZcompReports, ThresholdsThatPass) {
  struct Case {
    const char* name;
    int NC;
    std::vector<double> tnk;  // block 1
    double tnktol;            // of component 1
    bool stops;
  };
  const Case CASES[] = {
      {"an amount of exactly -TNKTOL", 2, {-0.01, 100.0}, 0.01, false},
      {"an amount just below -TNKTOL", 2, {-0.0100001, 100.0}, 0.01, true},
      {"a tolerance of 1e-10 never tests", 2, {-5.0, 6000.0}, 1e-10, false},
      {"a total of exactly 1e-10", 1, {1e-10}, 0.0, false},
      {"a total of exactly -1e-10", 1, {-1e-10}, 0.0, false},
      {"a total of -1e-9", 1, {-1e-9}, 0.0, false},
      {"a total of -5e-11", 1, {-5e-11}, 0.0, true},
      {"a mole fraction of -0.001 (64-bit)", 3, {-0.001, 0.001, 1.0}, 0.0, false},
      {"a mole fraction below -0.001, above its single-precision value",
       3,
       {-0.00100000002, 0.00100000002, 1.0},
       0.0,
       false},
      {"a mole fraction below the single-precision -0.001",
       3,
       {-0.00100000005, 0.00100000005, 1.0},
       0.0,
       true},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    row(2, c.NC);
    for (int k = 1; k <= c.NC; ++k) BLOCKSTATE.TNK(1, k) = c.tnk[k - 1];
    COMPONENTS.TNKTOL(1) = c.tnktol;
    Lines echo;
    EXPECT_EQ(run(echo), c.stops);
  }
}

// Gas solubility: check 2 does not run, even with oil dissolution on; every negative aqueous amount,
// water included, is set to 0 with its warning, components outside, blocks inside.
TEST_F(ZcompReports, AqueousWarningsInsteadOfCheck2) {
  row(3, 2);
  auto& A = AQUEOUS;
  A.IFOSW = 1;
  A.ISOLU = 1;
  COMPONENTS.TNKTOL(1) = COMPONENTS.TNKTOL(3) = 0.01;
  for (int i = 1; i <= 3; ++i) A.TNKW(i, 3) = 2.0;
  A.TNKW(3, 1) = -1.0;
  A.TNKW(2, 1) = -1.0;
  A.DTNKW(1, 3) = -3.0;
  Lines echo;
  EXPECT_FALSE(run(echo));
  EXPECT_TRUE(echo.empty());
  EXPECT_EQ(test::read_lines(dir / "TEST.SOL"),
            (Lines{" WARNING at sub ZCOMP called by HENRY ====", " TNKW at cell   2 componet  1 < zero",
                   " WARNING at sub ZCOMP called by HENRY ====", " TNKW at cell   3 componet  1 < zero",
                   " WARNING at sub ZCOMP called by HENRY ====", " TNKW at cell   1 componet  3 < zero"}));
  EXPECT_EQ(A.TNKW(2, 1), 0.0);
  EXPECT_EQ(A.TNKW(1, 3), 0.0);
  EXPECT_EQ(BLOCKSTATE.TNK(1, 3), 0.0);
  EXPECT_DOUBLE_EQ(BALANCE.clip_moles(1), 2.0);
  EXPECT_DOUBLE_EQ(BALANCE.clip_moles(3), 1.0);
}

}  // namespace
}  // namespace mrx
