// READRS on whole reservoir sections: the echo of a small section line by line, the values it stores,
// the data-file forms with their unit numbers, the depth forms, zones and floors.
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/sp.hpp"
#include "input/readrs_fixture.hpp"

namespace mrx {
namespace {

using test::comments;
using test::Deck;
using test::Limits;
using test::rg;

struct Readrs : test::ReadrsRun {};

/// Reads the echo section of tests/decks/readrs_echo with three phases and two components.
struct EchoDeck : Readrs {
  int status = -1;
  void SetUp() override {
    Readrs::SetUp();
    limits();
    COMPONENTS.CNAME(1, 1) = "CO2";
    COMPONENTS.CNAME(1, 2) = "";
    COMPONENTS.CNAME(2, 1) = "NC10";
    COMPONENTS.CNAME(2, 2) = "";
    test::copy_deck("readrs_echo", dir.path);
    status = run(test::read_file(dir / "RESERVOIR.DAT"));
  }
};

TEST_F(EchoDeck, EchoIsExact) {
  ASSERT_EQ(status, 0);
  // The expected lines follow the formats of every record, written out independently.
  EXPECT_EQ(echo(), test::read_lines(dir / "EXPECTED.ECH"));
}

TEST_F(EchoDeck, ValuesLandInTheirBlocks) {
  ASSERT_EQ(status, 0);
  const auto& G = GRID;
  EXPECT_EQ(G.NB, 8);
  EXPECT_EQ(G.NY1, 3);
  EXPECT_EQ(G.NYNZ, 4);
  EXPECT_EQ(G.NYNZ1, 5);
  EXPECT_EQ(G.NB1, 7);
  EXPECT_EQ(G.NBNY, 6);
  EXPECT_EQ(G.NBNYNZ, 4);
  EXPECT_EQ(G.IBLK(1, 1, 1), 1);
  EXPECT_EQ(G.IBLK(1, 2, 1), 2);
  EXPECT_EQ(G.IBLK(1, 1, 2), 3);
  EXPECT_EQ(G.IBLK(2, 1, 1), 5);
  EXPECT_EQ(G.IBLK(2, 2, 2), 8);
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 2; ++J)
      for (int K = 1; K <= 2; ++K) {
        SCOPED_TRACE(std::to_string(I) + "," + std::to_string(J) + "," + std::to_string(K));
        const int n = G.IBLK(I, J, K);
        EXPECT_EQ(G.DXB(n), I == 1 ? 100.0 : 200.0);
        EXPECT_EQ(G.DYB(n), 50.0);
        EXPECT_EQ(G.DZB(n), K == 1 ? 10.0 : 20.0);
        // MD 0: the second layer lies (10 + 20) / 2 below the first.
        EXPECT_EQ(G.DEPTH(n), K == 1 ? 1000.0 : 1015.0);
        // Porosity listed 0.10 .. 0.17 in natural order: position I + 2(J-1) + 4(K-1).
        EXPECT_DOUBLE_EQ(G.POR(n), 0.09 + 0.01 * (I + 2 * (J - 1) + 4 * (K - 1)));
        // X per layer 100, 200; Y half of X; then the zone halves X in column I = 1 of layer 2.
        const double permx = K == 1 ? 100.0 : 200.0;
        EXPECT_EQ(G.PERMX(n), I == 1 && K == 2 ? 0.5 * permx : permx);
        EXPECT_EQ(G.PERMY(n), 0.5 * permx);
        EXPECT_EQ(G.PERMZ(n), 10.0);
        EXPECT_EQ(G.CF(n), 3.0e-6);
      }
  const auto& W = WELLS;
  EXPECT_EQ(W.NW, 2);
  EXPECT_EQ(W.IWMODEL, 1);
  EXPECT_EQ(W.RW(2), 0.3);
  EXPECT_EQ(W.IDIR(1), 3);
  EXPECT_EQ(W.LZLAST(1), 2);
  EXPECT_EQ(W.NWCOMPL(2), 2);
  EXPECT_EQ(W.KWC(2, 2), 2);
  EXPECT_EQ(W.PIMULT(2, 1), 1.5);
  // TEMPF 140: 600 deg R; RT with the single-precision gas constant.
  EXPECT_EQ(ROCKFLUID.TEMPR, 600.0);
  EXPECT_EQ(ROCKFLUID.RT, sp(10.732) * 600.0);
  EXPECT_EQ(EOSOPTS.RTFL, ROCKFLUID.RT);
  EXPECT_EQ(ROCKFLUID.TSTDR, 520.0);
  EXPECT_EQ(RUNCONTROL.ISTART, 1);
  EXPECT_EQ(RUNCONTROL.MDT, 1);
  // TAU 2 halves the diffusivities as read; the water column stays 0.
  EXPECT_EQ(DISPERSION.DIFFM(3, 1), 0.25);
  EXPECT_EQ(DISPERSION.DIFFM(3, 2), 0.125);
  EXPECT_EQ(DISPERSION.DIFFM(1, 3), 0.0);
  EXPECT_EQ(DISPERSION.ALPHAT(3), 0.3);
  EXPECT_EQ(DISPERSION.ATMAX, 5.0);
  EXPECT_EQ(RELPERM.CPC, 1.2);
  EXPECT_EQ(RELPERM.RIFTWG, 50.0);
  // OMEGA prints as 1.3 but stays 1.26; ITMAX prints as asterisks but stays.
  EXPECT_EQ(SOLVER.OMEGA, 1.26);
  EXPECT_EQ(SOLVER.ITMAX, 123456);
  EXPECT_EQ(SOLVER.SRELPR, std::ldexp(1.0, -52));
  // The multipliers are allocated by the reader and stay zero without files.
  EXPECT_TRUE(G.TMULT1.allocated());
  EXPECT_EQ(G.TMULT3(1), 0.0);
}

TEST_F(Readrs, ProfileWarningOnlyBeyondOneDimensionWithProfileTimes) {
  struct Case {
    const char* name;
    std::string grid;
    int NPF;
    std::vector<std::string> after_type;  ///< the lines after the values of IGEOM INUG
  };
  const std::string warning = " ****  PROFILE PRINTING WAS IGNORED  *****";
  const Case CASES[] = {
      {"x-y grid with profile times",
       rg("21 0") + rg("2 2 1"),
       2,
       {warning, "       (NOT A 1-D CASE, IGEOM = 21)", ""}},
      {"one-dimensional grid with profile times",
       rg("12 0") + rg("2 1 1"),
       2,
       {"", "         NX        NY        NZ"}},
      {"x-y grid without profile times",
       rg("21 0") + rg("2 2 1"),
       0,
       {"", "         NX        NY        NZ"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    limits({2, 2, 1, 2, 3, 2});
    OUTPUTCTL.NPF = c.NPF;
    Deck d;
    d.grid = c.grid;
    d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 3 1 1\n";
    d.sizes = rg("0") + rg("100") + rg("0") + rg("50") + rg("0") + rg("10");
    ASSERT_EQ(run(d.text()), 0);
    EXPECT_EQ(OUTPUTCTL.NPF, c.NPF);
    const auto lines = echo();
    const auto label = std::find(lines.begin(), lines.end(), "      IGEOM      INUG");
    ASSERT_TRUE(label != lines.end() && lines.end() - label > 5);
    EXPECT_EQ(std::vector<std::string>(label + 2, label + 2 + c.after_type.size()), c.after_type);
  }
}

TEST_F(Readrs, DataFilesOpenOnUnitsFrom301InTheirOrder) {
  // A 2 x 3 x 1 grid; natural position m = I + 2(J-1) of cell (I, J), block n = J + 3(I-1).
  limits({2, 3, 1, 2, 3, 2});
  auto natural = [](const std::function<std::string(int)>& v) {
    std::string s = "HEADER 1 2 3\n";
    for (int m = 1; m <= 6; ++m) s += v(m) + (m % 4 == 0 ? "\n" : " ");
    return s + "\n";
  };
  test::write_file(dir / "DEPTH", natural([](int m) { return std::to_string(100 * m); }));
  test::write_file(dir / "POR", natural([](int m) { return "0.1" + std::to_string(m); }));
  test::write_file(dir / "MNTG", natural([](int m) { return m == 1 ? "1.0" : "0.5"; }));
  test::write_file(dir / "MULTX", natural([](int m) { return std::to_string(m); }));
  test::write_file(dir / "MULTY", natural([](int m) { return std::to_string(10 * m); }));
  test::write_file(dir / "MULTZ", natural([](int m) { return std::to_string(100 * m); }));
  test::write_file(dir / "PERMX", natural([](int m) { return std::to_string(1000 * m); }));
  Deck d;
  d.grid = rg("21 0") + rg("2 3 1");
  d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 3 1 1\n";
  d.depths = rg("4");
  d.rock = rg("3 1 1 0 0") + rg("3") + rg("1") + rg("10 20 3*30\n 40") + rg("2") + rg("7");
  ASSERT_EQ(run(d.text()), 0);
  const std::vector<std::string> files = {"DEPTH", "POR", "MNTG", "MULTX", "MULTY", "MULTZ", "PERMX"};
  EXPECT_EQ(aux_files, files);
  const double permy[] = {10, 20, 30, 30, 30, 40};
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 3; ++J) {
      SCOPED_TRACE(std::to_string(I) + "," + std::to_string(J));
      const int m = I + 2 * (J - 1);
      EXPECT_EQ(cell(GRID.DEPTH, I, J, 1), 100.0 * m);
      // Net-to-gross multiplies the porosity read from its file.
      EXPECT_DOUBLE_EQ(cell(GRID.POR, I, J, 1), (0.1 + 0.01 * m) * (m == 1 ? 1.0 : 0.5));
      EXPECT_EQ(cell(GRID.TMULT3, I, J, 1), m);
      EXPECT_EQ(cell(GRID.TMULT2, I, J, 1), 10.0 * m);
      EXPECT_EQ(cell(GRID.TMULT1, I, J, 1), 100.0 * m);
      EXPECT_EQ(cell(GRID.PERMX, I, J, 1), 1000.0 * m);
      EXPECT_EQ(cell(GRID.PERMY, I, J, 1), permy[m - 1]);
      EXPECT_EQ(cell(GRID.PERMZ, I, J, 1), 7.0);
    }
  // The porosity echo shows the values before net-to-gross: row I = 1 holds positions 1, 3, 5.
  const auto lines = echo();
  const auto heading = std::find(lines.begin(), lines.end(), "        POROSITY(FRACTION)");
  ASSERT_NE(heading, lines.end());
  EXPECT_EQ(*(heading + 4), "     1 0.11000E+00 0.13000E+00 0.15000E+00");
}

TEST_F(Readrs, DepthForms) {
  // 2 x 2 x 3 blocks, DX 100, DY 50, DZ 10 20 30: layer steps 15 and 25.
  const double rad30 = 30.0 * sp(0.017453292);
  struct Case {
    const char* name;
    std::string records;
    std::string file;  ///< contents of "DEPTH", when the form reads it
    std::function<double(int, int, int)> depth;
  };
  auto layers = [](int K) { return K == 1 ? 0.0 : K == 2 ? 15.0 : 40.0; };
  const Case CASES[] = {
      {"top of the top layer", rg("0") + rg("1000"), "", [&](int, int, int K) { return 1000 + layers(K); }},
      {"list per block", rg("1") + rg("1001 1002 1003 1004 1005 1006\n1007 1008 1009 1010 1011 1012"), "",
       [](int I, int J, int K) { return 1000.0 + I + 2 * (J - 1) + 4 * (K - 1); }},
      {"no dip", rg("2") + rg("1000 0 0"), "", [&](int, int, int K) { return 1000 + layers(K); }},
      // Dip along x: each column lies 100 sin(30) deeper, each layer cos(30) of its step lower.
      {"dip along x", rg("2") + rg("1000 30 0"), "",
       [&](int I, int, int K) {
         return 1000 + (I - 1) * 100 * std::sin(rad30) + std::cos(rad30) * layers(K);
       }},
      {"dip along y", rg("2") + rg("1000 0 30"), "",
       [&](int, int J, int K) {
         return 1000 + (J - 1) * 50 * std::sin(rad30) + std::cos(rad30) * layers(K);
       }},
      {"list per column", rg("3") + rg("100 200 300 400"), "",
       [&](int I, int J, int K) { return 100.0 * (I + 2 * (J - 1)) + layers(K); }},
      {"file per block", rg("4"), "H\n1 2 3 4 5 6 7 8 9 10 11 12\n",
       [](int I, int J, int K) { return double(I + 2 * (J - 1) + 4 * (K - 1)); }},
      {"file per column", rg("5"), "H\n100 200 300 400\n",
       [&](int I, int J, int K) { return 100.0 * (I + 2 * (J - 1)) + layers(K); }},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    limits({2, 2, 3, 2, 3, 2});
    if (!c.file.empty()) test::write_file(dir / "DEPTH", c.file);
    Deck d;
    d.grid = rg("31 0") + rg("2 2 3");
    d.sizes = rg("0") + rg("100") + rg("0") + rg("50") + rg("1") + rg("10 20 30");
    d.depths = c.records;
    ASSERT_EQ(run(d.text()), 0);
    for (int I = 1; I <= 2; ++I)
      for (int J = 1; J <= 2; ++J)
        for (int K = 1; K <= 3; ++K)
          EXPECT_NEAR(cell(GRID.DEPTH, I, J, K), c.depth(I, J, K), 1e-9) << I << J << K;
  }
}

TEST_F(Readrs, ZonesThenFloors) {
  // Cells A (1,1), B (2,1), C (1,2), D (2,2) of a 2 x 2 x 1 grid, listed in natural order A B C D.
  limits({2, 2, 1, 2, 3, 2});
  Deck d;
  d.grid = rg("21 0") + rg("2 2 1");
  d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 3 1 1\n";
  d.sizes = rg("0") + rg("100") + rg("0") + rg("50") + rg("0") + rg("10");
  d.rock = rg("1 0 0 1 0") + rg("0.01 0.2 0.005 0.3") + rg("1") + rg("50 0 50 80") + rg("1") +
           rg("5 0 5 9.9999998e-6") + rg("0") + rg("7");
  // Porosity: two rows halve column I = 2 twice. X: flag 0 reads nothing. Z: replace D by 0, add 2.5
  // to B, an unknown action and an empty range. Water saturation 0.3 everywhere.
  d.zones = rg("1 0 0 1 1") + rg("2") + comments() + "2 2 1 2 1 1 2 0.5\n2 2 1 2 1 1 2 0.5\n" + rg("4") +
            comments() + "2 2 2 2 1 1 1 0.0\n2 2 1 1 1 1 3 2.5\n1 2 1 2 1 1 4 9.0\n2 1 1 2 1 1 1 99\n" +
            rg("1") + comments() + "1 2 1 2 1 1 1 0.3\n";
  ASSERT_EQ(run(d.text()), 0);
  struct Expect {
    int I, J;
    double por, kx, ky, kz;
  };
  const Expect CELLS[] = {
      {1, 1, 0.01, 1e-5, 1e-5, 1e-5},  // porosity exactly 0.01 is at the floor: all permeabilities 1e-5
      {2, 1, 0.05, 1e-5, 1e-5, 9.5},   // zero permeabilities are raised
      {1, 2, 0.01, 1e-5, 1e-5, 1e-5},  // a porosity below the floor is raised
      {2, 2, 0.075, 80, 9.9999998e-6, 1e-5},  // just above the single-precision floor stays
  };
  for (const Expect& e : CELLS) {
    SCOPED_TRACE(std::to_string(e.I) + "," + std::to_string(e.J));
    EXPECT_DOUBLE_EQ(cell(GRID.POR, e.I, e.J, 1), e.por);
    EXPECT_EQ(cell(GRID.PERMX, e.I, e.J, 1), e.kx);
    EXPECT_EQ(cell(GRID.PERMY, e.I, e.J, 1), e.ky);
    EXPECT_EQ(cell(GRID.PERMZ, e.I, e.J, 1), e.kz);
    EXPECT_EQ(BLOCKSTATE.SAT(GRID.IBLK(e.I, e.J, 1), 1), 0.3);
  }
}

TEST_F(Readrs, WellLayouts) {
  limits({2, 2, 2, 3, 3, 2});
  Deck d;
  // No wells: the radius record group still takes a line, and so do the location comment lines.
  d.wells = rg("0 1") + rg("NO RADII") + comments();
  ASSERT_EQ(run(d.text()), 0);
  EXPECT_EQ(WELLS.NW, 0);
  const auto lines = echo();
  const auto label = std::find(lines.begin(), lines.end(), "         NW WELL MODEL");
  ASSERT_NE(label, lines.end());
  const std::vector<std::string> expect = {
      "         NW WELL MODEL", "          0         1", "", "         RW(FT)", "", "", " WELL LOCATIONS:"};
  EXPECT_EQ(std::vector<std::string>(label, label + 7), expect);

  // Directions 3, 4, 3: the table ends the run of location lines, three comment lines follow it.
  limits({2, 2, 2, 3, 3, 2});
  d.wells = rg("3 0") + rg("0.1 0.2 0.3") + comments() + "1 1 3 1 2\n2 1 4 0 0\n" + rg("2") + comments() +
            "2 1 1 0.5\n2 2 2 2.0\n" + comments() + "2 2 3 2 2\n";
  ASSERT_EQ(run(d.text()), 0);
  EXPECT_EQ(WELLS.IDIR(3), 3);
  EXPECT_EQ(WELLS.LX(3), 2);
  EXPECT_EQ(WELLS.LZFIRST(3), 2);
  EXPECT_EQ(WELLS.JWC(2, 2), 2);
  EXPECT_EQ(WELLS.PIMULT(2, 2), 2.0);
}

TEST_F(Readrs, VariableWidthGivesEachColumnItsWidth) {
  // x-z section, 3 columns of 2 layers: blocks 1, 2 in column 1, 3, 4 in column 2, 5, 6 in column 3.
  limits({3, 1, 2, 2, 3, 2});
  Deck d;
  d.grid = rg("23 1") + rg("3 1 2");
  d.wells = rg("1 0") + rg("0.25") + comments() + "1 1 3 1 2\n";
  d.sizes = rg("0") + rg("100") + rg("1") + rg("5 6 7") + rg("0") + rg("10");
  ASSERT_EQ(run(d.text()), 0);
  const double width[] = {5, 5, 6, 6, 7, 7};
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(GRID.DYB(n), width[n - 1]) << "block " << n;
  EXPECT_EQ(GRID.DY(1), 0.0);
}

TEST_F(Readrs, RelativePermeabilitySelection) {
  struct Case {
    const char* name;
    int NP, IAQUIF;
    std::string records;
    std::vector<std::string> echo;  ///< the lines between the model record's values and the solver echo
    double RIFTWG, RIFTWL;
  };
  const std::string banner_start = " AQUIFER SEQUESTRATION OPTION IS SELECTED.";
  const Case CASES[] = {
      {"no capillary pressure",
       3,
       0,
       rg("9 0 0 0 0 0"),
       {"", "  ----  NO CAPILLARY PRESSURE IS CHOSEN  -----"},
       0,
       0},
      // A capillary form other than 0 and 1: no message, no J-function record, but the tensions.
      {"other capillary form",
       3,
       0,
       rg("9 2 0 0 0 0") + rg("30 40"),
       {"", "        RIFTWO    RIFTWG", "   30.00000  40.00000"},
       40,
       0},
      {"four phases",
       4,
       0,
       rg("9 0 1 0 0 0") + rg("30 40 50"),
       {"", "  ----  NO CAPILLARY PRESSURE IS CHOSEN  -----", "", "        RIFTWO    RIFTWG    RIFTWL",
        "   30.00000  40.00000  50.00000"},
       40,
       50},
      {"aquifer banner",
       3,
       1,
       rg("9 2 0 0 0 0") + rg("30 40"),
       {"", "        RIFTWO    RIFTWG", "   30.00000  40.00000", "", banner_start,
        "  WATER IS TREATED AS A COMPONENT", "    PHASE 1 = INACTIVE WATER",
        "    PHASE 2 = AQUIFER/RESERVOIR WATER", "    PHASE 3 = GAS", "", "    COMPONENT 1 = CO2",
        "    COMPONENT 2 = WATER", "    COMPONENT 3+= OIL", "", "  USE S1RW=0.001 FOR PHASE 1 &",
        "   FOR PHASE 2 USE WATER/GAS PARAMETERS"},
       40,
       0},
      // Model 8 reads no model records and writes no banner, nor trapping records.
      {"model 8",
       3,
       1,
       rg("8 3 1 0 0 0") + rg("30 40"),
       {"", "        RIFTWO    RIFTWG", "   30.00000  40.00000"},
       40,
       0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    limits({2, 2, 2, 2, c.NP, 2});
    AQUEOUS.IAQUIF = c.IAQUIF;
    Deck d;
    d.relperm = c.records;
    ASSERT_EQ(run(d.text()), 0);
    const auto lines = echo();
    auto from =
        std::find(lines.begin(), lines.end(), "      IPERM    ICPRES      ICAP    IRPERM    IRTYPE    IHYST");
    auto to = std::find(lines.begin(), lines.end(), "     IPRESS      IPREC     METHSL      OMEGA");
    ASSERT_TRUE(from != lines.end() && to != lines.end());
    EXPECT_EQ(std::vector<std::string>(from + 2, to - 1), c.echo);
    EXPECT_EQ(RELPERM.RIFTWG, c.RIFTWG);
    EXPECT_EQ(RELPERM.RIFTWL, c.RIFTWL);
  }
}

TEST_F(Readrs, ModelOptionsWiderThanTheirFieldsAreStored) {
  limits();
  Deck d;
  d.relperm = rg("123 0 0 0 0 0");
  ASSERT_EQ(run(d.text()), 0);
  EXPECT_EQ(RELPERM.IPERM, 123);
  const auto lines = echo();
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "         **         0         0         0         0         0"),
      lines.end());
}

}  // namespace
}  // namespace mrx

namespace mrx {
namespace {

struct ReadrsEcho : test::ReadrsRun {};

// The reservoir echo at the edges of its fixed-point fields: a permeability in F10.3 holds 999999.999
// and writes 1E+06 md as 0.1000E+07 (E10.4) in the same columns; a cell size in F10.4 holds 99999.9999
// and writes 1E+05 ft as 0.1000E+06; the temperature in F10.3 writes 1E+06 F as 0.1000E+07.
TEST_F(ReadrsEcho, ValuesBeyondTheirFixedFieldsTakeTheEFormOfTheSameWidth) {
  using test::rg;
  limits();
  test::Deck d;
  d.sizes = rg("0") + rg("99999.9999") + rg("0") + rg("1.0E5") + rg("0") + rg("10");
  d.rock =
      rg("0 0 0 0 0") + rg("0.2") + rg("0") + rg("999999.999") + rg("0") + rg("1.0E6") + rg("0") + rg("10");
  d.water = test::Deck().water;
  const std::string cold = rg("140") + rg("60 14.7");
  d.water.replace(d.water.find(cold), cold.size(), rg("1.0E6") + rg("60 14.7"));
  ASSERT_EQ(run(d.text()), 0);
  const auto lines = echo();
  const auto after = [&](const std::string& heading) {
    const auto at = std::find(lines.begin(), lines.end(), heading);
    return at == lines.end() || at + 1 == lines.end() ? std::string("(no " + heading + ")") : *(at + 1);
  };
  EXPECT_EQ(after("         DX(FEET)"), " 99999.9999");
  EXPECT_EQ(after("         DY(FEET)"), " 0.1000E+06");
  EXPECT_EQ(after("      PERMEABILITY IN X DIRECTION(MD)"), " 999999.999");
  EXPECT_EQ(after("      PERMEABILITY IN Y DIRECTION(MD)"), " 0.1000E+07");
  EXPECT_EQ(after("      TEMPF(F)"), " 0.1000E+07");
}

// A row of cell sizes, one per block (KDX = 1): a size beyond its field after the one before it keeps
// a blank before its E form, so that the row splits into the deck's sizes; the first, after the row's
// blank, takes its whole field. A size that fits is written as the layout has it, also the largest,
// which fills its field and touches the size before it.
TEST_F(ReadrsEcho, ARowOfSizesBeyondTheirFieldsSplitsIntoItsValues) {
  using test::rg;
  for (const auto& [sizes, row] : {std::pair<std::string, std::string>{"50 1.0E5", "    50.0000 0.100E+06"},
                                   {"1.0E5 1.0E5", " 0.1000E+06 0.100E+06"},
                                   {"50 99999.9999", "    50.000099999.9999"}}) {
    SCOPED_TRACE(sizes);
    limits();
    test::Deck d;
    d.sizes = rg("1") + rg(sizes) + rg("0") + rg("50") + rg("0") + rg("10");
    ASSERT_EQ(run(d.text()), 0);
    const auto lines = echo();
    const auto at = std::find(lines.begin(), lines.end(), "         DX(FEET)");
    ASSERT_TRUE(at != lines.end() && at + 1 != lines.end());
    EXPECT_EQ(*(at + 1), row);
  }
}

}  // namespace
}  // namespace mrx
