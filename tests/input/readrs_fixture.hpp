#pragma once
// A reservoir section read by READRS (or, with block_order set, READRS_BLOCKORD) in a fresh directory:
// the size limits come from a dimension section read by READDIM, the shared arrays from the allocation
// routines, then the section is written to INPUT.DAT, opened on unit 1 with TEST.ECH on unit 2, and read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "input/input.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

/// A record group: three comment lines (one of them looking like data), then the record.
inline std::string rg(const std::string& record) {
  return "CC\nCC 1 2 3 4 5\nCC\n" + record + "\n";
}
/// Three comment lines.
inline std::string comments() {
  return "CC\nCC 9 9 9\nCC\n";
}

/// A small valid reservoir section, 2 x 2 x 2 blocks, one well; each stretch can be replaced.
struct Deck {
  std::string titles = "T1\nT2\nT3\nT4\nT5\nT6\nT7\n";
  std::string grid = rg("31 0") + rg("2 2 2");
  std::string wells = rg("1 0") + rg("0.25") + comments() + "1 1 3 1 2\n";
  std::string sizes = rg("0") + rg("100") + rg("0") + rg("50") + rg("0") + rg("10");
  std::string depths = rg("0") + rg("1000");
  std::string rock =
      rg("0 0 0 0 0") + rg("0.2") + rg("0") + rg("100") + rg("0") + rg("100") + rg("0") + rg("10");
  std::string zones;
  std::string water = rg("0") + rg("3e-6") + rg("14.7") + rg("3e-6 14.7 3.467") + rg("18 0.7") + rg("140") +
                      rg("60 14.7") + rg("1") + rg("0") + rg("1 0") + rg("1");
  std::string dispersion = rg("0");
  std::string relperm = rg("9 0 0 0 0 0");
  std::string solver = rg("3 1 1 1.0") + rg("100 0 0 10 10 1e-6");
  std::string text() const {
    return titles + grid + wells + sizes + depths + rock + zones + water + dispersion + relperm + solver +
           "LINE AFTER THE SECTION\n";
  }
};

struct Limits {
  int NXM = 2, NYM = 2, NZM = 2, NWM = 2, NPM = 3, NCM = 2, NCMT = 1;
};

struct ReadrsRun : ::testing::Test {
  TempDir dir;
  ChangeDir cd{dir.path};
  /// Whether the block-order build reads the section (IRDVAR 0 in the dimension section) or the
  /// natural-order build (IRDVAR 1).
  bool block_order = false;
  void SetUp() override { fresh_process(); }
  void TearDown() override { fresh_process(); }

  /// Size limits, constants and the shared arrays of a fresh run; NP phases and NC components.
  void limits(const Limits& L = {}) {
    fresh_process();
    std::string head;
    for (int i = 0; i < 27; ++i) head += "TITLE\n";
    for (int i = 0; i < 7; ++i) head += "CC\n";
    head += std::to_string(L.NXM) + " " + std::to_string(L.NYM) + " " + std::to_string(L.NZM) + " " +
            std::to_string(L.NPM) + " " + std::to_string(L.NCM) + " " + std::to_string(L.NCMT) + " " +
            std::to_string(L.NWM) + (block_order ? " 0" : " 1") + " 0 0\n";
    head += "CC\nTEXT\n7 10 10 10 10 10 10\nCC\nTEXT\n1 1 1 1\n";
    write_file(dir / "INPUT.DAT", head);
    READDIM();
    ALLOC_ARRAYS();
    ALLOC_WORK_ARRAYS();
    SIZES.IUAUX = 300;
    COMPONENTS.NP = L.NPM;
    COMPONENTS.NC = L.NCM;
  }

  /// Writes the section and runs the reader as the run would; returns the exit status of the run.
  int run(const std::string& section) {
    write_file(dir / "INPUT.DAT", section);
    aux_files.clear();
    return run_with_stop_handler([this] {
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Replace);
      if (block_order)
        READRS_BLOCKORD();
      else
        READRS();
      for (int u = 301; u <= SIZES.IUAUX; ++u) aux_files.push_back(unit_file_name(u));
    });
  }
  /// The files of the units 301 .. IUAUX as the reader left them.
  std::vector<std::string> aux_files;

  std::vector<std::string> echo() { return read_lines(dir / "TEST.ECH"); }
  /// Value of the cell (I, J, K) in a per-block array.
  static double cell(const Array<double, 1>& a, int I, int J, int K) { return a(GRID.IBLK(I, J, K)); }
  /// The last n lines of TEST.ECH.
  std::vector<std::string> echo_tail(std::size_t n) {
    auto lines = echo();
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
    return lines;
  }
};

}  // namespace mrx::test
