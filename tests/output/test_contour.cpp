// The contour head and the contour report against gfortran's records of their layouts and the same
// fixture values (report_oracle.f90).
#include <gtest/gtest.h>

#include <string>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"

namespace mrx {
namespace {

using test::Lines;

struct Contour : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }

  /// 23 x 2 x 3 blocks, two contour rows, two wells along z and one completion-list well.
  void head_fixture() {
    test::allocate_fixture({23, 2, 3, 3, 3, 1, 3});
    test::grid(31, 23, 2, 3);
    COMPONENTS.NP = 3;
    COMPONENTS.NC = 3;
    auto& G = GRID;
    for (int i = 1; i <= 23; ++i) G.DX(i) = 10.0 + 0.5 * i;
    G.DY(1) = 100.0;
    G.DY(2) = 200.25;
    G.DZ(1) = 5.0;
    G.DZ(2) = 10.0;
    G.DZ(3) = 15.125;
    auto& O = OUTPUTCTL;
    O.NCT = 2;
    O.TCT(1) = 30.5;
    O.TCT(2) = 1.0e7;  // too wide for F11.3
    const int rows[2][5] = {{1, 1, 0, 1, 0}, {0, 0, 12, 0, 1}};
    for (int i = 1; i <= 2; ++i) {
      O.MCTP(i) = rows[i - 1][0];
      O.MCTSAT(i) = rows[i - 1][1];
      O.MCTOMFR(i) = rows[i - 1][2];
      O.MCTPMFR(i) = rows[i - 1][3];
      O.MCTPRO(i) = rows[i - 1][4];
    }
    auto& W = WELLS;
    W.NW = 3;
    const int idir[3] = {3, 3, 4}, lx[3] = {1, 23, 4}, ly[3] = {1, 2, 5}, lzf[3] = {1, 2, 1},
              lzl[3] = {3, 3, 6};
    for (int w = 1; w <= 3; ++w) {
      W.IDIR(w) = idir[w - 1];
      W.LX(w) = lx[w - 1];
      W.LY(w) = ly[w - 1];
      W.LZFIRST(w) = lzf[w - 1];
      W.LZLAST(w) = lzl[w - 1];
    }
    open_unit(10, "TEST.CON");
  }

  /// 5 x 5 x 1 blocks, three phases and components, two tracers, the aquifer, dissolution, polymer
  /// and foam options; the due row 1 has the flags 1, 2, 1, 3, 1 (mode 1), or every row is used (2).
  void report_fixture(int mode) {
    test::allocate_fixture({5, 5, 2, 3, 3, 2, 1});
    test::grid(21, 5, 5, 1);
    auto& C = COMPONENTS;
    C.NP = 3;
    C.NC = 3;
    C.NC1 = 4;
    const char* names[4] = {"  CO2", "  C1", "  C10", "  H2O"};
    for (int k = 1; k <= 4; ++k) test::component_name(k, names[k - 1]);
    auto& B = BLOCKSTATE;
    auto& T = TRACERS;
    for (int n = 1; n <= 25; ++n) {
      B.PRES(n) = 1500.0 + 2.5 * n;
      AQUEOUS.XWAQ(n) = 0.95 + 0.001 * n;
      POLYMER.RKPOLY(n) = 1.0 + 0.02 * n;
      FOAM.FOAMRF(n) = 1.0 + 0.5 * n;
      B.IPHIND(n) = n % 2 == 0 ? 123 : 12;
      for (int p = 1; p <= 3; ++p) {
        B.SAT(n, p) = 0.1 * p + 0.005 * n;
        B.RELPRM(n, p) = 0.05 * p + 0.01 * n;
        B.VISCPH(n, p) = 0.3 * p + 0.01 * n;
        B.DENM(n, p) = 0.2 * p + 0.003 * n;
        B.DENMAS(n, p) = 20.0 * p + 0.25 * n;
        B.PMOLES(n, p) = 100.0 * p + 7.0 * n;
        for (int k = 1; k <= 3; ++k) B.XPH(n, p, k) = 0.002 * k + 0.1 * p + 0.0005 * n;
        for (int t = 1; t <= 2; ++t) T.TRCONC2(n, p, t) = 1e-6 * (n + p + t);
      }
      for (int k = 1; k <= 3; ++k) B.OMFR(n, k) = 0.2 * k + 0.001 * n;
      B.PCAP(n, 1) = -0.5 * n;
      B.PCAP(n, 3) = 0.25 * n;
      B.IFTPH(n, 1) = 30.0 - 0.5 * n;
      B.IFTPH(n, 3) = 2.0 + 0.125 * n;
      for (int t = 1; t <= 2; ++t) T.TRADS(n, t) = 0.5 * t + 0.01 * n;
    }
    T.TRCONC2(1, 1, 2) = 1.0;
    B.DENMAS(1, 1) = 62.4;
    B.XPH(3, 1, 1) = 5e-13;  // below 1e-12: no CO2 in that block's aqueous phase
    const int F[7] = {1, 1, 0, 0, 0, 0, 1};
    for (int k = 1; k <= 7; ++k) RUNCONTROL.PRTFLG(k) = F[k - 1];
    test::tracers(2);
    T.A2ADT(2) = 0.25;
    AQUEOUS.IAQUIF = 1;
    AQUEOUS.IFOSW = 1;
    AQUEOUS.ISOLU = 1;
    POLYMER.IFPLYT = 1;
    POLYMER.NPOLYT = 2;
    FOAM.IFOAM = 1;
    RUNCONTROL.TIME = 91.25;
    RUNCONTROL.PVINJ = 0.0625;
    auto& O = OUTPUTCTL;
    O.NCT = 1;
    O.NXTCT = mode == 1 ? 1 : 2;
    O.TCT(1) = 91.25;
    O.MCTP(1) = 1;
    O.MCTSAT(1) = 2;
    O.MCTOMFR(1) = 1;
    O.MCTPMFR(1) = 3;
    O.MCTPRO(1) = 1;
    open_unit(10, "TEST.CON");
  }
};

TEST_F(Contour, HeadOfTheRun) {
  head_fixture();
  PRINT_CON_HEADER();
  test::expect_lines(test::written(10), test::oracle("contour_head"));
}

TEST_F(Contour, HeadEndsWithTheSpacingsWithoutWellsAndIsNotWrittenWithoutContourTimes) {
  head_fixture();
  WELLS.NW = 0;
  PRINT_CON_HEADER();
  const Lines lines = test::written(10);
  const Lines head = test::oracle("contour_head");
  // Banner, title, sizes, contour table (7 + 4 lines), then DELTA X on three lines of 10, 10 and 3
  // values, DELTA Y and DELTA Z on one line each: the head ends with the DELTA Z values.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[5], "         23         2         3       138         3         3         0");
  for (std::size_t i = 6; i < 19; ++i) EXPECT_EQ(lines[i], head[i]) << i;
  EXPECT_EQ(lines.back(), "     5.0000   10.0000   15.1250");

  test::fresh_process();
  head_fixture();
  OUTPUTCTL.NCT = 0;
  open_unit(10, "EMPTY.CON");
  PRINT_CON_HEADER();
  PRINT_CONTOUR();
  EXPECT_TRUE(test::written(10).empty());
}

TEST_F(Contour, EverySectionOfTheDueRow) {
  report_fixture(1);
  PRINT_CONTOUR();
  const Lines lines = test::written(10);
  test::expect_lines(lines, test::oracle("contour_all"));
  // Tracer 2 in litres in block 1 of phase 1: 1 x 62.4 / 28.31684684753418 = 2.20363...
  bool found = false;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == " TRACER CONCENTRATION   DPM/L" && lines[i - 3] == "          1 = AQUEOUS       ")
      found = lines[i + 1].rfind("  0.22036E+01 ", 0) == 0;
  EXPECT_TRUE(found);
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(BLOCKSTATE.PCAP(n, 2), 0.0) << n;
}

TEST_F(Contour, RowsUsedUpLeaveTheTimeLineAndTheFoamSection) {
  report_fixture(2);
  PRINT_CONTOUR();
  test::expect_lines(test::written(10), test::oracle("contour_rows_used"));
}

}  // namespace
}  // namespace mrx
