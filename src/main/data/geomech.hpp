#pragma once
// GEOMECH: poroelastic geomechanics options, material and boundary data, nodal and element arrays.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct GeomechGroup {
  // Poroelastic data.
};

extern GeomechGroup GEOMECH;

}  // namespace mrx
