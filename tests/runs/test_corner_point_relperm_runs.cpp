// Whole runs of the hysteresis relative-permeability models on the corner-point grid: the example's
// water-then-gas schedule on a small dipping lattice, its liquid kept oleic, with Burdine (IPERM 4),
// Jerauld (IPERM 6) and QVKR3P (IPERM 7, trapping numbers from the lattice's potential gradients).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "runs/corner_point_deck.hpp"
#include "runs/hysteresis_runs.hpp"
#include "runs/result_reader.hpp"
#include "support/cp_mesh.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The example deck on a 5 x 5 x 3 corner-point lattice of 50 ft x 50 ft x 10 ft cells dipping 2.5 ft
/// a column along x, the top layer centred at 5000 ft at x = 0; one porosity 0.2, permeabilities 100,
/// 100 and 10 md; the injector over the whole column (1,1), the producer over the whole column (5,5);
/// the pressure solved on compressed rows; the example's schedule (a year of water, then a year of lean
/// gas) with twice its gas rate, 506 lb-mole/d, so that the gas strips the oil from the injector's
/// cells within the year. Three monitor rows of the gas in cells 1, 7 and 13, along the diagonal from
/// the injector. `model` replaces the deck's rock-fluid records.
std::string dipping_lattice_deck(const test::Edits& model) {
  const auto src = fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT";
  test::Edits edits = {
      {"     10   10    3    3    6    0    2    1      0        0\n",
       test::cp_limits("      5    5    3    3    6    0    2    1", 75)},
      {"     61      10    10    10    2000    1       1000",
       "     61      10    10    10    2000    3       1000"},
      {"CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   0\n",
       "CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   3\nCC\nCC   IPRPERMG IPRPERMPH\nCC\n"
       "   1  3\n   7  3\n   13  3\n"},
      {"   18.0    0.7\n", test::cp_water_record("   18.0    0.7")},
      {"\n     2     1     1    1.0\n", "\n     1     1     1    1.0\n"},
      {"  253.0    0.0    3    1    5000.0\n", "  506.0    0.0    3    1    5000.0\n"}};
  edits.insert(edits.end(), model.begin(), model.end());
  return test::replaced_between(
      test::edited(test::read_file(src), edits), "CC   IGEOM: GRID TYPE", "CC   CW(1/PSI)",
      test::cp_reservoir_records("     1     1     3     1     3\n     5     5     3     1     3", 0.2, 100.0,
                                 100.0, 10.0, 5.0e-6));
}

std::string dipping_lattice_mesh() {
  return test::mesh_layout1(5, 5, 3, [](int I, int J, int K) {
    const double x = 50.0 * (I - 1), y = 50.0 * (J - 1);
    return CpVec{x, y, 4995.0 + 0.05 * x + 10.0 * (K - 1)};
  });
}

TEST(RunCornerPointRelperm, GasIntoAnOilZoneWithWaterPassesEveryPhaseStateAndClosesItsBalance) {
  // Every cell starts in state 12 (Sw 0.25 and the undersaturated oil); the gas makes cells of
  // state 123 and, where it strips the oil, 13. Each model (model 7 with the trapping numbers of the
  // lattice's potential gradients) runs every step to the normal end; the monitor rows show the
  // states met, and the molar balance of every table report closes.
  for (const test::HysteresisModelRun& c : test::hysteresis_model_runs()) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file(dir / "INPUT.DAT", dipping_lattice_deck(c.model));
    test::write_file(dir / "MESH.TXT", dipping_lattice_mesh());
    const auto r = test::run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find("\n" + test::EXAMPLE_RUN_END + "\n"), std::string::npos) << r.console;
    const std::set<int> codes = test::monitor_phase_states(dir / "TEST.RPM", c.code_field);
    EXPECT_TRUE(codes.count(12)) << "no cell in state 12";
    EXPECT_TRUE(codes.count(123)) << "no cell in state 123";
    EXPECT_TRUE(codes.count(13)) << "no cell in state 13";
    const auto reports = test::read_balance_reports(dir / "TEST.TAB");
    ASSERT_EQ(reports.size(), 3u);  // the example's table times: 100, 365 and 730 days
    // Where the gas strips the heavy ends from a cell, the floor of the explicit mole update adds up to
    // about 1e-5 percent of them to the closure.
    for (const auto& report : reports) ASSERT_EQ(report.rows.size(), 8u);  // six components, total HC, water
    test::expect_balance_rows_close(reports);
  }
}

}  // namespace
}  // namespace mrx
