#include "data/lab_stage_pressures.hpp"

#include "core/sp.hpp"

namespace mrx {

void lab_stage_pressures(double p, Array<double, 1>& stages) {
  double last = 0.0;  // pressure of the last stage; p itself when p <= 1 (no step)
  if (p >= 100.0) {
    last = 50.0;
  } else if (p > 50.0) {
    last = 5.0;
  } else if (p > 10.0) {
    last = 1.0;
  } else if (p > 1.0) {
    last = 0.5;
  } else {
    last = p;
  }
  const double step = sp((p - last) / 5.0);
  stages(1) = p;
  for (int k = 1; k < lab_stage_count; ++k) stages(k + 1) = stages(k) - step;
}

}  // namespace mrx
