// The initial-state readers on a 2 x 2 x 1 grid: natural order mapped to block numbers, the initial-state
// files on consecutive units, active cells, the saturation clamps and the refused input modes; the
// block-order build against the natural one, and on a grid known only by its block count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "input/input.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::expect_block;
using test::expect_tail;
using test::write_file;

/// Three comment lines, then a record.
std::string group(const std::string& record) {
  return "CC\nCC   INITIAL STATE\nCC\n" + record + "\n";
}

struct Readic : test::DeckTest {
  /// A 2 x 2 x 1 Cartesian grid with three components; porosity 0.2 everywhere.
  void grid() {
    auto& S = SIZES;
    S.NXM = 2, S.NYM = 2, S.NZM = 1, S.NBM = 4, S.NPM = 3, S.NCM = 3;
    auto& G = GRID;
    G.NX = 2, G.NY = 2, G.NZ = 1, G.NB = 4, G.IGEOM = 31;
    G.IBLK.allocate(2, 2, 1);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j) G.IBLK(i, j, 1) = j + 2 * (i - 1);
    state_arrays(4, 3);
    S.IUAUX = 300;
  }
  /// The per-block arrays of the initial state for nb blocks and nc components; porosity 0.2.
  static void state_arrays(int nb, int nc) {
    GRID.POR.allocate(nb);
    GRID.POR.fill(0.2);
    BLOCKSTATE.PRES.allocate(nb);
    BLOCKSTATE.SAT.allocate(nb, 3);
    BLOCKSTATE.OMFR.allocate(nb, nc);
    COMPONENTS.NC = nc;
  }
  void read(const std::string& section) {
    grid();
    write_file(dir / "INPUT.DAT", section);
    open_unit(1, "INPUT.DAT", Status::Old);
    open_unit(2, "TEST.ECH", Status::Unknown);
    READIC();
  }
};

TEST_F(Readic, PressuresInNaturalOrderActiveCellsAndClamps) {
  // Natural order: (1,1) (2,1) (1,2) (2,2); block numbers run along y first: 1, 3, 2, 4.
  write_file(dir / "ACTNUM", "ACTIVE CELLS IN BLOCK ORDER\n1 0\n1 1\n");
  SIZES.IACTNUM = 1;
  read(group("0.0") + group("1") + group("3000.0 3100.0\n3200.0 3300.0") + group("0") + group("0.0") +
       group("0") + group("0.5 0.3 0.2") + "NEXT SECTION\n");
  const auto& B = BLOCKSTATE;
  EXPECT_EQ(RUNCONTROL.TIME, 0.0);
  EXPECT_EQ(FLASHCTL.IPINIT, 1);
  EXPECT_EQ(B.PRES(1), 3000.0);
  EXPECT_EQ(B.PRES(2), 3200.0);
  EXPECT_EQ(B.PRES(3), 3100.0);
  EXPECT_EQ(B.PRES(4), 3300.0);
  // ACTNUM is matched to block numbers directly: block 2 is inactive.
  EXPECT_EQ(GRID.POR(2), 0.01);
  EXPECT_EQ(B.SAT(2, 1), 0.9999);
  for (int n : {1, 3, 4}) {
    EXPECT_EQ(GRID.POR(n), 0.2);
    EXPECT_EQ(B.SAT(n, 1), 1e-4);  // a saturation of exactly 0 is moved to 1e-4
  }
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(B.OMFR(n, 1), 0.5);
    EXPECT_EQ(B.OMFR(n, 3), 0.2);
  }
  EXPECT_EQ(WELLS.ZINIT1, 0.5);
  EXPECT_EQ(SIZES.IUAUX, 301);
  EXPECT_EQ(unit_file_name(301), "ACTNUM");
  EXPECT_EQ(reader(1).read_raw_line(), "NEXT SECTION");
  EXPECT_EQ(echo(), (std::vector<std::string>{
                        "", " INIT. TIME(D)", "     0.0000", "", " INIT. PRES(PSIA)", "", " LZ =    1",
                        " LX/LY           1           2", "     1 0.30000E+04 0.32000E+04",
                        "     2 0.31000E+04 0.33000E+04", "", "   INIT. SW(FRAC.)", "    0.00000", "",
                        " INIT. OMFR(FRAC.)", "     0.5000    0.3000    0.2000"}));
}

TEST_F(Readic, InitialStateFilesOnConsecutiveUnits) {
  write_file(dir / "PRES", "1 2 3 4 (A HEADER THAT LOOKS LIKE DATA)\n2000.0 2100.0 2200.0 2300.0\n");
  write_file(dir / "WSAT", "WATER SATURATION\n0.00001 1.0\n0.3 0.4\n");
  write_file(dir / "ACTNUM", "ACTIVE\n4*1\n");
  write_file(dir / "MOLFR",
             "MOLE FRACTIONS, CELL BY CELL\n0.1 0.2 0.7  0.2 0.3 0.5\n0.3 0.3 0.4  0.4 0.4 0.2\n");
  SIZES.IACTNUM = 1;
  AQUEOUS.IAQUIF = 1;
  grid();
  SIZES.IUAUX = 305;
  write_file(dir / "INPUT.DAT", group("12.5") + group("2") + group("2") + group("2"));
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(2, "TEST.ECH", Status::Unknown);
  READIC();
  const auto& B = BLOCKSTATE;
  EXPECT_EQ(RUNCONTROL.TIME, 12.5);
  EXPECT_EQ(B.PRES(2), 2200.0);
  EXPECT_EQ(B.PRES(3), 2100.0);
  EXPECT_EQ(B.SAT(1, 1), 0.00001);  // the suggested inactive-water value stays
  EXPECT_EQ(B.SAT(3, 1), 0.9999);   // exactly 1 is moved to 0.9999
  EXPECT_EQ(B.SAT(2, 1), 0.3);
  EXPECT_EQ(B.OMFR(3, 2), 0.3);  // cell (2,1), the second group of the file
  EXPECT_EQ(B.OMFR(2, 3), 0.4);  // cell (1,2), the third group
  EXPECT_EQ(WELLS.ZINIT1, 0.1);
  EXPECT_EQ(FLASHCTL.IZINIT, 2);
  EXPECT_EQ(SIZES.IUAUX, 309);
  EXPECT_EQ(unit_file_name(306), "PRES");
  EXPECT_EQ(unit_file_name(307), "WSAT");
  EXPECT_EQ(unit_file_name(308), "ACTNUM");
  EXPECT_EQ(unit_file_name(309), "MOLFR");
  const auto lines = echo();
  expect_block(lines, {"     2 0.21000E+04 0.23000E+04",
                       "",
                       " AQUIFER SEQUESTRATION OPTION IS SELECTED.",
                       "  WATER IS TREATED AS A COMPONENT",
                       "    PHASE 1 = INACTIVE WATER",
                       "    PHASE 2 = AQUIFER/RESERVOIR WATER",
                       "    PHASE 3 = GAS",
                       "",
                       "    COMPONENT 1 = CO2",
                       "    COMPONENT 2 = WATER",
                       "    COMPONENT 3+= OIL",
                       "",
                       "  USE SWI=0.00001 FOR INACTIVE WATER, PHASE 1 &",
                       "   USE COMPONENT FRACTIONS TO SPLIT THE REST ",
                       "   USE COMPONENT 2 FOR INITIAL WATER SATURATION",
                       "",
                       "   INIT. SW(FRAC.)",
                       "",
                       " LZ =    1",
                       " LX/LY           1           2",
                       "     1 0.10000E-04 0.30000E+00",
                       "     2 0.10000E+01 0.40000E+00"});
  // The compositions as read, cell by cell in natural order, without a heading.
  expect_tail(lines, {"     0.1000    0.2000    0.7000", "     0.2000    0.3000    0.5000",
                      "     0.3000    0.3000    0.4000", "     0.4000    0.4000    0.2000"});
}

TEST_F(Readic, CompositionsOfEveryCellInTheDeck) {
  read(group("0.0") + group("0") + group("2500.0") + group("1") + group("0.2 0.3 0.2 0.3") + group("1") +
       group("0.1 0.2 0.7\n0.2 0.3 0.5\n0.3 0.3 0.4\n0.4 0.4 0.2"));
  const auto& B = BLOCKSTATE;
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(B.PRES(n), 2500.0);
  EXPECT_EQ(B.SAT(2, 1), 0.2);
  EXPECT_EQ(B.SAT(3, 1), 0.3);
  EXPECT_EQ(B.OMFR(4, 1), 0.4);
  EXPECT_EQ(B.OMFR(3, 1), 0.2);
  expect_block(echo(), {"", " INIT. PRES(PSIA)", "   2500.000", "", "   INIT. SW(FRAC.)", "", " LZ =    1",
                        " LX/LY           1           2", "     1 0.20000E+00 0.20000E+00",
                        "     2 0.30000E+00 0.30000E+00", "", " INIT. OMFR(FRAC.)",
                        "     0.1000    0.2000    0.7000"});
}

TEST_F(Readic, InputModesOutside0To2AreRefused) {
  struct Case {
    const char* name;
    std::string section;
    std::vector<std::string> tail;
  };
  const std::string time = group("0.0");
  const Case cases[] = {
      {"pressure mode 3",
       time + group("3"),
       {"", " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READIC DUE TO:",
        "  THE INPUT MODE OF THE INITIAL PRESSURE MUST BE 0, 1 OR 2.", "          IPINIT", "             3"}},
      {"saturation mode -1",
       time + group("0") + group("2500.0") + group("-1"),
       {"   2500.000", "", " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READIC DUE TO:",
        "  THE INPUT MODE OF THE INITIAL WATER SATURATION MUST BE 0, 1 OR 2.", "          ISWINIT",
        "            -1"}},
      {"composition mode 5",
       time + group("0") + group("2500.0") + group("0") + group("0.2") + group("5"),
       {"    0.20000", "", " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READIC DUE TO:",
        "  THE INPUT MODE OF THE INITIAL COMPOSITION MUST BE 0, 1 OR 2.", "          IZINIT",
        "             5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    EXPECT_THROW(read(c.section), RunStopped);
    expect_tail(echo(), c.tail);
  }
}

// READIC_BLOCKORD: the same initial state written in natural order for READIC and in block order for
// READIC_BLOCKORD gives the same data; the block order's own cases on a grid known only by NB.
struct ReadicBlockOrder : Readic {
  /// The section of cell values f(I, J) of the 2 x 2 x 1 grid, lists in natural order (I fastest) or in
  /// block order (J fastest); forms IPINIT, ISWINIT, IZINIT; the files written alike.
  std::string section(bool block, int IPINIT, int ISWINIT, int IZINIT) {
    auto list = [&](auto f) {
      std::string t;
      for (int a = 1; a <= 2; ++a)
        for (int b = 1; b <= 2; ++b) {
          const int I = block ? a : b, J = block ? b : a;
          t += f(I, J) + "\n";
        }
      return t;
    };
    auto pres = [](int I, int J) { return std::to_string(3000 + 100 * I + 10 * J) + ".5"; };
    // 0 and 1 exactly in two cells.
    auto sw = [](int I, int J) {
      return I == 1 && J == 2   ? std::string("0")
             : I == 2 && J == 2 ? "1"
                                : "0.2" + std::to_string(I) + std::to_string(J);
    };
    // Mole fractions summing to 1: 0.I, 0.J and the rest.
    auto z = [](int I, int J) {
      return "0." + std::to_string(I) + " 0." + std::to_string(J) + " 0." + std::to_string(10 - I - J);
    };
    std::string t = group("1.25") + group(std::to_string(IPINIT));
    if (IPINIT == 0) t += group("3000.5");
    if (IPINIT == 1) t += "CC\nCC\nCC\n" + list(pres);
    if (IPINIT == 2) write_file(dir / "PRES", "HEADER\n" + list(pres));
    t += group(std::to_string(ISWINIT));
    if (ISWINIT == 0) t += group("0.25");
    if (ISWINIT == 1) t += "CC\nCC\nCC\n" + list(sw);
    if (ISWINIT == 2) write_file(dir / "WSAT", "HEADER\n" + list(sw));
    // Both builds take the active-cell flags by block number: block 3, cell (2, 1), is inactive.
    write_file(dir / "ACTNUM", "HEADER\n1 1 0 1\n");
    t += group(std::to_string(IZINIT));
    if (IZINIT == 0) t += group("0.5 0.3 0.2");
    if (IZINIT == 1) t += "CC\nCC\nCC\n" + list(z);
    if (IZINIT == 2) write_file(dir / "MOLFR", "HEADER\n" + list(z));
    return t + "NEXT SECTION\n";
  }
};

TEST_F(ReadicBlockOrder, TheSameStateInBothOrdersGivesTheSameData) {
  using Members = std::vector<std::vector<double>>;
  for (const int form : {0, 1, 2}) {
    SCOPED_TRACE(form);
    Members data[2];
    std::vector<std::string> echoes[2];
    for (const bool block : {false, true}) {
      restart();
      SIZES.IACTNUM = 1;
      grid();
      write_file(dir / "INPUT.DAT", section(block, form, form, form));
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Unknown);
      block ? READIC_BLOCKORD() : READIC();
      EXPECT_EQ(reader(1).read_raw_line(), "NEXT SECTION");
      const auto& B = BLOCKSTATE;
      data[block] = {{B.PRES.begin(), B.PRES.end()},
                     {B.SAT.begin(), B.SAT.end()},
                     {B.OMFR.begin(), B.OMFR.end()},
                     {GRID.POR.begin(), GRID.POR.end()},
                     {RUNCONTROL.TIME, double(FLASHCTL.IPINIT), double(FLASHCTL.IZINIT), WELLS.ZINIT1,
                      double(SIZES.IUAUX)}};
      echoes[block] = echo();
    }
    EXPECT_EQ(data[0], data[1]);
    // Block 3 inactive; cell (1, 2), block 2, moved from 0; cell (2, 2), block 4, from 1.
    EXPECT_EQ(GRID.POR(3), 0.01);
    EXPECT_EQ(BLOCKSTATE.SAT(3, 1), 0.9999);
    if (form > 0) {
      EXPECT_EQ(BLOCKSTATE.SAT(2, 1), 1e-4);
      EXPECT_EQ(BLOCKSTATE.SAT(4, 1), 0.9999);
      EXPECT_EQ(BLOCKSTATE.PRES(2), 3120.5);  // cell (1, 2)
      EXPECT_EQ(BLOCKSTATE.OMFR(3, 3), 0.7);  // cell (2, 1)
    }
    EXPECT_EQ(WELLS.ZINIT1, form == 0 ? 0.5 : 0.1);
    // The echoes agree up to the compositions; the block order echoes them block by block, cells
    // (1,1) (1,2) (2,1) (2,2), under a heading also for the file.
    const auto& en = echoes[0];
    const auto& eb = echoes[1];
    const std::size_t rows = form == 0 ? 1 : 4;
    std::vector<std::string> expected(en.begin(), en.end() - long(rows));
    if (form == 2) expected.insert(expected.end(), {"", " INIT. OMFR(FRAC.)"});
    if (form == 0)
      expected.push_back("     0.5000    0.3000    0.2000");
    else
      expected.insert(expected.end(), {"     0.1000    0.1000    0.8000", "     0.1000    0.2000    0.7000",
                                       "     0.2000    0.1000    0.7000", "     0.2000    0.2000    0.6000"});
    EXPECT_EQ(eb, expected);
  }
}

TEST_F(ReadicBlockOrder, AGridKnownOnlyByItsBlockCount) {
  // Grid type 20: NB = 8 and no NX, NY, NZ; twelve components; the files from unit 305 on.
  auto& S = SIZES;
  S.NXM = 1, S.NYM = 1, S.NZM = 1, S.NBM = 8, S.NPM = 3, S.NCM = 12;
  auto& G = GRID;
  G.IGEOM = 20, G.NB = 8;
  state_arrays(8, 12);
  S.IUAUX = 305;
  S.IACTNUM = 1;
  write_file(dir / "PRES", "HEADER\n2001 2002 2003 2004 2005 2006 2007 2008\n");
  write_file(dir / "ACTNUM", "HEADER\n1 1 1 1 1 1 0 1\n");
  // Component c < 12 of block n holds (100 n + c) 1e-4, component 12 the rest of 1: 1 - 0.11 n - 0.0066.
  std::string z;
  for (int n = 1; n <= 8; ++n) {
    for (int c = 1; c <= 11; ++c)
      z += "0.0" + std::to_string(n) + (c < 10 ? "0" : "") + std::to_string(c) + " ";
    z += "0." + std::to_string(10000 - 1100 * n - 66) + " ";
  }
  write_file(dir / "INPUT.DAT", group("0") + group("2") + group("1") + group("0 1 0.3 0.3 0.3 0.3 0.3 0.5") +
                                    group("1") + group(z));
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(2, "TEST.ECH", Status::Unknown);
  READIC_BLOCKORD();
  const auto& B = BLOCKSTATE;
  EXPECT_EQ(unit_file_name(306), "PRES");
  EXPECT_EQ(unit_file_name(307), "ACTNUM");
  EXPECT_EQ(B.PRES(8), 2008);
  EXPECT_EQ(B.SAT(1, 1), 1e-4);
  EXPECT_EQ(B.SAT(2, 1), 0.9999);
  EXPECT_EQ(B.SAT(3, 1), 0.3);
  EXPECT_EQ(G.POR(7), 0.01);
  EXPECT_EQ(B.SAT(7, 1), 0.9999);
  EXPECT_EQ(G.POR(8), 0.2);
  EXPECT_EQ(B.OMFR(5, 11), 0.0511);
  EXPECT_EQ(B.OMFR(8, 12), 0.1134);
  EXPECT_EQ(WELLS.ZINIT1, 0.0101);
  // The grid tables print nothing for grid type 20: the headings stand alone, each written up to the
  // record end before its value field. Each block's twelve compositions take a line of ten and a line
  // of two.
  const auto lines = echo();
  expect_block(lines, {"", " INIT. PRES(PSIA)", "", "", "   INIT. SW(FRAC.)", "", "", " INIT. OMFR(FRAC.)",
                       "     0.0101    0.0102    0.0103    0.0104    0.0105    0.0106    0.0107    0.0108    "
                       "0.0109    0.0110",
                       "     0.0111    0.8834"});
  EXPECT_EQ(lines.back(), "     0.0811    0.1134");
}

TEST_F(ReadicBlockOrder, InputModesOutside0To2AreRefused) {
  restart();
  grid();
  write_file(dir / "INPUT.DAT", group("0.0") + group("0") + group("2500.0") + group("3"));
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(2, "TEST.ECH", Status::Unknown);
  EXPECT_THROW(READIC_BLOCKORD(), RunStopped);
  expect_tail(echo(),
              {"   2500.000", "", " ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READIC DUE TO:",
               "  THE INPUT MODE OF THE INITIAL WATER SATURATION MUST BE 0, 1 OR 2.", "          ISWINIT",
               "             3"});
}

}  // namespace
}  // namespace mrx
