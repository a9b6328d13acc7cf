// The geomechanics step on n x n x n cells (n = 10, 20, 30) of 50 x 50 x 10 ft, from the initial state
// that PE_ELASTIC_CONST and PE_INIT set: moduli varying by layer, rollers on the sides, the base fixed,
// a traction on the top, grain and fluid weights, initial stresses from gradients. Every timed step
// moves the pore pressure by a few psi (alternately up and down, varying by cell), so the solve has an
// increment to find. BM_PeStep times PE_STEP whole; BM_PeStepStages runs the same sequence and reports
// the CPU time per step of each stage: loads (tractions, pressure, weights, initial stresses), residual
// (the out-of-balance force and the prescribed rows), solve (PE_SOLVE in mode 1, MR 30, tolerances
// 1E-8), stresses (displacement update, cell displacements, cell and nodal stresses) and pore volume
// (PEPORE_VOL, PE_FLOW_PV). Counter: solver inner iterations of the last step.
// The solver writes its lines on the console: run with stdout sent elsewhere and --benchmark_out.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/clock.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "geomech/geomech.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"
#include "geomech/poroe_arrays.hpp"

namespace mrx {
namespace {

constexpr double P0 = 3000.0;  // initial pore pressure [psia]

/// The grid, the flow state the geomechanics reads and the deck's poroelastic data, then the
/// constants and the initial equilibrium.
void initial_state(int n) {
  reset_all_groups();
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& C = COMPONENTS;
  auto& M = GEOMECH;
  G.IGEOM = 31, G.NX = G.NY = G.NZ = n, G.NB = n * n * n;
  const int nb = G.NB;
  G.IBLK.allocate(n, n, n);
  G.DXB.allocate(nb), G.DYB.allocate(nb), G.DZB.allocate(nb), G.VB.allocate(nb), G.POR.allocate(nb);
  G.CF.allocate(nb), G.DEPTH.allocate(nb);
  C.NC = 2, C.NC1 = 3, C.NP = 2;
  C.CMW.allocate(C.NC1);
  C.CMW(1) = 86.177, C.CMW(2) = 142.285;
  ROCKFLUID.MW = 18.0;
  B.PRES.allocate(nb), B.PV.allocate(nb), B.PORP.allocate(nb), B.SAT.allocate(nb, C.NP);
  B.DENMAS.allocate(nb, C.NP), B.TNK.allocate(nb, C.NC1);
  TIMERS.TIMER.allocate(15);
  OUTPUTCTL.NPR = 1;
  alloc_poroe_arrays();
  G.PF = 14.7;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= n; ++k) {
        const int b = j + (k - 1) * n + (i - 1) * n * n;
        G.IBLK(i, j, k) = b;
        G.DXB(b) = G.DYB(b) = 50.0, G.DZB(b) = 10.0;
        G.VB(b) = 25000.0, G.POR(b) = 0.2, G.DEPTH(b) = 5000.0 + 10.0 * (k - 0.5);
        B.PRES(b) = P0, B.PORP(b) = 0.2, B.PV(b) = 5000.0;
        // Water 0.25 at 62 lbm/ft3, oil 0.75 at 45 lbm/ft3; the moles of the same masses.
        B.SAT(b, 1) = 0.25, B.SAT(b, 2) = 0.75, B.DENMAS(b, 1) = 62.0, B.DENMAS(b, 2) = 45.0;
        B.TNK(b, 3) = 0.25 * 5000.0 * 62.0 / 18.0;
        B.TNK(b, 1) = B.TNK(b, 2) = 0.5 * 0.75 * 5000.0 * 45.0 / (0.5 * (86.177 + 142.285));
        M.EMODUL(b) = k % 3 == 0 ? 2.0e6 : 8.0e5;
        M.EPOISS(b) = 0.25, M.EBIOTA(b) = 0.8, M.EBIOTM(b) = 2.0e-6, M.EROCKD(b) = 2.65;
      }
  M.ITYPE_BOUNDARY.allocate(6, 3);
  M.ITYPE_BOUNDARY.fill(2);
  M.ITYPE_BOUNDARY(1, 2) = M.ITYPE_BOUNDARY(2, 2) = M.ITYPE_BOUNDARY(5, 1) = M.ITYPE_BOUNDARY(6, 1) = 1;
  for (int d = 1; d <= 3; ++d) M.ITYPE_BOUNDARY(4, d) = 1;
  alloc_poroe_ebcon();
  for (int m = 1; m <= n * n; ++m) M.EBCON(m, 3, 3) = 5000.0;
  M.MINITSTR = 0;
  M.STRXX_REF = M.STRYY_REF = -3500.0, M.STRZZ_REF = -5000.0, M.STR_DEPTH = 5000.0;
  M.STRXX_GRAD = M.STRYY_GRAD = -0.7, M.STRZZ_GRAD = -1.0;
  M.PESOLVER = 1, M.PEGMRESMAXIT = 300, M.PEGMRESMR = 30, M.PEGMRESTOL_ABS = 1e-8, M.PEGMRESTOL_REL = 1e-8;
  RUNCONTROL.ISTART = 1;
  PE_ELASTIC_CONST();
  PE_INIT();
}

/// The pore pressure of step s: a few psi off the initial one, varying with the cell.
void move_pressure(int s) {
  const auto& G = GRID;
  auto& P = BLOCKSTATE.PRES;
  const double sign = s % 2 == 0 ? 1.0 : -1.0;
  for (int b = 1; b <= G.NB; ++b) P(b) = P0 + sign * (2.0 + std::sin(0.37 * b));
}

void BM_PeStep(benchmark::State& st) {
  initial_state(int(st.range(0)));
  int s = 0;
  for (auto _ : st) {
    st.PauseTiming();
    move_pressure(++s);
    st.ResumeTiming();
    PE_STEP();
  }
  st.counters["iterations"] = SOLVER.gmres_iterations;
}

void BM_PeStepStages(benchmark::State& st) {
  initial_state(int(st.range(0)));
  auto& M = GEOMECH;
  double t[5] = {};
  int s = 0;
  for (auto _ : st) {
    move_pressure(++s);
    double c0 = cpu_time();
    M.PEFORCE.fill(0.0);
    PE_TRACTION_LOAD();
    PE_PRESSURE_LOAD();
    M.EWEIGHT.fill(0.0);
    PE_WEIGHT_MOLES();
    PE_GRAVITY_LOAD();
    PE_ADD_STRESS_LOAD();
    double c1 = cpu_time();
    t[0] += c1 - c0;
    PE_RESIDUAL();
    PE_ZERO_BC_LOAD();
    M.DDISP.fill(0.0);
    c0 = cpu_time();
    t[1] += c0 - c1;
    PE_SOLVE(1);
    c1 = cpu_time();
    t[2] += c1 - c0;
    PE_UPDATE_DISP();
    PE_CELL_DISP();
    PE_CELL_STRESS();
    STRESS_3D();
    c0 = cpu_time();
    t[3] += c0 - c1;
    PEPORE_VOL();
    PE_FLOW_PV();
    t[4] += cpu_time() - c0;
  }
  const double steps = double(st.iterations());
  const char* name[5] = {"loads_ms", "residual_ms", "solve_ms", "stresses_ms", "porevol_ms"};
  for (int k = 0; k < 5; ++k) st.counters[name[k]] = 1e3 * t[k] / steps;
  st.counters["iterations"] = SOLVER.gmres_iterations;
}

BENCHMARK(BM_PeStep)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeStepStages)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
