#pragma once
// Centre coordinate of a Cartesian cell along one axis.
#include "core/array.hpp"

namespace mrx {

/// Coordinate of the centre of cell m along an axis from the cell widths of that axis:
/// width(1) + ... + width(m) - 0.5 width(m), ft from the grid origin.
inline double centre_coordinate(const Array<double, 1>& width, int m) {
  double sum = 0.0;
  for (int i = 1; i <= m; ++i) sum += width(i);
  return sum - 0.5 * width(m);
}

}  // namespace mrx
