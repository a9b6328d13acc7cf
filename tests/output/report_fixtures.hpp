#pragma once
// Fixtures of the report tests and the expected records that gfortran writes for them. The values
// below are the formulas of tests/output/report_oracle.f90, in the same order of operations, so the
// two programs hold the same doubles; report_oracle.out is the oracle's output, committed, and every
// expected block of a test is read from it by its case name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

using Lines = std::vector<std::string>;

/// The records of oracle case `name` ("@name" up to the next "@" line) of a file of oracle output.
inline Lines oracle_case_in(const std::filesystem::path& file, const std::string& name) {
  Lines block;
  bool in = false;
  for (const std::string& line : read_lines(file)) {
    if (!line.empty() && line[0] == '@') {
      if (in) break;
      in = line.substr(1) == name;
      continue;
    }
    if (in) block.push_back(line);
  }
  if (!in) ADD_FAILURE() << "no oracle case " << name;
  return block;
}

inline std::filesystem::path committed_oracle() {
  return std::filesystem::path(MRX_SOURCE_DIR) / "tests" / "output" / "report_oracle.out";
}

/// The expected records of oracle case `name`.
inline Lines oracle(const std::string& name) {
  return oracle_case_in(committed_oracle(), name);
}

/// Rebuilds the gfortran oracle program tests/output/<source>, runs it and expects its output to be the
/// committed file tests/output/<committed>; skips the test where gfortran is not on PATH.
inline void expect_gfortran_oracle(const std::string& source, const std::string& committed) {
  if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on PATH";
  TempDir dir;
  const std::string here = std::string(MRX_SOURCE_DIR) + "/tests/output/";
  const std::string exe = (dir / "oracle").string(), out = (dir / "oracle.out").string();
  ASSERT_EQ(std::system(("cd '" + dir.path.string() + "' && gfortran -ffree-line-length-none -o '" + exe +
                         "' '" + here + source + "' > /dev/null 2>&1")
                            .c_str()),
            0);
  ASSERT_EQ(std::system(("'" + exe + "' > '" + out + "'").c_str()), 0);
  EXPECT_EQ(read_file(out), read_file(here + committed));
}

/// The lines written so far to the file of unit `unit` (none when it was never written).
inline Lines written(int unit) {
  flush_all_units();
  const std::filesystem::path p = unit_file_name(unit);
  if (!std::filesystem::exists(p)) return {};
  return read_lines(p);
}

/// Compares two record lists line by line, naming the first lines that differ.
inline void expect_lines(const Lines& got, const Lines& expect) {
  const std::size_t n = std::max(got.size(), expect.size());
  int shown = 0;
  for (std::size_t i = 0; i < n && shown < 8; ++i) {
    const std::string g = i < got.size() ? got[i] : "<none>";
    const std::string e = i < expect.size() ? expect[i] : "<none>";
    if (g != e) {
      ADD_FAILURE() << "line " << i + 1 << "\n  got:    \"" << g << "\"\n  expect: \"" << e << "\"";
      ++shown;
    }
  }
  EXPECT_EQ(got.size(), expect.size());
}

/// Size limits of a fixture, then every shared array allocated by them and the constants the reports
/// read (the system's values: single-precision unit factors held as doubles).
struct Limits {
  int nxm, nym, nzm, npm, ncm, ncmt, nwm;
  int nprm = 2, npfm = 2, nctm = 2;
  int nhsm = 1;
};
inline void allocate_fixture(const Limits& L) {
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = L.nxm;
  S.NYM = L.nym;
  S.NZM = L.nzm;
  S.NPM = L.npm;
  S.NCM = L.ncm;
  S.NCMT = L.ncmt;
  S.NWM = L.nwm;
  S.NPRM = L.nprm;
  S.NPFM = L.npfm;
  S.NCTM = L.nctm;
  S.NHSM = L.nhsm;
  S.NPRPERMM = 1;
  S.MAXNZM = 7;
  S.NBM = L.nxm * L.nym * L.nzm;
  S.NNODM = (L.nxm + 1) * (L.nym + 1) * (L.nzm + 1);
  S.NBPM1 = S.NBM * (S.NPM - 1);
  S.NBCM = 1;
  S.NBB = S.NBM;
  S.NC2M = 2 * S.NCM;
  S.NCM1 = S.NCM + 1;
  S.NLAYM = S.NBM;
  S.NPCM = (S.NPM - 1) * S.NCM;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  auto& K = CONSTANTS;
  K.EPS10 = 1e-10;
  K.PPM = 1e6;
  K.LITPERFT3 = sp(28.316847);
  K.CM3PERFT3 = sp(28316.847);
  K.FT3PERBBL = sp(5.6146);
  K.RGAS2 = sp(10.732);
  RUNCONTROL.BANNER = "-v2013_12";
  RUNCONTROL.TITLE = "REPORT FIXTURE OF THE OUTPUT TESTS";
  const char* phases[4] = {"AQUEOUS", "OLEIC", "GASEOUS", "SECOND LIQUID"};
  for (int p = 1; p <= 4; ++p) COMPONENTS.PHNAME(p) = phases[p - 1];
}

/// The grid counts and the block numbering (y fastest, then z, then x).
inline void grid(int igeom, int nx, int ny, int nz) {
  auto& G = GRID;
  G.IGEOM = igeom;
  G.NX = nx;
  G.NY = ny;
  G.NZ = nz;
  G.NB = nx * ny * nz;
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j)
      for (int l = 1; l <= nz; ++l) G.IBLK(i, j, l) = j + (l - 1) * ny + (i - 1) * ny * nz;
}

/// Component k's 8-character name into its two halves.
inline void component_name(int k, const std::string& name) {
  const std::string padded = (name + "        ").substr(0, 8);
  COMPONENTS.CNAME(k, 1) = padded.substr(0, 4);
  COMPONENTS.CNAME(k, 2) = padded.substr(4, 4);
}

/// n tracers (1 or 2) on: "  TRACE1" in ppm (unit 1, amounts in lbm), "  TRACE2" per litre (unit 2, DPM).
inline void tracers(int n) {
  auto& T = TRACERS;
  const char* names[2] = {"  TRACE1", "  TRACE2"};
  const char* conc[2] = {"     PPM", "   DPM/L"};
  const char* amount[2] = {"     LBM", "     DPM"};
  T.IFLAGT = 1;
  T.NCTR = n;
  for (int t = 1; t <= n; ++t) {
    T.NAMET(t) = names[t - 1];
    T.TRUNITC(t) = conc[t - 1];
    T.TRUNITQ(t) = amount[t - 1];
    T.IUNIT(t) = t;
  }
}

/// Present (all bits set) or absent.
inline int flag(bool present) {
  return present ? -1 : 0;
}

// The table report of the 2 x 3 x 2 fixture: eleven components and water, two tracers, polymer, the
// aquifer CO2 totals, geomechanics, a completion-list injector and a producer along z under the
// dissolution options. mode 1: the due row with every flag 1; 2: flags 2 in MPROMFR and MPRPRO, no
// injection yet, no aquifer or geomechanics; 3: every row used (NXTPR = NPR + 1).
inline void table_fixture(int mode) {
  allocate_fixture({2, 3, 3, 4, 11, 2, 2});
  grid(31, 2, 3, 2);
  const int NB = 12, NP = 3, NC = 11, NC1 = 12;
  auto& C = COMPONENTS;
  C.NP = NP;
  C.NC = NC;
  C.NC1 = NC1;
  const char* names[12] = {"CO2",      "METHANE",  "ETHANE", "PROPANE",  "IBUTANE", "NBUTANE",
                           "IPENTANE", "NPENTANE", "HEXANE", "HEPTANE+", "DECANE+", "WATER"};
  for (int k = 1; k <= NC1; ++k) component_name(k, names[k - 1]);
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  for (int n = 1; n <= NB; ++n) {
    B.PV(n) = 100.0 + 10.0 * n;
    B.PRES(n) = 3000.0 + 12.5 * n;
    B.SAT(n, 1) = 0.2 + 0.01 * n;
    B.SAT(n, 2) = 0.5 - 0.02 * n;
    B.SAT(n, 3) = 1.0 - B.SAT(n, 1) - B.SAT(n, 2);
    for (int k = 1; k <= NC; ++k) B.OMFR(n, k) = 0.01 * k + 0.001 * n;
    for (int p = 1; p <= NP; ++p) {
      for (int k = 1; k <= NC; ++k) B.XPH(n, p, k) = 0.001 * k + 0.01 * p + 0.0001 * n;
      B.RELPRM(n, p) = 0.1 * p + 0.01 * n;
      B.VISCPH(n, p) = 0.5 * p + 0.001 * n;
      B.DENM(n, p) = 0.1 * p + 0.002 * n;
      B.DENMAS(n, p) = 10.0 * p + 0.5 * n;
      B.PMOLES(n, p) = 5.0 + n + p;
      for (int t = 1; t <= 2; ++t) T.TRCONC2(n, p, t) = 1e-6 * (n + 10 * p + 100 * t);
    }
    B.PCAP(n, 1) = -(1.5 + 0.25 * n);
    B.PCAP(n, 3) = 2.0 + 0.5 * n;
    B.PCAP(n, 4) = 9.0;
    B.IFTPH(n, 1) = 20.0 + n;
    B.IFTPH(n, 3) = 5.0 + 0.1 * n;
    for (int t = 1; t <= 2; ++t) T.TRADS(n, t) = 0.01 * n + t;
    POLYMER.RKPOLY(n) = 1.0 + 0.1 * n;
    AQUEOUS.XWAQ(n) = 0.9 + 0.001 * n;
    B.IPHASE(n, 1) = flag(true);
    B.IPHASE(n, 2) = flag(n % 3 != 0);
    B.IPHASE(n, 3) = flag(n % 2 == 0);
    B.IPHIND(n) = 77;  // rebuilt from the presence flags (IPERM 6)
  }
  B.XPH(5, 3, 1) = 5e-13;
  const int F[7] = {1, 1, 1, 0, 0, 1, 1};
  for (int k = 1; k <= 7; ++k) RUNCONTROL.PRTFLG(k) = F[k - 1];
  RELPERM.IPERM = 6;

  tracers(2);
  T.A1ADT(1) = 0.5;
  POLYMER.IFPLYT = 1;
  AQUEOUS.ISOLU = 1;
  AQUEOUS.IFOSW = 1;
  auto& BA = BALANCE;
  BA.CUMPPH(1) = -1000.5;
  BA.CUMPPH(2) = -2500.25;
  BA.CUMPPH(3) = -3.0e6;

  auto& GM = GEOMECH;
  GM.MPREDISP.allocate(2);
  GM.MPRESTRS.allocate(2);
  GM.DISP.allocate(SIZES.NNODM, 3);
  GM.STRCELL.allocate(SIZES.NBM, 6);
  for (int m = 1; m <= 36; ++m)
    for (int c = 1; c <= 3; ++c) GM.DISP(m, c) = 1e-3 * m * c - 0.02;
  for (int n = 1; n <= NB; ++n)
    for (int c = 1; c <= 6; ++c) GM.STRCELL(n, c) = 100.0 * c + n;

  // Wells: 1 a completion-list injector, 2 a producer along z in column (2, 3).
  auto& W = WELLS;
  W.NW = 2;
  const int idir[2] = {4, 3}, lx[2] = {1, 2}, ly[2] = {1, 3}, type[2] = {1, -1};
  for (int w = 1; w <= 2; ++w) {
    W.IDIR(w) = idir[w - 1];
    W.LX(w) = lx[w - 1];
    W.LY(w) = ly[w - 1];
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = 2;
    W.IWTYPE(w) = type[w - 1];
  }
  W.IWCBLK(1, 1) = 1;
  W.IWCBLK(2, 1) = 2;
  W.IWCBLK(1, 2) = GRID.IBLK(2, 3, 1);
  W.IWCBLK(2, 2) = GRID.IBLK(2, 3, 2);
  for (int k = 1; k <= 2; ++k) {
    W.PWCLEQ(1, k) = 4000.0 + k;
    W.PWCLEQ(2, k) = 2000.5 + k;
    W.QWCL(1, k) = 100.0 * k;
    W.QWCL(2, k) = -(50.0 * k);
    for (int c = 1; c <= NC1; ++c) {
      W.WCOMPF(1, k, c) = 10.0 * k + c;
      W.WCOMPF(2, k, c) = -(k + 0.1 * c);
    }
  }
  for (int c = 1; c <= NC1; ++c) {
    W.QWCOMP(1, c) = 30.0 + 2 * c;
    W.QWCOMP(2, c) = -(c + 0.5);
    AQUEOUS.QWAQ(2, c) = -(0.25 * c);
  }
  W.QWCOMP(2, NC1) = -20.0;
  W.QTW(1) = 300.0;
  W.QTW(2) = -150.0;
  W.GORW(2) = 1.25;
  W.WORW(2) = 0.5;
  W.QWPH(2, 1) = -150.0;
  W.QWPH(2, 2) = -300.0;
  W.QWPH(2, 3) = -375000.0;
  for (int t = 1; t <= 2; ++t) {
    T.TRPROD1(2, t) = -1e-3 * 1 * t;
    T.TRPROD2(2, t) = -1e-3 * 2 * t;
    T.TRPROD3(2, t) = -1e-3 * 3 * t;
  }
  T.DENMASW(2, 2) = 50.0;
  T.DENMASW(2, 3) = 0.05;
  auto& RF = ROCKFLUID;
  RF.DENSWS = 3.5;
  RF.MW = 18.015;
  RF.CW = 3e-6;
  RF.PSTD = 14.7;
  RF.PW = 3000.0;

  auto& RC = RUNCONTROL;
  RC.TIME = 365.25;
  RC.DT = 15.5;
  RC.PVINJ = 0.125;
  RC.DTPV = 0.0078125;
  AQUEOUS.IAQUIF = 1;
  GM.POROEON = 1;

  auto& O = OUTPUTCTL;
  O.NPR = 2;
  O.NXTPR = 1;
  O.TPR(1) = RC.TIME;
  O.TPR(2) = 2 * RC.TIME;
  int* row[9] = {&O.MPRP(1),   &O.MPRSAT(1),  &O.MPRIND(1),    &O.MPROMFR(1),  &O.MPRPMFR(1),
                 &O.MPRPRO(1), &O.MPRATES(1), &GM.MPREDISP(1), &GM.MPRESTRS(1)};
  for (int* f : row) *f = 1;
  if (mode == 2) {
    for (int* f : row) *f = 0;
    O.MPROMFR(1) = 2;
    O.MPRPRO(1) = 2;
    RC.PVINJ = 0.0;
    AQUEOUS.IAQUIF = 0;
    GM.POROEON = 0;
  } else if (mode == 3) {
    O.NXTPR = O.NPR + 1;
  }
}

}  // namespace mrx::test
