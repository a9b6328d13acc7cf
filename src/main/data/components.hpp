#pragma once
// COMPONENTS: phases and components and their equation-of-state tables.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct ComponentsGroup {
  // Component and equation-of-state data.
};

extern ComponentsGroup COMPONENTS;

}  // namespace mrx
