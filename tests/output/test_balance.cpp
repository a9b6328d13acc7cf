// The balance set-up at start-up (moles in place, tolerances), the oil and gas in place against an
// independent Peng-Robinson flash at standard conditions (tests/phase/pr_reference.hpp), the dissolved
// oil and gas with the in-place table, and the molar balance report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"
#include "phase/pr_reference.hpp"

namespace mrx {
namespace {

using test::Lines;
using test::Vec;

struct Balance : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
};

/// Four blocks of 100 ft3, three phases, two components: block n holds water at 0.25 saturation and
/// 3 lb-mole/ft3, oil at 0.5 and 0.5, gas at 0.25 and 0.2, of overall composition (0.4, 0.6); block 4
/// holds water only. The accumulators start with stale values.
void moles_fixture() {
  test::allocate_fixture({4, 1, 1, 3, 2, 1, 1});
  test::grid(11, 4, 1, 1);
  auto& C = COMPONENTS;
  C.NP = 3;
  C.NC = 2;
  C.NC1 = 3;
  auto& B = BLOCKSTATE;
  const double sat[3] = {0.25, 0.5, 0.25}, den[3] = {3.0, 0.5, 0.2};
  for (int n = 1; n <= 4; ++n) {
    B.PV(n) = 100.0;
    for (int p = 1; p <= 3; ++p) {
      B.SAT(n, p) = n == 4 ? (p == 1 ? 1.0 : 0.0) : sat[p - 1];
      B.DENM(n, p) = den[p - 1];
    }
    B.OMFR(n, 1) = 0.4;
    B.OMFR(n, 2) = 0.6;
    B.BMOLES(n) = 99.0;
  }
  auto& BA = BALANCE;
  for (int k = 1; k <= 3; ++k) BA.CUMINJ(k) = BA.CUMPRO(k) = BA.CUMNETP(k) = BA.CUMORIG(k) = 7.0;
  for (int p = 1; p <= 3; ++p) BA.CUMPPH(p) = -7.0;
}

TEST_F(Balance, NewStartSetsTheMolesInPlaceAndTheTolerances) {
  moles_fixture();
  RUNCONTROL.ISTART = 1;
  INIT_BALANCE();
  const auto& B = BLOCKSTATE;
  const auto& BA = BALANCE;
  // Per hydrocarbon block: oil 0.5 x 0.5 x 100 = 25 and gas 0.25 x 0.2 x 100 = 5 lb-moles, so 30 of
  // hydrocarbon, 12 and 18 of the components; water 0.25 x 3 x 100 = 75 (block 4: 300).
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const double hc = n == 4 ? 0.0 : 30.0, water = n == 4 ? 300.0 : 75.0;
    EXPECT_DOUBLE_EQ(B.PMOLES(n, 1), water);
    EXPECT_DOUBLE_EQ(B.TNK(n, 1), 0.4 * hc);
    EXPECT_DOUBLE_EQ(B.TNK(n, 2), 0.6 * hc);
    EXPECT_DOUBLE_EQ(B.TNK(n, 3), water);
    EXPECT_DOUBLE_EQ(B.BMOLES(n), hc + water);
  }
  const double orig[3] = {36.0, 54.0, 525.0};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(BA.CUMORIG(k), orig[k - 1]);
    EXPECT_EQ(BA.CUMINPL(k), BA.CUMORIG(k));
    EXPECT_EQ(BA.CUMINJ(k), 0.0);
    EXPECT_EQ(BA.CUMPRO(k), 0.0);
    EXPECT_EQ(BA.CUMNETP(k), 0.0);
    // One thousandth (single precision) of the moles in place, shared over the blocks.
    EXPECT_EQ(COMPONENTS.TNKTOL(k), orig[k - 1] * (0.0010000000474974513 / 4));
  }
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(BA.CUMPPH(p), 0.0);
}

TEST_F(Balance, TwoPhasesCountTheOilAndTheWater) {
  moles_fixture();
  COMPONENTS.NP = 2;
  RUNCONTROL.ISTART = 1;
  INIT_BALANCE();
  EXPECT_DOUBLE_EQ(BLOCKSTATE.BMOLES(1), 25.0 + 75.0);
  EXPECT_DOUBLE_EQ(BALANCE.CUMORIG(1), 3 * 0.4 * 25.0);
}

TEST_F(Balance, RestartOnlyRecomputesTheTolerances) {
  moles_fixture();
  RUNCONTROL.ISTART = 2;
  for (int k = 1; k <= 3; ++k) BALANCE.CUMORIG(k) = 2000.0;
  INIT_BALANCE();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(BALANCE.CUMORIG(k), 2000.0);
    EXPECT_EQ(BALANCE.CUMINJ(k), 7.0);
    EXPECT_NEAR(COMPONENTS.TNKTOL(k), 0.50000002375, 1e-11);
  }
  EXPECT_EQ(BLOCKSTATE.BMOLES(1), 99.0);
  EXPECT_EQ(BLOCKSTATE.TNK(1, 1), 0.0);
}

// ---------------------------------------------------------------------------------------------------
// Oil and gas in place.

constexpr double TSTDR = 520.0;  // 60 F
constexpr double PSTD = 14.7;
const std::vector<test::Comp> COMPS = {test::C1, test::NC4, test::NC10};
const std::vector<Vec> KIJ = {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}};

/// The fluid in nb blocks, its standard-condition tables loaded; returns the standard fluid.
test::PrFluidK load_in_place(int nb) {
  const test::PrFluidK res(COMPS, KIJ, 619.67);
  const test::PrFluidK std_t(COMPS, KIJ, TSTDR);
  test::load_fluid(res, nb, 3);
  test::load_standard_conditions(std_t, PSTD, TSTDR);
  BLOCKSTATE.TNK.allocate(nb, 4);
  BLOCKSTATE.IPHASE.allocate(nb, 4);
  BALANCE.CUMORIG.allocate(4);
  AQUEOUS.AQDISS.allocate(nb);
  open_unit(2, "TEST.ECH");
  return std_t;
}

/// Standard volumes [ft3] of the oil and gas of n moles of composition z, by the independent split.
struct Volumes {
  double oil, gas;
};
Volumes standard_volumes(const test::PrFluidK& f, const Vec& z, double n, double rt_volume) {
  const test::Split s = test::reference_split(f, z, PSTD, test::wilson(f, PSTD));
  double zx = 0.0, zy = 0.0;
  f.ln_phi(s.x, PSTD, &zx);
  f.ln_phi(s.y, PSTD, &zy);
  return {(1.0 - s.V) * n * rt_volume * zx / PSTD, s.V * n * rt_volume * zy / PSTD};
}

const Vec FEED1{0.5, 0.2, 0.3}, FEED2{0.3, 0.3, 0.4};

TEST_F(Balance, OilAndGasInPlaceAreTheStandardVolumesOfEveryBlock) {
  const test::PrFluidK f = load_in_place(2);
  auto& B = BLOCKSTATE;
  const double moles[2] = {10.0, 25.0};
  const Vec* feed[2] = {&FEED1, &FEED2};
  for (int n = 1; n <= 2; ++n)
    for (int k = 1; k <= 3; ++k) {
      B.OMFR(n, k) = (*feed[n - 1])[std::size_t(k - 1)];
      B.TNK(n, k) = moles[n - 1] * B.OMFR(n, k);
    }
  B.TNK(1, 4) = 1000.0;  // water is not counted
  const double RT = ROCKFLUID.RT = 10.732 * 619.67;
  INIT_OIP();
  const double rt = sp(10.732) * TSTDR;
  double oil = 0.0, gas = 0.0;
  for (int n = 0; n < 2; ++n) {
    const Volumes v = standard_volumes(f, *feed[n], moles[n], rt);
    ASSERT_GT(v.oil, 0.0);
    ASSERT_GT(v.gas, 0.0);
    oil += v.oil;
    gas += v.gas;
  }
  // Cubic feet to barrels (1 / 5.6146) and to thousands of cubic feet.
  EXPECT_NEAR(BALANCE.OOIP, oil * 0.17810708284378052, 1e-6 * BALANCE.OOIP);
  EXPECT_NEAR(BALANCE.OGIP, gas * 0.0010000000474974513, 1e-6 * BALANCE.OGIP);
  // The flash temperature is the reservoir's again and the stream slot is clear.
  EXPECT_EQ(EOSOPTS.RTFL, RT);
  for (int p = 2; p <= 3; ++p) {
    EXPECT_EQ(WELLS.PHMFRW(1, p), 0.0);
    EXPECT_EQ(WELLS.ZFACTW(1, p), 0.0);
    EXPECT_EQ(WELLS.XWELL(1, p, 1), 0.0);
  }
}

/// Reads the nine values of the in-place table (three rows of 3G15.6 after 30 columns of label).
std::vector<double> in_place_values(const Lines& echo) {
  std::vector<double> v;
  for (std::size_t r = echo.size() - 3; r < echo.size(); ++r)
    for (int c = 0; c < 3; ++c) v.push_back(std::stod(echo[r].substr(std::size_t(30 + 15 * c), 15)));
  return v;
}

TEST_F(Balance, DissolvedOilAndGasAreAddedAtANewStartAndReported) {
  for (int start : {1, 2}) {
    SCOPED_TRACE(start);
    test::fresh_process();
    const test::PrFluidK f = load_in_place(4);
    open_unit(2, "ECH" + std::to_string(start));
    auto& B = BLOCKSTATE;
    RUNCONTROL.ISTART = start;
    ROCKFLUID.RT = 10.732 * 619.67;
    // Block 1 holds oil, block 2 gas, block 3 neither, block 4 oil without a dissolved component.
    const int oil[4] = {-1, 0, 0, -1}, gas[4] = {0, -1, 0, 0};
    const Vec* feed[2] = {&FEED1, &FEED2};
    const double dissolved[4] = {2.0, 3.0, 50.0, 0.0};
    for (int n = 1; n <= 4; ++n) {
      B.IPHASE(n, 2) = oil[n - 1];
      B.IPHASE(n, 3) = gas[n - 1];
      AQUEOUS.AQDISS(n) = dissolved[n - 1];
      for (int k = 1; k <= 3; ++k)
        B.XPH(n, 1, k) = n <= 3 ? 0.02 * (*feed[(n - 1) % 2])[std::size_t(k - 1)] : 0.0;
    }
    BALANCE.CUMORIG(1) = 600.0;
    BALANCE.CUMORIG(2) = 400.0;
    BALANCE.CUMORIG(3) = 500.0;
    BALANCE.CUMORIG(4) = 9999.0;
    BALANCE.OOIP = 80.0;
    BALANCE.OGIP = 30.0;
    PRINT_OOIP();
    // The aqueous fractions normalised and flashed; volumes with R T = (TFSTD + 459.67) x 10.732.
    const double rts = (60.0 + sp(459.67)) * sp(10.732);
    const Volumes v1 = standard_volumes(f, FEED1, 2.0, rts), v2 = standard_volumes(f, FEED2, 3.0, rts);
    const double dissolved_oil = (v1.oil + v2.oil) * 0.17810708284378052;
    const double dissolved_gas = (v1.gas + v2.gas) * 0.0010000000474974513;
    const double ooip = start == 1 ? 80.0 + dissolved_oil : 80.0,
                 ogip = start == 1 ? 30.0 + dissolved_gas : 30.0;
    EXPECT_NEAR(BALANCE.OOIP, ooip, 1e-6 * ooip);
    EXPECT_NEAR(BALANCE.OGIP, ogip, 1e-6 * ogip);
    const std::vector<double> got = in_place_values(test::written(2));
    const double expect[9] = {1500.0, 5.0,           5.0 / 1505.0 * 100,
                              ooip,   dissolved_oil, dissolved_oil / ooip * 100,
                              ogip,   dissolved_gas, dissolved_gas / ogip * 100};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[std::size_t(i)], expect[i], 1e-5 * std::abs(expect[i])) << i;
  }
}

TEST_F(Balance, InPlaceTableWithNothingDissolved) {
  load_in_place(2);
  BALANCE.CUMORIG(1) = 1234.5;
  BALANCE.CUMORIG(2) = 250.25;
  BALANCE.OOIP = 5.0e6;
  BALANCE.OGIP = 2.5e4;
  RUNCONTROL.ISTART = 1;
  PRINT_OOIP();
  test::expect_lines(test::written(2), test::oracle("ooip_nothing_dissolved"));
  EXPECT_EQ(BALANCE.OOIP, 5.0e6);

  // Nothing in place at all: every share is 0.
  test::fresh_process();
  load_in_place(2);
  open_unit(2, "EMPTY.ECH");
  PRINT_OOIP();
  for (double v : in_place_values(test::written(2))) EXPECT_EQ(v, 0.0);
}

// ---------------------------------------------------------------------------------------------------
// Molar balance.

/// Three components and water: CO2 gains 0.004 lb-mole over its balance, C1 (none at the start)
/// 0.0002, C3 0.5, water 0.125; the blocks' volume errors are 0.5 ft3 (0.5 %), 0.25, 3 (no pore
/// volume) and 1.
void load_molar_balance() {
  test::allocate_fixture({4, 1, 1, 3, 3, 1, 1});
  test::grid(11, 4, 1, 1);
  auto& C = COMPONENTS;
  C.NC = 3;
  C.NC1 = 4;
  C.NP = 3;
  test::component_name(1, "  CO2");
  test::component_name(2, "  C1");
  test::component_name(3, "  C10");
  auto& BA = BALANCE;
  const double inj[4] = {500.0, 12.5, 0.0, 1000.0}, pro[4] = {100.0, 2.5, 350.0, 400.0};
  const double orig[4] = {1000.0, 0.0, 5000.0, 20000.0}, inpl[4] = {1400.004, 10.0002, 4650.5, 20600.125};
  for (int k = 1; k <= 4; ++k) {
    BA.CUMINJ(k) = inj[k - 1];
    BA.CUMPRO(k) = pro[k - 1];
    BA.CUMNETP(k) = pro[k - 1] - inj[k - 1];
    BA.CUMORIG(k) = orig[k - 1];
    BA.CUMINPL(k) = inpl[k - 1];
  }
  const double vt[4] = {100.5, 200.0, 3.0, 400.0}, pv[4] = {100.0, 200.25, 0.0, 399.0};
  for (int n = 1; n <= 4; ++n) {
    BLOCKSTATE.VT(n) = vt[n - 1];
    BLOCKSTATE.PV(n) = pv[n - 1];
  }
  CONSTANTS.EPS10 = 1e-10;
}

/// The percent error (the last ten columns) of the rows of a molar-balance report.
double printed_error(const Lines& lines, std::size_t row) {
  return std::stod(lines[row].substr(lines[row].size() - 10));
}

TEST_F(Balance, MolarBalanceReport) {
  load_molar_balance();
  open_unit(8, "TEST.TAB");
  PRINT_MOLBAL();
  const Lines lines = test::written(8);
  test::expect_lines(lines, test::oracle("molbal"));
  // The errors: CO2 (-400 + 1400.004 - 1000) / 1000 = 0.0004 %; C1 was not in place, so its error is
  // the difference in moles, -10 + 10.0002 = 0.0002; water 600.125 - 600 over 20000 = 0.000625 %.
  ASSERT_EQ(lines.size(), 16u);
  const double errors[3] = {4e-4, 2e-4, 6.25e-4};
  const std::size_t rows[3] = {6, 7, 11};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(printed_error(lines, rows[i]), errors[i], 1e-7) << i;
  // The largest errors come from different blocks (3 ft3 in block 3, 0.5 % in block 1); the block
  // without pore volume has no percentage.
  EXPECT_EQ(BLOCKSTATE.BWORK2(3), 0.0);
  EXPECT_NE(lines[14].find("0.3000000000E+01"), std::string::npos);
  EXPECT_NE(lines[15].find("0.5000000000E+00"), std::string::npos);
}

TEST_F(Balance, MolarBalanceBooksTheMolesOfTheComponentUpdate) {
  // The moles the floor and the clip of the component update added are no error of the run: with
  // them booked, what each row shows is only what remains unexplained.
  load_molar_balance();
  auto& BA = BALANCE;
  BA.floor_moles(1) = 0.003;  // CO2: 0.004 - 0.004 = 0
  BA.clip_moles(1) = 0.001;
  BA.clip_moles(2) = 5e-5;   // C1: 0.0002 - 0.00005 = 0.00015 lb-mole (nothing was in place)
  BA.floor_moles(3) = 0.4;   // C3: (0.5 - 0.4) / 5000 = 0.002 %
  BA.clip_moles(4) = 0.025;  // water: (0.125 - 0.025) / 20000 = 0.0005 %
  open_unit(8, "TEST.TAB");
  PRINT_MOLBAL();
  const Lines lines = test::written(8);
  ASSERT_EQ(lines.size(), 16u);
  // Total HC: (0.5042 - 0.40405) / 6000 = 0.0016692 %. G10.3 carries three digits.
  const struct {
    std::size_t row;
    double error;
  } ROWS[] = {{6, 0.0}, {7, 1.5e-4}, {8, 2e-3}, {10, 0.10015 / 60.0}, {11, 5e-4}};
  for (const auto& r : ROWS)
    EXPECT_NEAR(printed_error(lines, r.row), r.error, 5e-3 * r.error + 1e-12) << r.row;
}

}  // namespace
}  // namespace mrx
