#pragma once
// The fluid state of the element-grid pressure benchmarks: three phases and the oil's six components
// at every vertex, the element mobilities over every face or edge slot, and one pressure producer of
// one completion in the middle control volume; and the nanoseconds-per-control-volume counter.
#include <benchmark/benchmark.h>

#include "data/groups.hpp"
#include "example_oil.hpp"

namespace mrx::bench {

/// Every vertex's state, UPMOBEL over its first `slots` face or edge slots of each element, DT = 1, and
/// one pressure producer (WI 5, 2500 psia) completed once in control volume NOV / 2.
inline void set_mesh_state(int slots) {
  auto& U = UGRID;
  auto& B = BLOCKSTATE;
  const int NOV = U.NOV;
  COMPONENTS.NP = 3, COMPONENTS.NC = NC, COMPONENTS.NC1 = NC + 1;
  RUNCONTROL.DT = 1.0;
  for (int i = 1; i <= NOV; ++i) {
    B.PRES(i) = 3000 + 0.01 * i;
    B.VT(i) = 101, B.PV(i) = 100, B.DVTDP(i) = -1e-3;
    for (int p = 1; p <= 3; ++p) {
      B.PCAP(i, p) = p == 1 ? -5.0 : (p == 3 ? 3.0 : 0.0);
      B.SAT(i, p) = 1.0 / 3, B.RELPRM(i, p) = 0.2, B.DENM(i, p) = 0.3 * p, B.VISCPH(i, p) = 0.5;
      for (int k = 1; k <= NC; ++k) B.XPH(i, p, k) = 1.0 / NC;
    }
    for (int k = 1; k <= NC + 1; ++k) B.VBAR(i, k) = 0.5 + 0.1 * k;
  }
  for (int e = 1; e <= U.NOE; ++e)
    for (int p = 1; p <= 3; ++p)
      for (int k = 1; k <= NC + 1; ++k)
        for (int f = 1; f <= slots; ++f) U.UPMOBEL(f, k, p, e) = 0.1 + 0.01 * ((e + f + k + p) % 5);
  auto& W = WELLS;
  W.NW = 1;
  W.IWTYPE(1) = -2;
  W.LZLAST(1) = 1;
  W.IWCBLK(1, 1) = NOV / 2;
  W.WI(1, 1) = 5.0;
  W.PWCLEQ(1, 1) = 2500;
}

/// The mean time of one iteration per control volume of the mesh, in nanoseconds.
inline void count_per_control_volume(benchmark::State& st) {
  st.counters["ns_per_control_volume"] = benchmark::Counter(
      double(st.iterations()) * UGRID.NOV * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace mrx::bench
