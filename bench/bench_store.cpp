// The store file of a 30 x 30 x 30 three-phase, six-component state: WRITE_STORE of one state and
// READ_RESTART of it (with its echo), in milliseconds per state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"

namespace mrx {
namespace {

// Fills the global groups with a synthetic 27,000-block state, then times writing it and reading
// it back through numbered units. Both benchmarks enter a temporary directory, rebuild the state
// and only then open their units, since setup closes whatever is open. The reader makes its own
// input: it writes one state on unit 4 and copies that file to the one behind unit 3, with unit 2
// open beside it.
constexpr int N = 30, NB = N * N * N, NP = 3, NC = 6;

/// The state: every stored value a different number of full precision.
void setup() {
  // Google Benchmark may call a benchmark function several times to settle its iteration count, so
  // each call first drops what the last one left.
  close_all_units();
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = S.NYM = S.NZM = N;
  S.NBM = NB;
  S.NPM = NP;
  S.NCM = NC;
  S.NCMT = S.NWM = S.NHSM = S.NPRM = S.NPFM = S.NCTM = S.NPRPERMM = 1;
  S.NLAYM = N;
  S.MAXNZM = 7;
  S.NNODM = (N + 1) * (N + 1) * (N + 1);
  S.NBPM1 = NB * (NP - 1);
  S.NBCM = 1;
  S.NBB = NB;
  S.NC2M = 2 * NC;
  S.NCM1 = NC + 1;
  S.NPCM = (NP - 1) * NC;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  auto& G = GRID;
  G.NX = G.NY = G.NZ = N;
  G.NB = NB;
  G.IGEOM = 31;
  auto& C = COMPONENTS;
  C.NP = NP;
  C.NC = NC;
  C.NC1 = NC + 1;
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NB; ++n) {
    const double x = std::sqrt(double(n));
    B.PRES(n) = 3000.0 + x;
    B.BMOLES(n) = 100.0 / x;
    B.NPHBLK(n) = 3;
    B.IFLASH(n) = n % 2;
    for (int p = 1; p <= NP; ++p) {
      B.SAT(n, p) = 1.0 / (p + x);
      B.DENM(n, p) = 0.1 * p + 1e-3 / x;
      B.DENMAS(n, p) = 10.0 * p + 1.0 / x;
      B.PMOLES(n, p) = p * x;
      B.PHMFR(n, p) = 1.0 / (3.0 + x);
      B.ZFACT(n, p) = 0.3 * p + 1e-4 * x;
      FLASHCTL.XEX(n, p) = 0.01 * p + 1e-5 * x;
      for (int k = 1; k <= NC; ++k) B.XPH(n, p, k) = 1.0 / (k + p + x);
    }
    for (int k = 1; k <= NC; ++k) B.OMFR(n, k) = 1.0 / (k + x);
    for (int k = 1; k <= NC + 1; ++k) B.TNK(n, k) = k * x;
  }
}

// Moves the whole process into the directory, so the bare file names below land there; each
// function-local static does it once.
struct Files {
  Files() {
    dir = std::filesystem::temp_directory_path() / "mrx_bench_store";
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
  }
  std::filesystem::path dir;
};

void BM_WriteStore(benchmark::State& st) {
  static Files files;
  setup();
  open_unit(4, "TEST.STO");
  for (auto _ : st) {
    WRITE_STORE();
    flush_all_units();
  }
  close_all_units();
}
BENCHMARK(BM_WriteStore)->Unit(benchmark::kMillisecond);

void BM_ReadRestart(benchmark::State& st) {
  static Files files;
  setup();
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  close_unit(4);
  // A TEST.RES from an earlier call would make copy_file throw without the overwrite option.
  std::filesystem::copy_file("TEST.STO", "TEST.RES", std::filesystem::copy_options::overwrite_existing);
  open_unit(2, "TEST.ECH");
  open_unit(3, "TEST.RES");
  for (auto _ : st) {
    // Both units go back to their start, so each pass reads the same state instead of running on
    // past it.
    rewind_unit(2);
    rewind_unit(3);
    READ_RESTART();
    flush_all_units();
  }
  close_all_units();
}
BENCHMARK(BM_ReadRestart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
