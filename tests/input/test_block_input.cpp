// The per-block input machinery: natural order to block number, and the one-value, per-layer, list
// and data-file forms.
#include <gtest/gtest.h>

#include <string>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "input/block_input.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// The Cartesian maps of an NX x NY x NZ grid, built from their definitions: the natural position
/// I + NX(J-1) + NX NY(K-1) and the block number J + NY(K-1) + NY NZ(I-1).
struct CartesianMaps {
  Array<int, 3> INAT, IBLK;
  BlockOrder order;
  CartesianMaps(int NX, int NY, int NZ) {
    INAT.allocate(NX, NY, NZ);
    IBLK.allocate(NX, NY, NZ);
    for (int K = 1; K <= NZ; ++K)
      for (int J = 1; J <= NY; ++J)
        for (int I = 1; I <= NX; ++I) {
          INAT(I, J, K) = I + NX * (J - 1) + NX * NY * (K - 1);
          IBLK(I, J, K) = J + NY * (K - 1) + NY * NZ * (I - 1);
        }
    order = BlockOrder{NX, NY, NZ, &INAT, &IBLK};
  }
};

struct BlockInput : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  Array<double, 1> WORK, LAYVAL, value;
  void SetUp() override {
    test::fresh_process();
    WORK.allocate(16);
    LAYVAL.allocate(4);
    value.allocate(16);
  }
  void TearDown() override { test::fresh_process(); }

  /// A deck file holding `text`, read on unit 1.
  ListReader& deck(const std::string& text) {
    test::write_file(dir / "DECK", text);
    open_unit(1, "DECK", Status::Old);
    return reader(1);
  }
};

TEST_F(BlockInput, ListInNaturalOrderLandsInBlockOrder) {
  // Value 10*I + J + 100*K for every cell, listed I fastest, then J, then K.
  struct Grid {
    int NX, NY, NZ;
  };
  for (const Grid g : {Grid{2, 2, 2}, Grid{2, 3, 1}, Grid{1, 1, 3}}) {
    SCOPED_TRACE(std::to_string(g.NX) + "x" + std::to_string(g.NY) + "x" + std::to_string(g.NZ));
    CartesianMaps maps(g.NX, g.NY, g.NZ);
    std::string list;
    for (int K = 1; K <= g.NZ; ++K)
      for (int J = 1; J <= g.NY; ++J)
        for (int I = 1; I <= g.NX; ++I) list += std::to_string(10 * I + J + 100 * K) + " ";
    read_block_list(deck("C\nC\nC\n" + list + "\n"), "V", maps.order, WORK, block_values(value));
    // Block n is cell (I, J, K) with n = J + NY(K-1) + NY NZ(I-1): y fastest, then z, then x.
    int n = 0;
    for (int I = 1; I <= g.NX; ++I)
      for (int K = 1; K <= g.NZ; ++K)
        for (int J = 1; J <= g.NY; ++J) EXPECT_EQ(value(++n), 10 * I + J + 100 * K) << "block " << n;
  }
}

TEST_F(BlockInput, BlockNumbersOfTheTwoByTwoByTwoGrid) {
  // Cell (1,1,1) is block 1, (1,2,1) block 2, (1,1,2) block 3, (2,1,1) block 5; a list 1..8 in natural
  // order puts 2 (cell (2,1,1)) into block 5 and 3 (cell (1,2,1)) into block 2.
  CartesianMaps maps(2, 2, 2);
  read_block_list(deck("C\nC\nC\n1 2 3 4\n5 6 7 8\n"), "V", maps.order, WORK, block_values(value));
  const double by_block[] = {1, 3, 5, 7, 2, 4, 6, 8};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(value(n), by_block[n - 1]) << "block " << n;
}

TEST_F(BlockInput, ListOverAnyLinesWithRepeatsReadsAlike) {
  CartesianMaps maps(2, 3, 1);
  ListReader& r = deck("C\nC\nC\n3*1.5\n2.5, 2.5\n\n 2.5   rest of the line is ignored\nNEXT\n");
  read_block_list(r, "V", maps.order, WORK, block_values(value));
  // Natural positions 1..3 hold 1.5: cells (1,1), (2,1), (1,2), i.e. blocks 1, 4, 2.
  const double by_block[] = {1.5, 1.5, 2.5, 1.5, 2.5, 2.5};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(value(n), by_block[n - 1]) << "block " << n;
  EXPECT_EQ(r.read_raw_line(), "NEXT");
}

TEST_F(BlockInput, OneValueAndPerLayerForms) {
  CartesianMaps maps(2, 1, 3);
  read_one_value(deck("C\nC\nC\n0.25\nC\nC\nC\n1 2 3\n"), "V", block_values(value), 6);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(value(n), 0.25);
  EXPECT_EQ(value(7), 0.0);  // beyond NB nothing is touched
  read_per_layer(reader(1), "V", maps.order, LAYVAL, block_values(value));
  // Blocks of x column I run over K: block J + NY(K-1) + NY NZ(I-1) = K + 3(I-1).
  const double by_block[] = {1, 2, 3, 1, 2, 3};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(value(n), by_block[n - 1]) << "block " << n;
}

TEST_F(BlockInput, OneLayerPerLayerRecordIsOneValue) {
  CartesianMaps maps(2, 2, 1);
  read_per_layer(deck("C\nC\nC\n7 8 9\n"), "V", maps.order, LAYVAL, block_values(value));
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(value(n), 7.0);
}

TEST_F(BlockInput, DataFilesTakeUnitsFrom301AndHoldSeveralArrays) {
  SIZES.IUAUX = 300;
  CartesianMaps maps(2, 2, 1);
  // The first line holds numbers and is still a header; the second array's header is the line after
  // the last value of the first (the rest of that line is ignored).
  test::write_file(dir / "TWO", "1 2 3 4 HEADER\n10 20\n30 40 99 99\nHEADER OF THE SECOND ARRAY\n5 6 7 8\n");
  test::write_file(dir / "ONE", "HEADER\n0.5 0.5 0.5 0.5\n");
  Array<double, 1> second;
  second.allocate(4);
  const int u1 = open_block_file("TWO", "KPOR", 3);
  read_block_file_array(reader(u1), "A", maps.order, WORK, block_values(value));
  read_block_file_array(reader(u1), "B", maps.order, WORK, block_values(second));
  const int u2 = open_block_file("ONE", "KPOR", 3);
  EXPECT_EQ(u1, 301);
  EXPECT_EQ(u2, 302);
  EXPECT_EQ(SIZES.IUAUX, 302);
  EXPECT_EQ(unit_file_name(301), "TWO");
  EXPECT_EQ(unit_file_name(302), "ONE");
  // Natural 10 20 30 40 on a 2x2x1 grid: blocks (1,1) (1,2) (2,1) (2,2) get 10 30 20 40.
  const double a[] = {10, 30, 20, 40}, b[] = {5, 7, 6, 8};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(value(n), a[n - 1]) << "block " << n;
    EXPECT_EQ(second(n), b[n - 1]) << "block " << n;
  }
}

TEST_F(BlockInput, MissingDataFileAndShortListStopTheRun) {
  SIZES.IUAUX = 300;
  EXPECT_THROW(open_block_file("ABSENT", "KPOR", 3), RunStopped);
  CartesianMaps maps(2, 2, 1);
  test::write_file(dir / "SHORT", "HEADER\n1 2 3\n");
  ListReader& r = reader(open_block_file("SHORT", "KPOR", 3));
  EXPECT_THROW(read_block_file_array(r, "A", maps.order, WORK, block_values(value)), RunStopped);
}

}  // namespace
}  // namespace mrx
