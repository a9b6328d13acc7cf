// The relative-permeability models allocate nothing: every work array lives in the data groups.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/units.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"
#include "support/allocation_counter.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

using RelpermCall = test::RockFluidTest;

TEST_F(RelpermCall, AllocatesNothing) {
  // Every phase state of four phases on a radial 3 x 1 x 3 grid after the start, with capillary
  // pressure, the surfactant tension, and capillary then trapping numbers.
  for (int ICAP : {1, 2}) {
    SCOPED_TRACE("ICAP " + std::to_string(ICAP));
    grid(3, 1, 3, 4);
    low_number_set();
    auto& R = RELPERM;
    // High-number set: half the residuals, the same end points and exponents.
    for (auto [w, c] : {std::pair{&R.S1RW, &R.S1RC},
                        {&R.S2RW1, &R.S2RC1},
                        {&R.S2RW2, &R.S2RC2},
                        {&R.S3RW, &R.S3RC},
                        {&R.S4RW1, &R.S4RC1},
                        {&R.S4RW2, &R.S4RC2}})
      for (int n = 1; n <= GRID.NB; ++n) (*c)(n) = 0.5 * (*w)(n);
    for (auto [w, c] : {std::pair{&R.P1RW, &R.P1RC},
                        {&R.P2RW, &R.P2RC},
                        {&R.P3RW, &R.P3RC},
                        {&R.P4RW, &R.P4RC},
                        {&R.E1W, &R.E1C},
                        {&R.E2W1, &R.E2C1},
                        {&R.E2W2, &R.E2C2},
                        {&R.E3W, &R.E3C},
                        {&R.E4W1, &R.E4C1},
                        {&R.E4W2, &R.E4C2}})
      for (int n = 1; n <= GRID.NB; ++n) (*c)(n) = (*w)(n);
    R.ICAP = ICAP;
    R.ICPRES = 1;
    R.CPC = 1.0;
    R.EPC = 2.0;
    R.RIFTWO = 30.0;
    R.RIFTWG = 50.0;
    R.RIFTWL = 40.0;
    AQUEOUS.IFOSW = 1;
    IFTSURF.NSURFT = 1;
    IFTSURF.DENSS = 62.0;
    IFTSURF.SCMC = 0.001;
    ROCKFLUID.DENSWS = 3.5;
    GRID.IGEOM = 12;
    GRID.INUG = 1;
    RUNCONTROL.TIME = 1.0;
    WELLS.NW = 1;
    WELLS.IDIR(1) = 3;
    WELLS.LX(1) = 1;
    WELLS.LY(1) = 1;
    WELLS.LZFIRST(1) = 1;
    WELLS.LZLAST(1) = 3;
    COMPONENTS.PARACH.fill(100.0);
    auto& B = BLOCKSTATE;
    B.PORP.fill(0.2);
    const double sats[9][4] = {{0.3, 0.7, 0, 0},     {0.3, 0, 0.7, 0},   {0.3, 0, 0, 0.7},
                               {0.3, 0.4, 0.3, 0},   {0.3, 0.4, 0, 0.3}, {0.3, 0, 0.3, 0.4},
                               {0.3, 0.3, 0.2, 0.2}, {0, 0.5, 0.5, 0},   {1, 0, 0, 0}};
    for (int n = 1; n <= 9; ++n) {
      saturations(n, {sats[n - 1][0], sats[n - 1][1], sats[n - 1][2], sats[n - 1][3]});
      B.PRES(n) = 3000.0 + n;
      B.DENM(n, 1) = 3.0;
      AQUEOUS.XWAQ(n) = 0.95;
      B.DENMAS(n, 1) = 62.0;
      TRACERS.TRCONC2(n, 1, 1) = 0.02 * (n % 2);
      for (int p = 1; p <= 4; ++p) {
        B.DPHIX(n, p) = 0.1 * p;
        B.DPHIZ(n, p) = 0.05 * n;
        B.DENMAS(n, p) += 10.0 * p;
        for (int k = 1; k <= 2; ++k) B.XPH(n, p, k) = 0.5;
        B.DENM(n, p) += 0.1 * p;
      }
    }
    allocations = 0;
    counting = true;
    RELPERM_COREY();
    RELPERM_COREY();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(B.RELPRM(4, 2), 0.0);  // the call did run
    EXPECT_LT(B.PCAP(1, 1), 0.0);
  }
}

TEST_F(RelpermCall, HysteresisModelsAllocateNothingOnTheirScanningPaths) {
  // Every phase state of four phases, capillary pressure on, the Land constants computed; the
  // saturations move down and up between the calls so that the rules reverse, with the monitor rows
  // off and on.
  for (int model : {2, 3, 4}) {
    for (int digits : {113, 303}) {
      SCOPED_TRACE("model " + std::to_string(model) + ", digits " + std::to_string(digits));
      test::TempDir dir;
      test::ChangeDir cd(dir.path);
      grid(3, 1, 3, 4);
      low_number_set();
      auto& R = RELPERM;
      R.IPERM = model;
      R.IHYST = 1;
      R.IHYSTPH(1) = digits / 100;
      R.IHYSTPH(2) = digits / 10 % 10;
      R.IHYSTPH(3) = digits % 10;
      R.SC(1) = 0.1;
      R.SC(2) = 0.05;
      R.SC(3) = 0.02;
      R.HYSTA(3) = 1.0;
      R.ICPRES = 1;
      R.CPC = 1.0;
      R.EPC = 2.0;
      R.RIFTWO = 30.0;
      R.RIFTWG = 50.0;
      R.RIFTWL = 40.0;
      auto& B = BLOCKSTATE;
      B.PORP.fill(0.2);
      const double sats[9][4] = {{0.3, 0.7, 0, 0},     {0.3, 0, 0.7, 0},   {0.3, 0, 0, 0.7},
                                 {0.3, 0.4, 0.3, 0},   {0.3, 0.4, 0, 0.3}, {0.3, 0, 0.3, 0.4},
                                 {0.3, 0.3, 0.2, 0.2}, {0, 0.5, 0.5, 0},   {1, 0, 0, 0}};
      const auto set = [&](double shift) {
        for (int n = 1; n <= 9; ++n) {
          const double* s = sats[n - 1];
          // Water and the last hydrocarbon phase trade `shift` where both are present.
          const int q = s[3] > 0 ? 4 : (s[2] > 0 ? 3 : 2);
          const double d = s[0] > 0 && s[0] < 1 ? shift : 0.0;
          saturations(n,
                      {s[0] + d, s[1] - (q == 2 ? d : 0), s[2] - (q == 3 ? d : 0), s[3] - (q == 4 ? d : 0)});
        }
      };
      set(0.0);
      open_unit(51, "TEST.RPM");
      OUTPUTCTL.IPRPERMG(1) = 4;
      OUTPUTCTL.IPRPERMPH(1) = 3;
      HYSTINIT();
      // A first call with the monitor rows: the formatted writer keeps the parsed row layout.
      OUTPUTCTL.NPRPERM = 1;
      if (model == 2) RELPERM_STONE2_HYST();
      if (model == 3) RELPERM_FM_HYST();
      if (model == 4) RELPERM_BURDINE_HYST();
      for (int NPRPERM : {0, 1}) {
        OUTPUTCTL.NPRPERM = NPRPERM;
        allocations = 0;
        counting = true;
        for (double shift : {0.0, 0.1, -0.1, 0.05}) {
          set(shift);
          if (model == 2) RELPERM_STONE2_HYST();
          if (model == 3) RELPERM_FM_HYST();
          if (model == 4) RELPERM_BURDINE_HYST();
        }
        counting = false;
        EXPECT_EQ(allocations, 0) << "NPRPERM " << NPRPERM;
      }
      EXPECT_GT(B.RELPRM(4, 2), 0.0);  // the calls did run
      // With the Larsen-Skauge water rule the gas rule's turning saturation is the water rule's last
      // gas saturation, so only the Carlson water leaves the gas path its reversals.
      if (digits == 113) {
        EXPECT_NE(R.HYSTLABEL(4), FixedString<20>());
      }
    }
  }
}

TEST_F(RelpermCall, JerauldModelAllocatesNothing) {
  // Four phase slots, the gas history on, the monitor rows on after a first call.
  test::TempDir dir;
  test::ChangeDir cd(dir.path);
  grid(3, 1, 1, 4);
  auto& R = RELPERM;
  jerauld_set();
  R.IHYST = 1;
  R.IHYSTPH(3) = 1;
  for (int n = 1; n <= 3; ++n) R.CLAND(n, 3) = 3.0;
  saturations(1, {0.3, 0.3, 0.2, 0.2});
  saturations(2, {0.4, 0.6, 0.0, 0.0});
  saturations(3, {0.3, 0.0, 0.7, 0.0});
  open_unit(51, "TEST.RPM");
  OUTPUTCTL.NPRPERM = 1;
  OUTPUTCTL.IPRPERMG(1) = 1;
  OUTPUTCTL.IPRPERMPH(1) = 2;
  RELPERM_JERAULD();
  allocations = 0;
  counting = true;
  for (double Sg : {0.1, 0.3, 0.25}) {
    BLOCKSTATE.SAT(1, 3) = Sg;
    RELPERM_JERAULD();
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(BLOCKSTATE.RELPRM(1, 2), 0.0);  // the calls did run
}

TEST_F(RelpermCall, Qvkr3pModelAllocatesNothing) {
  // Three blocks of states 123, 12 and 13; digits 4 2 3 and 0 0 0, ICAP 0 and 2 (trapping numbers and
  // the blended sets), capillary pressure on, the monitor rows on after a first call; the gas moves
  // down and up so that the paths reverse.
  for (int digits : {423, 0}) {
    for (int ICAP : {0, 2}) {
      SCOPED_TRACE("digits " + std::to_string(digits) + ", ICAP " + std::to_string(ICAP));
      test::TempDir dir;
      test::ChangeDir cd(dir.path);
      grid(3, 1, 1, 3);
      auto& R = RELPERM;
      R.IPERM = 7;
      R.ICAP = ICAP;
      R.ICPRES = 1;
      R.CPC = 1.0;
      R.EPC = 2.0;
      R.RIFTWO = 30.0;
      R.RIFTWG = 50.0;
      R.IHYSTPH(1) = digits / 100;
      R.IHYSTPH(2) = digits / 10 % 10;
      R.IHYSTPH(3) = digits % 10;
      R.SC(1) = 0.1;
      R.SC(2) = 0.05;
      R.SC(3) = 0.02;
      R.HYSTA.fill(1.0);
      R.SATTOLHYST = 0.001;
      R.T11 = R.T2 = R.T31 = 1.0e4;
      R.T12 = R.TAU2 = R.T32 = 0.5;
      R.SRW2P.fill(0.15);
      R.SRC2P.fill(0.05);
      R.PRW2P.fill(0.6);
      R.PRC2P.fill(0.9);
      R.C1W2P.fill(2.0);
      R.C1C2P.fill(1.2);
      R.C2W2P.fill(0.5);
      BLOCKSTATE.PORP.fill(0.2);
      const auto set = [&](double Sg) {
        saturations(1, {0.3, 0.7 - Sg, Sg});
        saturations(2, {0.4, 0.6, 0.0});
        saturations(3, {1.0 - Sg, 0.0, Sg});
      };
      set(0.3);
      open_unit(51, "TEST.RPM");
      OUTPUTCTL.IPRPERMG(1) = 1;
      OUTPUTCTL.IPRPERMPH(1) = 3;
      R.IHYST = digits != 0 ? 1 : 0;
      if (R.IHYST != 0) HYSTINIT();
      OUTPUTCTL.NPRPERM = 1;
      RELPERM_QVKR3P();
      allocations = 0;
      counting = true;
      for (double Sg : {0.2, 0.35, 0.25}) {
        set(Sg);
        RELPERM_QVKR3P();
      }
      counting = false;
      EXPECT_EQ(allocations, 0);
      EXPECT_GT(BLOCKSTATE.RELPRM(1, 2), 0.0);  // the calls did run
      EXPECT_LT(BLOCKSTATE.PCAP(2, 1), 0.0);
    }
  }
}

TEST(RelpermUnstrCall, AllocatesNothing) {
  // Every model on a mixed mesh of triangles and squares, gradients, tensions and capillary pressure.
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::set_up_mesh_grid(test::mixed(test::quad_mesh(3, 3, 30, 30)), {}, 100, 80, 5, 5);
  GRID.IGEOM = 20;
  COMPONENTS.NP = 3;
  COMPONENTS.NC = 2;
  COMPONENTS.PARACH(1) = 70.0;
  COMPONENTS.PARACH(2) = 300.0;
  test::RockFluidTest::low_number_set();
  for (int e = 1; e <= UGRID.NOE; ++e) BLOCKSTATE.PORP(e) = 0.2;
  auto& R = RELPERM;
  // The high-number set equal to the low one.
  for (auto [w, c] : {std::pair{&R.S1RW, &R.S1RC},
                      {&R.S2RW1, &R.S2RC1},
                      {&R.S2RW2, &R.S2RC2},
                      {&R.S3RW, &R.S3RC},
                      {&R.P1RW, &R.P1RC},
                      {&R.P2RW, &R.P2RC},
                      {&R.P3RW, &R.P3RC},
                      {&R.E1W, &R.E1C},
                      {&R.E2W1, &R.E2C1},
                      {&R.E2W2, &R.E2C2},
                      {&R.E3W, &R.E3C}})
    for (int v = 1; v <= UGRID.NOV; ++v) (*c)(v) = (*w)(v);
  R.ICAP = R.ICPRES = 1;
  R.CPC = 1.0, R.EPC = 2.0, R.RIFTWO = 30.0, R.RIFTWG = 50.0;
  for (int v = 1; v <= UGRID.NOV; ++v) {
    const int k = v % 3;
    test::RockFluidTest::saturations(v, k == 0   ? std::initializer_list<double>{0.4, 0.6}
                                        : k == 1 ? std::initializer_list<double>{0.4, 0.0, 0.6}
                                                 : std::initializer_list<double>{0.3, 0.4, 0.3});
    BLOCKSTATE.PRES(v) = 2000.0 + 3.0 * GRID.XGP(v);
    BLOCKSTATE.DENM(v, 2) = 0.5, BLOCKSTATE.XPH(v, 2, 1) = 0.3, BLOCKSTATE.XPH(v, 2, 2) = 0.7;
    BLOCKSTATE.DENM(v, 3) = 0.1, BLOCKSTATE.XPH(v, 3, 1) = 0.9, BLOCKSTATE.XPH(v, 3, 2) = 0.1;
  }
  for (int IPERM = 1; IPERM <= 5; ++IPERM) {
    R.IPERM = IPERM;
    RELPERM_UNSTR();
    allocations = 0;
    counting = true;
    RELPERM_UNSTR();
    counting = false;
    EXPECT_EQ(allocations, 0) << "IPERM " << IPERM;
    EXPECT_GT(BLOCKSTATE.RELPRM(3, 2), 0.0);  // the calls did run
    EXPECT_LT(BLOCKSTATE.PCAP(3, 1), 0.0);
  }
  test::fresh_process();
}

}  // namespace
}  // namespace mrx
