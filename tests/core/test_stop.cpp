// What a stop shows: the error block a routine wrote on a file copied to the console once, stop texts
// recorded on the echo file, the place of a refused value, non-printable bytes escaped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::read_file;
using test::write_file;

constexpr int ECHO = 2;
constexpr int MES = 17;

struct Stop : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { close_all_units(); }
  void TearDown() override { close_all_units(); }

  /// Runs body, which must stop the run; returns what it wrote to the console.
  std::string console_of(const std::function<void()>& body) {
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      body();
    } catch (const RunStopped& s) {
      stopped = true;
      EXPECT_NE(s.exit_code, 0);
    }
    flush_all_units();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(stopped) << "the run was not stopped";
    return out;
  }
  std::string file(const char* name) {
    flush_all_units();
    return read_file(dir / name);
  }
};

TEST_F(Stop, ErrorBlockOfAFileGoesToTheConsoleOnce) {
  open_unit(ECHO, "TEST.ECH");
  // An echo line before the banner is no part of the block; a blank line inside it is.
  const auto block = [] {
    write_line(ECHO, "          3");
    write_line(ECHO, " ***** ERROR *****");
    write_line(ECHO, " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO A NEGATIVE NUMBER OF WELLS");
    write_line(ECHO, "");
    write_line(ECHO, "         -1");
  };
  EXPECT_EQ(console_of([&] {
              block();
              stop_run();
            }),
            " ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READRS DUE TO A NEGATIVE NUMBER OF WELLS\n"
            "\n         -1\n");
  EXPECT_EQ(file("TEST.ECH"),
            "          3\n ***** ERROR *****\n PROGRAM STOPPED IN SUBROUTINE READRS DUE TO A "
            "NEGATIVE NUMBER OF WELLS\n\n         -1\n");

  // A routine that writes its block to the console as well, before or after the file: shown once.
  for (const bool console_first : {false, true}) {
    SCOPED_TRACE(console_first ? "console first" : "file first");
    EXPECT_EQ(console_of([&] {
                if (console_first) write_line(CONSOLE, " ***** ERROR *****");
                write_line(ECHO, " ***** ERROR *****");
                write_line(ECHO, " PROGRAM STOPPED IN MAIN DUE TO");
                if (!console_first) write_line(CONSOLE, " ***** ERROR *****");
                write_line(CONSOLE, " PROGRAM STOPPED IN MAIN DUE TO");
                stop_run();
              }),
              " ***** ERROR *****\n PROGRAM STOPPED IN MAIN DUE TO\n");
  }

  // A warning the console showed earlier (the iterative solver's, with no read since) is another block:
  // the error block of the stop still reaches the console.
  EXPECT_EQ(
      console_of([&] {
        write_line(CONSOLE, " **************** W A R N I N G    E R R O R ****************");
        write_line(CONSOLE, " ROUTINE CGS");
        write_line(ECHO, " ***** ERROR *****");
        write_line(ECHO, " PROGRAM STOPPED AT TIME STEP 1, TIME 1: THE PRESSURE SOLVE DID NOT CONVERGE");
        stop_run();
      }),
      " **************** W A R N I N G    E R R O R ****************\n ROUTINE CGS\n"
      " ***** ERROR *****\n PROGRAM STOPPED AT TIME STEP 1, TIME 1: THE PRESSURE SOLVE DID NOT CONVERGE\n");

  // The banners of the house, on any file unit (here the message file of the flash).
  for (const char* banner : {" *****ERROR *****", "***** ERROR *****", " ***** MESSAGE *****"}) {
    SCOPED_TRACE(banner);
    EXPECT_EQ(console_of([&] {
                write_line(MES, "");
                write_line(MES, banner);
                write_line(MES, " FLASH CALCULATION DOES NOT GIVE MEANINGFUL SOLUTION");
                stop_run();
              }),
              std::string(banner) + "\n FLASH CALCULATION DOES NOT GIVE MEANINGFUL SOLUTION\n");
  }
}

TEST_F(Stop, LinesThatAreNoErrorBlockOfTheStopStayOffTheConsole) {
  write_file(dir / "INPUT.DAT", "1\n2\n");
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(ECHO, "TEST.ECH");
  open_unit(8, "TEST.TAB");
  const struct {
    const char* name;
    std::function<void()> after_banner;
  } cases[] = {
      // A warning the reader goes on after: the next read ends it.
      {"a read", [] { reader(1).skip_lines(1); }},
      // A warning of a step followed by the report of another file.
      {"another file", [] { write_line(8, " TIME 10.0"); }},
      {"a long report",
       [] {
         for (std::size_t i = 0; i <= MAX_BLOCK_LINES; ++i) write_line(ECHO, " ROW");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(console_of([&] {
                write_line(ECHO, " ***** WARNING *****");
                c.after_banner();
                stop_run();
              }),
              "");
  }
  // Lines of asterisks that are no banner: the frame of the echo file, overflowed numeric fields.
  for (const char* line : {" **********************", " ****** ******", " ****  ****"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(console_of([&] {
                write_line(ECHO, line);
                stop_run();
              }),
              "");
  }
}

TEST_F(Stop, StopTextIsRecordedOnTheEchoFileOnceItIsOpen) {
  set_stop_echo_unit(ECHO);
  // Before the echo file is open the console alone shows it, and no file is made for the unit.
  EXPECT_EQ(console_of([] { stop_run(" *** READTQ IS NOT BUILT IN THIS VERSION *** "); }),
            " *** READTQ IS NOT BUILT IN THIS VERSION *** \n");
  EXPECT_FALSE(std::filesystem::exists(dir / "fort.2"));

  open_unit(ECHO, "TEST.ECH");
  write_line(ECHO, " ECHO");
  EXPECT_EQ(console_of([] { stop_run(" ***** ERROR *****\n PROGRAM STOPPED IN MAIN DUE TO\n A REASON"); }),
            " ***** ERROR *****\n PROGRAM STOPPED IN MAIN DUE TO\n A REASON\n");
  EXPECT_EQ(file("TEST.ECH"), " ECHO\n ***** ERROR *****\n PROGRAM STOPPED IN MAIN DUE TO\n A REASON\n");
}

TEST_F(Stop, PlaceOfTheRefusedValue) {
  // Line 2 holds a record over two lines (its third value on line 3), then a record on line 5.
  write_file(dir / "INPUT.DAT", "CC\n4 5\n 6\nCC\n2*7 8 9\n");
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(ECHO, "TEST.ECH");
  set_stop_echo_unit(ECHO);
  ListReader& R = reader(1);
  int a = 0, b = 0, c = 0;
  R.skip_lines(1);
  R.read("A B C", a, b, c);
  // A value of the deck: after the place, the record it was read as and the hint of a shifted deck.
  const std::string read_as =
      " *** READ AS THE RECORD A B C: IF LINE 2 HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA "
      "(SEE "
      "docs/deck.md)\n";
  EXPECT_EQ(console_of([] {
              write_line(ECHO, " ***** ERROR *****");
              write_line(ECHO, " A REASON");
              stop_at_last_read();
            }),
            " ***** ERROR *****\n A REASON\n *** VALUE IN ERROR: FILE INPUT.DAT, LINES 2 TO 3\n" + read_as);
  EXPECT_EQ(file("TEST.ECH"),
            " ***** ERROR *****\n A REASON\n *** VALUE IN ERROR: FILE INPUT.DAT, LINES 2 TO 3\n" + read_as);
  EXPECT_EQ(console_of([&] { stop_at(R.value_place(2), " *** A STOP TEXT"); }),
            " *** A STOP TEXT\n *** VALUE IN ERROR: FILE INPUT.DAT, LINE 3\n"
            " *** READ AS THE RECORD A B C: IF LINE 3 HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR "
            "EXTRA (SEE "
            "docs/deck.md)\n");

  // Values of a Values target, one at a time; a repeat count covers several values.
  int v[4] = {};
  R.skip_lines(1);
  R.read("V", values(v, 4));
  EXPECT_EQ(v[1], 7);
  EXPECT_EQ(R.value_place(0).first_line, 5);
  EXPECT_EQ(R.value_place(3).first_line, 5);
  EXPECT_EQ(last_read_place(-1).first_line, 5);
  EXPECT_EQ(last_read_place(-1).file, "INPUT.DAT");

  // A comment line of the deck, and a value of a data file, were read as no record of the deck: the
  // place stands alone.
  EXPECT_EQ(console_of([] {
              stop_at(InputPlace{"INPUT.DAT", 4, 4}, " *** A STOP TEXT");
            }),
            " *** A STOP TEXT\n *** VALUE IN ERROR: FILE INPUT.DAT, LINE 4\n");
  write_file(dir / "POR", "HEADER\n0.2\n");
  ListReader data("POR", "POR");
  double por = 0.0;
  data.skip_lines(1);
  data.read("POR", por);
  EXPECT_EQ(console_of([] { stop_at_last_read(" *** A STOP TEXT"); }),
            " *** A STOP TEXT\n *** VALUE IN ERROR: FILE POR, LINE 2\n");
}

// An integer too wide for its field prints as asterisks in the result layouts, but in full in the lines
// of an error or warning message: after a banner on the same unit (in an earlier write or earlier in the
// same one) until the block ends, and in a format whose own text opens with ERROR, WARNING or MESSAGE.
TEST_F(Stop, IntegersTooWideForTheirFieldPrintInFullInMessages) {
  open_unit(ECHO, "TEST.ECH");
  open_unit(8, "TEST.TAB");
  constexpr const char* BLOCK = "1X 'BLOCK' I4";
  write_fmt(ECHO, BLOCK, 10000);  // no message: the layout's asterisks
  write_fmt(ECHO, "/ 1X '***** ERROR *****'");
  write_fmt(ECHO, BLOCK, 10000);  // after the banner
  write_fmt(ECHO, "1X 'AT' I4 ',' I3 ',' I2", -12345, 7, 100);
  write_fmt(8, BLOCK, 10000);  // another file: the block has ended
  write_fmt(ECHO, BLOCK, 10000);
  write_fmt(ECHO, "1X '***** WARNING *****' / 1X 'CELL' I4 ' OF' I2", 10000, 123);  // the banner of the write
  stop_watch::input_read();                                                         // a read ends the block
  write_fmt(ECHO, BLOCK, 10000);
  // Messages without a banner; a heading that ends with a message word stays a layout.
  write_fmt(ECHO,
            "' WARNING at sub ZCOMP called by HENRY ====' / ' TNKW at cell' I4 ' componet ' I2 ' < zero'",
            10000, 3);
  write_fmt(ECHO, "( / / ' *** ERROR ***' / ' BLOCK' I3 )", 1234);
  write_fmt(ECHO, "1X 'PERCENT ERROR' I4", 10000);
  EXPECT_EQ(file("TEST.ECH"),
            " BLOCK****\n"
            "\n ***** ERROR *****\n"
            " BLOCK10000\n"
            " AT-12345,  7,100\n"
            " BLOCK****\n"
            " ***** WARNING *****\n"
            " CELL10000 OF123\n"
            " BLOCK****\n"
            " WARNING at sub ZCOMP called by HENRY ====\n"
            " TNKW at cell10000 componet  3 < zero\n"
            "\n\n *** ERROR ***\n"
            " BLOCK1234\n"
            " PERCENT ERROR****\n");
  EXPECT_EQ(file("TEST.TAB"), " BLOCK****\n");
  // Texts formatted for a stop message follow the format's own words only.
  EXPECT_EQ(format_text("1X 'ERROR IN BLOCK' I4", 10000), " ERROR IN BLOCK10000");
  EXPECT_EQ(format_text(BLOCK, 10000), " BLOCK****");
  // The console: after a banner there until the next read.
  const std::string console = console_of([&] {
    write_fmt(CONSOLE, "1X '***** MESSAGE *****' / 1X 'VERTEX' I4", 123456);
    stop_run();
  });
  EXPECT_NE(console.find(" VERTEX123456\n"), std::string::npos) << console;
}

TEST_F(Stop, NonPrintableBytesAreEscaped) {
  EXPECT_EQ(escape_unprintable(std::string("A\0B\x7f\xe9\t~ ", 8)), "A\\x00B\\x7F\\xE9\\x09~ ");
  open_unit(ECHO, "TEST.ECH");
  // The block on the file keeps the bytes as written; its console copy shows them escaped.
  EXPECT_EQ(console_of([] {
              write_line(ECHO, " ***** ERROR *****");
              write_line(ECHO, std::string(" REFERENCE CONCENTRATION OF C\x01\0 1 IS <= 0.", 42));
              stop_run();
            }),
            " ***** ERROR *****\n REFERENCE CONCENTRATION OF C\\x01\\x00 1 IS <= 0.\n");
  EXPECT_EQ(file("TEST.ECH"),
            std::string(" ***** ERROR *****\n REFERENCE CONCENTRATION OF C\x01\0 1 IS <= 0.\n", 62));
}

}  // namespace
}  // namespace mrx
