#pragma once
// Recurrent-data segments read by READTQ in a fresh directory, on a 2 x 2 x 2 grid with three wells and
// the methane, n-butane, n-decane fluid at 160 F of the phase tests. The size limits come from a
// dimension section read by READDIM, the shared arrays from the allocation routines; the segments are
// written to INPUT.DAT, opened on unit 1 with TEST.ECH on unit 2, and read by one READTQ call each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "input/readrs_fixture.hpp"
#include "phase/pr_reference.hpp"
#include "wells/wells.hpp"

namespace mrx::test {

/// The report writers READTQ called, in order (recorded by the fakes of this test folder).
extern std::vector<std::string> report_calls;
/// What the fake restart_segment_begun answers: the run that wrote the store took the segment's first step.
extern bool segment_begun_before_restart;

constexpr double T160F_R = 619.67;  // 160 F in R
constexpr double TSTD_R = 520.0;    // 60 F in R

/// Methane, n-butane and n-decane.
inline PrFluidK c1_c4_c10(double T) {
  return PrFluidK({C1, NC4, NC10}, {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}}, T);
}

/// A segment record: TM DT NWELLS GORLIM WORLIM, then (unless it ends the data) the step controls.
inline std::string segment(const std::string& head, bool end = false) {
  return rg(head) + (end ? "" : rg("5.0 0.01 0.05 0.1 0.01 0.5"));
}

struct ReadtqRun : ReadrsRun {
  /// The limits (three wells, three tracers by default) and the state READTQ reads: the grid, the well
  /// locations and completion lists, the fluid, water and standard conditions, and a block state that
  /// a flash would change in every slot.
  void setup(Limits L = {2, 2, 2, 3, 3, 3, 3}, int NP = 3) {
    limits(L);
    set_fluid(c1_c4_c10(T160F_R), NP);
    auto& C = COMPONENTS;
    const PrFluidK cold = c1_c4_c10(TSTD_R);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) C.AIJSTD(i, j) = cold.aij(i - 1, j - 1);
    const char* names[3][2] = {{"C1", ""}, {"NC4", ""}, {"NC10", ""}};
    for (int k = 1; k <= 3; ++k) {
      C.CNAME(k, 1) = names[k - 1][0];
      C.CNAME(k, 2) = names[k - 1][1];
    }
    auto& G = GRID;
    G.IGEOM = 31;
    G.NX = G.NY = G.NZ = 2;
    G.NB = 8;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) G.IBLK(i, j, k) = j + (k - 1) * 2 + (i - 1) * 4;
    // Well 1 vertical in column (1,1), completed in both layers (blocks 1 and 3); well 2 in column (2,2),
    // layer 2 only (block 8); well 3 by a completion table, one row in cell (2,1,1) (block 5).
    auto& W = WELLS;
    W.NW = 3;
    W.IDIR(1) = 3, W.LX(1) = 1, W.LY(1) = 1, W.LZFIRST(1) = 1, W.LZLAST(1) = 2;
    W.IWCBLK(1, 1) = 1, W.IWCBLK(2, 1) = 3;
    W.IDIR(2) = 3, W.LX(2) = 2, W.LY(2) = 2, W.LZFIRST(2) = 2, W.LZLAST(2) = 2;
    W.IWCBLK(2, 2) = 8;
    W.IDIR(3) = 4, W.NWCOMPL(3) = 1, W.IWC(3, 1) = 2, W.JWC(3, 1) = 1, W.KWC(3, 1) = 1;
    auto& RF = ROCKFLUID;
    RF.PSTD = 14.7;
    RF.TFSTD = 60.0;
    RF.TSTDR = TSTD_R;
    RF.PW = 14.7;
    RF.CW = 3e-6;
    RF.DENSWS = 3.467;
    RF.MW = 18.0;
    // Every block: an oil of the three components at 1500 + 100 n psia, last split into two phases.
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= G.NB; ++n) {
      B.PRES(n) = 1500.0 + 100.0 * n;
      B.NPHBLK(n) = 3;
      B.IFLASH(n) = 0;
      const double z[3] = {0.3, 0.2, 0.5};
      for (int k = 1; k <= 3; ++k) B.OMFR(n, k) = z[k - 1];
      for (int p = 1; p <= SIZES.NPM; ++p) {
        B.PHMFR(n, p) = 0.1 * p + 0.01 * n;
        B.ZFACT(n, p) = 0.2 * p + 0.03 * n;
        for (int k = 1; k <= 3; ++k) B.XPH(n, p, k) = 0.05 * p + 0.07 * k + 0.001 * n;
      }
      for (int s = 1; s <= 2; ++s)
        for (int k = 1; k <= 3; ++k) AQUEOUS.LNPHIHC(n, s, k) = 0.3 * s - 0.1 * k;
    }
    report_calls.clear();
    segment_begun_before_restart = false;
  }

  /// Writes the segments to INPUT.DAT and reads `calls` of them as the run would, running `after` (with
  /// the number of calls made) after each call, the units still open; returns the exit status.
  int run(const std::string& segments, int calls = 1, const std::function<void(int)>& after = {}) {
    write_file(dir / "INPUT.DAT", segments);
    return run_with_stop_handler([&] {
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Replace);
      for (int c = 1; c <= calls; ++c) {
        READTQ();
        if (after) after(c);
      }
    });
  }
};

}  // namespace mrx::test
