// READRS, zones with modified properties: boxes of cells whose porosity, permeability or initial
// water saturation is replaced, multiplied or raised by a factor, row by row in deck order.
#include "core/format.hpp"
#include "core/stop.hpp"
#include "data/blockstate.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

/// The value of block n that a zone type modifies.
using ZoneTarget = double& (*)(int n);

struct ZoneType {
  const char* heading;
  ZoneTarget target;
  const char* item;           ///< the value's name in messages
  const ValueRange* allowed;  ///< what the modified value may be
};

const ZoneType ZONE_TYPES[] = {
    {"ZONES WITH MODIFIED POROSITY:", [](int n) -> double& { return GRID.POR(n); }, "POR", &FRACTION},
    {"ZONES WITH MODIFIED X-PERMEABILITY:", [](int n) -> double& { return GRID.PERMX(n); }, "PERMX",
     &NON_NEGATIVE},
    {"ZONES WITH MODIFIED Y-PERMEABILITY:", [](int n) -> double& { return GRID.PERMY(n); }, "PERMY",
     &NON_NEGATIVE},
    {"ZONES WITH MODIFIED Z-PERMEABILITY:", [](int n) -> double& { return GRID.PERMZ(n); }, "PERMZ",
     &NON_NEGATIVE},
    {"ZONES WITH MODIFIED INITIAL WATER SATURATION:", [](int n) -> double& { return BLOCKSTATE.SAT(n, 1); },
     "SW", &FRACTION},
};

enum ZoneAction { REPLACE = 1, MULTIPLY = 2, ADD = 3 };

/// Whether lo and hi both lie in 1..n.
bool bounds_in_grid(int lo, int hi, int n) {
  return lo >= 1 && lo <= n && hi >= 1 && hi <= n;
}

}  // namespace

void readrs_zones(ListReader& deck, ReadrsWork& w) {
  int flags[5] = {};
  deck.skip_comments();
  deck.read("IMPOR IMKX IMKY IMKZ IMSW", flags[0], flags[1], flags[2], flags[3], flags[4]);
  write_fmt(ECHO_UNIT, "/ 5X 'IMPOR = ' I1 2X 'IMKX = ' I1 2X 'IMKY = ' I1 2X 'IMKZ = ' I1 2X 'IMSW = ' I1",
            flags[0], flags[1], flags[2], flags[3], flags[4]);
  // Each flag selects its zone records (1) or none (0).
  constexpr const char* FLAG_NAMES[5] = {"IMPOR", "IMKX", "IMKY", "IMKZ", "IMSW"};
  for (int t = 0; t < 5; ++t) readrs_require_range(FLAG_NAMES[t], flags[t], 0, 1);

  const auto& IBLK = *w.order.IBLK;
  for (int t = 0; t < 5; ++t) {
    if (flags[t] != 1) continue;
    const ZoneType& type = ZONE_TYPES[t];
    int NZONES = 0;
    deck.skip_comments();
    deck.read("NZONES", NZONES);
    deck.skip_comments();
    for (int z = 1; z <= NZONES; ++z) {
      int IMIN = 0, IMAX = 0, JMIN = 0, JMAX = 0, KMIN = 0, KMAX = 0, IFACT = 0;
      double FACTX = 0.0;
      deck.read("IMIN IMAX JMIN JMAX KMIN KMAX IFACT FACTX", IMIN, IMAX, JMIN, JMAX, KMIN, KMAX, IFACT,
                FACTX);
      write_fmt(ECHO_UNIT, "/ 5X A", type.heading);
      write_fmt(
          ECHO_UNIT,
          "/ 5X 'IMIN = ' I2 2X 'IMAX = ' I2 2X 'JMIN = ' I2 2X 'JMAX = ' I2 2X 'KMIN = ' I2 2X 'KMAX = ' I2 "
          "2X 'IFACT = ' I1 2X 'FACTX = ' G12.4",
          IMIN, IMAX, JMIN, JMAX, KMIN, KMAX, IFACT, FACTX);
      if (!bounds_in_grid(IMIN, IMAX, GRID.NX) || !bounds_in_grid(JMIN, JMAX, GRID.NY) ||
          !bounds_in_grid(KMIN, KMAX, GRID.NZ)) {
        readrs_error_head("A ZONE OUTSIDE THE RESERVOIR GRID");
        write_fmt(ECHO_UNIT, "9X 'NX' 8X 'NY' 8X 'NZ' / 7X I4 6X I4 6X I4", GRID.NX, GRID.NY, GRID.NZ);
        stop_at_last_read();
      }
      for (int I = IMIN; I <= IMAX; ++I)
        for (int J = JMIN; J <= JMAX; ++J)
          for (int K = KMIN; K <= KMAX; ++K) {
            double& A = type.target(IBLK(I, J, K));
            if (IFACT == REPLACE)
              A = FACTX;
            else if (IFACT == MULTIPLY)
              A = FACTX * A;
            else if (IFACT == ADD)
              A = FACTX + A;
            // The modified value stays possible: a fraction for porosity and saturation, no negative
            // permeability.
            check_deck_value("READRS", block_item(type.item, I, J, K), A, *type.allowed, last_read_place());
          }
    }
  }
}

}  // namespace mrx
