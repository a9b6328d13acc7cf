#pragma once
// GEOMECH: poroelastic geomechanics options, material and boundary data, nodal and element arrays.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct GeomechGroup {
  // Poroelastic data.
  int POROEON = 0;  ///< 1: poroelastic geomechanics on; 0 from MAIN, set by the poroelastic reader
};

extern GeomechGroup GEOMECH;

}  // namespace mrx
