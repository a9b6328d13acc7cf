// The line recurrences of the incomplete-factorisation solves: the four triangular solves (L^-1, U^-1,
// L^-T, U^-T) in the natural order (METHSL 1) on grids of one layer (50 x 50 and 100 x 100 blocks, each
// plane one line), on one y-z plane of 100 x 100 blocks and on a 30^3 cube, with random factor columns of
// the seven-diagonal shape; and the preconditioned operator that conjugate gradients squared applies
// (prec_apply_dot with the incomplete factors, IPREC 3) on the five-point matrix of the one-layer
// grids. Counter: the time per row (block) of one solve (with the copy of its start vector) or one
// operator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "one_phase_grid.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;

/// Columns 1..7 of a factor of the seven-diagonal shape on NX x NY x NZ blocks: values in (-0.3, 0.3),
/// zero toward a neighbour that does not exist.
std::vector<Vec> factor_columns(int NX, int NY, int NZ) {
  const int N = NX * NY * NZ, NYNZ = NY * NZ;
  std::vector<Vec> c(8, Vec(N, 0.0));
  unsigned x = 12345u;
  for (int n = 0; n < N; ++n) {
    const int j = n % NY, k = n / NY % NZ, i = n / NYNZ;
    const bool has[8] = {false, i > 0, k > 0, j > 0, true, j < NY - 1, k < NZ - 1, i < NX - 1};
    for (int col = 1; col <= 7; ++col) {
      x = x * 1664525u + 1013904223u;
      if (has[col]) c[col][n] = (double(x >> 8) / double(1u << 24) - 0.5) * 0.6;
    }
  }
  return c;
}

void BM_TriangularSolve(benchmark::State& st) {
  const int which = int(st.range(0)), NX = int(st.range(1)), NY = int(st.range(2)), NZ = int(st.range(3));
  const int N = NX * NY * NZ;
  const std::vector<Vec> w = factor_columns(NX, NY, NZ);
  Vec v(N), v0(N);
  for (int n = 0; n < N; ++n) v0[n] = std::sin(0.37 * n) + 0.5;
  const auto c = [&](int j) { return CVec{w[j].data(), N}; };
  const RVec V{v.data(), N};
  for (auto _ : st) {
    std::copy(v0.begin(), v0.end(), v.begin());  // the same start every time
    switch (which) {
      case 0:
        PREC_LSOLVE(NY, NZ, NX, c(3), c(2), c(1), V, 1);
        break;
      case 1:
        PREC_USOLVE(NY, NZ, NX, c(5), c(6), c(7), V, 1);
        break;
      case 2:
        PREC_LSOLVE_T(NY, NZ, NX, c(3), c(2), c(1), V, 1);
        break;
      default:
        PREC_USOLVE_T(NY, NZ, NX, c(5), c(6), c(7), V, 1);
        break;
    }
    benchmark::DoNotOptimize(v.data());
  }
  const char* names[] = {"L", "U", "L^T", "U^T"};
  st.SetLabel(names[which]);
  st.counters["time_per_row"] = benchmark::Counter(
      double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriangularSolve)
    ->ArgsProduct({{0, 1, 2, 3}, {50}, {50}, {1}})
    ->ArgsProduct({{0, 1, 2, 3}, {100}, {100}, {1}})
    ->ArgsProduct({{0, 1, 2, 3}, {1}, {100}, {100}})
    ->ArgsProduct({{0, 1, 2, 3}, {30}, {30}, {30}})
    ->ArgsProduct({{0, 1, 2, 3}, {30}, {30}, {10}});

void BM_PreconditionedOperator(benchmark::State& st) {
  const int n = int(st.range(0)), N = n * n;
  bench::seven_point_system(n, n, 1, 0.0, 0.1);
  Vec x(N), y(N), z(N);
  for (int b = 0; b < N; ++b) x[b] = std::sin(0.3 * b), z[b] = std::cos(0.7 * b);
  double dot = 0.0;
  for (auto _ : st) {
    dot += prec_apply_dot(N, {x.data(), N}, {y.data(), N}, {z.data(), N});
    benchmark::DoNotOptimize(dot);
  }
  st.counters["time_per_row"] = benchmark::Counter(
      double(N), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PreconditionedOperator)->Arg(50)->Arg(100);

}  // namespace
}  // namespace mrx
