#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/format.hpp"
#include "core/units.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

// The expected texts are gfortran's output for the same formats and values, written by
// tests/core/format_oracle.f90 (FormatOracle.TableMatchesGfortran checks that they still agree).
// The formats here are written as the system writes them (blanks or commas, with or without the outer
// parentheses); the oracle carries the same formats in Fortran syntax.
struct Case {
  const char* name;
  std::string got;
  std::string expect;
};

std::vector<Case> cases() {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double INF = std::numeric_limits<double>::infinity();
  const float tenth = 0.1f;
  const float below = std::bit_cast<float>(0x3DCCCCC6u);  // just below 0.1 in single precision
  Array<double, 1> a;
  a.allocate(12);
  for (int i = 1; i <= 12; ++i) a(i) = i;
  std::array<int, 30> upto30{};
  for (int i = 0; i < 30; ++i) upto30[i] = i + 1;
  const std::array<int, 11> upto11{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const FixedString<6> fixed6("ab");
  const std::string texts[3] = {"ab", "cd", "ef"};
  const long long k8 = LLONG_MIN;

  return {
      {"F leading zero", format_text("F4.2 1X F3.2 1X F5.2 1X F5.0 1X F2.0", 0.5, 0.5, 0.5, 0.3, 0.3),
       "0.50 .50  0.50    0. 0."},
      {"F negative values",
       format_text("F4.2, 1X, F6.2, 1X, F3.1, 1X, F6.2, 1X, F9.3", -0.5, -0.001, -0.04, -0.0, -123.4567),
       "-.50  -0.00 -.0  -0.00  -123.457"},
      {"F rounding of halves",
       format_text("F5.2 F5.2 F5.1 F5.0 F5.0 F8.3", 0.125, 0.375, 0.25, 2.5, 3.5, 1.0005),
       " 0.12 0.38  0.2   2.   4.   1.000"},
      {"F overflow", format_text("F10.3 1X F4.1 1X F2.0 1X F3.3", 1.0e7, 99.96, -0.3, 0.5),
       "********** **** ** ***"},
      {"F and E of a float", format_text("F12.9 1X E16.9 1X F9.5", tenth, tenth, tenth),
       " 0.100000001  0.100000001E+00   0.10000"},
      {"E mantissa form",
       format_text("E12.4 E13.4 E11.4 E10.4 E9.4 E8.3", 1234.5678, -0.000123456, 0.99995, -0.5, 0.5, -0.5),
       "  0.1235E+04  -0.1235E-03 0.1000E+01-.5000E+00.5000E+00********"},
      {"E three-digit exponents",
       format_text("E12.4 E12.4 E12.4 E11.4", 1.0e100, 1.0e-100, -1.5e-200, 1.0e-99),
       "  0.1000+101  0.1000E-99 -0.1500-199 0.1000E-98"},
      {"E zero and exponent digits",
       format_text("E12.4 E12.4 E14.5E4 E10.2E1 E10.2E1", 0.0, -0.0, 3.0e-6, 0.5, 0.5e-10),
       "  0.0000E+00 -0.0000E+00 0.30000E-0005   0.50E+0**********"},
      {"ES",
       format_text("ES13.4E3 ES13.4E3 ES13.4E4 ES13.4 ES13.4 ES8.1 ES6.1", 3.0e-6, -1234.56789, 0.0, 3.0e-106,
                   2.5, -0.5, 0.5),
       "  3.0000E-006 -1.2346E+003 0.0000E+0000   3.0000-106   2.5000E+00-5.0E-01******"},
      {"G fixed range",
       format_text("G12.4 '|' G12.4 '|' G12.4 '|' G10.3 '|' G9.4 '|'", 1.5, 0.099999, 9999.4, -0.5, 0.5),
       "   1.500    |  0.1000    |   9999.    |-0.500    |.5000    |"},
      {"G exponent range",
       format_text("G12.4 '|' G12.4 '|' G10.3 '|' G10.2 '|' G10.3 '|'", 0.09999, 9999.5, 5.0e300, 123456.0,
                   5.0e-300),
       "  0.9999E-01|  0.1000E+05| 0.500+301|  0.12E+06| 0.500-299|"},
      {"G zero", format_text("G12.4 '|' G10.4 '|'", 0.0, -0.0), "   0.000    |-0.000    |"},
      {"G range bounds",
       format_text("G9.1 '|' G10.2 '|' G12.6 '|' G12.6 '|'", 0.95, 9.95, below, double(below)),
       "   1.    |   10.    |0.100000    |0.999999E-01|"},
      {"G fixed form too wide", format_text("G8.4 '|' G6.4 '|' G9.4 '|'", 0.5, 1234.0, -0.5),
       "********|******|*********|"},
      {"G of an integer, a logical and a text", format_text("G10.2 G10.2 G10.2", 5, true, "abc"),
       "         5         T       abc"},
      {"I", format_text("I5 I2 I3.3 I4.3 I3.0 I6.4 I2.2 I4", -12, -12, 7, -7, 0, -7, 123, 0),
       "  -12**007-007    -0007**   0"},
      {"I extremes", format_text("I11 1X I10 1X I20 1X I10", INT_MIN, INT_MAX, k8, k8),
       "-2147483648 2147483647 -9223372036854775808 **********"},
      {"A",
       format_text("A3 '|' A8 '|' A '|' A '|' A4 '|' A", "abcdef", std::string("abc"), "it's", fixed6, "xy",
                   std::string_view("view")),
       "abc|     abc|it's|ab    |  xy|view"},
      {"L", format_text("L4 L1 L2", true, false, true), "   TF T"},
      {"X and T banner",
       format_text("1X 70('*') / 1X '**' T70 '**' / 1X '**' T24 'MRX-CO2' A14 T70 '**'", "-v2013_12     "),
       " **********************************************************************\n"
       " **                                                                  **\n"
       " **                    MRX-CO2-v2013_12                              **"},
      {"T to the left", format_text("5X 'ab' T3 'c' 4X 'd'"), "  c  abd"},
      {"trailing X", format_text("A 5X", "ab") + "\n" + format_text("A 5X '|'", "ab"), "ab\nab     |"},
      {"labels with quotes", format_text("'it''s' 2X \"say \"\"hi\"\"\" A", "!"), "it's  say \"hi\"!"},
      {"leading slash", format_text("/ 9X 'NC' / 9X I2", 3), "\n         NC\n          3"},
      {"repeated slash", format_text("('a' 2/ 'b' /)"), "a\n\nb\n"},
      {"groups with repeat counts", format_text("1X 3(I2 1X) 2(2(F4.1)) 3('-')", 1, 2, 3, 1.0, 2.0, 3.0, 4.0),
       "  1  2  3  1.0 2.0 3.0 4.0---"},
      {"reversion to the last group",
       format_text("(1X, I2, 2(I3, 3(F5.1)), 'x')", 1, 2, 1.0, 2.0, 3.0, 4, 5.0, 6.0, 7.0, 8, 9.0),
       "  1  2  1.0  2.0  3.0  4  5.0  6.0  7.0x\n  8  9.0"},
      {"reversion to the first item", format_text("/ 9X \"CF\" 5X / 10ES13.4E3", a),
       "\n"
       "         CF\n"
       "  1.0000E+000  2.0000E+000  3.0000E+000  4.0000E+000  5.0000E+000  6.0000E+000  7.0000E+000  "
       "8.0000E+000  9.0000E+000  1.0000E+001\n"
       "\n"
       "         CF\n"
       "  1.1000E+001  1.2000E+001"},
      {"reversion with nested groups",
       format_text("1X 'head' 2(1X 2(I2) '|') ' tail'", std::span<const int>(upto11)),
       " head  1 2|  3 4| tail\n  5 6|  7 8| tail\n  910| 11"},
      {"fewer values than items",
       format_text("'h' I3 / 'i' I3 'j'", 1) + "\n" + format_text("1X 3F6.2", 1.0, 2.0),
       "h  1\ni\n   1.00  2.00"},
      {"no values", format_text("1X '**' 2X I3 'never'") + "\n" + format_text("I3"), " **\n"},
      {"runs of values",
       format_text("1X 5F6.1", a) + "\n" + format_text("1X 5F6.1", items(a, 3)) + "\n" +
           format_text("1X I2 3(1X A2) L2", 7, std::span<const std::string>(texts), false),
       "    1.0   2.0   3.0   4.0   5.0\n"
       "    6.0   7.0   8.0   9.0  10.0\n"
       "   11.0  12.0\n"
       "    1.0   2.0   3.0\n"
       "  7 ab cd ef F"},
      {"non-finite values",
       format_text("F10.3 F10.3 F8.3 F8.3 F4.3 F4.3 F3.3 F2.1 E12.4 G12.4", NaN, -INF, INF, -INF, INF, -INF,
                   -INF, NaN, INF, -INF),
       "       NaN -InfinityInfinity    -Inf Inf-Inf*****    Infinity   -Infinity"},
      {"list integers", list_text(1, INT_MIN, INT_MAX, 0),
       "           1 -2147483648  2147483647           0"},
      {"list long integers", list_text(5LL, k8), "                    5 -9223372036854775808"},
      {"list doubles",
       list_text(1.0, -1.0, 0.1, 1.0e20, 1.0e-5, 0.0, -0.0) + "\n" +
           list_text(1.0e15, 1.0e16, 1.0e17, 0.09999999999999999, 1.0e300, 123.456),
       "   1.0000000000000000       -1.0000000000000000       0.10000000000000001        "
       "1.0000000000000000E+020   1.0000000000000001E-005   0.0000000000000000       -0.0000000000000000     "
       "\n"
       "   1000000000000000.0        10000000000000000.        1.0000000000000000E+017   "
       "9.9999999999999992E-002   1.0000000000000001E+300   123.45600000000000     "},
      {"list floats", list_text(1.0f, -1.0f, tenth, 1.0e20f, 1.0e-5f, 0.0f, 1.0e8f, 1.0e9f, below),
       "   1.00000000      -1.00000000      0.100000001       1.00000002E+20   9.99999975E-06   0.00000000   "
       "    100000000.       1.00000000E+09   9.99999493E-02"},
      {"list texts and logicals", list_text("abc", "def", 1, "x", true, 2.5, false, fixed6, "z"),
       " abcdef           1 x T   2.5000000000000000      F ab    z"},
      {"list long record", list_text(std::span<const int>(upto30)),
       "           1           2           3           4           5           6           7           8     "
       "      9          10          11          12          13          14          15          16          "
       "17          18          19          20          21          22          23          24          25   "
       "       26          27          28          29          30"},
      {"list without values", list_text() + "\n" + list_text(items(a, 0)) + "\n" + list_text(""), "\n\n "},
      {"list non-finite values", list_text(INF, -INF, NaN, float(INF), float(NaN)),
       "                  Infinity                 -Infinity                       NaN         Infinity      "
       "        NaN"},
  };
}

TEST(Format, CasesMatchGfortran) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expect);
  }
}

/// True when a gfortran compiler is on PATH.
bool have_gfortran() {
  return std::system("gfortran --version > /dev/null 2>&1") == 0;
}

TEST(FormatOracle, TableMatchesGfortran) {
  if (!have_gfortran()) GTEST_SKIP() << "gfortran is not on PATH";
  test::TempDir dir;
  const std::string src = std::string(MRX_SOURCE_DIR) + "/tests/core/format_oracle.f90";
  const std::string exe = (dir / "oracle").string();
  const std::string out = (dir / "oracle.out").string();
  ASSERT_EQ(std::system(("gfortran -o '" + exe + "' '" + src + "' > /dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system(("'" + exe + "' > '" + out + "'").c_str()), 0);
  // The oracle's output, cut into its cases: "@name", then the records up to the next "@" line.
  struct Block {
    std::string name, text;
    int records = 0;
  };
  std::vector<Block> oracle;
  for (const std::string& line : test::read_lines(out)) {
    if (!line.empty() && line[0] == '@') {
      oracle.push_back({line.substr(1), "", 0});
      continue;
    }
    ASSERT_FALSE(oracle.empty()) << "oracle output before its first case";
    Block& b = oracle.back();
    if (b.records++ > 0) b.text += '\n';
    b.text += line;
  }
  const std::vector<Case> table = cases();
  ASSERT_EQ(oracle.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_EQ(oracle[i].name, table[i].name);
    EXPECT_EQ(oracle[i].text, table[i].expect);
  }
}

struct FormatUnits : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { close_all_units(); }
  void TearDown() override { close_all_units(); }
};

TEST_F(FormatUnits, WritesOneRecordPerLineAndStartsEveryWriteOnANewRecord) {
  open_unit(2, "TEST.ECH");
  write_fmt(2, "/ 9X 'NC' / 9X I2", 3);
  write_fmt(2, "1X I3 /", 7);
  write_list(2, 1, 2.5, "end");
  close_all_units();
  EXPECT_EQ(test::read_file(dir / "TEST.ECH"),
            "\n         NC\n          3\n"
            "   7\n\n"
            "           1   2.5000000000000000      end\n");
}

TEST(Format, FormatIsParsedOnceAndKept) {
  const std::string text = "1X 'parsed once' I3";  // a text no other test uses
  const std::size_t before = format_parse_count();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(format_text(text, i), " parsed once  " + std::to_string(i));
  EXPECT_EQ(format_parse_count(), before + 1);
}

TEST(Format, MalformedFormatsAndWrongValuesThrow) {
  const char* const bad[] = {"F10", "I3 (F5.1", "I3)", "'open", "Q5", "E10.0", "T0", "X", "3T5"};
  for (const char* f : bad) {
    SCOPED_TRACE(f);
    EXPECT_THROW(format_text(f, 1.0), std::invalid_argument);
  }
  EXPECT_THROW(format_text("I5", 1.5), std::invalid_argument);          // a real for I
  EXPECT_THROW(format_text("F5.1", 1), std::invalid_argument);          // an integer for F
  EXPECT_THROW(format_text("A", 1), std::invalid_argument);             // an integer for A
  EXPECT_THROW(format_text("L2", 1), std::invalid_argument);            // an integer for L
  EXPECT_THROW(format_text("'label'", 1), std::invalid_argument);       // a value and no item for it
  EXPECT_THROW(format_text("I3 2('x')", 1, 2), std::invalid_argument);  // reversion to a group without items
}

}  // namespace
}  // namespace mrx

namespace mrx {
namespace {

/// A watch that keeps what it was told and lets the asterisks stand.
struct Recorder : OverflowWatch {
  std::vector<FieldOverflow> told;
  std::vector<std::string> fields;
  Recorder() {
    overflow = [](const OverflowWatch& self, const FieldOverflow& f) {
      auto& r = const_cast<Recorder&>(static_cast<const Recorder&>(self));
      r.told.push_back(f);
      r.fields.emplace_back(f.field);
    };
  }
};

// A finite real that its field cannot hold tells the watch its place among the values of the write,
// the value and the descriptor; a value that fits, an integer, a text and a non-finite value do not,
// and without a watch the asterisks are written as before.
TEST(Format, OverflowWatchIsToldOfEveryFiniteRealItsFieldCannotHold) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {1.5, 123456.0, -9999.5, NaN, 2.0e9};
  EXPECT_EQ(format_text("1X, 5F8.2", std::span<const double>(values)),
            "     1.50********-9999.50     NaN********");
  Recorder r;
  const OverflowWatch* before = set_overflow_watch(&r);
  EXPECT_EQ(before, nullptr);
  // The values run over two records; the watch is told on the second too, and the text is kept.
  EXPECT_EQ(format_text("1X, 3F8.2 / 1X, 2F8.2", std::span<const double>(values)),
            "     1.50********-9999.50\n      NaN********");
  EXPECT_EQ(format_text("I3, 1X, A2, 1X, G10.2, E9.2E1", 12345, "LONG", 1e40, 1e12),
            "*** LO   0.10E+41*********");
  EXPECT_EQ(set_overflow_watch(before), &r);
  ASSERT_EQ(r.told.size(), 3u);
  EXPECT_EQ(r.told[0].value, 2u);
  EXPECT_EQ(r.told[0].x, 123456.0);
  EXPECT_EQ(r.fields[0], "F8.2");
  EXPECT_EQ(r.told[1].value, 5u);
  EXPECT_EQ(r.told[1].x, 2.0e9);
  EXPECT_EQ(r.told[2].value, 4u);
  EXPECT_EQ(r.fields[2], "E9.2E1");
  EXPECT_EQ(r.told[0].unit, -1);
}

}  // namespace
}  // namespace mrx

namespace mrx {
namespace {

// A value wrapped by fitted() keeps its F field while the field holds it and takes Ew.(w-6) in the
// same columns beyond, up to values with a three-digit exponent; a field too narrow for an E form
// widens to the F text's length; a plain double keeps the asterisks. A field right after text of its
// record (a value, a label) keeps a blank before its E form, E(w-1).(w-7) in the other columns, so that
// the row splits into its values.
// The texts are worked out from the edit descriptors: F9.3 holds 99999.999 (nine columns) and F9.4
// 9999.9999; 1e5 in E9.3 is 0.100E+06, in E8.2 0.10E+06, and a negative value drops the optional 0
// (-.100E+05).
TEST(Format, FittedRealsTakeAnEFieldOfTheSameWidthWhereTheirFFieldOverflows) {
  struct Case {
    const char* name;
    const char* fmt;
    double x;
    const char* expect;
  };
  const Case CASES[] = {
      {"F9.3, the largest that fits", "F9.3", 99999.999, "99999.999"},
      {"F9.3, the next that does not", "F9.3", 100000.0, "0.100E+06"},
      {"F9.3, rounding up past the field", "F9.3", 99999.9996, "0.100E+06"},
      {"F9.3, a well rate bound", "F9.3", 1e9, "0.100E+10"},
      {"F9.3, digits beyond the E field", "F9.3", 123456.0, "0.123E+06"},
      {"F9.4, the largest that fits", "F9.4", 9999.9999, "9999.9999"},
      {"F9.4, the next that does not", "F9.4", 10000.0, "0.100E+05"},
      {"F9.4, a pressure bound", "F9.4", 50000.0, "0.500E+05"},
      {"F9.3, a negative that fits", "F9.3", -9999.999, "-9999.999"},
      {"F9.3, a negative that does not", "F9.3", -10000.0, "-.100E+05"},
      {"F9.3, a three-digit exponent", "F9.3", 1e300, "0.100+301"},
      {"F9.3, a negative three-digit exponent", "F9.3", -1e300, "-.100+301"},
      {"F9.3, a tiny value stays fixed", "F9.3", 1e-300, "    0.000"},
      {"F9.3, NaN as a plain double", "F9.3", std::numeric_limits<double>::quiet_NaN(), "      NaN"},
      {"F7.2, the narrowest that changes", "F7.2", 1e5, "0.1E+06"},
      {"F6.2, too narrow for an E field: widened", "F6.2", 1e5, "100000.00"},
      {"F5.2, widened by one column", "F5.2", -100.0, "-100.00"},
      {"F5.2, the largest that fits", "F5.2", 99.99, "99.99"},
      {"F10.3, a water rate bound", "F10.3", 1e9, "0.1000E+10"},
      {"F11.4 after a label: a blank, then E10.4", "'TM' F11.4", 1e6, "TM 0.1000E+07"},
      {"F9.3 after a blank keeps all nine columns", "'TM' 1X F9.3", 1e5, "TM 0.100E+06"},
      {"F7.2 after a label: a blank, then E6.0 has no room, widened", "'TM' F7.2", 1e5, "TM 100000.00"},
      {"E9.3 is not an F item", "E9.3", 1e5, "0.100E+06"},
      {"G10.3 as a plain double", "G10.3", 1e5, " 0.100E+06"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(format_text(c.fmt, fitted(c.x)), c.expect);
  }
  // The same values as plain doubles: Fortran's asterisks.
  EXPECT_EQ(format_text("F9.3", 100000.0), "*********");
  EXPECT_EQ(format_text("F9.4", -10000.0), "*********");
  // A run, beside plain values; the watch is told of the plain overflow only.
  const double v[] = {1.5, 1e5, 2.0};
  Recorder r;
  const OverflowWatch* before = set_overflow_watch(&r);
  EXPECT_EQ(format_text("3(1X F9.3) / 1X F9.3 I3", fitted(std::span<const double>(v)), 1e5, 7),
            "     1.500 0.100E+06     2.000\n *********  7");
  set_overflow_watch(before);
  ASSERT_EQ(r.told.size(), 1u);
  EXPECT_EQ(r.told[0].value, 4u);
  // Fields that follow one another without a blank: the E field keeps one, and the row splits into its
  // values; the first field of the row, after 1X, keeps all its columns. The DX row of a 50 ft block and
  // two of 100,000 ft.
  EXPECT_EQ(format_text("2F9.3", fitted(items(v, 2))), "    1.500 0.10E+06");
  const double dx[] = {50.0, 1e5, 1e5, -1e5};
  EXPECT_EQ(format_text("1X 10F10.4", fitted(std::span<const double>(dx))),
            "    50.0000 0.100E+06 0.100E+06 -.100E+06");
  EXPECT_EQ(format_text("1X 10F10.4", fitted(items(&dx[1], 2))), " 0.1000E+06 0.100E+06");
  // Too narrow for an E field after a value: a blank, then the value in full.
  EXPECT_EQ(format_text("2F5.2", fitted(std::span<const double>(v, 2))), " 1.50 100000.00");
  // In a list-directed write a fitted value is a double.
  EXPECT_EQ(list_text(fitted(0.5)), list_text(0.5));
}

}  // namespace
}  // namespace mrx
