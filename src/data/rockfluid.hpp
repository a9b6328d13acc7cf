#pragma once
// ROCKFLUID: water properties, temperatures and standard conditions.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RockFluidGroup {
  // Water properties and temperatures.
  // Read once by the reservoir reader; the derived values follow at once (derive_reservoir_temperature,
  // derive_standard_temperature). Rankine is Fahrenheit + 460 throughout.
  double TEMPF = 0.0;   ///< reservoir temperature [deg F], reservoir reader
  double TEMPR = 0.0;   ///< TEMPF + 460 [deg R], derived
  double TEMPK = 0.0;   ///< 5 TEMPR / 9, for the Henry's-law correlation [K], derived
  double RT = 0.0;      ///< RGAS TEMPR [psia ft3/lb-mole], derived
  double RTINV = 0.0;   ///< 1 / RT [lb-mole/(psia ft3)], derived
  double RT2 = 0.0;     ///< RT RT [(psia ft3/lb-mole)^2], derived
  double RT2INV = 0.0;  ///< 1 / (RT RT) [(lb-mole/(psia ft3))^2], derived
  double TFSTD = 0.0;   ///< standard temperature [deg F], reservoir reader
  double TSTDR = 0.0;   ///< TFSTD + 460 [deg R], derived
  double PSTD = 0.0;    ///< standard pressure [psia], reservoir reader
  double CW = 0.0;      ///< water compressibility [1/psi], reservoir reader
  double PW = 0.0;      ///< reference pressure of the water density [psia], reservoir reader
  double DENSWS = 0.0;  ///< water molar density at PW [lb-mole/ft3], reservoir reader
  double MW = 0.0;      ///< water molecular weight [lbm/lb-mole], reservoir reader
  double VISCW = 0.0;   ///< water viscosity [cp], reservoir reader
  double VISCG = 0.0;   ///< constant gas viscosity [cp], corner-point reader only
  double VISCO = 0.0;   ///< constant oil viscosity [cp], corner-point reader only
  double DENG = 0.0;    ///< constant gas molar density [lb-mole/ft3], corner-point reader only
  double DENO = 0.0;    ///< constant oil molar density [lb-mole/ft3], corner-point reader only
};

extern RockFluidGroup ROCKFLUID;

}  // namespace mrx
