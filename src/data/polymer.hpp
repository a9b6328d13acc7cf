#pragma once
// POLYMER: polymer option and parameters.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct PolymerGroup {
  // Polymer data.
  int IFPLYT = 0;       ///< polymer option: 0 off, 1 on, set by READHC
  int NPOLYT = 0;       ///< tracer that is the polymer (a water tracer), set by READHC
  double AP1 = 0.0;     ///< polymer-solution viscosity parameter, set by READHC
  double AP2 = 0.0;     ///< polymer-solution viscosity parameter, set by READHC
  double AP3 = 0.0;     ///< polymer-solution viscosity parameter, set by READHC
  double SSLOPE = 0.0;  ///< polymer-solution viscosity parameter, set by READHC
  double GAMMAC = 0.0;  ///< shear-rate parameter of the polymer viscosity, set by READHC
  double GAMHF = 0.0;   ///< shear-thinning parameter of the polymer viscosity, set by READHC
  double POWN = 0.0;    ///< shear-thinning exponent of the polymer viscosity, set by READHC
  double BRK = 0.0;     ///< coefficient of the permeability-reduction factor RKPOLY, set by READHC
  double CRK = 0.0;     ///< coefficient of the permeability-reduction factor RKPOLY, set by READHC
  double EPRPLY = 0.0;  ///< parameter used by the tracer transport of the polymer tracer, set by READHC

  // Polymer arrays.
  Array<double, 1> RKPOLY;  ///< polymer permeability-reduction factor per block [-], 1 at allocation, (NBM),
                            ///< set by POLYMER_PROPS, READ_RESTART
  // Workspace of POLYMER_PROPS, carrying nothing between calls.
  Array<double, 1>
      SALEFF;  ///< effective salinity of each block [cation display unit], (NBM), set by POLYMER_PROPS
  Array<int, 1> IPSKIP;  ///< block skipped by the reduction, then by the shear-thinning steps, (NBM), set by
                         ///< POLYMER_PROPS
};

extern PolymerGroup POLYMER;

}  // namespace mrx
