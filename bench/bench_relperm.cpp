// RELPERM_COREY over 10,000 (25 x 20 x 20) and 64,000 (40 x 40 x 40) blocks of a six-component fluid,
// the blocks in the states 12, 13 and 123 by turns. "Plain": no capillary pressure, no capillary
// numbers (ICAP = ICPRES = 0). "CapillaryNumbers": capillary pressure and capillary numbers
// (ICAP = ICPRES = 1), so that every call also forms the tensions and the gradient magnitudes.
// The hysteresis models 2, 3 and 4 over the same 10,000 blocks without capillary pressure, hysteresis
// digits 0 0 0 (model 4 without hysteresis), 1 1 3 (Carlson water and oil, Larsen-Skauge gas) or 3 0 3
// (Larsen-Skauge water and gas): the water saturation moves by 0.02 against the last hydrocarbon phase from
// one call to the next, so that the paths turn and the scanning curves are evaluated. The Jerauld model (6)
// over the same blocks and saturations, gas digit 0 or 1. The QVKR3P model (7) over the same blocks and
// saturations, hysteresis digits 0 0 0 or 4 2 3 (QVHYST water, Fayers oil, Larsen-Skauge gas), with ICAP 0 or
// 2 (trapping numbers and the blended sets of every call).
// The slopes of models 1 and 2 (no hysteresis) that the stability limit of the explicit step reads,
// over the same 10,000 blocks, with the spectral radius of each block's fractional-flow Jacobian: in
// closed form (relperm_slopes) or from the probes of the model (relperm_probe_slopes); and their
// answer to the pressure along dsat_dp for the well terms (relperm_pressure_slopes, the probes
// relperm_pressure_probes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "main/main.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {
namespace {

constexpr int NC = 6, NP = 3;

void setup(int NX, int NY, int NZ, int option) {
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = NX;
  S.NYM = NY;
  S.NZM = NZ;
  S.NPM = NP;
  S.NCM = NC;
  S.NCM1 = NC + 1;
  S.NCMT = 1;
  S.NWM = 1;
  S.NBM = NX * NY * NZ;
  S.NBCM = 1;
  S.NBB = S.NBM;
  S.NLAYM = 1;
  S.NNODM = (NX + 1) * (NY + 1) * (NZ + 1);
  S.NBPM1 = S.NBM * (NP - 1);
  S.NC2M = 2 * NC;
  S.NPCM = (NP - 1) * NC;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  CONSTANTS.EPS10 = 1e-10;
  auto& G = GRID;
  G.IGEOM = 31;
  G.NX = NX;
  G.NY = NY;
  G.NZ = NZ;
  G.NB = S.NBM;
  G.NYNZ = NY * NZ;
  G.NB1 = G.NB - 1;
  G.NBNY = G.NB - NY;
  G.NBNYNZ = G.NB - G.NYNZ;
  for (Array<double, 1>* a : {&G.DXB, &G.DYB}) a->fill(50.0);
  G.DZB.fill(10.0);
  for (Array<double, 1>* a : {&G.PERMX, &G.PERMY}) a->fill(100.0);
  G.PERMZ.fill(10.0);
  auto& C = COMPONENTS;
  C.NP = NP;
  C.NC = NC;
  C.PARACH.allocate(NC);
  const double parachor[NC] = {77.0, 108.0, 150.3, 189.9, 271.0, 431.5};
  for (int k = 1; k <= NC; ++k) C.PARACH(k) = parachor[k - 1];

  auto& R = RELPERM;
  R.ICAP = option;
  R.ICPRES = option;
  R.CPC = 1.0;
  R.EPC = 2.0;
  R.RIFTWO = 30.0;
  R.RIFTWG = 50.0;
  R.T11 = R.T211 = R.T212 = R.T31 = 0.1;
  R.T12 = R.T221 = R.T222 = R.T32 = 12.0;
  const struct {
    Array<double, 1>*w, *c;
    double vw, vc;
  } sets[] = {
      {&R.S1RW, &R.S1RC, 0.2, 0.05},  {&R.S2RW1, &R.S2RC1, 0.25, 0.05}, {&R.S2RW2, &R.S2RC2, 0.1, 0.02},
      {&R.S3RW, &R.S3RC, 0.05, 0.01}, {&R.P1RW, &R.P1RC, 0.4, 0.8},     {&R.P2RW, &R.P2RC, 0.9, 1.0},
      {&R.P3RW, &R.P3RC, 0.7, 0.9},   {&R.E1W, &R.E1C, 2.0, 1.2},       {&R.E2W1, &R.E2C1, 3.0, 1.5},
      {&R.E2W2, &R.E2C2, 1.5, 1.1},   {&R.E3W, &R.E3C, 2.5, 1.3}};
  for (const auto& s : sets) {
    s.w->fill(s.vw);
    s.c->fill(s.vc);
  }

  auto& B = BLOCKSTATE;
  B.PORP.fill(0.2);
  for (int n = 1; n <= G.NB; ++n) {
    const int state = n % 3;  // 0: 12, 1: 13, 2: 123
    const double sw = 0.25 + 0.1 * double(n % 7) / 7.0;
    const double so = state == 1 ? 0.0 : (state == 0 ? 1.0 - sw : 0.6 * (1.0 - sw));
    const double sg = 1.0 - sw - so;
    const double s[NP] = {sw, so, sg};
    for (int p = 1; p <= NP; ++p) {
      B.SAT(n, p) = s[p - 1];
      B.IPHASE(n, p) = s[p - 1] > 0.0 ? -1 : 0;
      B.DENM(n, p) = p == 1 ? 3.4 : (p == 2 ? 0.6 : 0.15);
      B.DENMAS(n, p) = p == 1 ? 62.4 : (p == 2 ? 45.0 : 8.0);
      B.DPHIX(n, p) = 0.5 + 0.01 * p;
      B.DPHIY(n, p) = -0.3;
      B.DPHIZ(n, p) = 0.2 * p;
      for (int k = 1; k <= NC; ++k) B.XPH(n, p, k) = p == 2 ? double(k) / 21.0 : double(NC + 1 - k) / 21.0;
    }
  }
}

void run(benchmark::State& state, int NX, int NY, int NZ) {
  setup(NX, NY, NZ, int(state.range(0)));
  for (auto _ : state) {
    RELPERM_COREY();
    benchmark::DoNotOptimize(BLOCKSTATE.RELPRM.data());
  }
  state.counters["ns per block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RelpermCorey10k(benchmark::State& state) {
  run(state, 25, 20, 20);
}
void BM_RelpermCorey64k(benchmark::State& state) {
  run(state, 40, 40, 40);
}
BENCHMARK(BM_RelpermCorey10k)->ArgName("ICAP_ICPRES")->Arg(0)->Arg(1);
BENCHMARK(BM_RelpermCorey64k)->ArgName("ICAP_ICPRES")->Arg(0)->Arg(1);

/// The model at the blocks' saturations (model 1 or model 2), then `slopes` timed, `after` following each
/// call, per block.
template <class After>
void time_slopes(benchmark::State& state, void (*slopes)(), After after) {
  if (RELPERM.IPERM == 1)
    RELPERM_COREY();
  else
    RELPERM_STONE2_HYST();
  for (auto _ : state) {
    slopes();
    after();
  }
  state.counters["ns per block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StabilitySlopes10k(benchmark::State& state) {
  setup(25, 20, 20, 0);
  const int model = int(state.range(0));
  const bool closed = state.range(1) != 0;
  RELPERM.IPERM = model;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB;
  for (int n = 1; n <= NB; ++n) {
    B.PV(n) = 5000.0;
    B.vol_out(n) = 100.0;
    B.VISCPH(n, 1) = 0.5;
    B.VISCPH(n, 2) = 2.0;
    B.VISCPH(n, 3) = 0.02;
  }
  time_slopes(state, closed ? relperm_slopes : relperm_probe_slopes, [NB] {
    double largest = 0.0;
    for (int n = 1; n <= NB; ++n) largest = std::max(largest, fractional_flow_slope(n));
    benchmark::DoNotOptimize(largest);
  });
}
BENCHMARK(BM_StabilitySlopes10k)
    ->ArgNames({"IPERM", "closed_form"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1});

// The answer of the relative permeabilities to the pressure along dsat_dp (oil against gas, the water
// moving a little) in every block of oil and gas (a third of the blocks), all of them completions of
// one producer, models 1 and 2 without hysteresis: in closed form (relperm_pressure_slopes) or from the
// probes of the model (relperm_pressure_probes).
void BM_PressureSlopes10k(benchmark::State& state) {
  setup(25, 20, 20, 0);
  const int model = int(state.range(0));
  const bool closed = state.range(1) != 0;
  RELPERM.IPERM = model;
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  auto& W = WELLS;
  W.NW = 1;
  W.IWTYPE(1) = -2;
  W.IDIR(1) = 4;
  for (int I = 1; I <= G.NX; ++I)
    for (int K = 1; K <= G.NZ; ++K)
      for (int J = 1; J <= G.NY; ++J) {
        const int n = J + (K - 1) * G.NY + (I - 1) * G.NYNZ;
        G.IBLK(I, J, K) = n;
        if (!(B.SAT(n, 2) > 0.0 && B.SAT(n, 3) > 0.0)) continue;
        B.dsat_dp(n, 1) = 1e-5;
        B.dsat_dp(n, 2) = 5e-4;
        B.dsat_dp(n, 3) = -5.1e-4;
        const int q = ++W.NWCOMPL(1);
        W.IWC(1, q) = I, W.JWC(1, q) = J, W.KWC(1, q) = K;
      }
  time_slopes(state, closed ? relperm_pressure_slopes : relperm_pressure_probes,
              [&B] { benchmark::DoNotOptimize(B.dkr_dp.data()); });
}
BENCHMARK(BM_PressureSlopes10k)
    ->ArgNames({"IPERM", "closed_form"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1});

/// The saturations of the setup with the water moved by `shift` against the last hydrocarbon phase.
Array<double, 2> shifted_saturations(double shift) {
  const int NB = GRID.NB;
  Array<double, 2> s;
  s.allocate(NB, NP);
  for (int n = 1; n <= NB; ++n) {
    const int q = BLOCKSTATE.SAT(n, 3) > 0.0 ? 3 : 2;
    for (int p = 1; p <= NP; ++p) s(n, p) = BLOCKSTATE.SAT(n, p);
    s(n, 1) += shift;
    s(n, q) -= shift;
  }
  return s;
}

/// Model `model` with hysteresis on, the digits (water, oil, gas) and the critical saturations 0.1,
/// 0.05, 0.02.
void hysteresis_options(int model, int digits) {
  auto& R = RELPERM;
  R.IPERM = model;
  R.IHYST = 1;
  R.IHYSTPH(1) = digits / 100;
  R.IHYSTPH(2) = digits / 10 % 10;
  R.IHYSTPH(3) = digits % 10;
  R.SC(1) = 0.1;
  R.SC(2) = 0.05;
  R.SC(3) = 0.02;
  CONSTANTS.EPS8 = 1e-8;
}

/// One model call per iteration, the saturations swapped with `other` between calls (not timed).
template <class Call>
void run_moving(benchmark::State& state, Array<double, 2>& other, Call call) {
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(BLOCKSTATE.RELPRM.data());
    state.PauseTiming();
    std::swap(BLOCKSTATE.SAT, other);
    state.ResumeTiming();
  }
  state.counters["ns per block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RelpermHyst10k(benchmark::State& state) {
  setup(25, 20, 20, 0);
  const int model = int(state.range(0)), digits = int(state.range(1));
  hysteresis_options(model, digits);
  RELPERM.HYSTA(3) = 1.0;
  Array<double, 2> other = shifted_saturations(0.02);
  HYSTINIT();
  run_moving(state, other, [model] {
    if (model == 2) RELPERM_STONE2_HYST();
    if (model == 3) RELPERM_FM_HYST();
    if (model == 4) RELPERM_BURDINE_HYST();
  });
}
BENCHMARK(BM_RelpermHyst10k)
    ->ArgNames({"IPERM", "digits"})
    ->Args({2, 113})
    ->Args({2, 303})
    ->Args({3, 113})
    ->Args({3, 303})
    ->Args({4, 0})
    ->Args({4, 113})
    ->Args({4, 303});

/// Model 6 on the same blocks and moving saturations, gas digit 0 (no history) or 1 (gas history).
void BM_RelpermJerauld10k(benchmark::State& state) {
  setup(25, 20, 20, 0);
  auto& R = RELPERM;
  R.IPERM = 6;
  R.IHYST = 1;
  R.IHYSTPH(3) = int(state.range(0));
  R.SATTOLHYST = 0.001;
  R.SWMIN = 0.2;
  R.SWRG = 0.25;
  R.SORW = 0.3;
  R.SORG = 0.1;
  R.SOR = 0.2;
  R.SGRMAX = 0.25;
  R.CWO1 = R.CWO4 = R.CWG1 = R.COW1 = R.CCG1 = 2.0;
  R.CWO5 = R.CWG2 = R.COW2 = R.COW4 = R.COW6 = R.COO1 = R.COG1 = R.CCG2 = 1.0;
  R.CWG3 = 3.0;
  R.EKW = 0.5;
  R.EKOCW = 0.9;
  R.EKGCW = 0.8;
  Array<double, 2> other = shifted_saturations(0.02);
  HYSTINIT();
  run_moving(state, other, RELPERM_JERAULD);
}
BENCHMARK(BM_RelpermJerauld10k)->ArgName("gas_digit")->Arg(0)->Arg(1);

/// Model 7 on the same blocks and moving saturations, with hysteresis digits and ICAP.
void BM_RelpermQvkr3p10k(benchmark::State& state) {
  const int digits = int(state.range(0)), ICAP = int(state.range(1));
  setup(25, 20, 20, 0);
  hysteresis_options(7, digits);
  auto& R = RELPERM;
  R.ICAP = ICAP;
  R.HYSTA.fill(1.0);
  R.HYSTWET2 = 0.5;
  R.SATTOLHYST = 0.001;
  R.PR12P3P = R.C112P3P = R.C212P3P = 1.0;
  R.T11 = 2.0e5;
  R.T12 = 0.5;
  R.T2 = 1.0e11;
  R.TAU2 = 1.0;
  R.T31 = 3.0e5;
  R.T32 = 0.5;
  // Phase p (row) against q (column): residuals, end points, exponents and shapes; C sets below them.
  const double sr[3][3] = {{0, 0.15, 0.2}, {0.25, 0, 0.1}, {0.08, 0.12, 0}};
  const double pr[3][3] = {{0, 0.4, 0.3}, {0.9, 0, 0.8}, {0.7, 0.6, 0}};
  const double c1[3][3] = {{0, 2.0, 3.0}, {2.5, 0, 1.5}, {2.0, 1.8, 0}};
  const double c2[3][3] = {{0, 0.0, 1.0}, {0.5, 0, 0.0}, {2.0, 1.5, 0}};
  for (int n = 1; n <= GRID.NB; ++n)
    for (int p = 1; p <= 3; ++p)
      for (int q = 1; q <= 3; ++q) {
        R.SRW2P(n, p, q) = sr[p - 1][q - 1];
        R.SRC2P(n, p, q) = 0.5 * sr[p - 1][q - 1];
        R.PRW2P(n, p, q) = pr[p - 1][q - 1];
        R.PRC2P(n, p, q) = 1.0;
        R.C1W2P(n, p, q) = c1[p - 1][q - 1];
        R.C1C2P(n, p, q) = 1.0;
        R.C2W2P(n, p, q) = c2[p - 1][q - 1];
      }
  Array<double, 2> other = shifted_saturations(0.02);
  HYSTINIT();
  run_moving(state, other, RELPERM_QVKR3P);
}
BENCHMARK(BM_RelpermQvkr3p10k)
    ->ArgNames({"digits", "ICAP"})
    ->Args({0, 0})
    ->Args({0, 2})
    ->Args({423, 0})
    ->Args({423, 2});

}  // namespace
}  // namespace mrx
