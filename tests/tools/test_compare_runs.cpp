// tools/compare_runs.sh on a deck directory that also holds a subdirectory (the his_csv/ that
// tools/his_to_csv.py writes beside a deck): the result files of the runs are compared and the
// subdirectory is left out, whether the two builds agree or a result file differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

struct CompareRuns : ::testing::Test {
  test::TempDir dir;
  fs::path deck = dir / "deck";

  void SetUp() override {
    // A one-block deck of some 150 steps: three runs take well under a second.
    fs::create_directories(deck / "his_csv");
    test::copy_deck("one_block_depletion", deck);
    test::write_file(deck / "his_csv" / "WATER_DATA.csv", "TIME(DAYS),TIME(PV)\n0.0,0.0\n");
  }
  /// The script with `base` and `next` as the two builds, on the deck, one deck at a time.
  test::RunResult compare(const std::string& base, const std::string& next) const {
    return test::run_command("COMPARE_DIR='" + (dir / "runs").string() + "' COMPARE_JOBS=1 bash '" +
                             MRX_SOURCE_DIR + "/tools/compare_runs.sh' '" + base + "' '" + next + "' '" +
                             deck.string() + "' 2>&1");
  }
};

TEST_F(CompareRuns, TheSameBuildTwiceIsTheSameBesideASubdirectory) {
  const test::RunResult r = compare(MRX_BINARY, MRX_BINARY);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find("-deck: same ("), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("Traceback"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("his_csv"), std::string::npos) << r.console;
}

TEST_F(CompareRuns, AResultFileThatDiffersIsNamedBesideASubdirectory) {
  // A "new build" whose table report ends with one more line than the base's.
  const fs::path next = dir / "next_mrx.sh";
  test::write_file(next, std::string("#!/bin/sh\n'") + MRX_BINARY +
                             "'\nstatus=$?\necho ' ONE MORE LINE' >> TEST.TAB\nexit $status\n");
  fs::permissions(next, fs::perms::owner_all, fs::perm_options::add);
  const test::RunResult r = compare(MRX_BINARY, next.string());
  EXPECT_EQ(r.exit_code, 1) << r.console;
  EXPECT_NE(r.console.find("-deck: DIFFERENT"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("TEST.TAB: "), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("Traceback"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("his_csv"), std::string::npos) << r.console;
}

}  // namespace
}  // namespace mrx
