// The pressure stage of a step: PRES_EQ_CART on cubes of 10^3, 20^3 and 40^3 blocks (three phases,
// six components, a pressure producer and a rate injector completed in every layer), TRIDIAG_SOLVE on
// one-dimensional rows of the same sizes, and BAND_LU_SOLVE on the seven-diagonal systems of the 10^3
// and 20^3 cubes (the band of a 40^3 cube would need 3,201 columns; the cost grows as NB M^2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_cube.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "solvers/solvers.hpp"

namespace mrx {
namespace {

using bench::NC;
using bench::NP;

/// An n^3 cube with a three-phase state in every block and its face arrays, and two wells.
void cube_state(int n) {
  bench::allocate_cube(n, 7);
  auto& G = GRID;
  RUNCONTROL.DT = 1.0;
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= G.NB; ++i) {
    const double s = 1.0 + 0.1 * std::sin(double(i));
    G.CF(i) = 5e-6;
    G.VB(i) = 25000.0;
    G.POR(i) = 0.2;
    B.PRES(i) = 3000.0 * s;
    B.PV(i) = 5000.0;
    B.VT(i) = 5000.0 * s;
    B.DVTDP(i) = -0.1 * s;
    for (int k = 1; k <= NC + 1; ++k) B.VBAR(i, k) = 0.3 * s + 0.1 * k;
    for (int p = 1; p <= NP; ++p) {
      B.SAT(i, p) = 1.0 / NP;
      B.RELPRM(i, p) = 0.2 * s;
      B.DENM(i, p) = 0.5 * p;
      B.VISCPH(i, p) = 0.5 / p;
      for (auto* T : {&B.TFACEX, &B.TFACEY, &B.TFACEZ}) (*T)(i, p) = 2.0 * s;
      for (auto* D : {&B.DPOTX, &B.DPOTY, &B.DPOTZ}) (*D)(i, p) = 0.1 * s;
      for (int k = 1; k <= NC; ++k) B.XPH(i, p, k) = 1.0 / NC;
      for (int k = 1; k <= NC + 1; ++k)
        for (auto* X : {&B.XUPX, &B.XUPY, &B.XUPZ}) (*X)(i, p, k) = 1.0 / NC;
    }
  }
  // A pressure producer in column (n, n) and a rate injector in column (1, 1), all layers.
  auto& W = WELLS;
  W.NW = 2;
  const int column[2] = {n + (n - 1) * n * n, 1};
  for (int w = 1; w <= 2; ++w) {
    W.IWTYPE(w) = w == 1 ? -2 : 1;
    W.IDIR(w) = 3;
    W.LX(w) = W.LY(w) = 1;
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = n;
    for (int l = 1; l <= n; ++l) {
      W.IWCBLK(l, w) = column[w - 1] + (l - 1) * n;
      W.WI(w, l) = 5.0;
      W.PWCLEQ(w, l) = 2500.0;
      for (int k = 1; k <= NC + 1; ++k) W.WCOMPF(w, l, k) = 10.0;
    }
  }
}

void BM_PresEqCart(benchmark::State& st) {
  const int n = int(st.range(0));
  cube_state(n);
  for (auto _ : st) {
    PRES_EQ_CART();
    benchmark::DoNotOptimize(SOLVER.PRHS.data());
  }
  st.counters["ns_per_block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PresEqCart)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_TridiagSolve(benchmark::State& st) {
  const int N = int(st.range(0));
  reset_all_groups();
  BLOCKSTATE.BWORK1.allocate(N);
  std::vector<double> A(3 * std::size_t(N)), B(N), X(N);
  for (int i = 0; i < N; ++i) {
    A[i] = -1.0;
    A[i + N] = 2.0 + 1e-3 * std::sin(double(i));
    A[i + 2 * N] = -1.0;
    B[i] = std::cos(double(i));
  }
  for (auto _ : st) {
    TRIDIAG_SOLVE(A.data(), X.data(), B.data(), N, N);
    benchmark::DoNotOptimize(X.data());
  }
  st.counters["ns_per_block"] = benchmark::Counter(
      double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TridiagSolve)->Arg(1000)->Arg(8000)->Arg(64000);

void BM_BandLuSolve(benchmark::State& st) {
  const int n = int(st.range(0));
  const int N = n * n * n, M = n * n, IBW = 2 * M + 1;
  // The seven-point matrix of the cube in band storage: offsets -+1, -+n, -+n^2, 0 toward a boundary.
  std::vector<double> band0(std::size_t(N) * IBW, 0.0), band(band0.size()), B(N), X(N);
  for (int r = 0; r < N; ++r) {
    const int j = r % n, k = (r / n) % n, i = r / M;
    const int offsets[6] = {-M, -n, -1, 1, n, M};
    const bool present[6] = {i > 0, k > 0, j > 0, j < n - 1, k < n - 1, i < n - 1};
    double diag = 1e-3;
    for (int d = 0; d < 6; ++d) {
      if (!present[d]) continue;
      band0[r + std::size_t(M + offsets[d]) * N] = -1.0;
      diag += 1.0;
    }
    band0[r + std::size_t(M) * N] = diag;
    B[r] = std::cos(double(r));
  }
  for (auto _ : st) {
    st.PauseTiming();
    band = band0;
    st.ResumeTiming();
    int FLAG = 1;
    BAND_LU_SOLVE(band.data(), X.data(), B.data(), FLAG, N, N, IBW);
    benchmark::DoNotOptimize(X.data());
  }
  st.counters["ns_per_block"] = benchmark::Counter(
      double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BandLuSolve)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
