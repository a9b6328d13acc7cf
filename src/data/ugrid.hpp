#pragma once
// UGRID: the unstructured control-volume mesh.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct UGridGroup {
  // Unstructured mesh.
  int NOV = 0;          ///< solver length: the vertex count of grid types 20, 30; NB on grid type 50 (CSR_PATTERN_G50)
  int NOE = 0;          ///< number of mesh elements of grid types 20, 30 (the length of every per-element list), mesh readers
  Array<int, 2> IWCV;   ///< control volume (vertex number) of completion m of well w, (NWM, NLAYM), READRS_UG
  // Vertex connection lists of grid types 20 and 30, allocated (NOV, MAXNBR) and set once by the
  // control-volume set-up UG_BUILD_CV.
  Array<int, 1> NNBRV;  ///< number of vertices connected to vertex i, vertex i included, (NOV), set by UG_BUILD_CV
  Array<int, 2> NBRV;   ///< the vertices connected to vertex i in ascending order, vertex i among them, (NOV, MAXNBR), set by UG_BUILD_CV
  Array<int, 1> IDIAGPOS;  ///< the position of vertex i in its own list NBRV(i, .), (NOV), set by UG_BUILD_CV
  Array<int, 2> NELCON;    ///< one more than the number of elements holding both vertex i and NBRV(i, k), (NOV, MAXNBR), set by UG_BUILD_CV
  Array<int, 3> IELCON;    ///< element m of connection k of vertex i, ascending, (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  Array<int, 3> ISCVCON;   ///< local vertex number of NBRV(i, k) in element IELCON(i, k, m), (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  Array<int, 3> IPELEM;    ///< position of element IELCON(i, k, m) in the element list of vertex i's own connection, (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  // Elements of grid types 20 and 30, allocated by the mesh readers.
  Array<int, 2> NVE;         ///< global vertex of local vertex k of element e, in order around the element, (4 on grid type 20, 8 on 30; NOE), mesh readers
  Array<double, 3> ELCOEFW;  ///< coefficient of the aqueous potential of local vertex a in the rate [lb-mole/day/psi] at which water enters the sub-control volume of local vertex b of element e, at (b, a, e), (4, 4, NOE), grid-type-20 pressure equation of each step
};

extern UGridGroup UGRID;

}  // namespace mrx
