// The history files over a run of R records (R = 2,500 to 20,000) with a store every 10 records: the
// history report TEST.HIS and the post-processor history TEST.S3HIS as the stores now write them
// (the report rewritten when its records have doubled, the post-processor file appended), against a
// whole rewrite of both at every store. Six components, two producers of three completions each.
// Counter: the time of the run's history writes per record; linear writes keep it flat as R grows.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"

namespace mrx {
namespace {

constexpr int NC = 6, NW = 2, STORE_EVERY = 10;

void setup(int records) {
  close_all_units();
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = S.NYM = 1;
  S.NZM = 3;
  S.NBM = 3;
  S.NPM = 3;
  S.NCM = NC;
  S.NCM1 = NC + 1;
  S.NWM = NW;
  S.NLAYM = 3;
  S.NHSM = records;
  S.NCMT = S.NPRM = S.NPFM = S.NCTM = S.NPRPERMM = 1;
  S.MAXNZM = 7;
  S.NBCM = 1;
  S.NBB = 3;
  S.NC2M = 2 * NC;
  S.NBPM1 = 6;
  S.NPCM = 2 * NC;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  auto& C = COMPONENTS;
  C.NP = 3;
  C.NC = NC;
  C.NC1 = NC + 1;
  auto& W = WELLS;
  W.NW = NW;
  for (int w = 1; w <= NW; ++w) {
    W.IDIR(w) = 3, W.LX(w) = W.LY(w) = 1, W.LZFIRST(w) = 1, W.LZLAST(w) = 3, W.IWTYPE(w) = -1;
  }
  alloc_completion_history();
  auto& O = OUTPUTCTL;
  O.IRESTYP = 2;
  for (int k = 1; k <= records; ++k) {
    for (int r = 1; r <= 4; ++r) O.HTIME(r, k) = k + 0.25 * r;
    for (int i = 1; i <= NC; ++i) O.HCUMPRO(i, k) = -1e3 * k - i;
    for (int w = 1; w <= NW; ++w)
      for (int l = 1; l <= 3; ++l) O.HPWCL(w, l, k) = 3000.0 - 1e-3 * k + l;
  }
  const auto dir = std::filesystem::temp_directory_path() / "mrx_bench_history";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  open_unit(HIS_UNIT, "TEST.HIS");
  open_unit(S3HIS_UNIT, "TEST.S3HIS", Status::Unknown, Form::Unformatted);
}

/// One run's history writes: at every store, then in full at the end.
void run(int records, bool rewrite_every_store) {
  auto& O = OUTPUTCTL;
  O.his_written = O.s3his_written = 0;
  for (int n = 1; n <= records; ++n) {
    O.NHIST = n;
    if (n % STORE_EVERY != 0) continue;
    if (rewrite_every_store) {
      PRINT_HISTORY();
      O.s3his_written = 0;
    } else {
      print_history_when_doubled();
    }
    S3_WRITE_HISTORY();
  }
  PRINT_HISTORY();
  S3_WRITE_HISTORY();
  flush_all_units();
}

void history_writes(benchmark::State& st, bool rewrite_every_store) {
  const int records = int(st.range(0));
  setup(records);
  for (auto _ : st) run(records, rewrite_every_store);
  st.counters["per_record"] = benchmark::Counter(
      double(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HistoryWritesAsStored(benchmark::State& st) {
  history_writes(st, false);
}
void BM_HistoryRewrittenAtEveryStore(benchmark::State& st) {
  history_writes(st, true);
}

BENCHMARK(BM_HistoryWritesAsStored)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryRewrittenAtEveryStore)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace mrx
