#pragma once
// CPGRID: node-based IJK (corner-point) geometry.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct CpGridGroup {
  // Corner-point node grid arrays.
};

extern CpGridGroup CPGRID;

}  // namespace mrx
