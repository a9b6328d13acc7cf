// The bundled example deck read in the main program's order, flashed, given its first saturations,
// then the relative permeabilities as the start-up computes them: RELPERM_COREY, and the hysteresis
// model 3 after HYSTINIT; runs of edited decks (models 3, 4, 6 and 7) to their end, decks that the
// hysteresis checks refuse, and model-7 records that the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"
#include "rockfluid/rockfluid.hpp"
#include "runs/hysteresis_runs.hpp"
#include "runs/result_reader.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The example deck's phase-identification record (IOIL 1: its one-phase liquid is the oil) with IOIL
/// set to the value given.
test::Edits::value_type ioil_edit(int IOIL) {
  const std::string at = "CC   IOIL ITRK DMSLIM\nCC\n   ";
  return {at + "1  1  0.01\n", at + std::to_string(IOIL) + "  1  0.01\n"};
}

struct ExampleDeck : test::DeckTest {
  /// The example deck with its phase-identification option set to IOIL, read, flashed and given its
  /// relative permeabilities.
  void run(int IOIL) {
    test::prepare_example_deck(dir.path, {ioil_edit(IOIL)});
    test::read_static_sections();
    FLASH_INIT_ALL();
    DENS();
    SATINIT();
    RELPERM_COREY();
  }
};

TEST_F(ExampleDeck, EveryBlockHoldsWaterAndOneHydrocarbonPhaseOnItsCoreyCurves) {
  // The deck: Sw = 0.25, one undersaturated liquid at 3500 psia; residuals 0.2 (water), 0.2 (oil
  // against water), 0.05 (gas); end points 0.4, 0.9, 0.9; exponents 2. With IOIL = 1 the liquid stays
  // in the oleic slot; with IOIL = 0 and three slots the single hydrocarbon phase takes the gas slot.
  struct Case {
    int IOIL, code, hc;
    double krw, krhc;
  };
  const Case CASES[] = {{1, 12, 2, 0.4 * std::pow(0.05 / 0.6, 2), 0.9 * std::pow(0.55 / 0.6, 2)},
                        {0, 13, 3, 0.4 * std::pow(0.05 / 0.75, 2), 0.9 * std::pow(0.70 / 0.75, 2)}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IOIL " + std::to_string(c.IOIL));
    restart();
    run(c.IOIL);
    ASSERT_EQ(GRID.NB, 300);
    const auto& B = BLOCKSTATE;
    for (int n = 1; n <= GRID.NB; ++n) {
      SCOPED_TRACE("block " + std::to_string(n));
      ASSERT_EQ(B.IPHIND(n), c.code);
      EXPECT_NEAR(B.RELPRM(n, 1), c.krw, 1e-14);
      EXPECT_NEAR(B.RELPRM(n, c.hc), c.krhc, 1e-14);
      EXPECT_EQ(B.RELPRM(n, 5 - c.hc), 0.0);
      for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.PCAP(n, p), 0.0);
    }
  }
}

using test::COREY_SECTION, test::EXPONENTS, test::hysteresis_records, test::jerauld_section,
    test::MODEL_RECORD, test::model_record, test::qvkr3p_section;

TEST_F(ExampleDeck, HysteresisModel3StartsEveryPathFromTheInitialState) {
  // Digits 3 1 3: Larsen-Skauge water, Carlson oil, Larsen-Skauge gas; S1C 0.1, S2C 0.05, S3C 0.02.
  // The Land constants: water 1/0.2 - 1/0.93, oil 1/max(0.2, 0.1) - 1/0.88, gas 1/0.05 - 1/0.85.
  // With IOIL = 1 (code 12, Sw 0.25, So 0.75) the water mixes at no gas (its two-phase curve) and
  // the oil is on its primary curve. With IOIL = 0 (code 13, Sg 0.75) the water mixes at the initial
  // gas, Gm = 0.85, and the gas starts on its primary drainage curve at the initial gas (factor 1,
  // from no earlier turn), whatever the initial water.
  for (int IOIL : {1, 0}) {
    SCOPED_TRACE("IOIL " + std::to_string(IOIL));
    restart();
    test::prepare_example_deck(dir.path, {ioil_edit(IOIL),
                                          {MODEL_RECORD, model_record(3)},
                                          {EXPONENTS, hysteresis_records("3  1  3", "0.1  0.05  0.02")}});
    test::read_static_sections();
    FLASH_INIT_ALL();
    DENS();
    SATINIT();
    HYSTINIT();
    RELPERM_FM_HYST();
    ASSERT_EQ(GRID.NB, 300);
    const auto& B = BLOCKSTATE;
    const auto& R = RELPERM;
    for (int n = 1; n <= GRID.NB; ++n) {
      SCOPED_TRACE("block " + std::to_string(n));
      EXPECT_NEAR(R.CLAND(n, 1), 5.0 - 1.0 / 0.93, 1e-13);
      EXPECT_NEAR(R.CLAND(n, 2), 5.0 - 1.0 / 0.88, 1e-13);
      EXPECT_NEAR(R.CLAND(n, 3), 20.0 - 1.0 / 0.85, 1e-13);
      EXPECT_EQ(R.LSFACT(n), 1.0);
      EXPECT_EQ(R.KRGREV(n), 0.0);
      EXPECT_EQ(R.KRGSTART(n), 0.0);
      if (IOIL == 1) {
        ASSERT_EQ(B.IPHIND(n), 12);
        EXPECT_NEAR(B.RELPRM(n, 1), 0.4 * std::pow(0.05 / 0.6, 2), 1e-14);
        EXPECT_NEAR(B.RELPRM(n, 2), 0.9 * std::pow(0.55 / 0.6, 2), 1e-14);
        EXPECT_EQ(R.SATTURN(n, 2), B.SAT(n, 2));
      } else {
        ASSERT_EQ(B.IPHIND(n), 13);
        const double x = 0.05 / 0.75, w = 0.75 / 0.85;
        EXPECT_NEAR(B.RELPRM(n, 1), (1 - w) * 0.4 * x * x + w * 0.45 * x * x, 1e-13);
        EXPECT_NEAR(B.RELPRM(n, 3), 0.9 * std::pow(0.70 / 0.75, 2), 1e-13);
        EXPECT_TRUE(is_set(R.IHYSTDIR(n, 3)));
      }
    }
  }
}

TEST(ExampleDeckRuns, HysteresisDecksStartOrStopWithTheirErrorBlocks) {
  // The example deck with hysteresis, run by the program: accepted decks (models 3, 4 and 6) run to
  // their end; refused ones end with their error block on the console and the echo file.
  const std::string MAIN_STOP = " PROGRAM STOPPED IN MAIN DUE TO";
  struct Case {
    const char* name;
    test::Edits edits;
    std::vector<std::string> block;  // the last lines of the console and of the echo file
    std::string item = {};           // the deck value the stop names last, and a text on its line
    std::string at = {};
  };
  const test::Edits model3 = {{MODEL_RECORD, model_record(3)},
                              {EXPONENTS, hysteresis_records("3  1  3", "0.1  0.05  0.02")}};
  const Case CASES[] = {
      {"Fayers oil in model 4",
       {{MODEL_RECORD, model_record(4)}, {EXPONENTS, hysteresis_records("1  2  1", "0.1  0.05  0.02")}},
       {" ***** ERROR *****", MAIN_STOP, " IPERM = 4 DOES NOT EVALUATE IHYSTPH2 = 2: USE 0 OR 1"},
       "IHYSTPH",
       "   1  2  1"},
      {"a water residual equal to its critical saturation",
       {{MODEL_RECORD, model_record(3)}, {EXPONENTS, hysteresis_records("3  1  3", "0.2  0.05  0.02")}},
       {" ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE HYSTINIT DUE TO IMPROPER WATER RESIDUAL DEFINITION",
        "         0.20000"},
       "S1RW",
       "   0.20   0.20   0.10   0.05"},
      {"Fayers oil in model 2",
       {{MODEL_RECORD, model_record(2)}, {EXPONENTS, hysteresis_records("3  2  3", "0.1  0.05  0.02")}},
       {" ***** ERROR *****", MAIN_STOP, " IPERM = 2 DOES NOT EVALUATE IHYSTPH2 = 2: USE 0 OR 1"},
       "IHYSTPH",
       "   3  2  3"},
      {"monitor rows out of order",
       {{"     61      10    10    10    2000    1       1000",
         "     61      10    10    10    2000    2       1000"},
        {"CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   0\n",
         "CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   2\nCC\nCC   IPRPERMG IPRPERMPH\nCC\n"
         "   5  1\n   3  1\n"}},
       {" ***** ERROR *****", MAIN_STOP,
        " MONITOR ROW 2 (IPRPERMG = 3, IPRPERMPH = 1): ROWS MUST RISE BY BLOCK, THEN BY PHASE"},
       "MONITOR ROW 2",
       "   3  1"},
  };
  const test::Edits model4_313 = {{MODEL_RECORD, model_record(4)},
                                  {EXPONENTS, hysteresis_records("3  1  3", "0.1  0.05  0.02")}};
  const test::Edits model4_101 = {{MODEL_RECORD, model_record(4)},
                                  {EXPONENTS, hysteresis_records("1  0  1", "0.1  0.05  0.02")}};
  const test::Edits model6 = {{COREY_SECTION, jerauld_section("0  0  1")}};
  const test::Edits model7 = {{COREY_SECTION, qvkr3p_section("4  2  3")}};
  for (const auto& [name, edits] :
       {std::pair{"model 3", model3}, std::pair{"model 4, digits 3 1 3", model4_313},
        std::pair{"model 4, digits 1 0 1", model4_101}, std::pair{"model 6, gas digit 1", model6},
        std::pair{"model 7, ICAP 2, digits 4 2 3", model7}}) {
    SCOPED_TRACE(std::string(name) + " runs to the end of the deck");
    test::TempDir dir;
    test::prepare_example_deck(dir.path, edits);
    const auto r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find("\n" + test::EXAMPLE_RUN_END + "\n"), std::string::npos) << r.console;
  }
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::prepare_example_deck(dir.path, c.edits);
    const auto r = test::run_mrx(dir.path);
    EXPECT_NE(r.exit_code, 0);
    // The stop names the deck value that caused it and its line, the first line starting with c.at.
    const std::string deck = test::read_file(dir / "INPUT.DAT");
    const std::size_t at = deck.find("\n" + c.at);
    ASSERT_NE(at, std::string::npos) << c.at;
    std::vector<std::string> block = c.block;
    block.push_back(" *** CAUSED BY " + c.item + ": FILE INPUT.DAT, LINE " +
                    std::to_string(2 + std::count(deck.begin(), deck.begin() + long(at), '\n')));
    std::string tail;
    for (const auto& line : block) tail += line + "\n";
    EXPECT_TRUE(r.console.ends_with(tail)) << r.console;
    const auto echo = test::read_lines(dir / "TEST.ECH");
    ASSERT_GE(echo.size(), block.size());
    EXPECT_EQ(std::vector<std::string>(echo.end() - long(block.size()), echo.end()), block);
  }
}

TEST(ExampleDeckRuns, Qvkr3pRecordsRefusedWithTheirErrorBlocks) {
  // The example deck with model 7 (ICAP 2, digits 4 2 3), one record of its block edited: each refusal
  // ends the console and the echo file with its error block and the deck line of the value in error.
  struct Case {
    const char* name;
    std::string record, bad;         // the record of the section and its refused form
    std::vector<std::string> block;  // the error block before the place line
  };
  const std::string READRS = " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO ";
  const std::string CODES = "CC   IPR3P IC13P IC23P\nCC\n   ", DIGITS = "CC   IHYSTPH\nCC\n   ";
  const std::string TOLERANCE = "CC   SATTOLHYST ILAND\nCC\n   ";
  const Case CASES[] = {
      {"an end-point code with a digit 2",
       CODES + "0  0  0\n",
       CODES + "2  0  0\n",
       {" ***** ERROR *****", READRS + "IMPROPER IPR3P DEFINITION", "          2"}},
      {"an exponent code of two digits 1 and 2",
       CODES + "0  0  0\n",
       CODES + "0  12  0\n",
       {" ***** ERROR *****", READRS + "IMPROPER IC13P DEFINITION", "         12"}},
      {"a negative shape code",
       CODES + "0  0  0\n",
       CODES + "0  0  -1\n",
       {" ***** ERROR *****", READRS + "IMPROPER IC23P DEFINITION", "         -1"}},
      {"oil digit 3",
       DIGITS + "4  2  3\n",
       DIGITS + "4  3  3\n",
       {" ***** ERROR *****", READRS + "IMPROPER VALUE OF IHYSTPH2",
        " IHYSTPH2 =     3   (ALLOWED: 0, 1, 2 OR 4)"}},
      {"digits of no accepted combination", DIGITS + "4  2  3\n", DIGITS + "0  2  0\n",
       test::ihystph_refusal("0 2 0")},
      {"a Land option 2",
       TOLERANCE + "0.001  0\n",
       TOLERANCE + "0.001  2\n",
       {" ***** ERROR *****", READRS + "IMPROPER VALUE OF ILAND", " ILAND =     2   (ALLOWED: 0 OR 1)"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const std::string section = qvkr3p_section("4  2  3");
    ASSERT_NE(section.find(c.record), std::string::npos);
    test::TempDir dir;
    test::prepare_example_deck(dir.path, {{COREY_SECTION, test::edited(section, {{c.record, c.bad}})}});
    // The place: the deck line of the edited values, the last line of the refused record.
    const std::string deck = test::read_file(dir / "INPUT.DAT");
    const std::size_t at = deck.find(c.bad);
    ASSERT_NE(at, std::string::npos);
    const auto line = 1 + std::count(deck.begin(), deck.begin() + long(at + c.bad.size() - 1), '\n');
    std::vector<std::string> block = c.block;
    block.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line));
    const auto r = test::run_mrx(dir.path);
    EXPECT_NE(r.exit_code, 0);
    // The echo file and the console end with the block, the place and the record read there.
    test::expect_tail_and_record_line(test::read_lines(dir / "TEST.ECH"), block, int(line));
    std::string tail;
    for (const auto& l : block) tail += l + "\n";
    const std::size_t cut = r.console.rfind('\n', r.console.size() - 2);
    ASSERT_NE(cut, std::string::npos) << r.console;
    EXPECT_TRUE(test::is_record_line(r.console.substr(cut + 1, r.console.size() - cut - 2), int(line)))
        << r.console;
    EXPECT_TRUE(r.console.substr(0, cut + 1).ends_with(tail)) << r.console;
  }
}

TEST(ExampleDeckRuns, GasIntoAnOilZoneWithWaterPassesEveryPhaseStateAndClosesItsBalance) {
  // The example deck, its liquid kept oleic (IOIL 1): every block starts in state 12; the lean gas of
  // the second segment makes blocks of state 123 and, where it strips the oil, 13. Each hysteresis
  // model runs every step to the normal end; the monitor rows of three blocks along the injector's
  // row show the states met, and the molar balance of every table report closes.
  const test::Edits common = {
      {"     61      10    10    10    2000    1       1000",
       "     61      10    10    10    2000    3       1000"},
      {"CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   0\n",
       "CC   NPRPERM: RELATIVE-PERMEABILITY MONITOR ROWS\nCC\n   3\nCC\nCC   IPRPERMG IPRPERMPH\nCC\n"
       "   1  3\n   31  3\n   61  3\n"}};
  for (const test::HysteresisModelRun& c : test::hysteresis_model_runs()) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::Edits edits = common;
    edits.insert(edits.end(), c.model.begin(), c.model.end());
    test::prepare_example_deck(dir.path, edits);
    const auto r = test::run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find("\n" + test::EXAMPLE_RUN_END + "\n"), std::string::npos) << r.console;
    const std::set<int> codes = test::monitor_phase_states(dir / "TEST.RPM", c.code_field);
    EXPECT_TRUE(codes.count(12)) << "no block in state 12";
    EXPECT_TRUE(codes.count(123)) << "no block in state 123";
    EXPECT_TRUE(codes.count(13)) << "no block in state 13";
    const auto reports = test::read_balance_reports(dir / "TEST.TAB");
    ASSERT_EQ(reports.size(), 3u);
    test::expect_balance_rows_close(reports);
  }
}

}  // namespace
}  // namespace mrx
