// WELL_INDEX_CART on small reservoir sections read by READRS: the completion list, the radial index
// against Peaceman's closed form, the given productivity index, the linear index of the one-dimensional
// and cross-sectional grids, and the refusals. The echo lines are those of gfortran for the same formats.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "input/readrs_fixture.hpp"
#include "support/deck_start.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

using test::comments;
using test::rg;

const std::vector<std::string> VERTICAL_WELL_HEADER = {
    "",
    "",
    "",
    "  THE EQ. WELL RADIUS HAS BEEN CALCULATED BASED ONWELL MODEL #   0  ( 1 = BABU; 2 = PEACEMAN )",
    "  WELL ORIENTATION =   3  ( 1 = WELL PARALLEL TO X-AXIS )",
    "                          ( 2 = WELL PARALLEL TO Y-AXIS )",
    "                          ( 3 = WELL PARALLEL TO Z-AXIS )",
    ""};

/// The sizes stretch of the deck: one DX, DY, DZ for all.
std::string sizes(const std::string& dx, const std::string& dy, const std::string& dz) {
  return rg("0") + rg(dx) + rg("0") + rg(dy) + rg("0") + rg(dz);
}

/// The rock stretch: porosity 0.2, PERMX per block, PERMY and PERMZ as ratios to it.
std::string rock(const std::string& kx, const std::string& ky_ratio, const std::string& kz_ratio) {
  return rg("0 0 0 0 0") + rg("0.2") + rg("0") + rg(kx) + rg("4") + rg(ky_ratio) + rg("4") + rg(kz_ratio);
}

struct WellIndexCart : test::ReadrsRun {
  /// Reads the deck, runs `edit` on what was read, and computes the well indices; returns the exit status.
  int index(const test::Deck& d, const std::function<void()>& edit = {}) {
    test::write_file(dir / "INPUT.DAT", d.text());
    return run_with_stop_handler([&] {
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Replace);
      READRS();
      if (edit) edit();
      WELL_INDEX_CART();
    });
  }
};

TEST_F(WellIndexCart, VerticalWellInASquareIsotropicBlockIsPeacemans) {
  limits();
  test::Deck d;
  d.sizes = sizes("50", "50", "10");
  d.rock = rock("100", "1.0", "0.1");
  ASSERT_EQ(index(d), 0);
  const auto& W = WELLS;
  // Peaceman's radial index 2 pi 0.0063283 k h / ln(r0/rw), r0 = 0.198 dx (SPE J. 18 (1978) 183).
  const double expect = 2 * std::acos(-1.0) * 0.0063283 * 100.0 * 10.0 / std::log(0.198 * 50.0 / 0.25);
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(W.WI(1, p), expect, 1e-4 * expect);
    EXPECT_NEAR(W.REQW(1, p), 0.28 * std::sqrt(2.0) / 2 * 50.0, 1e-6);
    EXPECT_EQ(W.IWCBLK(p, 1), GRID.IBLK(1, 1, p));
    // The block centre across the well: x and y of cell (1, 1).
    EXPECT_EQ(GRID.XGP(W.IWCBLK(p, 1)), 25.0);
    EXPECT_EQ(GRID.YGP(W.IWCBLK(p, 1)), 25.0);
  }
  auto block = VERTICAL_WELL_HEADER;
  block.push_back(
      "  WELL =   1  WELL BLOCK =     1  EQ. WELL RADIUS =  0.9899E+01  CONSTANT PORTION OF PI =  "
      "0.1081E+02");
  block.push_back(
      "  WELL =   1  WELL BLOCK =     2  EQ. WELL RADIUS =  0.9899E+01  CONSTANT PORTION OF PI =  "
      "0.1081E+02");
  test::expect_tail(echo(), block);
}

TEST_F(WellIndexCart, WellAlongXCompletedOverCellsThreeToFive) {
  limits({5, 2, 2, 2, 3, 2});
  test::Deck d;
  d.grid = rg("31 0") + rg("5 2 2");
  // LX = 2: y row 2; LY = 1: layer 1.
  d.wells = rg("1 0") + rg("0.25") + comments() + "2 1 1 3 5\n";
  d.rock = rock("100", "1.0", "0.1");
  ASSERT_EQ(index(d), 0);
  const auto& W = WELLS;
  EXPECT_EQ(W.IWCBLK(1, 1), 0);
  EXPECT_EQ(W.IWCBLK(2, 1), 0);
  // Peaceman across the x axis: d1 = DY 50, d2 = DZ 10, k1 = PERMY 100, k2 = PERMZ 10; L = DX 100.
  const double a = 0.1;
  const double r0 = 0.28 * std::sqrt(2500.0 * std::sqrt(a) + 100.0 * std::sqrt(1 / a)) /
                    (std::pow(a, 0.25) + std::pow(1 / a, 0.25));
  const double wi = std::sqrt(1000.0) * 100.0 / (std::log(r0 / 0.25) * 25.14872);
  for (int p = 3; p <= 5; ++p) {
    SCOPED_TRACE(p);
    const int n = GRID.IBLK(p, 2, 1);
    EXPECT_EQ(W.IWCBLK(p, 1), n);
    EXPECT_NEAR(W.REQW(1, p), r0, 1e-7 * r0);
    EXPECT_NEAR(W.WI(1, p), wi, 1e-7 * wi);
    EXPECT_EQ(GRID.YGP(n), 75.0);
    EXPECT_EQ(GRID.ZGP(n), 5.0);
  }
  const auto lines = echo();
  test::expect_block(lines, {"  WELL ORIENTATION =   1  ( 1 = WELL PARALLEL TO X-AXIS )"});
  test::expect_tail(lines, {"",
                            "  WELL =   1  WELL BLOCK =     3  EQ. WELL RADIUS =  0.3980E+01  CONSTANT "
                            "PORTION OF PI =  0.4544E+02",
                            "  WELL =   1  WELL BLOCK =     4  EQ. WELL RADIUS =  0.3980E+01  CONSTANT "
                            "PORTION OF PI =  0.4544E+02",
                            "  WELL =   1  WELL BLOCK =     5  EQ. WELL RADIUS =  0.3980E+01  CONSTANT "
                            "PORTION OF PI =  0.4544E+02"});
}

TEST_F(WellIndexCart, CompletionTableRowsWithAndWithoutAGivenIndex) {
  limits();
  test::Deck d;
  d.sizes = sizes("100", "50", "10");
  d.rock = rock("100", "0.5", "0.1");
  d.wells =
      rg("1 0") + rg("0.25") + comments() + "1 1 4 1 1\n" + rg("2") + comments() + "1 1 1 1.0\n2 2 2 0.0\n";
  ASSERT_EQ(index(d), 0);
  const auto& W = WELLS;
  // A given index replaces the computed one; its radius is still computed.
  EXPECT_DOUBLE_EQ(W.WI(1, 1), 2.13298654);
  EXPECT_NEAR(W.REQW(1, 1),
              0.28 * std::sqrt(100.0 * 100.0 * std::sqrt(0.5) + 50.0 * 50.0 * std::sqrt(2.0)) /
                  (std::pow(0.5, 0.25) + std::pow(2.0, 0.25)),
              1e-6);
  // The other row is a vertical completion in cell (2,2,2).
  const double r0 = W.REQW(1, 2);
  EXPECT_NEAR(W.WI(1, 2), std::sqrt(100.0 * 50.0) * 10.0 / (std::log(r0 / 0.25) * 25.14872),
              1e-7 * W.WI(1, 2));
  EXPECT_EQ(GRID.XGP(GRID.IBLK(2, 2, 2)), 150.0);
  EXPECT_EQ(GRID.YGP(GRID.IBLK(2, 2, 2)), 75.0);
  // Table wells are not entered in the completion list.
  EXPECT_EQ(W.IWCBLK(1, 1), 0);
  EXPECT_EQ(W.IWCBLK(2, 1), 0);
  test::expect_block(echo(), {"  WELL ORIENTATION =   4  ( 1 = WELL PARALLEL TO X-AXIS )"});
}

TEST_F(WellIndexCart, LinearIndexOfOneDimensionalAndCrossSectionalGrids) {
  struct Case {
    const char* name;
    int IGEOM, NX, NY, NZ;
    std::string location;  ///< LX LY IDIR LZFIRST LZLAST
    int axis;              ///< 1 x, 2 y, 3 z: the flow direction of the index
  };
  const Case CASES[] = {
      {"1-D along y", 11, 1, 2, 1, "1 1 2 1 2", 2},       {"1-D along x", 12, 2, 1, 1, "1 1 1 1 2", 1},
      {"1-D along z", 13, 1, 1, 2, "1 1 3 1 2", 3},       {"y-z cross-section", 22, 1, 2, 2, "1 1 3 1 2", 2},
      {"x-z cross-section", 23, 2, 1, 2, "1 1 3 1 2", 1},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    limits();
    test::Deck d;
    d.grid = rg(std::to_string(c.IGEOM) + " 0") +
             rg(std::to_string(c.NX) + " " + std::to_string(c.NY) + " " + std::to_string(c.NZ));
    d.wells = rg("1 0") + rg("0.25") + comments() + c.location + "\n";
    d.sizes = sizes("100", "50", "10");
    d.rock = rock("200", "0.5", "0.1");
    ASSERT_EQ(index(d), 0);
    const double area_over_length[4] = {0, 50.0 * 10.0 / 100.0, 100.0 * 10.0 / 50.0, 100.0 * 50.0 / 10.0};
    const double k[4] = {0, 200.0, 100.0, 20.0};
    for (int p = 1; p <= 2; ++p)
      EXPECT_NEAR(WELLS.WI(1, p), area_over_length[c.axis] * k[c.axis] / 79.01822, 1e-7 * WELLS.WI(1, p))
          << p;
    EXPECT_EQ(WELLS.REQW(1, 1), 0.0);
    for (const auto& line : echo()) EXPECT_EQ(line.find("EQ. WELL RADIUS"), std::string::npos) << line;
  }
  // On a cross-section a table row's given index is not used.
  limits();
  test::Deck d;
  d.grid = rg("23 0") + rg("2 1 2");
  d.sizes = sizes("100", "50", "10");
  d.rock = rock("200", "0.5", "0.1");
  d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 4 1 1\n" + rg("1") + comments() + "2 1 2 1.0\n";
  ASSERT_EQ(index(d), 0);
  EXPECT_NEAR(WELLS.WI(1, 1), 50.0 * 10.0 * 200.0 / (79.01822 * 100.0), 1e-6);
}

TEST_F(WellIndexCart, ZeroPermeabilityAcrossTheWellGivesNoIndex) {
  // The deck reader raises permeabilities to its floor; a zero can only come from elsewhere.
  limits();
  test::Deck d;
  ASSERT_EQ(index(d, [] { GRID.PERMY(GRID.IBLK(1, 1, 1)) = 0.0; }), 0);
  EXPECT_EQ(WELLS.WI(1, 1), 0.0);
  EXPECT_EQ(WELLS.REQW(1, 1), 0.0);
  EXPECT_GT(WELLS.WI(1, 2), 0.0);
  test::expect_tail(echo(), {"  WELL =   1  WELL BLOCK =     1  EQ. WELL RADIUS =  0.0000E+00  CONSTANT "
                             "PORTION OF PI =  0.0000E+00",
                             "  WELL =   1  WELL BLOCK =     2  EQ. WELL RADIUS =  0.1565E+02  CONSTANT "
                             "PORTION OF PI =  0.9612E+01"});
}

TEST_F(WellIndexCart, RadiiTheIndexCannotUseStopTheRun) {
  const std::string HEAD = " ***** ERROR *****";
  const std::string DUE_TO = " PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_CART DUE TO";
  struct Case {
    const char* name;
    std::string grid, sizes, rw;
    std::vector<std::string> tail;
  };
  const std::string square = sizes("50", "50", "10");
  // The variable-width option reads one y width per x column.
  const std::string widths = rg("0") + rg("100") + rg("1") + rg("50 50") + rg("0") + rg("10");
  const Case CASES[] = {
      {"no well radius",
       rg("31 0") + rg("2 2 2"),
       square,
       "0.0",
       {HEAD, DUE_TO + " A WELL RADIUS RW NOT ABOVE 0",
        "  WELL =   1  WELL BLOCK =     1  RW =  0.0000E+00"}},
      {"no well radius on a variable-width cross-section",
       rg("23 1") + rg("2 1 2"),
       widths,
       "0.0",
       {HEAD, DUE_TO + " A WELL RADIUS RW NOT ABOVE 0",
        "  WELL =   1  WELL BLOCK =     1  RW =  0.0000E+00"}},
      {"a well radius above the equivalent radius",
       rg("31 0") + rg("2 2 2"),
       square,
       "20.0",
       {HEAD, DUE_TO + " AN EQUIVALENT WELL RADIUS NOT ABOVE THE WELL RADIUS RW",
        "  WELL =   1  WELL BLOCK =     1  RW =  0.2000E+02  EQ. WELL RADIUS =  0.9899E+01"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    limits();
    test::Deck d;
    d.grid = c.grid;
    d.sizes = c.sizes;
    d.wells = rg("1 0") + rg(c.rw) + comments() + "1 1 3 1 2\n";
    EXPECT_NE(index(d), 0);
    test::expect_tail(echo(), c.tail);
  }
  // Without the variable-width option a cross-section needs no well radius.
  limits();
  test::Deck d;
  d.grid = rg("23 0") + rg("2 1 2");
  d.wells = rg("1 0") + rg("0.0") + comments() + "1 1 3 1 2\n";
  EXPECT_EQ(index(d), 0);
}

}  // namespace
}  // namespace mrx
