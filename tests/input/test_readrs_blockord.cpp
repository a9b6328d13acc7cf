// READRS_BLOCKORD, the block-order build of the reservoir reader: one reservoir written in natural
// order and in block order is read to the same data by the two builds; the records that only the block
// order decides (per-column depths, dips, widths, the rock files and floors, the solver precision); and
// the rock-fluid records, read to the same data with the rows each build echoes its own way.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/sp.hpp"
#include "input/readrs_fixture.hpp"
#include "support/cell_order.hpp"

namespace mrx {
namespace {

using test::comments;
using test::Deck;
using test::rg;

/// A value that reads back to the same double.
std::string num(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.17g", v);
  return s;
}

/// Values five a line, without a line end after the last.
std::string lines_of(const std::vector<double>& v) {
  std::string s;
  for (std::size_t n = 0; n < v.size(); ++n) s += (n == 0 ? "" : n % 5 == 0 ? "\n" : " ") + num(v[n]);
  return s;
}

// The reservoir of the paired decks: 3 x 2 x 2 cells, cell (I, J, K) with the tag 100 I + 10 J + K.
constexpr int NX = 3, NY = 2, NZ = 2, NB = NX * NY * NZ;
double tag(int I, int J, int K) {
  return 100.0 * I + 10.0 * J + K;
}

/// f of every cell, I fastest (natural order) or J fastest, then K, then I (block order).
std::string cell_list(bool block, const std::function<double(int, int, int)>& f) {
  return lines_of(test::cells_in_order(block, NX, NY, NZ, f));
}

/// f of every column (I, J), I fastest (natural order) or J fastest (block order).
std::string column_list(bool block, const std::function<double(int, int)>& f) {
  std::vector<double> v;
  for (int a = 1; a <= (block ? NX : NY); ++a)
    for (int b = 1; b <= (block ? NY : NX); ++b) v.push_back(block ? f(a, b) : f(b, a));
  return lines_of(v);
}

/// One paired deck: its depth form, porosity form and relative-permeability sets.
struct PairCase {
  const char* name;
  int MD, KPOR, NP, ICAP, IRPERM;
  std::function<double(int, int, int)> depth;  ///< the depth of each cell, where a closed form is simple
};

// Layer centres with DZ 10 and 20: the second lies (10 + 20) / 2 = 15 ft below the first.
double layer_step(int K) {
  return K == 1 ? 0.0 : 15.0;
}
double top(int I, int J) {
  return 5000.0 + 100.0 * I + 10.0 * J;
}

/// Writes the deck of the reservoir in one order, with its data files; the lists that hold one value
/// per block whatever the order (the rock compressibility) are written the same.
struct PairedDeck {
  const PairCase& c;
  bool block;
  test::TempDir& dir;

  std::string cells(const std::function<double(int, int, int)>& f) const { return cell_list(block, f); }
  void file(const std::string& name, const std::string& values) const {
    test::write_file(dir / name, "HEADER OF " + name + " 1 2 3\n" + values + "\n");
  }

  /// Value of array m of parameter set s in cell (I, J, K) (the per-block forms), or in layer K (the
  /// per-layer form), or everywhere (the one-record form).
  static double param(int s, int m, int I, int J, int K, int IRPERM) {
    const double base = 10.0 * s + m;
    const double v = IRPERM >= 2 ? base + tag(I, J, K) / 1000.0 : IRPERM == 1 ? base + K / 10.0 : base;
    // The first four sets hold the residual saturations and end points of the Corey-type models:
    // fractions, each pair of residuals leaving a mobile range.
    return s < 4 ? v / 100.0 : v;
  }

  /// The parameter sets S W, [S C], P W, [P C], E W, [E C] in the form IRPERM, as a deck text.
  std::string corey_sets() const {
    const bool four = c.NP > 3;
    const int k[3] = {four ? 6 : 4, four ? 4 : 3, four ? 6 : 4};
    const char* files[3][2] = {{"SRW", "SRC"}, {"PRW", "PRC"}, {"EW", "EC"}};
    std::string text;
    for (int q = 0; q < 3; ++q)
      for (int h = 0; h < (c.ICAP != 0 ? 2 : 1); ++h) {
        const int s = 2 * q + h;
        auto record = [&](int K) {
          std::string r;
          for (int m = 0; m < k[q]; ++m) r += num(param(s, m, 1, 1, K, c.IRPERM)) + " ";
          return r;
        };
        std::string lists;
        for (int m = 0; m < k[q]; ++m)
          lists += (c.IRPERM == 3 ? "HEADER\n" : "TITLE OF THE ARRAY\n") +
                   cells([&](int I, int J, int K) { return param(s, m, I, J, K, c.IRPERM); }) + "\n";
        if (c.IRPERM == 0) text += rg(record(1));
        if (c.IRPERM == 1) text += comments() + record(1) + "\n" + record(2) + "\n";
        if (c.IRPERM == 2) text += comments() + lists;
        if (c.IRPERM == 3) test::write_file(dir / files[q][h], lists);
      }
    return text;
  }

  std::string text() const {
    Deck d;
    d.grid = rg("31 0") + rg("3 2 2");
    // A completion-table well, then a vertical well.
    d.wells = rg("2 1") + rg("0.25 0.3") + comments() + "1 1 4 0 0\n" + rg("2") + comments() +
              "2 1 1 1.5\n3 2 2 0.75\n" + comments() + "3 2 3 1 2\n";
    d.sizes = rg("1") + rg("100 200 300") + rg("0") + rg("50") + rg("1") + rg("10 20");
    auto depth = [](int I, int J, int K) { return 5000.0 + tag(I, J, K); };
    switch (c.MD) {
      case 0:
        d.depths = rg("0") + rg("5000");
        break;
      case 1:
        d.depths = rg("1") + rg(cells(depth));
        break;
      case 2:
        d.depths = rg("2") + rg("5000 30 20");
        break;
      case 3:
        d.depths = rg("3") + rg(column_list(block, top));
        break;
      case 4:
        d.depths = rg("4"), file("DEPTH", cells(depth));
        break;
      case 5:
        d.depths = rg("5"), file("DEPTH", column_list(block, top));
        break;
    }
    const auto por = [](int I, int J, int K) { return tag(I, J, K) / 1000.0; };
    d.rock = rg(std::to_string(c.KPOR) + " 1 1 1 0") + (c.KPOR == 1 ? rg(cells(por)) : "") + rg("3") +
             rg("1") + rg(cells([](int I, int J, int K) { return tag(I, J, K) / 2.0; })) + rg("4") +
             rg("0.1");
    if (c.KPOR == 3) file("POR", cells(por));
    file("MNTG", cells([](int I, int J, int K) { return tag(I, J, K) / 400.0; }));
    file("MULTX", cells([](int I, int J, int K) { return tag(I, J, K) / 100.0; }));
    file("MULTY", cells([](int I, int J, int K) { return tag(I, J, K) / 10.0; }));
    file("MULTZ", cells(tag));
    file("PERMX", cells(tag));
    // One row of each kind: halve a porosity box, replace, add to and double permeabilities, set water.
    d.zones = rg("1 1 1 1 1") + rg("1") + comments() + "1 2 1 1 1 2 2 0.5\n" + rg("1") + comments() +
              "2 3 2 2 1 1 1 77.0\n" + rg("1") + comments() + "1 1 1 2 2 2 3 5.0\n" + rg("1") + comments() +
              "3 3 1 2 1 2 2 2.0\n" + rg("1") + comments() + "1 3 1 2 1 1 1 0.3\n";
    // The compressibility of block n is n 1e-6 in both orders.
    std::vector<double> cf;
    for (int n = 1; n <= NB; ++n) cf.push_back(n * 1e-6);
    d.water = rg("1") + rg(lines_of(cf)) + rg("14.7") + rg("3e-6 14.7 3.467") + rg("18 0.7") + rg("140") +
              rg("60 14.7") + rg("1") + rg("0") + rg("1 0") + rg("1");
    d.relperm = rg("1 0 " + std::to_string(c.ICAP) + " " + std::to_string(c.IRPERM) + " 0 0");
    if (c.ICAP != 0) d.relperm += rg(c.NP > 3 ? "30 40 50" : "30 40");
    d.relperm += corey_sets();
    if (c.ICAP != 0) d.relperm += rg("1 2 3 4 5 6") + rg(c.NP > 3 ? "7 8 9 10 11 12" : "7 8");
    return d.text();
  }
};

// Every value the reservoir reader writes into the shared groups, flattened.
template <class T, int R>
std::vector<double> flat(const Array<T, R>& a) {
  return {a.begin(), a.end()};
}
template <class T>
requires std::is_arithmetic_v<T> std::vector<double> flat(T x) {
  return {double(x)};
}
#define MEMBER(x) \
  { #x, flat(x) }

using Snapshot = std::map<std::string, std::vector<double>>;

Snapshot written_members() {
  const auto& G = GRID;
  const auto& W = WELLS;
  const auto& RF = ROCKFLUID;
  const auto& D = DISPERSION;
  const auto& S = SOLVER;
  const auto& RP = RELPERM;
  const auto& RC = RUNCONTROL;
  return {MEMBER(SIZES.IACTNUM), MEMBER(RC.IUPSTW), MEMBER(RC.ITC),         MEMBER(RC.ISTART),
          MEMBER(RC.ISTORE),     MEMBER(RC.MDT),    MEMBER(G.IGEOM),        MEMBER(G.INUG),
          MEMBER(G.NX),          MEMBER(G.NY),      MEMBER(G.NZ),           MEMBER(G.KDX),
          MEMBER(G.KDY),         MEMBER(G.KDZ),     MEMBER(G.DX),           MEMBER(G.DY),
          MEMBER(G.DZ),          MEMBER(G.NB),      MEMBER(G.NY1),          MEMBER(G.NYNZ),
          MEMBER(G.NYNZ1),       MEMBER(G.NB1),     MEMBER(G.NBNY),         MEMBER(G.NBNYNZ),
          MEMBER(G.IBLK),        MEMBER(G.DXB),     MEMBER(G.DYB),          MEMBER(G.DZB),
          MEMBER(G.MD),          MEMBER(G.DEPTH),   MEMBER(G.KPOR),         MEMBER(G.ITMULT),
          MEMBER(G.POR),         MEMBER(G.PERMX),   MEMBER(G.PERMY),        MEMBER(G.PERMZ),
          MEMBER(G.KPERMX),      MEMBER(G.KPERMY),  MEMBER(G.KPERMZ),       MEMBER(G.TMULT1),
          MEMBER(G.TMULT2),      MEMBER(G.TMULT3),  MEMBER(G.CF),           MEMBER(G.PF),
          MEMBER(G.TAU),         MEMBER(W.NW),      MEMBER(W.IWMODEL),      MEMBER(W.RW),
          MEMBER(W.LX),          MEMBER(W.LY),      MEMBER(W.IDIR),         MEMBER(W.LZFIRST),
          MEMBER(W.LZLAST),      MEMBER(W.NWCOMPL), MEMBER(W.IWC),          MEMBER(W.JWC),
          MEMBER(W.KWC),         MEMBER(W.PIMULT),  MEMBER(BLOCKSTATE.SAT), MEMBER(EOSOPTS.RTFL),
          MEMBER(RF.CW),         MEMBER(RF.PW),     MEMBER(RF.DENSWS),      MEMBER(RF.MW),
          MEMBER(RF.VISCW),      MEMBER(RF.TEMPF),  MEMBER(RF.TEMPR),       MEMBER(RF.TEMPK),
          MEMBER(RF.RT),         MEMBER(RF.RTINV),  MEMBER(RF.RT2),         MEMBER(RF.RT2INV),
          MEMBER(RF.TFSTD),      MEMBER(RF.PSTD),   MEMBER(RF.TSTDR),       MEMBER(D.MDISP),
          MEMBER(D.DIFFM),       MEMBER(D.ALPHAL),  MEMBER(D.ALPHAT),       MEMBER(D.BETAL),
          MEMBER(D.BETAT),       MEMBER(D.ALMAX),   MEMBER(D.ATMAX),        MEMBER(S.IPRESS),
          MEMBER(S.IPREC),       MEMBER(S.METHSL),  MEMBER(S.OMEGA),        MEMBER(S.ITMAX),
          MEMBER(S.LEVLIT),      MEMBER(S.IDGTS),   MEMBER(S.NS1),          MEMBER(S.NS2),
          MEMBER(S.ZETAIT),      MEMBER(S.SRELPR),  MEMBER(RP.IPERM),       MEMBER(RP.ICPRES),
          MEMBER(RP.ICAP),       MEMBER(RP.IHYST),  MEMBER(RP.IHYSTCODE),   MEMBER(RP.EPC),
          MEMBER(RP.CPC),        MEMBER(RP.RIFTWO), MEMBER(RP.RIFTWG),      MEMBER(RP.RIFTWL),
          MEMBER(RP.S1RW),       MEMBER(RP.S2RW1),  MEMBER(RP.S2RW2),       MEMBER(RP.S3RW),
          MEMBER(RP.S4RW1),      MEMBER(RP.S4RW2),  MEMBER(RP.S1RC),        MEMBER(RP.S2RC1),
          MEMBER(RP.S2RC2),      MEMBER(RP.S3RC),   MEMBER(RP.S4RC1),       MEMBER(RP.S4RC2),
          MEMBER(RP.P1RW),       MEMBER(RP.P2RW),   MEMBER(RP.P3RW),        MEMBER(RP.P4RW),
          MEMBER(RP.P1RC),       MEMBER(RP.P2RC),   MEMBER(RP.P3RC),        MEMBER(RP.P4RC),
          MEMBER(RP.E1W),        MEMBER(RP.E2W1),   MEMBER(RP.E2W2),        MEMBER(RP.E3W),
          MEMBER(RP.E4W1),       MEMBER(RP.E4W2),   MEMBER(RP.E1C),         MEMBER(RP.E2C1),
          MEMBER(RP.E2C2),       MEMBER(RP.E3C),    MEMBER(RP.E4C1),        MEMBER(RP.E4C2),
          MEMBER(RP.T11),        MEMBER(RP.T12),    MEMBER(RP.T211),        MEMBER(RP.T221),
          MEMBER(RP.T212),       MEMBER(RP.T222),   MEMBER(RP.T31),         MEMBER(RP.T32),
          MEMBER(RP.T411),       MEMBER(RP.T421),   MEMBER(RP.T412),        MEMBER(RP.T422),
          MEMBER(RP.T2),         MEMBER(RP.TAU2),   MEMBER(RP.SWMIN),       MEMBER(RP.SWRG),
          MEMBER(RP.SORW),       MEMBER(RP.SORG),   MEMBER(RP.SOR),         MEMBER(RP.SGRMAX),
          MEMBER(RP.CWO1),       MEMBER(RP.CWO4),   MEMBER(RP.CWO5),        MEMBER(RP.CWG1),
          MEMBER(RP.CWG2),       MEMBER(RP.CWG3),   MEMBER(RP.COW1),        MEMBER(RP.COW2),
          MEMBER(RP.COW4),       MEMBER(RP.COW6),   MEMBER(RP.COO1),        MEMBER(RP.COG1),
          MEMBER(RP.CCG1),       MEMBER(RP.CCG2),   MEMBER(RP.BJER3),       MEMBER(RP.EKW),
          MEMBER(RP.EKOCW),      MEMBER(RP.EKGCW),  MEMBER(RP.SRW2P),       MEMBER(RP.SRC2P),
          MEMBER(RP.PRW2P),      MEMBER(RP.PRC2P),  MEMBER(RP.C1W2P),       MEMBER(RP.C1C2P),
          MEMBER(RP.C2W2P),      MEMBER(RP.C2C2P),  MEMBER(RP.SC),          MEMBER(RP.BSR),
          MEMBER(RP.ISR2P),      MEMBER(RP.ISR3P),  MEMBER(RP.IPR3P),       MEMBER(RP.IC13P),
          MEMBER(RP.IC23P),      MEMBER(RP.IPR3PD), MEMBER(RP.IC13PD),      MEMBER(RP.IC23PD),
          MEMBER(RP.PRW3P),      MEMBER(RP.PRC3P),  MEMBER(RP.CW3P),        MEMBER(RP.C1C3P),
          MEMBER(RP.C2W3P),      MEMBER(RP.C2C3P),  MEMBER(RP.IHYSTPH),     MEMBER(RP.SATTOLHYST),
          MEMBER(RP.ILAND),      MEMBER(RP.CLAND),  MEMBER(RP.HYSTA),       MEMBER(RP.HYSTB),
          MEMBER(RP.PR12P3P),    MEMBER(RP.E12P3P), MEMBER(RP.C112P3P),     MEMBER(RP.C212P3P),
          MEMBER(RP.HYSTWET2)};
}

/// Expects the same bits in every value of every member.
void expect_bit_identical(const Snapshot& natural, const Snapshot& block) {
  ASSERT_EQ(natural.size(), block.size());
  for (const auto& [name, a] : natural) {
    const auto& b = block.at(name);
    ASSERT_EQ(a.size(), b.size()) << name;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) {
        ADD_FAILURE() << name << " element " << i << ": natural " << a[i] << ", block order " << b[i];
        break;
      }
  }
}

struct BlockOrderReader : test::ReadrsRun {};

TEST_F(BlockOrderReader, TheSameReservoirInBothOrdersGivesTheSameData) {
  const PairCase CASES[] = {
      {"top depth, porosity list, one record per set", 0, 1, 3, 0, 0,
       [](int, int, int K) { return 5000.0 + layer_step(K); }},
      {"depth list, porosity file, four phases with high sets per layer", 1, 3, 4, 1, 1,
       [](int I, int J, int K) { return 5000.0 + tag(I, J, K); }},
      {"dipping layers, lists of the sets in the deck", 2, 1, 3, 1, 2, nullptr},
      {"top depth per column, four-phase set files", 3, 3, 4, 0, 3,
       [](int I, int J, int K) { return top(I, J) + layer_step(K); }},
      {"depth file, three-phase set files with high sets", 4, 1, 3, 1, 3,
       [](int I, int J, int K) { return 5000.0 + tag(I, J, K); }},
      {"top depth file per column, four-phase lists with high sets", 5, 3, 4, 1, 2,
       [](int I, int J, int K) { return top(I, J) + layer_step(K); }},
  };
  // The rows the two builds echo apart: the completion table (multiplier in F16.6 and in E11.4, after
  // 6X 2(I3 2X) 4X I3 9X I3 9X I3 2X), and the high exponent heading of three phases.
  const std::pair<std::string, std::string> COMPLETIONS[] = {
      {"        1    1        2           1           1          1.500000",
       "        1    1        2           1           1   0.1500E+01"},
      {"        1    2        3           2           2          0.750000",
       "        1    2        3           2           2   0.7500E+00"}};
  const std::pair<std::string, std::string> HIGH_EXPONENTS = {"        E1C      E2C1      E2C2       E3C",
                                                              "        E1C      E2C1      E2C2E3C"};
  for (const PairCase& c : CASES) {
    SCOPED_TRACE(c.name);
    Snapshot data[2];
    std::vector<std::string> echoes[2], files[2];
    for (const bool block : {false, true}) {
      block_order = block;
      limits({NX, NY, NZ, 2, c.NP, 2});
      ASSERT_EQ(run(PairedDeck{c, block, dir}.text()), 0) << (block ? "block order" : "natural order");
      data[block] = written_members();
      echoes[block] = echo();
      files[block] = aux_files;
    }
    expect_bit_identical(data[0], data[1]);
    EXPECT_EQ(files[0], files[1]);

    std::vector<std::pair<std::string, std::string>> expect_apart(std::begin(COMPLETIONS),
                                                                  std::end(COMPLETIONS));
    if (c.NP <= 3 && c.ICAP != 0) {
      // One heading per record: once, per layer, or per block.
      const int headings = c.IRPERM == 0 ? 1 : c.IRPERM == 1 ? NZ : NB;
      for (int h = 0; h < headings; ++h) expect_apart.push_back(HIGH_EXPONENTS);
    }
    ASSERT_EQ(echoes[0].size(), echoes[1].size());
    std::vector<std::pair<std::string, std::string>> apart;
    for (std::size_t i = 0; i < echoes[0].size(); ++i)
      if (echoes[0][i] != echoes[1][i]) apart.emplace_back(echoes[0][i], echoes[1][i]);
    EXPECT_EQ(apart, expect_apart);

    // The block order's own values, outside the zones' boxes.
    for (int I = 1; I <= NX; ++I)
      for (int J = 1; J <= NY; ++J)
        for (int K = 1; K <= NZ; ++K) {
          SCOPED_TRACE(std::to_string(I) + "," + std::to_string(J) + "," + std::to_string(K));
          if (c.depth) {
            EXPECT_EQ(cell(GRID.DEPTH, I, J, K), c.depth(I, J, K));
          }
          EXPECT_EQ(cell(GRID.TMULT1, I, J, K), tag(I, J, K));
          if (I > 1) {
            EXPECT_EQ(cell(GRID.PERMY, I, J, K), tag(I, J, K) / 2.0);
          }
          if (I < 3 && !(J == 2 && K == 1)) {
            EXPECT_EQ(cell(GRID.PERMX, I, J, K), tag(I, J, K));
          }
          if (c.IRPERM >= 2) {
            EXPECT_EQ(cell(RELPERM.E1W, I, J, K), 40.0 + tag(I, J, K) / 1000.0);
          }
        }
  }
}

TEST_F(BlockOrderReader, DepthFormsAndWidthsInBlockOrder) {
  block_order = true;
  // Dip angles are converted with the single-precision value of pi/180.
  const double rad30 = 30.0 * sp(0.017453292);
  struct Case {
    const char* name;
    int NX, NY, NZ;
    std::string grid, sizes, depths;
    std::function<double(int, int, int)> depth;  ///< expected depth of cell (I, J, K)
  };
  const Case CASES[] = {
      // The six column tops are taken (1,1), (1,2), (1,3), (2,1), (2,2), (2,3).
      {"top depth per column, j fastest", 2, 3, 2, rg("31 0") + rg("2 3 2"),
       rg("0") + rg("100") + rg("0") + rg("50") + rg("1") + rg("10 30"), rg("3") + rg("11 12 13 21 22 23"),
       [](int I, int J, int K) { return 10.0 * I + J + (K == 2 ? 20.0 : 0.0); }},
      // With DX 100 and 30 degrees along x each column lies 100 sin 30 (50 ft, to the single-precision
      // angle) below the one before; the second layer (10 + 30) / 2 cos 30 below the first.
      {"dip along x", 3, 2, 2, rg("31 0") + rg("3 2 2"),
       rg("0") + rg("100") + rg("0") + rg("50") + rg("1") + rg("10 30"), rg("2") + rg("1000 30 0"),
       [&](int I, int, int K) {
         return 1000.0 + 100.0 * std::sin(rad30) * (I - 1) + (K == 2 ? 20.0 * std::cos(rad30) : 0.0);
       }},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    limits({c.NX, c.NY, c.NZ, 2, 3, 2});
    Deck d;
    d.grid = c.grid;
    d.sizes = c.sizes;
    d.depths = c.depths;
    ASSERT_EQ(run(d.text()), 0);
    for (int I = 1; I <= c.NX; ++I)
      for (int J = 1; J <= c.NY; ++J)
        for (int K = 1; K <= c.NZ; ++K)
          EXPECT_NEAR(cell(GRID.DEPTH, I, J, K), c.depth(I, J, K), 1e-9) << I << J << K;
  }

  // Variable width: x-z section of 3 columns of 2 layers, widths 10, 20, 30; blocks 1, 2 form column 1.
  limits({3, 1, 2, 2, 3, 2});
  Deck d;
  d.grid = rg("23 1") + rg("3 1 2");
  d.sizes = rg("0") + rg("100") + rg("1") + rg("10 20 30") + rg("0") + rg("10");
  ASSERT_EQ(run(d.text()), 0);
  const double width[] = {10, 10, 20, 20, 30, 30};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(GRID.DYB(n), width[n - 1]) << "block " << n;
}

TEST_F(BlockOrderReader, RockFilesInTheirOrderThenZonesAndFloors) {
  block_order = true;
  // 2 x 1 x 2 blocks: block 1 (1,1,1), 2 (1,1,2), 3 (2,1,1), 4 (2,1,2).
  limits({2, 1, 2, 2, 3, 2});
  auto file = [&](const char* name, const std::string& values) {
    test::write_file(dir / name, std::string("HEADER\n") + values + "\n");
  };
  file("POR", "0.2 0.2 0.01 0.3");
  // Net-to-gross 0.5 on 0.2 gives 0.1; 0.04 on 0.2 gives 0.008, below the floor.
  file("MNTG", "0.5 0.04 1 1");
  file("MULTX", "1 2 3 4");
  file("MULTY", "5 6 7 8");
  file("MULTZ", "9 10 11 12");
  file("PERMX", "50 50 50 5e-5");
  Deck d;
  d.grid = rg("23 0") + rg("2 1 2");
  // PERMY a tenth of PERMX, PERMZ equal to it, both by the ratio form.
  d.rock = rg("3 1 1 1 0") + rg("3") + rg("4") + rg("0.1") + rg("4") + rg("1");
  // Two overlapping x rows multiply column I = 2 by 2 and by 3; z: 50 md - 50 in block 3.
  d.zones = rg("0 1 0 1 0") + rg("2") + comments() + "2 2 1 1 1 2 2 2.0\n2 2 1 1 1 2 2 3.0\n" + rg("1") +
            comments() + "2 2 1 1 1 1 3 -50\n";
  ASSERT_EQ(run(d.text()), 0);
  const std::vector<std::string> files = {"POR", "MNTG", "MULTX", "MULTY", "MULTZ", "PERMX"};
  EXPECT_EQ(aux_files, files);
  struct Expect {
    double por, kx, ky, kz;
  };
  const Expect BLOCKS[] = {
      {0.1, 50, 5, 50},
      {0.01, 1e-5, 1e-5, 1e-5},  // 0.008 is raised to 0.01 and the block made tight
      {0.01, 1e-5, 1e-5, 1e-5},  // a porosity of exactly 0.01 is tight: 300 md and 0 md become 1e-5
      {0.3, 3e-4, 1e-5, 5e-5},   // y: 5e-6 raised; x: 5e-5 times 6
  };
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("block " + std::to_string(n));
    const Expect& e = BLOCKS[n - 1];
    EXPECT_DOUBLE_EQ(GRID.POR(n), e.por);
    EXPECT_DOUBLE_EQ(GRID.PERMX(n), e.kx);
    EXPECT_DOUBLE_EQ(GRID.PERMY(n), e.ky);
    EXPECT_DOUBLE_EQ(GRID.PERMZ(n), e.kz);
    // x multipliers in TMULT3, y in TMULT2, z in TMULT1.
    EXPECT_EQ(GRID.TMULT3(n), n);
    EXPECT_EQ(GRID.TMULT2(n), 4 + n);
    EXPECT_EQ(GRID.TMULT1(n), 8 + n);
  }
  // The ratio forms echo nothing.
  const auto lines = echo();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "      PERMEABILITY IN Y DIRECTION(MD)"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "      PERMEABILITY IN Z DIRECTION(MD)"), 0);
}

TEST_F(BlockOrderReader, EntryClearsTheHysteresisCodeAndTheSolverEchoShowsThePrecision) {
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block ? "block order" : "natural order");
    block_order = block;
    limits();
    RELPERM.IHYSTCODE = 7;
    ASSERT_EQ(run(Deck{}.text()), 0);
    EXPECT_EQ(RELPERM.IHYSTCODE, block ? 0 : 7);
    EXPECT_EQ(SOLVER.SRELPR, std::ldexp(1.0, -52));
    // 6X I5 2(9X I2) 2(4X I7) 2(2X E9.2): ZETAIT 1e-6, then SRELPR 2^-52 = 0.222E-15.
    EXPECT_EQ(echo().back(), "        100          0          0         10         10   0.10E-05   0.22E-15");
  }
}

// The rock-fluid records of the paired decks: the relative-permeability options, then what they select.
struct RockFluidCase {
  const char* name;
  int IPERM, ICAP, IRPERM, IRTYPE, IHYST;
  std::array<int, 3> codes{};   ///< IPR3P IC13P IC23P of the QVKR3P model
  std::array<int, 3> digits{};  ///< IHYSTPH of the hysteresis records
};

/// Writes the relative-permeability section of one case in one order, with its data files. Set s takes
/// the values PairedDeck::param(s, ...), so every array of every set holds values of its own.
struct RockFluidDeck {
  const RockFluidCase& c;
  bool block;
  test::TempDir& dir;
  int next_set = 0;

  std::string cells(const std::function<double(int, int, int)>& f) const { return cell_list(block, f); }

  /// A set of k per-block arrays in the form IRPERM, with the BSR switches ISR2P 1 and ISR3P 2 when
  /// `switches`: deck text, the file written for the file form. The values are scaled by `scale` (the
  /// three-phase end points, fractions, take 1/1000).
  std::string set(int k, const std::string& file, bool switches = false, double scale = 1.0) {
    const int s = next_set++;
    const int form = c.IRPERM;
    auto record = [&](int K) {
      std::string r;
      for (int m = 0; m < k; ++m) r += num(scale * PairedDeck::param(s, m, 1, 1, K, form)) + " ";
      return r + (switches ? "1 2" : "");
    };
    std::string lists;
    for (int m = 0; m < k; ++m)
      lists += (form == 3 ? "HEADER\n" : "TITLE OF THE ARRAY\n") +
               cells([&](int I, int J, int K) { return scale * PairedDeck::param(s, m, I, J, K, form); }) +
               "\n";
    const std::string after = switches ? "ISR2P\n1\nISR3P\n2\n" : "";
    if (form == 0) return rg(record(1));
    if (form == 1) return comments() + record(1) + "\n" + record(2) + "\n";
    if (form == 2) return comments() + lists + after;
    // The file form: the block order takes the switches from the file, the natural order from the deck.
    test::write_file(dir / file, lists + (block ? after : ""));
    return block ? "" : after;
  }

  std::string qvkr3p() {
    const char* natural[8] = {"SRW", "SRC", "PR0W", "PR0C", "C1W", "C1C", "C2W", "C2C"};
    const char* blockord[8] = {"SRW2P", "SRC2P", "PRW2P", "PRC2P", "C1W", "C1C", "C2W", "C2C"};
    std::string t;
    for (int q = 0; q < 8; ++q)
      if (q % 2 == 0 || c.ICAP != 0) t += set(6, block ? blockord[q] : natural[q]);
    t += rg("0.1 0.2 0.3") + set(3, "BSR", true);
    t += rg(std::to_string(c.codes[0]) + " " + std::to_string(c.codes[1]) + " " + std::to_string(c.codes[2]));
    const char* family[3] = {"PR3P", "C13P", "C23P"};
    const char* phase[3] = {"WATER", "OIL", "GAS"};
    for (int f = 0; f < 3; ++f)
      for (int p = 0; p < 3; ++p) {
        const int digit = p == 0 ? c.codes[f] / 100 : p == 1 ? c.codes[f] / 10 % 10 : c.codes[f] % 10;
        if (digit != 1) continue;
        const double scale = f == 0 ? 1e-3 : 1.0;
        t += set(1, std::string(family[f]) + phase[p] + "LOW", false, scale);
        if (c.ICAP != 0) t += set(1, std::string(family[f]) + phase[p] + "HIGH", false, scale);
      }
    if (c.ICAP != 0) t += rg("0.26 1 2 3 4 5");
    return t;
  }

  std::string hysteresis() {
    const auto& h = c.digits;
    std::string t = rg(std::to_string(h[0]) + " " + std::to_string(h[1]) + " " + std::to_string(h[2]));
    t += rg("0.002 1") + set(3, "CLAND") + rg("1.5 2.5 3.5");
    if (h[0] == 4 || h[1] == 4 || h[2] == 3 || h[2] == 4) t += rg("0.5 0.6 0.7");
    if (h[0] == 3) t += c.IPERM <= 5 ? rg("0.8 2.5") : c.IPERM == 7 ? rg("0.8 1.5 2.5") : comments();
    if (h[1] == 2) t += rg("0.35");
    if (c.IPERM != 7) t += rg("0.11 0.22 0.33");
    return t;
  }

  std::string regions() {
    test::write_file(dir / "PVTNUM",
                     "HEADER\n" + cells([](int I, int J, int K) { return 1 + (I + J + K) % 2; }) + "\n");
    std::string t = rg("2");
    const int k[3] = {6, 4, 6};
    for (int q = 0; q < 3; ++q)
      for (int hset = 0; hset < (c.ICAP != 0 ? 2 : 1); ++hset) {
        t += comments();
        for (int r = 1; r <= 2; ++r) {
          for (int m = 0; m < k[q]; ++m) t += num(0.01 * (10 * q + 5 * hset + m + r)) + " ";
          t += "\n";
        }
      }
    return t;
  }

  std::string text() {
    Deck d;
    d.grid = rg("31 0") + rg("3 2 2");
    d.relperm = rg(std::to_string(c.IPERM) + " 0 " + std::to_string(c.ICAP) + " " + std::to_string(c.IRPERM) +
                   " " + std::to_string(c.IRTYPE) + " " + std::to_string(c.IHYST));
    if (c.ICAP != 0) d.relperm += rg("30 40");
    if (c.IRTYPE == 1 && c.IPERM != 8) {
      d.relperm += regions();
      return d.text();
    }
    if (c.IPERM == 6) {
      // Record 4: the block order reads two values of the line; the natural order three, BJER3 0.
      // The first record holds the saturation end points, fractions.
      d.relperm += rg("0.1 0.2 0.3 0.4 0.5 0.6") + rg("7 8 9 10 11 12") + rg("13 14 15 16 17 18") +
                   rg(block ? "0.5 0.7 0.9" : "0.5 0.7 0") + rg("19 20 21");
      if (c.ICAP != 0) d.relperm += rg("1 2 3 4 5 6") + rg("7 8");
    }
    if (c.IPERM == 7) d.relperm += qvkr3p();
    if (c.IHYST >= 1) d.relperm += hysteresis();
    if (c.IRTYPE == 1) d.relperm += regions();
    return d.text();
  }
};

TEST_F(BlockOrderReader, TheSameRockFluidRecordsInBothOrdersGiveTheSameData) {
  const RockFluidCase CASES[] = {
      {"Jerauld", 6, 0, 0, 0, 0},
      {"Jerauld with trapping numbers", 6, 2, 0, 0, 0},
      {"QVKR3P one record", 7, 1, 0, 0, 0, {101, 0, 10}},
      {"QVKR3P per layer", 7, 1, 1, 0, 0, {101, 0, 10}},
      {"QVKR3P lists", 7, 0, 2, 0, 0, {101, 0, 10}},
      {"QVKR3P files", 7, 1, 3, 0, 0, {101, 0, 10}},
      {"QVKR3P all eighteen files", 7, 1, 3, 0, 0, {111, 111, 111}},
      {"hysteresis 324, one record", 8, 0, 0, 0, 1, {}, {3, 2, 4}},
      {"hysteresis 311, per layer", 8, 0, 1, 0, 1, {}, {3, 1, 1}},
      {"hysteresis 324, lists", 8, 0, 2, 0, 1, {}, {3, 2, 4}},
      {"hysteresis 311 after QVKR3P, files", 7, 1, 3, 0, 1, {0, 1, 0}, {3, 1, 1}},
      {"two regions", 2, 1, 0, 1, 0},
      {"model 8: hysteresis, then regions", 8, 0, 0, 1, 1, {}, {3, 2, 4}},
  };
  for (const RockFluidCase& c : CASES) {
    SCOPED_TRACE(c.name);
    Snapshot data[2];
    std::vector<std::string> echoes[2], files[2];
    for (const bool block : {false, true}) {
      block_order = block;
      limits({NX, NY, NZ, 2, 3, 2});
      RockFluidDeck deck{c, block, dir};
      ASSERT_EQ(run(deck.text()), 0) << (block ? "block order" : "natural order");
      data[block] = written_members();
      echoes[block] = echo();
      files[block] = aux_files;
    }
    expect_bit_identical(data[0], data[1]);

    // The files, in the order the units were taken: the QVKR3P two-phase sets have names of their own.
    std::vector<std::string> renamed = files[0];
    const std::map<std::string, std::string> NAMES = {
        {"SRW", "SRW2P"}, {"SRC", "SRC2P"}, {"PR0W", "PRW2P"}, {"PR0C", "PRC2P"}};
    for (auto& f : renamed)
      if (NAMES.count(f)) f = NAMES.at(f);
    EXPECT_EQ(files[1], renamed);

    // The rows echoed apart, written from the two builds' layouts.
    std::vector<std::pair<std::string, std::string>> expect_apart;
    if (c.IPERM == 6) {
      expect_apart.emplace_back("  ----JERALD MODEL WAS CHOSEN----", "  ----JERALD MODEL IS CHOSEN----");
      // 1X 3(1X E9.2) with BJER3 0, and the two values alone.
      expect_apart.emplace_back("   0.50E+00  0.70E+00  0.00E+00", "   0.50E+00  0.70E+00");
    }
    if (c.IHYST >= 1) {
      // 9X 3(I3 8X) and 9X I1 12X I1 14X I1.
      const auto& h = c.digits;
      expect_apart.emplace_back(std::string(9, ' ') + "  " + std::to_string(h[0]) + std::string(10, ' ') +
                                    std::to_string(h[1]) + std::string(10, ' ') + std::to_string(h[2]),
                                std::string(9, ' ') + std::to_string(h[0]) + std::string(12, ' ') +
                                    std::to_string(h[1]) + std::string(14, ' ') + std::to_string(h[2]));
      expect_apart.emplace_back("       SATTOLHYSTILAND", "       SATTOLHYST     ILAND");
      // 1X F9.5 6X I1 and 7X F9.5 10X I1 of 0.002 and 1.
      expect_apart.emplace_back("   0.00200      1", "         0.00200          1");
    }
    ASSERT_EQ(echoes[0].size(), echoes[1].size());
    std::vector<std::pair<std::string, std::string>> apart;
    for (std::size_t i = 0; i < echoes[0].size(); ++i)
      if (echoes[0][i] != echoes[1][i]) apart.emplace_back(echoes[0][i], echoes[1][i]);
    EXPECT_EQ(apart, expect_apart);
  }
  // The last case: cells with I + J + K odd are in region 2, whose first low residual is 0.01 x 2.
  EXPECT_EQ(cell(RELPERM.S1RW, 1, 1, 1), 0.02);
  EXPECT_EQ(cell(RELPERM.S1RW, 2, 1, 1), 0.01);
}

}  // namespace
}  // namespace mrx
