// The poroelastic readers in process: the two deck orders on one data set, the records each variant of
// the section consumes, the geomechanics arrays and their extents, and the refused decks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "geomech/geomech.hpp"
#include "geomech/poroe_fixture.hpp"
#include "support/cell_order.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::group;
using test::list;
using test::Variant;
using test::variant_section;
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------------
// The two deck orders: a 2 x 3 x 4 grid (NX > 1 and NY NZ > 1).

constexpr int NX = 2, NY = 3, NZ = 4, NB = NX * NY * NZ;

/// Per-block property values as closed forms of the cell indices.
double modulus(int i, int j, int k) {
  return 100 * i + 10 * j + k;
}
double biot(int i, int j, int k) {
  return 0.5 + 0.01 * (10 * i + j) + 0.0001 * k;
}
double biot_modulus(int i, int j, int k) {
  return (100 * i + 10 * j + k) * 1e-9;
}
double stress_xx(int i, int j, int k) {
  return 5000 + 100 * i + 10 * j + k;
}

/// A face list of the section: face f, direction d, the in-plane counts and the value at (a, b).
struct FaceList {
  int f, d, Na, Nb;
  double (*value)(int a, int b);
};
// Face 1 (-Y), traction (type 2): NX x NZ cells, the values 1..8 in natural order.
// Face 3 (-Z), direction y, displacement (type 1): (NX+1) x (NY+1) nodes.
// Face 4 (+Z), direction z, traction: NX x NY cells.
// Face 5 (-X), displacement: (NY+1) x (NZ+1) nodes.
const FaceList FACE_LISTS[] = {
    {1, 1, NX, NZ, [](int a, int b) { return double(a + NX * (b - 1)); }},
    {3, 2, NX + 1, NY + 1, [](int a, int b) { return 10.0 * a + b; }},
    {4, 3, NX, NY, [](int a, int b) { return 10.0 * a + b + 0.5; }},
    {5, 1, NY + 1, NZ + 1, [](int a, int b) { return 100.0 + 10 * a + b; }},
};
const char* const TYPES = "2 1 1  1 1 1  1 1 1  2 2 2  1 1 1  2 2 2";
constexpr double FACE3_X_VALUE = 0.75;

/// Face entry of in-plane position (a, b), from the face-entry table: y and z faces b + (a-1) Nb, x
/// faces a + (b-1) Na.
int entry_of(const FaceList& l, int a, int b) {
  return l.f <= 4 ? b + (a - 1) * l.Nb : a + (b - 1) * l.Na;
}

/// The section in the natural order of READPOROE or the block order of READPOROE_ALT.
std::string orders_section(bool natural) {
  // Per-block list: natural x fastest, then y, then z; block order y fastest, then z, then x.
  auto cells = [natural](double (*v)(int, int, int)) {
    return list(test::cells_in_order(!natural, NX, NY, NZ, v));
  };
  std::string s = test::poroe_headers() + group("1") + group("1 0") + group("0 1") + group("1") + group("0") +
                  group(TYPES);
  for (int f = 1; f <= 6; ++f)
    for (int d = 1; d <= 3; ++d) {
      const FaceList* l = nullptr;
      for (const FaceList& c : FACE_LISTS)
        if (c.f == f && c.d == d) l = &c;
      if (!l) {
        s += group("0") + group(f == 3 && d == 1 ? "0.75" : list({f + d / 10.0}));
        continue;
      }
      // Natural order: the first in-plane index fastest on every face; face-entry order: the second
      // one fastest on the y and z faces.
      std::vector<double> v;
      if (natural || l->f >= 5) {
        for (int b = 1; b <= l->Nb; ++b)
          for (int a = 1; a <= l->Na; ++a) v.push_back(l->value(a, b));
      } else {
        for (int a = 1; a <= l->Na; ++a)
          for (int b = 1; b <= l->Nb; ++b) v.push_back(l->value(a, b));
      }
      s += group("1") + group(list(v));
    }
  s += group("1") + group(cells(modulus)) + group("0") + group("0.25") + group("-1") + group(cells(biot)) +
       group("1") + group(cells(biot_modulus)) + group("0") + group("2.65");
  s += group("1") + group("1") + group(cells(stress_xx)) + group("0") + group("4000") + group("0") +
       group("6000");
  return s + "NEXT SECTION\n";
}

struct PoroeOrders : test::PoroeTest {};

TEST_F(PoroeOrders, BothReadersGiveTheSameArraysAndEcho) {
  test::poroe_grid(NX, NY, NZ);
  read(orders_section(true), READPOROE);
  EXPECT_EQ(next_line(), "NEXT SECTION");
  const auto natural_arrays = test::geomech_arrays();
  const Lines natural_echo = echo();
  const auto& M = GEOMECH;

  // The example of a 2 x 3 x 4 grid with type 2 on face 1: the deck values 1..8 go to entries
  // 1, 5, 2, 6, 3, 7, 4, 8.
  const int entries[8] = {1, 5, 2, 6, 3, 7, 4, 8};
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(M.EBCON(entries[p - 1], 1, 1), p) << "value " << p;
  for (const FaceList& l : FACE_LISTS) {
    SCOPED_TRACE("face " + std::to_string(l.f) + " direction " + std::to_string(l.d));
    for (int a = 1; a <= l.Na; ++a)
      for (int b = 1; b <= l.Nb; ++b) EXPECT_EQ(M.EBCON(entry_of(l, a, b), l.d, l.f), l.value(a, b));
    for (int e = l.Na * l.Nb + 1; e <= M.EBCON.extent(1); ++e) EXPECT_EQ(M.EBCON(e, l.d, l.f), 0.0);
  }
  // One value on face 3, x, type 1: all (2+1)(3+1) = 12 node entries hold it, the rest stay 0.
  for (int e = 1; e <= 25; ++e) EXPECT_EQ(M.EBCON(e, 1, 3), e <= 12 ? FACE3_X_VALUE : 0.0) << "entry " << e;
  for (int i = 1; i <= NX; ++i)
    for (int j = 1; j <= NY; ++j)
      for (int k = 1; k <= NZ; ++k) {
        const int n = test::block_of(i, j, k, NY, NZ);
        EXPECT_EQ(M.EMODUL(n), modulus(i, j, k));
        EXPECT_EQ(M.EBIOTA(n), biot(i, j, k));
        EXPECT_EQ(M.EBIOTM(n), biot_modulus(i, j, k));
        EXPECT_EQ(M.ESTRXX_INIT(n), stress_xx(i, j, k));
        EXPECT_EQ(M.EPOISS(n), 0.25);
        EXPECT_EQ(M.ESTRYY_INIT(n), 4000.0);
        EXPECT_EQ(M.ESTRZZ_INIT(n), 6000.0);
      }
  // The echo lists EMODUL in block order: (1,1,1) (1,2,1) (1,3,1) (1,1,2) ..., not in the deck's order.
  test::expect_block(natural_echo, {" MMODUL =  1", "", "  EMODUL (PSI)=",
                                    "  1.11000E+002 1.21000E+002 1.31000E+002 1.12000E+002 1.22000E+002 "
                                    "1.32000E+002 1.13000E+002 1.23000E+002 1.33000E+002 1.14000E+002"});

  restart();
  test::poroe_grid(NX, NY, NZ);
  read(orders_section(false), READPOROE_ALT);
  EXPECT_EQ(next_line(), "NEXT SECTION");
  EXPECT_EQ(test::geomech_arrays(), natural_arrays);
  EXPECT_EQ(echo(), natural_echo);
}

// ---------------------------------------------------------------------------------------------------
// Variants of the section on a 1 x 1 x 2 grid, each followed by the first line of the next section.

const Lines BIOT_MODULUS_COMPUTED = {
    " MBIOTM =  2", "", "  EBIOTM WILL BE CALCULATED FROM EMODUL,EPOISS,EBIOTA,POR", " MROCKD =  0"};

struct VariantCase {
  Variant v;
  std::function<void(const Lines& echo)> check;
};

const VariantCase VARIANTS[] = {
    {{"no print times", 1, 0},
     [](const Lines& echo) {
       EXPECT_EQ(GEOMECH.MPREDISP.size(), 0u);
       test::expect_block(echo, {"          1", "         TPR(DAY)    MPREDISP",
                                 "         TPR(DAY)    MPRESTRS", "", "      DISPUNIT"});
     }},
    {{"two print times"},
     [](const Lines& echo) {
       EXPECT_EQ(GEOMECH.MPREDISP(1), 1);
       EXPECT_EQ(GEOMECH.MPRESTRS(2), 0);
       test::expect_block(
           echo, {"         TPR(DAY)    MPRESTRS", "     100.000         1", "     200.000         0"});
     }},
    {{"PESOLVER 0", 1, 2, 0},
     [](const Lines& echo) {
       EXPECT_EQ(GEOMECH.PEGMRESMAXIT, 0);
       EXPECT_EQ(GEOMECH.HYPREID, 0);
       test::expect_block(echo,
                          {"      PESOLVER", "          0", " ITYPE_BOUNDARY(   1, 1 TO 3) =    1   1   1"});
     }},
    {{"PESOLVER 1", 1, 2, 1},
     [](const Lines&) {
       const auto& M = GEOMECH;
       EXPECT_EQ(M.PEGMRESMAXIT, 100);
       EXPECT_EQ(M.PEGMRESMR, 20);
       EXPECT_EQ(M.PEGMRESTOL_ABS, 1.0e-8);
       EXPECT_EQ(M.PEGMRESTOL_REL, 1.0e-6);
       EXPECT_EQ(M.HYPREID, 0);
     }},
    {{"PESOLVER 2", 1, 2, 2},
     [](const Lines& echo) {
       const auto& M = GEOMECH;
       EXPECT_EQ(M.HYPREID, 6);
       EXPECT_EQ(M.HYPRETOL, 1.0e-7);
       EXPECT_EQ(M.HYPREMAXIT, 300);
       EXPECT_EQ(M.PEGMRESMAXIT, 0);
       test::expect_block(echo, {"         HYPREID        HYPRETOL        HYPREMAXIT",
                                 "             6            1.0000E-0007      300"});
     }},
    {{"PESOLVER 3", 1, 2, 3},
     [](const Lines&) {
       EXPECT_EQ(GEOMECH.PEGMRESMAXIT, 0);
       EXPECT_EQ(GEOMECH.HYPREID, 0);
     }},
    {{"MBIOTM 0", 1, 2, 1, 0},
     [](const Lines&) {
       EXPECT_EQ(GEOMECH.EBIOTM(1), 3.0e-6);
       EXPECT_EQ(GEOMECH.EBIOTM(2), 3.0e-6);
     }},
    {{"MBIOTM 1", 1, 2, 1, 1},
     [](const Lines&) {
       EXPECT_EQ(GEOMECH.EBIOTM(1), 3.0e-6);
       EXPECT_EQ(GEOMECH.EBIOTM(2), 4.0e-6);
     }},
    {{"MBIOTM 2", 1, 2, 1, 2},
     [](const Lines& echo) {
       EXPECT_EQ(GEOMECH.EBIOTM(1), 0.0);
       EXPECT_EQ(GEOMECH.EBIOTM(2), 0.0);
       EXPECT_EQ(GEOMECH.EROCKD(2), 2.65);
       test::expect_block(echo, BIOT_MODULUS_COMPUTED);
     }},
    {{"MBIOTM 3", 1, 2, 1, 3},
     [](const Lines& echo) {
       EXPECT_EQ(GEOMECH.EBIOTM(2), 0.0);
       Lines block = BIOT_MODULUS_COMPUTED;
       block[0] = " MBIOTM =  3";
       test::expect_block(echo, block);
     }},
    {{"MINITSTR 0", 1, 2, 1, 0, 0},
     [](const Lines& echo) {
       const auto& M = GEOMECH;
       EXPECT_EQ(M.STRXX_REF, 4500.0);
       EXPECT_EQ(M.STRZZ_REF, 4700.0);
       EXPECT_EQ(M.STR_DEPTH, 5000.0);
       EXPECT_EQ(M.STRYY_GRAD, 0.8);
       EXPECT_EQ(M.STRZZ_GRAD, 0.9);
       EXPECT_EQ(M.ESTRXX_INIT(1), 0.0);
       EXPECT_EQ(M.ESTRZZ_INIT(2), 0.0);
       EXPECT_EQ(echo.back(), "       0.7000                  0.8000                  0.9000");
     }},
    {{"MINITSTR 1", 1, 2, 1, 0, 1},
     [](const Lines& echo) {
       const auto& M = GEOMECH;
       EXPECT_EQ(M.ESTRXX_INIT(1), 4100.0);
       EXPECT_EQ(M.ESTRXX_INIT(2), 4200.0);
       EXPECT_EQ(M.ESTRYY_INIT(2), 4300.0);
       EXPECT_EQ(M.ESTRZZ_INIT(2), 4400.0);
       EXPECT_EQ(M.STRXX_REF, 0.0);
       test::expect_tail(echo, {" MINITSTRZZ =  0", "", "  ESTRZZ_INIT =", "  4.40000E+003"});
     }},
    {{"POROEON 0", 0},
     [](const Lines& echo) {
       test::expect_no_geomech_array();
       Lines expected = {"", "", ""};
       for (int i = 1; i <= 7; ++i)
         expected.push_back(" CC   POROELASTIC HEADER LINE " + std::to_string(i) + std::string(40, ' '));
       for (const char* line : {"", "      POROEON", "          0"}) expected.push_back(line);
       EXPECT_EQ(echo, expected);
     }},
    {{"POROEON 2", 2},
     [](const Lines&) {
       EXPECT_EQ(GEOMECH.POROEON, 2);
       EXPECT_EQ(GEOMECH.DISP.extent(1), 2 * 2 * 3);
       EXPECT_EQ(GEOMECH.EBCON(4, 3, 6), 0.5);
     }},
};

struct PoroeVariants : test::PoroeTest {};

TEST_F(PoroeVariants, EachReadsExactlyItsRecords) {
  for (const VariantCase& c : VARIANTS) {
    SCOPED_TRACE(c.v.name);
    restart();
    test::poroe_grid(1, 1, 2, 31, c.v.NPR);
    read(variant_section(c.v), READPOROE);
    EXPECT_EQ(GEOMECH.POROEON, c.v.POROEON);
    EXPECT_EQ(next_line(), "NEXT SECTION");
    c.check(echo());
  }
}

// ---------------------------------------------------------------------------------------------------
// The geomechanics arrays.

TEST_F(PoroeVariants, ArraysAreSizedByTheCountsInUseAndHoldZeroUntilWritten) {
  // 2 x 3 x 4 cells, 3 x 4 x 5 = 60 nodes, three print times; limits far larger.
  SIZES.NXM = 10, SIZES.NYM = 10, SIZES.NZM = 10, SIZES.NBM = 1000;
  test::poroe_grid(2, 3, 4, 31, 3);
  read(variant_section(Variant{"three print times", 1, 3}), READPOROE);
  const std::vector<std::vector<long>> extents = {
      {60, 3},         {6, 60}, {9, 13, 60}, {24},         {24},      {24},  {24},  {24},    {60, 3},
      {3, 8, 2, 3, 4}, {60, 3}, {2, 3, 4},   {3, 3, 4, 5}, {2, 3, 4}, {24},  {24},  {24},    {24},
      {60, 6},         {24, 6}, {60},        {2, 3, 4},    {24},      {180}, {180}, {60, 3}, {24},
      {24, 3},         {60, 3}, {3},         {3},          {25, 3, 6}};
  const auto arrays = test::geomech_arrays();
  ASSERT_EQ(arrays.size(), extents.size());
  // What the section fills: the print flags, the boundary values and the five material properties.
  const std::vector<std::string> filled = {"EMODUL", "EPOISS",   "EBIOTA",   "EBIOTM",
                                           "EROCKD", "MPREDISP", "MPRESTRS", "EBCON"};
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    SCOPED_TRACE(arrays[i].name);
    EXPECT_EQ(arrays[i].extents, extents[i]);
    const bool is_filled = std::find(filled.begin(), filled.end(), arrays[i].name) != filled.end();
    if (!is_filled) {
      EXPECT_EQ(arrays[i].largest(), 0.0);
    }
  }
  EXPECT_EQ(GEOMECH.MPREDISP(3), 1);
  EXPECT_EQ(GEOMECH.MPRESTRS(2), 0);
  // Each face and direction fills only its entries: type 1 on a y face (2+1)(4+1) = 15 nodes.
  EXPECT_EQ(GEOMECH.EBCON(15, 1, 1), 0.5);
  EXPECT_EQ(GEOMECH.EBCON(16, 1, 1), 0.0);
  // x faces (3+1)(4+1) = 20 nodes, z faces (2+1)(3+1) = 12.
  EXPECT_EQ(GEOMECH.EBCON(20, 3, 6), 0.5);
  EXPECT_EQ(GEOMECH.EBCON(21, 3, 6), 0.0);
  EXPECT_EQ(GEOMECH.EBCON(12, 2, 4), 0.5);
  EXPECT_EQ(GEOMECH.EBCON(13, 2, 4), 0.0);

  // A fresh process state has none of them again.
  test::fresh_process();
  test::expect_no_geomech_array();
}

// ---------------------------------------------------------------------------------------------------
// Refused decks.

struct PoroeRefused : test::PoroeTest {};

TEST_F(PoroeRefused, GeomechanicsOnlyOnTheThreeDimensionalCartesianGrid) {
  const Lines message = {"", " POROELASTICITY MODEL IS ONLY SETUP FOR 3D CARTESIAN GRID, STOP ZELMOR"};
  for (void (*routine)() : {READPOROE, READPOROE_ALT}) {
    restart();
    test::poroe_grid(2, 1, 3, 21);
    set_stop_echo_unit(2);  // as the run does: the cause goes to the echo file too
    testing::internal::CaptureStdout();
    const RunStopped s = stopped(variant_section(Variant{"on"}), routine);
    flush_all_units();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.exit_code, 13);
    // The stop names the switch that asked for the geomechanics: the line after the headers and the
    // three comment lines of its group.
    const std::string headers = test::poroe_headers();
    const std::string cause = " *** CAUSED BY POROEON: FILE INPUT.DAT, LINE " +
                              std::to_string(std::count(headers.begin(), headers.end(), '\n') + 4);
    EXPECT_EQ(console,
              "\n POROELASTICITY MODEL IS ONLY SETUP FOR 3D CARTESIAN GRID, STOP ZELMOR\n" + cause + "\n");
    test::expect_tail(echo(), {"      POROEON", "          1", message[0], message[1], cause});
    test::expect_no_geomech_array();
  }
  // With the geomechanics off the grid type does not matter.
  restart();
  test::poroe_grid(2, 1, 3, 21);
  read(variant_section(Variant{"off", 0}), READPOROE);
  EXPECT_EQ(next_line(), "NEXT SECTION");
}

TEST_F(PoroeRefused, BoundaryTypeOtherThanOneOrTwo) {
  struct Case {
    const char* types;
    void (*routine)();
    Lines block;
  };
  const Case cases[] = {
      {"1 1 1  1 1 1  1 1 1  1 3 1  1 1 1  1 1 1",
       READPOROE,
       {" ITYPE_BOUNDARY(   6, 1 TO 3) =    1   1   1", " ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE READPOROE DUE TO IMPROPER VALUE OF ITYPE_BOUNDARY",
        " ITYPE_BOUNDARY(4,2) =     3   (FACE +Z, DIRECTION Y; ALLOWED: 1 OR 2)"}},
      {"0 1 1  1 1 1  1 1 1  1 1 1  1 1 1  1 1 2",
       READPOROE_ALT,
       {" ITYPE_BOUNDARY(   6, 1 TO 3) =    1   1   2", " ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE READPOROE_ALT DUE TO IMPROPER VALUE OF ITYPE_BOUNDARY",
        " ITYPE_BOUNDARY(1,1) =     0   (FACE -Y, DIRECTION X; ALLOWED: 1 OR 2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    restart();
    test::poroe_grid(2, 1, 3);
    std::string deck = variant_section(Variant{"types"});
    const std::string all_one = group("1 1 1  1 1 1  1 1 1  1 1 1  1 1 1  1 1 1");
    deck.replace(deck.find(all_one), all_one.size(), group(c.types));
    const RunStopped s = stopped(deck, c.routine);
    EXPECT_EQ(s.exit_code, 13);
    test::expect_tail(echo(), c.block);
    EXPECT_FALSE(GEOMECH.EBCON.allocated());
  }
}

// Material values no rock has: Young's modulus not above 0, Poisson's ratio outside (-1, 0.5), a Biot
// coefficient above 1, a negative rock density. Each stops the reader with its error block and the
// line of the value, before any array of the section is used.
TEST_F(PoroeRefused, ImpossibleMaterialValues) {
  struct Case {
    std::string from, to;  ///< records of the section (one value each)
    Lines block;
  };
  const std::string STOPPED = " PROGRAM STOPPED IN SUBROUTINE READPOROE DUE TO AN IMPOSSIBLE VALUE OF ";
  const Case cases[] = {
      {"1.0E6",
       "-1.0E6",
       {" ***** ERROR *****", STOPPED + "EMODUL", " EMODUL = -1000000   (ALLOWED: ABOVE 0)"}},
      {"0.25",
       "0.7",
       {" ***** ERROR *****", STOPPED + "EPOISS", " EPOISS = 0.700000   (ALLOWED: ABOVE -1 AND BELOW 0.5)"}},
      {"0.25",
       "-1",
       {" ***** ERROR *****", STOPPED + "EPOISS", " EPOISS = -1   (ALLOWED: ABOVE -1 AND BELOW 0.5)"}},
      {"1.0", "1.5", {" ***** ERROR *****", STOPPED + "EBIOTA", " EBIOTA = 1.50000   (ALLOWED: 0 TO 1)"}},
      {"2.65",
       "-2.65",
       {" ***** ERROR *****", STOPPED + "EROCKD", " EROCKD = -2.65000   (ALLOWED: ABOVE 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    restart();
    test::poroe_grid(2, 1, 3);
    std::string deck = variant_section(Variant{"materials"});
    const std::size_t at = deck.find(group(c.from));
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, group(c.from).size(), group(c.to));
    set_stop_echo_unit(2);  // as the run does: the place line goes to the echo file too
    const RunStopped s = stopped(deck, READPOROE);
    set_stop_echo_unit(0);
    EXPECT_EQ(s.exit_code, 1);
    Lines tail = c.block;
    const long line = std::count(deck.begin(), deck.begin() + long(at), '\n') + 4;
    tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line));
    test::expect_tail_and_record_line(echo(), tail, int(line));
  }
}

TEST_F(PoroeRefused, ShortListStopsWithTheListReadersMessage) {
  // Face -Z, direction y, type 1 on a 2 x 3 x 4 grid: 12 node values, the deck gives 11.
  test::poroe_grid(NX, NY, NZ);
  std::string deck = orders_section(true);
  std::vector<double> v;
  for (int b = 1; b <= NY + 1; ++b)
    for (int a = 1; a <= NX + 1; ++a) v.push_back(10.0 * a + b);
  const std::string full = list(v) + "\n";
  v.pop_back();
  const std::size_t at = deck.find(full);
  ASSERT_NE(at, std::string::npos);
  deck.replace(at, full.size(), list(v) + "\n");
  // The reader meets the comment line after the short record.
  const long line = std::count(deck.begin(), deck.begin() + long(at), '\n') + 2 + 1;
  const RunStopped s = stopped(deck, READPOROE);
  // The list stands on the two lines above, which the hint names.
  const std::string first = std::to_string(line - 2), last = std::to_string(line - 1);
  EXPECT_EQ(s.message,
            " *** INPUT ERROR: FILE INPUT.DAT, LINE " + std::to_string(line) +
                ": EXPECTED A REAL NUMBER FOR EBCON(12), FOUND 'CC'\n *** READ AS THE RECORD EBCON FROM "
                "LINE " +
                first + ": IF LINE " + std::to_string(line) + " HOLDS A COMMENT OR ANOTHER RECORD, LINES " +
                first + " TO " + last + " MAY BE MISSING NUMBERS, OR A LINE ABOVE LINE " + first +
                " MAY BE MISSING OR EXTRA (SEE docs/deck.md)");
}

TEST_F(PoroeRefused, FailedAllocationStopsWithTheArrayMessage) {
  // A lattice of (2e6+1)^3 nodes cannot be held: the first array already fails.
  auto& G = GRID;
  G.IGEOM = 31, G.NX = 2000000, G.NY = 2000000, G.NZ = 2000000, G.NB = 1;
  const RunStopped s = stopped(variant_section(Variant{"huge"}), READPOROE);
  EXPECT_EQ(s.message, " *****ERROR ALLOCATING POROE 3D ARRAY**** ");
  EXPECT_NE(s.exit_code, 0);
}

}  // namespace
}  // namespace mrx
