// Whole runs of a quarter five-spot waterflood at steps of up to 1 day (DTMAX 1): the one-dimensional
// waterflood example's dead oil (n-C6 and n-C10, constant viscosities, Corey curves) in a square of
// 200 ft by 200 ft, 10 ft a layer, water injected at 2800 lb-mole/d per layer (about one pore volume
// in 102 days) in one corner column and the producer at 3500 psia in the opposite one, to one
// pore volume; on 100 x 100 x 1, 50 x 50 x 1 and 30 x 30 x 10 blocks, the pressure solved iteratively,
// a history record every 20 steps. Each run goes in a child process, so that its peak resident memory
// is its own. Reports the steps, the steps the stability limit set, the CPU time per block-step, the
// peak resident memory and how far the molar balance of each component is from closing (largest over
// the components of |in place - initial - injected + produced - floor| / initial). The 100 x 100 x 1 run
// also with the incomplete factorisation (IPREC 3) at ITMAX 100 and 1000, with the counts of its pressure
// solves that ITMAX iterations left unconverged, of those that carrying on did not mend, of the steps
// halved for them and the day it ended at; and the 100 x 100 x 1 and 30 x 30 x 10 runs with IPREC 3 at
// ITMAX 100 cut to their first days, for the CPU time per step. Run from the top of the source tree
// (make bench).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "deck_edits.hpp"
#include "main/main.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

constexpr double SIDE = 200.0, THICKNESS = 10.0, POROSITY = 0.2, P_INIT = 3500.0, QW = 2800.0;

std::string fixed(double x, const char* format = "%.6f") {
  char s[32];
  std::snprintf(s, sizeof s, format, x);
  return s;
}

/// The waterflood example edited into the five-spot on n x n x nz blocks, its pressure solved by
/// conjugate gradients squared with preconditioner iprec and iteration limit itmax, to one pore volume or,
/// with `cut` days, to that day.
std::string five_spot_deck(const fs::path& example, int n, int nz, int iprec = 1, int itmax = 400,
                           double cut = 0.0) {
  const double pore = SIDE * SIDE * THICKNESS * nz * POROSITY * (1.0 + 5e-6 * (P_INIT - 14.7));
  const double days = cut > 0.0 ? cut : pore * 3.467 * (1.0 + 3e-6 * (P_INIT - 14.7)) / (QW * nz);
  const std::string N = std::to_string(n), NZ = std::to_string(nz), dx = fixed(SIDE / n);
  std::string perm;
  for (int k = 0; k < nz; ++k) perm += " 1000.0";
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"\n    100    1    1    3", "\n    " + N + "   " + N + "   " + NZ + "    3"},
      {"\n      7      10    10    10    2000    1       1000\n",
       "\n     61      10    10    10    5000    1       1000\n"},
      {"\n   1  10  0\n", "\n  20  10  0\n"},
      {"   200.0  1  1  0  0  0  0  1\n", "   " + fixed(days) + "  1  1  0  0  0  0  1\n"},
      {"   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   100.0  1  0  0  0\n   200.0  1  0  0  0\n",
       "   0\n"},
      {"  200.0    0.1    2    0.0    0.0\n", "  " + fixed(days) + "    0.1    2    0.0    0.0\n"},
      {"   140.0    1.0    0    1    6000.0\n",
       "  " + fixed(QW * nz, "%.1f") + "    1.0    0    1    6000.0\n"},
      {"\n    12     0\n", "\n    " + std::string(nz > 1 ? "31" : "21") + "     0\n"},
      {"\n   100     1     1\n", "\n    " + N + "    " + N + "    " + NZ + "\n"},
      {"\n     1     1     3     1     1\n   100     1     3     1     1\n",
       "\n     1     1     3     1    " + NZ + "\n    " + N + "    " + N + "     3     1    " + NZ + "\n"},
      {"CC   DX(FT)\nCC\n   10.0\n", "CC   DX(FT)\nCC\n   " + dx + "\n"},
      {"CC   DY(FT)\nCC\n   10.0\n", "CC   DY(FT)\nCC\n   " + dx + "\n"},
      {"PERMX(MD) OF THE ONE LAYER\nCC\n 1000.0\n", "PERMX(MD) OF THE ONE LAYER\nCC\n" + perm + "\n"},
      {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     1     1",
       "CC   IPRESS IPREC METHSL OMEGA\nCC\n     4     " + std::to_string(iprec)},
      {"\n   100     0     0    10    10  1.0E-8\n",
       "\n" + fixed(itmax, "%6.0f") + "     0     0    10    10  1.0E-8\n"}};
  return bench::edited_deck(bench::read_deck(example), edits);
}

/// What the child reports of its run.
struct RunFigures {
  int code = 0, blocks = 0, steps = 0, limited = 0, halved = 0;
  int unconverged = 0;  // pressure solves whose ITMAX iterations did not converge
  int failed = 0;       // those still unconverged after carrying on
  double cpu = 0.0, balance = 0.0, days = 0.0;
};

RunFigures run_child() {
  RunFigures f;
  close_all_units();
  reset_all_groups();
  const double t0 = cpu_time();
  f.code = run_with_stop_handler([] { MAIN(); });
  f.cpu = cpu_time() - t0;
  close_all_units();
  const auto& BA = BALANCE;
  f.blocks = GRID.NB;
  f.steps = RUNCONTROL.NSTEP;
  f.limited = RUNCONTROL.stable_limited_steps;
  f.halved = RUNCONTROL.halved_steps;
  f.unconverged = SOLVER.iter_unconverged + SOLVER.iter_breakdowns + SOLVER.iter_stagnations;
  f.failed = SOLVER.iter_failed;
  f.days = RUNCONTROL.TIME;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) {
    double in_place = 0.0;
    for (int i = 1; i <= GRID.NB; ++i) in_place += BLOCKSTATE.TNK(i, k);
    const double expect = BA.CUMORIG(k) + BA.CUMINJ(k) - BA.CUMPRO(k) + BA.floor_moles(k) + BA.clip_moles(k);
    if (BA.CUMORIG(k) > 0.0) f.balance = std::max(f.balance, std::abs(in_place - expect) / BA.CUMORIG(k));
  }
  return f;
}

/// Runs the deck in a child process, once per iteration of the state, and sets the counters. A run that
/// stopped skips the state with an error, unless `stopped_ok`: then its counters say how far it went.
void run_five_spot(benchmark::State& state, const std::string& deck, bool stopped_ok) {
  const fs::path dir = fs::temp_directory_path() / ("mrx-bench-five-spot-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "INPUT.DAT");
    out << deck;
  }
  RunFigures f;
  long peak_kb = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      fs::current_path(dir);
      const RunFigures c = run_child();
      if (write(fds[1], &c, sizeof c) != ssize_t(sizeof c)) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &f, sizeof f) != ssize_t(sizeof f)) f.code = -1;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peak_kb = usage.ru_maxrss;
  }
  if (f.code != 0 && !stopped_ok) {
    state.SkipWithError(("the run stopped; its files are in " + dir.string()).c_str());
    return;
  }
  state.counters["blocks"] = f.blocks;
  state.counters["steps"] = f.steps;
  state.counters["stability_limited"] = f.limited;
  state.counters["first_steps_halved"] = f.halved;
  state.counters["end_day"] = f.days;
  state.counters["cpu_s"] = f.cpu;
  state.counters["us_per_block_step"] = 1e6 * f.cpu / (double(f.blocks) * std::max(f.steps, 1));
  state.counters["ms_per_step"] = 1e3 * f.cpu / std::max(f.steps, 1);
  state.counters["peak_MB"] = double(peak_kb) / 1024.0;
  state.counters["balance_error"] = f.balance;
  state.counters["unconverged_solves"] = f.unconverged;
  state.counters["failed_solves"] = f.failed;
  state.counters["stopped"] = f.code != 0;
  fs::remove_all(dir);
}

void BM_FiveSpot(benchmark::State& state) {
  const int n = int(state.range(0)), nz = int(state.range(1));
  const fs::path example = fs::current_path() / "examples" / "waterflood-1d" / "INPUT.DAT";
  run_five_spot(state, five_spot_deck(example, n, nz), false);
}
BENCHMARK(BM_FiveSpot)
    ->Args({100, 1})
    ->Args({50, 1})
    ->Args({30, 10})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

/// The five-spot on n x n x nz blocks (args 0 and 1) with the incomplete factorisation (IPREC 3, arg 2) and
/// an iteration limit (arg 3), to one pore volume or to the day of arg 4: its solves that ITMAX iterations
/// leave unconverged, those that carrying on does not mend, the steps halved for them, and whether the run
/// stopped before its end. The cuts at 3 and 5 days give the CPU time per step of the start of the flood.
void BM_FiveSpotSolve(benchmark::State& state) {
  const fs::path example = fs::current_path() / "examples" / "waterflood-1d" / "INPUT.DAT";
  const int n = int(state.range(0)), nz = int(state.range(1)), iprec = int(state.range(2));
  run_five_spot(state, five_spot_deck(example, n, nz, iprec, int(state.range(3)), double(state.range(4))),
                true);
}
BENCHMARK(BM_FiveSpotSolve)
    ->Args({100, 1, 3, 100, 0})
    ->Args({100, 1, 3, 1000, 0})
    ->Args({100, 1, 3, 100, 3})
    ->Args({30, 10, 3, 100, 5})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace mrx
