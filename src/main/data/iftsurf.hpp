#pragma once
// IFTSURF: interfacial-tension model and surfactant data.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct IftSurfGroup {
  // Interfacial-tension data.
};

extern IftSurfGroup IFTSURF;

}  // namespace mrx
