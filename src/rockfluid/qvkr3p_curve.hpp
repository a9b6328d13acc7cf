#pragma once
// The curve of the three-phase model QVKR3P (IPERM 7), shared by the model and by HYSTINIT's first
// gas values.
#include <cmath>

#include "core/power.hpp"

namespace mrx {

/// Relative permeability at the normalized saturation s of a curve with end point PR, exponent n and
/// shape coefficient C: PR (1 + C) s^n / (1 + C s^(n (1 + 1/C))); the power law PR s^n where C does not
/// exceed `eps` (zero or negative shapes included). Both forms give PR at s = 1.
inline double qv_curve(double PR, double n, double C, double s, double eps) {
  if (C <= eps) return PR * pow_law(s, n);
  return PR * (1.0 + C) * pow_law(s, n) / (1.0 + C * pow_law(s, n * (1.0 + 1.0 / C)));
}

}  // namespace mrx
