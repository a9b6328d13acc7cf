#pragma once
// The well-rate routines on a small Cartesian grid (IGEOM 31, blocks numbered y fastest) with the
// methane, n-butane, n-decane fluid of the phase tests at 160 F and its standard-condition tables for
// the surface flash. Every block starts with one mobile oil (kr 1, 1 cp, 0.5 lb-mole/ft3, 45 lbm/ft3)
// at 3000 psia; a test sets the phases, wells and controls it needs.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "wells/readtq_fixture.hpp"
#include "wells/wells.hpp"

namespace mrx::test {

constexpr double PSTD_PSIA = 14.7;
constexpr double WATER_DENSITY = 3.467;  // lb-mole/ft3 at standard pressure, DENSWS
const Vec OIL_X = {0.3, 0.2, 0.5};       // composition of the oleic phase
const Vec GAS_Y = {0.9, 0.08, 0.02};     // composition of the gas phase

/// One present phase of a block: RELPRM, VISCPH [cp], DENM [lb-mole/ft3], DENMAS [lbm/ft3], SAT.
struct PhaseState {
  double kr, visc, den, mass, sat;
};
constexpr PhaseState OIL{1.0, 1.0, 0.5, 45.0, 1.0};

struct RatesRun : ReadrsRun {
  /// An NX x NY x NZ grid of 100 x 100 x 10 ft blocks and NW wells.
  void setup(int NX, int NY, int NZ, int NW = 2) {
    limits({NX, NY, NZ, NW, 3, 3, 3});
    set_fluid(c1_c4_c10(T160F_R), 3);
    const PrFluidK cold = c1_c4_c10(TSTD_R);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) COMPONENTS.AIJSTD(i, j) = cold.aij(i - 1, j - 1);
    auto& G = GRID;
    G.IGEOM = 31;
    G.NX = NX, G.NY = NY, G.NZ = NZ;
    G.NB = NX * NY * NZ;
    for (int i = 1; i <= NX; ++i)
      for (int j = 1; j <= NY; ++j)
        for (int k = 1; k <= NZ; ++k) G.IBLK(i, j, k) = j + (k - 1) * NY + (i - 1) * NY * NZ;
    for (int k = 1; k <= NZ; ++k) G.DZ(k) = 10.0;
    for (int n = 1; n <= G.NB; ++n) G.DXB(n) = G.DYB(n) = 100.0, G.DZB(n) = 10.0;
    auto& RF = ROCKFLUID;
    RF.PSTD = PSTD_PSIA;
    RF.TFSTD = TSTD_R - 460.0;
    RF.TSTDR = TSTD_R;
    RF.PW = PSTD_PSIA;
    RF.CW = 3e-6;
    RF.DENSWS = WATER_DENSITY;
    RF.MW = 18.0;
    WELLS.NW = NW;
    for (int n = 1; n <= G.NB; ++n) {
      BLOCKSTATE.PRES(n) = 3000.0;
      only_oil(n);
    }
  }

  /// Block n holding its oil alone.
  void only_oil(int n, PhaseState s = OIL) {
    for (int p = 1; p <= COMPONENTS.NP; ++p) absent(n, p);
    phase(n, 2, s);
  }
  /// Phase p present in block n with state s; the hydrocarbon phases with OIL_X (p = 2) or GAS_Y (3).
  void phase(int n, int p, PhaseState s) {
    auto& B = BLOCKSTATE;
    B.IPHASE(n, p) = -1;
    B.RELPRM(n, p) = s.kr;
    B.VISCPH(n, p) = s.visc;
    B.DENM(n, p) = s.den;
    B.DENMAS(n, p) = s.mass;
    B.SAT(n, p) = s.sat;
    for (int k = 1; k <= 3; ++k) B.XPH(n, p, k) = p == 1 ? 0.0 : p == 2 ? OIL_X[k - 1] : GAS_Y[k - 1];
    if (p == 1) AQUEOUS.XWAQ(n) = 1.0;
  }
  /// Phase p absent from block n; its other values stay in the arrays, as a flash leaves them.
  void absent(int n, int p) {
    auto& B = BLOCKSTATE;
    B.IPHASE(n, p) = 0;
    B.SAT(n, p) = 0.0;
    B.RELPRM(n, p) = 0.0;
    B.VISCPH(n, p) = 0.7;
    B.DENM(n, p) = 0.3;
    B.DENMAS(n, p) = 30.0;
  }

  /// Well w along axis IDIR (1 x, 2 y, 3 z) at in-plane indices (LX, LY), completed first..last, each
  /// completion of index wi.
  void axis_well(int w, int IDIR, int LX, int LY, int first, int last, double wi = 2.0) {
    auto& W = WELLS;
    W.IDIR(w) = IDIR, W.LX(w) = LX, W.LY(w) = LY, W.LZFIRST(w) = first, W.LZLAST(w) = last;
    for (int l = first; l <= last; ++l) W.WI(w, l) = wi;
  }
  /// Well w completed in the listed cells, each of index wi.
  void listed_well(int w, const std::vector<std::array<int, 3>>& cells, double wi = 2.0) {
    auto& W = WELLS;
    W.IDIR(w) = 4, W.LX(w) = 1, W.LY(w) = 1, W.LZFIRST(w) = 1, W.LZLAST(w) = 1;
    W.NWCOMPL(w) = int(cells.size());
    for (int l = 1; l <= W.NWCOMPL(w); ++l) {
      W.IWC(w, l) = cells[l - 1][0], W.JWC(w, l) = cells[l - 1][1], W.KWC(w, l) = cells[l - 1][2];
      W.WI(w, l) = wi;
    }
  }

  /// Controls of well w: code (IWTYPE and IWTYPE0), the limit or pressure PBH and the switch.
  void control(int w, int code, double PBH, int ISWITCH = 0) {
    auto& W = WELLS;
    W.IWTYPE(w) = W.IWTYPE0(w) = code;
    W.PBH(w) = PBH;
    W.ISWITCH(w) = ISWITCH;
    const int first = W.IDIR(w) == 4 ? 1 : W.LZFIRST(w);
    W.PWCL(w, first) = W.PWCLEQ(w, first) = PBH;
  }
  /// A rate injector (code 1) of QT lb-mole/day of water.
  void water_injector(int w, double QT, double PBH, int ISWITCH = 0, int code = 1) {
    auto& W = WELLS;
    control(w, code, PBH, ISWITCH);
    W.QT(w) = W.QTW(w) = QT;
    W.H2OFRAC(w) = W.H2OFW(w) = 1.0;
    W.DENINJ(w, 1) = 4.0;
    W.RHOINJ(w) = 62.4;
  }
  /// A molar-rate producer of QT lb-mole/day (negative).
  void molar_producer(int w, double QT, double PBH, int ISWITCH = 0) {
    control(w, -1, PBH, ISWITCH);
    WELLS.QT(w) = WELLS.QTW(w) = QT;
  }
  /// An oil-rate producer of QPSPEC STB/day (negative).
  void oil_producer(int w, double QPSPEC, double PBH, int ISWITCH = 0) {
    control(w, -4, PBH, ISWITCH);
    WELLS.QPSPEC(w, 2) = QPSPEC;
  }

  /// One call of RATES (or HENRATES); returns WELLSHUT.
  int stage(int ISTAGE, bool henrates = false) {
    int WELLSHUT = 0;
    if (henrates)
      HENRATES(ISTAGE, WELLSHUT);
    else
      RATES(ISTAGE, WELLSHUT);
    return WELLSHUT;
  }
  /// Both stages of a step.
  void step(bool henrates = false) {
    stage(0, henrates);
    stage(1, henrates);
  }
};

/// Sum of the component rates of completion l of well w.
inline double component_sum(int w, int l) {
  double s = 0.0;
  for (int k = 1; k <= COMPONENTS.NC1; ++k) s += WELLS.WCOMPF(w, l, k);
  return s;
}

}  // namespace mrx::test
