// The history records: each stored value from the state of the step, by the closed forms of the
// record (a small fixture whose sums and ratios are exact), the tracer concentrations by unit, the
// single-precision constants, and a full buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"
#include "support/allocation_counter.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

struct HistRecord : test::DeckTest {
  /// Two hydrocarbon components and water, two blocks, five wells: 1 a rate injector, 2 a producer of
  /// type -1 along z, 3 a producer of type -4 with a completion list, 4 a shut producer, 5 a pressure
  /// injector; NHSM history slots.
  void fixture(int nhsm = 3) {
    test::Limits L{2, 1, 4, 3, 2, 3, 5};
    L.nhsm = nhsm;
    test::allocate_fixture(L);
    test::grid(21, 2, 1, 1);
    auto& C = COMPONENTS;
    C.NP = 3;
    C.NC = 2;
    C.NC1 = 3;
    auto& B = BLOCKSTATE;
    B.PV(1) = 1.0;
    B.PV(2) = 3.0;
    B.PRES(1) = 1000.0;
    B.PRES(2) = 2000.0;
    auto& RC = RUNCONTROL;
    RC.TIME = 10.0;
    RC.DT = 2.0;
    RC.PVINJ = 0.5;
    RC.DTPV = 0.25;
    auto& BA = BALANCE;
    BA.CUMINJ(1) = 40.0;
    BA.CUMINJ(3) = 561.5;
    BA.CUMPRO(1) = 150.0;  // more than was in place: recovery 1
    BA.CUMPRO(2) = 25.0;
    BA.CUMPRO(3) = 112.3;
    BA.CUMORIG(1) = 100.0;
    BA.CUMORIG(2) = 100.0;
    BA.CUMPPH(1) = -30.0;
    BA.CUMPPH(2) = -80.0;
    BA.CUMPPH(3) = -9000.0;
    BA.CUMOILADJ = -60.0;
    ROCKFLUID.DENSWS = 2.0;
    OUTPUTCTL.CREF(1) = 2.0;
    OUTPUTCTL.CREF(2) = 0.5;
    auto& W = WELLS;
    W.NW = 5;
    const int type[5] = {1, -1, -4, 0, 2};
    for (int j = 1; j <= 5; ++j) {
      W.IWTYPE(j) = type[j - 1];
      W.IDIR(j) = 3;
      W.LZFIRST(j) = 1;
      W.LZLAST(j) = 0;
    }
    const double q[5][3] = {
        {10.0, 20.0, 5.0}, {-3.0, -1.0, -7.0}, {-1.0, 2.0, -2.0}, {-8.0, -8.0, -8.0}, {4.0, 6.0, 0.0}};
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 3; ++i) W.QWCOMP(j, i) = q[j - 1][i - 1];
    const double rates[5][3] = {
        {0, 0, 0}, {-100.0, -200.0, -5000.0}, {-50.0, -25.0, -1000.0}, {-7, -7, -7}, {0, 0, 0}};
    for (int j = 1; j <= 5; ++j)
      for (int p = 1; p <= 3; ++p) W.QWPH(j, p) = rates[j - 1][p - 1];
    W.GORW(2) = 2.0;
    W.GORW(3) = 0.0;  // a producer without gas still counts in the average
    W.GORW(4) = 9.0;  // shut: not a producer
    W.GORW(1) = 5.0;  // injector
    W.WORW(2) = 0.5;
    W.WORW(3) = 1.5;
    W.WORW(4) = 9.0;
    // Well 2 completed in layers 2 to 3, well 3 through a list of three completions.
    W.LZFIRST(2) = 2;
    W.LZLAST(2) = 3;
    W.IDIR(3) = 4;
    W.NWCOMPL(3) = 3;
    W.LZFIRST(3) = 2;
    W.LZLAST(3) = 4;
    for (int j = 1; j <= 5; ++j)
      for (int l = 1; l <= 4; ++l) W.PWCLEQ(j, l) = 1000.0 * j + l;
    alloc_completion_history();
  }
};

// One record of the fixture: every value by its closed form.
TEST_F(HistRecord, OneRecordOfTheStep) {
  fixture();
  HIST_RECORD();
  const auto& O = OUTPUTCTL;
  ASSERT_EQ(O.NHIST, 1);
  EXPECT_EQ(O.HTIME(1, 1), 10.0);
  EXPECT_EQ(O.HTIME(2, 1), 2.0);
  EXPECT_EQ(O.HTIME(3, 1), 0.5);
  EXPECT_EQ(O.HTIME(4, 1), 0.25);
  // Injection rates of the injectors of types 1, 2 and 4 at 379.69 SCF per mole in single precision.
  const double scf = double(float(379.69));
  EXPECT_EQ(scf, 379.69000244140625);
  EXPECT_EQ(O.HCINJR(1, 1), scf * 14.0);
  EXPECT_EQ(O.HCINJR(2, 1), scf * 26.0);
  EXPECT_EQ(O.HCUMINJ(1, 1), 40.0);
  EXPECT_EQ(O.HCUMPRO(2, 1), 25.0);
  // Recoveries: 150 of 100 is clamped to 1; 25 of 100.
  EXPECT_EQ(O.HCREC(1, 1), 1.0);
  EXPECT_EQ(O.HCREC(2, 1), 0.25);
  // Water in STB at 5.615 ft3/bbl in single precision: 561.5 moles / (5.615 x 2 moles/ft3).
  const double bbl = double(float(5.615));
  EXPECT_EQ(bbl, 5.614999771118164);
  EXPECT_EQ(O.HWCUMINJ(1), 561.5 * (1.0 / (bbl * 2.0)));
  EXPECT_EQ(O.HWCUMPRO(1), 112.3 * (1.0 / (bbl * 2.0)));
  // Ratios: the producers' ratios above 1e-10 over the two producers; the shut well and the injector
  // do not count.
  EXPECT_EQ(O.HGOR(1), 1.0);
  EXPECT_EQ(O.HWOR(1), 1.0);
  // Surface rates of the producers and the cumulative surface production.
  EXPECT_EQ(O.HRATEPH(1, 1), -150.0);
  EXPECT_EQ(O.HRATEPH(2, 1), -225.0);
  EXPECT_EQ(O.HRATEPH(3, 1), -6000.0);
  EXPECT_EQ(O.HCUMPPH(3, 1), -9000.0);
  // No oil in place: no oil recovery.
  EXPECT_EQ(O.HOILREC(1), 0.0);
  EXPECT_EQ(SOLVER.HOILRECA(1), 0.0);
  // Effluent: produced moles 3 + 1 of component 1 and 1 of component 2 (the positive rate of well 3 is
  // injection), fractions 0.8 and 0.2, over the reference concentrations (reciprocals 2 and 0.5).
  EXPECT_DOUBLE_EQ(O.HEFFL(1, 1), 1.6);
  EXPECT_DOUBLE_EQ(O.HEFFL(2, 1), 0.1);
  // Average pressure (1 x 1000 + 3 x 2000) / 4.
  EXPECT_EQ(O.HPAVG(1), 1750.0);
  // Completion pressures: layers 2 and 3 of well 2; slots 1 to 3 of the listed well 3.
  // Only the recorded completions have a slot: layers 2..3 of well 2 and the list 1..3 of well 3.
  EXPECT_EQ(O.HPWCL.values.extent(1), 5);
  EXPECT_EQ(O.HPWCL(2, 2, 1), 2002.0);
  EXPECT_EQ(O.HPWCL(2, 3, 1), 2003.0);
  EXPECT_EQ(O.HPWCL(3, 1, 1), 3001.0);
  EXPECT_EQ(O.HPWCL(3, 3, 1), 3003.0);
  // Producer rates: type -1 negated, type -4 as the rate routines signed it, a shut well none.
  EXPECT_EQ(O.HWRATEPH(2, 1, 1), 100.0);
  EXPECT_EQ(O.HWRATEPH(2, 3, 1), 5000.0);
  EXPECT_EQ(O.HWRATEPH(3, 1, 1), -50.0);
  EXPECT_EQ(O.HWRATEPH(4, 1, 1), 0.0);
  EXPECT_EQ(O.HWRATEPH(1, 1, 1), 0.0);
}

TEST_F(HistRecord, OilRecoveriesAndNoProducer) {
  fixture();
  BALANCE.OOIP = 400.0;
  for (int j : {2, 3}) WELLS.IWTYPE(j) = 0;
  HIST_RECORD();
  const auto& O = OUTPUTCTL;
  EXPECT_EQ(O.HOILREC(1), 0.2);
  EXPECT_EQ(SOLVER.HOILRECA(1), 0.15);
  // No producer: no ratios, rates or effluent.
  EXPECT_EQ(O.HGOR(1), 0.0);
  EXPECT_EQ(O.HWOR(1), 0.0);
  EXPECT_EQ(O.HRATEPH(1, 1), 0.0);
  EXPECT_EQ(O.HEFFL(1, 1), 0.0);
  EXPECT_EQ(O.HEFFL(2, 1), 0.0);
}

// Produced tracer concentrations by unit: ppm by mass of the surface phase, per litre, per cm3; only
// phases whose rate is below -1e-10; the water density at standard pressure goes to DENMASW.
TEST_F(HistRecord, TracerConcentrationsByUnit) {
  fixture();
  auto& T = TRACERS;
  T.IFLAGT = 1;
  T.NCTR = 3;
  for (int k = 1; k <= 3; ++k) {
    T.IUNIT(k) = k;
    T.TRCUMI(k) = 10.0 * k;
    T.TRPROD1(2, k) = -0.5 * k;
    T.TRPROD2(2, k) = -0.25 * k;
    T.TRPROD3(2, k) = -2.0 * k;
  }
  T.TRCUMP(1) = 5e-11;  // below 1e-10: none
  T.TRCUMP(2) = 3.0;
  T.DENMASW(2, 2) = 50.0;
  T.DENMASW(2, 3) = 0.05;
  WELLS.QWPH(2, 2) = 0.0;  // no oil from well 2 this step
  auto& RF = ROCKFLUID;
  RF.MW = 18.0;
  RF.PSTD = 14.7;
  RF.PW = 14.7 + 1000.0;
  RF.CW = 1e-6;
  const auto& K = CONSTANTS;
  HIST_RECORD();
  const auto& O = OUTPUTCTL;
  EXPECT_EQ(O.HTRCUMP(1, 1), 0.0);
  EXPECT_EQ(O.HTRCUMP(2, 1), 3.0);
  EXPECT_EQ(O.HTRCUMI(3, 1), 30.0);
  const double rho_w = 2.0 * 18.0 * (1.0 + (14.7 - (14.7 + 1000.0)) * 1e-6);
  EXPECT_EQ(T.DENMASW(2, 1), rho_w);
  const double qw = -100.0 * K.FT3PERBBL, qg = -5000.0;
  EXPECT_DOUBLE_EQ(O.HTRCONC1(2, 1, 1), 1e6 * 0.5 / (-qw * rho_w));
  EXPECT_DOUBLE_EQ(O.HTRCONC1(2, 2, 1), 1.0 / (-qw * K.LITPERFT3));
  EXPECT_DOUBLE_EQ(O.HTRCONC1(2, 3, 1), 1.5 / (-qw * K.CM3PERFT3));
  EXPECT_DOUBLE_EQ(O.HTRCONC3(2, 1, 1), 1e6 * 2.0 / (-qg * 0.05));
  EXPECT_DOUBLE_EQ(O.HTRCONC3(2, 2, 1), 4.0 / (-qg * K.LITPERFT3));
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(O.HTRCONC2(2, k, 1), 0.0) << k;
  // Producer 3 has no tracer rates: 0; injectors none.
  EXPECT_EQ(O.HTRCONC1(3, 1, 1), 0.0);
  EXPECT_EQ(T.DENMASW(1, 1), 0.0);
}

// A full buffer keeps its records, warns once on the echo file and the console, and the run goes on;
// no record allocates.
TEST_F(HistRecord, FullBufferKeepsItsRecordsAndWarnsOnce) {
  fixture(2);
  open_unit(2, "TEST.ECH");
  counting = true;
  HIST_RECORD();
  RUNCONTROL.TIME = 12.0;
  HIST_RECORD();
  counting = false;
  EXPECT_EQ(allocations, 0);
  RUNCONTROL.TIME = 14.0;
  testing::internal::CaptureStdout();
  HIST_RECORD();
  RUNCONTROL.TIME = 16.0;
  HIST_RECORD();
  const std::string console = testing::internal::GetCapturedStdout();
  const auto& O = OUTPUTCTL;
  EXPECT_EQ(O.NHIST, 2);
  EXPECT_EQ(O.HTIME(1, 2), 12.0);
  const std::vector<std::string> warning = {
      " ***** WARNING *****",
      " THE HISTORY TABLES ARE FULL (NHSM = 2 RECORDS): NO FURTHER HISTORY RECORD IS KEPT FROM TIME = "
      "0.140000E+02 DAYS ON"};
  EXPECT_EQ(echo(), warning);
  EXPECT_EQ(console, warning[0] + "\n" + warning[1] + "\n");
}

}  // namespace
}  // namespace mrx
