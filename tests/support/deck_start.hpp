#pragma once
// The start-up of a run as the main program performs it, up to the deck section under test: the size
// limits, the allocation, the deck on unit 1 and the echo file on unit 2. Decks come from tests/decks/
// and may be edited first (each edit replaces the first occurrence of a stretch of lines).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "output/output.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

using Edits = std::vector<std::pair<std::string, std::string>>;

/// The deck text with the edits applied (each replaces the first occurrence of its stretch).
inline std::string edited(std::string text, const Edits& edits) {
  for (const auto& [from, to] : edits) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("deck edit not found: " + from);
    text.replace(at, from.size(), to);
  }
  return text;
}

/// Copies tests/decks/<deck>/ into dir and applies the edits to its INPUT.DAT.
inline void prepare_deck(const std::string& deck, const std::filesystem::path& dir, const Edits& edits) {
  copy_deck(deck, dir);
  write_file(dir / "INPUT.DAT", edited(read_file(dir / "INPUT.DAT"), edits));
}

/// READDIM, the allocation, the deck and echo units, the version tag and the unit counter.
inline void start_run() {
  READDIM();
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(2, "TEST.ECH", Status::Unknown);
  RUNCONTROL.BANNER = "-v2013_12     ";
  SIZES.IUAUX = 300;
}

/// Reads INPUT.DAT of the working directory as the start-up does: components, output control, the
/// reservoir section, the initial state, then the equation-of-state constants.
inline void read_static_sections() {
  start_run();
  READHC();
  INIT_IDMAT();
  READOUT();
  READRS();
  READIC();
  AIBI();
}

/// Copies the bundled example deck into dir (the working directory) and reads its static sections.
inline void read_example_deck(const std::filesystem::path& dir) {
  std::filesystem::copy_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT",
                             dir / "INPUT.DAT");
  read_static_sections();
}

/// The echo file as written so far.
inline std::vector<std::string> echo_lines(const std::filesystem::path& dir) {
  flush_all_units();
  if (!std::filesystem::exists(dir / "TEST.ECH")) return {};
  return read_lines(dir / "TEST.ECH");
}

/// Expects the lines `block` one after the other somewhere in `lines`. When no stretch matches whole,
/// the stretch that matches the longest head of the block is reported line by line.
inline void expect_block(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
  ASSERT_FALSE(block.empty());
  std::size_t best = lines.size(), best_len = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t k = 0;
    while (k < block.size() && i + k < lines.size() && lines[i + k] == block[k]) ++k;
    if (k == block.size()) return;
    if (k > best_len) best = i, best_len = k;
  }
  if (best == lines.size()) {
    ADD_FAILURE() << "no echo line \"" << block[0] << "\"";
    return;
  }
  for (std::size_t k = best_len; k < block.size(); ++k) {
    if (best + k >= lines.size()) {
      ADD_FAILURE() << "echo ends inside the block starting \"" << block[0] << "\"";
      return;
    }
    EXPECT_EQ(lines[best + k], block[k]) << "line " << k << " of the block starting \"" << block[0] << "\"";
  }
}

/// Expects the echo file to end with `tail`.
inline void expect_tail(const std::vector<std::string>& lines, const std::vector<std::string>& tail) {
  ASSERT_GE(lines.size(), tail.size());
  const std::vector<std::string> last(lines.end() - long(tail.size()), lines.end());
  EXPECT_EQ(last, tail);
}

/// The line a stop writes after the place of a refused value of the deck: the record the reader took
/// the value for (" *** READ AS THE RECORD NW IWMODEL: IF LINE 19 HOLDS ANOTHER RECORD, ...").
inline bool is_record_line(const std::string& s, int line) {
  const std::string head = " *** READ AS THE RECORD ";
  const std::string at =
      ": IF LINE " + std::to_string(line) + " HOLDS ANOTHER RECORD, A LINE ABOVE IT IS MISSING OR EXTRA";
  return s.compare(0, head.size(), head) == 0 && s.find(at) != std::string::npos;
}

/// `lines` without their last line, which must be the record line of a deck value refused on `line`.
inline std::vector<std::string> without_record_line(std::vector<std::string> lines, int line) {
  if (lines.empty() || !is_record_line(lines.back(), line)) {
    ADD_FAILURE() << "the stop names no record read from line " << line << ": \""
                  << (lines.empty() ? std::string() : lines.back()) << "\"";
    return lines;
  }
  lines.pop_back();
  return lines;
}

/// Expects `lines` to end with `tail` and then the record line of a deck value refused on `line`.
inline void expect_tail_and_record_line(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& tail, int line) {
  ASSERT_GT(lines.size(), tail.size());
  expect_tail(
      without_record_line(std::vector<std::string>(lines.end() - long(tail.size() + 1), lines.end()), line),
      tail);
}

/// The error block of hysteresis digits `digits` ("1 1 0") that form no accepted combination: the
/// banner and reason line, an empty line, then the combinations the reader accepts (its code table:
/// water, oil, gas), ten a line.
inline std::vector<std::string> ihystph_refusal(const std::string& digits) {
  return {" ***** ERROR *****",
          " PROGRAM STOPPED IN SUBROUTINE RELPM20 DUE TO IMPROPER IHYSTPH DEFINITION",
          "",
          " IHYSTPH = " + digits + " IS NOT ONE OF THE ACCEPTED COMBINATIONS (WATER OIL GAS):",
          "  0 0 0, 0 0 1, 0 0 3, 0 0 4, 0 1 0, 0 2 1, 0 2 3, 0 2 4, 0 4 0, 1 0 0",
          "  1 0 1, 1 0 4, 1 2 1, 1 2 3, 1 2 4, 3 1 1, 3 1 3, 3 1 4, 3 2 1, 3 2 3",
          "  3 2 4, 3 4 1, 3 4 3, 3 4 4, 4 0 1, 4 0 3, 4 0 4, 4 2 1, 4 2 3, 4 2 4"};
}

/// A test that runs in a fresh process state and its own directory.
struct DeckTest : ::testing::Test {
  TempDir dir;
  ChangeDir cd{dir.path};
  void SetUp() override { fresh_process(); }
  void TearDown() override { fresh_process(); }
  /// A fresh process state and no result files: the next case of a table starts clean.
  void restart() {
    fresh_process();
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) std::filesystem::remove_all(e.path());
  }
  std::vector<std::string> echo() { return echo_lines(dir.path); }
};

}  // namespace mrx::test
