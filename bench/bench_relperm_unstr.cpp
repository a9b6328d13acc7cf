// RELPERM_UNSTR on a grid-type-20 mesh of 100 x 100 = 10,000 vertices, the squares split into two
// triangles by turns (triangles and quadrilaterals mixed), slightly distorted; six components, the
// vertices in the states 12, 13 and 123 by turns. Arguments: the model code (1 to 5) and the options
// ICAP = ICPRES (0: neither; 1: capillary numbers from the mesh gradients and capillary pressure).
// The mesh, control volumes and geometry are built once. Counter: nanoseconds per block.
#include <benchmark/benchmark.h>

#include "rockfluid/rockfluid.hpp"
#include "ug20_bench_mesh.hpp"

namespace mrx {
namespace {

constexpr int N = 99;  // squares per side

void build_mesh() {
  bench::build_ug20_mesh(N, [](int i, int j) { return (i + j) % 2 == 0; });
  for (int e = 1; e <= UGRID.NOE; ++e) BLOCKSTATE.PORP(e) = 0.2;
}

void set_state(int IPERM, int option) {
  const int NC = bench::NC, NOV = UGRID.NOV;
  auto& C = COMPONENTS;
  C.NP = 3, C.NC = NC, C.NC1 = NC + 1;
  const double parachor[6] = {77.0, 108.0, 150.3, 189.9, 271.0, 431.5};
  for (int k = 1; k <= NC; ++k) C.PARACH(k) = parachor[k - 1];
  GRID.IGEOM = 20;
  CONSTANTS.EPS10 = 1e-10;
  auto& R = RELPERM;
  R.IPERM = IPERM;
  R.ICAP = R.ICPRES = option;
  R.CPC = 1.0, R.EPC = 2.0, R.RIFTWO = 30.0, R.RIFTWG = 50.0;
  R.T11 = R.T211 = R.T212 = R.T31 = 0.1;
  R.T12 = R.T221 = R.T222 = R.T32 = 12.0;
  const struct {
    Array<double, 1>*w, *c;
    double vw, vc;
  } sets[] = {
      {&R.S1RW, &R.S1RC, 0.2, 0.05},  {&R.S2RW1, &R.S2RC1, 0.25, 0.05}, {&R.S2RW2, &R.S2RC2, 0.1, 0.02},
      {&R.S3RW, &R.S3RC, 0.05, 0.01}, {&R.P1RW, &R.P1RC, 0.4, 0.8},     {&R.P2RW, &R.P2RC, 0.9, 1.0},
      {&R.P3RW, &R.P3RC, 0.7, 0.9},   {&R.E1W, &R.E1C, 2.0, 1.2},       {&R.E2W1, &R.E2C1, 3.0, 1.5},
      {&R.E2W2, &R.E2C2, 1.5, 1.1},   {&R.E3W, &R.E3C, 2.5, 1.3}};
  for (const auto& s : sets) {
    s.w->fill(s.vw);
    s.c->fill(s.vc);
  }
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NOV; ++n) {
    const int state = n % 3;  // 0: 12, 1: 13, 2: 123
    const double sw = 0.25 + 0.1 * double(n % 7) / 7.0;
    const double so = state == 1 ? 0.0 : (state == 0 ? 1.0 - sw : 0.6 * (1.0 - sw));
    const double s[3] = {sw, so, 1.0 - sw - so};
    B.PRES(n) = 3000.0 + 0.5 * GRID.XGP(n) - 0.2 * GRID.YGP(n);
    for (int p = 1; p <= 3; ++p) {
      B.SAT(n, p) = s[p - 1];
      B.IPHASE(n, p) = s[p - 1] > 0.0 ? -1 : 0;
      B.DENM(n, p) = p == 1 ? 3.4 : (p == 2 ? 0.6 : 0.15);
      for (int k = 1; k <= NC; ++k) B.XPH(n, p, k) = p == 2 ? double(k) / 21.0 : double(NC + 1 - k) / 21.0;
    }
  }
}

void BM_RelpermUnstr(benchmark::State& st) {
  build_mesh();
  set_state(int(st.range(0)), int(st.range(1)));
  for (auto _ : st) {
    RELPERM_UNSTR();
    benchmark::DoNotOptimize(BLOCKSTATE.RELPRM.data());
  }
  st.counters["ns per block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RelpermUnstr)->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mrx
