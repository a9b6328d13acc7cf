#pragma once
// A small Cartesian grid with the state the pressure assembly reads: the accumulation data, the face
// arrays of the transport stage, the volume derivatives, the wells and the dispersive fluxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "support/run_limits.hpp"

namespace mrx::test {

struct PresEqTest : ::testing::Test {
  TempDir dir;
  ChangeDir cd{dir.path};
  void TearDown() override { fresh_process(); }

  /// Limits 3 x 3 x 3 (with room for the widest band), four phases, two components and two wells;
  /// the grid and the counts NP, NC.
  void grid(int igeom, int nx, int ny, int nz, int NP = 3, int NC = 2) {
    allocate_run({.NXM = 3, .NYM = 3, .NZM = 3, .NPM = 4, .NCM = 2, .NWM = 2, .MAXNZM = 19});
    set_grid(igeom, nx, ny, nz);
    COMPONENTS.NP = NP;
    COMPONENTS.NC = NC;
    COMPONENTS.NC1 = NC + 1;
    RUNCONTROL.DT = 2.0;
    NEIGHBOURS_CART();
  }

  /// Every input of the assembly set to a value that differs between blocks, phases and components
  /// (faces of boundary blocks included), so that a term taken from the wrong slot shows.
  void fill_state() {
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    const int NBM = SIZES.NBM, NPM = SIZES.NPM, NCM1 = SIZES.NCM1;
    auto v = [](int a, int b, int c) { return 0.1 + 0.01 * ((7 * a + 3 * b + 5 * c) % 13); };
    for (int i = 1; i <= NBM; ++i) {
      G.CF(i) = 1e-6 * v(i, 1, 1);
      G.VB(i) = 1000.0 * v(i, 2, 1);
      G.POR(i) = v(i, 3, 1);
      B.PRES(i) = 3000.0 + 10.0 * i;
      B.PV(i) = 200.0 * v(i, 4, 1);
      B.VT(i) = 201.0 * v(i, 5, 1);
      B.DVTDP(i) = 1e-4 * v(i, 6, 1);
      AQUEOUS.XWAQ(i) = 0.9 + 0.01 * v(i, 1, 7);
      for (int k = 1; k <= NCM1; ++k) {
        B.VBAR(i, k) = v(i, 7, k);
        DISPERSION.DISPFLX(i, k) = v(i, 8, k) - 0.15;
        AQUEOUS.AQDISP(i, k) = v(i, 9, k) - 0.15;
      }
      for (int p = 1; p <= NPM; ++p) {
        B.SAT(i, p) = 0.25;
        B.RELPRM(i, p) = v(i, p, 10);
        B.DENM(i, p) = v(i, p, 11);
        B.VISCPH(i, p) = v(i, p, 12);
        B.PCAP(i, p) = v(i, p, 13);
        for (auto* T : {&B.TFACEX, &B.TFACEY, &B.TFACEZ}) (*T)(i, p) = 10.0 * v(i, p, 14);
        for (auto* D : {&B.DPOTX, &B.DPOTY, &B.DPOTZ}) (*D)(i, p) = v(i, p, 15) - 0.15;
        for (int k = 1; k <= SIZES.NCM; ++k) B.XPH(i, p, k) = v(i, p, k + 16);
        for (int k = 1; k <= NCM1; ++k)
          for (auto* X : {&B.XUPX, &B.XUPY, &B.XUPZ}) (*X)(i, p, k) = v(i, p, k + 20);
      }
    }
  }

  /// Two wells on blocks 1 and NB: a pressure producer and a pressure injector of gas and water.
  void pressure_wells() {
    auto& W = WELLS;
    W.NW = 2;
    const int blocks[2] = {GRID.NB, 1};
    const int types[2] = {-2, 2};
    for (int w = 1; w <= 2; ++w) {
      W.IWTYPE(w) = types[w - 1];
      W.IDIR(w) = 3;
      W.LX(w) = W.LY(w) = 1;
      W.LZFIRST(w) = W.LZLAST(w) = 1;
      W.IWCBLK(1, w) = blocks[w - 1];
      W.WI(w, 1) = 3.0;
      W.PWCLEQ(w, 1) = w == 1 ? 2500.0 : 4000.0;
      W.H2OFW(w) = 0.3;
      W.DENINJ(w, 1) = 3.4;
      W.DENINJ(w, 2) = 0.4;
      W.DENINJ(w, 3) = 0.1;
      W.PHFINJ(w, 2) = 0.2;
      W.PHFINJ(w, 3) = 0.8;
      W.ZINJ(w, 1) = 0.9;
      W.ZINJ(w, 2) = 0.1;
    }
  }

  /// Rows 1..NB of PCOEF (columns 1 to 7) and PRHS.
  struct System {
    std::vector<double> coef, rhs;
    bool operator==(const System&) const = default;
  };
  static System system() {
    System s;
    for (int j = 1; j <= 7; ++j)
      for (int i = 1; i <= GRID.NB; ++i) s.coef.push_back(SOLVER.PCOEF(i, j));
    for (int i = 1; i <= GRID.NB; ++i) s.rhs.push_back(SOLVER.PRHS(i));
    return s;
  }
};

}  // namespace mrx::test
