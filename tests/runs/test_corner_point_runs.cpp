// Whole runs on the corner-point grid: the waterflood deck as a corner-point lattice against the same
// deck on the Cartesian grid, and gas injected into a tilted lattice whose middle layer pinches out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/groups.hpp"
#include "runs/corner_point_deck.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/result_reader.hpp"
#include "support/cell_order.hpp"
#include "support/cp_mesh.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

using test::cp_limits, test::cp_reservoir_records, test::cp_water_record, test::group, test::replaced_between;

/// What the table report of a run says at each table time.
struct Report {
  double days = 0, pressure = 0;
  std::vector<double> saturations;
};
std::vector<Report> read_reports(const fs::path& tab) {
  std::vector<Report> out;
  const std::string PRESSURE = " AVERAGE RESERVOIR PRESSURE(PSIA):",
                    SATURATION = " AVERAGE SATURATION OF PHASE";
  double days = -1;
  for (const std::string& line : test::read_lines(tab)) {
    if (line.rfind("1TIME:", 0) == 0) days = std::strtod(line.c_str() + 6, nullptr);
    if (line.rfind(PRESSURE, 0) == 0)
      out.push_back({days, std::strtod(line.c_str() + PRESSURE.size(), nullptr), {}});
    if (line.rfind(SATURATION, 0) == 0 && !out.empty())
      out.back().saturations.push_back(std::strtod(line.c_str() + line.rfind(':') + 1, nullptr));
  }
  return out;
}

// The waterflood deck on 25 x 2 x 2 cells of 10 ft cubes, the injector over both layers of column
// (1,1), the producer over both of (25,2); no rock compressibility, no capillary pressure, water at its
// connate saturation and oil in every cell: the Cartesian deck, the corner-point deck and its mesh
// file. The corner-point lattice of the same cells has the Cartesian transmissibilities, well indices
// and heads, so both runs take the same steps to the same state; they part only by the solvers, banded
// on the Cartesian grid and iterative (residual 1e-8) on the lattice.
struct WaterfloodPair {
  std::string cartesian, lattice, mesh;
};
WaterfloodPair waterflood_pair(const test::Edits& more = {}) {
  const auto src = fs::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT";
  const std::string WELLS = "     1     1     3     1     2\n    25     2     3     1     2\n";
  const std::string deck = test::edited(test::edited(test::read_file(src), more),
                                        {{"  5.0E-6\n", "  0.0\n"},
                                         {"\n    100    1    1    3", "\n     25    2    2    3"},
                                         {"\n      7      10    10", "\n     61      10    10"}});
  WaterfloodPair w;
  w.cartesian =
      test::edited(deck, {{"\n    12     0\n", "\n    31     0\n"},
                          {"\n   100     1     1\n", "\n    25     2     2\n"},
                          {"     1     1     3     1     1\n   100     1     3     1     1\n", WELLS},
                          {"\n 1000.0\n", "\n 1000.0 1000.0\n"},
                          {"\n     1     1     1    1.0\n", "\n     2     1     1    1.0\n"}});
  std::string g = test::edited(deck, {{"     25    2    2    3    2    0    2    1      0        0\n",
                                       cp_limits("     25    2    2    3    2    0    2    1", 100)},
                                      {"   18.0    0.5\n", cp_water_record("   18.0    0.5")}});
  w.lattice = replaced_between(g, "CC   IGEOM: GRID TYPE", "CC   CW(1/PSI)",
                               cp_reservoir_records(WELLS, 0.2, 1000.0, 1000.0, 100.0, 0.0));
  w.mesh = test::mesh_layout1(25, 2, 2, test::box_lattice(10, 10, 10, 0, 0, 4995));
  return w;
}

TEST(RunCornerPoint, WaterfloodMatchesTheCartesianRunAtEveryReport) {
  const WaterfloodPair w = waterflood_pair();
  test::TempDir cart_dir, cp_dir;
  test::write_file(cart_dir / "INPUT.DAT", w.cartesian);
  const auto rc = test::run_mrx(cart_dir.path);
  ASSERT_EQ(rc.exit_code, 0) << rc.console;
  test::write_file(cp_dir / "INPUT.DAT", w.lattice);
  test::write_file(cp_dir / "MESH.TXT", w.mesh);
  const auto rg = test::run_mrx(cp_dir.path);
  ASSERT_EQ(rg.exit_code, 0) << rg.console;

  const auto c = read_reports(cart_dir / "TEST.TAB"), p = read_reports(cp_dir / "TEST.TAB");
  ASSERT_FALSE(c.empty());
  ASSERT_EQ(p.size(), c.size());
  for (std::size_t k = 0; k < c.size(); ++k) {
    SCOPED_TRACE("report at " + std::to_string(c[k].days) + " days");
    EXPECT_EQ(p[k].days, c[k].days);
    EXPECT_NEAR(p[k].pressure, c[k].pressure, 1e-8 * c[k].pressure);
    ASSERT_EQ(p[k].saturations.size(), c[k].saturations.size());
    for (std::size_t q = 0; q < c[k].saturations.size(); ++q)
      EXPECT_NEAR(p[k].saturations[q], c[k].saturations[q], 1e-8) << "phase " << q + 1;
  }
  const auto cb = test::read_balance_reports(cart_dir / "TEST.TAB");
  const auto pb = test::read_balance_reports(cp_dir / "TEST.TAB");
  ASSERT_EQ(pb.size(), cb.size());
  for (std::size_t k = 0; k < cb.size(); ++k) {
    ASSERT_EQ(pb[k].rows.size(), cb[k].rows.size());
    for (std::size_t i = 0; i < cb[k].rows.size(); ++i) {
      const test::BalanceRow &a = pb[k].rows[i], &b = cb[k].rows[i];
      SCOPED_TRACE(b.name);
      EXPECT_EQ(a.name, b.name);
      // Seven printed digits: the two runs agree to their rounding and the solvers' tolerance.
      for (auto [x, y] :
           {std::pair{a.injected, b.injected}, {a.produced, b.produced}, {a.in_place, b.in_place}})
        EXPECT_NEAR(x, y, 1e-6 * std::abs(y));
      EXPECT_EQ(a.original, b.original);
      EXPECT_LE(std::abs(a.percent_error), 1e-6);
    }
  }
}

struct CornerPointOutflow : test::DeckTest {
  /// Runs INPUT.DAT (and MESH.TXT) of the working directory whole, in-process, and returns the volume
  /// each cell (I, J, K) passed per day in its last step, in natural order.
  std::vector<double> outflow_of_run(bool lattice) {
    restart();
    const WaterfloodPair w =
        waterflood_pair({{"  200.0    0.1    2    0.0    0.0\n", "   20.0    0.1    2    0.0    0.0\n"}});
    test::write_file(dir / "INPUT.DAT", lattice ? w.lattice : w.cartesian);
    if (lattice) test::write_file(dir / "MESH.TXT", w.mesh);
    test::run_in_process_to_end(20.0);
    // Cartesian block j + (k-1) NY + (i-1) NY NZ; corner-point cell i + (j-1) NX + (k-1) NX NY.
    return test::cells_in_order(false, 25, 2, 2, [&](int I, int J, int K) {
      return BLOCKSTATE.vol_out(lattice ? I + 25 * (J - 1) + 50 * (K - 1) : J + 2 * (K - 1) + 4 * (I - 1));
    });
  }
};

// The volume that leaves each cell per day, which sets the stability limit of the next step, is the
// same on the corner-point copy of the waterflood as on the Cartesian grid, cell by cell, after 20 days
// of the same steps; the injector's cells pass water out, the producer's cells pass what the producer
// takes and nothing out through their faces but what flows on to their neighbours.
TEST_F(CornerPointOutflow, EachCellCountsWhatLeavesItAsOnTheCartesianGrid) {
  const std::vector<double> c = outflow_of_run(false);
  if (HasFailure()) return;
  const std::vector<double> p = outflow_of_run(true);
  if (HasFailure()) return;
  ASSERT_EQ(p.size(), c.size());
  const double largest = *std::max_element(c.begin(), c.end());
  ASSERT_GT(largest, 0.0);
  EXPECT_GT(c[0], 0.5 * largest);  // cell (1,1,1) of the injector passes on what it takes in
  for (std::size_t n = 0; n < c.size(); ++n) EXPECT_NEAR(p[n], c[n], 1e-6 * largest) << "cell " << n + 1;
}

TEST(RunCornerPoint, GasInjectionIntoATiltedPinchedOutLatticeRunsToItsEndAndClosesItsBalance) {
  // The example's volatile oil in a 5 x 5 x 3 lattice of 50 ft columns dipping 2.5 ft a column along
  // x; the middle layer thins from 10 ft to nothing over the third column and is pinched out in the
  // last two, where the top layer connects straight to the bottom one. The lean gas of the example
  // is injected over the whole first column for a year, the producer takes oil from the bottom layer
  // of the far corner at the example's rate, then at its bottom-hole pressure, under the example's
  // automatic steps (up to 10 days). Where a step would drain a cell of a component, the step
  // ends as the amount runs out, so the floor of the amounts adds none of the moles the step asked
  // for (lifting the drained cells instead, it left C1 0.087 % out of balance).
  const auto node = [](int I, int J, int K) {
    const double x = 50.0 * (I - 1), y = 50.0 * (J - 1);
    const double top = 5000.0 + 0.05 * x;
    const double middle = I <= 3 ? 10.0 : 0.0;  // thickness of layer 2 at the pillar
    const double z = K == 1 ? top : K == 2 ? top + 10.0 : K == 3 ? top + 10.0 + middle : top + 20.0 + middle;
    return CpVec{x, y, z};
  };
  const auto src = fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT";
  std::string deck = test::edited(test::read_file(src),
                                  {{"     10   10    3    3    6    0    2    1      0        0\n",
                                    cp_limits("      5    5    3    3    6    0    2    1", 75)},
                                   {"   18.0    0.7\n", cp_water_record("   18.0    0.7")},
                                   {"\n     2     1     1    1.0\n", "\n     1     1     1    1.0\n"}});
  deck =
      replaced_between(deck, "CC   IGEOM: GRID TYPE", "CC   CW(1/PSI)",
                       cp_reservoir_records("     1     1     3     1     3\n     5     5     3     3     3",
                                            0.2, 100.0, 100.0, 10.0, 5.0e-6));
  deck = replaced_between(
      deck, "CC   SEGMENT 1: TM(D)", "CC   END OF THE RECURRENT DATA",
      group("SEGMENT 1", "  365.0    1.0    2    0.0    0.0").substr(3) +
          group("DTMAX DTMIN DSLIM DPLIM DVLIM DMFACT", "   10.0   0.01   0.05   0.10   0.01   0.50") +
          group("INJECTOR", "    1    1") + group("LEAN GAS", "  253.0    0.0    3    1    5000.0") +
          group("COMPOSITION", "    1    0.85\n    2    0.10\n    3    0.05") +
          group("PRODUCER", "    2   -4") + group("OIL RATE", "  -50.0    1    1500.0") + "CC\n");
  test::TempDir dir;
  test::write_file(dir / "INPUT.DAT", deck);
  test::write_file(dir / "MESH.TXT", test::mesh_layout1(5, 5, 3, node));
  const auto r = test::run_mrx(dir.path);
  ASSERT_EQ(r.exit_code, 0) << r.console;

  const auto reports = test::read_balance_reports(dir / "TEST.TAB");
  ASSERT_EQ(reports.size(), 2u);  // the example's table times within the year: 100 and 365 days
  EXPECT_NEAR(reports.back().days, 365.0, 1e-9);
  for (const test::BalanceReport& report : reports) {
    ASSERT_EQ(report.rows.size(), 8u);  // six components, the hydrocarbon total and water
    for (const test::BalanceRow& b : report.rows) {
      SCOPED_TRACE(b.name + " at " + std::to_string(report.days) + " days");
      ASSERT_GT(b.original, 0.0);
      // The run's own closure in percent of the moles in place at the start: within 1e-12 of them
      // (the rounding of some 400 steps closes to about 3e-15).
      EXPECT_LE(std::abs(b.percent_error), 1e-10);
      const bool injected = b.name == "C1" || b.name == "C2" || b.name == "C3" || b.name == "TOTAL HC";
      if (injected)
        EXPECT_GT(b.injected, 0.0);
      else
        EXPECT_EQ(b.injected, 0.0);
      EXPECT_GT(b.produced, 0.0);
    }
  }
  // The producer reached its bottom-hole pressure within the year.
  EXPECT_NE(test::read_file(dir / "TEST.TAB").find("WELL CONSTRAINT INDEX: -2"), std::string::npos);
}

}  // namespace
}  // namespace mrx
