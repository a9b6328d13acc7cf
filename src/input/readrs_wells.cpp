// READRS, wells: the number of wells and the well model, the well radii, and for each well its
// location, direction and completed indices, or its completion table. Every index is checked against
// the grid before anything uses it.
#include <string>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/sizes.hpp"
#include "data/wells.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr std::string_view GRID_SIZE_FORMAT = "9X 'NX' 8X 'NY' 8X 'NZ' / 7X I4 6X I4 6X I4";

/// Whether i lies in 1..n.
bool in_range(int i, int n) {
  return i >= 1 && i <= n;
}

/// Reads the completion table of well L (IDIR 4): its count, then one row per completion, each echoed
/// with the build's row format.
void read_completion_table(ListReader& deck, int L, std::string_view row_echo) {
  auto& W = WELLS;
  deck.skip_comments();
  deck.read("NWCOMPL", W.NWCOMPL(L));
  if (W.NWCOMPL(L) < 0 || W.NWCOMPL(L) > SIZES.NBM) {
    readrs_error_head(W.NWCOMPL(L) < 0 ? "A NEGATIVE NUMBER OF WELL COMPLETIONS"
                                       : "INSUFFICIENT ARRAY SIZE FOR WELL COMPLETIONS");
    write_fmt(ECHO_UNIT, "9X 'LW' 3X 'NWCOMPL' 7X 'NBM' / 7X I4 6X I4 6X I4", L, W.NWCOMPL(L), SIZES.NBM);
    stop_at_last_read();
  }
  deck.skip_comments();
  write_fmt(ECHO_UNIT, "/ 7X 'LW' 3X 'IWB' 6X 'IWC' 9X 'JWC' 9X 'KWC' 9X 'PIMULT'");
  for (int m = 1; m <= W.NWCOMPL(L); ++m) {
    deck.read("IWC JWC KWC PIMULT", W.IWC(L, m), W.JWC(L, m), W.KWC(L, m), W.PIMULT(L, m));
    write_fmt(ECHO_UNIT, row_echo, L, m, W.IWC(L, m), W.JWC(L, m), W.KWC(L, m), fitted(W.PIMULT(L, m)));
    if (!in_range(W.IWC(L, m), GRID.NX) || !in_range(W.JWC(L, m), GRID.NY) ||
        !in_range(W.KWC(L, m), GRID.NZ)) {
      readrs_error_head("A WELL COMPLETION OUTSIDE THE RESERVOIR GRID");
      write_fmt(ECHO_UNIT, GRID_SIZE_FORMAT, GRID.NX, GRID.NY, GRID.NZ);
      stop_at_last_read();
    }
  }
  write_line(ECHO_UNIT, "");
}

}  // namespace

/// Checks the location record of well L (IDIR 1 to max_IDIR) against the grid: the in-plane indices LX, LY
/// and the completed range along the well's axis (x for IDIR 1, y for 2, z for 3). The table wells (IDIR 4)
/// are checked completion by completion.
void readrs_check_well_location(int L, int max_IDIR) {
  const auto& W = WELLS;
  const int NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ;
  const int IDIR = W.IDIR(L);
  if (IDIR < 1 || IDIR > max_IDIR) {
    readrs_error_head("AN IMPROPER WELL DIRECTION");
    write_fmt(ECHO_UNIT, "9X 'LW' 6X 'IDIR' / 7X I4 6X I4", L, IDIR);
    write_fmt(ECHO_UNIT, max_IDIR == 4 ? "1X 'IDIR = 1 (X), 2 (Y), 3 (Z) OR 4 (COMPLETION TABLE)'"
                                       : "1X 'IDIR = 1 (X), 2 (Y) OR 3 (Z)'");
    stop_at_last_read();
  }
  if (IDIR == 4) {
    // The rate and pressure routines pass over a well whose LX or LY is not above 0: a table well
    // would silently get no well terms.
    check_read_value("READRS", "LX OF WELL " + std::to_string(L), W.LX(L), FIRST_INDEX, 0);
    check_read_value("READRS", "LY OF WELL " + std::to_string(L), W.LY(L), FIRST_INDEX, 1);
    return;
  }
  // Extents of the in-plane indices and of the axis, by direction.
  const int nlx = IDIR == 1 ? NY : NX;
  const int nly = IDIR == 3 ? NY : NZ;
  const int naxis = IDIR == 1 ? NX : IDIR == 2 ? NY : NZ;
  if (in_range(W.LX(L), nlx) && in_range(W.LY(L), nly) && in_range(W.LZFIRST(L), naxis) &&
      in_range(W.LZLAST(L), naxis))
    return;
  readrs_error_head("A WELL LOCATION OUTSIDE THE RESERVOIR GRID");
  write_fmt(ECHO_UNIT, "9X 'LW' 8X 'LX' 8X 'LY' 6X 'IDIR' 3X 'LZ(FIRST)' 2X 'LZ(LAST)' / 7X I4 5(6X I4)", L,
            W.LX(L), W.LY(L), IDIR, W.LZFIRST(L), W.LZLAST(L));
  write_fmt(ECHO_UNIT, GRID_SIZE_FORMAT, NX, NY, NZ);
  stop_at_last_read();
}

void readrs_well_count(ListReader& deck) {
  auto& W = WELLS;
  deck.skip_comments();
  deck.read("NW IWMODEL", W.NW, W.IWMODEL);
  if (W.NW > SIZES.NWM) {
    write_fmt(ECHO_UNIT,
              "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READRS DUE TO' 1X "
              "'INSUFFICIENT ARRAY SIZE FOR WELLS' / 9X 'NW' 7X 'NWM' / 7X I4 6X I4",
              W.NW, SIZES.NWM);
    stop_at_last_read();
  }
  if (W.NW < 0) {
    readrs_error_head("A NEGATIVE NUMBER OF WELLS");
    write_fmt(ECHO_UNIT, "9X 'NW' / 7X I4", W.NW);
    stop_at_last_read();
  }
}

void readrs_wells(ListReader& deck, ReadrsWork& w) {
  auto& W = WELLS;
  readrs_well_count(deck);
  // A build without completion tables takes the directions 1 to 3 only.
  const int max_IDIR = w.variant->completion_echo.empty() ? 3 : 4;

  deck.skip_comments();
  deck.read("RW", values(W.RW, W.NW));
  // A radius of 0 is left to the well index, which needs one only for radial inflow.
  check_read_values("READRS", "RW", std::span<const double>(W.RW.data(), std::size_t(W.NW)), NON_NEGATIVE);
  // The well index refuses a radius that its blocks cannot hold.
  for (int L = 1; L <= W.NW; ++L) remember_place(well_item("RW", L), deck.value_place(L - 1));
  write_fmt(ECHO_UNIT, "/ 9X 'NW' 1X 'WELL MODEL' / 8X I3 7X I3 / / 9X 'RW(FT)' / 10(2X F9.4)", W.NW,
            W.IWMODEL, fitted(items(W.RW, W.NW)));

  write_fmt(ECHO_UNIT, "/ 1X 'WELL LOCATIONS:' / 9X 'LX' 8X 'LY' 6X 'IDIR' 3X 'LZ(FIRST)' 2X 'LZ(LAST)'");
  deck.skip_comments();
  for (int L = 1; L <= W.NW; ++L) {
    deck.read("LX LY IDIR LZFIRST LZLAST", W.LX(L), W.LY(L), W.IDIR(L), W.LZFIRST(L), W.LZLAST(L));
    write_fmt(ECHO_UNIT, "7X I4 6X I4 6X I4 6X I4 6X I4", W.LX(L), W.LY(L), W.IDIR(L), W.LZFIRST(L),
              W.LZLAST(L));
    readrs_check_well_location(L, max_IDIR);
    remember_place(well_item("THE LOCATION", L), deck.record_place());
    if (W.IDIR(L) == 4) {
      read_completion_table(deck, L, w.variant->completion_echo);
      // Three comment lines separate a table from the next well's location record.
      if (L < W.NW) deck.skip_comments();
    }
  }
}

}  // namespace mrx
