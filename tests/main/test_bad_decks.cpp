// Bad decks as a user meets them: the whole run, its console, its echo file and its exit status.
#include <gtest/gtest.h>
#include <sys/resource.h>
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
  double machine = double(::sysconf(_SC_PHYS_PAGES)) * double(::sysconf(_SC_PAGESIZE));
  const char* kind = "(PHYSICAL MEMORY)";
  rlimit as{};
  if (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY && double(as.rlim_cur) < machine) {
    machine = double(as.rlim_cur);
    kind = "(ADDRESS-SPACE LIMIT)";
  }
  char machine_text[32];
  std::snprintf(machine_text, sizeof machine_text, "%.0f", machine);
  const std::vector<std::string> head = {
      " ***** ERROR *****",
      " PROGRAM STOPPED IN MAIN DUE TO",
      " INSUFFICIENT MEMORY FOR THE SIZE LIMITS OF THE DIMENSION SECTION",
      " THE SHARED ARRAYS TAKE 1.921E+17 BYTES, THE MACHINE GIVES " + std::string(machine_text) + " BYTES " +
          kind,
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

}  // namespace
}  // namespace mrx
