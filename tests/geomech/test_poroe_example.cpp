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
  /// The switch record of the example's poroelastic section.
  static inline const std::string OFF = "CC   POROEON: 0 = NO POROELASTIC GEOMECHANICS\nCC\n     0\n";

  /// The example deck, with its poroelastic switch record replaced by `rest` when it is not empty.
  void read(const std::string& rest = "") {
    std::string text =
        test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
    const auto at = text.find(OFF);
    ASSERT_NE(at, std::string::npos);
    if (!rest.empty()) text.replace(at, OFF.size(), rest);
    test::write_file(dir / "INPUT.DAT", text);
    test::read_static_sections();
    READPOROE();
  }

  /// The recurrent well data follow the poroelastic section.
  void expect_recurrent_section_next() {
    reader(1).skip_lines(2);
    EXPECT_EQ(reader(1).read_title().str().substr(0, 25), "CC   RECURRENT WELL DATA ");
  }
};

TEST_F(PoroeExample, GeomechanicsOffReadsOnlyTheSwitch) {
  read();
  EXPECT_EQ(GEOMECH.POROEON, 0);
  test::expect_no_geomech_array();
  expect_recurrent_section_next();
  // Three empty lines, the seven header lines (those before the switch group, each 70 characters)
  // after one blank, the switch.
  const auto deck = test::read_lines(dir / "INPUT.DAT");
  std::size_t sw = 0;
  while (sw < deck.size() && !deck[sw].starts_with("CC   POROEON")) ++sw;
  ASSERT_GE(sw, 8u);
  std::vector<std::string> tail = {"", "", ""};
  for (std::size_t i = sw - 8; i < sw - 1; ++i) tail.push_back(" " + deck[i]);
  for (const char* line : {"", "      POROEON", "          0"}) tail.push_back(line);
  EXPECT_EQ(tail[3], " " + std::string(70, 'C'));
  test::expect_tail(echo(), tail);
}

TEST_F(PoroeExample, GeomechanicsOnOnTheExampleGrid) {
  // The switch on, every list as one value, the three print times of the output control.
  test::Variant on{"on", 1, 3};
  const std::string section = test::variant_section(on);
  const std::string after_switch = section.substr((test::poroe_headers() + test::group("1")).size());
  read("CC   POROEON\nCC\n   1\n" +
       after_switch.substr(0, after_switch.size() - std::string("NEXT SECTION\n").size()));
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
  expect_recurrent_section_next();
  test::expect_block(echo(), {"         TPR(DAY)    MPREDISP", "     100.000         1",
                              "     365.000         0", "     730.000         1"});
}

}  // namespace
}  // namespace mrx
