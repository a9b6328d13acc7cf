#pragma once
// The constants of the dimension reader that the list kernels of the phase step read, for tests that
// allocate the groups without running the dimension reader.
#include <cmath>

#include "data/groups.hpp"

namespace mrx::test {

/// CONSTANTS of the batched cubic root and ln phi, and the temperature reciprocals of ROCKFLUID.RT.
inline void set_list_kernel_constants() {
  auto& K = CONSTANTS;
  K.QUART = 0.25;
  K.C1BY27 = 1.0 / 27.0;
  K.THIRD = K.THIRDB = 1.0 / 3.0;
  K.TWOPI3F = 2.094395160675049;   // 2 pi/3 in single precision
  K.FOURPI3F = 4.188790321350098;  // 4 pi/3 in single precision
  K.THOUSAND = 1000.0;
  K.SQRT2 = std::sqrt(2.0);
  K.HALF = 0.5;
  K.EPS10 = 1e-10;
  K.EPS12 = 1e-12;
  auto& R = ROCKFLUID;
  R.RTINV = 1.0 / R.RT;
  R.RT2 = R.RT * R.RT;
  R.RT2INV = 1.0 / R.RT2;
  SOLVER.SRELPR = 2.220446049250313e-16;  // 2^-52
}

}  // namespace mrx::test
