#pragma once
// UGRID: the unstructured control-volume mesh.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct UGridGroup {
  // Unstructured mesh.
};

extern UGridGroup UGRID;

}  // namespace mrx
