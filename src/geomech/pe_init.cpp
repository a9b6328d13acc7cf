// The initial poroelastic state: reference pressure and porosity, initial stresses, grain weights, the
// stiffness with its prescribed displacements, the equilibrium displacement of the initial loads, and
// the stresses and volume terms of that state.
#include <algorithm>

#include "core/clock.hpp"
#include "data/blockstate.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/runcontrol.hpp"
#include "data/timers.hpp"
#include "geomech/geomech.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"

namespace mrx {

void PE_INIT() {
  auto& M = GEOMECH;
  auto& G = GRID;
  const auto& B = BLOCKSTATE;
  const bool restart = RUNCONTROL.ISTART == 2;
  M.FTPERIN = 1.0 / 12.0;
  M.VSCALE = 1.0;
  // A restart keeps the reference state of the run that wrote the restart file.
  if (!restart)
    for (int n = 1; n <= G.NB; ++n) M.PREF(n) = B.PRES(n), M.PORREF(n) = B.PORP(n);
  // MINITSTR = 0 is the option under which the reader reads references and gradients: the initial
  // stresses follow from them; any other value keeps the lists read.
  if (M.MINITSTR == 0)
    for (int n = 1; n <= G.NB; ++n) {
      const double d = G.DEPTH(n) - M.STR_DEPTH;
      M.ESTRXX_INIT(n) = M.STRXX_GRAD * d + M.STRXX_REF;
      M.ESTRYY_INIT(n) = M.STRYY_GRAD * d + M.STRYY_REF;
      M.ESTRZZ_INIT(n) = M.STRZZ_GRAD * d + M.STRZZ_REF;
    }
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        M.EBIOTM(n) *= G.VB(n);
        // The grains of the initial state: at a restart its porosity is the restored reference one,
        // the current pore volume having moved since.
        if (restart)
          M.SOLIDWT(i, j, k) = (M.PORREF(n) >= 0.0 ? G.VB(n) - M.PORREF(n) * G.VB(n) : G.VB(n)) * M.EROCKD(n);
        else
          M.SOLIDWT(i, j, k) = (B.PORP(n) >= 0.0 ? G.VB(n) - B.PV(n) : G.VB(n)) * M.EROCKD(n);
      }
  PE_NODE_OFFSETS();
  PE_LOCAL_TABLES();
  PE_STIFFNESS();
  if (!restart) {
    M.PEFORCE.fill(0.0);
    PE_TRACTION_LOAD();
    PE_PRESSURE_LOAD();
    M.EWEIGHT.fill(0.0);
    PE_WEIGHT_SAT();
    PE_GRAVITY_LOAD();
    M.FSTR0.fill(0.0);
  }
  PE_INIT_STRESS_LOAD();
  if (!restart) {
    PE_ADD_STRESS_LOAD();
    M.DISP.fill(0.0);
  }
  PE_BC_MATRIX();
  if (!restart) {
    PE_RESIDUAL();
    PE_ZERO_BC_LOAD();
    M.DDISP.fill(0.0);
    const double t0 = cpu_time();
    if (M.PESOLVER == 1) PE_SOLVE(0);
    const double t1 = cpu_time();
    TIMERS.TIMER(15) += t1 - t0;
    PE_UPDATE_DISP();
    std::copy(M.DISP.begin(), M.DISP.end(), M.DISP0.begin());
  } else if (M.PESOLVER == 1) {
    // The steps solve with the compressed rows built here; the restored displacements stay as read.
    pe_build_matrix();
  }
  PE_CELL_DISP();
  PE_NODE_ELEM_COUNT();
  PE_CELL_STRESS();
  STRESS_3D();
  PE_INIT_VOLSTRAIN();
  // At a restart the flow takes up the pore volumes of the restored displacements and pressures, as
  // the step that wrote the restart file left them, not those of the rock compressibility alone.
  if (restart) {
    PEPORE_VOL();
    PE_FLOW_PV();
  }
}

}  // namespace mrx
