// The main program on a deck: the start-up runs up to the first routine not built yet, which it names,
// and stops with a non-zero exit after opening every result file; the checks of the static options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

const char* const RESULT_FILES[] = {"TEST.ECH", "TEST.RES", "TEST.STO", "TEST.PRF", "TEST.TAB", "TEST.HIS",
                                    "TEST.CON", "TEST.ERR", "TEST.CPU", "TEST.MES", "TEST.DET", "TEST.IFO",
                                    "TEST.SOL", "TEST.TRP", "TEST.DBG", "TEST.FLA", "TEST.NIT", "TEST.NUM",
                                    "TEST.TIM", "TEST.RER", "TEST.RPM"};
const char* const S3GRAPH_FILES[] = {"TEST.S3ECH", "TEST.S3TAB", "TEST.S3HIS", "TEST.S3PERM"};

TEST(MainRun, StopsAtTheFirstRoutineNotBuiltAfterOpeningTheResultFiles) {
  test::TempDir dir;
  test::copy_deck("start", dir.path);
  test::write_file(dir / "TEST.RES", "stored state\n");
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  // The deck ends after the dimension section: the component reader runs out of lines.
  EXPECT_EQ(r.console, " *** INPUT ERROR: FILE INPUT.DAT, LINE 41: END OF FILE WHILE SKIPPING A LINE\n");
  // Every result file is open before the component reader; no header is due before it, and the
  // component reader's banner opens the echo file.
  for (const char* name : RESULT_FILES) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir / name));
    if (std::string(name) == "TEST.ECH") {
      EXPECT_EQ(test::read_lines(dir / name).at(0), " " + std::string(70, '*'));
    } else if (std::string(name) != "TEST.RES") {
      EXPECT_EQ(test::read_file(dir / name), "");
    }
  }
  EXPECT_EQ(test::read_file(dir / "TEST.RES"), "stored state\n");
  for (const char* name : S3GRAPH_FILES) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_FALSE(fs::exists(dir / "TEST.CPUTIME"));
}

TEST(MainRun, PostProcessorFilesGetTheirFirstRecordBeforeTheComponentReader) {
  test::TempDir dir;
  test::copy_deck("start_s3graph", dir.path);
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.console, " *** INPUT ERROR: FILE INPUT.DAT, LINE 41: END OF FILE WHILE SKIPPING A LINE\n");
  const std::string record("\x04\x00\x00\x00\x7b\x00\x00\x00\x04\x00\x00\x00", 12);
  for (const char* name : S3GRAPH_FILES) EXPECT_EQ(test::read_file(dir / name), record) << name;
}

TEST(MainRun, ExampleDeckReadsItsStaticSectionsAndStopsAtTheFirstGridRoutine) {
  test::TempDir dir;
  for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / "examples" / "example"))
    fs::copy_file(e.path(), dir / e.path().filename().string());
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  // Components, output control and the reservoir section are read; the grid connectivity comes next.
  EXPECT_EQ(r.console, " *** NEIGHBOURS_CART IS NOT BUILT IN THIS VERSION *** \n");
  const auto echo = test::read_lines(dir / "TEST.ECH");
  ASSERT_FALSE(echo.empty());
  EXPECT_EQ(echo.at(0), " " + std::string(70, '*'));
  // The echo file records the stop as well.
  EXPECT_EQ(echo.back(), " *** NEIGHBOURS_CART IS NOT BUILT IN THIS VERSION *** ");
  for (const char* name : RESULT_FILES) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST(MainRun, MissingDeckStopsNonZero) {
  test::TempDir dir;
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
}

struct StaticOptions : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override {
    test::fresh_process();
    open_unit(2, "TEST.ECH");
  }
  void TearDown() override { test::fresh_process(); }
  /// The echo-file lines of a refused deck (none when it is accepted).
  std::vector<std::string> refused(int igeom_dim) {
    try {
      check_static_options(igeom_dim);
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
      flush_all_units();
      return test::read_lines(dir / "TEST.ECH");
    }
    return {};
  }
};

TEST_F(StaticOptions, GridTypesOfBothSectionsMustAgree) {
  GRID.IGEOM = 31;
  EXPECT_EQ(refused(0), std::vector<std::string>{});   // no grid type in the dimension section
  EXPECT_EQ(refused(31), std::vector<std::string>{});  // the same in both
  GRID.IGEOM = 21;
  EXPECT_EQ(refused(31),
            (std::vector<std::string>{
                " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
                " IGEOM = 21 OF THE RESERVOIR SECTION DIFFERS FROM IGEOM = 31 OF THE DIMENSION SECTION"}));
}

TEST_F(StaticOptions, StoreNeedsAStoreFrequency) {
  RUNCONTROL.ISTORE = 1;
  RUNCONTROL.NSTSKIP = 1;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
  RUNCONTROL.ISTORE = 0;
  RUNCONTROL.NSTSKIP = 0;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
  RUNCONTROL.ISTORE = 1;
  EXPECT_EQ(refused(0), (std::vector<std::string>{
                            " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
                            " NSTSKIP = 0 WITH ISTORE = 1: THE STORE FREQUENCY MUST BE AT LEAST 1"}));
}

}  // namespace
}  // namespace mrx
