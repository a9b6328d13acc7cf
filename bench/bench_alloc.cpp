// The allocation of the shared data: ALLOC_ARRAYS and ALLOC_WORK_ARRAYS with the limits of cubes of
// 20^3, 40^3 and 64^3 blocks, three phases and six components (bench_cube.hpp), every array zero at
// the end, and the release of it all (reset_all_groups). Counter: the time per block of the limits.
#include <benchmark/benchmark.h>

#include "bench_cube.hpp"

namespace mrx {
namespace {

void BM_AllocateSharedData(benchmark::State& st) {
  const int n = int(st.range(0));
  for (auto _ : st) {
    bench::allocate_cube(n, 7);
    benchmark::DoNotOptimize(BLOCKSTATE.PRES.data());
    reset_all_groups();
  }
  st.counters["time_per_block"] = benchmark::Counter(
      double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllocateSharedData)->Arg(20)->Arg(40)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
