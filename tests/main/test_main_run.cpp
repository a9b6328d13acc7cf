// The main program on a deck: the start-up runs up to the first routine not built yet, which it names,
// and stops with a non-zero exit after opening every result file; the checks of the static options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "rockfluid/rockfluid_fixture.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

const char* const RESULT_FILES[] = {"TEST.ECH", "TEST.RES", "TEST.STO", "TEST.PRF", "TEST.TAB", "TEST.HIS",
                                    "TEST.CON", "TEST.ERR", "TEST.CPU", "TEST.MES", "TEST.DET", "TEST.IFO",
                                    "TEST.SOL", "TEST.TRP", "TEST.DBG", "TEST.FLA", "TEST.NIT", "TEST.NUM",
                                    "TEST.TIM", "TEST.RER", "TEST.RPM"};
const char* const S3GRAPH_FILES[] = {"TEST.S3ECH", "TEST.S3TAB", "TEST.S3HIS", "TEST.S3PERM"};

TEST(MainRun, StopsAtTheFirstRoutineNotBuiltAfterOpeningTheResultFiles) {
  test::TempDir dir;
  test::copy_deck("start", dir.path);
  test::write_file(dir / "TEST.RES", "stored state\n");
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  // The deck ends after the dimension section: the component reader runs out of lines.
  EXPECT_EQ(r.console, " *** INPUT ERROR: FILE INPUT.DAT, LINE 41: END OF FILE WHILE SKIPPING A LINE\n");
  // Every result file is open before the component reader; no header is due before it, and the
  // component reader's banner opens the echo file.
  for (const char* name : RESULT_FILES) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir / name));
    if (std::string(name) == "TEST.ECH") {
      EXPECT_EQ(test::read_lines(dir / name).at(0), " " + std::string(70, '*'));
    } else if (std::string(name) != "TEST.RES") {
      EXPECT_EQ(test::read_file(dir / name), "");
    }
  }
  EXPECT_EQ(test::read_file(dir / "TEST.RES"), "stored state\n");
  for (const char* name : S3GRAPH_FILES) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_FALSE(fs::exists(dir / "TEST.CPUTIME"));
}

TEST(MainRun, PostProcessorFilesGetTheirFirstRecordBeforeTheComponentReader) {
  test::TempDir dir;
  test::copy_deck("start_s3graph", dir.path);
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.console, " *** INPUT ERROR: FILE INPUT.DAT, LINE 41: END OF FILE WHILE SKIPPING A LINE\n");
  const std::string record("\x04\x00\x00\x00\x7b\x00\x00\x00\x04\x00\x00\x00", 12);
  for (const char* name : S3GRAPH_FILES) EXPECT_EQ(test::read_file(dir / name), record) << name;
}

TEST(MainRun, ExampleDeckRunsToItsLastTime) {
  test::TempDir dir;
  for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / "examples" / "example"))
    fs::copy_file(e.path(), dir / e.path().filename().string());
  const auto r = test::run_mrx(dir.path);
  // The static sections, the poroelastic section and the recurrent segments are read, and the steps
  // run to the deck's last time (730 days), where the end record of the recurrent data ends the run.
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find("\n    730.000 "), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("\n" + test::EXAMPLE_RUN_END + "\n"), std::string::npos) << r.console;
  EXPECT_EQ(r.console.find("NOT BUILT"), std::string::npos);
  const auto echo = test::read_lines(dir / "TEST.ECH");
  ASSERT_FALSE(echo.empty());
  EXPECT_EQ(echo.at(0), " " + std::string(70, '*'));
  for (const char* name : RESULT_FILES) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// The text with the lines that report measured CPU times left out: two runs of one deck differ there.
std::string without_cpu_times(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.find("TIME (SEC)") == std::string::npos && line.find("SOLVE TIME (S)") == std::string::npos &&
        line.find("PER GRID BLOCK") == std::string::npos)
      kept += line + "\n";
    at = end + 1;
  }
  return kept;
}

TEST(MainRun, ExampleDeckInBlockOrderWritesTheSameResultFiles) {
  // The example deck and a copy that differs only in the input-order switch IRDVAR (1 to 0): its lists
  // are single values and per-layer records, which both orders read alike, so both runs take the same
  // steps and write the same files. The CPU-time files are compared by their line counts, the other
  // files and the console without their CPU-time lines.
  test::TempDir natural, block;
  for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / "examples" / "example")) {
    fs::copy_file(e.path(), natural / e.path().filename().string());
    fs::copy_file(e.path(), block / e.path().filename().string());
  }
  const std::string limits = "     10   10    3    3    6    0    2    1      0        0\n";
  std::string deck = test::read_file(block / "INPUT.DAT");
  const auto at = deck.find(limits);
  ASSERT_NE(at, std::string::npos);
  deck.replace(at, limits.size(), "     10   10    3    3    6    0    2    0      0        0\n");
  test::write_file(block / "INPUT.DAT", deck);

  const auto rn = test::run_mrx(natural.path);
  const auto rb = test::run_mrx(block.path);
  EXPECT_EQ(rb.exit_code, rn.exit_code);
  EXPECT_EQ(without_cpu_times(rb.console), without_cpu_times(rn.console));
  const std::vector<std::string> CPU_FILES = {"TEST.CPU", "TEST.CPUTIME", "TEST.FLA"};
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(natural.path)) {
    const std::string name = e.path().filename().string();
    if (name == "INPUT.DAT") continue;
    names.push_back(name);
    ASSERT_TRUE(fs::exists(block / name)) << name;
    if (std::find(CPU_FILES.begin(), CPU_FILES.end(), name) != CPU_FILES.end())
      EXPECT_EQ(test::read_lines(block / name).size(), test::read_lines(natural / name).size()) << name;
    else
      EXPECT_EQ(without_cpu_times(test::read_file(block / name)),
                without_cpu_times(test::read_file(natural / name)))
          << name;
  }
  for (const auto& e : fs::directory_iterator(block.path))
    EXPECT_TRUE(fs::exists(natural / e.path().filename()));
  EXPECT_NE(std::find(names.begin(), names.end(), "TEST.ECH"), names.end());
}

TEST(MainRun, MissingDeckStopsNonZero) {
  test::TempDir dir;
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
}

struct StaticOptions : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { reset(); }
  /// A fresh state with an empty echo file and a model number that selects a routine.
  void reset() {
    test::fresh_process();
    open_unit(2, "TEST.ECH");
    RELPERM.IPERM = 1;
  }
  void TearDown() override { test::fresh_process(); }
  /// Three phases and the accepted Jerauld set (IPERM = 6).
  static void jerauld_set() {
    COMPONENTS.NP = 3;
    test::RockFluidTest::jerauld_set();
  }
  /// The echo-file lines of a refused deck (none when it is accepted).
  std::vector<std::string> refused(int igeom_dim) {
    try {
      check_static_options(igeom_dim);
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
      flush_all_units();
      return test::read_lines(dir / "TEST.ECH");
    }
    return {};
  }
  /// The deck is accepted (`reason` null) or refused by the main program with `reason`.
  void expect_reason(const char* reason) {
    const auto lines = refused(0);
    if (reason == nullptr) {
      EXPECT_EQ(lines, std::vector<std::string>{});
      return;
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{" ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO", reason}));
  }
};

TEST_F(StaticOptions, GridTypesOfBothSectionsMustAgree) {
  GRID.IGEOM = 31;
  EXPECT_EQ(refused(0), std::vector<std::string>{});   // no grid type in the dimension section
  EXPECT_EQ(refused(31), std::vector<std::string>{});  // the same in both
  GRID.IGEOM = 21;
  EXPECT_EQ(refused(31),
            (std::vector<std::string>{
                " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
                " IGEOM = 21 OF THE RESERVOIR SECTION DIFFERS FROM IGEOM = 31 OF THE DIMENSION SECTION"}));
}

TEST_F(StaticOptions, StoreNeedsAStoreFrequency) {
  RUNCONTROL.ISTORE = 1;
  RUNCONTROL.NSTSKIP = 1;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
  RUNCONTROL.ISTORE = 0;
  RUNCONTROL.NSTSKIP = 0;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
  RUNCONTROL.ISTORE = 1;
  EXPECT_EQ(refused(0), (std::vector<std::string>{
                            " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
                            " NSTSKIP = 0 WITH ISTORE = 1: THE STORE FREQUENCY MUST BE AT LEAST 1"}));
}

TEST_F(StaticOptions, PopulationBalanceFoamNeedsACoreyTypeModel) {
  // The population-balance model reads the oil-gas residual and the gas exponent that only models 1
  // to 5 set; the table and mobility-reduction models run with any model.
  struct Case {
    int IFOAM, IPERM;
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {3, 1, nullptr},
      {3, 4, nullptr},
      {2, 7, nullptr},
      {3, 6,
       " IFOAM = 3 (POPULATION-BALANCE FOAM) WITH IPERM = 6: THE FOAM MODEL NEEDS SRESID AND RPEXP OF "
       "RELATIVE-PERMEABILITY MODELS 1 TO 5"},
      {3, 7,
       " IFOAM = 3 (POPULATION-BALANCE FOAM) WITH IPERM = 7: THE FOAM MODEL NEEDS SRESID AND RPEXP OF "
       "RELATIVE-PERMEABILITY MODELS 1 TO 5"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE("IFOAM " + std::to_string(c.IFOAM) + " IPERM " + std::to_string(c.IPERM));
    GRID.IGEOM = 31;
    FOAM.IFOAM = c.IFOAM;
    RELPERM.IPERM = c.IPERM;
    if (c.IPERM == 6) jerauld_set();
    expect_reason(c.reason);
    reset();
  }
}

TEST_F(StaticOptions, GridTypesWithoutTheCartesianPressureLayout) {
  const std::string HEAD = " ***** ERROR *****", DUE_TO = " PROGRAM STOPPED IN MAIN DUE TO";
  struct Case {
    const char* name;
    int IGEOM, ISOLU, IPRESS;
    std::string reason;  // empty: accepted
  };
  const Case CASES[] = {
      {"dissolved gas on a Cartesian grid", 31, 1, 2, ""},
      {"dissolved gas on grid type 20", 20, 1, 1,
       " ISOLU = 1 (GAS SOLUBILITY) IS NOT AVAILABLE ON GRID TYPE IGEOM = 20"},
      {"dissolved gas on grid type 50", 50, 1, 1,
       " ISOLU = 1 (GAS SOLUBILITY) IS NOT AVAILABLE ON GRID TYPE IGEOM = 50"},
      {"grid type 50, compressed rows", 50, 0, 1, ""},
      {"grid type 50, iterative package", 50, 0, 6, ""},
      {"grid type 50, banded", 50, 0, 2,
       " IPRESS = 2 IS NOT AVAILABLE ON GRID TYPE IGEOM = 50 (ALLOWED: 1, 3 TO 5)"},
      {"grid type 50, the cell-order code", 50, 0, 11,
       " IPRESS = 11 IS NOT AVAILABLE ON GRID TYPE IGEOM = 50 (ALLOWED: 1, 3 TO 5)"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    SetUp();
    GRID.IGEOM = c.IGEOM;
    AQUEOUS.ISOLU = c.ISOLU;
    SOLVER.IPRESS = c.IPRESS;
    const auto lines = refused(c.IGEOM);
    if (c.reason.empty()) {
      EXPECT_EQ(lines, std::vector<std::string>{});
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{HEAD, DUE_TO, c.reason}));
    }
  }
}

// The element grids run their upstream stage with single-point weighting only; the Cartesian grids
// and grid type 50 take the other values.
TEST_F(StaticOptions, ElementGridsTakeSinglePointWeightingOnly) {
  struct Case {
    int IGEOM, IUPSTW;
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {20, 1, nullptr},
      {30, 1, nullptr},
      {31, 3, nullptr},
      {50, 2, nullptr},
      {20, 2, " IUPSTW = 2 IS NOT AVAILABLE ON GRID TYPE IGEOM = 20 (ALLOWED: 1)"},
      {20, 7, " IUPSTW = 7 IS NOT AVAILABLE ON GRID TYPE IGEOM = 20 (ALLOWED: 1)"},
      {30, 4, " IUPSTW = 4 IS NOT AVAILABLE ON GRID TYPE IGEOM = 30 (ALLOWED: 1)"},
      {30, 0, " IUPSTW = 0 IS NOT AVAILABLE ON GRID TYPE IGEOM = 30 (ALLOWED: 1)"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.IGEOM) + ", IUPSTW " + std::to_string(c.IUPSTW));
    GRID.IGEOM = c.IGEOM;
    RUNCONTROL.IUPSTW = c.IUPSTW;
    SOLVER.IPRESS = 1;
    expect_reason(c.reason);
    reset();
  }
}

// Grid type 50: the fixed-offset methods cannot take a connection across pinched-out cells, and the
// corner-point balance moves no dispersive or dissolved moles.
TEST_F(StaticOptions, CornerPointRefusals) {
  const std::string HEAD = " ***** ERROR *****", DUE_TO = " PROGRAM STOPPED IN MAIN DUE TO";
  struct Case {
    const char* name;
    int IPRESS, step, MDISP, IFOSW;
    std::string reason;  // empty: accepted
  };
  const Case CASES[] = {
      {"adjacent cells", 3, 1, 0, 0, ""},
      {"pinch-out, ILU", 3, 2, 0, 0,
       " IPRESS = 3 ON GRID TYPE IGEOM = 50 WITH CONNECTIONS ACROSS PINCHED-OUT CELLS (ALLOWED: 1)"},
      {"pinch-out, compressed rows", 1, 2, 0, 0, ""},
      {"pinch-out, iterative package", 6, 2, 0, 0, ""},
      {"dispersion", 1, 1, 1, 0, " MDISP = 1 (DISPERSION) IS NOT AVAILABLE ON GRID TYPE IGEOM = 50"},
      {"oil in water", 1, 1, 0, 1,
       " IFOSW = 1 (OIL DISSOLUTION IN WATER) IS NOT AVAILABLE ON GRID TYPE IGEOM = 50"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    SetUp();
    GRID.IGEOM = 50;
    SOLVER.IPRESS = c.IPRESS;
    DISPERSION.MDISP = c.MDISP;
    AQUEOUS.IFOSW = c.IFOSW;
    CPGRID.NCELLCP = 3;
    CPGRID.NSTEPCP.allocate(3, 6);
    CPGRID.NSTEPCP(1, 4) = CPGRID.NSTEPCP(3, 3) = c.step;
    const auto lines = refused(50);
    if (c.reason.empty()) {
      EXPECT_EQ(lines, std::vector<std::string>{});
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{HEAD, DUE_TO, c.reason}));
    }
  }
}

// Grid type 30 computes no dispersive rates and moves no dissolved components; grid type 20 does both.
TEST_F(StaticOptions, ThreeDimensionalElementGridRefusesDispersionAndOilInWater) {
  struct Case {
    int IGEOM, MDISP, IFOSW;
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {30, 0, 0, nullptr},
      {30, 1, 0, " MDISP = 1 (DISPERSION) IS NOT AVAILABLE ON GRID TYPE IGEOM = 30"},
      {30, 2, 0, " MDISP = 2 (DISPERSION) IS NOT AVAILABLE ON GRID TYPE IGEOM = 30"},
      {30, 0, 1, " IFOSW = 1 (OIL DISSOLUTION IN WATER) IS NOT AVAILABLE ON GRID TYPE IGEOM = 30"},
      {20, 1, 1, nullptr},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::to_string(c.IGEOM) + " MDISP " + std::to_string(c.MDISP) + " IFOSW " +
                 std::to_string(c.IFOSW));
    GRID.IGEOM = c.IGEOM;
    DISPERSION.MDISP = c.MDISP;
    AQUEOUS.IFOSW = c.IFOSW;
    RUNCONTROL.IUPSTW = 1;  // the weighting and relative permeabilities the element grids take
    RELPERM.IPERM = 1;
    expect_reason(c.reason);
    reset();
  }
}

TEST_F(StaticOptions, ModelNumberMustSelectARoutine) {
  // On the Cartesian and corner-point grids a number without a model would leave every relative
  // permeability 0; the mesh grids choose their routine by their own rule.
  struct Case {
    int IGEOM, IPERM;
    bool refused;
  };
  const Case CASES[] = {{31, 1, false}, {31, 2, false}, {31, 3, false}, {31, 4, false}, {31, 6, false},
                        {31, 7, false}, {50, 7, false}, {31, 5, true},  {31, 8, true},  {31, 0, true},
                        {50, 9, true},  {11, -1, true}, {20, 5, false}, {30, 4, false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.IGEOM) + ", IPERM " + std::to_string(c.IPERM));
    GRID.IGEOM = c.IGEOM;
    RELPERM.IPERM = c.IPERM;
    if (c.IPERM == 6) jerauld_set();
    SOLVER.IPRESS = 3;      // a solver every grid type takes
    RUNCONTROL.IUPSTW = 1;  // and a weighting
    const auto lines = refused(0);
    if (!c.refused) {
      EXPECT_EQ(lines, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
                         " IPERM = " + std::to_string(c.IPERM) +
                             " SELECTS NO RELATIVE-PERMEABILITY MODEL: USE 1, 2, 3, 4, 6 OR 7"}));
    reset();
  }
}

TEST_F(StaticOptions, Qvkr3pModelHoldsAtMostThreePhases) {
  // Model 7 keeps three phase slots in its arrays; another model takes a fourth phase.
  struct Case {
    int IGEOM, IPERM, NP;
    bool refused;
  };
  const Case CASES[] = {
      {31, 7, 3, false}, {31, 7, 2, false}, {31, 1, 4, false}, {31, 7, 4, true}, {50, 7, 4, true}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.IGEOM) + ", IPERM " + std::to_string(c.IPERM) + ", NP " +
                 std::to_string(c.NP));
    GRID.IGEOM = c.IGEOM;
    RELPERM.IPERM = c.IPERM;
    COMPONENTS.NP = c.NP;
    SOLVER.IPRESS = 3;
    expect_reason(c.refused ? " NP = 4: THE QVKR3P MODEL (IPERM = 7) HOLDS AT MOST THREE PHASES" : nullptr);
    reset();
  }
}

TEST_F(StaticOptions, SurfactantTensionNeedsAPositiveCriticalFractionAndReferenceTension) {
  // The tension runs with ICAP != 0 or ICPRES = 1; the CHUH form (IFT = 1) takes no logarithm of RIFTWO.
  struct Case {
    int IFOSW, ICAP, ICPRES, IFT;
    double SCMC, RIFTWO;
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {1, 1, 0, 0, 0.001, 30.0, nullptr},
      {1, 1, 0, 1, 0.001, 0.0, nullptr},
      {1, 0, 0, 0, 0.0, 0.0, nullptr},
      {1, 0, 2, 0, 0.0, 0.0, nullptr},
      {0, 1, 1, 0, 0.0, 0.0, nullptr},
      {1, 1, 0, 1, 0.0, 30.0,
       " SCMC = 0.000E+00 WITH IFOSW = 1: THE CRITICAL SURFACTANT FRACTION MUST BE POSITIVE"},
      {1, 0, 1, 0, -0.5, 30.0,
       " SCMC = -5.000E-01 WITH IFOSW = 1: THE CRITICAL SURFACTANT FRACTION MUST BE POSITIVE"},
      {1, 2, 0, 0, 0.001, 0.0,
       " RIFTWO = 0.000E+00 WITH IFOSW = 1 AND IFT = 0: THE SURFACTANT TENSION NEEDS A POSITIVE RIFTWO"},
      {1, 0, 1, 3, 0.001, -2.0,
       " RIFTWO = -2.000E+00 WITH IFOSW = 1 AND IFT = 3: THE SURFACTANT TENSION NEEDS A POSITIVE RIFTWO"},
  };
  int k = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE("case " + std::to_string(++k));
    GRID.IGEOM = 31;
    RELPERM.IPERM = 1;
    AQUEOUS.IFOSW = c.IFOSW;
    RELPERM.ICAP = c.ICAP;
    RELPERM.ICPRES = c.ICPRES;
    IFTSURF.IFT = c.IFT;
    IFTSURF.SCMC = c.SCMC;
    RELPERM.RIFTWO = c.RIFTWO;
    const auto lines = refused(0);
    if (c.reason == nullptr) {
      EXPECT_EQ(lines, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{" ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO", c.reason}));
    reset();
  }
}

TEST(MainRun, ExampleDeckWithAModelNumberWithoutARoutineStopsAfterTheReservoirSection) {
  test::TempDir dir;
  for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / "examples" / "example"))
    fs::copy_file(e.path(), dir / e.path().filename().string());
  std::string deck = test::read_file(dir / "INPUT.DAT");
  const std::string record = "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1";
  ASSERT_NE(deck.find(record), std::string::npos);
  deck.replace(deck.find(record) + record.size() - 1, 1, "5");
  test::write_file(dir / "INPUT.DAT", deck);
  const auto r = test::run_mrx(dir.path);
  EXPECT_NE(r.exit_code, 0);
  const std::vector<std::string> block = {
      " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
      " IPERM = 5 SELECTS NO RELATIVE-PERMEABILITY MODEL: USE 1, 2, 3, 4, 6 OR 7",
      // The model record of the example, on line 315.
      " *** CAUSED BY IPERM: FILE INPUT.DAT, LINE 315"};
  EXPECT_EQ(r.console, block[0] + "\n" + block[1] + "\n" + block[2] + "\n" + block[3] + "\n");
  const auto echo = test::read_lines(dir / "TEST.ECH");
  ASSERT_GE(echo.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(echo.end() - 4, echo.end()), block);
}

TEST_F(StaticOptions, HysteresisModelsTakeOnlyTheDigitsTheyEvaluate) {
  // Models 2, 3 and 4 evaluate water and gas digits 0, 1, 3 and oil digits 0, 1; other models and
  // decks without hysteresis take any digit the reader accepts.
  struct Case {
    int IPERM, IHYST, w, o, g;
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {2, 1, 3, 1, 3, nullptr},
      {3, 1, 1, 0, 1, nullptr},
      {7, 1, 3, 2, 4, nullptr},
      {4, 1, 3, 1, 3, nullptr},
      {4, 1, 0, 2, 0, " IPERM = 4 DOES NOT EVALUATE IHYSTPH2 = 2: USE 0 OR 1"},
      {4, 1, 1, 0, 4, " IPERM = 4 DOES NOT EVALUATE IHYSTPH3 = 4: USE 0, 1 OR 3"},
      {2, 0, 3, 2, 4, nullptr},
      {2, 1, 3, 2, 3, " IPERM = 2 DOES NOT EVALUATE IHYSTPH2 = 2: USE 0 OR 1"},
      {3, 1, 4, 0, 1, " IPERM = 3 DOES NOT EVALUATE IHYSTPH1 = 4: USE 0, 1 OR 3"},
      {3, 1, 0, 4, 0, " IPERM = 3 DOES NOT EVALUATE IHYSTPH2 = 4: USE 0 OR 1"},
      {2, 1, 1, 1, 4, " IPERM = 2 DOES NOT EVALUATE IHYSTPH3 = 4: USE 0, 1 OR 3"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE("IPERM " + std::to_string(c.IPERM) + ", digits " + std::to_string(c.w) +
                 std::to_string(c.o) + std::to_string(c.g));
    reset();
    GRID.IGEOM = 31;
    RELPERM.IPERM = c.IPERM;
    RELPERM.IHYST = c.IHYST;
    RELPERM.IHYSTPH.allocate(3);
    RELPERM.IHYSTPH(1) = c.w;
    RELPERM.IHYSTPH(2) = c.o;
    RELPERM.IHYSTPH(3) = c.g;
    expect_reason(c.reason);
  }
}

TEST_F(StaticOptions, JerauldParametersKeepTheModelsDenominatorsPositive) {
  // Each case edits the accepted set; the first denominator that is not positive is named.
  struct Case {
    void (*edit)();
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {[] {}, nullptr},
      {[] { COMPONENTS.NP = 2; }, " IPERM = 6 NEEDS THE GAS PHASE: NP = 2"},
      {[] { RELPERM.SORW = 0.0; }, " SORW = 0.000E+00 WITH IPERM = 6: IT MUST BE POSITIVE"},
      {[] { RELPERM.SORW = 1.0; }, " 1 - SORW = 0.000E+00 WITH IPERM = 6: IT MUST BE POSITIVE"},
      {[] { RELPERM.SGRMAX = 1.0; }, " 1 - SGRMAX = 0.000E+00 WITH IPERM = 6: IT MUST BE POSITIVE"},
      {[] { RELPERM.CCG2 = 0.0; }, " CCG2 = 0.000E+00 WITH IPERM = 6: IT MUST BE POSITIVE"},
      // 1 - (0.9 + 0.2) = -0.1.
      {[] { RELPERM.SWMIN = 0.9; },
       " 1 - MAX(SORG, SWMIN + SOR) = -1.000E-01 WITH IPERM = 6: IT MUST BE POSITIVE"},
      {[] { RELPERM.EKOCW = 0.0; },
       " KRO0 (FROM EKOCW, COW2, COW4, COW6) = 0.000E+00 WITH IPERM = 6: IT MUST BE POSITIVE"},
      // Residual oil to water at Sg = 1: 0.3 + (SOR - 0.3) / (1 - max(0.1, 0.2 + SOR)).
      {[] { RELPERM.SOR = -0.2; },
       " RESIDUAL OIL TO WATER -2.556E-01 AT SG = 1 WITH IPERM = 6 (FROM SORW, SOR, SORG, SWMIN): IT MUST LIE"
       " BETWEEN 0 AND 1"},
      {[] { RELPERM.SOR = 0.7; },
       " RESIDUAL OIL TO WATER 4.300E+00 AT SG = 1 WITH IPERM = 6 (FROM SORW, SOR, SORG, SWMIN): IT MUST LIE"
       " BETWEEN 0 AND 1"},
  };
  int k = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE("case " + std::to_string(++k));
    reset();
    GRID.IGEOM = 31;
    RELPERM.IPERM = 6;
    jerauld_set();
    c.edit();
    expect_reason(c.reason);
  }
}

TEST_F(StaticOptions, MonitorRowsMustRiseByBlockThenPhaseWithinTheGrid) {
  struct Case {
    std::vector<std::pair<int, int>> rows;
    const char* reason;  ///< nullptr: accepted
  };
  const Case CASES[] = {
      {{{3, 1}, {3, 2}, {7, 1}}, nullptr},
      {{{300, 3}}, nullptr},
      {{{7, 1}, {3, 1}},
       " MONITOR ROW 2 (IPRPERMG = 3, IPRPERMPH = 1): ROWS MUST RISE BY BLOCK, THEN BY PHASE"},
      {{{3, 2}, {3, 1}},
       " MONITOR ROW 2 (IPRPERMG = 3, IPRPERMPH = 1): ROWS MUST RISE BY BLOCK, THEN BY PHASE"},
      {{{3, 1}, {3, 1}},
       " MONITOR ROW 2 (IPRPERMG = 3, IPRPERMPH = 1): ROWS MUST RISE BY BLOCK, THEN BY PHASE"},
      {{{2, 1}, {301, 1}},
       " MONITOR ROW 2 (IPRPERMG = 301, IPRPERMPH = 1): THE BLOCK IS NOT IN 1 TO NB = 300"},
      {{{0, 1}}, " MONITOR ROW 1 (IPRPERMG = 0, IPRPERMPH = 1): THE BLOCK IS NOT IN 1 TO NB = 300"},
      {{{5, 4}}, " MONITOR ROW 1 (IPRPERMG = 5, IPRPERMPH = 4): THE PHASE IS NOT IN 1 TO NP = 3"},
  };
  int k = 0;
  for (const Case& c : CASES) {
    SCOPED_TRACE("case " + std::to_string(++k));
    reset();
    GRID.IGEOM = 31;
    GRID.NB = 300;
    COMPONENTS.NP = 3;
    auto& O = OUTPUTCTL;
    const int n = int(c.rows.size());
    O.IPRPERMG.allocate(n);
    O.IPRPERMPH.allocate(n);
    O.NPRPERM = n;
    for (int r = 1; r <= n; ++r) {
      O.IPRPERMG(r) = c.rows[std::size_t(r - 1)].first;
      O.IPRPERMPH(r) = c.rows[std::size_t(r - 1)].second;
    }
    expect_reason(c.reason);
  }
}

TEST_F(StaticOptions, KValueOptionNeedsAnInitialState) {
  EOSOPTS.KI = 1;
  RUNCONTROL.ISTART = 1;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
  RUNCONTROL.ISTART = 2;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
  RUNCONTROL.ISTART = 0;
  EXPECT_EQ(refused(0),
            (std::vector<std::string>{
                " ***** ERROR *****", " PROGRAM STOPPED IN MAIN DUE TO",
                " KI = 1 WITH ISTART = 0: THE K-VALUE OPTION NEEDS THE INITIAL STATE (ISTART = 1 OR 2)"}));
  EOSOPTS.KI = 0;
  EXPECT_EQ(refused(0), std::vector<std::string>{});
}

}  // namespace
}  // namespace mrx
