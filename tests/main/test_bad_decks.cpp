// Bad decks as a user meets them: the whole run, its console, its echo file and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data/deck_check.hpp"
#include "runs/hysteresis_runs.hpp"
#include "support/deck_start.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The lines of a text.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

struct BadDeck : ::testing::Test {
  test::TempDir dir;
  std::string deck;

  /// The example deck with the edits `model` made, then `from` replaced by `to` (once each).
  void example_with(const std::string& from, const std::string& to, const test::Edits& model = {}) {
    deck = test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    deck = test::edited(deck, model);
    const std::size_t at = deck.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    deck.replace(at, from.size(), to);
    test::write_file(dir / "INPUT.DAT", deck);
  }
  /// The line of the deck that starts with the text `head` (the first such line).
  int line_of(const std::string& head) {
    const std::size_t at = deck.find("\n" + head);
    EXPECT_NE(at, std::string::npos) << head;
    return 2 + int(std::count(deck.begin(), deck.begin() + long(at), '\n'));
  }
  std::vector<std::string> echo_tail(std::size_t n) {
    auto lines = test::read_lines(dir / "TEST.ECH");
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - long(n));
    return lines;
  }
};

// A reader's error block on the echo file is on the console too, with the line of the value.
TEST_F(BadDeck, NoComponents) {
  example_with("(WATER IS COMPONENT NC+1)\nCC\n6\n", "(WATER IS COMPONENT NC+1)\nCC\n0\n");
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> block = {
      "",
      " ***** ERROR *****",
      " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:",
      "  NUMBER OF COMPONENTS NC MUST BE AT LEAST 1.",
      "            NC",
      "             0",
      " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line_of("0\nCC\nCC   COMPONENT NAMES")),
      " *** READ AS THE RECORD NC: IF LINE " + std::to_string(line_of("0\nCC\nCC   COMPONENT NAMES")) +
          " HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)"};
  // The console shows the block from its banner on.
  EXPECT_EQ(lines_of(r.console), std::vector<std::string>(block.begin() + 1, block.end()));
  EXPECT_EQ(echo_tail(block.size()), block);
}

// A binary value is shown escaped, on the console and the echo file.
TEST_F(BadDeck, BinaryBytesInAValue) {
  example_with("(WATER IS COMPONENT NC+1)\nCC\n6\n",
               std::string("(WATER IS COMPONENT NC+1)\nCC\n\x01\0\xfe\n", 33));
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const std::string message = " *** INPUT ERROR: FILE INPUT.DAT, LINE " +
                              std::to_string(line_of(std::string("\x01\0\xfe", 3))) +
                              ": EXPECTED AN INTEGER FOR NC, FOUND '\\x01\\x00\\xFE'";
  const std::string hint = " *** READ AS THE RECORD NC: IF LINE " +
                           std::to_string(line_of(std::string("\x01\0\xfe", 3))) +
                           " HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)";
  EXPECT_EQ(r.console, message + "\n" + hint + "\n");
  EXPECT_EQ(echo_tail(2), (std::vector<std::string>{message, hint}));
}

// Limits whose storage no machine holds stop at once, before any of it is zero-filled and before the
// result files are opened. The example's limits with NWM = 2e9 and NHSM = 2e6: the largest arrays are the
// well rates of the history HWRATEPH (NWM, NPM = 3, NHSM) and its three tracer concentrations (NWM,
// NCMT = 1, NHSM) in OUTPUTCTL, 9.6e16 bytes for each kind, 1.920e17 in all (the completion pressures
// take their slots only once the wells are read). The per-completion well and tracer arrays (NWM,
// NLAYM = 300, up to NCM1 = 7; the rates' answers to the block pressures among them) add about 1.9e14:
// 1.922e17 in all; the history tables without NWM, about 1e9, are not seen in four digits.
TEST_F(BadDeck, LimitsBeyondTheMachine) {
  example_with(
      "     10   10    3    3    6    0    2    1      0        0\nCC\nCC   MAXNZM  NPRM  NPFM  NCTM  NHSM  "
      "NPRPERMM  NDIMX2\n     61      10    10    10    2000 ",
      "     10   10    3    3    6    0    2000000000    1      0        0\nCC\nCC   MAXNZM  NPRM  NPFM  "
      "NCTM  NHSM  NPRPERMM  NDIMX2\n     61      10    10    10    2000000 ");
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  // The memory the machine has free changes from one moment to the next: the line gives a count no
  // larger than the memory installed, and the bound that set it.
  const std::string gives = " THE SHARED ARRAYS TAKE 1.922E+17 BYTES, THE MACHINE GIVES ";
  const std::size_t at = r.console.find(gives);
  ASSERT_NE(at, std::string::npos) << r.console;
  const std::string line = r.console.substr(at, r.console.find('\n', at) - at);
  std::size_t digits = 0;
  const double machine = std::stod(line.substr(gives.size()), &digits);
  EXPECT_GT(machine, 0.0);
  EXPECT_LE(machine, double(::sysconf(_SC_PHYS_PAGES)) * double(::sysconf(_SC_PAGESIZE)));
  const std::string bound = line.substr(gives.size() + digits);
  EXPECT_TRUE(bound == " BYTES (MEMORY AVAILABLE)" || bound == " BYTES (ADDRESS-SPACE LIMIT)" ||
              bound == " BYTES (DATA-SIZE LIMIT)" || bound == " BYTES (CONTROL-GROUP LIMIT)")
      << line;
  const std::vector<std::string> head = {
      " ***** ERROR *****",
      " PROGRAM STOPPED IN MAIN DUE TO",
      " INSUFFICIENT MEMORY FOR THE SIZE LIMITS OF THE DIMENSION SECTION",
      line,
      " SIZE LIMITS:",
      "        NXM        NYM        NZM        NPM        NCM       NCMT        NWM",
      "         10         10          3          3          6          1 2000000000",
      "        NBM     MAXNZM       NPRM       NPFM       NCTM       NHSM   NPRPERMM",
      "        300         61         10         10         10    2000000          1",
      "     NDIMX2      NLAYM      INQUA      INCON      INVEL     NOSWTM",
      "       1000        300          0          0          0          0",
      " LARGEST GROUPS:",
      "   OUTPUTCTL              1.920E+17 BYTES"};
  const auto lines = lines_of(r.console);
  ASSERT_EQ(lines.size(), head.size() + 4);  // five groups named
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(head.size())), head);
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
}

// A limit of the process counts as the machine does: a deck whose arrays (about 1 GB of history
// tables) the machine could hold is refused under a data-size limit of 100 MB (ulimit -d 102400).
TEST_F(BadDeck, LimitsBeyondTheProcessLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not run under a data-size limit";
#endif
  example_with("NPRPERMM  NDIMX2\n     61      10    10    10    2000 ",
               "NPRPERMM  NDIMX2\n     61      10    10    10    2000000 ");
  const std::string cmd = "cd '" + dir.path.string() + "' && ulimit -d 102400 && '" + MRX_BINARY + "' 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string console;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) console.append(buf, n);
  const int status = ::pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 1) << console;
  EXPECT_NE(console.find(", THE MACHINE GIVES 104857600 BYTES (DATA-SIZE LIMIT)\n"), std::string::npos)
      << console;
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
}

// Values no reservoir can hold, each in the example deck: the run stops before its first step with
// the reader's error block (the item, its value, what is allowed) and the file and line of the value,
// on the console and in "TEST.ECH".
struct ImpossibleValue {
  const char* name;
  std::string from, to;  ///< the edit of the example deck (first occurrence)
  std::string at;        ///< a text on the line of the refused value (its first occurrence after the edit)
  std::vector<std::string> block;  ///< the error block from its banner to the line before the place
  int last_line_offset = 0;        ///< the place spans this many more lines
  test::Edits model = {};          ///< edits of the example made before from -> to
};

/// The example's rock-fluid section replaced by the QVKR3P model (trapping numbers, QVHYST water,
/// Fayers oil, Larsen-Skauge gas, Land constants computed).
const test::Edits QVKR3P = {{test::COREY_SECTION, test::qvkr3p_section("4  2  3")}};
/// The example's Corey sets with model 4 and hysteresis digits 3 1 3.
const test::Edits COREY_HYSTERESIS = {
    {test::MODEL_RECORD, test::model_record(4)},
    {test::EXPONENTS, test::hysteresis_records("3  1  3", "0.1  0.05  0.02")}};
/// The QVKR3P section with the Land constants read (ILAND 1) as `cland`.
test::Edits qvkr3p_with_land(const std::string& cland) {
  test::Edits e = QVKR3P;
  e.push_back({"   0.001  0\n", "   0.001  1\nCC\nCC   CLAND1 CLAND2 CLAND3\nCC\n   " + cland + "\n"});
  return e;
}

/// The example's per-block lists in block order (IRDVAR 0): the block-order build of the reservoir reader.
const test::Edits BLOCK_ORDER = {{"     10   10    3    3    6    0    2    1      0        0",
                                  "     10   10    3    3    6    0    2    0      0        0"}};
/// The gas injector of the example's second segment given as a surface-rate (4) or pressure (2)
/// injector; the edit of the case then gives its type record.
const std::string GAS_INJECTOR = "    1    1\nCC\nCC   QT(LB-MOLE/D) H2OFRAC NCOMP ISWITCH PBHC(PSIA): LEAN";
const test::Edits GAS_INJECTOR_CODE_4 = {{GAS_INJECTOR, "    1    4" + GAS_INJECTOR.substr(10)}};
const test::Edits GAS_INJECTOR_CODE_2 = {{GAS_INJECTOR, "    1    2" + GAS_INJECTOR.substr(10)}};
/// The segment record of the example's second segment and the heading of its step controls.
const std::string SEGMENT_2_STEPS =
    "  730.0    1.0    1    0.0    0.0\nCC\nCC   DTMAX(D) DTMIN(D) DSLIM DPLIM DVLIM DMFACT\nCC\n";

const std::string STOPPED = " PROGRAM STOPPED IN SUBROUTINE ";
const std::string DUE_TO = " DUE TO AN IMPOSSIBLE VALUE OF ";

std::vector<std::string> impossible(const std::string& routine, const std::string& item,
                                    const std::string& value, const std::string& allowed) {
  return {" ***** ERROR *****", STOPPED + routine + DUE_TO + item,
          " " + item + " = " + value + "   (ALLOWED: " + allowed + ")"};
}

/// A console line of a time step: time and step size, nothing else.
bool is_step_row(const std::string& line) {
  return line.find_first_not_of(" 0123456789.") == std::string::npos && line.find('.') != std::string::npos;
}

TEST_F(BadDeck, ImpossibleValuesStopBeforeTheFirstStep) {
  const ImpossibleValue CASES[] = {
      {"negative porosity", "CC   POROSITY\nCC\n   0.20", "CC   POROSITY\nCC\n   -0.20", "   -0.20",
       impossible("READRS", "POR OF BLOCK (1,1,1)", "-0.200000", "0 TO 1")},
      // Per layer: the second value is layer 2's.
      {"negative permeability", "  100.0   50.0  200.0", "  100.0   -50.0  200.0", "  100.0   -50.0",
       impossible("READRS", "PERMX OF BLOCK (1,1,2)", "-50", "0 OR ABOVE")},
      {"negative well radius", "  0.25  0.25", "  0.25  -0.25", "  0.25  -0.25",
       impossible("READRS", "RW(2)", "-0.250000", "0 OR ABOVE")},
      {"negative rock compressibility", "  5.0E-6", "  -5.0E-6", "  -5.0E-6",
       impossible("READRS", "CF", "-0.500000E-05", "0 OR ABOVE")},
      {"negative water density", "14.7   3.467", "14.7   -3.467", "  3.0E-6   14.7   -3.467",
       impossible("READRS", "DENSWS", "-3.46700", "ABOVE 0")},
      {"water viscosity 0", "   18.0    0.7", "   18.0    0.0", "   18.0    0.0",
       impossible("READRS", "VISCW", "0", "ABOVE 0")},
      // Reference pressures are absolute pressures.
      {"negative porosity reference pressure", "OF THE POROSITY\nCC\n   14.7",
       "OF THE POROSITY\nCC\n   -14.7", "   -14.7", impossible("READRS", "PF", "-14.7000", "ABOVE 0")},
      {"water reference pressure 0", "  3.0E-6   14.7   3.467", "  3.0E-6   0.0   3.467", "  3.0E-6   0.0",
       impossible("READRS", "PW", "0", "ABOVE 0")},
      {"negative Corey exponent", "    2.0    2.0    2.0    2.0", "   -1.0    2.0    2.0    2.0",
       "   -1.0    2.0", impossible("READRS", "E1W", "-1", "0 OR ABOVE")},
      {"temperature below absolute zero", "  160.0\nCC", "  -500.0\nCC", "  -500.0",
       impossible("READRS", "TEMPF", "-500", "ABOVE -459.67 (ABSOLUTE ZERO)")},
      {"residual saturation 2", "   0.20   0.20   0.10   0.05", "   2.0   0.20   0.10   0.05",
       "   2.0   0.20", impossible("READRS", "S1RW", "2", "0 TO 1")},
      // 0.6 + 0.4: no water-oil saturation leaves both phases mobile.
      {"residual sum 1", "   0.20   0.20   0.10   0.05", "   0.60   0.40   0.10   0.05", "   0.60   0.40",
       impossible("READRS", "S1RW + S2RW1 OF BLOCK 1", "1", "BELOW 1, OR NO PHASE MOVES")},
      {"end point 2", "   0.40   0.90   0.90", "   0.40   2.0   0.90", "   0.40   2.0",
       impossible("READRS", "P2RW", "2", "0 TO 1")},
      {"initial water saturation 1.5", "CC   INITIAL WATER SATURATION\nCC\n   0.25",
       "CC   INITIAL WATER SATURATION\nCC\n   1.5", "   1.5",
       impossible("READIC", "SAT", "1.50000", "0 TO 1")},
      // The run would step some 2e9 days to reach its first segment.
      {"initial time -2147483648", "TIME (DAYS)\nCC\n   0.0", "TIME (DAYS)\nCC\n   -2147483648",
       "   -2147483648",
       impossible("READIC", "TIME", "-2147483648", "0 TO 3.4E+38 (A SINGLE-PRECISION REAL)")},
      // The time of its store would be refused on restart.
      {"initial time 1e39", "TIME (DAYS)\nCC\n   0.0", "TIME (DAYS)\nCC\n   1.0E39", "   1.0E39",
       impossible("READIC", "TIME", "0.100000E+40", "0 TO 3.4E+38 (A SINGLE-PRECISION REAL)")},
      {"initial pressure 0", "INITIAL PRESSURE (PSIA)\nCC\n   3500.0",
       "INITIAL PRESSURE (PSIA)\nCC\n   0.000", "   0.000",
       impossible("READIC", "PRES", "0", "ABOVE 0 AND AT MOST 50000 PSIA")},
      // The run went to its end, and its store was refused on restart: the block pressures of a store lie
      // in the same range.
      {"initial pressure 52000", "INITIAL PRESSURE (PSIA)\nCC\n   3500.0",
       "INITIAL PRESSURE (PSIA)\nCC\n   52000.0", "   52000.0",
       impossible("READIC", "PRES", "52000", "ABOVE 0 AND AT MOST 50000 PSIA")},
      {"initial mole fractions summing to 1.1", "NC4 NC6 NC10\nCC\n   0.40", "NC4 NC6 NC10\nCC\n   0.50",
       "   0.50  0.08", impossible("READIC", "THE SUM OF OMFR", "1.10000", "1 WITHIN 1E-6")},
      {"negative salinity", "   0.0    0\nCC   PCRIT", "   -1.0    0\nCC   PCRIT", "   -1.0    0",
       impossible("READHC", "SLNTY", "-1", "0 OR ABOVE")},
      // The recurrent data, read whole before the first step.
      {"first step 0", "  365.0    1.0    2", "  365.0    0.0    2", "  365.0    0.0",
       impossible("READTQ", "DT OF SEGMENT 1", "0", "ABOVE 0")},
      {"DTMAX 0", "   10.0   0.01", "   0.0   0.01", "   0.0   0.01",
       impossible("READTQ", "DTMAX OF SEGMENT 1", "0", "ABOVE 0 AND AT MOST 999.99999 DAYS")},
      {"negative TM", "  730.0    1.0    1", "  -730.0    1.0    1", "  -730.0",
       impossible("READTQ", "TM OF SEGMENT 2", "-730", "ABOVE 0, OR 0 FOR THE END RECORD")},
      // The gas injection would have been dropped without a word.
      {"segment ending before it starts", "  730.0    1.0    1", "  300.0    1.0    1", "  300.0",
       impossible("READTQ", "TM OF SEGMENT 2", "300", "ABOVE TM OF SEGMENT 1 = 365")},
      // 1.1e-13 days after the first: within the tolerance of the segment-end test, the segment would
      // end the run before its first step.
      {"segment ending where it starts", "  730.0    1.0    1", "  365.0000000000001    1.0    1",
       "  365.0000000000001",
       impossible("READTQ", "TM OF SEGMENT 2", "365.000", "ABOVE TM OF SEGMENT 1 = 365")},
      {"initial time after the first TM", "TIME (DAYS)\nCC\n   0.0", "TIME (DAYS)\nCC\n   400.0",
       "  365.0    1.0", impossible("READTQ", "TM OF SEGMENT 1", "365", "ABOVE THE INITIAL TIME 400")},
      // A value just beyond its bound shows the digits that put it there, not six that round onto the bound.
      {"producer pressure limit 50000.00005 psia", "  -50.0    1    1500.0", "  -50.0    1    50000.00005",
       "  -50.0    1    50000.00005",
       impossible("READTQ", "PBH OF WELL 2", "50000.00005", "0 TO 50000 PSIA")},
      {"negative bottom-hole pressure", "  -50.0    1    1500.0", "  -50.0    1    -1500.0",
       "  -50.0    1    -1500.0", impossible("READTQ", "PBH OF WELL 2", "-1500", "0 TO 50000 PSIA")},
      {"injected fractions summing to 1.1", "    1    0.85", "    1    0.95", "    1    0.95",
       impossible("READTQ", "THE SUM OF ZINJ OF WELL 1", "1.10000", "1 WITHIN 1E-6"), 2},
      // A completion-table well with LX = 0 would get no well terms.
      // A single phase would leave the water no hydrocarbon phase to share the pore space with.
      {"one phase",
       "   3    1     0          0      0",
       "   1    1     0          0      0",
       "   1    1     0",
       {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:",
        "  NUMBER OF PHASES NP MUST BE AT LEAST 2 (WATER AND A HYDROCARBON PHASE).", "            NP",
        "             1"}},
      // The gas injector of the second segment without its composition: found before the water
      // injection of the first segment is computed.
      {"second-segment injector without water or hydrocarbon",
       "  253.0    0.0    3    1    5000.0",
       "  253.0    0.0    0    1    5000.0",
       "  253.0    0.0    0",
       {" ****** ERROR ******",
        " AN INJECTED STREAM WITHOUT WATER AND WITHOUT HYDROCARBON COMPONENTS IN THE TYPE RECORD OF WELL 1",
        " H2OFRAC =   0.0000   NCOMP =     0", " PROGRAM ABORTED AT SUBROUTINE READTQ"}},
      // The QVKR3P sets: residual saturations and end points are fractions, exponents not negative, each
      // pair of phases keeps a mobile range, the trapping weights stay within 0 to 1.
      {"QVKR3P residual 1.5", "   0.15  0.20  0.25", "   1.5  0.20  0.25", "   1.5  0.20",
       impossible("READRS", "SR1W2", "1.50000", "0 TO 1"), 0, QVKR3P},
      {"QVKR3P high-set end point 1.2", "   0.80  0.60  1.00", "   0.80  0.60  1.20", "   0.80  0.60  1.20",
       impossible("READRS", "PR2C1", "1.20000", "0 TO 1"), 0, QVKR3P},
      {"QVKR3P negative exponent", "   2.0  3.0  2.5", "   2.0  -3.0  2.5", "   2.0  -3.0",
       impossible("READRS", "C11W3", "-3", "0 OR ABOVE"), 0, QVKR3P},
      // 0.15 + 0.95: no water-oil saturation lets both phases move.
      {"QVKR3P water-oil residual sum 1.1", "   0.15  0.20  0.25  0.10", "   0.15  0.20  0.95  0.10",
       "   0.15  0.20  0.95",
       impossible("READRS", "SR1W2 + SR2W1 OF BLOCK 1", "1.10000", "BELOW 1, OR NO PHASE MOVES"), 0, QVKR3P},
      {"QVKR3P negative critical saturation", "   0.1  0.05  0.02", "   0.1  -0.05  0.02", "   0.1  -0.05",
       impossible("READRS", "S2C", "-0.500000E-01", "0 TO 1"), 0, QVKR3P},
      {"QVKR3P negative trapping parameter", "   1.0E4  0.5  1.0E4", "   1.0E4  0.5  -1.0E4",
       "   1.0E4  0.5  -1.0E4", impossible("READRS", "T2", "-10000", "0 OR ABOVE"), 0, QVKR3P},
      // A Land constant below 0 would trap more than the saturation reached.
      {"negative Land constant", "   1.0  2.0  3.0", "   1.0  2.0  -3.0", "   1.0  2.0  -3.0",
       impossible("READRS", "CLAND3", "-3", "0 OR ABOVE"), 0, qvkr3p_with_land("1.0  2.0  3.0")},
      // The Corey-type hysteresis records (model 4, Larsen-Skauge water and gas, Carlson oil).
      {"critical saturation 1.5", "   0.1  0.05  0.02", "   1.5  0.05  0.02", "   1.5  0.05",
       impossible("READRS", "S1C", "1.50000", "0 TO 1"), 0, COREY_HYSTERESIS},
      {"three-phase water end point 1.45", "   0.45  2.0", "   1.45  2.0", "   1.45  2.0",
       impossible("READRS", "PR12P3P", "1.45000", "0 TO 1"), 0, COREY_HYSTERESIS},
      // A water compressibility below 0 would make the water expand under pressure; in both orders of the
      // per-block lists (natural, block), which read it alike.
      {"negative water compressibility", "  3.0E-6   14.7   3.467", "  -3.467   14.7   3.467", "  -3.467",
       impossible("READRS", "CW", "-3.46700", "0 OR ABOVE")},
      {"negative water compressibility, block order", "  3.0E-6   14.7   3.467", "  -3.467   14.7   3.467",
       "  -3.467", impossible("READRS", "CW", "-3.46700", "0 OR ABOVE"), 0, BLOCK_ORDER},
      // Acentric factors of no fluid: below -1 and above 3.
      {"acentric factor -667", "   16.043   0.011", "   16.043   -667.0", "   667.0    343.01",
       impossible("READHC", "ACEN(1) OF COMPONENT C1", "-667", "ABOVE -1 AND AT MOST 3")},
      {"acentric factor -1", "   142.285   0.490", "   142.285   -1.0", "   306.0   1111.86",
       impossible("READHC", "ACEN(6) OF COMPONENT NC10", "-1", "ABOVE -1 AND AT MOST 3")},
      {"acentric factor 3.5", "   142.285   0.490", "   142.285   3.5", "   306.0   1111.86",
       impossible("READHC", "ACEN(6) OF COMPONENT NC10", "3.50000", "ABOVE -1 AND AT MOST 3")},
      // The recurrent data: an injector's targets and cap, the control switches, the smallest step.
      {"injector rate target below 0", "  1440.0    1.0    0    1    5000.0",
       "  -12000.0    1.0    0    1    5000.0", "  -12000.0",
       impossible("READTQ", "QT OF WELL 1", "-12000", "0 TO 1E+09 LB-MOLES/D")},
      {"surface gas rate below 0", "  253.0    0.0    3    1    5000.0",
       "  0.0  -500.0    3    1    5000.0  0.0", "  0.0  -500.0",
       impossible("READTQ", "QPSPEC(3) OF WELL 1", "-500", "0 TO 1E+09 MSCF/D"), 0, GAS_INJECTOR_CODE_4},
      {"gas-rate cap below 0 of a surface-rate injector", "  253.0    0.0    3    1    5000.0",
       "  0.0  500.0    3    1    5000.0  -1.0", "  0.0  500.0",
       impossible("READTQ", "RATESC OF WELL 1", "-1", "0 TO 1E+09 MSCF/D"), 0, GAS_INJECTOR_CODE_4},
      {"gas-rate cap below 0 of a pressure injector", "  253.0    0.0    3    1    5000.0",
       "  5000.0    0.0    3    1    -100.0", "  5000.0    0.0    3",
       impossible("READTQ", "RATESC OF WELL 1", "-100", "0 TO 1E+09 MSCF/D"), 0, GAS_INJECTOR_CODE_2},
      {"ISWITCH 99 of a rate injector", "  1440.0    1.0    0    1    5000.0",
       "  1440.0    1.0    0    99    5000.0", "  1440.0    1.0    0    99",
       impossible("READTQ", "ISWITCH OF WELL 1", "99", "0 OR 1")},
      {"ISWITCH 2 of a pressure injector", "  253.0    0.0    3    1    5000.0",
       "  5000.0    0.0    3    2    0.0", "  5000.0    0.0    3    2",
       impossible("READTQ", "ISWITCH OF WELL 1", "2", "0 OR 1"), 0, GAS_INJECTOR_CODE_2},
      {"ISWITCH -1 of an oil-rate producer", "  -50.0    1    1500.0", "  -50.0    -1    1500.0",
       "  -50.0    -1", impossible("READTQ", "ISWITCH OF WELL 2", "-1", "0 OR 1")},
      {"DTMIN below 0 in the second segment", SEGMENT_2_STEPS + "   10.0   0.01",
       SEGMENT_2_STEPS + "   10.0   -0.01", "   10.0   -0.01",
       impossible("READTQ", "DTMIN OF SEGMENT 2", "-0.100000E-01", "0 TO 999.99999 DAYS")},
      // Rates, rate targets, caps and pressures beyond any well, step sizes beyond their echo field.
      {"producer oil rate -1e300", "  -50.0    1    1500.0", "  -1.0E300    1    1500.0", "  -1.0E300",
       impossible("READTQ", "QPSPEC(2) OF WELL 2", "-0.100000+301",
                  "-1E+09 TO 0 STB/D (PRODUCTION IS NEGATIVE)")},
      // The producer on a molar rate, its rate given as a positive number.
      {"producer molar rate above 0",
       "  -50.0    1    1500.0",
       "  50.0    1    1500.0",
       "  50.0",
       impossible("READTQ", "QT OF WELL 2", "50", "-1E+09 TO 0 LB-MOLES/D (PRODUCTION IS NEGATIVE)"),
       0,
       {{"    2   -4\n", "    2   -1\n"}}},
      {"injector molar rate 2e9", "  1440.0    1.0    0    1    5000.0", "  2.0E9    1.0    0    1    5000.0",
       "  2.0E9", impossible("READTQ", "QT OF WELL 1", "2000000000", "0 TO 1E+09 LB-MOLES/D")},
      {"surface water rate 1e10", "  253.0    0.0    3    1    5000.0",
       "  1.0E10  500.0    3    1    5000.0  0.0", "  1.0E10",
       impossible("READTQ", "QPSPEC(1) OF WELL 1", "10000000000", "0 TO 1E+09 STB/D"), 0,
       GAS_INJECTOR_CODE_4},
      {"injector pressure limit 1e300", "  1440.0    1.0    0    1    5000.0",
       "  1440.0    1.0    0    1    1.0E300", "  1440.0    1.0    0    1    1.0E300",
       impossible("READTQ", "PBH OF WELL 1", "0.100000+301", "0 TO 50000 PSIA")},
      {"DTMIN 1e300", "   10.0   0.01", "   10.0   1.0E300", "   10.0   1.0E300",
       impossible("READTQ", "DTMIN OF SEGMENT 1", "0.100000+301", "0 TO 999.99999 DAYS")},
      {"DTMAX 1000", "   10.0   0.01", "   1000.0   0.01", "   1000.0",
       impossible("READTQ", "DTMAX OF SEGMENT 1", "1000", "ABOVE 0 AND AT MOST 999.99999 DAYS")},
      // Components and water beyond any substance; Redlich-Kwong takes its own range of OMEGAB.
      {"critical temperature 9e302", "   306.0   1111.86", "   306.0   9.0E302", "   306.0   9.0E302",
       impossible("READHC", "TCRIT(6) OF COMPONENT NC10", "0.900000+303", "5 TO 5000 DEG R")},
      {"critical pressure 55060", "   550.6    765.22", "   55060.0    765.22", "   55060.0",
       impossible("READHC", "PCRIT(4) OF COMPONENT NC4", "55060", "1 TO 3300 PSIA")},
      // The heaviest component at 5000 psia ended in a pivot that is not a number at the first step, a
      // subnormal critical temperature in an internal fault of the flash.
      {"critical pressure 5000", "   306.0   1111.86", "  5000.0   1111.86", "  5000.0",
       impossible("READHC", "PCRIT(6) OF COMPONENT NC10", "5000", "1 TO 3300 PSIA")},
      {"critical temperature 4.9e-324", "   306.0   1111.86", "   306.0   4.9E-324", "   306.0   4.9E-324",
       impossible("READHC", "TCRIT(6) OF COMPONENT NC10", "0.494066-323", "5 TO 5000 DEG R")},
      {"component molecular weight 16043", "   16.043   0.011", "   16043.0   0.011", "   667.0    343.01",
       impossible("READHC", "CMW(1) OF COMPONENT C1", "16043", "1 TO 5000 LB/LB-MOLE")},
      // Lighter than hydrogen (2.016), and just below the bound of 1.
      {"component molecular weight 0.5", "   16.043   0.011", "   0.5   0.011", "   667.0    343.01",
       impossible("READHC", "CMW(1) OF COMPONENT C1", "0.500000", "1 TO 5000 LB/LB-MOLE")},
      {"component molecular weight 0.9999999", "   16.043   0.011", "   0.9999999   0.011",
       "   667.0    343.01",
       impossible("READHC", "CMW(1) OF COMPONENT C1", "0.9999999", "1 TO 5000 LB/LB-MOLE")},
      {"water molecular weight 1.8e11", "   18.0    0.7", "   1.8E11    0.7", "   1.8E11    0.7",
       impossible("READRS", "MW", "180000000000", "16 TO 30 LB/LB-MOLE")},
      {"OMEGAB three times that of Redlich-Kwong",
       "   0.45724  0.07780\nCC   CIJ",
       "   0.45724  0.26\nCC   CIJ",
       "   0.45724  0.26",
       impossible("READHC", "OMEGAB(6) OF COMPONENT NC10", "0.260000",
                  "0.04332 TO 0.17328 (HALF TO TWICE 0.08664, REDLICH-KWONG)"),
       0,
       {{"   1    1    1    1    0    0\n", "   3    1    1    1    0    0\n"}}},
      {"completion-table well with LX 0", "    10    10     3     1     3",
       "     0    10     4     1     3\nCC\nCC   NWCOMPL\nCC\n     1\nCC\nCC   IWC JWC KWC PIMULT\nCC\n    "
       "10    10     1  1.0",
       "     0    10     4", impossible("READRS", "LX OF WELL 2", "0", "1 OR ABOVE")},
  };
  for (const ImpossibleValue& c : CASES) {
    SCOPED_TRACE(c.name);
    example_with(c.from, c.to, c.model);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const int line = line_of(c.at);
    std::vector<std::string> block = c.block;
    block.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, " +
                    (c.last_line_offset > 0 ? "LINES " + std::to_string(line) + " TO " +
                                                  std::to_string(line + c.last_line_offset)
                                            : "LINE " + std::to_string(line)));
    const std::vector<std::string> console = lines_of(r.console);
    test::expect_tail_and_record_line(console, block, line);
    test::expect_tail_and_record_line(echo_tail(block.size() + 1), block, line);
    EXPECT_EQ(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
  }
}

// A critical pressure within its range that the equation of state cannot hold with the other data of
// its component (methane at 10 psia) makes a fluid whose volume grows with pressure (DVTDP above 0), and
// the pressure solve of the next step takes a block out of the range of a reservoir. The guard on the
// block pressures stops the run there, before any report shows the pressure, naming the block, its
// pressure and the record of the critical data, on the console and in TEST.ECH.
TEST_F(BadDeck, FluidThatGrowsWithPressureNamesTheCriticalData) {
  example_with("   667.0    343.01", "    10.0    343.01");
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const int first = line_of("    10.0    343.01"), last = line_of("   306.0   1111.86");
  const std::vector<std::string> console = lines_of(r.console);
  const auto head = std::find(console.begin(), console.end(), " ***** ERROR *****");
  ASSERT_NE(head, console.end()) << r.console;
  ASSERT_GE(console.end() - head, 5) << r.console;
  const std::string stop = head[1], block = head[2], fluid = head[3];
  EXPECT_EQ(stop.rfind(" PROGRAM STOPPED AT TIME STEP ", 0), 0u) << stop;
  EXPECT_NE(stop.find(": THE PRESSURE SOLVE GAVE A BLOCK PRESSURE OUTSIDE THE RANGE OF A RESERVOIR"),
            std::string::npos)
      << stop;
  // The block by its number and lattice position, its pressure and the range of the store's reader.
  int n = 0, i = 0, j = 0, k = 0;
  double p = 0.0;
  ASSERT_EQ(std::sscanf(block.c_str(), " BLOCK %d (I,J,K) = (%d,%d,%d): PRESSURE = %lf", &n, &i, &j, &k, &p),
            5)
      << block;
  EXPECT_EQ(n, (i - 1) * 30 + (k - 1) * 10 + j);  // y fastest, then z, then x on the 10 x 10 x 3 grid
  EXPECT_TRUE(p <= 0.0 || p > 50000.0) << block;
  EXPECT_NE(block.find("   (ALLOWED: ABOVE 0 AND AT MOST 50000 PSIA)"), std::string::npos) << block;
  EXPECT_EQ(fluid.rfind(" THE FLUID OF THE BLOCK GREW WITH PRESSURE AT THE START OF THE STEP (DVTDP = ", 0),
            0u)
      << fluid;
  EXPECT_NE(fluid.find(" FT3/PSI): THE EQUATION OF STATE FORMS IT FROM THE COMPONENTS' CRITICAL DATA, OMEGAA "
                       "OMEGAB AND CIJ"),
            std::string::npos)
      << fluid;
  EXPECT_EQ(head[4], " *** CAUSED BY PCRIT TCRIT VCRIT CMW ACEN PARACH VSHIFT: FILE INPUT.DAT, LINES " +
                         std::to_string(first) + " TO " + std::to_string(last));
  // The echo file ends with the same block and the line of the stopped run.
  std::vector<std::string> echo = echo_tail(6);
  ASSERT_EQ(echo.size(), 6u);
  echo.pop_back();
  EXPECT_EQ(echo, std::vector<std::string>(head, head + 5));
}

// Critical pressures inside their range far below those of the components (methane at 1.2 psia,
// propane at 2 psia) that the equation of state cannot form a state from end the run with a stop naming
// the quantity that is not a number, its block and the record of the critical data, never with the
// pivot of a pressure solve: methane's blocks start as one phase of their feed (their initial split
// fails) until a gas takes a molar density that is not a number; propane's volume derivatives stop the
// step they are formed in, at a block pressure the store accepts, before the pressure equation divides
// by them, naming the step whose state they were formed from and the check propane's data fail: its
// critical compressibility Pc Vc / (R Tc) = 2 x 3.2037 / (10.732 x 665.69), below that of any fluid.
TEST_F(BadDeck, CriticalPressuresTheEquationOfStateCannotFormNameTheirRecord) {
  struct Case {
    std::string from, to;
    std::string stop;  ///< the two lines after the error head; their step and block in the groups below
    int step_group, block_group;  ///< the block's I, J and K in the three groups after block_group
    std::string forms;            ///< what the equation of state forms from the data
    int steps_before;             ///< the steps the run took before the step of the stop
    std::string formed_from;      ///< the line after the stop that names the step (a regex; none when empty)
    std::string failed_check;     ///< the line after it: the check the critical data fail
  };
  const std::string NOT_A_NUMBER = "(NaN|-?Infinity)";
  const Case CASES[] = {
      {"   667.0    343.01", "     1.2    343.01",
       R"( PROGRAM STOPPED AT TIME STEP (\d+), TIME [0-9.]+, DUE TO A NON-FINITE DENM\((\d+),[23]\)
 STORE RECORD "PHASE MOLAR DENSITIES", BLOCK \2 \(I,J,K\) = \((\d+),(\d+),(\d+)\): DENM\(\2,[23]\) = )" +
           NOT_A_NUMBER,
       1, 2, "THE PHASES OF THE BLOCK", 0, "", ""},
      {"   616.1    665.69", "     2.0    665.69",
       R"( PROGRAM STOPPED IN SUBROUTINE DERCVT DUE TO A NON-FINITE VOLUME DERIVATIVE (DVTDP\((\d+)\)|VBAR\((\d+),\d+\))
 STEP (\d+), TIME [0-9.]+, BLOCK (\d+) \(I,J,K\) = \((\d+),(\d+),(\d+)\): \1 = )" +
           NOT_A_NUMBER + R"(, PRES\(\5\) = ([0-9.]+))",
       4, 5, "THE VOLUME DERIVATIVES OF THE BLOCK", 1,
       R"( FORMED FROM THE STATE OF THE BLOCK THAT STEP (\d+) LEFT AT TIME [0-9.]+)",
       " COMPONENT 3 (C3): PCRIT VCRIT / (RGAS TCRIT) = " +
           value_text(2.0 * 3.2037 / (double(10.732f) * 665.69)) + ", NOT 0.1 TO 0.5 AS FOR EVERY FLUID"},
  };
  const std::string methane = "   667.0    343.01";
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.to);
    example_with(c.from, c.to);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.console.find("PIVOT"), std::string::npos) << r.console;
    const std::vector<std::string> console = lines_of(r.console);
    const auto at = std::find(console.begin(), console.end(), " ***** ERROR *****");
    ASSERT_GE(console.end() - at, 5) << r.console;
    std::smatch m;
    const std::string stop = at[1] + "\n" + at[2];
    ASSERT_TRUE(std::regex_match(stop, m, std::regex(c.stop))) << stop;
    const int step = std::stoi(m[c.step_group]), n = std::stoi(m[c.block_group]);
    // The block numbered with y fastest, then z, then x on the example's 10 x 10 x 3 grid.
    EXPECT_EQ(std::stoi(m[c.block_group + 1]), (n - 1) / 30 + 1);
    EXPECT_EQ(std::stoi(m[c.block_group + 2]), (n - 1) % 10 + 1);
    EXPECT_EQ(std::stoi(m[c.block_group + 3]), (n - 1) % 30 / 10 + 1);
    if (c.block_group + 5 < int(m.size())) {
      const double p = std::stod(m[c.block_group + 5]);
      EXPECT_TRUE(p > 0.0 && p <= 50000.0) << p;
    }
    // The lines between the stop and the tail: the step whose state the value was formed from, the one
    // before the step of the stop, and the check the critical data fail.
    const long between = c.formed_from.empty() ? 0 : 2;
    if (between > 0) {
      ASSERT_GE(console.end() - at, 5 + between) << r.console;
      std::smatch f;
      ASSERT_TRUE(std::regex_match(at[3], f, std::regex(c.formed_from))) << at[3];
      EXPECT_EQ(std::stoi(f[1]), step - 1);
      EXPECT_EQ(at[4], c.failed_check);
    }
    const std::vector<std::string> tail = {
        " THE EQUATION OF STATE FORMS " + c.forms +
            " FROM THE COMPONENTS' CRITICAL DATA, OMEGAA OMEGAB AND CIJ",
        " *** CAUSED BY PCRIT TCRIT VCRIT CMW ACEN PARACH VSHIFT: FILE INPUT.DAT, LINES " +
            std::to_string(line_of(c.from == methane ? c.to : methane)) + " TO " +
            std::to_string(line_of("   306.0   1111.86"))};
    EXPECT_EQ(std::vector<std::string>(at + 3 + between, at + 5 + between), tail);
    const std::string end = " *** RUN STOPPED BY THE ERROR ABOVE AFTER " +
                            std::to_string(step - c.steps_before) +
                            " TIME STEPS; THE HISTORY AND END-OF-RUN REPORTS ARE WRITTEN";
    EXPECT_EQ(console.back(), end);
    const std::vector<std::string> block = {at, at + 5 + between};
    std::vector<std::string> echo = echo_tail(block.size() + 1);
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(echo.back(), end);
    echo.pop_back();
    EXPECT_EQ(echo, block);
  }
}

// Faults found after the readers, at start-up, still name the deck value that caused them and its line:
// a well radius wider than the equivalent radius of its blocks (the well index), a water residual at its
// critical saturation, which leaves the Land constant of the hysteresis set-up without a range, a cell
// size beyond any reservoir, and a reservoir too hot for the gas-solubility tables.
TEST_F(BadDeck, StartUpStopsNameTheDeckValueThatCausedThem) {
  struct Case {
    const char* name;
    std::string from, to;
    test::Edits model;
    std::vector<std::string> head;  ///< the first lines of the error block
    std::string item;               ///< the deck value named
    std::string at;                 ///< a text on its line
  };
  const Case CASES[] = {
      {"well radius of 100 ft in blocks of 50 ft",
       "  0.25  0.25",
       "  0.25  100.0",
       {},
       {" ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_CART DUE TO AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL "
        "RADIUS RW"},
       "RW OF WELL 2",
       "  0.25  100.0"},
      // SR1W3, the water residual against gas, 0.20; S1C raised from 0.1 to 0.2.
      {"water residual at its critical saturation",
       "   0.1  0.05  0.02",
       "   0.2  0.05  0.02",
       QVKR3P,
       {" ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE HYSTINIT DUE TO IMPROPER WATER RESIDUAL DEFINITION",
        "         0.20000"},
       "SR1W3",
       "   0.15  0.20  0.25"},
      // Cells of 1e300 ft along x: every measure still finite, but the first steps would overflow.
      {"cell size 1e300",
       "CC   DX(FT)\nCC\n   50.0",
       "CC   DX(FT)\nCC\n   1.0E300",
       {},
       {" ***** ERROR *****",
        " PROGRAM STOPPED AFTER THE SET-UP DUE TO AN IMPOSSIBLE CELL SIZE DX MADE BY DX",
        " BLOCK 1 (I,J,K) = (1,1,1): CELL SIZE DX = 0.100000+301   (ALLOWED: ABOVE 0 AND AT MOST 1E+100)"},
       "DX",
       "   1.0E300"},
      // Gas solubility in water at 710 F (649.8 K), above the critical temperature of water, 647.3 K.
      {"gas solubility above the critical temperature of water",
       "  160.0\nCC",
       "  710.0\nCC",
       {{"   3    1     0          0      0", "   3    1     0          0      1"}},
       {" ***** ERROR *****", " GAS SOLUBILITY IN WATER (ISOLU = 1) NEEDS A RESERVOIR"},
       "TEMPF",
       "  710.0"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    example_with(c.from, c.to, c.model);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const std::string cause =
        " *** CAUSED BY " + c.item + ": FILE INPUT.DAT, LINE " + std::to_string(line_of(c.at));
    const std::vector<std::string> console = lines_of(r.console);
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), cause);
    const auto head = std::search(console.begin(), console.end(), c.head.begin(), c.head.end());
    EXPECT_NE(head, console.end()) << r.console;
    EXPECT_EQ(echo_tail(1), std::vector<std::string>{cause});
    // No step row before the error block (whose value line has the form of one).
    EXPECT_EQ(std::count_if(console.begin(), head, is_step_row), 0) << r.console;
  }
}

// The rate of a gas tracer cannot be given in meq/ml: a rate injector carrying one in the second segment
// of the tracer deck stops before the first segment is computed, at the tracer line.
TEST_F(BadDeck, GasTracerInMeqPerMlInTheSecondSegment) {
  deck = test::read_file(fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / "tracers" / "INPUT.DAT");
  const test::Edits edits = {
      // Tracer 1 a gas tracer, its unit still meq/ml (IUNIT 3); the first segment to one day.
      {"   1  3  0  0.0   0.0  0.0    0\n", "   3  3  0  0.0   0.0  0.0    0\n"},
      {"   30.0    0.1    1    0.0    0.0", "    1.0    0.1    1    0.0    0.0"},
      {"CC\nCC   END OF THE RECURRENT DATA: TM = 0",
       "CC\nCC   SEGMENT 2\nCC\n    2.0    0.1    1    0.0    0.0\n"
       "CC\nCC   DTMAX(D) DTMIN(D) DSLIM DPLIM DVLIM DMFACT\nCC\n    1.0   0.01   0.05   0.10   0.01   0.50\n"
       "CC\nCC   WELL NO., TYPE: 1 = INJECTOR AT A TOTAL MOLAR RATE\nCC\n    1    1\n"
       "CC\nCC   QT H2OFRAC NCOMP ISWITCH PBH\nCC\n  100.0    1.0    0    0    5000.0\n"
       "CC\nCC   NCOMPT\nCC\n    1\nCC\nCC   TRACER TRINJC\nCC\n    1    0.01\n"
       "CC\nCC   END OF THE RECURRENT DATA: TM = 0"}};
  deck = test::edited(deck, edits);
  test::write_file(dir / "INPUT.DAT", deck);
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const std::string place =
      " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line_of("    1    0.01"));
  const std::vector<std::string> console = lines_of(r.console);
  ASSERT_FALSE(console.empty());
  test::expect_tail_and_record_line(console, {" CANNOT USE IUNIT=3 (meq/ml.) FOR GAS TRACER", place},
                                    line_of("    1    0.01"));
  test::expect_tail_and_record_line(echo_tail(3), {" CANNOT USE IUNIT=3 (meq/ml.) FOR GAS TRACER", place},
                                    line_of("    1    0.01"));
  EXPECT_EQ(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
}

// Diffusion cannot run backwards: a tracer diffusivity of -1e300 (which made NaN of every tracer
// report) and a negative component diffusivity are refused at their lines in the tracer deck.
TEST_F(BadDeck, NegativeDiffusivitiesInTheTracerDeck) {
  struct Case {
    const char* name;
    std::string from, to, at;
    std::vector<std::string> block;
  };
  const Case CASES[] = {
      {"tracer 2 in phase 2", "   0.0  0.0  0.0  3.0E-5", "   0.0  -1.0E300  0.0  3.0E-5", "   0.0  -1.0E300",
       impossible("READHC", "DIFFT(2,2)", "-0.100000+301", "0 OR ABOVE")},
      {"component 2 in phase 2", " 0.0 0.0 0.0\n 0.01 0.01 0.01", " 0.0 0.0 0.0\n 0.01 -0.01 0.01",
       " 0.01 -0.01", impossible("READRS", "DIFFM(2)", "-0.100000E-01", "0 OR ABOVE")},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    deck = test::read_file(fs::path(MRX_SOURCE_DIR) / "tests" / "decks" / "tracers" / "INPUT.DAT");
    deck = test::edited(deck, {{c.from, c.to}});
    test::write_file(dir / "INPUT.DAT", deck);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    std::vector<std::string> block = c.block;
    const int line = line_of(c.at);
    block.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line));
    const std::vector<std::string> console = lines_of(r.console);
    test::expect_tail_and_record_line(console, block, line);
    test::expect_tail_and_record_line(echo_tail(block.size() + 1), block, line);
    EXPECT_EQ(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
  }
}

// A deck whose end-point group is missing: the reader takes the exponents for the end points and refuses
// the first, 2.0; the stop names the record it read the line as, so the user sees that the exponents'
// line was read as the end points and the deck has shifted there.
TEST_F(BadDeck, AShiftedRockFluidDeckNamesTheRecordItReadTheLineAs) {
  example_with("CC\nCC   P1RW P2RW P3RW: END-POINT RELATIVE PERMEABILITIES\nCC\n   0.40   0.90   0.90\n", "");
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const int line = line_of("    2.0    2.0    2.0    2.0");
  const std::vector<std::string> tail = {
      " P1RW = 2   (ALLOWED: 0 TO 1)", " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line),
      " *** READ AS THE RECORD P1RW P2RW P3RW: IF LINE " + std::to_string(line) +
          " HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA (SEE docs/deck.md)"};
  test::expect_tail(lines_of(r.console), tail);
  EXPECT_EQ(echo_tail(tail.size()), tail);
}

// Recurrent data cut short stop before the first step at the end of the file, naming the record the
// reader was looking for and the line of the segment it was in (or of the last segment read, when the
// end record is missing): the end record left out, and the second segment cut after two of the three
// composition lines of its injector.
TEST_F(BadDeck, RecurrentDataCutShortNameTheRecordAndTheSegment) {
  struct Case {
    const char* name;
    std::string from;            ///< the text the deck is cut from, to its end
    const char* last_line;       ///< the reader's fault at the end of the file
    std::string reading, end;    ///< the line naming the record: before and after the segment's line
    const char* segment_record;  ///< a text on the line of the segment record it names
  };
  const Case CASES[] = {
      {"end record missing", "CC\nCC   END OF THE RECURRENT DATA: TM = 0\n",
       "END OF FILE WHILE SKIPPING A LINE",
       "THE SEGMENT RECORD TM DT NWELLS GORLIM WORLIM OF SEGMENT 3 OR THE END RECORD (TM = 0); THE LAST "
       "SEGMENT READ, SEGMENT 2, HAS ITS SEGMENT RECORD AT LINE ",
       "", "  730.0    1.0    1"},
      {"composition cut", "    3    0.05\n", "END OF FILE WHILE READING COMPONENT",
       "COMPOSITION LINE 3 OF WELL 1 OF SEGMENT 2, WHOSE SEGMENT RECORD IS LINE ",
       " (THE DATA END WITH A RECORD TM = 0)", "  730.0    1.0    1"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    deck = test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    const std::size_t at = deck.find(c.from);
    ASSERT_NE(at, std::string::npos);
    deck.erase(at);
    test::write_file(dir / "INPUT.DAT", deck);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const int last = int(std::count(deck.begin(), deck.end(), '\n'));
    const std::vector<std::string> tail = {
        " *** INPUT ERROR: FILE INPUT.DAT, LINE " + std::to_string(last) + ": " + c.last_line,
        " *** RECURRENT DATA: READING " + c.reading + std::to_string(line_of(c.segment_record)) + c.end};
    const std::vector<std::string> console = lines_of(r.console);
    test::expect_tail(console, tail);
    EXPECT_EQ(echo_tail(tail.size()), tail);
    EXPECT_EQ(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
  }
}

// Odd values that a reservoir can hold still run: a layer of porosity 0 (raised to the floor), DTMIN 0,
// DTMIN above DTMAX, whose steps keep to DTMAX with a warning, a QVKR3P shape coefficient
// below 0 (the power law) with a trapping parameter of 0 (no trapping dependence), and Land constants of
// 0 (everything trapped at a reversal). The schedule is cut to two segments of a few days.
TEST_F(BadDeck, OddButPossibleValuesRun) {
  struct Odd {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    std::string warning;  ///< a console line the run must show, or empty
  };
  const std::vector<std::pair<std::string, std::string>> short_schedule = {
      {"  365.0    1.0    2", "    2.0    1.0    2"}, {"  730.0    1.0    1", "    3.0    1.0    1"}};
  const Odd CASES[] = {
      {"porosity 0 in a layer",
       {{"     0     0     0     0     0\nCC\nCC   POROSITY\nCC\n   0.20",
         "     2     0     0     0     0\nCC\nCC   POROSITY\nCC\n   0.20 0.0 0.20"}},
       ""},
      {"DTMIN 0", {{"   10.0   0.01", "   10.0   0.0"}, {"   10.0   0.01", "   10.0   0.0"}}, ""},
      {"DTMIN above DTMAX",
       {{"   10.0   0.01", "   0.5   1.0"}},
       " *** WARNING: DTMIN = 1 ABOVE DTMAX = 0.500000 OF SEGMENT 1 (FILE INPUT.DAT, LINE 389): THE STEPS "
       "ARE DTMAX"},
      {"QVKR3P shape coefficient below 0, trapping parameter 0",
       {QVKR3P[0],
        {"   0.0  1.0  0.5  0.0  2.0  1.5", "   -1.0  1.0  0.5  0.0  2.0  1.5"},
        {"   1.0E4  0.5  1.0E4", "   0.0  0.5  1.0E4"}},
       ""},
      {"Land constants 0", qvkr3p_with_land("0.0  0.0  0.0"), ""},
  };
  for (const Odd& c : CASES) {
    SCOPED_TRACE(c.name);
    deck = test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    auto edits = short_schedule;
    edits.insert(edits.end(), c.edits.begin(), c.edits.end());
    for (const auto& [from, to] : edits) {
      const std::size_t at = deck.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      deck.replace(at, from.size(), to);
    }
    test::write_file(dir / "INPUT.DAT", deck);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    const std::vector<std::string> console = lines_of(r.console);
    EXPECT_GT(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
    if (!c.warning.empty()) {
      EXPECT_NE(std::find(console.begin(), console.end(), c.warning), console.end()) << r.console;
      const auto echo = test::read_lines(dir / "TEST.ECH");
      EXPECT_NE(std::find(echo.begin(), echo.end(), c.warning), echo.end());
    }
  }
}

// A grid type that names no grid, and the solver choice that solves nothing, would run to the end on
// the initial pressures (exit 0 after 730 days, or a crawl at DTMIN): refused where they are read.
TEST_F(BadDeck, GridTypeOrSolverThatWouldComputeNothing) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* reason;
  };
  const Case CASES[] = {
      {"grid type 99", "    31     0\nCC\nCC   NX NY NZ", "    99     0\nCC\nCC   NX NY NZ",
       " IGEOM =    99   (ALLOWED: 11, 12, 13, 21, 22, 23 OR 31 (20, 30 AND 50 WITH THEIR MESH FILES))"},
      {"grid type 25", "    31     0\nCC\nCC   NX NY NZ", "    25     0\nCC\nCC   NX NY NZ",
       " IGEOM =    25   (ALLOWED: 11, 12, 13, 21, 22, 23 OR 31 (20, 30 AND 50 WITH THEIR MESH FILES))"},
      {"pressure method 6", "     2     1     1    1.0", "     6     1     1    1.0",
       " IPRESS = 6 SOLVES NO PRESSURE EQUATION: CHOOSE 3, 4 OR 5 (ITERATIVE)"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    example_with(c.from, c.to);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const std::vector<std::string> console = lines_of(r.console);
    EXPECT_EQ(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
    const std::string place = " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line_of(c.to));
    for (const std::string& expect : {std::string(c.reason), place}) {
      EXPECT_NE(std::find(console.begin(), console.end(), expect), console.end()) << expect << "\n"
                                                                                  << r.console;
      const auto echo = test::read_lines(dir / "TEST.ECH");
      EXPECT_NE(std::find(echo.begin(), echo.end(), expect), echo.end()) << expect;
    }
  }
}

/// The example cut to two segments of 10 days each.
const test::Edits TWO_SHORT_SEGMENTS = {{"  365.0    1.0    2", "   10.0    1.0    2"},
                                        {"  730.0    1.0    1", "   20.0    1.0    1"}};

/// How many times `part` stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A number too many after the producer's bottom-hole pressure: the run goes on as the deck says, and
// the number left unread on the line is warned about once with the values the record kept, on the
// console and in the echo file, although the start-up scan and READTQ both read the line.
TEST_F(BadDeck, NumbersLeftOnARecordLineAreWarnedAboutOnce) {
  example_with("  -50.0    1    1500.0", "  -50.0    1    1500.0  500.0", TWO_SHORT_SEGMENTS);
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  const std::string warning =
      "\n ***** WARNING *****\n"
      " MORE NUMBERS ON A LINE THAN ITS RECORD READS: FILE INPUT.DAT, LINE " +
      std::to_string(line_of("  -50.0    1    1500.0  500.0")) +
      "\n RECORD READ: QPSPEC(2) ISWITCH PBH\n"
      " VALUES KEPT: QPSPEC(2) = -50.0, ISWITCH = 1, PBH = 1500.0\n"
      " NUMBERS LEFT UNREAD: 500.0\n";
  EXPECT_EQ(occurrences(r.console, warning), 1u) << r.console;
  EXPECT_EQ(occurrences(test::read_file(dir / "TEST.ECH"), warning), 1u);
  EXPECT_EQ(occurrences(r.console, "NUMBERS LEFT UNREAD"), 1u);
}

// A decimal or a thousands comma leaves its record with a number more than it takes: the run stops at
// the comma's line before its first step, on the console and in the echo file, with what the record
// would have taken (the porosity 0, the injector's limit 5 psia, the OMEGAA of the last component 0).
TEST_F(BadDeck, ACommaInsideANumberIsRefusedAtItsLine) {
  struct Case {
    const char* name;
    std::string from, to;
    const char* text;   ///< the text around the comma, the first of the deck
    const char* takes;  ///< what the record would take
    const char* left;   ///< and leave unread
  };
  const Case CASES[] = {
      {"porosity", "CC   POROSITY\nCC\n   0.20", "CC   POROSITY\nCC\n   0,20", "0,20", "POR = 0", "20"},
      {"injector's bottom-hole pressure", "  1440.0    1.0    0    1    5000.0",
       "  1440.0    1.0    0    1    5,000.0", "5,000.0",
       "QT = 1440.0, H2OFRAC = 1.0, NCOMP = 0, ISWITCH = 1, PBH = 5", "000.0"},
      {"OMEGAA", "   0.45724  0.07780\nCC   CIJ", "   0,45724  0,07780\nCC   CIJ", "0,45724",
       "..., OMEGAA(3) = 0.45724, OMEGAB(3) = 0.07780, OMEGAA(4) = 0.45724, OMEGAB(4) = 0.07780, OMEGAA(5) = "
       "0.45724, OMEGAB(5) = 0.07780, OMEGAA(6) = 0, OMEGAB(6) = 45724",
       "0,07780"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    example_with(c.from, c.to);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const std::vector<std::string> stop = {
        " *** INPUT ERROR: FILE INPUT.DAT, LINE " +
            std::to_string(1 + std::count(deck.begin(), deck.begin() + long(deck.find(c.text)), '\n')) +
            ": A COMMA BETWEEN TWO DIGITS IN '" + c.text + "' LEAVES MORE NUMBERS THAN THE RECORD READS",
        std::string(" *** THE RECORD WOULD TAKE: ") + c.takes,
        std::string(" *** AND LEAVE UNREAD: ") + c.left,
        " *** A COMMA SEPARATES VALUES: A DECIMAL POINT IS A PERIOD (0.20) AND A NUMBER HAS NO THOUSANDS "
        "SEPARATOR (5000.0)"};
    const std::vector<std::string> console = lines_of(r.console);
    ASSERT_GE(console.size(), stop.size()) << r.console;
    EXPECT_EQ(std::vector<std::string>(console.end() - long(stop.size()), console.end()), stop) << r.console;
    EXPECT_EQ(echo_tail(stop.size()), stop);
    EXPECT_EQ(r.console.find("\n     0.000 "), std::string::npos) << "a step was taken";
  }
}

// Commas between the values of a record that takes all of them are separators, as they always were:
// the end points written "0.40,0.90,0.90" are read as "0.40   0.90   0.90".
TEST_F(BadDeck, CommasBetweenTheValuesARecordTakesReadAsBefore) {
  const std::string end_points = "CC\n   0.40   0.90   0.90\n";
  std::vector<std::string> echoes;
  for (const std::string& to : {end_points, std::string("CC\n   0.40,0.90,0.90\n")}) {
    example_with(end_points, to, TWO_SHORT_SEGMENTS);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_EQ(r.console.find("WARNING"), std::string::npos) << r.console;
    echoes.push_back(test::read_file(dir / "TEST.ECH"));
  }
  // The echo shows every value read, the end points among them.
  EXPECT_NE(echoes[0].find("0.4000"), std::string::npos);
  EXPECT_EQ(echoes[0], echoes[1]);
}

// A record short of numbers, or records out of order, end on a line the record cannot read: the fault
// says where the reading may have gone out of step.
TEST_F(BadDeck, AShortOrShiftedRecordSaysWhereTheReadingWentOutOfStep) {
  struct Case {
    const char* name;
    std::string from, to;
    test::Edits model;
    std::string fault;  ///< the fault after "LINE <n>: "
    std::string at;     ///< the text that starts the line of the fault
    std::string first;  ///< the text that starts the record's first line, "" when it is the fault's
  };
  const std::string end_points =
      "CC   P1RW P2RW P3RW: END-POINT RELATIVE PERMEABILITIES\nCC\n   0.40   0.90   0.90\n";
  const std::string residuals =
      "CC   S1RW S2RW1 S2RW2 S3RW: RESIDUAL SATURATIONS\nCC\n   0.20   0.20   0.10   0.05\n";
  const Case CASES[] = {
      // The end points before the residual saturations: the residuals take the three end points and
      // run into the comment line after them.
      {"two records swapped",
       residuals + "CC\n" + end_points,
       end_points + "CC\n" + residuals,
       {},
       "EXPECTED A REAL NUMBER FOR S3RW, FOUND 'CC'",
       "CC\nCC   S1RW",
       "   0.40   0.90   0.90"},
      // Five switches of six: IHYST is looked for on the next comment line.
      {"a switch missing",
       "     1     0     0     0     0     0\nCC\nCC   S1RW",
       "     1     0     0     0     0\nCC\nCC   S1RW",
       {},
       "EXPECTED AN INTEGER FOR IHYST, FOUND 'CC'",
       "CC\nCC   S1RW",
       "     1     0     0     0     0"},
      // The three hysteresis digits typed as one integer.
      {"IHYSTPH 313",
       "",
       "",
       {{test::MODEL_RECORD, test::model_record(1)},
        {test::EXPONENTS, test::hysteresis_records("313", "0.1  0.05  0.02")}},
       "EXPECTED AN INTEGER FOR IHYSTPH(2), FOUND 'CC'",
       "CC\nCC   SATTOLHYST",
       "   313"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    if (c.from.empty()) {
      deck = test::edited(test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT"),
                          c.model);
      test::write_file(dir / "INPUT.DAT", deck);
    } else {
      example_with(c.from, c.to, c.model);
    }
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const int line = line_of(c.at), first = line_of(c.first);
    const std::vector<std::string> stop = {
        " *** INPUT ERROR: FILE INPUT.DAT, LINE " + std::to_string(line) + ": " + c.fault,
        " *** READ AS THE RECORD " +
            std::string(c.fault.find("S3RW") != std::string::npos ? "S1RW S2RW1 S2RW2 S3RW"
                        : c.fault.find("IHYSTPH") != std::string::npos
                            ? "IHYSTPH"
                            : "IPERM ICPRES ICAP IRPERM IRTYPE IHYST") +
            " FROM LINE " + std::to_string(first) + ": IF LINE " + std::to_string(line) +
            " HOLDS A COMMENT OR ANOTHER RECORD, LINE " + std::to_string(first) +
            " MAY BE MISSING NUMBERS, OR A LINE ABOVE LINE " + std::to_string(first) +
            " MAY BE MISSING OR EXTRA (SEE docs/deck.md)"};
    const std::vector<std::string> console = lines_of(r.console);
    ASSERT_GE(console.size(), stop.size()) << r.console;
    EXPECT_EQ(std::vector<std::string>(console.end() - 2, console.end()), stop) << r.console;
    EXPECT_EQ(echo_tail(2), stop);
  }
}

// A fault of the mesh file stops the run with its error block on the console and in the echo file, as
// a fault of the deck does: an element of a grid-20 mesh listed twice.
TEST_F(BadDeck, AMeshFaultWritesItsBlockInTheEchoFile) {
  deck = test::grid20_deck();
  test::write_file(dir / "INPUT.DAT", deck);
  test::Mesh m = test::quad_mesh(4, 4, 200, 200);
  m.elems.push_back(m.elems.back());
  test::write_file(dir / "MESH.TXT", test::mesh_text(m));
  const test::RunResult r = test::run_mrx(dir.path);
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> console = lines_of(r.console);
  const auto banner = std::find(console.begin(), console.end(), " ***** ERROR *****");
  ASSERT_NE(banner, console.end()) << r.console;
  const std::vector<std::string> block(banner, console.end());
  ASSERT_EQ(block.size(), 6u) << r.console;
  EXPECT_EQ(block[1], " PROGRAM STOPPED IN SUBROUTINE READ_UG20_MESH DUE TO");
  EXPECT_EQ(block[2], " AN ELEMENT LISTED TWICE IN MESH.TXT");
  EXPECT_EQ(block[5].rfind(" *** VALUE IN ERROR: FILE MESH.TXT, LINE ", 0), 0u);
  EXPECT_EQ(echo_tail(block.size()), block);
}

// No bundled deck has a record line with numbers left unread. Every deck and data file is read at
// start-up (the recurrent data by the start-up scan), so each run is ended at its first step.
TEST(BundledDecks, NoneLeavesNumbersUnreadOnARecordLine) {
  std::vector<fs::path> decks;
  for (const char* top : {"examples", "tests/decks"})
    for (const auto& e : fs::directory_iterator(fs::path(MRX_SOURCE_DIR) / top))
      if (fs::exists(e.path() / "INPUT.DAT")) decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());
  ASSERT_GE(decks.size(), 10u);
  // A step line of the console: TIME (F10.3) and DT (F14.8).
  const std::string first_step = "'^ +[0-9]+[.][0-9]{3} +[0-9]+[.][0-9]{8}$'";
  for (const fs::path& d : decks) {
    SCOPED_TRACE(d.string());
    test::TempDir dir;
    fs::copy(d, dir.path, fs::copy_options::recursive);
    // The run is stopped once it writes its first step, or after a minute still in its start-up.
    const test::RunResult r = test::run_command(
        "cd '" + dir.path.string() + "' && { '" + MRX_BINARY +
        "' >console.out 2>&1 & p=$!; n=0; while kill -0 $p 2>/dev/null && ! grep -qE " + first_step +
        " console.out && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done; if kill -0 $p 2>/dev/null; then "
        "grep -qE " +
        first_step +
        " console.out || echo START-UP-NOT-ENDED >note; kill $p; fi; wait $p; } "
        ">/dev/null 2>&1; cat note console.out 2>/dev/null");
    EXPECT_EQ(r.console.find("START-UP-NOT-ENDED"), std::string::npos);
    EXPECT_EQ(r.console.find("MORE NUMBERS ON A LINE"), std::string::npos) << r.console.substr(0, 2000);
    EXPECT_EQ(test::read_file(dir / "TEST.ECH").find("MORE NUMBERS ON A LINE"), std::string::npos);
  }
}

// A data file that a switch asks for and that is missing names the switch and the switch's line; the
// mesh file of an element grid is asked for by the grid type of the dimension section.
TEST_F(BadDeck, AMissingDataFileNamesTheSwitchThatAskedForIt) {
  struct Case {
    const char* name;
    std::string from, to;
    bool grid20;
    bool mesh;  ///< the grid-20 deck's MESH.TXT is written
    const char* message;
    const char* asked_by;
    std::string switch_line;  ///< the text of the switch's line
  };
  const std::string rock_switches = "CC   KPOR INTG ITMULT IZONE IACTNUM\nCC\n";
  const Case CASES[] = {
      {"porosity", rock_switches + "     0     0     0     0     0",
       rock_switches + "     3     0     0     0     0", false, false,
       " *** INPUT ERROR: FILE POR: FILE DOES NOT EXIST (KPOR = 3 ASKS FOR IT)", "KPOR",
       "     3     0     0"},
      {"multipliers", rock_switches + "     0     0     0     0     0",
       rock_switches + "     0     0     1     0     0", false, false,
       " *** INPUT ERROR: FILE MULTX: FILE DOES NOT EXIST (ITMULT = 1 ASKS FOR IT)", "ITMULT",
       "     0     0     1"},
      {"element porosity", "CC   KPOR\nCC\n     0", "CC   KPOR\nCC\n     3", true, true,
       " *** INPUT ERROR: FILE POR.DAT: FILE DOES NOT EXIST (KPOR = 3 ASKS FOR IT)", "KPOR",
       "     3\nCC\nCC   POR"},
      {"element mesh", "", "", true, false,
       " *** INPUT ERROR: FILE MESH.TXT: FILE DOES NOT EXIST (IGEOM = 20 ASKS FOR IT)", "IGEOM",
       "    20    25"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "MESH.TXT");
    if (c.grid20) {
      deck = c.from.empty() ? test::grid20_deck() : test::edited(test::grid20_deck(), {{c.from, c.to}});
      test::write_file(dir / "INPUT.DAT", deck);
      test::Mesh m = test::quad_mesh(4, 4, 200, 200);
      if (c.mesh) test::write_file(dir / "MESH.TXT", test::mesh_text(m));
    } else {
      example_with(c.from, c.to);
    }
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const std::string cause = " *** CAUSED BY " + std::string(c.asked_by) + ": FILE INPUT.DAT, LINE " +
                              std::to_string(line_of(c.switch_line));
    EXPECT_EQ(lines_of(r.console), (std::vector<std::string>{c.message, cause})) << r.console;
    EXPECT_EQ(echo_tail(2), (std::vector<std::string>{c.message, cause}));
  }
}

// A grid-20 deck run with the MESH.TXT of another mesh: the list CF, one value per control volume of
// the mesh, runs into a comment line (a mesh of more vertices than the deck's) or ends early and
// shifts the next record onto the list's last lines (fewer vertices); either fault says how many
// values the mesh made the list hold.
TEST_F(BadDeck, AListOfTheDeckThatDoesNotFitTheMeshSaysHowLongTheMeshMadeIt) {
  // The deck's 25 compressibilities and PF: on one line, or five values a line.
  std::string one_line, five_a_line;
  for (int i = 1; i <= 25; ++i) {
    one_line += " 5.0E-6";
    five_a_line += i % 5 == 0 ? " 5.0E-6\n" : " 5.0E-6";
  }
  one_line += " 14.7\n";
  five_a_line += " 14.7\n";
  struct Case {
    const char* name;
    int n;              ///< squares along each side of the mesh
    std::string cf;     ///< the CF PF record
    std::string fault;  ///< the fault line after "LINE n: "
    std::string at;     ///< the text that starts the line of the fault
    const char* count;  ///< what the hint says of the list
  };
  const Case CASES[] = {
      {"more vertices", 5, one_line, "EXPECTED A REAL NUMBER FOR CF(27), FOUND 'CC'", "CC\nCC   CW(1/PSI)",
       "NOV = 36 VALUES, ONE PER CONTROL VOLUME OF MESH.TXT"},
      {"fewer vertices", 3, five_a_line, "EXPECTED A REAL NUMBER FOR CW, FOUND 'CC'", "CC   CW(1/PSI)",
       "NOV = 16 VALUES, ONE PER CONTROL VOLUME OF MESH.TXT"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    deck = test::edited(test::grid20_deck(25, 1, (c.n + 1) * (c.n + 1)),
                        {{one_line, c.cf}, {"    20    25\n", "    20    36\n"}});
    test::write_file(dir / "INPUT.DAT", deck);
    test::write_file(dir / "MESH.TXT", test::mesh_text(test::quad_mesh(c.n, c.n, 200, 200)));
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    const std::vector<std::string> stop = {
        " *** INPUT ERROR: FILE INPUT.DAT, LINE " + std::to_string(line_of(c.at)) + ": " + c.fault,
        " *** THE LIST CF HOLDS " + std::string(c.count) +
            ": A LIST LONGER OR SHORTER THAN THAT MEANS THAT MESH.TXT IS NOT THE MESH OF THIS DECK"};
    const std::vector<std::string> console = lines_of(r.console);
    ASSERT_GE(console.size(), 2u) << r.console;
    EXPECT_EQ(std::vector<std::string>(console.end() - 2, console.end()), stop) << r.console;
    EXPECT_EQ(echo_tail(2), stop);
  }
}

}  // namespace
}  // namespace mrx
