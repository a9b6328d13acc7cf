#pragma once
// The display factor of a tracer concentration: stored amount per lbm of phase times this factor gives
// ppm by mass (IUNIT 1), DPM per litre (IUNIT 2) or meq per ml (any other unit).
#include "data/groups.hpp"

namespace mrx {

/// The display factor of a tracer of unit `unit` in a phase of mass density `density` [lbm/ft3].
inline double tracer_display_factor(int unit, double density) {
  const auto& K = CONSTANTS;
  if (unit == 1) return K.PPM;
  if (unit == 2) return density / K.LITPERFT3;
  return density / K.CM3PERFT3;
}

/// The phase that carries a tracer of type ITYPET: 1 water, 2 oil, 3 for any other type (gas).
inline int tracer_phase(int itypet) {
  return itypet == 1 ? 1 : itypet == 2 ? 2 : 3;
}

}  // namespace mrx
