#pragma once

namespace mrx {

/// Reads the dimension section at the head of INPUT.DAT, fills SIZES, sets IRDVAR, IRESTYP, IGEOM (when
/// the deck gives it) and every member of CONSTANTS. Stops the run, with an error block on the console,
/// when INPUT.DAT is missing or a directory, and for limits it refuses: more than four phases, fewer than
/// seven coefficients per row of a Cartesian pressure matrix, and limits whose derived extents, computed
/// wide, do not fit a 32-bit array index.
void READDIM();

/// Sets the members of CONSTANTS that do not depend on the deck (READDIM calls it).
void set_constants();

}  // namespace mrx
