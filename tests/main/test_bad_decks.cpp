// Bad decks as a user meets them: the whole run, its console, its echo file and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

  /// The example deck with `from` replaced by `to` (once).
  void example_with(const std::string& from, const std::string& to) {
    deck = test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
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
      " *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line_of("0\nCC\nCC   COMPONENT NAMES"))};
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
  EXPECT_EQ(r.console, message + "\n");
  EXPECT_EQ(echo_tail(1), std::vector<std::string>{message});
}

// Limits whose storage no machine holds stop at once, before any of it is zero-filled and before the
// result files are opened. The example's limits with NWM = 2e9 and NHSM = 2e6: the largest arrays are the
// well rates of the history HWRATEPH (NWM, NPM = 3, NHSM) and its three tracer concentrations (NWM,
// NCMT = 1, NHSM) in OUTPUTCTL, 9.6e16 bytes for each kind, 1.920e17 in all (the completion pressures
// take their slots only once the wells are read). The per-completion well and tracer arrays (NWM,
// NLAYM = 300, up to NCM1 = 7) add about 1.2e14: 1.921e17 in all; the history tables without NWM, about
// 1e9, are not seen in four digits.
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
  const std::string gives = " THE SHARED ARRAYS TAKE 1.921E+17 BYTES, THE MACHINE GIVES ";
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
  EXPECT_NE(console.find(", THE MACHINE GIVES 104857600 BYTES (DATA-SIZE LIMIT)\n"), std::string::npos) << console;
  EXPECT_FALSE(fs::exists(dir / "TEST.ECH"));
}

}  // namespace
}  // namespace mrx
