// The table report on the 2 x 3 x 2 fixture against the records gfortran writes from the layouts and
// the same values (report_oracle.f90): every section and its flag values, the rows used up, the well
// section with its dissolution arithmetic and produced tracer concentrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"
#include "output/reports.hpp"

namespace mrx {
namespace {

struct PrintTable : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
  test::Lines print(int mode) {
    test::table_fixture(mode);
    open_unit(8, "TEST.TAB");
    PRINT_TABLE();
    return test::written(8);
  }
};

TEST_F(PrintTable, EverySectionOfARowOfOnes) {
  test::expect_lines(print(1), test::oracle("table_all"));
  // The phase-state codes were rebuilt from the presence flags, and the pair buffer is clear again.
  const int codes[12] = {12, 123, 1, 123, 12, 13, 12, 123, 1, 123, 12, 13};
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(BLOCKSTATE.IPHIND(n), codes[n - 1]) << n;
    EXPECT_EQ(BLOCKSTATE.PCAP(n, 2), 0.0) << n;
  }
  // The surface water density of the producer: DENSWS MW (1 + CW (PSTD - PW)).
  EXPECT_DOUBLE_EQ(TRACERS.DENMASW(2, 1), 3.5 * 18.015 * (1.0 + 3e-6 * (14.7 - 3000.0)));
}

TEST_F(PrintTable, FlagsOfTwoPrintOnlyTheAdsorptionsAndThePolymerFactor) {
  test::expect_lines(print(2), test::oracle("table_flags_2"));
}

TEST_F(PrintTable, RowsUsedUpPrintTheHeaderAndTheTotals) {
  test::expect_lines(print(3), test::oracle("table_rows_used"));
}

TEST_F(PrintTable, NoTableTimesWriteNothing) {
  test::table_fixture(1);
  OUTPUTCTL.NPR = 0;
  open_unit(8, "TEST.TAB");
  PRINT_TABLE();
  EXPECT_TRUE(test::written(8).empty());
}

/// The per-block tables of a table report and the report's other lines. A block grid's table is a set
/// of NZ layer tables (" LZ = " lines, one heading line, NX rows of NY values), its values put back in
/// block order through IBLK; a block-order table is a " BLOCK" heading and rows of ten values.
struct ReportTables {
  std::vector<std::vector<std::string>> tables;  ///< per table the E11.5 fields of blocks 1..NB
  test::Lines rest;                              ///< every line outside the tables
};

ReportTables split_tables(const test::Lines& lines) {
  const auto& G = GRID;
  const int NB = G.NB;
  ReportTables r;
  auto fields = [](const std::string& row) {
    std::vector<std::string> f;
    for (std::size_t at = 7; at + 11 <= row.size(); at += 12) f.push_back(row.substr(at, 11));
    return f;
  };
  for (std::size_t i = 0; i < lines.size();) {
    if (lines[i].rfind(" LZ = ", 0) == 0) {
      std::vector<std::string> t(static_cast<std::size_t>(NB));
      for (int K = 1; K <= G.NZ; ++K, i += std::size_t(2 + G.NX))
        for (int I = 1; I <= G.NX; ++I) {
          const auto f = fields(lines[i + 1 + std::size_t(I)]);
          for (int J = 1; J <= G.NY && J <= int(f.size()); ++J)
            t[std::size_t(G.IBLK(I, J, K) - 1)] = f[std::size_t(J - 1)];
        }
      r.tables.push_back(t);
    } else if (lines[i].rfind(" BLOCK  ", 0) == 0) {
      std::vector<std::string> t;
      for (++i; i < lines.size() && int(t.size()) < NB; ++i)
        for (const auto& f : fields(lines[i])) t.push_back(f);
      r.tables.push_back(t);
    } else {
      r.rest.push_back(lines[i++]);
    }
  }
  return r;
}

// On the element grids and the corner-point grid the entry holds every per-block table of the block
// grid's entry with the same values, in block order, and nothing else changes. The fixture's blocks
// given to grid type 30, 20 or 50 (a mesh has no lattice: NX, NY, NZ 0), the geomechanics off (it
// exists on grid type 31 only).
TEST_F(PrintTable, MeshAndCornerPointGridsPrintEveryBlockTableInBlockOrder) {
  test::table_fixture(1);
  GEOMECH.POROEON = 0;
  open_unit(8, "TEST.TAB");
  PRINT_TABLE();
  const ReportTables cartesian = split_tables(test::written(8));
  ASSERT_GT(cartesian.tables.size(), 20u);
  for (int igeom : {20, 30, 50}) {
    SCOPED_TRACE("IGEOM " + std::to_string(igeom));
    test::fresh_process();
    test::table_fixture(1);
    GEOMECH.POROEON = 0;
    GRID.IGEOM = igeom;
    if (igeom != 50) GRID.NX = GRID.NY = GRID.NZ = 0;
    open_unit(8, "TEST.TAB");
    PRINT_TABLE();
    const test::Lines lines = test::written(8);
    const ReportTables mesh = split_tables(lines);
    EXPECT_EQ(mesh.tables, cartesian.tables);
    EXPECT_EQ(mesh.rest, cartesian.rest);
    // The pressures 3000 + 12.5 n: the heading over columns 1 to 10, then blocks 1-10 and 11-12.
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != " PRESSURE (PSIA)") ++at;
    ASSERT_LT(at + 3, lines.size());
    test::expect_lines(
        {lines[at + 1], lines[at + 2], lines[at + 3]},
        {" BLOCK           1           2           3           4           5           6           7"
         "           8           9          10",
         "     0 0.30125E+04 0.30250E+04 0.30375E+04 0.30500E+04 0.30625E+04 0.30750E+04 0.30875E+04"
         " 0.31000E+04 0.31125E+04 0.31250E+04",
         "    10 0.31375E+04 0.31500E+04"});
  }
}

// A water-producing producer under each dissolution option, its two completions in the state the rate
// routines and the aqueous balance leave: with oil dissolution (IFOSW 1, rates of RATES) the water slot
// of a completion holds its whole aqueous rate qa and the well sums QWAQ add the dissolved parts; with
// gas solubility (ISOLU 1, rates of HENRATES) the completion rates already carry qa XPH(n,1,c) in each
// component and qa XWAQ in water, and QWAQ is QWCOMP. Either way a completion prints
// |h + qa XPH(n,1,c)| and |qa XWAQ(n)|, with h its hydrocarbon-phase rate, and the completions add up
// to the printed well sums.
TEST_F(PrintTable, CompletionRatesOfADissolutionOptionAddUpToTheWellSums) {
  struct Case {
    const char* name;
    int IFOSW, ISOLU;
  };
  const Case CASES[] = {{"oil dissolution", 1, 0}, {"gas solubility", 0, 1}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::fresh_process();
    test::table_fixture(1);
    auto& W = WELLS;
    auto& AQ = AQUEOUS;
    AQ.IFOSW = c.IFOSW;
    AQ.ISOLU = c.ISOLU;
    const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1, w = 2;
    auto qa = [](int l) { return -10.0 * l; };
    auto h = [](int l, int k) { return -(l + 0.1 * k); };
    for (int l = 1; l <= 2; ++l) {
      const int n = W.IWCBLK(l, w);
      AQ.XWAQ(n) = 0.7;
      for (int k = 1; k <= NC; ++k) BLOCKSTATE.XPH(n, 1, k) = 0.004 * k;
    }
    for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) = AQ.QWAQ(w, k) = 0.0;
    for (int l = 1; l <= 2; ++l) {
      const int n = W.IWCBLK(l, w);
      for (int k = 1; k <= NC; ++k) {
        W.WCOMPF(w, l, k) = h(l, k) + (c.ISOLU == 1 ? qa(l) * BLOCKSTATE.XPH(n, 1, k) : 0.0);
        AQ.QWAQ(w, k) += qa(l) * BLOCKSTATE.XPH(n, 1, k);
      }
      W.WCOMPF(w, l, NC1) = c.ISOLU == 1 ? qa(l) * AQ.XWAQ(n) : qa(l);
      AQ.QWAQ(w, NC1) += qa(l) * AQ.XWAQ(n);
      for (int k = 1; k <= NC1; ++k) W.QWCOMP(w, k) += W.WCOMPF(w, l, k);
    }
    for (int k = 1; k <= NC; ++k)
      AQ.QWAQ(w, k) = c.ISOLU == 1 ? W.QWCOMP(w, k) : W.QWCOMP(w, k) + AQ.QWAQ(w, k);
    if (c.ISOLU == 1) AQ.QWAQ(w, NC1) = W.QWCOMP(w, NC1);

    open_unit(8, "TEST.TAB");
    write_table_well_section();
    const test::Lines lines = test::written(8);
    // The producer's records follow its second flow-rate heading: five heading lines, two layers, SUM.
    std::size_t at = 0;
    for (int seen = 0; at < lines.size() && seen < 2; ++at)
      if (lines[at].find("FLOW RATE (MOLES/DAY)") != std::string::npos) ++seen;
    ASSERT_LE(at + 3 + 6, lines.size());
    at += 3;
    // Field k (1 = component 1, NC1 = water) of the record starting at line i: eleven components on
    // the first line after the total, water on the continuation line.
    auto field = [&](std::size_t i, int k) {
      return k < NC1 ? lines[i].substr(std::size_t(9 + 10 * k), 10) : lines[i + 1].substr(17, 10);
    };
    std::vector<double> sum(std::size_t(NC1) + 1, 0.0);
    for (int l = 1; l <= 2; ++l) {
      const std::size_t i = at + 2 * std::size_t(l - 1);
      const int n = W.IWCBLK(l, w);
      for (int k = 1; k <= NC1; ++k) {
        const double expect = k < NC1 ? h(l, k) + qa(l) * BLOCKSTATE.XPH(n, 1, k) : qa(l) * AQ.XWAQ(n);
        sum[std::size_t(k)] += expect;
        EXPECT_EQ(field(i, k), format_text("E10.3", std::abs(expect))) << "layer " << l << " component " << k;
      }
    }
    const std::size_t s = at + 4;
    ASSERT_EQ(lines[s].substr(0, 8), "     SUM");
    for (int k = 1; k <= NC1; ++k)
      EXPECT_EQ(field(s, k), format_text("E10.3", std::abs(sum[std::size_t(k)]))) << "sum of component " << k;
  }
}

}  // namespace
}  // namespace mrx
