// The echo of whole poroelastic sections against the lines that gfortran writes from the echo layout
// (tests/geomech/poroe_oracle.f90, whose output poroe_oracle.out is committed beside it): two sections on
// a 2 x 2 x 3 grid between them use every record and every echo layout of the section.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "geomech/geomech.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using Lines = std::vector<std::string>;

/// The cases of an oracle output: "@DECK X" and "@ECHO X" each followed by its lines.
std::map<std::string, Lines> oracle_cases(const std::filesystem::path& file) {
  std::map<std::string, Lines> cases;
  Lines* current = nullptr;
  for (const std::string& line : test::read_lines(file)) {
    if (!line.empty() && line[0] == '@') {
      current = &cases[line.substr(1)];
      continue;
    }
    if (current) current->push_back(line);
  }
  return cases;
}

const std::filesystem::path ORACLE_OUT =
    std::filesystem::path(MRX_SOURCE_DIR) / "tests" / "geomech" / "poroe_oracle.out";

struct PoroeEcho : test::DeckTest {
  /// The oracle's grid: 2 x 2 x 3 blocks numbered y fastest, then z, then x; print times 10.5, 365.25.
  void grid() {
    auto& G = GRID;
    G.IGEOM = 31, G.NX = 2, G.NY = 2, G.NZ = 3, G.NB = 12;
    G.IBLK.allocate(2, 2, 3);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 3; ++k) G.IBLK(i, j, k) = j + 2 * (k - 1) + 6 * (i - 1);
    OUTPUTCTL.NPR = 2;
    OUTPUTCTL.TPR.allocate(10);
    OUTPUTCTL.TPR(1) = 10.5;
    OUTPUTCTL.TPR(2) = 365.25;
  }
};

TEST_F(PoroeEcho, WholeSectionsEchoLineForLine) {
  const auto cases = oracle_cases(ORACLE_OUT);
  for (const char* c : {"A", "B"}) {
    SCOPED_TRACE(c);
    restart();
    std::string deck;
    for (const std::string& line : cases.at(std::string("DECK ") + c)) deck += line + "\n";
    test::write_file(dir / "INPUT.DAT", deck);
    grid();
    open_unit(1, "INPUT.DAT", Status::Old);
    open_unit(2, "TEST.ECH", Status::Unknown);
    READPOROE();
    EXPECT_EQ(reader(1).read_title(), "NEXT SECTION");
    EXPECT_EQ(echo(), cases.at(std::string("ECHO ") + c));
  }
}

TEST(PoroeEchoOracle, CommittedOutputIsGfortrans) {
  if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on PATH";
  test::TempDir dir;
  const std::string src = std::string(MRX_SOURCE_DIR) + "/tests/geomech/poroe_oracle.f90";
  const std::string exe = (dir / "oracle").string();
  const std::string out = (dir / "oracle.out").string();
  ASSERT_EQ(std::system(("gfortran -o '" + exe + "' '" + src + "' > /dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system(("'" + exe + "' > '" + out + "'").c_str()), 0);
  EXPECT_EQ(test::read_lines(out), test::read_lines(ORACLE_OUT));
}

}  // namespace
}  // namespace mrx
