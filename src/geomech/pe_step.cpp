// The geomechanics step: the whole current load, its out-of-balance force against the current
// displacements, one solve for the increment, then displacements, stresses and pore volumes.
#include "core/clock.hpp"
#include "data/geomech.hpp"
#include "data/timers.hpp"
#include "geomech/geomech.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"

namespace mrx {

void PE_STEP() {
  auto& M = GEOMECH;
  M.PEFORCE.fill(0.0);
  PE_TRACTION_LOAD();
  PE_PRESSURE_LOAD();
  M.EWEIGHT.fill(0.0);
  PE_WEIGHT_MOLES();
  PE_GRAVITY_LOAD();
  PE_ADD_STRESS_LOAD();
  PE_RESIDUAL();
  PE_ZERO_BC_LOAD();
  M.DDISP.fill(0.0);
  const double t0 = cpu_time();
  if (M.PESOLVER == 1) PE_SOLVE(1);
  const double t1 = cpu_time();
  TIMERS.TIMER(15) += t1 - t0;
  PE_UPDATE_DISP();
  PE_CELL_DISP();
  PE_CELL_STRESS();
  STRESS_3D();
  PEPORE_VOL();
  PE_FLOW_PV();
}

}  // namespace mrx
