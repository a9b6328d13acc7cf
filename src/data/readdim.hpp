#pragma once

namespace mrx {

/// Reads the dimension section at the head of INPUT.DAT, fills SIZES, sets IRDVAR, IRESTYP, IGEOM (when
/// the deck gives it) and every member of CONSTANTS.
void READDIM();

}  // namespace mrx
