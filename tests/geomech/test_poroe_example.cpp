// The bundled example deck read in process through its poroelastic section, the readers called in the
// main program's order: as it stands (the geomechanics off) and in a copy that switches it on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geomech/geomech.hpp"
#include "geomech/poroe_fixture.hpp"

namespace mrx {
namespace {

struct PoroeExample : test::DeckTest {
  /// The example deck, with its poroelastic switch record replaced by `rest` when it is not empty.
  void read(const std::string& rest = "") {
    std::string text =
        test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    const std::string off = "CC   POROEON: 0 = POROELASTIC GEOMECHANICS OFF\nCC\n   0\n";
    ASSERT_TRUE(text.ends_with(off));
    if (!rest.empty()) text.replace(text.size() - off.size(), off.size(), rest);
    test::write_file(dir / "INPUT.DAT", text);
    test::read_through_initial_state();
    READPOROE();
  }
};

TEST_F(PoroeExample, GeomechanicsOffReadsOnlyTheSwitch) {
  read();
  EXPECT_EQ(GEOMECH.POROEON, 0);
  test::expect_no_geomech_array();
  EXPECT_TRUE(reader(1).at_end());
  // Three empty lines, the seven header lines (the deck's last eleven lines but for the switch group,
  // each 70 characters) after one blank, the switch.
  const auto deck = test::read_lines(dir / "INPUT.DAT");
  std::vector<std::string> tail = {"", "", ""};
  for (std::size_t i = deck.size() - 11; i < deck.size() - 4; ++i) tail.push_back(" " + deck[i]);
  for (const char* line : {"", "      POROEON", "          0"}) tail.push_back(line);
  EXPECT_EQ(tail[3], " " + std::string(70, 'C'));
  test::expect_tail(echo(), tail);
}

TEST_F(PoroeExample, GeomechanicsOnOnTheExampleGrid) {
  // The switch on, every list as one value, the three print times of the output control.
  test::Variant on{"on", 1, 3};
  const std::string section = test::variant_section(on);
  const std::string after_switch = section.substr((test::poroe_headers() + test::group("1")).size());
  read("CC   POROEON\nCC\n   1\n" + after_switch.substr(0, after_switch.size() - std::string("NEXT SECTION\n").size()));
  const auto& M = GEOMECH;
  EXPECT_EQ(M.POROEON, 1);
  // 10 x 10 x 3 cells: 11 x 11 x 4 = 484 nodes; faces of at most 11 x 11 nodes.
  EXPECT_EQ(M.DISP.extent(1), 484);
  EXPECT_EQ(M.EMODUL.extent(1), 300);
  EXPECT_EQ(M.EBCON.extent(1), 121);
  EXPECT_EQ(M.EMODUL(300), 1.0e6);
  EXPECT_EQ(M.EBCON(121, 3, 3), 0.5);  // type 1 on a z face: (10+1)(10+1) nodes
  EXPECT_EQ(M.EBCON(44, 1, 5), 0.5);   // type 1 on an x face: (10+1)(3+1) nodes
  EXPECT_EQ(M.EBCON(45, 1, 5), 0.0);
  EXPECT_EQ(M.MPREDISP(3), 1);
  EXPECT_TRUE(reader(1).at_end());
  test::expect_block(echo(), {"         TPR(DAY)    MPREDISP", "     100.000         1", "     365.000         0",
                              "     730.000         1"});
}

}  // namespace
}  // namespace mrx
