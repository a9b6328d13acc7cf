// The compressed-row solvers on 7-point pressure systems of n x n x n cells (n = 10, 20, 40): BICGSTAB_ILUK
// at fill levels 0, 1, 2, BICGSTAB_CSR_ALT (ZETA 1E-8) on the level-1 pattern and PMGMRES_ILU_CR (MR 20,
// tolerances 1E-8), each on a compressible system (accumulation a tenth of the mean connection) and a
// near-incompressible one (a millionth). Transmissibilities vary by layers and a smooth factor. Counters:
// iterations of the last solve, ns per unknown and iteration; the symbolic and numeric phases timed apart.
// The solvers write their lines on the console: run with stdout sent elsewhere and --benchmark_out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "solvers/solvers.hpp"

namespace mrx {
namespace {

std::vector<double> rhs;

/// The pattern and values of the n^3 system in SOLVER (cells x fastest), with factor storage sized for
/// fill level `level`; accumulation `acc` times the mean connection on the diagonal.
void system(int n, double acc, int level) {
  reset_all_groups();
  const int N = n * n * n;
  GRID.NB = N;
  UGRID.NOV = N;
  const auto id = [n](int i, int j, int k) { return 1 + i + n * (j + n * k); };
  std::vector<int> ia{1}, ja;
  std::vector<double> a;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int b = id(i, j, k);
        const int nb[6] = {k > 0 ? id(i, j, k - 1) : 0,     j > 0 ? id(i, j - 1, k) : 0,
                           i > 0 ? id(i - 1, j, k) : 0,     i < n - 1 ? id(i + 1, j, k) : 0,
                           j < n - 1 ? id(i, j + 1, k) : 0, k < n - 1 ? id(i, j, k + 1) : 0};
        const double layer = (k % 3 == 0   ? 80.0
                              : k % 3 == 1 ? 20.0
                                           : 200.0) *
                             (1.0 + 0.5 * std::sin(0.3 * b));
        double diag = 0;
        std::vector<std::pair<int, double>> row;
        for (int c = 0; c < 6; ++c) {
          if (nb[c] == 0) continue;
          const double t = (c == 0 || c == 5) ? 0.1 * layer : layer;
          row.push_back({nb[c], -t});
          diag += t;
        }
        row.push_back({b, diag + acc * 100.0});
        std::sort(row.begin(), row.end());
        for (auto& [col, v] : row) ja.push_back(col), a.push_back(v);
        ia.push_back(int(ja.size()) + 1);
      }
  SOLVER.NNZ = int(ja.size());
  ALLOC_CSR_SOLVER();
  std::copy(ia.begin(), ia.end(), SOLVER.IACSR.data());
  std::copy(ja.begin(), ja.end(), SOLVER.JACSR.data());
  std::copy(a.begin(), a.end(), SOLVER.ACSR.data());
  SOLVER.NNZPAT = SOLVER.NNZ;
  int lv = level;
  ILUK_SYMBOLIC(lv);
  rhs.assign(N, 0.0);
  rhs[0] = 1000.0;
  rhs[N - 1] = -1000.0;
  for (int b = 0; b < N; ++b) rhs[b] += acc * 100.0 * 3000.0;
}

double accumulation(const benchmark::State& st) {
  return st.range(1) ? 1e-1 : 1e-6;
}

void per_iteration(benchmark::State& st, int its) {
  const double N = double(st.range(0)) * st.range(0) * st.range(0);
  st.counters["iterations"] = its;
  // Reported as time / count: the count in units of 1e9 unknown-iterations gives nanoseconds.
  st.counters["ns_per_unknown_iteration"] =
      benchmark::Counter(double(st.iterations()) * N * std::max(its, 1) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BicgstabIluk(benchmark::State& st) {
  const int level = int(st.range(2));
  system(int(st.range(0)), accumulation(st), level);
  std::vector<double> x(rhs.size());
  for (auto _ : st) {
    int lv = level;
    BICGSTAB_ILUK(SOLVER.ACSR.data(), SOLVER.IACSR.data(), SOLVER.JACSR.data(), rhs.data(), x.data(), lv);
  }
  per_iteration(st, SOLVER.bicgstab_iterations);
}
BENCHMARK(BM_BicgstabIluk)->ArgsProduct({{10, 20, 40}, {1, 0}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_IlukSymbolic(benchmark::State& st) {
  system(int(st.range(0)), accumulation(st), 1);
  SolverGroup& SV = SOLVER;
  const int N = UGRID.NOV;
  for (auto _ : st) {
    int lv = 1;
    iluk_symbolic_phase({N, SV.IACSR.data(), SV.JACSR.data()},
                        {SV.ILROW.data(), SV.ILCOL.data(), SV.IUROW.data(), SV.IUCOL.data()}, lv,
                        {SV.ILUKLEV.data(), SV.ILUKCNT.data(), SV.ILUKUP.data(), SV.ILUKLOW.data()});
  }
}
BENCHMARK(BM_IlukSymbolic)->ArgsProduct({{10, 20, 40}, {1}})->Unit(benchmark::kMillisecond);

void BM_IlukNumeric(benchmark::State& st) {
  system(int(st.range(0)), accumulation(st), 1);
  SolverGroup& SV = SOLVER;
  const int N = UGRID.NOV;
  for (auto _ : st)
    iluk_numeric_phase({N, SV.IACSR.data(), SV.JACSR.data()}, SV.ACSR.data(),
                       {SV.ILROW.data(), SV.ILCOL.data(), SV.IUROW.data(), SV.IUCOL.data(), SV.ILVAL.data(),
                        SV.IUVAL.data(), SV.ILUDINV.data()},
                       SV.ILUWROW.data());
}
BENCHMARK(BM_IlukNumeric)->ArgsProduct({{10, 20, 40}, {1}})->Unit(benchmark::kMillisecond);

void BM_BicgstabCsrAlt(benchmark::State& st) {
  system(int(st.range(0)), accumulation(st), 1);
  SOLVER.ZETA = 1e-8;
  std::vector<double> x(rhs.size());
  for (auto _ : st) {
    BICGSTAB_CSR_ALT(rhs.data(), x.data());
    flush_all_units();
  }
  per_iteration(st, SOLVER.bicgstab_alt_iterations);
}
BENCHMARK(BM_BicgstabCsrAlt)->ArgsProduct({{10, 20, 40}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_Gmres(benchmark::State& st) {
  system(int(st.range(0)), accumulation(st), 0);
  SolverGroup& SV = SOLVER;
  const int N = UGRID.NOV;
  std::vector<double> x(rhs.size());
  for (auto _ : st) {
    std::fill(x.begin(), x.end(), 0.0);
    PMGMRES_ILU_CR(N, SV.NNZ, SV.IACSR.data(), SV.JACSR.data(), SV.ACSR.data(), x.data(), rhs.data(), 200, 20,
                   1e-8, 1e-8);
    flush_all_units();
  }
  per_iteration(st, SV.gmres_iterations);
}
BENCHMARK(BM_Gmres)->ArgsProduct({{10, 20, 40}, {1, 0}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
