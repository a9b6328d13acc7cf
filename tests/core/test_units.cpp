#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::read_file;
using test::write_file;

struct Units : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { close_all_units(); }
  void TearDown() override { close_all_units(); }
};

TEST_F(Units, UnknownFileNeverWrittenKeepsItsContents) {
  write_file(dir / "TEST.RES", "stored\n");
  open_unit(30, "TEST.RES", Status::Unknown);
  close_all_units();
  EXPECT_EQ(read_file(dir / "TEST.RES"), "stored\n");
}

TEST_F(Units, UnknownFileWrittenIsReplaced) {
  write_file(dir / "TEST.ECH", "old contents that are longer\n");
  open_unit(2, "TEST.ECH", Status::Unknown);
  write_line(2, " NEW");
  flush_all_units();
  EXPECT_EQ(read_file(dir / "TEST.ECH"), " NEW\n");
}

TEST_F(Units, ReopeningAConnectedUnitClosesTheOldFile) {
  open_unit(9, "A.TXT");
  write_line(9, "first");
  open_unit(9, "B.TXT");
  write_line(9, "second");
  close_all_units();
  EXPECT_EQ(read_file(dir / "A.TXT"), "first\n");
  EXPECT_EQ(read_file(dir / "B.TXT"), "second\n");
}

// A replacement leaves the file as it was until the commit, which swaps in the whole new contents; a
// unit written since its open goes on after its old lines, a rewound one starts afresh; one never
// committed goes away with its temporary file and leaves the old contents.
TEST_F(Units, ReplacementSwapsTheWholeFileAtTheCommit) {
  write_file(dir / "TEST.STO", "state 0\n");
  open_unit(4, "TEST.STO");
  begin_replacement(4);  // never written since the open: the new contents start empty
  write_line(4, "state 1");
  flush_all_units();
  EXPECT_EQ(read_file(dir / "TEST.STO"), "state 0\n");
  EXPECT_EQ(read_file(dir / "TEST.STO.tmp"), "state 1\n");
  commit_replacement(4);
  EXPECT_EQ(read_file(dir / "TEST.STO"), "state 1\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.STO.tmp"));

  begin_replacement(4);  // goes on after the committed contents
  write_line(4, "state 2");
  commit_replacement(4);
  EXPECT_EQ(read_file(dir / "TEST.STO"), "state 1\nstate 2\n");

  rewind_unit(4);
  begin_replacement(4);
  write_line(4, "state 3");
  flush_all_units();
  EXPECT_EQ(read_file(dir / "TEST.STO"), "state 1\nstate 2\n");
  close_all_units();  // a stop before the commit
  EXPECT_EQ(read_file(dir / "TEST.STO"), "state 1\nstate 2\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.STO.tmp"));
}

TEST_F(Units, UnitWrittenWithoutOpenGoesToFortN) {
  write_line(77, "x");
  close_all_units();
  EXPECT_EQ(read_file(dir / "fort.77"), "x\n");
}

TEST_F(Units, OldFileMustExist) {
  try {
    open_unit(301, "POR", Status::Old);
    FAIL() << "missing file accepted";
  } catch (const RunStopped& s) {
    EXPECT_NE(s.exit_code, 0);
    // Named as the user knows it: the file, not the unit.
    EXPECT_EQ(s.message, " *** INPUT ERROR: FILE POR: FILE DOES NOT EXIST");
  }
}

TEST_F(Units, UnformattedRecordRoundTripsWithLittleEndianMarkers) {
  open_unit(40, "TEST.STO", Status::Unknown, Form::Unformatted);
  const int payload[3] = {123, -1, 7};
  write_record(40, payload, sizeof payload);
  write_record(40, nullptr, 0);
  close_unit(40);
  const std::string bytes = read_file(dir / "TEST.STO");
  ASSERT_EQ(bytes.size(), 4u + 12u + 4u + 8u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x0c\x00\x00\x00", 4));
  EXPECT_EQ(bytes.substr(16, 4), std::string("\x0c\x00\x00\x00", 4));
  open_unit(40, "TEST.STO", Status::Old, Form::Unformatted);
  const auto rec = read_record(40);
  ASSERT_EQ(rec.size(), sizeof payload);
  int back[3];
  std::memcpy(back, rec.data(), sizeof back);
  EXPECT_EQ(back[0], 123);
  EXPECT_EQ(back[1], -1);
  EXPECT_EQ(back[2], 7);
  EXPECT_TRUE(read_record(40).empty());
  EXPECT_THROW(read_record(40), RunStopped);
}

TEST(StopHandler, ExitStatusAndFlush) {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  EXPECT_EQ(run_with_stop_handler([] {}), 0);
  EXPECT_EQ(run_with_stop_handler([] { end_run(); }), 0);
  EXPECT_NE(run_with_stop_handler([] {
              open_unit(2, "TEST.ECH");
              write_line(2, "written before the stop");
              stop_run(" STOPPED");
            }),
            0);
  EXPECT_EQ(read_file(dir / "TEST.ECH"), "written before the stop\n");
}

}  // namespace
}  // namespace mrx
