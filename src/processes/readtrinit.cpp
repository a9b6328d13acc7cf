// READTRINIT and READTRINIT_ALT, the reader of the tracers initially present: for each listed tracer one
// concentration for every block or one per block, into its column of TRTOT, echoed to TEST.ECH. Both
// builds take the per-block lists in block-number order (y fastest, then z, then x), so they are one code.
#include <string>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/print_array3d.hpp"
#include "processes/processes.hpp"

namespace mrx {

namespace {

/// Refuses a value of the entry record just read: the tracer number (value 0) or the mode (value 1).
[[noreturn]] void refuse_entry(const ListReader& R, int entry, int value_index, const std::string& what,
                               const char* name, int value) {
  write_line(2, "");
  write_line(2, " ***** ERROR *****");
  write_line(2, " PROGRAM STOPPED IN SUBROUTINE READTRINIT DUE TO:");
  write_line(2, "  " + what);
  write_fmt(2, "3X 'ENTRY ' I5 3X A I10", entry, name, value);
  stop_at(R.value_place(value_index));
}

/// The echo heading of one entry.
void write_entry_heading(int n) {
  const auto& T = TRACERS;
  write_fmt(2, "/ 1X 'INIT. CONCENTRATION FOR TRACER ' I5 ' ( ' A8 ' ) ( ' A8 ' ) '", n, T.NAMET(n),
            T.TRUNITC(n));
}

void read_initial_tracers() {
  auto& T = TRACERS;
  const int NB = GRID.NB;
  ListReader& R = reader(1);

  R.skip_comments();
  R.read("NTRINIT", T.NTRINIT);
  write_fmt(2, "/ 1X I3 ' TRACERS INITIALLY PRESENTED IN THE RESERVOIR'", T.NTRINIT);
  for (int entry = 1; entry <= T.NTRINIT; ++entry) {
    int ITRNUM = 0;
    int ITRINIT = 0;
    R.skip_comments();
    R.read("ITRNUM ITRINIT", ITRNUM, ITRINIT);
    // The tracer number picks a column of TRTOT; a mode without a value record would read the rest of
    // the section out of step.
    if (ITRNUM < 1 || ITRNUM > T.NCTR)
      refuse_entry(R, entry, 0, "THE TRACER NUMBER MUST BE ONE OF THE TRACERS 1 TO NCTR.",
                   "ITRNUM =", ITRNUM);
    if (ITRINIT != 0 && ITRINIT != 1)
      refuse_entry(R, entry, 1, "THE INPUT MODE OF AN INITIAL TRACER MUST BE 0 OR 1.", "ITRINIT =", ITRINIT);
    R.skip_comments();
    if (ITRINIT == 0) {
      double value = 0.0;
      R.read("TRTOT", value);
      write_entry_heading(ITRNUM);
      write_fmt(2, "1X F10.4", fitted(value));
      for (int n = 1; n <= NB; ++n) T.TRTOT(n, ITRNUM) = value;
    } else {
      R.read("TRTOT", values(&T.TRTOT(1, ITRNUM), NB));
      write_entry_heading(ITRNUM);
      write_line(2, "");
      PRINT_ARRAY3D_COL(2, T.TRTOT, ITRNUM);
    }
  }
}

}  // namespace

void READTRINIT() {
  read_initial_tracers();
}

void READTRINIT_ALT() {
  read_initial_tracers();
}

}  // namespace mrx
