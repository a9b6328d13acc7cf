// The profile report of a one-dimensional grid (type 12, DX = 10, 20, 30, 40) against gfortran's
// records of its layouts and the same values (report_oracle.f90); the pair sets of the property
// tables with their headings; grids that are not one-dimensional.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"

namespace mrx {
namespace {

using test::Lines;

/// Property q of block b, phase p, slot s (the formula of the oracle's prop).
double prop(int q, int b, int p, int s) {
  double v = q + 0.1 * b + 0.01 * p + 0.001 * s;
  if (q == 3) v = 5.0 * p + b;
  if (q == 8) v = -v;
  return v;
}

struct Profile : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }

  /// The line of four blocks with np phases (np + 1 slots at least three allocated), nc components,
  /// the property values of prop and the phase-state codes of the oracle's property_tables.
  void fixture(int np, int nc, int nctr) {
    test::allocate_fixture({4, 1, 1, np < 3 ? 3 : np, nc, nctr, 1});
    test::grid(12, 4, 1, 1);
    auto& G = GRID;
    for (int i = 1; i <= 4; ++i) G.DX(i) = 10.0 * i;
    auto& C = COMPONENTS;
    C.NP = np;
    C.NC = nc;
    C.NC1 = nc + 1;
    WELLS.NW = 1;
    auto& B = BLOCKSTATE;
    auto& R = RELPERM;
    auto& D = DISPERSION;
    for (int b = 1; b <= 4; ++b) {
      B.PRES(b) = 2500.0 + 100.25 * b;
      B.IPHIND(b) = np == 4 ? (b % 2 == 0 ? 1234 : 134) : (np == 3 && b % 2 == 0 ? 123 : 12);
      for (int c = 1; c <= 4; ++c)
        if (c != 2 && c <= SIZES.NPM) {
          B.PCAP(b, c) = -0.75 * b + c;
          B.IFTPH(b, c) = 12.5 + b + 0.5 * c;
        }
      for (int p = 1; p <= np; ++p) {
        B.RELPRM(b, p) = prop(1, b, p, 1);
        B.VISCPH(b, p) = prop(2, b, p, 1);
        B.DENMAS(b, p) = prop(3, b, p, 1);
        B.DENM(b, p) = prop(4, b, p, 1);
        for (int s = 1; s <= 2; ++s) {
          R.SRESID(b, p, s) = prop(5, b, p, s);
          R.RPEND(b, p, s) = prop(6, b, p, s);
          R.RPEXP(b, p, s) = prop(7, b, p, s);
          R.CAPNUM(b, p, s) = prop(8, b, p, s);
        }
        R.TRAPNUM(b, p) = prop(9, b, p, 1);
        D.DISPEL(b, p) = prop(10, b, p, 1);
        D.DISPET(b, p) = prop(11, b, p, 1);
        for (int k = 1; k <= nc; ++k) B.XPH(b, p, k) = 0.001 * k * p + 0.0001 * b;
      }
    }
    auto& O = OUTPUTCTL;
    O.NPF = 2;
    O.NXTPF = 1;
    O.TPF(1) = 1.0;
    O.TPF(2) = 2.0;
    open_unit(7, "TEST.PRF");
    open_unit(2, "TEST.ECH");
  }
  void flags(std::vector<int> f) {
    for (int k = 1; k <= 7; ++k) RUNCONTROL.PRTFLG(k) = f[std::size_t(k - 1)];
  }
  void row(int r, int sat, int omfr, int pmfr, int prop_flag) {
    auto& O = OUTPUTCTL;
    O.MPFSAT(r) = sat;
    O.MPFOMFR(r) = omfr;
    O.MPFPMFR(r) = pmfr;
    O.MPFPROP(r) = prop_flag;
  }
};

TEST_F(Profile, ThreePhasesEveryTable) {
  fixture(3, 20, 2);
  test::tracers(2);
  for (int k = 1; k <= 20; ++k) {
    const std::string n = std::to_string(k);
    test::component_name(k, "COMP" + std::string(k < 10 ? "0" : "") + n);
  }
  auto& B = BLOCKSTATE;
  for (int b = 1; b <= 4; ++b) {
    for (int p = 1; p <= 3; ++p) {
      B.SAT(b, p) = 0.25 * p - 0.01 * b;
      for (int t = 1; t <= 2; ++t) TRACERS.TRCONC2(b, p, t) = 1e-5 * (b + 2 * p + 3 * t);
    }
    for (int k = 1; k <= 20; ++k) B.OMFR(b, k) = 0.0025 * k + 0.001 * b;
  }
  flags({1, 1, 0, 0, 0, 0, 1});
  row(1, 1, 1, 1, 1);
  RUNCONTROL.TIME = 182.5;
  RUNCONTROL.PVINJ = 0.03125;
  PRINT_PROFILE();
  test::expect_lines(test::written(7), test::oracle("profile_np3"));
  // Positions of blocks 10, 20, 30, 40 ft long: the centres at 5, 20, 45 and 80 ft of 100.
  const double expect[4] = {0.05, 0.2, 0.45, 0.8};
  for (int b = 1; b <= 4; ++b) EXPECT_NEAR(B.BWORK1(b), expect[b - 1], 1e-15) << b;
  for (int b = 1; b <= 4; ++b) EXPECT_EQ(B.PCAP(b, 2), 0.0) << b;
}

TEST_F(Profile, FourPhasesLaterRowPropertiesOnly) {
  fixture(4, 2, 1);
  flags({1, 0, 0, 1, 1, 1, 1});
  row(2, 2, 0, 0, 1);  // a flag of 2 selects nothing
  OUTPUTCTL.NXTPF = 2;
  RUNCONTROL.TIME = 365.0;
  RUNCONTROL.PVINJ = 0.5;
  PRINT_PROFILE();
  test::expect_lines(test::written(7), test::oracle("profile_np4"));
}

// The heading of a profile time: pore volumes injected that F8.6 cannot hold (10 or more) and a time
// that F11.3 cannot hold (1e7 days or more) take the E form in their own columns; values that fit keep
// their fixed form.
TEST_F(Profile, HeadingValuesBeyondTheirFieldsTakeTheExponentForm) {
  struct Case {
    double time, pv;
    const char* time_field;
    const char* pv_field;
  };
  const Case CASES[] = {
      {100.0, 14.42, "    100.000", "0.14E+02"},     // 0.1442E+02 to two digits
      {100.0, 9.999999, "    100.000", "9.999999"},  // the largest the fixed form holds
      {100.0, 10.0, "    100.000", "0.10E+02"},
      {12345678.9, 0.5, "0.12346E+08", "0.500000"},  // 0.123456789E+08 to five digits
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.pv);
    test::fresh_process();
    std::filesystem::remove(dir.path / "TEST.PRF");
    fixture(3, 2, 0);
    flags({1, 0, 0, 0, 0, 0, 1});
    row(1, 0, 0, 0, 0);
    RUNCONTROL.TIME = c.time;
    RUNCONTROL.PVINJ = c.pv;
    PRINT_PROFILE();
    const Lines lines = test::written(7);
    const std::string heading =
        " TIME = " + std::string(c.time_field) + " DAYS" + std::string(14, ' ') + "(" + c.pv_field + " PV)";
    EXPECT_NE(std::find(lines.begin(), lines.end(), heading), lines.end()) << heading;
  }
}

TEST_F(Profile, TwoPhasesTracerTablesAndThePairOneTwoAlone) {
  fixture(2, 2, 1);
  test::tracers(1);
  test::component_name(1, "  C1");
  test::component_name(2, "  C10");
  for (int b = 1; b <= 4; ++b)
    for (int p = 1; p <= 2; ++p) TRACERS.TRCONC2(b, p, 1) = 1e-5 * (b + 2 * p + 3);
  flags({1, 0, 0, 0, 0, 0, 1});
  row(1, 0, 0, 1, 1);
  RUNCONTROL.TIME = 10.0;
  PRINT_PROFILE();
  test::expect_lines(test::written(7), test::oracle("profile_np2"));
}

TEST_F(Profile, PairSetsAndTheirHeadings) {
  struct Case {
    std::vector<int> f;
    int pairs;
    const char* capillary;
    const char* tension;
  };
  const Case cases[] = {
      {{1, 0, 0, 1, 1, 1, 1},
       5,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-4, 2-3, 2-4 AND 3-4",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-4, 2-3, 2-4 AND 3-4"},
      {{1, 0, 0, 1, 1, 0, 1},
       3,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 2-3, AND 2-4",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 2-3 AND 2-4"},
      {{1, 0, 0, 1, 1, 1, 0},
       2,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-4 AND 3-4",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-4 AND 3-4"},
      {{1, 0, 0, 1, 0, 1, 1},
       3,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-4 AND 2-4",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-4 AND 2-4"},
      {{1, 0, 0, 1, 0, 0, 1},
       2,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-2 AND 2-4",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-2 AND 2-4"},
      {{1, 0, 0, 1, 0, 1, 0},
       1,
       "CAPILLARY PRESSURE BETWEEN PHASES 1-4",
       "INTERFACIAL TENSION BETWEEN PHASES 1-4"},
      {{1, 1, 1, 0, 0, 1, 1},
       3,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-2, 1-3 AND 2-3",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, 1-3 AND 2-3"},
      {{1, 1, 1, 0, 0, 1, 0},
       1,
       "CAPILLARY PRESSURE BETWEEN PHASES 1-3",
       "INTERFACIAL TENSION BETWEEN PHASES 1-3"},
      {{1, 1, 0, 0, 0, 0, 1},
       2,
       "CAPILLARY PRESSURES BETWEEN PHASES 1-2, AND 2-3",
       "INTERFACIAL TENSIONS BETWEEN PHASES 1-2, AND 2-3"},
      {{1, 0, 0, 0, 0, 0, 1},
       1,
       "CAPILLARY PRESSURE BETWEEN PHASES 1-2",
       "INTERFACIAL TENSION BETWEEN PHASES 1-2"},
      {{1, 1, 0, 0, 0, 1, 0}, 0, "", ""},
  };
  const std::string BLANKS20(20, ' ');  // the 20X of the headings
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capillary);
    test::fresh_process();
    fixture(4, 2, 1);
    open_unit(7, "CASE" + std::to_string(++i) + ".PRF");
    flags(c.f);
    row(1, 0, 0, 0, 1);
    OUTPUTCTL.NXTPF = 2;  // no head: the block begins with the time line
    row(2, 0, 0, 0, 1);
    PRINT_PROFILE();
    const Lines lines = test::written(7);
    // Two empty lines and the time line, then the pair tables: each a heading of three lines and four
    // rows, or none at all.
    ASSERT_GE(lines.size(), 4u);
    if (c.pairs == 0) {
      EXPECT_EQ(lines[4], " VARIOUS PROPERTIES:" + BLANKS20 + "(PLOT MOB)");
      continue;
    }
    const std::string first = c.pairs == 1 && std::string(c.capillary).find("1-2") != std::string::npos
                                  ? " PRESSURE AND CAPILLARY PRESSURE:" + BLANKS20 + "(PLOT PRE)"
                                  : " PRESSURE AND CAPILLARY PRESSURE(PSI):" + BLANKS20 + "(PLOT PRE)";
    const Lines expect = {"", first, std::string("     POSITION    PRESSURE    ") + c.capillary};
    EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 6), expect);
    // A row: the position, the pressure and the pair values, one E11.4 field of 12 characters each.
    EXPECT_EQ(lines[6].size(), std::size_t(1 + 12 * (c.pairs + 2)));
    const Lines ift = {"", " INTERFACIAL TENSION(DYNES/CM):" + BLANKS20 + "(PLOT IFT)",
                       std::string("     POSITION    ") + c.tension};
    EXPECT_EQ(Lines(lines.begin() + 10, lines.begin() + 13), ift);
    EXPECT_EQ(lines[13].size(), std::size_t(1 + 12 * (c.pairs + 1)));
  }
}

TEST_F(Profile, GridsThatAreNotOneDimensionalGetTheMessageOnly) {
  for (int igeom : {21, 20}) {
    SCOPED_TRACE(igeom);
    test::fresh_process();
    fixture(3, 2, 1);
    open_unit(2, "ECH" + std::to_string(igeom));
    open_unit(7, "PRF" + std::to_string(igeom));
    GRID.IGEOM = igeom;
    row(1, 1, 1, 1, 1);
    PRINT_PROFILE();
    PRINT_PROFILE();
    // 1X, then the text with its six leading blanks, then I3.
    const std::string tail =
        " " + std::string("      (NOT A 1-D CASE, IGEOM =") + " " + std::to_string(igeom) + ")";
    EXPECT_EQ(test::written(2), (Lines{" ****  PROFILE PRINTING WAS IGNORED  *****", tail,
                                       " ****  PROFILE PRINTING WAS IGNORED  *****", tail}));
    EXPECT_TRUE(test::written(7).empty());
  }
}

TEST_F(Profile, NoProfileTimesWriteNothing) {
  fixture(3, 2, 1);
  OUTPUTCTL.NPF = 0;
  GRID.IGEOM = 21;
  PRINT_PROFILE();
  EXPECT_TRUE(test::written(7).empty());
  EXPECT_TRUE(test::written(2).empty());
}

}  // namespace
}  // namespace mrx
