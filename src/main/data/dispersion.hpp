#pragma once
// DISPERSION: physical dispersion and diffusion.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct DispersionGroup {
  // Diffusion and dispersivity data.
  Array<double, 2> DIFFM;   ///< diffusion coefficient of component i in phase p over TAU, (NPM,NCM1), deck
  Array<double, 1> ALPHAL;  ///< longitudinal dispersivity of each phase [ft] ("ALPHAL"), (NPM), deck reader
  Array<double, 1> ALPHAT;  ///< transverse dispersivity of each phase [ft] ("ALPHAT"), (NPM), deck reader

  // Dispersion work arrays.

  // Dispersion arrays.
};

extern DispersionGroup DISPERSION;

}  // namespace mrx
