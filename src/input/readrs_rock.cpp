// READRS, rock properties: the porosity option record, the porosity, the net-to-gross and
// transmissibility-multiplier files, the three permeabilities, the zones, and the floors that raise
// too small porosities and permeabilities.
#include <string>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/sizes.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr BlockArrayInput POROSITY = {"POR", "POR", "KPOR", "/ 8X 'POROSITY(FRACTION)' / 1X F10.4",
                                      "/ 8X 'POROSITY(FRACTION)' / 1( 1X 10F10.4 )"};
constexpr BlockArrayInput PERM_X = {"PERMX", "PERMX", "KPERMX",
                                    "/ 6X 'PERMEABILITY IN X DIRECTION(MD)' / 1X F10.3",
                                    "/ 6X 'PERMEABILITY IN X DIRECTION(MD)' / 1( 1X 10F10.3 )"};
constexpr BlockArrayInput PERM_Y = {"PERMY", "PERMY", "KPERMY",
                                    "/ 6X 'PERMEABILITY IN Y DIRECTION(MD)' / 1X F10.3",
                                    "/ 6X 'PERMEABILITY IN Y DIRECTION(MD)' / 1( 1X 10F10.3 )"};
constexpr BlockArrayInput PERM_Z = {"PERMZ", "PERMZ", "KPERMZ",
                                    "/ 6X 'PERMEABILITY IN Z DIRECTION(MD)' / 1X F10.3",
                                    "/ 6X 'PERMEABILITY IN Z DIRECTION(MD)' / 1( 1X 10F10.3 )"};

/// Permeability form 4: the array is a ratio times the X permeability, block by block.
constexpr int PERM_RATIO = 4;
constexpr double POR_FLOOR = 0.01;
constexpr double PERM_FLOOR = 1e-5;
/// The permeability floor is tested against its single-precision value, so 1e-5 itself stays.
const double PERM_FLOOR_TEST = sp(1e-5);

/// Reads one per-block array from its own data file (nothing is echoed).
void read_unechoed_file(std::string_view file, std::string_view asked_by, int form, ReadrsWork& w,
                        std::span<double> value) {
  read_block_file_array(reader(open_block_file(file, asked_by, form)), file, w.order, w.WORK, value);
}

/// Reads a permeability switch and the array it selects; form 4 scales the X permeability.
void read_permeability(ListReader& deck, ReadrsWork& w, std::string_view switch_name, int& form,
                       const BlockArrayInput& in, Array<double, 1>& PERM, int max_form) {
  deck.skip_comments();
  deck.read(switch_name, form);
  readrs_require_range(switch_name, form, 0, max_form);
  if (form == PERM_RATIO) {
    double PRATIO = 0.0;
    deck.skip_comments();
    deck.read("PRATIO", PRATIO);
    check_read_value("READRS", "PRATIO", PRATIO, NON_NEGATIVE);
    for (int n = 1; n <= GRID.NB; ++n) PERM(n) = PRATIO * GRID.PERMX(n);
    return;
  }
  read_block_array(deck, in, form, w.order, w.forms(), PERM);
  readrs_require_block_range(form, w, PERM, in.name, NON_NEGATIVE);
}

}  // namespace

/// A per-block array as read must lie in `allowed`: the first cell in the deck's order whose value does
/// not stops the run, naming the cell and the line of its value.
void readrs_require_block_range(int form, const ReadrsWork& w, const Array<double, 1>& A,
                                std::string_view name, const ValueRange& allowed) {
  const BlockOrder& order = w.order;
  const auto& INAT = *order.INAT;
  const auto& IBLK = *order.IBLK;
  int first = 0, FI = 0, FJ = 0, FK = 0;  // the refused cell first in the deck's lists
  for (int K = 1; K <= order.NZ; ++K)
    for (int J = 1; J <= order.NY; ++J)
      for (int I = 1; I <= order.NX; ++I)
        if (!in_range(A(IBLK(I, J, K)), allowed) && (first == 0 || INAT(I, J, K) < first)) {
          first = INAT(I, J, K);
          FI = I, FJ = J, FK = K;
        }
  if (first == 0) return;
  // The value of the cell: the one value, its layer's value, or its place in the list.
  const long value = form == ONE_VALUE ? 0 : form == PER_LAYER ? FK - 1 : first - 1;
  refuse_deck_value("READRS", block_item(name, FI, FJ, FK), A(IBLK(FI, FJ, FK)), allowed.text,
                    last_read_place(value), &allowed);
}

void readrs_rock_properties(ListReader& deck, ReadrsWork& w) {
  auto& G = GRID;
  int INTG = 0, IZONE = 0;
  deck.skip_comments();
  deck.read("KPOR INTG ITMULT IZONE IACTNUM", G.KPOR, INTG, G.ITMULT, IZONE, SIZES.IACTNUM);
  readrs_require_range("KPOR", G.KPOR, 0, 3);
  readrs_require_range("ITMULT", G.ITMULT, 0, 1);

  read_block_array(deck, POROSITY, G.KPOR, w.order, w.forms(), G.POR);
  readrs_require_block_range(G.KPOR, w, G.POR, "POR", FRACTION);
  if (INTG == 1) {
    // Net-to-gross multiplies the porosity after its echo.
    read_unechoed_file("MNTG", "INTG", INTG, w, block_values(w.NTG));
    readrs_require_block_range(BLOCK_LIST, w, w.NTG, "NTG", FRACTION);
    for (int n = 1; n <= G.NB; ++n) G.POR(n) = w.NTG(n) * G.POR(n);
  }
  if (G.ITMULT == 1) {
    read_unechoed_file("MULTX", "ITMULT", G.ITMULT, w, block_values(G.TMULT3));
    read_unechoed_file("MULTY", "ITMULT", G.ITMULT, w, block_values(G.TMULT2));
    read_unechoed_file("MULTZ", "ITMULT", G.ITMULT, w, block_values(G.TMULT1));
  }

  read_permeability(deck, w, "KPERMX", G.KPERMX, PERM_X, G.PERMX, 3);
  read_permeability(deck, w, "KPERMY", G.KPERMY, PERM_Y, G.PERMY, PERM_RATIO);
  read_permeability(deck, w, "KPERMZ", G.KPERMZ, PERM_Z, G.PERMZ, PERM_RATIO);

  if (IZONE == 1) readrs_zones(deck, w);

  // Floors: a porosity at or below 0.01 makes the block nearly impermeable; permeabilities at or
  // below the floor are raised to it.
  for (int n = 1; n <= G.NB; ++n) {
    if (G.POR(n) <= POR_FLOOR) {
      G.POR(n) = POR_FLOOR;
      G.PERMX(n) = PERM_FLOOR;
      G.PERMY(n) = PERM_FLOOR;
      G.PERMZ(n) = PERM_FLOOR;
    }
    if (G.PERMZ(n) <= PERM_FLOOR_TEST) G.PERMZ(n) = PERM_FLOOR;
    if (G.PERMY(n) <= PERM_FLOOR_TEST) G.PERMY(n) = PERM_FLOOR;
    if (G.PERMX(n) <= PERM_FLOOR_TEST) G.PERMX(n) = PERM_FLOOR;
  }
}

}  // namespace mrx
