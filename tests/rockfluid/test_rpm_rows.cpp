// The rows of the relative-permeability monitor file: which requests are written, and the exact row
// layouts of models 1, 2 and 3 (fields laid out by hand from their edit descriptors).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/units.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"

namespace mrx {
namespace {

/// Eight blocks, three phases; block 3 in code 123 at (0.3, 0.4, 0.3) with kr 0.0123456 (water) and
/// 0.25 (oil), gas falling with a reversal label; block 7 water alone with kr 1, gas rising.
struct MonitorRows : test::RockFluidTest {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    grid(8, 1, 1, 3);
    auto& B = BLOCKSTATE;
    saturations(3, {0.3, 0.4, 0.3});
    saturations(7, {1.0, 0.0, 0.0});
    B.IPHIND(3) = 123;
    B.IPHIND(7) = 1;
    B.RELPRM(3, 1) = 0.0123456;
    B.RELPRM(3, 2) = 0.25;
    B.RELPRM(7, 1) = 1.0;
    RELPERM.IHYSTDIR(3, 3) = 0;
    RELPERM.HYSTLABEL(3) = "  XXI-TO-XXD!";
  }
  /// The file after one call of the row writer with the request table `rows` at `time`.
  std::vector<std::string> rows(int IPERM, double time, const std::vector<std::pair<int, int>>& table) {
    open_unit(51, "TEST.RPM");
    RELPERM.IPERM = IPERM;
    RUNCONTROL.TIME = time;
    SIZES.NPRPERMM = int(table.size());
    OUTPUTCTL.IPRPERMG.allocate(SIZES.NPRPERMM);
    OUTPUTCTL.IPRPERMPH.allocate(SIZES.NPRPERMM);
    OUTPUTCTL.NPRPERM = int(table.size());
    for (std::size_t r = 0; r < table.size(); ++r) {
      OUTPUTCTL.IPRPERMG(int(r) + 1) = table[r].first;
      OUTPUTCTL.IPRPERMPH(int(r) + 1) = table[r].second;
    }
    write_rpm_rows();
    close_unit(51);
    return test::read_lines(dir / "TEST.RPM");
  }
};

const std::string C31 =
    "      12.50000        3       1       123      0.30000      0.40000      0.30000          0.01235";
const std::string C32 =
    "      12.50000        3       2       123      0.30000      0.40000      0.30000          0.25000";
const std::string C71 =
    "      12.50000        7       1         1      1.00000      0.00000      0.00000          1.00000";

TEST_F(MonitorRows, CoreyRowsFollowTheTableInOneForwardScan) {
  using Table = std::vector<std::pair<int, int>>;
  EXPECT_EQ(rows(1, 12.5, Table{{3, 1}, {3, 2}, {7, 1}}),
            (std::vector<std::string>{"", C31, "", C32, "", C71}));
  EXPECT_EQ(rows(1, 12.5, Table{{7, 1}, {3, 1}}), (std::vector<std::string>{"", C71}));
  EXPECT_EQ(rows(1, 12.5, Table{{3, 2}, {3, 1}}), (std::vector<std::string>{"", C32}));
  EXPECT_EQ(RELPERM.IRPMROW, 2);
  // From 1000 days on the time does not fit its field.
  EXPECT_EQ(rows(1, 1000.0, Table{{7, 1}}),
            (std::vector<std::string>{"",
                                      "     *********        7       1         1      1.00000      0.00000   "
                                      "   0.00000          1.00000"}));
}

TEST_F(MonitorRows, HysteresisRowsCarryTheGasPathFlagAndTheLabel) {
  using Table = std::vector<std::pair<int, int>>;
  const std::string tail3 =
      "        3       1       123     0.300000     0.400000     0.300000           0.01234560   F"
      "  XXI-TO-XXD!       ";
  const std::string tail7 =
      "        7       1         1     1.000000     0.000000     0.000000           1.00000000   T"
      "                    ";
  EXPECT_EQ(rows(2, 12.5, Table{{3, 1}, {7, 1}}),
            (std::vector<std::string>{"", "        12.50000" + tail3, "", "        12.50000" + tail7}));
  EXPECT_EQ(rows(3, 12.5, Table{{3, 1}, {7, 1}}),
            (std::vector<std::string>{"", "         12.50000" + tail3, "", "         12.50000" + tail7}));
  // Model 4 writes the rows of model 3.
  EXPECT_EQ(rows(4, 12.5, Table{{3, 1}, {7, 1}}),
            (std::vector<std::string>{"", "         12.50000" + tail3, "", "         12.50000" + tail7}));
  EXPECT_EQ(rows(2, 1000.0, Table{{7, 1}}), (std::vector<std::string>{"", "      1000.00000" + tail7}));
}

}  // namespace
}  // namespace mrx
