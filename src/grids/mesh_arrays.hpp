#pragma once
// Storage of the element grids, sized by the mesh once it is known.

namespace mrx {

/// Sizes the element and vertex arrays of grid type 20 by NOE, NOV and MAXNBR (the rock arrays, the
/// per-element phase arrays, the element tables and the connection lists), zero-filled, and puts the
/// connection lists in the empty state the control-volume build starts from (NELCON = 1).
void allocate_ug20_arrays();

}  // namespace mrx
