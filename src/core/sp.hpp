#pragma once

namespace mrx {

/// The value rounded to single precision and widened again: the system defines some constants and
/// roundings in single precision, and those exact values decide its comparisons.
inline double sp(double x) {
  return static_cast<double>(static_cast<float>(x));
}

}  // namespace mrx
