// The allocation of the shared data at start-up: ALLOC_ARRAYS and ALLOC_WORK_ARRAYS with the limits of
// cubes of 20^3, 40^3 and 64^3 blocks, three phases and six components (bench_cube.hpp: 117 MB, 955 MB
// and 3.8 GB of arrays), every array zero at the end, each in a fresh child process as in a run (a
// process that took and gave back storage before would be handed it again). Time: the CPU time of the
// child (user and system), per allocation and per block of the limits.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_cube.hpp"

namespace mrx {
namespace {

void BM_AllocateSharedData(benchmark::State& st) {
  const int n = int(st.range(0));
  for (auto _ : st) {
    const pid_t pid = fork();
    if (pid == 0) {
      bench::allocate_cube(n, 7);
      benchmark::DoNotOptimize(BLOCKSTATE.PRES.data());
      _exit(BLOCKSTATE.PRES(1) == 0.0 ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      st.SkipWithError("the allocation failed");
      return;
    }
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + 1e-6 * double(t.tv_usec); };
    st.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  }
  st.counters["time_per_block"] = benchmark::Counter(
      double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllocateSharedData)->Arg(20)->Arg(40)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
