// The relative-permeability section of READRS: each branch of the model record consumes exactly its
// records and leaves the deck at the line that follows the section.
#include <functional>

#include "rock_fluid_fixture.hpp"

namespace mrx::test::rockfluid {
namespace {

/// Three comment lines and one data record.
std::string rg(const std::string& data) {
  return rec(data);
}

struct RelpermSection : RockFluidTest {};

// Each case joins records into one section and checks values stored from it. A nonzero third
// number in the first record calls for a record of tensions next, two values for three phases and
// three for four.
TEST_F(RelpermSection, EachBranchConsumesExactlyItsRecords) {
  const std::string corey3 = rg("0.2 0.1 0.15 0.05") + rg("0.8 0.9 0.7") + rg("2 3 4 5");
  // Low and high rows alternate: residuals, end points and exponents each come low first, then
  // high.
  const std::string corey3c = rg("0.2 0.1 0.15 0.05") + rg("0.1 0.05 0.05 0") + rg("0.8 0.9 0.7") +
                              rg("1 1 1") + rg("2 3 4 5") + rg("1 1 1 1");
  // Four phases need rows of 6, 4 and 6 values where three phases need 4, 3 and 4; 6*0.1 stands
  // for six values of 0.1.
  const std::string corey4c = rg("6*0.1") + rg("6*0.01") + rg("4*0.8") + rg("4*1") + rg("6*2") + rg("6*1.5");
  const std::string jerauld =
      rg("0.15 0.1 0.2 0.25 0.12 0.3") + rg("6*1") + rg("6*2") + rg("1 2 3") + rg("2 3 4");
  // Six records here against ten in qv_high, where each of the first four is followed by its high
  // row and the last two stay single.
  const std::string qv_low =
      rg("6*0.1") + rg("6*0.9") + rg("6*1") + rg("6*2") + rg("0.05 0.1 0.15") + rg("0.5 0.5 0.5 0 0");
  const std::string qv_high = rg("6*0.1") + rg("6*0.05") + rg("6*0.9") + rg("6*1") + rg("6*1") + rg("6*1.5") +
                              rg("6*2") + rg("6*2.5") + rg("0.05 0.1 0.15") + rg("0.5 0.5 0.5 0 0");
  const std::string regions_low = rg("1") + rg("6*0.1") + rg("4*0.8") + rg("6*2");
  struct Case {
    const char* name;
    int np;
    std::string relperm;
    std::function<void()> check;
  };
  const auto& R = RELPERM;
  // Where a deck has no high rows, the high values come from the low set: P2RC is 0.9, the second
  // value of 0.8 0.9 0.7.
  const Case cases[] = {
      {"Corey, three phases, no trapping dependence", 3, rg("1 0 0 0 0 0") + corey3,
       [&] { EXPECT_DOUBLE_EQ(R.P2RC(8), 0.9); }},
      {"model 0 still reads the Corey sets", 3, rg("0 0 0 0 0 0") + corey3,
       [&] { EXPECT_DOUBLE_EQ(R.E3C(1), 5); }},
      {"Corey, three phases, trapping: two tensions, six sets, trapping records of 6 and 2", 3,
       rg("5 2 2 0 0 0") + rg("30 50") + corey3c + rg("1 2 3 4 5 6") + rg("7 8"),
       [&] {
         EXPECT_DOUBLE_EQ(R.S2RC1(3), 0.05);
         EXPECT_DOUBLE_EQ(R.T32, 8);
       }},
      {"Corey, four phases, trapping: three tensions, six sets, trapping records of 6 and 6", 4,
       rg("3 0 1 0 0 0") + rg("30 50 20") + corey4c + rg("1 2 3 4 5 6") + rg("7 8 9 10 11 12"),
       [&] {
         EXPECT_DOUBLE_EQ(R.RIFTWL, 20);
         EXPECT_DOUBLE_EQ(R.E4C2(8), 1.5);
         EXPECT_DOUBLE_EQ(R.T422, 12);
       }},
      {"Jerauld, no trapping dependence", 3, rg("6 0 0 0 0 0") + jerauld,
       [&] { EXPECT_DOUBLE_EQ(R.EKGCW, 4); }},
      {"Jerauld with trapping records", 3, rg("6 0 2 0 0 0") + rg("30 50") + jerauld + rg("6*1") + rg("7 8"),
       [&] { EXPECT_DOUBLE_EQ(R.T31, 7); }},
      {"QVKR3P, low sets, then hysteresis without critical saturations", 3,
       rg("7 0 0 0 0 1") + qv_low + rg("0 0 0") + rg("0 0 1") + rg("0.01 0") + rg("1 1 1"),
       [&] {
         // The hysteresis records of this deck bring no critical saturations, so 0.15 is the third
         // value of 0.05 0.1 0.15 in qv_low.
         EXPECT_DOUBLE_EQ(R.SC(3), 0.15);
         EXPECT_EQ(R.IHYSTCODE, 1);
       }},
      {"QVKR3P with high sets, three-phase end points of water and the trapping weights", 3,
       rg("7 0 1 0 0 0") + rg("30 50") + qv_high + rg("100 0 0") + rg("0.4") + rg("0.6") + rg("6*1"),
       [&] {
         EXPECT_DOUBLE_EQ(R.PRC3P(5, 1), 0.6);
         EXPECT_DOUBLE_EQ(R.TAU2, 1);
       }},
      {"model 8: tensions, hysteresis, then regions with high sets", 3,
       rg("8 0 1 0 1 1") + rg("30 50") + rg("0 0 0") + rg("0.01 0") + rg("1 1 1") + rg("0.1 0.1 0.1") +
           rg("1") + rg("6*0.1") + rg("6*0.02") + rg("4*0.8") + rg("4*1") + rg("6*2") + rg("6*3"),
       [&] {
         EXPECT_DOUBLE_EQ(R.S1RC(8), 0.02);
         EXPECT_DOUBLE_EQ(R.SC(1), 0.1);
       }},
      {"regions in place of the Jerauld and hysteresis records", 3, rg("6 0 0 0 1 1") + regions_low,
       [&] {
         // E1C repeats the low exponent 2. The sixth number of the first record is 1, yet no
         // hysteresis records follow, so IHYSTPH and SWMIN are expected to be 0.
         EXPECT_DOUBLE_EQ(R.E1C(4), 2);
         EXPECT_EQ(R.IHYSTPH(1), 0);
         EXPECT_DOUBLE_EQ(R.SWMIN, 0);
       }},
      {"model 9: the hysteresis records alone", 3,
       rg("9 0 0 0 0 1") + rg("0 0 0") + rg("0.01 0") + rg("1 1 1") + rg("0.2 0.2 0.2"),
       [&] { EXPECT_DOUBLE_EQ(R.SC(2), 0.2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // State is reset before each read, so that a value left by an earlier case cannot satisfy this
    // one's check.
    fresh_process();
    // Written for every case, though only decks with 1 as the fifth number use regions. All eight
    // blocks are in region 1, the only region those decks define.
    write_file(dir / "PVTNUM", "regions\n8*1\n");
    read_section(c.relperm, c.np);
    c.check();
  }
}

}  // namespace
}  // namespace mrx::test::rockfluid
