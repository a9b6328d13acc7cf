// The foam velocities and the three foam models, each with its velocities, on cubes of 10^3, 20^3 and
// 40^3 blocks with every other block foamed. Each model step starts from the gas viscosity and relative
// permeability the viscosity and rel-perm models would have left (restored in the timed loop, one pass
// over the blocks); the foam logs go to /dev/null.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_cube.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "processes/foam_models.hpp"
#include "processes/processes.hpp"

namespace mrx {
namespace {

using bench::NP;

void foam_cube(int n, int IFOAM) {
  bench::allocate_cube(n, 7, 1);
  open_unit(SOL_UNIT, "/dev/null");
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& F = FOAM;
  F.IFOAM = IFOAM, F.NFOAMT = 1;
  TRACERS.NCTR = 1;
  RUNCONTROL.TIME = 1.0, RUNCONTROL.DT = 0.1;
  RELPERM.IPERM = 1;
  // Table model: limits, a 3 x 3 x 3 table, RMOBMI.
  F.CSLIM = 1e-4, F.SOLIM = 0.3, F.SWLIM = 0.1, F.SGLIM = 0.05, F.VGLIM = 0.0, F.RMOBMI = 0.05;
  F.NQUA = F.NCON = F.NVEL = 3;
  F.TQUA.allocate(3), F.TCON.allocate(3, 3), F.TVEL.allocate(3, 3), F.TRES.allocate(3, 3, 3);
  for (int k = 1; k <= 3; ++k) {
    F.TQUA(k) = 30.0 * k;
    for (int c = 1; c <= 3; ++c) F.TCON(c, k) = 1e-4 * c;
    for (int l = 1; l <= 3; ++l) F.TVEL(l, k) = 0.5 * l;
    for (int c = 1; c <= 3; ++c)
      for (int l = 1; l <= 3; ++l) F.TRES(l, c, k) = 5.0 + k + c + l;
  }
  // Mobility-reduction model.
  F.CSTAR = 1e-4, F.SOSTAR = 0.3, F.SWSTAR = 0.3, F.EPXLO = 0.05, F.RFMAX = 100.0, F.VELGR = 1.0;
  F.SHRTN = 0.7;
  // Population balance, local equilibrium.
  F.AKFP0 = 2.0, F.AKFM0 = 1.0, F.AKFM20 = 0.5, F.ANFS = 10.0, F.PCSM = 5.0, F.CF3SR = 1e-4;
  F.ALPHF = 0.01, F.XTRPF = 0.2, F.IFO3LE = 1, F.BETAF = 1.0;
  for (int i = 1; i <= G.NB; ++i) {
    const double s = 1.0 + 0.1 * std::sin(double(i));
    G.DXB(i) = G.DYB(i) = G.DZB(i) = 10.0;
    G.TX(i) = G.TY(i) = G.TZ(i) = 5.0 * s;
    B.PORP(i) = 0.2;
    B.SAT(i, 1) = 0.4 * s, B.SAT(i, 2) = 0.1, B.SAT(i, 3) = 0.9 - 0.4 * s;
    B.DSAT(i, 3) = 0.01;
    B.PCAP(i, 1) = -1.0, B.PCAP(i, 3) = 1.0;
    RELPERM.SRESID(i, 2, 2) = 0.05;
    RELPERM.RPEXP(i, 3, 1) = 2.0;
    for (int p = 1; p <= NP; ++p) {
      B.PVEL1(i, p) = 0.01 * s, B.PVEL2(i, p) = -0.02 * s, B.PVEL3(i, p) = 0.03 * s;
      B.RELPRM(i, p) = 0.3 * s;
      B.VISCPH(i, p) = p == 3 ? 0.02 : 0.5;
    }
    TRACERS.TRCONC2(i, 1, 1) = i % 2 ? 3e-4 : 0.0;  // every other block foamed
    F.IFOAMTRK(i) = i % 2;
    F.FOAMRF(i) = i % 2 ? 4.0 : 1.0;
  }
}

/// The gas columns the viscosity and rel-perm models set at the start of each step.
void restore_gas() {
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= GRID.NB; ++i) {
    B.VISCPH(i, 3) = 0.02;
    B.RELPRM(i, 3) = 0.3 * (1.0 + 0.1 * std::sin(double(i)));
  }
}

void per_block(benchmark::State& st) {
  st.counters["ns_per_block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FoamVelocities(benchmark::State& st) {
  foam_cube(int(st.range(0)), 1);
  for (auto _ : st) {
    FOAM_VELOCITIES();
    benchmark::DoNotOptimize(FOAM.QUA.data());
  }
  per_block(st);
}

void BM_FoamModel(benchmark::State& st) {
  const int model = int(st.range(1));
  foam_cube(int(st.range(0)), model);
  for (auto _ : st) {
    restore_gas();
    if (model == 1) FOAM_TABLE_MODEL();
    if (model == 2) FOAM_MRF_MODEL();
    if (model == 3) FOAM_POPBAL();
    benchmark::DoNotOptimize(BLOCKSTATE.VISCPH.data());
  }
  per_block(st);
  close_unit(SOL_UNIT);
}

BENCHMARK(BM_FoamVelocities)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoamModel)
    ->ArgsProduct({{10, 20, 40}, {1, 2, 3}})
    ->ArgNames({"n", "IFOAM"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mrx
