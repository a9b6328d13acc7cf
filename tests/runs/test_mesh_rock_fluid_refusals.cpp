// Rock-fluid options the element grids cannot run, refused at start-up with the main program's error
// block on the console and the echo file: a relative-permeability model without a law on these grids
// (grid type 20) and the capillary numbers on grid type 30 (their gradient has only two-dimensional
// tables), and the capillary numbers on grid type 20 accepted, that run ending normally. The bundled
// example's fluid, initial state and wells on a small mesh of each grid type.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/mesh_decks.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::record, test::write_grid20_run, test::write_grid30_run;

/// The model record with the model code and ICAP given, the other options 0; the example's is (1, 0).
std::string model_record(int IPERM, int ICAP) {
  return "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     " + std::to_string(IPERM) + "     0     " +
         std::to_string(ICAP) + "     0     0     0\n";
}

/// Model 1 with ICAP = 1: the reference tensions after the model record, the high-capillary-number set
/// after each low-number set, and the trapping parameters after the exponents.
const test::Edits CAPILLARY_NUMBERS = {
    {model_record(1, 0), model_record(1, 1) + record("RIFTWO RIFTWG", "  30.0  50.0")},
    {"   0.20   0.20   0.10   0.05\n",
     "   0.20   0.20   0.10   0.05\n" + record("S1RC S2RC1 S2RC2 S3RC", "   0.05   0.05   0.02   0.01")},
    {"   0.40   0.90   0.90\n",
     "   0.40   0.90   0.90\n" + record("P1RC P2RC P3RC", "   0.80   1.00   1.00")},
    {"    2.0    2.0    2.0    2.0\n",
     "    2.0    2.0    2.0    2.0\n" + record("E1C E2C1 E2C2 E3C", "    1.2    1.5    1.1    1.3") +
         record("T11 T12 T211 T221 T212 T222", "  0.1  12.0  0.1  12.0  0.1  12.0") +
         record("T31 T32", "  0.1  12.0")}};

TEST(MeshRockFluidRefusals, StartUpRefusesWhatTheElementGridsCannotRun) {
  struct Case {
    const char* name;
    int igeom;
    test::Edits options;
    std::string reason;  ///< empty: the run is accepted and ends normally
    std::string item;    ///< the option the stop names
  };
  const Case CASES[] = {
      {"model 0 on grid type 20",
       20,
       {{model_record(1, 0), model_record(0, 0)}},
       " RELATIVE-PERMEABILITY MODEL IPERM = 0 IS NOT AVAILABLE ON GRID TYPES 20 AND 30 (ONLY 1 TO 5)",
       "IPERM"},
      {"capillary numbers on grid type 30", 30, CAPILLARY_NUMBERS,
       " ICAP = 1 (CAPILLARY NUMBERS) IS NOT AVAILABLE ON GRID TYPE 30", "ICAP"},
      {"capillary numbers on grid type 20", 20, CAPILLARY_NUMBERS, "", ""},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.igeom == 20)
      write_grid20_run(dir.path, c.options);
    else
      write_grid30_run(dir.path, c.options);
    const auto r = test::run_mrx(dir.path);
    if (c.reason.empty()) {
      // Accepted: the run goes through every step to its normal end.
      EXPECT_EQ(r.exit_code, 0) << r.console;
      EXPECT_NE(r.console.find(" *** END OF SIMULATION 1 ***"), std::string::npos) << r.console;
      continue;
    }
    EXPECT_NE(r.exit_code, 0);
    // The stop names the option at fault with the line of the model record, two lines after its heading.
    const std::string deck = test::read_file(dir / "INPUT.DAT");
    const auto heading = deck.find("CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\n");
    ASSERT_NE(heading, std::string::npos);
    const long line = 3 + std::count(deck.begin(), deck.begin() + long(heading), '\n');
    const std::vector<std::string> block = {
        " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO", c.reason,
        " *** CAUSED BY " + c.item + ": FILE INPUT.DAT, LINE " + std::to_string(line)};
    test::expect_tail(test::read_lines(dir / "TEST.ECH"), block);
    std::string console_tail;
    for (const std::string& l : block) console_tail += l + "\n";
    ASSERT_GE(r.console.size(), console_tail.size()) << r.console;
    EXPECT_EQ(r.console.substr(r.console.size() - console_tail.size()), console_tail) << r.console;
  }
}

}  // namespace
}  // namespace mrx
