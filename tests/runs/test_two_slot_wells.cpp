// A deck of water and one hydrocarbon phase (NP = 2) allocated with two phase slots (NPM = 2) runs its
// injectors with composition lines, its surface-rate injectors and its producers: the surface flash
// and the injected-stream split keep their gas slot in the well streams and the flash workspace. The
// run is the one of the same deck allocated with three slots, file for file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The waterflood example on 20 blocks of 50 ft for 20 days, water and one oil phase, with NPM phase
/// slots; the injector (its record in `injector`) takes a lighter oil than the one in place.
test::Edits two_phase_deck(int npm, const std::string& injector) {
  const std::string water_injector =
      "    1    1\nCC\nCC   QT(LB-MOLE/D) H2OFRAC NCOMP ISWITCH PBHC(PSIA): WATER, ABOUT\n"
      "CC   40 FT3/D AT 3500 PSIA, A FIFTH OF THE PORE VOLUME IN 100 DAYS\n   140.0    1.0    0    1    "
      "6000.0\n";
  const std::string composition = "CC\nCC   COMPONENT NO., MOLE FRACTION\nCC\n    1    0.8\n    2    0.2\n";
  return {{"\n    100    1    1    3", "\n     20    1    1    " + std::to_string(npm)},
          {"\n   100     1     1\n", "\n    20     1     1\n"},
          {"\n   100     1     3     1     1\n", "\n    20     1     3     1     1\n"},
          {"CC   DX(FT)\nCC\n   10.0\n", "CC   DX(FT)\nCC\n   50.0\n"},
          {"   3    3     0          0      0\n", "   2    3     0          0      0\n"},
          {"   200.0  1  1  0  0  0  0  1", "    20.0  1  1  0  1  1  1  1"},
          {"   100.0  1  0  0  0\n   200.0  1  0  0  0", "    10.0  1  1  1  1\n    20.0  1  1  1  1"},
          {"  200.0    0.1    2    0.0    0.0", "   20.0    0.1    2    0.0    0.0"},
          {water_injector, injector + composition}};
}

/// The lines of a result file without the CPU-time lines, which differ from run to run.
std::vector<std::string> result_lines(const std::filesystem::path& file) {
  std::vector<std::string> kept;
  for (const std::string& line : test::read_lines(file))
    if (line.find("CPU") == std::string::npos && line.find("TIME (S") == std::string::npos &&
        line.find("TIME-STEP PER GRID BLOCK") == std::string::npos)
      kept.push_back(line);
  return kept;
}

TEST(TwoSlotWells, InjectorsWithACompositionAndAProducerRunAsWithThreeSlots) {
  struct Case {
    const char* name;
    std::string injector;  // the injector's well record and type record
  };
  const Case cases[] = {
      {"molar-rate injector with composition lines",
       "    1    1\nCC\nCC   QT H2OFRAC NCOMP ISWITCH PBHC\nCC\n   140.0    0.5    2    1    6000.0\n"},
      {"surface-rate injector of water and hydrocarbon",
       "    1    4\nCC\nCC   QPSPEC(1) QPSPEC(3) NCOMP ISWITCH PBHC RATESC\nCC\n     5.0    5.0    2    1    "
       "6000.0    0.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir two, three;
    const test::RunResult r2 = test::run_waterflood(two.path, two_phase_deck(2, c.injector));
    const test::RunResult r3 = test::run_waterflood(three.path, two_phase_deck(3, c.injector));
    ASSERT_EQ(r3.exit_code, 0) << r3.console;
    ASSERT_EQ(r2.exit_code, 0) << r2.console;
    EXPECT_NE(r2.console.find("*** END OF SIMULATION 1 ***"), std::string::npos);
    // The producer's stream went through the surface flash: the table reports its stock-tank oil rate.
    double oil = 0.0;
    for (const std::string& line : test::read_lines(two / "TEST.TAB"))
      if (line.find(" OLEIC PHASE   RATE(STB/DAY):") == 0) oil = std::stod(line.substr(line.find(':') + 1));
    EXPECT_GT(oil, 1.0);
    for (const char* file : {"TEST.TAB", "TEST.HIS", "TEST.PRF", "TEST.ERR", "TEST.MES"}) {
      SCOPED_TRACE(file);
      EXPECT_EQ(result_lines(two / file), result_lines(three / file));
    }
  }
}

}  // namespace
}  // namespace mrx
