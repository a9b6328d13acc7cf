// The iteration of conjugate gradients squared with the incomplete factors (BCGS, IPREC 3, METHSL 1)
// against the memory-bandwidth bound of its passes, on the grids of the quarter five-spots (100 x 100 x 1
// and 30 x 30 x 10 blocks, and 50 x 50 x 1): the seven-point matrix of the five-spot's transmissibilities
// (x and y alike, z 0.44 of them as its 10 ft layers of 6.67 ft blocks give) with a small accumulation
// term, so that the solve runs all its iterations. One iteration streams 37 vectors of 8 bytes a row in
// 3-D (27 loads, 10 stores: the directions, the step, the two solves with U, the two lower solves of the
// split form and the sums) and 33 on one layer, where the z columns are not read. The bound is that many
// passes at the rate of a triad a = b + s c of the same core over three arrays that together hold as
// many rows as the iteration touches (15 vectors in 3-D, 13 on one layer), so both run from the same
// level of the memory hierarchy; the triad is timed in the same process, just before the iterations.
// The iterations are timed alone, as a solve of 40 iterations less one of 10 from the same start.
// Counters: iterations, the time per row and iteration, the bound and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "one_phase_grid.hpp"

namespace mrx {
namespace {

/// The seconds per element of a triad a = b + s c over three arrays of m entries, the least of many
/// passes.
double triad_seconds(int m) {
  std::vector<double> a(m), b(m, 1.0), c(m, 2.0);
  double best = 1e30;
  for (int rep = 0; rep < 2000; ++rep) {
    const double s = 1.0 + 1e-9 * rep;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < m; ++i) a[i] = b[i] + s * c[i];
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(a.data());
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / m);
  }
  return best;
}

/// BCGS from the same start to ITMAX iterations (or convergence, which the tolerance puts out of reach);
/// returns the seconds it took and sets `iterations`.
double timed_solve(int N, int ITMAX, const std::vector<double>& y0, int& iterations) {
  auto& S = SOLVER;
  std::copy(y0.begin(), y0.end(), S.SOLW.data());
  fill_solver_records(S.IPARM, S.RPARM);
  S.IPARM(1) = ITMAX;
  S.IPARM(2) = -1;
  S.IPARM(4) = -1;
  S.RPARM(1) = 1e-30;
  int NWKSP = int(S.WKSP.size()), IER = 0;
  const auto t0 = std::chrono::steady_clock::now();
  BCGS(N, vec(S.SOLW, N), vec(S.RHSW, N), {S.WKSP.data(), NWKSP}, NWKSP, S.IPARM, S.RPARM, IER);
  const auto t1 = std::chrono::steady_clock::now();
  iterations = S.IPARM(1);
  return std::chrono::duration<double>(t1 - t0).count();
}

/// The time of the iterations alone: a solve of 40 iterations less one of 10 from the same start.
void BM_PressureIteration(benchmark::State& st) {
  const int nx = int(st.range(0)), ny = int(st.range(1)), nz = int(st.range(2));
  bench::seven_point_system(nx, ny, nz, 0.44, 1e-4);
  const int N = nx * ny * nz;
  const bool layer = nz == 1;
  const int passes = layer ? 33 : 37, vectors = layer ? 13 : 15;
  const double pass_seconds = triad_seconds(vectors * N / 3) / 3.0;
  const double vector_pass_seconds = triad_seconds(N) / 3.0;
  const std::vector<double> y0(SOLVER.SOLW.data(), SOLVER.SOLW.data() + N);
  long iterations = 0;
  double seconds = 0.0;
  for (auto _ : st) {
    int many = 0, few = 0;
    const double t = timed_solve(N, 40, y0, many) - timed_solve(N, 10, y0, few);
    st.SetIterationTime(t);
    seconds += t;
    iterations += many - few;
  }
  const double per_row_iteration = seconds / (double(N) * double(iterations)) * 1e9;
  st.counters["iterations"] = double(iterations) / double(st.iterations());
  st.counters["ns_per_row_iteration"] = per_row_iteration;
  st.counters["bound_ns"] = passes * pass_seconds * 1e9;
  st.counters["ratio"] = per_row_iteration / (passes * pass_seconds * 1e9);
  st.counters["bound_vectors_ns"] = passes * vector_pass_seconds * 1e9;
  st.counters["ratio_vectors"] = per_row_iteration / (passes * vector_pass_seconds * 1e9);
}
BENCHMARK(BM_PressureIteration)->Args({100, 100, 1})->Args({30, 30, 10})->Args({50, 50, 1})->UseManualTime();

}  // namespace
}  // namespace mrx
