#pragma once
// A small Cartesian grid with the relative-permeability group allocated, an echo file, and a deck
// written by the test, for the record readers of the relative-permeability section.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/array.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "input/block_input.hpp"
#include "input/param_sets.hpp"
#include "input/readrs_stretches.hpp"
#include "support/test_support.hpp"

namespace mrx::test::rockfluid {

/// Three comment lines and one data record.
inline std::string rec(const std::string& data) {
  return "comment 1\ncomment 2\ncomment 3\n" + data + "\n";
}
/// The three comment lines of a record group alone.
inline std::string comments() {
  return "comment 1\ncomment 2\ncomment 3\n";
}
/// The line that follows the records under test: the next read must find it.
inline const std::string NEXT = "999 next section\n";

class RockFluidTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::optional<ChangeDir> cd;
  Array<int, 3> INAT, IBLK;
  Array<double, 1> WORK;
  BlockOrder order;

  void SetUp() override {
    fresh_process();
    cd.emplace(dir.path);
  }
  void TearDown() override {
    close_all_units();
    cd.reset();
    fresh_process();
  }

  /// An NX x NY x NZ grid with NP phases; natural position I + NX(J-1) + NX NY(K-1), block number
  /// J + NY(K-1) + NY NZ(I-1).
  void grid(int nx, int ny, int nz, int np = 3) {
    SIZES.NXM = nx;
    SIZES.NYM = ny;
    SIZES.NZM = nz;
    SIZES.NBM = nx * ny * nz;
    SIZES.NPM = np;
    SIZES.IUAUX = 300;
    alloc_rockfluid_well_output_groups();
    GRID.NX = nx;
    GRID.NY = ny;
    GRID.NZ = nz;
    GRID.NB = nx * ny * nz;
    COMPONENTS.NP = np;
    INAT.allocate(nx, ny, nz);
    IBLK.allocate(nx, ny, nz);
    for (int K = 1; K <= nz; ++K)
      for (int J = 1; J <= ny; ++J)
        for (int I = 1; I <= nx; ++I) {
          INAT(I, J, K) = I + nx * (J - 1) + nx * ny * (K - 1);
          IBLK(I, J, K) = J + ny * (K - 1) + ny * nz * (I - 1);
        }
    order = {nx, ny, nz, &INAT, &IBLK};
    WORK.allocate(nx * ny * nz);
    open_unit(ECHO_UNIT, "TEST.ECH", Status::Replace);
  }

  /// The deck on unit 1, holding `text`.
  ListReader& deck(const std::string& text) {
    write_file(dir / "INPUT.DAT", text);
    open_unit(1, "INPUT.DAT", Status::Old);
    return reader(1);
  }

  ParamForms forms(ListReader& d, int IRPERM) { return {d, order, WORK, IRPERM}; }

  /// The deck stands at the line after the records under test.
  static void expect_next(ListReader& d) {
    int next = 0;
    d.read("NEXT", next);
    EXPECT_EQ(next, 999);
  }

  std::vector<std::string> echo() {
    flush_all_units();
    return read_lines(dir / "TEST.ECH");
  }

  /// The echo lines from the first line equal to `label` on, `n` lines.
  std::vector<std::string> echo_from(const std::string& label, int n) {
    const auto lines = echo();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == label) return {lines.begin() + i, lines.begin() + std::min(lines.size(), i + n)};
    ADD_FAILURE() << "no echo line '" << label << "'";
    return {};
  }

  /// The relative-permeability section of READRS (or, with `block`, of READRS_BLOCKORD, whose lists are in
  /// block order) read on a 2 x 2 x 2 grid with NP phases, with the work arrays of the reader; the deck
  /// must stand at the line after the section.
  void read_section(const std::string& text, int np, bool block = false) {
    grid(2, 2, 2, np);
    ReadrsWork w;
    w.WORK.allocate(8);
    for (auto& a : w.REGION_REAL) a.allocate(8);
    w.REGION_INT.allocate(8);
    w.order = order;
    if (block) {
      // A list in block order holds each cell at its block number.
      w.order.INAT = &IBLK;
      w.order.lists = ListOrder::BLOCK;
      w.variant = &READRS_BLOCK;
    }
    ListReader& d = deck(text + NEXT);
    readrs_relperm_section(d, w);
    expect_next(d);
  }

  int count_lines(const std::string& line) {
    int n = 0;
    for (const auto& l : echo()) n += l == line;
    return n;
  }
};

}  // namespace mrx::test::rockfluid
