// A quarter five-spot waterflood on three layers: water injected at a rate into a dead oil (n-hexane and
// n-decane at 3500 psia, far above its bubble point, so oil and water are the only phases) down one
// corner column, oil produced down the opposite corner column at a stock-tank rate with a switch to a
// minimum bottom-hole pressure. The same reservoir, 500 x 500 x 30 ft in three layers of 10 ft, runs on
// hexahedra of grid type 30 (MESH.TXT written here) and on the Cartesian grid 31 (n x n x 3 blocks), at
// 10 and 20 a side. Water breakthrough and the oil recovered at 0.5 and 1.0 pore volume injected agree
// between the two grids within discretisation error, and closer on the finer grids.
//
// Where the unknowns sit: grid 30 keeps them at the mesh vertices, grid 31 at the centres of its blocks.
// The mesh puts its n x n vertices of each level at the centres of the n x n columns of blocks
// (hexahedra of the block size over a square one block shorter a side, three layers of 10 ft: four
// levels of nodes, the top and bottom ones of half thickness), so that both grids hold n x n columns
// and their wells stand down the same two columns, the same distance apart; the mesh's porosity is
// raised by n^2 / (n - 1)^2 so that its pore volume is the Cartesian grid's (checked against its closed
// form). Both runs then inject the same pore volumes in the same days. With the wells at the true
// corners of a mesh tiling the blocks' box instead, the two grids solve problems whose wells lie half
// a block diagonal apart, and the gap between them, already under 0.1 %, no longer falls with the
// blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "runs/grid30_deck.hpp"
#include "support/deck_start.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

constexpr double SIDE = 500.0, HEIGHT = 30.0, POR = 0.2;  // ft, ft, -
constexpr double CF = 5.0e-6, PF = 14.7, P0 = 3500.0;     // 1/psi, psia, psia: the deck's rock and start
constexpr double SWC = 0.2, SOR = 0.2;                    // the deck's connate water and residual oil
// One pore volume of water (at the stock-tank density 3.467 lb-moles/ft3, 1.5e6 ft3 of pores at the
// reference pressure) in 1000 days; the run ends past 1.0 pore volume injected.
constexpr double QWATER = 1.5e6 * 3.467 / 1000.0, END_DAYS = 1080.0;  // lb-moles/d, days
constexpr double MIN_PBH = 3000.0;                                    // psia, the producer's switch

// Buckley-Leverett with the deck's Corey curves (krw 0.3 S^2, kro 0.9 (1 - S)^2 of the normalised
// saturation S) and viscosities (water 0.5 cp, oil 2.0 cp): the tangent from the connate point touches
// the fractional flow at S = 0.655, where fw = 0.827, and a line floods to breakthrough at 0.475 pore
// volume.
constexpr double SHOCK_CUT = 0.827, LINE_BREAKTHROUGH_PV = 0.475;

/// Water breakthrough at the producer: the first time its surface water cut passes 5 %. The connate
/// water is at its residual, so before the front arrives the producer makes only the water the
/// first-order upstream scheme smears ahead of it; the front brings the jump to SHOCK_CUT. A threshold
/// well below that jump and above the smeared toe marks the front.
constexpr double CUT = 0.05;
static_assert(CUT < SHOCK_CUT / 10);

/// The mesh's porosity: POR raised by n^2 / (n - 1)^2, so that its (n - 1)^2 columns of elements hold
/// the pore volume of the n^2 columns of blocks.
std::string mesh_porosity(int n) {
  char por[32];
  std::snprintf(por, sizeof por, "%.12f", POR * n * n / double((n - 1) * (n - 1)));
  return por;
}

/// The fluid, output control and rock-fluid data of the waterflood example on the grid section of grid
/// type igeom, n a side; steps of at most 2 days and 0.05 of saturation. Permeabilities 1000 md
/// across, 0.1 md down: a permeable reservoir keeps the pressure drop between the wells to tens of psi,
/// so that the grids' different well models (a well at a corner node of the mesh, one at a block's
/// centre) move the average pressure, and with it the fluid expanded, too little to show in the
/// recovery (with 100 md, and the wells at the true corners of the box, the two average pressures
/// stayed 160 psi apart at both sizes and the recoveries 0.002). The small vertical permeability keeps
/// the water from slumping: only the lateral spacing is refined here, and four levels of nodes against
/// three layers of blocks resolve a gravity tongue differently (with 10 md down, hexahedra break through
/// 2 % earlier at both sizes).
std::string five_spot_deck(int igeom, int n) {
  const std::string base =
      test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT");
  const std::string head = base.substr(0, base.find("CC   IGEOM: GRID TYPE"));
  const std::string tail = base.substr(base.find("CC   CW(1/PSI)  PW(PSIA)  DENSWS"));
  const std::string N = std::to_string(n);
  const std::string rock =
      "CC\nCC   KPERMX\nCC\n     0\nCC\nCC   PERMX\nCC\n 1000.0\nCC\nCC   KPERMY\nCC\n     0\nCC\nCC   "
      "PERMY\nCC\n"
      " 1000.0\nCC\nCC   KPERMZ\nCC\n     0\nCC\nCC   PERMZ\nCC\n    0.1\n";
  const int level = n * n;  // vertices of one level of the mesh
  std::string grid;
  if (igeom == 30) {
    // Completion nodes down the corner columns: vertex (0, 0, k) is 1 + k level, (n - 1, n - 1, k) is
    // level + k level.
    std::string injector, producer, cf;
    for (int k = 0; k <= 3; ++k) {
      injector += " " + std::to_string(1 + k * level);
      producer += " " + std::to_string(level + k * level);
    }
    for (int v = 1; v <= 4 * level; ++v) cf += v % 10 == 0 ? " 5.0E-6\n" : " 5.0E-6";
    grid =
        "CC   IGEOM INUG\nCC\n    30     0\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  "
        "0.25\n"
        "CC\nCC   LZLAST\nCC\n     4     4\nCC\nCC   IWCV OF EACH WELL\nCC\n" +
        injector + "\n" + producer + "\nCC\nCC   KPOR\nCC\n     0\nCC\nCC   POR\nCC\n  " + mesh_porosity(n) +
        "\n" + rock;
    for (const char* c : {"XY", "XZ", "YX", "YZ", "ZX", "ZY"})
      grid += std::string("CC\nCC   MPERM") + c + "\nCC\n     0\nCC\nCC   PERM" + c + "\nCC\n    0.0\n";
    grid += "CC\nCC   CF(1..NBM) PF\nCC\n" + cf + " 14.7\nCC\n";
  } else {
    char dx[32];
    std::snprintf(dx, sizeof dx, "%.6f", SIDE / n);
    grid = "CC   IGEOM INUG\nCC\n    31     0\nCC\nCC   NX NY NZ\nCC\n  " + N + "  " + N +
           "  3\nCC\nCC   NW IWMODEL\nCC\n     2     0\nCC\nCC   RW\nCC\n  0.25  0.25\n"
           "CC\nCC   LX LY IDIR LZFIRST LZLAST\nCC\n     1     1     3     1     3\n  " +
           N + "  " + N + "     3     1     3\nCC\nCC   KDX\nCC\n     0\nCC\nCC   DX\nCC\n  " + dx +
           "\nCC\nCC   KDY\nCC\n     0\nCC\nCC   DY\nCC\n  " + dx +
           "\nCC\nCC   KDZ\nCC\n     0\nCC\nCC   DZ\nCC\n  10.0\nCC\nCC   MD\nCC\n     0\nCC\nCC   D\nCC\n "
           "5005.0\n"
           "CC\nCC   KPOR INTG ITMULT IZONE IACTNUM\nCC\n     0     0     0     0     0\nCC\nCC   POR\nCC\n  "
           "0.20\n" +
           rock + "CC\nCC   MCF\nCC\n     0\nCC\nCC   CF\nCC\n  5.0E-6\nCC\nCC   PF\nCC\n   14.7\nCC\n";
  }
  // Grid 30 is given its vertex count and four completions a well; the banded solve of grid 31 needs
  // MAXNZM at its band width 2 n 3 + 1, the mesh's rows up to 27 entries.
  const std::string dims =
      igeom == 30 ? "  " + N + "  " + N +
                        "    3    3    2    0    2    1      1        0\nCC\nCC   IGEOM NBM\n    30  " +
                        std::to_string(4 * level) + "\n"
                  : "  " + N + "  " + N + "    3    3    2    0    2    1      0        0\n";
  const std::string limits = "    " + std::to_string(igeom == 30 ? 27 : 6 * n + 1) +
                             "      10    10    10    4000    1       1000\n" +
                             (igeom == 30 ? "CC\nCC   NLAYM\n     4\n" : "");
  char qw[32];
  std::snprintf(qw, sizeof qw, "%.3f", QWATER);
  const std::string end = std::to_string(int(END_DAYS)) + ".0";
  // The producer opens at 400 STB/d, more than the injection replaces (about 270 reservoir barrels a
  // day): the pressure falls from 3500 psia and within days the producer holds MIN_PBH, producing from
  // then on what the injection drives to it.
  return test::edited(
      head + grid + tail,
      {{"    100    1    1    3    2    0    2    1      0        0\n", dims},
       {"      7      10    10    10    2000    1       1000\n", limits},
       {"WATERFLOOD OF A DEAD OIL ALONG A LINE OF 100 BLOCKS", "QUARTER FIVE-SPOT WATERFLOOD OF A DEAD OIL"},
       {"   200.0  1  1  0  0  0  0  1\n", "  " + end + "  1  1  0  0  0  0  1\n"},
       {"   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   100.0  1  0  0  0\n   200.0  1  0  0  0\n",
        "   0\n"},
       {"     1     1     1    1.0\n",
        igeom == 30 ? "     1     1     1    1.0\n" : "     2     1     1    1.0\n"},
       {"  200.0    0.1    2    0.0    0.0\n", " " + end + "    0.1    2    0.0    0.0\n"},
       {"   140.0    1.0    0    1    6000.0\n", "  " + std::string(qw) + "    1.0    0    1    9000.0\n"},
       {"    2   -2\n", "    2   -4\n"},
       {"    1.0   0.01   0.02   0.10   0.01   0.50\n", "    2.0   0.01   0.05   0.10   0.01   0.50\n"},
       {"CC   PBH(PSIA)\nCC\n  3500.0\n",
        "CC   OIL RATE(STB/D) ISWITCH MIN. PBH(PSIA)\nCC\n  -400.0    1    3000.0\n"}});
}

/// The value of y at x on the polyline through (xs[i], ys[i]), i = 1.., xs rising; NaN outside it.
double at(double x, const std::vector<double>& xs, const std::vector<double>& ys) {
  for (std::size_t i = 2; i < xs.size(); ++i)
    if (xs[i - 1] <= x && x <= xs[i])
      return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
  return std::nan("");
}

/// What the comparison takes of a run: breakthrough (days and pore volumes injected) and the oil
/// recovered (hydrocarbon moles produced over those in place at the start: the dead oil is produced
/// at its own composition, so moles and stock-tank barrels give the same fraction).
struct Flood {
  double breakthrough = std::nan(""), breakthrough_pv = std::nan("");
  double recovery_half = std::nan(""), recovery_one = std::nan("");
};

/// Runs the five-spot of grid type igeom, n a side, in the working directory dir (a fresh process
/// state) and checks the run: a normal end at END_DAYS, the per-component molar balance, the pore
/// volume, no gas anywhere and the average pressure never below the producer's limit. The history
/// holds one record a step.
Flood run_five_spot(const std::filesystem::path& dir, int igeom, int n) {
  test::write_file(dir / "INPUT.DAT", five_spot_deck(igeom, n));
  if (igeom == 30) {
    const double side = SIDE * (n - 1) / n;  // between the centres of the outer columns of blocks
    test::write_file(dir / "MESH.TXT", test::solid_text(test::hex_mesh(n - 1, n - 1, 3, side, side, HEIGHT)));
  }
  test::run_in_process_to_end(END_DAYS);
  if (testing::Test::HasFatalFailure()) return {};
  test::expect_molar_balance_closes();

  const double pv = POR * SIDE * SIDE * HEIGHT * (1.0 + CF * (P0 - PF));
  EXPECT_NEAR(BALANCE.PVINIT, pv, 1e-6 * pv);
  for (int b = 1; b <= GRID.NB; ++b) EXPECT_EQ(BLOCKSTATE.SAT(b, 3), 0.0) << b;
  EXPECT_EQ(WELLS.IWTYPE(2), -2) << "the producer switched to its minimum bottom-hole pressure";

  const auto& O = OUTPUTCTL;
  const int N = O.NHIST;
  EXPECT_LT(N, SIZES.NHSM);
  double in_place = 0.0;
  for (int k = 1; k <= COMPONENTS.NC; ++k) in_place += BALANCE.CUMORIG(k);
  // Per record: time, pore volumes injected, recovery; the step's surface water cut at the step's middle.
  std::vector<double> time(N + 1, 0.0), pvi(N + 1, 0.0), recovery(N + 1, 0.0), mid(N + 1, 0.0),
      cut(N + 1, 0.0);
  double water = 0.0, oil = 0.0;  // STB produced up to the record before
  for (int r = 1; r <= N; ++r) {
    time[r] = O.HTIME(1, r);
    pvi[r] = O.HTIME(3, r);
    double produced = 0.0;
    for (int k = 1; k <= COMPONENTS.NC; ++k) produced += std::abs(O.HCUMPRO(k, r));
    recovery[r] = produced / in_place;
    const double w = std::abs(O.HWCUMPRO(r)), o = std::abs(O.HCUMPPH(2, r));
    cut[r] = (w - water) / std::max(1e-300, (w - water) + (o - oil));
    mid[r] = time[r] - 0.5 * O.HTIME(2, r);
    water = w, oil = o;
    EXPECT_GT(O.HPAVG(r), MIN_PBH) << r;
  }
  Flood f;
  for (int r = 2; r <= N; ++r)
    if (cut[r] > CUT) {
      const double s = (CUT - cut[r - 1]) / (cut[r] - cut[r - 1]);
      f.breakthrough = mid[r - 1] + s * (mid[r] - mid[r - 1]);
      f.breakthrough_pv = at(f.breakthrough, time, pvi);
      break;
    }
  f.recovery_half = at(0.5, pvi, recovery);
  f.recovery_one = at(1.0, pvi, recovery);
  return f;
}

struct FiveSpotG30 : test::DeckTest {};

TEST_F(FiveSpotG30, HexahedraAndCartesianBlocksAgreeWithinDiscretisationError) {
  const int SIDES[2] = {10, 20};
  Flood hex[2], cart[2];
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(std::to_string(SIDES[i]) + " a side");
    {
      SCOPED_TRACE("hexahedra");
      hex[i] = run_five_spot(dir.path, 30, SIDES[i]);
      if (HasFatalFailure()) return;
    }
    restart();
    {
      SCOPED_TRACE("Cartesian blocks");
      cart[i] = run_five_spot(dir.path, 31, SIDES[i]);
      if (HasFatalFailure()) return;
    }
    restart();
  }

  // Independent bounds on every run. The quarter five-spot sweeps only part of its area by
  // breakthrough: earlier than a line's, but past 0.6 of it (at a front mobility ratio below 1, here
  // 0.69, the areal sweep at breakthrough exceeds 0.7). The oil recovered is at most the oil the
  // injected volume displaced, PVI / (1 - SWC), and at most the movable oil, (1 - SWC - SOR) / (1 - SWC),
  // each plus the oil's expansion from 3500 psia to the producer's 3000 psia (under 1 %).
  for (const Flood* f : {&hex[0], &hex[1], &cart[0], &cart[1]}) {
    EXPECT_LT(f->breakthrough_pv, LINE_BREAKTHROUGH_PV);
    EXPECT_GT(f->breakthrough_pv, 0.6 * LINE_BREAKTHROUGH_PV);
    EXPECT_LT(f->recovery_half, 0.5 / (1.0 - SWC) + 0.01);
    EXPECT_GT(f->recovery_half, f->breakthrough_pv / (1.0 - SWC));
    EXPECT_LT(f->recovery_one, (1.0 - SWC - SOR) / (1.0 - SWC) + 0.01);
    EXPECT_GT(f->recovery_one, f->recovery_half);
  }

  // Within discretisation error: both schemes are first order, so each grid's change from 10 to 20 a
  // side estimates its error at 20 a side, twice that its error at 10. The gap between the grids stays
  // within the smaller of the two grids' estimates at each size; each change is itself small (under 2 %
  // of the value), so the runs are in the range where the estimate holds and a fault of a few percent
  // on one grid cannot hide in a large change. Both grids tend to the same flood, so the gap shrinks
  // from 10 to 20 a side.
  struct Measure {
    const char* name;
    double Flood::*value;
  };
  for (const Measure m : {Measure{"breakthrough (days)", &Flood::breakthrough},
                          Measure{"oil recovered at 0.5 PV", &Flood::recovery_half},
                          Measure{"oil recovered at 1.0 PV", &Flood::recovery_one}}) {
    SCOPED_TRACE(m.name);
    const double h10 = hex[0].*m.value, h20 = hex[1].*m.value, c10 = cart[0].*m.value, c20 = cart[1].*m.value;
    SCOPED_TRACE("hexahedra " + std::to_string(h10) + " / " + std::to_string(h20) + ", Cartesian " +
                 std::to_string(c10) + " / " + std::to_string(c20) + " at 10 / 20 a side");
    const double error20 = std::min(std::abs(h20 - h10), std::abs(c20 - c10));
    EXPECT_LT(std::abs(h20 - h10), 0.02 * std::abs(h20));
    EXPECT_LT(std::abs(c20 - c10), 0.02 * std::abs(c20));
    EXPECT_LE(std::abs(h20 - c20), error20);
    EXPECT_LE(std::abs(h10 - c10), 2.0 * error20);
    EXPECT_LT(std::abs(h20 - c20), std::abs(h10 - c10));
  }
}

}  // namespace
}  // namespace mrx

namespace mrx {
namespace {

// The well-to-well pressure drop of single-phase flow in the quarter five-spot on hexahedra with the
// wells at the true corners of the mesh, against the five-spot's closed form (Muskat):
//   dp = q mu / (pi k h) (ln(d / rw) - 0.619),
// q the rate of a whole well (four times the corner well's), d the distance between the wells. The
// reservoir holds oil at its residual saturation (water 0.8, oil 0.2 = SOR), so only water moves, at the
// end-point relative permeability 0.3; 100 md across, the producer at 3500 psia. A corner node drains a
// quarter of the circle round its well: with the full-circle index the drop came out 772 psi against
// 1214 psi; the discrete solution on 9 x 9 columns of elements gives 1156 psi, 4.8 % below it.
TEST_F(FiveSpotG30, SinglePhaseDropBetweenCornerWellsFollowsTheFiveSpotClosedForm) {
  const int n = 10;
  std::string deck = test::edited(
      five_spot_deck(30, n),
      {{"CC   INITIAL WATER SATURATION\nCC\n   0.20\n", "CC   INITIAL WATER SATURATION\nCC\n   0.80\n"},
       {"    2   -4\n", "    2   -2\n"},
       {"CC   OIL RATE(STB/D) ISWITCH MIN. PBH(PSIA)\nCC\n  -400.0    1    3000.0\n",
        "CC   PBH(PSIA)\nCC\n  3500.0\n"},
       {"CC   PERMX\nCC\n 1000.0\n", "CC   PERMX\nCC\n  100.0\n"},
       {"CC   PERMY\nCC\n 1000.0\n", "CC   PERMY\nCC\n  100.0\n"}});
  test::write_file(dir.path / "INPUT.DAT", deck);
  test::write_file(dir.path / "MESH.TXT",
                   test::solid_text(test::hex_mesh(n - 1, n - 1, 3, SIDE, SIDE, HEIGHT)));
  test::run_in_process_to_end(END_DAYS);
  if (HasFatalFailure()) return;
  const auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  ASSERT_EQ(W.IWTYPE(2), -2);
  for (int b = 1; b <= GRID.NB; ++b) ASSERT_LE(B.SAT(b, 2), SOR) << "oil moved in block " << b;
  // Water at the reservoir's molar density (the injector's top node), mu 0.5 cp, k 100 md x 0.3.
  const double q = 4.0 * QWATER / B.DENM(1, 1);  // ft3/d
  const double k = 100.0 * 0.3, mu = 0.5, rw = 0.25, d = SIDE * std::sqrt(2.0);
  const double PI = std::acos(-1.0), DARCY = 0.006328;  // ft3/d per (md ft / cp) psi
  const double closed = q * mu / (PI * DARCY * k * HEIGHT) * (std::log(d / rw) - 0.619);
  const double drop = W.PWCLEQ(1, 1) - W.PWCLEQ(2, 1);
  EXPECT_NEAR(drop, closed, 0.06 * closed);
}

}  // namespace
}  // namespace mrx
