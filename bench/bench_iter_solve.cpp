// The iterative pressure solve: ITER_SOLVE on the system PRES_EQ_CART assembles for a layered slab of
// water (three permeability layers repeating, 80, 20 and 200 md across, a tenth of that vertically)
// with a rate injector and a pressure producer completed in every layer of opposite corner columns, on
// cubes of 10^3, 20^3 and 40^3 blocks, by BCG, BCGS and ORTHOMIN(5) with every preconditioner, in the
// natural and the wavefront order, and BCGS with the incomplete factors in the natural order on 22^3 and
// 63^3 blocks. Each solve starts from the pressures of the start of the step and
// stops at ZETAIT = 1.0E-8. Counters: iterations, the time per block per solve and per block per
// iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_cube.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "one_phase_grid.hpp"
#include "pressure/pressure.hpp"
#include "solvers/solvers.hpp"

namespace mrx {
namespace {

constexpr double XI = 3.467;  // water molar density [lb-mole/ft3]
constexpr double MU = 0.7;    // water viscosity [cp]

/// The slab, its transmissibilities, the water state, the wells and the assembled system; the
/// pressures of the start of the step in `p0`.
void slab(int n, std::vector<double>& p0) {
  bench::allocate_one_phase_grid(n, n, n);
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  bench::set_cube_grid(n);
  G.PF = 3000.0;
  COMPONENTS.NP = 1;
  COMPONENTS.NC = 1;
  COMPONENTS.NC1 = 2;
  RUNCONTROL.ISTART = 1;
  RUNCONTROL.DT = 1.0;
  const double layer_k[3] = {80.0, 20.0, 200.0};
  for (int i = 1; i <= G.NB; ++i) {
    const int k = (i - 1) / n % n;  // layer index, 0-based
    G.DXB(i) = 200.0;
    G.DYB(i) = 150.0;
    G.DZB(i) = 20.0;
    G.PERMX(i) = G.PERMY(i) = layer_k[k % 3];
    G.PERMZ(i) = 0.1 * layer_k[k % 3];
    G.POR(i) = 0.2;
    G.CF(i) = 4e-6;
    B.PRES(i) = 3000.0 + 0.4 * k * G.DZB(i);  // a water gradient of 0.4 psi/ft
  }
  NEIGHBOURS_CART();
  TRANS_SETUP();
  for (int i = 1; i <= G.NB; ++i) {
    B.VT(i) = B.PV(i);
    B.DVTDP(i) = -3e-6 * B.PV(i);
    B.VBAR(i, 1) = 0.3;
    B.VBAR(i, 2) = 1.0 / XI;
    B.SAT(i, 1) = 1.0;
    B.RELPRM(i, 1) = 1.0;
    B.DENM(i, 1) = XI;
    B.VISCPH(i, 1) = MU;
    B.TFACEX(i, 1) = G.TX(i) / MU * XI;
    B.TFACEY(i, 1) = G.TY(i) / MU * XI;
    B.TFACEZ(i, 1) = G.TZ(i) / MU * XI;
  }
  // The injector in column (1, 1), the producer in column (n, n), both through every layer.
  auto& W = WELLS;
  W.NW = 2;
  const int column[2] = {1, n + (n - 1) * n * n};
  for (int w = 1; w <= 2; ++w) {
    W.IWTYPE(w) = w == 1 ? 1 : -2;
    W.IDIR(w) = 3;
    W.LX(w) = W.LY(w) = 1;
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = n;
    for (int l = 1; l <= n; ++l) {
      W.IWCBLK(l, w) = column[w - 1] + (l - 1) * n;
      W.WI(w, l) = 20.0;
      W.PWCLEQ(w, l) = 2500.0;
    }
  }
  for (int l = 1; l <= n; ++l) W.WCOMPF(1, l, 2) = 500.0 * XI / n;  // 500 ft3/day of water in all
  PRES_EQ_CART();
  p0.assign(B.PRES.data(), B.PRES.data() + G.NB);
}

void BM_IterSolve(benchmark::State& st, int n, int method, int iprec, int methsl) {
  static int built = 0;
  static std::vector<double> p0;
  if (built != n) {
    slab(n, p0);
    built = n;
  }
  auto& S = SOLVER;
  S.IPRESS = 2 + method;
  S.IPREC = iprec;
  S.METHSL = methsl;
  S.OMEGA = 1.0;
  S.ITMAX = 2000;
  S.LEVLIT = -1;
  S.IDGTS = -1;
  S.NS1 = 5;
  S.NS2 = 1000000;
  S.ZETAIT = 1e-8;
  S.SRELPR = 2.220446049250313e-16;
  alloc_iter_workspace();
  auto& PRES = BLOCKSTATE.PRES;
  const int NB = GRID.NB;
  for (auto _ : st) {
    std::copy(p0.begin(), p0.end(), PRES.data());
    ITER_SOLVE(NB, method);
    benchmark::DoNotOptimize(PRES.data());
  }
  const double iterations = S.IPARM(1);
  st.counters["iterations"] = iterations;
  st.counters["time_per_block"] = benchmark::Counter(
      double(NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["time_per_block_iteration"] = benchmark::Counter(
      double(NB) * iterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["unconverged"] = S.iter_unconverged + S.iter_breakdowns + S.iter_stagnations;
}

const int registered = [] {
  const char* const method_name[4] = {"", "BCG", "BCGS", "OMIN"};
  for (int n : {10, 20, 40})
    for (int method = 1; method <= 3; ++method)
      for (int iprec = 1; iprec <= 4; ++iprec)
        for (int methsl : {1, 3}) {
          if (iprec <= 2 && methsl == 3) continue;  // no factors: the order changes nothing
          const std::string name = std::string("BM_IterSolve/") + method_name[method] + "/IPREC" +
                                   std::to_string(iprec) + "/METHSL" + std::to_string(methsl) + "/" +
                                   std::to_string(n * n * n);
          benchmark::RegisterBenchmark(name.c_str(), BM_IterSolve, n, method, iprec, methsl)
              ->Unit(benchmark::kMillisecond);
        }
  // The solve of the large Cartesian decks (BCGS with the incomplete factors in the natural order) at
  // about 1e4 and 2.5e5 blocks besides the 6.4e4 above.
  for (int n : {22, 63}) {
    const std::string name = "BM_IterSolve/BCGS/IPREC3/METHSL1/" + std::to_string(n * n * n);
    benchmark::RegisterBenchmark(name.c_str(), BM_IterSolve, n, 2, 3, 1)->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
}  // namespace mrx
