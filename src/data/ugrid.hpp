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
  Array<int, 1> NBRSELF; ///< position k at which NBRV(i,k) = i, so PCOEF(i,NBRSELF(i)) is the diagonal, (NOV), set by UG_BUILD_CV
};

extern UGridGroup UGRID;

}  // namespace mrx
