#pragma once
// Fixtures of the store-file and history-report tests: every stored quantity and every history table
// holds values of the formula val(id, i) of tests/output/store_history_oracle.f90 (the same operations
// in the same order, so both programs hold the same doubles); store_history_oracle.out is that
// program's output, committed, and the expected records of each case are read from it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/temperatures.hpp"
#include "output/report_fixtures.hpp"

namespace mrx::test {

/// Value i of the quantity numbered id: magnitudes from 1e-4 to 1e4, some negative, a tiny one
/// (three-digit exponent) and a zero.
inline double val(int id, int i) {
  static const double pw[9] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4};
  const int e = (id * 7 + i * 3) % 9;
  double v = (double(id) + double(i) * 0.0123456789) / 3.0 * pw[e];
  if ((id + i) % 3 == 0) v = -v;
  if (id % 5 == 0 && i == 1) v = 1e-120 * (double(id) + 0.5);
  if (id % 7 == 0 && i == 2) v = 0.0;
  return v;
}
inline int ival(int id, int i) {
  return (7 * i + id) % 5 - 1;
}

inline std::vector<std::string> store_history_oracle(const std::string& name) {
  return oracle_case_in(
      std::filesystem::path(MRX_SOURCE_DIR) / "tests" / "output" / "store_history_oracle.out", name);
}

/// The switches of a stored state.
struct StoreCase {
  const char* name;
  int nx, np, nc, ifosw, iflagt, nctr, ifplyt, ifoam, ifoamx, poroeon;
};
/// The cases of the oracle (grids nx x 1 x 1).
inline constexpr StoreCase STORE_PLAIN{"store_plain", 5, 3, 2, 0, 0, 0, 0, 2, 0, 0};
inline constexpr StoreCase STORE_PROCESSES{"store_processes", 5, 3, 2, 1, 1, 2, 1, 1, 1, 0};
inline constexpr StoreCase STORE_FOAM3_GEOMECH{"store_foam3_geomech", 2, 2, 1, 0, 0, 0, 0, 3, 1, 1};

/// Visits every stored quantity of the case with its fixture value: f(member, value) for reals and
/// integers alike.
template <class F>
void visit_stored(const StoreCase& c, F&& f) {
  const int NB = c.nx, NP = c.np, NC = c.nc, NC1 = NC + 1;
  auto& RC = RUNCONTROL;
  auto& B = BLOCKSTATE;
  auto& BA = BALANCE;
  auto& AQ = AQUEOUS;
  auto& T = TRACERS;
  auto& FO = FOAM;
  auto& GM = GEOMECH;
  f(RC.TIME, val(210, 1));
  f(RC.PVINJ, val(210, 2));
  // The dissolved-component records go with oil dissolution and gas solubility.
  const bool aqueous = c.ifosw == 1 || AQ.ISOLU == 1;
  for (int n = 1; n <= NB; ++n) {
    f(B.PRES(n), val(1, n));
    f(B.BMOLES(n), val(50, n));
    if (aqueous) {
      f(AQ.AQXW(n), val(90, n));
      f(AQ.XWAQ(n), val(160, n));
    }
    f(B.NPHBLK(n), ival(1, n));
    f(B.IFLASH(n), ival(2, n));
    for (int p = 1; p <= NP; ++p) {
      f(B.SAT(n, p), val(10 + p, n));
      f(B.DENM(n, p), val(20 + p, n));
      f(B.DENMAS(n, p), val(30 + p, n));
      f(B.PMOLES(n, p), val(40 + p, n));
      if (p > 1 || aqueous)
        for (int k = 1; k <= NC; ++k) f(B.XPH(n, p, k), val(110 + 10 * p + k, n));
      if (p >= 2) {
        f(B.PHMFR(n, p), val(170 + p, n));
        f(B.ZFACT(n, p), val(190 + p, n));
        f(FLASHCTL.XEX(n, p), val(200 + p, n));
      }
    }
    for (int k = 1; k <= NC; ++k) f(B.OMFR(n, k), val(60 + k, n));
    for (int k = 1; k <= NC1; ++k) {
      f(B.TNK(n, k), val(70 + k, n));
      if (aqueous) f(AQ.TNKW(n, k), val(80 + k, n));
    }
  }
  for (int i = 1; i <= NC1; ++i) {
    f(BA.CUMORIG(i), val(100, i));
    f(BA.CUMINPL(i), val(101, i));
    f(BA.CUMNETP(i), val(102, i));
    f(BA.CUMINJ(i), val(103, i));
    f(BA.CUMPRO(i), val(104, i));
  }
  f(BA.OOIP, val(105, 1));
  f(BA.OGIP, val(105, 2));
  f(BA.PVINIT, val(106, 1));
  for (int i = 1; i <= 3; ++i) f(BA.CUMPPH(i), val(180, i));
  if (c.iflagt == 1) {
    for (int t = 1; t <= c.nctr; ++t) {
      f(T.TRORIG(t), val(220, t));
      f(T.TRINPL(t), val(221, t));
      f(T.TRNETP(t), val(222, t));
      f(T.TRCUMI(t), val(223, t));
      f(T.TRCUMP(t), val(224, t));
      for (int n = 1; n <= NB; ++n) {
        for (int p = 1; p <= NP; ++p) f(T.TRCONC2(n, p, t), val(230 + 10 * p + t, n));
        f(T.TRTOT(n, t), val(270 + t, n));
        f(T.TRADS(n, t), val(280 + t, n));
        f(T.TRADSAL(n, t), val(290 + t, n));
      }
    }
    if (c.ifplyt == 1)
      for (int n = 1; n <= NB; ++n) f(POLYMER.RKPOLY(n), val(300, n));
    // The aqueous viscosity of the last step, carried with polymer: a viscosity, above zero.
    if (c.ifplyt == 1)
      for (int n = 1; n <= NB; ++n) f(B.VISCPH(n, 1), std::fabs(val(301, n)) + 0.5);
  }
  if (c.ifoam == 1 || c.ifoam == 2) f(FO.IFOAMX, c.ifoamx);
  const bool tracking = c.ifoam == 3 || ((c.ifoam == 1 || c.ifoam == 2) && c.ifoamx == 1);
  for (int n = 1; n <= NB; ++n) {
    if (tracking) f(FO.IFOAMTRK(n), ival(3, n));
    if (c.ifoam == 1 && c.ifoamx == 1) {
      f(FO.RMOBFOAM(n), val(310, n));
      f(FO.VISFOAM(n), val(311, n));
    }
    if (c.ifoam == 3) {
      f(FO.FOAMTX(n), val(312, n));
      f(B.VISCPH(n, 3), val(313, n));
    }
  }
  if (c.poroeon == 1) {
    const int NNOD = (c.nx + 1) * 2 * 2;
    for (int m = 1; m <= NNOD; ++m)
      for (int d = 1; d <= 3; ++d) {
        f(GM.DISP(m, d), val(320, 3 * (m - 1) + d));
        f(GM.DISP0(m, d), val(321, 3 * (m - 1) + d));
        f(GM.DIRLOAD(m, d), val(324, 3 * (m - 1) + d));
      }
    for (int n = 1; n <= NB; ++n) {
      f(GM.PREF(n), val(322, n));
      f(GM.PORREF(n), val(323, n));
    }
  }
}

/// The run of the case: limits, counts and switches, every stored quantity 0 (values = false) or at
/// its fixture value.
inline void store_fixture(const StoreCase& c, bool values) {
  allocate_fixture({c.nx, 1, 1, 3, c.nc, std::max(1, c.nctr), 1});
  grid(c.poroeon == 1 ? 31 : 21, c.nx, 1, 1);
  // The reservoir temperature, 160 F, at which a restart takes the stored phases.
  auto& RF = ROCKFLUID;
  CONSTANTS.RGAS = sp(10.732);
  RF.TEMPF = 160.0;
  derive_reservoir_temperature();
  auto& C = COMPONENTS;
  C.NP = c.np;
  C.NC = c.nc;
  C.NC1 = c.nc + 1;
  AQUEOUS.IFOSW = c.ifosw;
  TRACERS.IFLAGT = c.iflagt;
  TRACERS.NCTR = c.nctr;
  POLYMER.IFPLYT = c.ifplyt;
  FOAM.IFOAM = c.ifoam;
  auto& GM = GEOMECH;
  GM.POROEON = c.poroeon;
  if (c.poroeon == 1) {
    const int NNOD = (c.nx + 1) * 2 * 2;
    for (Array<double, 2>* a : {&GM.DISP, &GM.DISP0, &GM.DIRLOAD}) a->allocate(NNOD, 3);
    GM.PREF.allocate(c.nx);
    GM.PORREF.allocate(c.nx);
  }
  if (values) {
    visit_stored(c, [](auto& member, auto value) { member = value; });
  } else {
    FOAM.IFOAMX = c.ifoamx;
  }
}

/// The wells and switches of a history case.
struct HistoryCase {
  const char* name;
  int nc, nhist, iaquif, iflagt, nctr, nw;
  int idir[2], lx[2], ly[2], lzf[2], lzl[2], nwcompl[2], iwtype[2];
};
inline constexpr HistoryCase HISTORY_12_COMPONENTS{
    "history_12_components", 12, 2, 1, 1, 2, 2, {4, 3}, {1, 2}, {1, 3}, {3, 2}, {4, 3}, {25, 0}, {1, -1}};
inline constexpr HistoryCase HISTORY_EMPTY{
    "history_empty", 2, 0, 0, 0, 0, 1, {1}, {2}, {1}, {1}, {2}, {0}, {-2}};

/// The history tables of the case filled with the fixture values (5 x 5 x 1 grid: 25 completions).
inline void history_fixture(const HistoryCase& c) {
  Limits L{5, 5, 1, 3, c.nc, 2, 2};
  L.nhsm = std::max(1, c.nhist);
  allocate_fixture(L);
  grid(21, 5, 5, 1);
  auto& C = COMPONENTS;
  C.NP = 3;
  C.NC = c.nc;
  C.NC1 = c.nc + 1;
  const char* names[12] = {"CO2",      "METHANE",  "ETHANE", "PROPANE",  "IBUTANE", "NBUTANE",
                           "IPENTANE", "NPENTANE", "HEXANE", "HEPTANE+", "DECANE+", "C20+"};
  for (int i = 1; i <= c.nc; ++i) component_name(i, names[i - 1]);
  AQUEOUS.IAQUIF = c.iaquif;
  if (c.iflagt == 1) tracers(c.nctr);
  auto& W = WELLS;
  W.NW = c.nw;
  for (int j = 1; j <= c.nw; ++j) {
    W.IDIR(j) = c.idir[j - 1];
    W.LX(j) = c.lx[j - 1];
    W.LY(j) = c.ly[j - 1];
    W.LZFIRST(j) = c.lzf[j - 1];
    W.LZLAST(j) = c.lzl[j - 1];
    W.NWCOMPL(j) = c.nwcompl[j - 1];
    W.IWTYPE(j) = c.iwtype[j - 1];
  }
  alloc_completion_history();
  auto& O = OUTPUTCTL;
  O.NHIST = c.nhist;
  for (int k = 1; k <= c.nhist; ++k) {
    for (int r = 1; r <= 4; ++r) O.HTIME(r, k) = val(400, r + 4 * k);
    for (int i = 1; i <= c.nc; ++i) {
      O.HCUMINJ(i, k) = val(401, i + 20 * k);
      O.HCUMPRO(i, k) = val(402, i + 20 * k);
      O.HCREC(i, k) = val(403, i + 20 * k);
      O.HEFFL(i, k) = val(413, i + 20 * k);
      O.HCINJR(i, k) = val(414, i + 20 * k);
    }
    O.HWCUMINJ(k) = val(404, k);
    O.HWCUMPRO(k) = val(405, k);
    for (int p = 1; p <= 3; ++p) {
      O.HRATEPH(p, k) = val(406, p + 3 * k);
      O.HCUMPPH(p, k) = val(407, p + 3 * k);
    }
    O.HOILREC(k) = val(408, k);
    SOLVER.HOILRECA(k) = val(409, k);
    O.HGOR(k) = val(410, k);
    O.HWOR(k) = val(411, k);
    O.HPAVG(k) = val(412, k);
    for (int t = 1; t <= c.nctr; ++t) {
      O.HTRCUMI(t, k) = val(415, t + 20 * k);
      O.HTRCUMP(t, k) = val(416, t + 20 * k);
    }
    for (int j = 1; j <= c.nw; ++j) {
      for (int t = 1; t <= c.nctr; ++t) {
        O.HTRCONC1(j, t, k) = val(417, j + 2 * t + 10 * k);
        O.HTRCONC2(j, t, k) = val(418, j + 2 * t + 10 * k);
        O.HTRCONC3(j, t, k) = val(419, j + 2 * t + 10 * k);
      }
      const CompletionRange r = recorded_completions(j);
      for (int l = r.first; l <= r.last; ++l) O.HPWCL(j, l, k) = val(420, l + 30 * k + 100 * j);
      for (int p = 1; p <= 3; ++p) O.HWRATEPH(j, p, k) = val(421, p + 3 * k + 10 * j);
    }
  }
}

}  // namespace mrx::test
