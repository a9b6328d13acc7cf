// The guard of the report values: a finite value that its field cannot hold in a section of the
// contour report or a row of the profile stops the run, naming the file, the field, the record, the
// block and the quantity, with the lines before it written; values that fit are written as before,
// and the time lines (outside the guarded sections) keep their asterisks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"

namespace mrx {
namespace {

/// A line of four blocks (grid type 12), three phases, two components, at step 7 and 12.5 days, with
/// one contour row printing the pressures and one profile row printing pressures and saturations.
struct ReportGuard : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    test::fresh_process();
    test::allocate_fixture({4, 1, 1, 3, 2, 1, 1});
    test::grid(12, 4, 1, 1);
    auto& G = GRID;
    for (int i = 1; i <= 4; ++i) G.DX(i) = 10.0 * i;
    auto& C = COMPONENTS;
    C.NP = 3, C.NC = 2, C.NC1 = 3;
    auto& B = BLOCKSTATE;
    for (int b = 1; b <= 4; ++b) {
      B.PRES(b) = 2500.0 + 100.25 * b;
      B.SAT(b, 1) = 0.5, B.SAT(b, 2) = 0.3, B.SAT(b, 3) = 0.2;
    }
    auto& O = OUTPUTCTL;
    O.NCT = 1, O.NXTCT = 1, O.MCTP(1) = 1;
    O.NPF = 1, O.NXTPF = 1, O.MPFSAT(1) = 1;
    RUNCONTROL.NSTEP = 7;
    RUNCONTROL.TIME = 12.5;
    open_unit(2, "TEST.ECH");
    open_unit(7, "TEST.PRF");
    open_unit(10, "TEST.CON");
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(ReportGuard, ValueTooWideForItsFieldStopsNamingFileRecordBlockAndQuantity) {
  struct Case {
    const char* name;
    double* value;
    double wide;
    void (*report)();
    const char* file;
    std::string lines;  ///< the two lines after the banner
    std::string last;   ///< the last line of the report file
  };
  auto& B = BLOCKSTATE;
  const std::string HEAD =
      " PROGRAM STOPPED AT TIME STEP 7, TIME 12.5000, DUE TO A VALUE TOO WIDE FOR ITS FIELD ";
  const Case CASES[] = {
      {"contour pressure", &B.PRES(3), 123456.0, [] { PRINT_CONTOUR(); }, "TEST.CON",
       HEAD + "F10.4 IN TEST.CON\n RECORD \"PRESSURE (PSIA)\", BLOCK 3 (I,J,K) = (3,1,1): PRES(3) = 123456\n",
       " PRESSURE (PSIA)"},
      {"contour foam factor", &FOAM.FOAMRF(2), 2.5e7,
       [] {
         OUTPUTCTL.MCTP(1) = 0;
         FOAM.IFOAM = 1;
         PRINT_CONTOUR();
       },
       "TEST.CON",
       HEAD + "F10.2 IN TEST.CON\n RECORD \"FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)\", BLOCK 2 (I,J,K) = "
              "(2,1,1): FOAMRF(2) = 25000000\n",
       " FOAM RESISTANCE FACTOR (1.0 MEANS NO FOAM)"},
      {"profile pressure", &B.PRES(2), 1.0e9, [] { PRINT_PROFILE(); }, "TEST.PRF",
       HEAD + "F11.2 IN TEST.PRF\n RECORD \"PRESSURE (PSIA) & SATURATIONS:\", BLOCK 2 (I,J,K) = (2,1,1): "
              "PRES = 1000000000\n",
       "  0.5000E-01     2600.25  0.5000E+00  0.3000E+00  0.2000E+00"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const double kept = *c.value;
    *c.value = c.wide;
    testing::internal::CaptureStdout();
    EXPECT_THROW(c.report(), RunStopped);
    const std::string console = testing::internal::GetCapturedStdout();
    *c.value = kept;
    EXPECT_EQ(console, " ***** ERROR *****\n" + c.lines);
    // The lines written before the value stay in the file, which ends before the value's line.
    flush_all_units();
    const std::vector<std::string> lines = test::read_lines(dir / c.file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last);
    open_unit(7, "TEST.PRF");
    open_unit(10, "TEST.CON");
    OUTPUTCTL.MCTP(1) = 1;
    FOAM.IFOAM = 0;
  }
}

TEST_F(ReportGuard, ValuesThatFitAndTheTimeLinesAreWrittenAsBefore) {
  // 12.5 pore volumes do not fit the F8.6 field of the profile's time line: the time line is no
  // per-block section and does not stop; it writes them in the E form in the same eight columns.
  RUNCONTROL.PVINJ = 12.5;
  BLOCKSTATE.PRES(4) = 99999.9999;  // the widest pressure F10.4 holds
  EXPECT_NO_THROW(PRINT_CONTOUR());
  EXPECT_NO_THROW(PRINT_PROFILE());
  close_all_units();
  const std::vector<std::string> con = test::read_lines(dir / "TEST.CON");
  ASSERT_FALSE(con.empty());
  EXPECT_EQ(con.back(), "  2600.2500 2700.5000 2800.750099999.9999");
  const std::vector<std::string> prf = test::read_lines(dir / "TEST.PRF");
  std::string time_line;
  for (const std::string& l : prf)
    if (l.starts_with(" TIME =")) time_line = l;
  EXPECT_EQ(time_line, " TIME =      12.500 DAYS              (0.12E+02 PV)");
}

}  // namespace
}  // namespace mrx
