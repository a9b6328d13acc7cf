// Relative-permeability parameters by region: every block gets the set of its region; region numbers
// outside 1..NREGION and region counts beyond the tables are refused.
#include "input/rock_fluid_records.hpp"
#include "rock_fluid_fixture.hpp"

namespace mrx::test::rockfluid {
namespace {

// Reads small region decks on a four-block grid and checks either the values stored in RELPERM or
// the message of a refusal. Each test writes PVTNUM first, then hands the deck text to read, which
// runs read_region_records and reports whether it stopped. The sets follow NREGION with one row
// per region, so the value expected in a block is found through that block's region number.
class RegionRecords : public RockFluidTest {
 protected:
  Array<int, 1> number;
  Array<double, 1> table[MAX_SET_ARRAYS];

  /// A 2 x 1 x 2 grid: natural positions (1,1,1) 1, (2,1,1) 2, (1,1,2) 3, (2,1,2) 4; block numbers
  /// (1,1,1) 1, (1,1,2) 2, (2,1,1) 3, (2,1,2) 4.
  void SetUp() override {
    RockFluidTest::SetUp();
    grid(2, 1, 2);
    number.allocate(4);
    for (auto& t : table) t.allocate(4);
  }

  // Returns true when the reader stopped the run, false when it finished and expect_next has
  // checked the deck position.
  bool read(const std::string& text, int ICAP) {
    RELPERM.ICAP = ICAP;
    ListReader& d = deck(text);
    RegionTables t;
    t.number = block_values(number);
    for (int m = 0; m < MAX_SET_ARRAYS; ++m) t.table[m] = block_values(table[m]);
    try {
      read_region_records(d, order, t);
    } catch (const RunStopped&) {
      return true;
    }
    expect_next(d);
    return false;
  }
};

// Each table has two rows, one per region: six residual saturations, four end points, then six
// exponents. There are no high rows, so the text suits ICAP 0 only.
const std::string SETS_ICAP0 = comments() + "0.1 0.2 0.3 0.4 0.5 0.6\n0.15 0.25 0.35 0.45 0.55 0.65\n" +
                               comments() + "0.9 0.8 0.7 0.6\n0.5 0.4 0.3 0.2\n" + comments() +
                               "1 2 3 4 5 6\n2 3 4 5 6 7\n";

TEST_F(RegionRecords, EachBlockGetsTheSetOfItsRegion) {
  // Natural order 1 2 2 1: blocks 1 and 4 are in region 1, blocks 2 and 3 in region 2.
  write_file(dir / "PVTNUM", "regions\n1 2 2 1\n");
  ASSERT_FALSE(read(rec("2") + SETS_ICAP0 + NEXT, 0));
  EXPECT_EQ(unit_file_name(301), "PVTNUM");
  const auto& R = RELPERM;
  const int region[5] = {0, 1, 2, 2, 1};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const bool one = region[n] == 1;
    // S1RW is the first column of its table and S4RW2 the sixth, so region 1 gives 0.1 and 0.6,
    // region 2 gives 0.15 and 0.65.
    EXPECT_DOUBLE_EQ(R.S1RW(n), one ? 0.1 : 0.15);
    EXPECT_DOUBLE_EQ(R.S4RW2(n), one ? 0.6 : 0.65);
    EXPECT_DOUBLE_EQ(R.P4RW(n), one ? 0.6 : 0.2);
    EXPECT_DOUBLE_EQ(R.E4W2(n), one ? 6 : 7);
    // High sets completed: no residuals, end points and exponents of the low set.
    EXPECT_DOUBLE_EQ(R.S1RC(n), 0);
    EXPECT_DOUBLE_EQ(R.P1RC(n), one ? 0.9 : 0.5);
    EXPECT_DOUBLE_EQ(R.E2C1(n), one ? 2 : 3);
  }
  const auto lines = echo();
  const std::vector<std::string> head = {"",
                                         "     NREGION =   2",
                                         "",
                                         "     RESIDUAL SATURATION FOR EACH PHASE (FRACTION) IN REGION 1",
                                         "",
                                         "       S1RW     S2RW1     S2RW2      S3RW     S4RW1     S4RW2",
                                         "    0.10000   0.20000   0.30000   0.40000   0.50000   0.60000"};
  // The size is asserted first because lines.begin() + head.size() would run past the end of a
  // shorter echo.
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(count_lines("     ENDPOINT REL. PERM. FOR EACH PHASE IN REGION 2 = "), 1);
  EXPECT_EQ(count_lines("     REL. PERM. EXPONENT FOR EACH PHASE IN REGION 1 = "), 1);
}

TEST_F(RegionRecords, HighSetsAreReadWhenTheyDependOnTrappingNumber) {
  write_file(dir / "PVTNUM", "regions\n4*1\n");
  const std::string s = comments() + "0.1 0.2 0.3 0.4 0.5 0.6\n";
  const std::string p = comments() + "0.9 0.8 0.7 0.6\n";
  const std::string e = comments() + "1 2 3 4 5 6\n";
  // With ICAP 1 each low set is followed by its high set. The fourth high end point is 0.95 and
  // the low one 0.6, so P4RC shows that the high record was read, not completed from the low.
  ASSERT_FALSE(read(rec("1") + s + comments() + "0.01 0 0 0 0 0\n" + p + comments() + "1 1 1 0.95\n" + e +
                        comments() + "6 5 4 3 2 1\n" + NEXT,
                    1));
  EXPECT_DOUBLE_EQ(RELPERM.S1RC(4), 0.01);
  EXPECT_DOUBLE_EQ(RELPERM.P4RC(2), 0.95);
  EXPECT_DOUBLE_EQ(RELPERM.E1C(3), 6);
}

TEST_F(RegionRecords, RefusesRegionNumbersAndCountsOutsideTheirRange) {
  struct Case {
    const char* name;
    std::string nregion, pvtnum;
    std::vector<std::string> expect;
  };
  // The allowed range differs by message: region numbers are bounded by NREGION, here 2, and
  // NREGION itself by 4. PVTNUM is in natural order, so the 3 in 1 2 3 1 belongs to cell (1,1,2).
  const Case cases[] = {
      {"a region number above NREGION names its block",
       "2",
       "1 2 3 1",
       {" ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO IMPROPER REGION NUMBER IN FILE PVTNUM",
        " BLOCK (I,J,K) = (1,1,2)   REGION NUMBER =     3   (ALLOWED: 1 TO 2)"}},
      {"region 0",
       "2",
       "1 0 1 1",
       {" ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO IMPROPER REGION NUMBER IN FILE PVTNUM",
        " BLOCK (I,J,K) = (2,1,1)   REGION NUMBER =     0   (ALLOWED: 1 TO 2)"}},
      {"no regions",
       "0",
       "4*1",
       {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO IMPROPER VALUE OF NREGION",
        " NREGION =     0   (ALLOWED: 1 TO 4)"}},
      {"more regions than the tables hold",
       "5",
       "4*1",
       {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READRS DUE TO IMPROPER VALUE OF NREGION",
        " NREGION =     5   (ALLOWED: 1 TO 4)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "PVTNUM", "regions\n" + c.pvtnum + "\n");
    EXPECT_TRUE(read(rec(c.nregion) + SETS_ICAP0 + NEXT, 0));
    const auto lines = echo();
    // The first two echo lines are not compared. The exact count shows that nothing is echoed
    // after the message, and keeps begin() + 2 within the vector.
    ASSERT_EQ(lines.size(), 2 + c.expect.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.expect);
    // The echo file is replaced so that the next case starts empty; otherwise its line count would
    // include this case's message.
    close_all_units();
    open_unit(ECHO_UNIT, "TEST.ECH", Status::Replace);
  }
}

TEST_F(RegionRecords, InBlockOrderTheFirstRefusedValueOfTheFileIsNamed) {
  // Block 2, cell (1,1,2), holds 0 before block 3, cell (2,1,1), holds 3: the file's first bad value.
  order.INAT = &IBLK;
  order.lists = ListOrder::BLOCK;
  // In natural order the 0 would belong to cell (2,1,1) and the 3 to (1,1,2), so the cell named
  // below also proves that block order was used.
  write_file(dir / "PVTNUM", "regions\n1 0 3 1\n");
  EXPECT_TRUE(read(rec("2") + SETS_ICAP0 + NEXT, 0));
  const auto lines = echo();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), " BLOCK (I,J,K) = (1,1,2)   REGION NUMBER =     0   (ALLOWED: 1 TO 2)");
}

}  // namespace
}  // namespace mrx::test::rockfluid
