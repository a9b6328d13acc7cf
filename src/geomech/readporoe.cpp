// READPOROE and READPOROE_ALT: the poroelastic section of the deck. The switch POROEON, then, when it is
// not 0 on the three-dimensional Cartesian grid, the print flags, the displacement unit, the solver and
// its controls, the boundary types and values of the six faces of the grid box, the material
// properties of every block and the initial stresses, each echoed to "TEST.ECH".
//
// The two readers read the same records and write the same echo; they differ only in the order of the
// long lists in the deck. READPOROE takes the per-block lists and the y- and z-face lists in natural
// order (the lowest axis index fastest) and moves each value to its block or face entry; READPOROE_ALT
// takes every list in block order and face-entry order as it stands.
#include <array>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/array.hpp"
#include "core/fixed_string.hpp"
#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/outputctl.hpp"
#include "data/unit_numbers.hpp"
#include "geomech/geomech.hpp"
#include "geomech/poroe_arrays.hpp"
#include "geomech/poroe_faces.hpp"
#include "input/block_input.hpp"

namespace mrx {

namespace {

constexpr int HEADER_LINES = 7;
constexpr int CARTESIAN_3D = 31;
constexpr int POROE_STOP_CODE = 13;
constexpr std::string_view WORK_ALLOC_FAILED = " *****ERROR ALLOCATING POROE POINTER ARRAY**** ";

/// Echo of a switch read on its own: an empty line, the name, the value.
constexpr std::string_view SWITCH_ECHO = "/ 6X A / 8X I3";
/// Flag line of a list switch: its name followed by " = ", the value.
constexpr std::string_view FLAG_LINE = "1X A ' = ' I2";
/// Value block: an empty line, the label, the values ten to a line.
constexpr std::string_view VALUE_BLOCK = "/ 2X A / (1X 10ES13.5E3)";
constexpr std::string_view PRINT_FLAG_ROW = "1X F11.3 9X I1";

/// The list switches of the boundary values, by face (-Y, +Y, -Z, +Z, -X, +X) and direction (x, y, z).
struct BoundarySwitch {
  const char* name;
  int GeomechGroup::*value;
};
using Geo = GeomechGroup;
constexpr BoundarySwitch BOUNDARY_SWITCH[6][3] = {
    {{"MBCYX", &Geo::MBCYX}, {"MBCYY", &Geo::MBCYY}, {"MBCYZ", &Geo::MBCYZ}},
    {{"MBCYPX", &Geo::MBCYPX}, {"MBCYPY", &Geo::MBCYPY}, {"MBCYPZ", &Geo::MBCYPZ}},
    {{"MBCZX", &Geo::MBCZX}, {"MBCZY", &Geo::MBCZY}, {"MBCZZ", &Geo::MBCZZ}},
    {{"MBCZPX", &Geo::MBCZPX}, {"MBCZPY", &Geo::MBCZPY}, {"MBCZPZ", &Geo::MBCZPZ}},
    {{"MBCXX", &Geo::MBCXX}, {"MBCXY", &Geo::MBCXY}, {"MBCXZ", &Geo::MBCXZ}},
    {{"MBCXPX", &Geo::MBCXPX}, {"MBCXPY", &Geo::MBCXPY}, {"MBCXPZ", &Geo::MBCXPZ}}};
constexpr const char* FACE_NAME[6] = {"-Y", "+Y", "-Z", "+Z", "-X", "+X"};
constexpr const char* DIRECTION_NAME[3] = {"X", "Y", "Z"};

/// A per-block property: its list switch, the array and the label of its echo.
struct BlockProperty {
  const char* switch_name;
  int GeomechGroup::*switch_value;
  const char* name;
  Array<double, 1> GeomechGroup::*value;
  const char* label;
  const ValueRange* allowed = nullptr;  ///< what the values may be (none: any value)
};
// Young's modulus and the rock density above 0, Poisson's ratio of a stable solid, the Biot
// coefficient a fraction.
constexpr BlockProperty MATERIALS[5] = {
    {"MMODUL", &Geo::MMODUL, "EMODUL", &Geo::EMODUL, "EMODUL (PSI)=", &POSITIVE},
    {"MPOISS", &Geo::MPOISS, "EPOISS", &Geo::EPOISS, "EPOISS =", &POISSON_RATIO},
    {"MBIOTA", &Geo::MBIOTA, "EBIOTA", &Geo::EBIOTA, "EBIOTA =", &FRACTION},
    {"MBIOTM", &Geo::MBIOTM, "EBIOTM", &Geo::EBIOTM, "EBIOTM ="},
    {"MROCKD", &Geo::MROCKD, "EROCKD", &Geo::EROCKD, "EROCKD =", &POSITIVE}};
constexpr BlockProperty INITIAL_STRESSES[3] = {
    {"MINITSTRXX", &Geo::MINITSTRXX, "ESTRXX_INIT", &Geo::ESTRXX_INIT, "ESTRXX_INIT ="},
    {"MINITSTRYY", &Geo::MINITSTRYY, "ESTRYY_INIT", &Geo::ESTRYY_INIT, "ESTRYY_INIT ="},
    {"MINITSTRZZ", &Geo::MINITSTRZZ, "ESTRZZ_INIT", &Geo::ESTRZZ_INIT, "ESTRZZ_INIT ="}};
constexpr int MBIOTM_INDEX = 3;

enum class DeckOrder {
  Natural,  ///< per-block lists x fastest, then y, then z; face lists with their lower axis index fastest
  Block,    ///< per-block lists in block order, face lists in face-entry order
};

/// One reading of the section: the deck, its list order and, for the natural order, the work storage
/// that receives every list before its values are moved to their blocks or face entries.
struct PoroeReader {
  ListReader& deck;
  DeckOrder order;
  const char* routine;    ///< the reader's name, for its error blocks
  Array<double, 1> WORK;  ///< a list as the deck gives it, (NNOD), natural order only
  Array<int, 3> INAT;     ///< natural position i + (j-1) NX + (k-1) NX NY of each cell, (NX, NY, NZ)
  BlockOrder blocks;      ///< natural position and block number of each cell

  PoroeReader(DeckOrder o, const char* name) : deck(reader(DECK_UNIT)), order(o), routine(name) {}

  /// Allocates and fills the work storage of the natural order.
  void prepare() {
    if (order != DeckOrder::Natural) return;
    const auto& GR = GRID;
    try {
      WORK.allocate(long(GR.NX + 1) * (GR.NY + 1) * (GR.NZ + 1));
      INAT.allocate(GR.NX, GR.NY, GR.NZ);
    } catch (const std::bad_alloc&) {
      stop_run(WORK_ALLOC_FAILED);
    }
    for (int K = 1; K <= GR.NZ; ++K)
      for (int J = 1; J <= GR.NY; ++J)
        for (int I = 1; I <= GR.NX; ++I) INAT(I, J, K) = I + GR.NX * (J - 1) + GR.NX * GR.NY * (K - 1);
    blocks = BlockOrder{GR.NX, GR.NY, GR.NZ, &INAT, &GR.IBLK};
  }

  /// A switch in a group of its own, echoed as its flag line.
  int read_flag(const char* name) {
    int value = 0;
    deck.skip_comments();
    deck.read(name, value);
    write_fmt(ECHO_UNIT, FLAG_LINE, name, value);
    return value;
  }

  /// A per-block property in its group: NB values (list switch not 0) stored by block, or one value
  /// copied to every block; echoed as a value block in block order.
  void read_block_values(const BlockProperty& p, int list_switch) {
    const int NB = GRID.NB;
    Array<double, 1>& value = GEOMECH.*p.value;
    if (list_switch == 0) {
      read_one_value(deck, p.name, block_values(value), NB);
      if (p.allowed) check_read_value(routine, p.name, value(1), *p.allowed);
      write_fmt(ECHO_UNIT, VALUE_BLOCK, p.label, value(1));
      return;
    }
    // The list as the deck gives it, for the check.
    std::span<const double> list;
    if (order == DeckOrder::Natural) {
      read_block_list(deck, p.name, blocks, WORK, block_values(value));
      list = {WORK.data(), std::size_t(NB)};
    } else {
      deck.skip_comments();
      deck.read(p.name, values(value, NB));
      list = {value.data(), std::size_t(NB)};
    }
    if (p.allowed) check_read_values(routine, p.name, list, *p.allowed);
    write_fmt(ECHO_UNIT, VALUE_BLOCK, p.label, items(value, NB));
  }

  /// The values of face f and direction d in their group: N entries (list switch not 0) stored in
  /// face-entry order, or one value copied to every entry; echoed as a value block.
  void read_face_values(int f, int d, int list_switch) {
    const FaceExtents e = face_extents(f, GEOMECH.ITYPE_BOUNDARY(f, d));
    const int N = e.entries();
    const std::span<double> entry(GEOMECH.EBCON.ptr(1, d, f), std::size_t(N));
    const std::string label = "EBCON(," + std::to_string(d) + "," + std::to_string(f) + ")=";
    if (list_switch == 0) {
      read_one_value(deck, "EBCON", entry, N);
      write_fmt(ECHO_UNIT, VALUE_BLOCK, label, entry[0]);
      return;
    }
    deck.skip_comments();
    if (order == DeckOrder::Natural && f <= 4) {
      // Given with the first in-plane index (x) fastest: value a + (b-1) Na goes to its face entry.
      deck.read("EBCON", values(WORK, N));
      for (int b = 1; b <= e.Nb; ++b)
        for (int a = 1; a <= e.Na; ++a) entry[face_entry(f, a, b, e) - 1] = WORK(a + (b - 1) * e.Na);
    } else {
      deck.read("EBCON", values(entry.data(), N));
    }
    write_fmt(ECHO_UNIT, VALUE_BLOCK, label, std::span<const double>(entry));
  }

  /// The grid-type stop: the message on the echo file and the screen, stop code 13.
  [[noreturn]] void refuse_grid_type() {
    constexpr std::string_view ONLY_3D =
        "/ 1X 'POROELASTICITY MODEL IS ONLY SETUP FOR 3D CARTESIAN GRID, STOP ZELMOR'";
    write_fmt(ECHO_UNIT, ONLY_3D);
    write_fmt(CONSOLE, ONLY_3D);
    stop_for_item("POROEON", {}, POROE_STOP_CODE);
  }

  /// A boundary type other than 1 or 2 leaves the length of the face's list undefined: an error block
  /// naming the face, the direction and the value, then the stop.
  void require_boundary_types() {
    for (int f = 1; f <= 6; ++f)
      for (int d = 1; d <= 3; ++d) {
        const int type = GEOMECH.ITYPE_BOUNDARY(f, d);
        if (type == 1 || type == 2) continue;
        write_fmt(ECHO_UNIT,
                  "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ' A "
                  "' DUE TO IMPROPER VALUE OF ITYPE_BOUNDARY'",
                  routine);
        write_fmt(
            ECHO_UNIT,
            "1X 'ITYPE_BOUNDARY(' I1 ',' I1 ') =' I6 3X '(FACE ' A ', DIRECTION ' A '; ALLOWED: 1 OR 2)'", f,
            d, type, FACE_NAME[f - 1], DIRECTION_NAME[d - 1]);
        // The types were read in one record, three to a face.
        stop_at(last_read_place(3L * (f - 1) + d - 1), {}, POROE_STOP_CODE);
      }
  }

  void read_section();
};

void PoroeReader::read_section() {
  auto& M = GEOMECH;
  const auto& O = OUTPUTCTL;

  // 1-3. Header lines and the switch.
  for (int i = 0; i < 3; ++i) write_line(ECHO_UNIT, "");
  for (int i = 0; i < HEADER_LINES; ++i) write_fmt(ECHO_UNIT, "1X A70", deck.read_title());
  deck.skip_comments();
  deck.read("POROEON", M.POROEON);
  write_fmt(ECHO_UNIT, SWITCH_ECHO, "POROEON", M.POROEON);
  if (M.POROEON == 0) return;

  // 4-6. Only the three-dimensional Cartesian grid; the arrays, then the work storage.
  if (GRID.IGEOM != CARTESIAN_3D) refuse_grid_type();
  alloc_poroe_arrays();
  prepare();

  // 7-8. Print flags of the table-print times.
  for (auto [name, flags] : {std::pair{"MPREDISP", &M.MPREDISP}, std::pair{"MPRESTRS", &M.MPRESTRS}}) {
    deck.skip_comments();
    deck.read(name, values(*flags, O.NPR));
    write_fmt(ECHO_UNIT, "9X 'TPR(DAY)' 4X A", name);
    for (int i = 1; i <= O.NPR; ++i) write_fmt(ECHO_UNIT, PRINT_FLAG_ROW, fitted(O.TPR(i)), (*flags)(i));
  }

  // 9-11. Displacement unit, solver and its controls.
  deck.skip_comments();
  deck.read("DISPUNIT", M.DISPUNIT);
  write_fmt(ECHO_UNIT, SWITCH_ECHO, "DISPUNIT", M.DISPUNIT);
  deck.skip_comments();
  deck.read("PESOLVER", M.PESOLVER);
  write_fmt(ECHO_UNIT, SWITCH_ECHO, "PESOLVER", M.PESOLVER);
  if (M.PESOLVER == 1) {
    deck.skip_comments();
    deck.read("PEGMRESMAXIT PEGMRESMR PEGMRESTOL_ABS PEGMRESTOL_REL", M.PEGMRESMAXIT, M.PEGMRESMR,
              M.PEGMRESTOL_ABS, M.PEGMRESTOL_REL);
    write_fmt(ECHO_UNIT,
              "/ 9X 'PEGMRESMAXIT' 4X 'PEGMRESMR' 4X 'PEGMRESTOL_ABS' 4X 'PEGMRESTOL_REL' / "
              "10X I4 13X I4 8X ES13.4E4 5X ES13.4E4",
              M.PEGMRESMAXIT, M.PEGMRESMR, M.PEGMRESTOL_ABS, M.PEGMRESTOL_REL);
  } else if (M.PESOLVER == 2) {
    deck.skip_comments();
    deck.read("HYPREID HYPRETOL HYPREMAXIT", M.HYPREID, M.HYPRETOL, M.HYPREMAXIT);
    write_fmt(ECHO_UNIT, "/ 9X 'HYPREID' 8X 'HYPRETOL' 8X 'HYPREMAXIT' / 10X I4 11X ES13.4E4 5X I4",
              M.HYPREID, M.HYPRETOL, M.HYPREMAXIT);
  }

  // 12-13. Boundary types, face by face, x, y, z on each; then the boundary-value array.
  M.ITYPE_BOUNDARY.allocate(6, 3);
  std::array<int, 18> types{};
  deck.skip_comments();
  deck.read("ITYPE_BOUNDARY", values(types.data(), 18));
  for (int f = 1; f <= 6; ++f) {
    for (int d = 1; d <= 3; ++d) M.ITYPE_BOUNDARY(f, d) = types[std::size_t(3 * (f - 1) + d - 1)];
    write_fmt(ECHO_UNIT, "1X 'ITYPE_BOUNDARY(' I4 ', 1 TO 3) = ' 3I4", f, M.ITYPE_BOUNDARY(f, 1),
              M.ITYPE_BOUNDARY(f, 2), M.ITYPE_BOUNDARY(f, 3));
  }
  require_boundary_types();
  alloc_poroe_ebcon();

  // 14. Boundary values, face by face, x, y, z on each.
  for (int f = 1; f <= 6; ++f)
    for (int d = 1; d <= 3; ++d) {
      const BoundarySwitch& s = BOUNDARY_SWITCH[f - 1][d - 1];
      M.*s.value = read_flag(s.name);
      read_face_values(f, d, M.*s.value);
    }

  // 15. Material properties; EBIOTM other than 0 or 1 is left to be computed.
  for (int i = 0; i < 5; ++i) {
    const BlockProperty& p = MATERIALS[i];
    M.*p.switch_value = read_flag(p.switch_name);
    if (i == MBIOTM_INDEX && M.MBIOTM != 0 && M.MBIOTM != 1) {
      write_fmt(ECHO_UNIT, "/ 2X 'EBIOTM WILL BE CALCULATED FROM EMODUL,EPOISS,EBIOTA,POR'");
      continue;
    }
    read_block_values(p, M.*p.switch_value);
  }

  // 16. Initial stresses: reference stresses and gradients, or the three stress lists.
  M.MINITSTR = read_flag("MINITSTR");
  if (M.MINITSTR == 0) {
    deck.skip_comments();
    deck.read("STRXX_REF STRYY_REF STRZZ_REF STR_DEPTH", M.STRXX_REF, M.STRYY_REF, M.STRZZ_REF, M.STR_DEPTH);
    write_fmt(ECHO_UNIT,
              "/ 3X 'STRXX_REF' 13X 'STRYY_REF' 13X 'STRZZ_REF' 13X 'STR_DEPTH' / "
              "1X F11.4 12X F11.4 12X F11.4 12X F11.4",
              fitted(M.STRXX_REF), fitted(M.STRYY_REF), fitted(M.STRZZ_REF), fitted(M.STR_DEPTH));
    deck.skip_comments();
    deck.read("STRXX_GRAD STRYY_GRAD STRZZ_GRAD", M.STRXX_GRAD, M.STRYY_GRAD, M.STRZZ_GRAD);
    write_fmt(ECHO_UNIT, "/ 3X 'STRXX_GRAD' 13X 'STRYY_GRAD' 13X 'STRZZ_GRAD' / 1X F12.4 12X F12.4 12X F12.4",
              fitted(M.STRXX_GRAD), fitted(M.STRYY_GRAD), fitted(M.STRZZ_GRAD));
  } else {
    for (const BlockProperty& p : INITIAL_STRESSES) {
      M.*p.switch_value = read_flag(p.switch_name);
      read_block_values(p, M.*p.switch_value);
    }
  }
  // 17. The work storage goes with the reader.
}

}  // namespace

void READPOROE() {
  PoroeReader(DeckOrder::Natural, "READPOROE").read_section();
}

void READPOROE_ALT() {
  PoroeReader(DeckOrder::Block, "READPOROE_ALT").read_section();
}

}  // namespace mrx
