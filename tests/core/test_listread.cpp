#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::write_file;

struct ListRead : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { close_all_units(); }
  void TearDown() override { close_all_units(); }
};

/// The stop message of body, or a failure when it does not stop the run.
std::string stop_message(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunStopped& s) {
    return s.message;
  }
  ADD_FAILURE() << "the run was not stopped";
  return {};
}

// One record of four items (int, real, real, int) followed by a record "42" on the next line: the
// second read shows that the rest of the first record's last line was dropped.
struct RecordCase {
  const char* text;
  int a;
  double x, y;
  int b;
  int line;  ///< line() after the first record
};

TEST_F(ListRead, RecordForms) {
  const RecordCase cases[] = {
      {"3 2.5 1e2 7\n", 3, 2.5, 100, 7, 1},
      {"3,\n\n  2.5\t1.0D2\n7 99 junk\n", 3, 2.5, 100, 7, 4},  // over lines, blank line, tab, rest dropped
      {"3,,1e2,7\n", 3, -1, 100, 7, 1},                        // two commas: a null value
      {",2.5 1e2 7\n", -1, 2.5, 100, 7, 1},                    // a comma that opens the record
      {"3 , , 1e2 7\n", 3, -1, 100, 7, 1},                     // blanks between the commas
      {"3,\n,1e2 7\n", 3, -1, 100, 7, 2},                      // a line end between the commas
      {"3 2*0.5 7\n", 3, 0.5, 0.5, 7, 1},                      // r*v
      {"3 2* 7\n", 3, -1, -1, 7, 1},                           // r* : r null values
      {"2*4 1*5, 2\n", 4, 4, 5, 2, 1},                         // a repeat over an int and a real item
      {"3 2.5 5*7 8\n", 3, 2.5, 7, 7, 1},                      // copies beyond the last item dropped
      {"3 2.5 / 7 8\n", 3, 2.5, -1, -1, 1},                    // slash: remaining items unchanged
      {"3 2.5/7\n", 3, 2.5, -1, -1, 1},                        // slash right after a value
      {"/ 1 2 3 4\n", -1, -1, -1, -1, 1},
      {"+3 5 -2 -4\n", 3, 5, -2, -4, 1},  // integers for reals
      {"1 .5 -2.5E+01 +3\n", 1, 0.5, -25, 3, 1},
      {"1 1. 1.0d-3 2\r\n", 1, 1, 0.001, 2, 1},
      {"1 1.e5 1e-400 2\n", 1, 1e5, 0, 2, 1},  // underflow reads as zero
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.text);
    write_file(dir / "INPUT.DAT", std::string(c.text) + "42\n");
    ListReader r("INPUT.DAT", "INPUT.DAT");
    int a = -1, b = -1, next = 0;
    double x = -1, y = -1;
    r.read("NA X Y NB", a, x, y, b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(r.line(), c.line);
    r.read("NEXT", next);
    EXPECT_EQ(next, 42);
    EXPECT_TRUE(r.at_end());
  }
}

TEST_F(ListRead, TextItems) {
  write_file(dir / "INPUT.DAT",
             "'O''HARA' \"a, b\" WORD,'x' extra\n"
             "'A/B' C \"say \"\"hi\"\"\"\n"
             "'AB\n"
             "CD' 2*Q\n"
             "'P1' P2 2*'X Y' /\n");
  ListReader r("INPUT.DAT", "INPUT.DAT");
  FixedString<4> a;
  std::string b;
  FixedString<2> c;
  FixedString<8> d;
  r.read("A B C D", a, b, c, d);
  EXPECT_EQ(a.view(), "O'HA");
  EXPECT_EQ(b, "a, b");
  EXPECT_EQ(c.view(), "WO");
  EXPECT_EQ(d.view(), "x       ");

  std::string s1, s2, s3;
  r.read("S1 S2 S3", s1, s2, s3);
  EXPECT_EQ(s1, "A/B");
  EXPECT_EQ(s2, "C");
  EXPECT_EQ(s3, "say \"hi\"");

  // A quoted text goes on over the line end; a repeat of a word.
  std::string t, u, v;
  r.read("T U V", t, u, v);
  EXPECT_EQ(t, "ABCD");
  EXPECT_EQ(u, "Q");
  EXPECT_EQ(v, "Q");
  EXPECT_EQ(r.line(), 4);

  FixedString<4> names[6];
  for (auto& n : names) n = "KEEP";
  r.read("NAME", values(names, 6));
  EXPECT_EQ(names[0].view(), "P1  ");
  EXPECT_EQ(names[1].view(), "P2  ");
  EXPECT_EQ(names[2].view(), "X Y ");
  EXPECT_EQ(names[3].view(), "X Y ");
  EXPECT_EQ(names[4].view(), "KEEP");
  EXPECT_EQ(names[5].view(), "KEEP");
}

TEST_F(ListRead, LineAccountingOverEveryKindOfRead) {
  const std::string long_title(80, 'T');
  write_file(dir / "INPUT.DAT",
             "comment 1\ncomment 2\ncomment 3\n" +    // 1-3
                 long_title + "\n" +                  // 4
                 "short title\r\n"                    // 5
                 "\n"                                 // 6: empty title
                 "10 20\n30 40 50\n"                  // 7-8: a record over two lines
                 "skipped by a read without items\n"  // 9
                 "  raw\ttext, 1 2  \r\n"             // 10
                 "last");                             // 11: no line end
  ListReader r("INPUT.DAT", "INPUT.DAT");
  EXPECT_EQ(r.line(), 0);
  r.skip_lines(3);
  EXPECT_EQ(r.line(), 3);
  EXPECT_EQ(r.read_title().view(), std::string(70, 'T'));
  EXPECT_EQ(r.read_title().view(), "short title" + std::string(59, ' '));
  EXPECT_EQ(r.read_title().view(), std::string(70, ' '));
  EXPECT_EQ(r.line(), 6);
  int n[3] = {0, 0, 0};
  r.read("N", values(n, 3));
  EXPECT_EQ(r.line(), 8);
  EXPECT_EQ(n[0], 10);
  EXPECT_EQ(n[1], 20);
  EXPECT_EQ(n[2], 30);
  r.read("");
  EXPECT_EQ(r.line(), 9);
  EXPECT_EQ(r.read_raw_line(), "  raw\ttext, 1 2  ");
  EXPECT_EQ(r.line(), 10);
  EXPECT_FALSE(r.at_end());
  std::string last;
  r.read("LAST", last);
  EXPECT_EQ(last, "last");
  EXPECT_EQ(r.line(), 11);
  EXPECT_TRUE(r.at_end());
}

// A per-block data file: a header line, values over several lines with repeats and a comma, extra
// values after the last one taken, then the header of the next array on the following line.
TEST_F(ListRead, ValuesOverLinesFromADataFile) {
  write_file(dir / "POR",
             "0.9 0.9 header line with numbers\n"
             "0.1 0.2 0.3\n"
             "3*0.25 0.4\n"
             "0.5, 0.6 0.7 0.8 9.9 9.9\n"
             "PERMX\n"
             "5 2*6\n"
             "7 1 2 /\n"
             "tail never read\n");
  ListReader r("POR", "POR");
  Array<double, 1> por;
  por.allocate(12);
  por(12) = -1;
  r.skip_lines(1);
  r.read("POR", values(por, 11));
  const double expect[] = {0.1, 0.2, 0.3, 0.25, 0.25, 0.25, 0.4, 0.5, 0.6, 0.7, 0.8, -1};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(por(i), expect[i - 1]) << i;
  EXPECT_EQ(r.line(), 4);

  r.skip_lines(1);
  EXPECT_EQ(r.line(), 5);
  int k[8] = {0, 0, 0, 0, 0, 0, -3, -3};
  r.read("K", values(k, 8));
  const int expect_k[] = {5, 6, 6, 7, 1, 2, -3, -3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(k[i], expect_k[i]) << i;
  EXPECT_EQ(r.line(), 7);
  EXPECT_FALSE(r.at_end());

#ifdef MRX_BOUNDS_CHECK
  EXPECT_THROW(values(por, 13), std::out_of_range);
#endif
}

TEST_F(ListRead, HundredThousandValues) {
  const int n = 100000;
  std::string text = "header\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + (i % 2 ? ".5" : "") + (i % 7 ? " " : "\n");
  write_file(dir / "WORK", text);
  ListReader r("WORK", "WORK");
  Array<double, 1> w;
  w.allocate(n);
  r.skip_lines(1);
  r.read("WORK", values(w, n));
  int wrong = 0;
  for (int i = 1; i <= n; ++i) wrong += w(i) != (i % 2 ? i + 0.5 : double(i));
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(r.line(), 1 + (n + 6) / 7);
}

struct ErrorCase {
  const char* text;
  std::function<void(ListReader&)> read;
  std::string message;
};

// Read on a data file, whose faults carry no hint of the deck's records (DeckReadFaultsHintAtAShortRecord).
TEST_F(ListRead, FaultsNameFileLineAndItem) {
  int i1 = 0, i2 = 0;
  double x = 0;
  double dx[5];
  std::string s;
  const std::string head = " *** INPUT ERROR: FILE RELPERM.DAT, LINE ";
  const ErrorCase cases[] = {
      {"1.5\n", [&](ListReader& r) { r.read("NXM", i1); }, "1: EXPECTED AN INTEGER FOR NXM, FOUND '1.5'"},
      {"1e3\n", [&](ListReader& r) { r.read("NXM", i1); }, "1: EXPECTED AN INTEGER FOR NXM, FOUND '1e3'"},
      {"c\nc\n12 ABC\n", [&](ListReader& r) { r.skip_lines(2), r.read("NXM NYM", i1, i2); },
       "3: EXPECTED AN INTEGER FOR NYM, FOUND 'ABC'"},
      {"99999999999\n", [&](ListReader& r) { r.read("NB", i1); },
       "1: EXPECTED AN INTEGER FOR NB, FOUND '99999999999'"},
      {"2*1.5\n", [&](ListReader& r) { r.read("K X", i1, x); },
       "1: EXPECTED AN INTEGER FOR K, FOUND '2*1.5'"},
      {"'5'\n", [&](ListReader& r) { r.read("N", i1); }, "1: EXPECTED AN INTEGER FOR N, FOUND ''5''"},
      {"1 2\n3\n", [&](ListReader& r) { r.read("DX", values(dx, 5)); }, "2: END OF FILE WHILE READING DX(4)"},
      {"1 2\n\n4 x5\n", [&](ListReader& r) { r.read("DX", values(dx, 5)); },
       "3: EXPECTED A REAL NUMBER FOR DX(4), FOUND 'x5'"},
      {"1.0E\n", [&](ListReader& r) { r.read("PF", x); }, "1: EXPECTED A REAL NUMBER FOR PF, FOUND '1.0E'"},
      {"1e400\n", [&](ListReader& r) { r.read("PF", x); }, "1: EXPECTED A REAL NUMBER FOR PF, FOUND '1e400'"},
      {"1.2.3\n", [&](ListReader& r) { r.read("PF", x); }, "1: EXPECTED A REAL NUMBER FOR PF, FOUND '1.2.3'"},
      {"0*5\n", [&](ListReader& r) { r.read("PF", x); },
       "1: EXPECTED A POSITIVE REPEAT COUNT FOR PF, FOUND '0*5'"},
      {"'AB'C\n", [&](ListReader& r) { r.read("NAME", s); }, "1: EXPECTED A TEXT FOR NAME, FOUND ''AB'C'"},
      {"'AB\nCD\n", [&](ListReader& r) { r.read("NAME", s); }, "2: END OF FILE WHILE READING NAME"},
      {"1\n", [&](ListReader& r) { r.read("NXM NYM", i1, i2); }, "1: END OF FILE WHILE READING NYM"},
      {"c\nc\n", [&](ListReader& r) { r.skip_lines(3); }, "2: END OF FILE WHILE SKIPPING A LINE"},
      {"", [&](ListReader& r) { r.read(""); }, "0: END OF FILE WHILE SKIPPING A LINE"},
      {"", [&](ListReader& r) { r.read_title(); }, "0: END OF FILE WHILE READING A TITLE LINE"},
      {"x\n", [&](ListReader& r) { r.read_raw_line(), r.read_raw_line(); },
       "1: END OF FILE WHILE READING A LINE"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    write_file(dir / "RELPERM.DAT", c.text);
    ListReader r("RELPERM.DAT", "RELPERM.DAT");
    EXPECT_EQ(stop_message([&] { c.read(r); }), head + c.message);
  }
}

// A read fault of a record of the deck adds where the reading may have gone out of step: on the line
// of the record's first value, the hint of a refused value; on a later line (a record short of numbers
// that ran on into a comment line or the next record), that the record's lines above may be missing
// numbers. The title and comment lines are no record and get no hint.
TEST_F(ListRead, DeckReadFaultsHintAtAShortRecord) {
  int ih[3];
  double dx[4];
  const std::string tail = " MAY BE MISSING OR EXTRA (SEE docs/deck.md)";
  const ErrorCase cases[] = {
      // Two records swapped: the switches record reads the saturations.
      {"CC\n 0.20 0.20 0.10\n", [&](ListReader& r) { r.skip_lines(1), r.read("IHYSTPH", values(ih, 3)); },
       "2: EXPECTED AN INTEGER FOR IHYSTPH(1), FOUND '0.20'\n *** READ AS THE RECORD IHYSTPH: IF LINE 2 "
       "HOLDS "
       "ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)"},
      // Three digits typed as one integer: the record runs into the next comment line.
      {"CC\n  313\nCC   HYSTA1\n", [&](ListReader& r) { r.skip_lines(1), r.read("IHYSTPH", values(ih, 3)); },
       "3: EXPECTED AN INTEGER FOR IHYSTPH(2), FOUND 'CC'\n *** READ AS THE RECORD IHYSTPH FROM LINE 2: IF "
       "LINE 3 HOLDS A COMMENT OR ANOTHER RECORD, LINE 2 MAY BE MISSING NUMBERS, OR A LINE ABOVE LINE 2" +
           std::string(tail)},
      {"1 2\n\n3\n'x'\n", [&](ListReader& r) { r.read("DX", values(dx, 4)); },
       "4: EXPECTED A REAL NUMBER FOR DX(4), FOUND ''x''\n *** READ AS THE RECORD DX FROM LINE 1: IF LINE 4 "
       "HOLDS A COMMENT OR ANOTHER RECORD, LINES 1 TO 3 MAY BE MISSING NUMBERS, OR A LINE ABOVE LINE 1" +
           std::string(tail)},
      {"1 2\n", [&](ListReader& r) { r.read("DX", values(dx, 4)); },
       "1: END OF FILE WHILE READING DX(3)\n *** READ AS THE RECORD DX: IF LINE 1 HOLDS ANOTHER RECORD, A "
       "LINE "
       "ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)"},
      {"CC\n", [&](ListReader& r) { r.skip_lines(2); }, "1: END OF FILE WHILE SKIPPING A LINE"},
      {"", [&](ListReader& r) { r.read_title(); }, "0: END OF FILE WHILE READING A TITLE LINE"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    write_file(dir / "INPUT.DAT", c.text);
    ListReader r("INPUT.DAT", "INPUT.DAT");
    EXPECT_EQ(stop_message([&] { c.read(r); }),
              " *** INPUT ERROR: FILE INPUT.DAT, LINE " + std::string(c.message));
  }
}

TEST_F(ListRead, MissingFile) {
  EXPECT_EQ(stop_message([] { ListReader r("NO-SUCH-FILE", "POR"); }),
            " *** INPUT ERROR: FILE POR: FILE DOES NOT EXIST");
  open_unit(301, "PERMX");
  EXPECT_EQ(stop_message([] { reader(301); }), " *** INPUT ERROR: FILE PERMX: FILE DOES NOT EXIST");
}

TEST_F(ListRead, ADirectoryIsNamedSo) {
  std::filesystem::create_directory(dir / "POR");
  EXPECT_EQ(stop_message([] { ListReader r("POR", "POR"); }),
            " *** INPUT ERROR: FILE POR: FILE IS A DIRECTORY");
  open_unit(301, "POR", Status::Old);
  EXPECT_EQ(stop_message([] { reader(301); }), " *** INPUT ERROR: FILE POR: FILE IS A DIRECTORY");
}

// A binary file read as a deck: the message shows the bytes escaped, and no more than 40 of them.
TEST_F(ListRead, RawBytesOfAValueAreShownEscapedAndCut) {
  const std::string head = " *** INPUT ERROR: FILE INPUT.DAT, LINE 1: EXPECTED AN INTEGER FOR NC, FOUND '";
  const std::string hint =
      "\n *** READ AS THE RECORD NC: IF LINE 1 HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA "
      "(SEE "
      "docs/deck.md)";
  int n = 0;
  write_file(dir / "INPUT.DAT", std::string("\x01\0\xff"
                                            "7 2\n",
                                            7));
  {
    ListReader r("INPUT.DAT", "INPUT.DAT");
    EXPECT_EQ(stop_message([&] { r.read("NC", n); }), head + "\\x01\\x00\\xFF7'" + hint);
  }
  write_file(dir / "INPUT.DAT", std::string(39, 'A') + "\x80" + std::string(20, 'B') + "\n");
  ListReader r("INPUT.DAT", "INPUT.DAT");
  EXPECT_EQ(stop_message([&] { r.read("NC", n); }), head + std::string(39, 'A') + "\\x80...'" + hint);
}

TEST_F(ListRead, UnitReaderKeepsItsPlaceAcrossCalls) {
  write_file(dir / "INPUT.DAT", "c\nc\nc\n4 5 6\nc\nc\nc\n7.5 x\n");
  open_unit(1, "INPUT.DAT", Status::Old);
  int nx = 0, ny = 0, nz = 0;
  double pf = 0;
  reader(1).skip_lines(3);
  reader(1).read("NX NY NZ", nx, ny, nz);
  reader(1).skip_lines(3);
  reader(1).read("PF", pf);
  EXPECT_EQ(nx, 4);
  EXPECT_EQ(ny, 5);
  EXPECT_EQ(nz, 6);
  EXPECT_EQ(pf, 7.5);
  EXPECT_EQ(reader(1).line(), 8);
  EXPECT_EQ(
      stop_message([] {
        int k = 0;
        reader(1).read("K", k);
      }),
      " *** INPUT ERROR: FILE INPUT.DAT, LINE 8: END OF FILE WHILE READING K\n *** READ AS THE RECORD K: IF "
      "LINE 8 HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)");
}

// A record whose last line goes on with numbers after its last value is read as before and warned
// about on the echo file, once per line, with the values it kept; a comment after the values, a slash, a
// quoted text or nulls are not numbers left unread.
TEST_F(ListRead, NumbersLeftOnTheLastLineOfARecordAreWarnedAbout) {
  struct Case {
    const char* text;  ///< the record "NA X Y NB", then the record "42"
    const char* left;  ///< the numbers the warning shows, "" for no warning
    int line;          ///< the line it names
    const char* kept = "NA = 1, X = 2.5, Y = 3, NB = 4";
  };
  const Case CASES[] = {
      {"1 2.5 3 4\n", "", 0},
      {"1 2.5 3 4 5\n", "5", 1},
      {"1 2.5 3 4 5,000 bottom-hole pressure\n", "5,000", 1},  // a comma among the numbers left
      {"1 2.5 3 4   NA X Y NB 5\n", "", 0},                    // a comment after the values
      {"1 2.5 3 4 / 5 6\n", "", 0},
      {"1 2.5 / 3 4\n", "", 0},                     // a slash ends the record early
      {"1 2.5 3 4 2*0.5, 6 x 7\n", "2*0.5, 6", 1},  // up to the first word
      {"1 2.5 3 5*4\n", "4 COPIES OF 5*4", 1, "NA = 1, X = 2.5, Y = 3, NB = 5*4"},  // copies not taken
      {"1 2.5 3 2*4 8\n", "1 COPY OF 2*4, 8", 1, "NA = 1, X = 2.5, Y = 3, NB = 2*4"},
      {"1 2.5 3 4 'A' 5\n", "", 0},
      {"1 2.5 3 4 , ,\n", "", 0},
      {"1 2.5 3 4 5abc\n", "", 0},
      {"1 2.5 3 4 1e5 -2 +3 .5 1.0D0\n", "1e5 -2 +3 .5 1.0D0", 1},
      {"1 2.5\n\n3 4 5\n", "5", 3},  // the last line of the record
      {"1, 2.5 ,, 4 5\n", "5", 1, "NA = 1, X = 2.5, Y = (NULL), NB = 4"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.text);
    close_all_units();
    set_stop_echo_unit(2);
    open_unit(2, "TEST.ECH");
    write_line(2, " HEADER");
    write_file(dir / "INPUT.DAT", std::string(c.text) + "42\n");
    int a = -1, b = -1, next = 0;
    double x = -1, y = -1;
    {
      ListReader r("INPUT.DAT", "INPUT.DAT");
      r.read("NA X Y NB", a, x, y, b);
      r.read("NEXT", next);
      // The same line read again by another reader is not warned about twice.
      ListReader again("INPUT.DAT", "INPUT.DAT");
      again.read("NA X Y NB", a, x, y, b);
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(next, 42);
    close_all_units();
    std::vector<std::string> expect{" HEADER"};
    if (*c.left)
      expect.insert(expect.end(), {"", " ***** WARNING *****",
                                   " MORE NUMBERS ON A LINE THAN ITS RECORD READS: FILE INPUT.DAT, LINE " +
                                       std::to_string(c.line),
                                   " RECORD READ: NA X Y NB", std::string(" VALUES KEPT: ") + c.kept,
                                   std::string(" NUMBERS LEFT UNREAD: ") + c.left});
    EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), expect);
  }
  set_stop_echo_unit(0);
}

// The values kept of a long list: the copies of a repeated value as one, and the last MAX_KEPT_SHOWN (8).
TEST_F(ListRead, TheWarningNamesTheLastValuesKept) {
  struct Case {
    const char* text;
    int n;  ///< values of the list DX
    const char* kept;
  };
  const Case CASES[] = {
      {"3*0.5,,6 7 8 9 10 11 13\n", 10,
       "DX(1) TO DX(3) = 3*0.5, DX(4) = (NULL), DX(5) = 6, DX(6) = 7, DX(7) = 8, DX(8) = 9, DX(9) = 10, "
       "DX(10) = "
       "11"},
      {"1 2 3 4 5 6 7 8 9 10\n", 9,
       "..., DX(2) = 2, DX(3) = 3, DX(4) = 4, DX(5) = 5, DX(6) = 6, DX(7) = 7, DX(8) = 8, DX(9) = 9"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.text);
    close_all_units();
    write_file(dir / "INPUT.DAT", c.text);
    double dx[10];
    testing::internal::CaptureStdout();
    {
      ListReader r("INPUT.DAT", "INPUT.DAT");
      r.read("DX", values(dx, c.n));
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        console.find("\n RECORD READ: DX\n VALUES KEPT: " + std::string(c.kept) + "\n NUMBERS LEFT UNREAD: "),
        std::string::npos)
        << console;
  }
}

// A comma between two digits, in the record or right after its last value, when the line goes on with
// numbers the record does not take: "0,20" or "2,500.0" split a number as likely as they separate
// two, so the record is refused at the comma's line, showing what it would take and leave. A comma
// between values that the record takes all of, or among the numbers left, is a separator as before.
TEST_F(ListRead, ACommaBetweenDigitsThatLeavesNumbersUnreadIsRefused) {
  struct Case {
    const char* text;  ///< the record "NA X Y NB"
    const char* stop;  ///< the stop after "LINE ", "" when the record is read
  };
  const std::string advice =
      "\n *** A COMMA SEPARATES VALUES: A DECIMAL POINT IS A PERIOD (0.20) AND A NUMBER HAS NO THOUSANDS "
      "SEPARATOR (5000.0)";
  const Case CASES[] = {
      {"1 2.5 3 2,500.0 bottom-hole pressure\n",
       "1: A COMMA BETWEEN TWO DIGITS IN '2,500.0' LEAVES MORE NUMBERS THAN THE RECORD READS\n"
       " *** THE RECORD WOULD TAKE: NA = 1, X = 2.5, Y = 3, NB = 2\n *** AND LEAVE UNREAD: 500.0"},
      {"1 0,20 3 4\n",
       "1: A COMMA BETWEEN TWO DIGITS IN '0,20' LEAVES MORE NUMBERS THAN THE RECORD READS\n"
       " *** THE RECORD WOULD TAKE: NA = 1, X = 0, Y = 20, NB = 3\n *** AND LEAVE UNREAD: 4"},
      // The comma on the record's first line, the numbers left on its last.
      {"1 0,5\n\n3 4\n",
       "1: A COMMA BETWEEN TWO DIGITS IN '0,5' LEAVES MORE NUMBERS THAN THE RECORD READS\n"
       " *** THE RECORD WOULD TAKE: NA = 1, X = 0, Y = 5, NB = 3\n *** AND LEAVE UNREAD: 4"},
      {"1,2.5,3,4,5\n",
       "1: A COMMA BETWEEN TWO DIGITS IN '1,2.5,3,4,5' LEAVES MORE NUMBERS THAN THE RECORD READS\n"
       " *** THE RECORD WOULD TAKE: NA = 1, X = 2.5, Y = 3, NB = 4\n *** AND LEAVE UNREAD: 5"},
      {"1,2,3,4\n", ""},
      {"1,2,3,4 / 5\n", ""},
      {"1,2,3,4  NA X Y NB 5\n", ""},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.text);
    close_all_units();
    write_file(dir / "INPUT.DAT", c.text);
    ListReader r("INPUT.DAT", "INPUT.DAT");
    int a = -1, b = -1;
    double x = -1, y = -1;
    if (*c.stop) {
      EXPECT_EQ(stop_message([&] { r.read("NA X Y NB", a, x, y, b); }),
                " *** INPUT ERROR: FILE INPUT.DAT, LINE " + std::string(c.stop) + advice);
      continue;
    }
    testing::internal::CaptureStdout();
    r.read("NA X Y NB", a, x, y, b);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 3.0);
    EXPECT_EQ(b, 4);
  }
}

// The records of the deck are named for a refused value also after a second reader of the deck (the
// start-up scan of the recurrent data) has come and gone.
TEST_F(ListRead, TheDeckKeepsItsRecordNamesAfterASecondReaderOfIt) {
  write_file(dir / "INPUT.DAT", "1 2\n3\n");
  ListReader deck("INPUT.DAT", "INPUT.DAT");
  int a = 0, b = 0;
  deck.read("NA NB", a, b);
  const InputPlace first = deck.record_place();
  {
    ListReader scan("INPUT.DAT", "INPUT.DAT");
    scan.skip_lines(1);
    scan.read("NC", a);
  }
  EXPECT_EQ(deck_record_read_at(first), "NA NB");
}

// A warning found before the echo file is open goes to the console at once and to the echo file at
// the first read after it opens; it is no error block, so a stop after it still copies its own block
// to the console.
TEST_F(ListRead, AWarningBeforeTheEchoFileOpensAndAStopAfterIt) {
  write_file(dir / "INPUT.DAT", "3 4 5\n7\n");
  set_stop_echo_unit(2);
  ListReader r("INPUT.DAT", "INPUT.DAT");
  int n = 0;
  testing::internal::CaptureStdout();
  r.read("NX", n);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console,
            "\n ***** WARNING *****\n"
            " MORE NUMBERS ON A LINE THAN ITS RECORD READS: FILE INPUT.DAT, LINE 1\n"
            " RECORD READ: NX\n"
            " VALUES KEPT: NX = 3\n"
            " NUMBERS LEFT UNREAD: 4 5\n");
  open_unit(2, "TEST.ECH");
  write_line(2, " HEADER");
  testing::internal::CaptureStdout();
  try {
    r.read("NY", n);
    write_line(2, " ***** ERROR *****");
    write_line(2, " NY OUT OF RANGE");
    stop_run();
  } catch (const RunStopped&) {
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ***** ERROR *****\n NY OUT OF RANGE\n");
  close_all_units();
  set_stop_echo_unit(0);
  EXPECT_EQ(test::read_lines(dir / "TEST.ECH"),
            (std::vector<std::string>{" HEADER", "", " ***** WARNING *****",
                                      " MORE NUMBERS ON A LINE THAN ITS RECORD READS: FILE INPUT.DAT, LINE 1",
                                      " RECORD READ: NX", " VALUES KEPT: NX = 3", " NUMBERS LEFT UNREAD: 4 5",
                                      " ***** ERROR *****", " NY OUT OF RANGE"}));
}

}  // namespace
}  // namespace mrx
