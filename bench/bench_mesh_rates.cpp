// A stage pair (stage 0, then stage 1) of the mesh well-rate routines with the example deck's oil:
// RATES_UG20 with 10 producers (molar-rate, pressure and oil-rate in turn) and RATES_UG30 with 10 wells
// of 20 completions each (the five controls in turn), every control volume holding water, oil and gas.
#include <benchmark/benchmark.h>

#include "example_oil.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

constexpr int NWELLS = 10;
constexpr int NCOMPL = 20;
constexpr int NBLOCKS = NWELLS * NCOMPL;
// The gas phase's composition, lighter than the oil.
constexpr double GAS[bench::NC] = {0.80, 0.09, 0.05, 0.03, 0.02, 0.01};

/// Control volumes of water, oil and gas at 3000 psia, and nwells wells of ncompl completions each.
void setup(int IGEOM, int ncompl, const int* codes) {
  bench::allocate_limits(NBLOCKS, NWELLS, NCOMPL);
  bench::load_oil();
  GRID.IGEOM = IGEOM;
  auto& RF = ROCKFLUID;
  RF.PSTD = 14.7;
  RF.PW = 14.7;
  RF.CW = 3e-6;
  RF.DENSWS = 3.467;
  auto& B = BLOCKSTATE;
  const double kr[] = {0.2, 0.5, 0.1}, mu[] = {0.5, 0.8, 0.02}, den[] = {3.4, 0.4, 0.1},
               mass[] = {62.4, 45.0, 8.0};
  for (int n = 1; n <= NBLOCKS; ++n) {
    B.PRES(n) = 3000.0 + 0.1 * n;
    for (int p = 1; p <= 3; ++p) {
      B.IPHASE(n, p) = 1;
      B.RELPRM(n, p) = kr[p - 1];
      B.VISCPH(n, p) = mu[p - 1];
      B.DENM(n, p) = den[p - 1];
      B.DENMAS(n, p) = mass[p - 1];
      B.SAT(n, p) = 1.0 / 3.0;
    }
    for (int k = 1; k <= bench::NC; ++k) {
      B.XPH(n, 2, k) = bench::OIL[k - 1];
      B.XPH(n, 3, k) = GAS[k - 1];
    }
  }
  auto& W = WELLS;
  W.NW = NWELLS;
  for (int w = 1; w <= NWELLS; ++w) {
    const int code = codes[(w - 1) % 5];
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = ncompl;
    for (int l = 1; l <= ncompl; ++l) {
      W.IWCBLK(l, w) = (w - 1) * NCOMPL + l;
      W.WI(w, l) = 2.0;
      W.HWCL(w, l) = 5.0;
    }
    W.IWTYPE(w) = W.IWTYPE0(w) = code;
    W.ISWITCH(w) = 1;
    W.PBH(w) = code > 0 ? 3200.0 : 2800.0;
    W.PWCL(w, 1) = W.PWCLEQ(w, 1) = W.PBH(w);
    W.QT(w) = W.QTW(w) = code > 0 ? 100.0 : -100.0;
    W.QPSPEC(w, 2) = -20.0;
    W.H2OFRAC(w) = W.H2OFW(w) = 1.0;
    W.DENINJ(w, 1) = 3.4;
    W.RHOINJ(w) = 62.4;
  }
}

void stage_pair(benchmark::State& st, void (*rates)(int, int&)) {
  for (auto _ : st) {
    int WELLSHUT = 0;
    rates(0, WELLSHUT);
    rates(1, WELLSHUT);
    benchmark::DoNotOptimize(WELLS.QWCL.data());
  }
}

void BM_RatesUg20TenProducers(benchmark::State& st) {
  const int codes[] = {-1, -2, -4, -1, -2};
  setup(20, 1, codes);
  stage_pair(st, RATES_UG20);
}
BENCHMARK(BM_RatesUg20TenProducers)->Unit(benchmark::kMicrosecond);

void BM_RatesUg30TenWellsOfTwentyCompletions(benchmark::State& st) {
  const int codes[] = {1, 2, -1, -2, -4};
  setup(30, NCOMPL, codes);
  stage_pair(st, RATES_UG30);
}
BENCHMARK(BM_RatesUg30TenWellsOfTwentyCompletions)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mrx
