#pragma once
// DISPERSION: physical dispersion and diffusion.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct DispersionGroup {
  // Diffusion and dispersivity data.

  // Dispersion work arrays.

  // Dispersion arrays.
};

extern DispersionGroup DISPERSION;

}  // namespace mrx
