// Whole relative-permeability sections of tests/decks/rf_*: one deck per model branch, read by READRS's
// section reader on a 2 x 2 x 2 grid and echoed line for line as EXPECTED.ECH gives (written out
// independently from the record layouts).
#include <functional>

#include "rock_fluid_fixture.hpp"

namespace mrx::test::rockfluid {
namespace {

struct RockFluidDecks : RockFluidTest {};

TEST_F(RockFluidDecks, EveryModelBranchIsReadAndEchoedExactly) {
  const auto& R = RELPERM;
  struct Case {
    const char* deck;
    int np;
    std::function<void()> check;
  };
  // Blocks of the 2 x 2 x 2 grid: n = J + 2(K-1) + 4(I-1); natural position I + 2(J-1) + 4(K-1).
  const Case cases[] = {
      {"rf_corey_hysteresis", 3,
       [&] {
         EXPECT_DOUBLE_EQ(R.S2RC2(4), 0.03);  // block 4 = (1,2,2), layer 2
         EXPECT_DOUBLE_EQ(R.CLAND(5, 3), 3.5);
         EXPECT_EQ(R.IHYSTCODE, 324);
       }},
      {"rf_corey_files", 4,
       [&] {
         EXPECT_DOUBLE_EQ(R.S1RW(2), 0.103);  // block 2 = (1,2,1), natural position 3
         EXPECT_DOUBLE_EQ(R.E4C2(8), 6.8);
         EXPECT_DOUBLE_EQ(R.S4RC1(8), 0);
         EXPECT_EQ(unit_file_name(303), "EW");
       }},
      {"rf_jerauld", 3,
       [&] {
         EXPECT_DOUBLE_EQ(R.COG1, 2.6);
         EXPECT_DOUBLE_EQ(R.T32, 0.8);
         EXPECT_DOUBLE_EQ(R.HYSTWET2, 0.35);
       }},
      {"rf_qvkr3p_files", 3,
       [&] {
         EXPECT_DOUBLE_EQ(R.SRW2P(5, 2, 3), 0.42);  // block 5 = (2,1,1), natural position 2
         EXPECT_DOUBLE_EQ(R.C2W3P(2, 2), 1.13);
         EXPECT_EQ(R.ISR2P, 1);
         EXPECT_EQ(unit_file_name(308), "C23POILLOW");
         EXPECT_DOUBLE_EQ(R.C212P3P, 2.5);
       }},
      {"rf_regions", 3,
       [&] {
         EXPECT_DOUBLE_EQ(R.S1RW(5), 0.3);   // (2,1,1): region 2
         EXPECT_DOUBLE_EQ(R.S1RC(3), 0.03);  // (1,1,2): region 2
         EXPECT_DOUBLE_EQ(R.E1C(1), 1);      // (1,1,1): region 1
         EXPECT_EQ(R.IHYSTPH(1), 0);
       }},
      {"rf_hysteresis_regions", 3,
       [&] {
         EXPECT_DOUBLE_EQ(R.CLAND(2, 1), 1.3);
         EXPECT_DOUBLE_EQ(R.E1C(8), 3);
         EXPECT_DOUBLE_EQ(R.P2RC(8), 0.9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    fresh_process();
    copy_deck(c.deck, dir.path);
    read_section(read_file(dir / "RELPERM.DAT"), c.np);
    EXPECT_EQ(echo(), read_lines(dir / "EXPECTED.ECH"));
    c.check();
  }
}

TEST_F(RockFluidDecks, BlockOrderTwinsAreEchoedAsTheirLayoutsSay) {
  const auto& R = RELPERM;
  // EXPECTED_BLOCKORD.ECH holds the rows the block-order layouts write apart (the Jerauld banner and
  // record 4, the hysteresis digits and tolerance, the high exponent heading of three phases); the region
  // deck echoes alike and takes its region numbers in block order.
  struct Case {
    const char* deck;
    const char* expected;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"rf_jerauld", "EXPECTED_BLOCKORD.ECH",
       [&] {
         EXPECT_DOUBLE_EQ(R.CCG2, 1.5);
         EXPECT_EQ(R.BJER3, 0.0);  // the third value of record 4 is not read
         EXPECT_DOUBLE_EQ(R.T32, 0.8);
       }},
      {"rf_corey_hysteresis", "EXPECTED_BLOCKORD.ECH",
       [&] {
         EXPECT_DOUBLE_EQ(R.S2RC2(4), 0.03);
         EXPECT_DOUBLE_EQ(R.CLAND(5, 3), 3.5);
       }},
      {"rf_regions", "EXPECTED.ECH",
       [&] {
         EXPECT_DOUBLE_EQ(R.S1RW(5), 0.3);   // (2,1,1): region 2
         EXPECT_DOUBLE_EQ(R.S1RC(3), 0.03);  // (1,1,2): region 2
         EXPECT_DOUBLE_EQ(R.E1C(1), 1);      // (1,1,1): region 1
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    fresh_process();
    copy_deck(c.deck, dir.path);
    // The natural file's regions 1 2 1 2 2 1 2 1 by block number: blocks 1..8 are (1,1,1) (1,2,1)
    // (1,1,2) (1,2,2) (2,1,1) (2,2,1) (2,1,2) (2,2,2).
    if (std::string(c.deck) == "rf_regions")
      write_file(dir / "PVTNUM", "REGION NUMBERS, BLOCK ORDER\n1 1 2 2\n2 2 1 1\n");
    read_section(read_file(dir / "RELPERM.DAT"), 3, true);
    EXPECT_EQ(echo(), read_lines(dir / c.expected));
    c.check();
  }
}

}  // namespace
}  // namespace mrx::test::rockfluid
