// READRS_CP: the reader of the reservoir section of the corner-point grid (type 50). The mesh has given
// the lattice counts NX, NY, NZ; the reader numbers the cells I fastest, then J, then K, and every
// per-cell list of the section is in that order. After the title block and the grid type come the
// wells by lattice position, the porosity and the six-component permeability tensor with their floors,
// then the shared stretches of the constants, switches, dispersion, relative-permeability section and
// solver controls run with this build's variant.
#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/grid.hpp"
#include "data/outputctl.hpp"
#include "data/relperm.hpp"
#include "data/sizes.hpp"
#include "data/unit_numbers.hpp"
#include "input/input.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr std::string_view PERM_Z_ECHO = "/ 6X 'PERMEABILITY IN Z DIRECTION(MD)' / 1X F10.3";
constexpr BlockArrayInput CELL_ARRAYS[7] = {
    {"POR", "", "KPOR", "/ 8X 'POROSITY(FRACTION)' / 1X F10.4", ""},
    {"PERMX", "", "KPERMX", "/ 6X 'PERMEABILITY IN X DIRECTION(MD)' / 1X F10.3", ""},
    {"PERMY", "", "KPERMY", "/ 6X 'PERMEABILITY IN Y DIRECTION(MD)' / 1X F10.3", ""},
    {"PERMZ", "", "KPERMZ", PERM_Z_ECHO, ""},
    // The off-diagonal components are echoed under the z label.
    {"PERMXY", "", "MPERMXY", PERM_Z_ECHO, ""},
    {"PERMXZ", "", "MPERMXZ", PERM_Z_ECHO, ""},
    {"PERMYZ", "", "MPERMYZ", PERM_Z_ECHO, ""}};
constexpr std::string_view FORM_NAMES[7] = {"KPOR",    "KPERMX",  "KPERMY", "KPERMZ",
                                            "MPERMXY", "MPERMXZ", "MPERMYZ"};

constexpr double POR_FLOOR = 0.01;
constexpr double PERM_FLOOR = 1e-5;
/// The permeability floor is tested against its single-precision value, so 1e-5 itself stays.
const double PERM_FLOOR_TEST = sp(1e-5);

/// Refuses lattice counts outside 1 to their limits: the cell map and the per-cell arrays hold no more.
void require_lattice_fits() {
  const auto& G = GRID;
  if (G.NX >= 1 && G.NX <= SIZES.NXM && G.NY >= 1 && G.NY <= SIZES.NYM && G.NZ >= 1 && G.NZ <= SIZES.NZM)
    return;
  readrs_error_head("A CORNER-POINT LATTICE OUTSIDE THE ARRAY SIZES");
  write_fmt(ECHO_UNIT,
            "9X 'NX' 8X 'NY' 8X 'NZ' / 7X I4 6X I4 6X I4 / 8X 'NXM' 7X 'NYM' 7X 'NZM' / 7X I4 2(6X I4)", G.NX,
            G.NY, G.NZ, SIZES.NXM, SIZES.NYM, SIZES.NZM);
  stop_for_item("NX NY NZ");
}

/// NB, the strides and the cell map, I fastest, then J, then K.
void number_cells() {
  auto& G = GRID;
  readrs_set_counts_and_strides();
  int n = 0;
  for (int K = 1; K <= G.NZ; ++K)
    for (int J = 1; J <= G.NY; ++J)
      for (int I = 1; I <= G.NX; ++I) G.IBLK(I, J, K) = ++n;
}

/// The seven rock arrays, each under its form switch (0 one value, 1 a list of NB values), then the
/// floors: a cell of porosity at or below 0.01 becomes a tight cell, and no principal permeability stays
/// at or below 1e-5 md. The off-diagonal components keep the values read, apart from the tight cells:
/// raising a cross term changes the tensor, whose cross terms may be negative or zero.
void read_cell_rock(ListReader& deck, ReadrsWork& w) {
  auto& G = GRID;
  int* const form[7] = {&G.KPOR, &G.KPERMX, &G.KPERMY, &G.KPERMZ, &G.MPERMXY, &G.MPERMXZ, &G.MPERMYZ};
  Array<double, 1>* const A[7] = {&G.POR, &G.PERMX, &G.PERMY, &G.PERMZ, &G.PERMXY, &G.PERMXZ, &G.PERMYZ};
  for (int a = 0; a < 7; ++a) {
    deck.skip_comments();
    deck.read(FORM_NAMES[a], *form[a]);
    readrs_require_range(FORM_NAMES[a], *form[a], ONE_VALUE, BLOCK_LIST);
    read_block_array(deck, CELL_ARRAYS[a], *form[a], w.order, w.forms(), *A[a]);
    // Porosity is a fraction and no principal permeability is negative; the cross terms may be.
    if (a == 0) readrs_require_block_range(*form[a], w, *A[a], CELL_ARRAYS[a].name, FRACTION);
    if (a >= 1 && a <= 3) readrs_require_block_range(*form[a], w, *A[a], CELL_ARRAYS[a].name, NON_NEGATIVE);
  }
  for (int n = 1; n <= G.NB; ++n) {
    if (G.POR(n) <= POR_FLOOR) {
      G.POR(n) = POR_FLOOR;
      for (Array<double, 1>* p : {&G.PERMX, &G.PERMY, &G.PERMZ, &G.PERMXY, &G.PERMXZ, &G.PERMYZ})
        (*p)(n) = PERM_FLOOR;
    }
    for (Array<double, 1>* p : {&G.PERMX, &G.PERMY, &G.PERMZ})
      if ((*p)(n) <= PERM_FLOOR_TEST) (*p)(n) = PERM_FLOOR;
  }
}

}  // namespace

void READRS_CP() {
  ListReader& deck = reader(DECK_UNIT);
  auto& G = GRID;
  ReadrsWork w;
  w.variant = &READRS_CORNER_POINT;
  const long ncell = long(SIZES.NXM) * SIZES.NYM * SIZES.NZM;

  readrs_allocate_or_stop([&] {
    w.LAYVAL.allocate(SIZES.NZM);
    w.WORK.allocate(ncell);
  });
  readrs_allocate_multipliers();
  RELPERM.IHYSTCODE = 0;

  readrs_title_block(deck, w);
  readrs_mesh_grid_type(deck);
  if (G.IGEOM > 20 && OUTPUTCTL.NPF > 0)
    write_fmt(ECHO_UNIT,
              "1X '****  PROFILE PRINTING WAS IGNORED  *****' / 1X '      (NOT A 1-D CASE, IGEOM =' I3 ')'",
              G.IGEOM);
  // The wells are checked against the lattice, which must fit the arrays first.
  require_lattice_fits();

  readrs_wells(deck, w);
  number_cells();
  // Lists are in cell order: the list position of a cell is its number.
  w.order = BlockOrder{G.NX, G.NY, G.NZ, &G.IBLK, &G.IBLK, ListOrder::NATURAL};

  read_cell_rock(deck, w);
  readrs_rock_water_and_switches(deck, w);
  readrs_dispersion(deck, w);
  readrs_relperm_section(deck, w);
  readrs_solver_controls(deck);
}

}  // namespace mrx
