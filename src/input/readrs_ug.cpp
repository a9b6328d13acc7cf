// READRS_UG: the reader of the reservoir section of the unstructured grid types 20 and 30. The mesh has
// been read before it: NOE elements carry the rock data, NOV control volumes (vertices) are the blocks
// of the flow equations, of the wells and of the relative-permeability sets. After the title block and
// the grid type come the wells by control volume and the rock data per element (in the deck or in the
// fixed-unit files "POR.DAT" to "PERMZ.DAT"); the constants, switches, dispersion, rock-fluid and
// solver records are the shared stretches, run with this build's variant.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/print_array3d.hpp"
#include "data/relperm.hpp"
#include "data/sizes.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "data/wells.hpp"
#include "input/input.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

/// One per-element array of the rock records: its name, its data file and fixed unit, its echo.
struct ElementArray {
  std::string_view name;      ///< item name ("POR")
  std::string_view form;      ///< the switch of its form ("KPOR")
  std::string_view file;      ///< data file of form 3
  int unit;                   ///< the fixed unit of the data file
  std::string_view heading;   ///< echo heading; with the one value its line follows
  std::string_view value;     ///< echo of the one value
  const ValueRange* allowed;  ///< what the values may be
};

constexpr std::string_view PERM_X_HEADING = "/ 6X 'PERMEABILITY IN X DIRECTION(MD)'";
constexpr std::string_view PERM_VALUE = "1X F10.3";
constexpr ElementArray POROSITY = {"POR",      "KPOR",   "POR.DAT", 60, "/ 8X 'POROSITY(FRACTION)'",
                                   "1X F10.4", &FRACTION};
constexpr ElementArray PERMEABILITY[3] = {
    {"PERMX", "KPERMX", "PERMX.DAT", 61, PERM_X_HEADING, PERM_VALUE, &NON_NEGATIVE},
    {"PERMY", "KPERMY", "PERMY.DAT", 62, "/ 6X 'PERMEABILITY IN Y DIRECTION(MD)'", PERM_VALUE, &NON_NEGATIVE},
    {"PERMZ", "KPERMZ", "PERMZ.DAT", 63, "/ 6X 'PERMEABILITY IN Z DIRECTION(MD)'", PERM_VALUE,
     &NON_NEGATIVE}};

/// The forms of a per-element array: one value, a list of NOE values, the data file.
constexpr int ELEMENT_FILE = 3;

/// The count of a per-element list: "NOE = 25 VALUES, ONE PER ELEMENT OF MESH.TXT".
std::string element_count(int N) {
  return "NOE = " + std::to_string(N) + " VALUES, ONE PER ELEMENT OF MESH.TXT";
}

/// Reads the form switch of an array; refused outside 0, 1 and, with the file form, 3.
int read_element_form(ListReader& deck, std::string_view name, bool file_form) {
  int form = 0;
  deck.skip_comments();
  deck.read(name, form);
  if (form == ONE_VALUE || form == BLOCK_LIST || (file_form && form == ELEMENT_FILE)) return form;
  readrs_refuse_value(name, form, file_form ? "0, 1 OR 3" : "0 OR 1");
}

/// Reads one per-element array of N elements in the form `form` and echoes it: the one value under its
/// heading; the list and the file under the heading, then the grid table.
void read_element_array(ListReader& deck, const ElementArray& a, int form, int N, Array<double, 1>& A) {
  if (form == ONE_VALUE) {
    read_one_value(deck, a.name, block_values(A), N);
    check_read_value("READRS", a.name, A(1), *a.allowed);
    write_fmt(ECHO_UNIT, std::string(a.heading) + " / " + std::string(a.value), fitted(A(1)));
    return;
  }
  if (form == BLOCK_LIST) {
    deck.skip_comments();
    readrs_mesh_list_hint(deck, a.name, element_count(N));
    deck.read(a.name, values(A, N));
  } else {
    // The rock files sit on fixed units and hold the values from their first line on.
    open_data_file(a.unit, a.file, a.form, form);
    reader(a.unit).read(a.name, values(A, N));
  }
  // Element e is value e of the list.
  check_read_values("READRS", a.name, std::span<const double>(A.data(), std::size_t(std::max(N, 0))),
                    *a.allowed);
  write_fmt(ECHO_UNIT, a.heading);
  PRINT_ARRAY3D(ECHO_UNIT, A);
}

/// Refuses a mesh whose element or control-volume counts outrun the arrays sized for them.
void require_mesh_fits(int NOE, int NB) {
  const long element_room = GRID.POR.size();
  if (NOE >= 0 && NOE <= element_room && NB >= 0 && NB <= SIZES.NBM) return;
  readrs_error_head("INSUFFICIENT ARRAY SIZE FOR THE MESH");
  write_fmt(ECHO_UNIT, "8X 'NOE' 7X 'NOV' 7X 'NBM' / 2X 3(1X I9)", NOE, NB, SIZES.NBM);
  stop_for_item(NOE >= 0 && NOE <= element_room ? "NOV" : "NOE");
}

/// Refuses control volume `cv` of well L, value k of the record just read, outside 1..NB.
void require_control_volume(int L, int cv, int NB, long k) {
  if (cv >= 1 && cv <= NB) return;
  readrs_error_head("A WELL CONTROL VOLUME OUTSIDE THE MESH");
  write_fmt(ECHO_UNIT, "9X 'LW' 6X 'IWCV' 7X 'NOV' / 7X I4 6X I4 6X I4", L, cv, NB);
  stop_at(last_read_place(k));
}

/// Refuses the completion count of well L, value k of the record just read, outside 0..NLAYM.
void require_completion_count(int L, int count, long k) {
  if (count >= 0 && count <= SIZES.NLAYM) return;
  readrs_error_head("A NUMBER OF WELL COMPLETIONS OUTSIDE 0 TO NLAYM");
  write_fmt(ECHO_UNIT, "9X 'LW' 4X 'LZLAST' 5X 'NLAYM' / 7X I4 6X I4 6X I4", L, count, SIZES.NLAYM);
  stop_at(last_read_place(k));
}

/// The wells by control volume: NW IWMODEL, the radii, then for grid type 20 one control volume per well
/// in one list, for 30 the completion counts and one list per well.
void read_wells_by_control_volume(ListReader& deck, int IGEOM, int NB) {
  auto& W = WELLS;
  auto& IWCV = UGRID.IWCV;
  readrs_well_count(deck);
  write_fmt(ECHO_UNIT, "/ 9X 'NW' 1X 'WELL MODEL' / 8X I3 7X I3", W.NW, W.IWMODEL);
  deck.skip_comments();
  deck.read("RW", values(W.RW, W.NW));
  // A radius of 0 is left to the well index, which needs one only for radial inflow.
  check_read_values("READRS", "RW", std::span<const double>(W.RW.data(), std::size_t(W.NW)), NON_NEGATIVE);
  // The well index refuses a radius or a control volume that it cannot give an index.
  for (int L = 1; L <= W.NW; ++L) remember_place(well_item("RW", L), deck.value_place(L - 1));

  std::vector<int> cv(W.NW > 0 ? std::size_t(W.NW) : 0);
  deck.skip_comments();
  if (IGEOM == 20) {
    deck.read("IWCV", values(cv.data(), W.NW));
    for (int L = 1; L <= W.NW; ++L) {
      require_completion_count(L, 1, L - 1);
      require_control_volume(L, cv[L - 1], NB, L - 1);
      remember_place(well_item("THE LOCATION", L), deck.value_place(L - 1));
      IWCV(L, 1) = cv[L - 1];
      W.LZFIRST(L) = 1;
      W.LZLAST(L) = 1;
    }
    return;
  }
  deck.read("LZLAST", values(W.LZLAST, W.NW));
  for (int L = 1; L <= W.NW; ++L) require_completion_count(L, W.LZLAST(L), L - 1);
  deck.skip_comments();
  for (int L = 1; L <= W.NW; ++L) {
    const int count = W.LZLAST(L);
    cv.assign(std::size_t(count), 0);
    deck.read("IWCV", values(cv.data(), count));
    remember_place(well_item("THE LOCATION", L), deck.record_place());
    for (int m = 1; m <= count; ++m) {
      require_control_volume(L, cv[m - 1], NB, m - 1);
      IWCV(L, m) = cv[m - 1];
    }
    W.LZFIRST(L) = 1;
  }
}

/// The rock records per element: KPOR and the porosity, the three principal permeabilities and the six
/// off-diagonal components, each under its own form switch.
void read_element_rock(ListReader& deck, int N) {
  auto& G = GRID;
  // The unstructured grids have no layers: the per-layer form is not one of theirs.
  G.KPOR = read_element_form(deck, POROSITY.form, true);
  read_element_array(deck, POROSITY, G.KPOR, N, G.POR);

  int* const principal_form[3] = {&G.KPERMX, &G.KPERMY, &G.KPERMZ};
  Array<double, 1>* const principal[3] = {&G.PERMX, &G.PERMY, &G.PERMZ};
  for (int d = 0; d < 3; ++d) {
    *principal_form[d] = read_element_form(deck, PERMEABILITY[d].form, true);
    read_element_array(deck, PERMEABILITY[d], *principal_form[d], N, *principal[d]);
  }

  // The off-diagonal components, all echoed under the x label; a list shows the label alone.
  struct OffDiagonal {
    std::string_view form_name, name;
    int* form;
    Array<double, 1>* A;
  };
  const OffDiagonal off[6] = {
      {"MPERMXY", "PERMXY", &G.MPERMXY, &G.PERMXY}, {"MPERMXZ", "PERMXZ", &G.MPERMXZ, &G.PERMXZ},
      {"MPERMYX", "PERMYX", &G.MPERMYX, &G.PERMYX}, {"MPERMYZ", "PERMYZ", &G.MPERMYZ, &G.PERMYZ},
      {"MPERMZX", "PERMZX", &G.MPERMZX, &G.PERMZX}, {"MPERMZY", "PERMZY", &G.MPERMZY, &G.PERMZY}};
  for (const OffDiagonal& o : off) {
    *o.form = read_element_form(deck, o.form_name, false);
    if (*o.form == ONE_VALUE) {
      read_one_value(deck, o.name, block_values(*o.A), N);
      write_fmt(ECHO_UNIT, std::string(PERM_X_HEADING) + " / " + std::string(PERM_VALUE), fitted((*o.A)(1)));
    } else {
      deck.skip_comments();
      readrs_mesh_list_hint(deck, o.name, element_count(N));
      deck.read(o.name, values(*o.A, N));
      write_fmt(ECHO_UNIT, PERM_X_HEADING);
    }
  }
}

}  // namespace

void readrs_mesh_list_hint(ListReader& deck, std::string_view list, std::string_view count) {
  // The list's own record and the one after it.
  constexpr int RECORDS = 2;
  deck.set_fault_hint(
      "THE LIST " + std::string(list) + " HOLDS " + std::string(count) +
          ": A LIST LONGER OR SHORTER THAN THAT MEANS THAT MESH.TXT IS NOT THE MESH OF THIS DECK",
      RECORDS);
}

void READRS_UG() {
  ListReader& deck = reader(DECK_UNIT);
  auto& G = GRID;
  ReadrsWork w;
  w.variant = &READRS_UNSTRUCTURED;
  const int NOE = UGRID.NOE;
  // The blocks of the flow equations are the control volumes of the mesh. The element grids have no
  // lattice: NX, NY, NZ hold 0, so no per-layer loop and no grid table runs over a cell map they lack.
  G.NB = UGRID.NOV;
  G.NX = 0;
  G.NY = 0;
  G.NZ = 0;
  require_mesh_fits(NOE, G.NB);

  readrs_allocate_or_stop([&] {
    w.LAYVAL.allocate(SIZES.NZM);
    w.WIDTH.allocate(SIZES.NXM);
    w.WORK.allocate(SIZES.NBM);
    w.INAT.allocate(SIZES.NBM, 1, 1);
  });
  RELPERM.IHYSTCODE = 0;

  readrs_title_block(deck, w);
  readrs_mesh_grid_type(deck);

  // The relative-permeability sets are given by control volume, in their own order: no layers.
  for (int n = 1; n <= G.NB; ++n) w.INAT(n, 1, 1) = n;
  w.order = BlockOrder{G.NB, 1, 1, &w.INAT, &w.INAT, ListOrder::BLOCK};

  read_wells_by_control_volume(deck, G.IGEOM, G.NB);
  read_element_rock(deck, NOE);
  readrs_rock_water_and_switches(deck, w);
  readrs_dispersion(deck, w);
  readrs_relperm_section(deck, w);
  readrs_solver_controls(deck);
}

}  // namespace mrx
