// Whole runs: a 30 x 30 x 10 Cartesian deck, the bundled example (six-component oil, water then gas
// injection, 730 days) on 9000 blocks with ten layers, the wells completed through all of them and
// the pressure equation solved iteratively; and the three-phase water-alternating-gas test deck on
// 7 x 7 x 3 blocks. Each reports its steps, the steps the stability limit set, the wall time per
// block-step and the share of each timer slot of the run's CPU time. Run from the top of the source
// tree (make bench).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "deck_edits.hpp"
#include "main/main.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The example deck grown to 30 x 30 x 10 blocks.
std::string whole_run_deck(const fs::path& example) {
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"\n     10   10    3    3    6", "\n     30   30   10    3    6"},
      {"\n     61      10", "\n      7      10"},
      {"\n    10    10     3\n", "\n    30    30    10\n"},
      {"\n     1     1     3     1     3\n    10    10     3     1     3\n",
       "\n     1     1     3     1    10\n    30    30     3     1    10\n"},
      {"OF LAYERS 1 TO 3\nCC\n  100.0   50.0  200.0\n",
       "OF LAYERS 1 TO 3\nCC\n  100.0   50.0  200.0  100.0   50.0  200.0  100.0   50.0  200.0  100.0\n"},
      // Iterative solution (IPRESS = 4) with room for its iterations.
      {"CC   IPRESS IPREC METHSL OMEGA\nCC\n     2", "CC   IPRESS IPREC METHSL OMEGA\nCC\n     4"},
      {"\n   100     0     0    10    10  1.0E-8\n", "\n   400     0     0    10    10  1.0E-8\n"}};
  return bench::edited_deck(bench::read_deck(example), edits);
}

/// Runs the deck text whole in a fresh directory (one iteration) and reports its blocks, steps, the
/// steps the stability limit set, the wall time per block-step and the share of each timer slot of the
/// run's CPU time.
void run_deck(benchmark::State& state, const std::string& deck, const char* name) {
  const fs::path top = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "INPUT.DAT");
    out << deck;
  }
  fs::current_path(dir);
  double wall = 0.0;
  int code = 0;
  for (auto _ : state) {
    close_all_units();
    reset_all_groups();
    const auto t0 = std::chrono::steady_clock::now();
    code = run_with_stop_handler([] { MAIN(); });
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    close_all_units();
  }
  fs::current_path(top);
  if (code != 0) {
    state.SkipWithError(("the run stopped; its files are in " + dir.string()).c_str());
    return;
  }
  const auto& T = TIMERS;
  const int NB = GRID.NB, steps = RUNCONTROL.NSTEP;
  state.counters["blocks"] = NB;
  state.counters["steps"] = steps;
  state.counters["stability_limited"] = RUNCONTROL.stable_limited_steps;
  state.counters["end_day"] = RUNCONTROL.TIME;
  state.counters["us_per_block_step"] = 1e6 * wall / (double(NB) * steps);
  // Slot 1 holds the CPU time of the whole run; the others its parts.
  const double total = T.TIMER(1);
  state.counters["cpu_s"] = total;
  for (int k = 2; k <= T.NTIMER; ++k) {
    std::string name(T.TIMERNAME(k).view());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || !(total > 0.0)) continue;
    char key[64];
    std::snprintf(key, sizeof key, "%%%02d %s", k, name.c_str());
    state.counters[key] = 100.0 * T.TIMER(k) / total;
  }
  fs::remove_all(dir);
}

void BM_WholeRun(benchmark::State& state) {
  run_deck(state, whole_run_deck(fs::current_path() / "examples" / "example" / "INPUT.DAT"),
           "mrx-bench-whole-run");
}
BENCHMARK(BM_WholeRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

/// The test deck of a three-phase water-alternating-gas flood on 7 x 7 x 3 blocks (six components,
/// twenty years of yearly water and gas cycles, Stone II three-phase oil), whole: its steps are set by
/// the stability limit of three-phase blocks and by the near-critical feeds of the flash.
void BM_WagFlood(benchmark::State& state) {
  const fs::path deck = fs::current_path() / "tests" / "decks" / "spe5_wag" / "INPUT.DAT";
  if (!fs::exists(deck)) {
    state.SkipWithError(("no deck " + deck.string()).c_str());
    return;
  }
  run_deck(state, bench::read_deck(deck), "mrx-bench-wag");
}
BENCHMARK(BM_WagFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace mrx
