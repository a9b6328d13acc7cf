// DERCVT: the volume derivatives of blocks with one, two and three hydrocarbon phases against central
// differences of the total fluid volume of the reference fluid brought back to equilibrium at each
// perturbed state; the linearised update (KI = 2) and its phase-mole derivatives; the assembly by block
// number; and the handling of Hessians that are not positive definite, set up directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/unit_numbers.hpp"
#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "pressure/pressure.hpp"
#include "volume_reference.hpp"

namespace mrx {
namespace {

using test::Phases;
using test::Vec;

constexpr double T160F = 619.67;  // R
const test::Water WATER;

Vec scaled(const Vec& v, double s) {
  Vec r(v);
  for (double& x : r) x *= s;
  return r;
}

/// Largest magnitude of a matrix of differences, the scale of its tolerance.
double largest(const std::vector<Vec>& m) {
  double s = 0.0;
  for (const Vec& row : m)
    for (double v : row) s = std::max(s, std::abs(v));
  return s;
}

/// DERCVT's work of the lists (the kept solutions, the rows of VBAR and DVTDP by list position, the
/// per-entry sums) filled with v before the call.
void fill_list_work(double v) {
  for (Array<double, 2>* a : {&SOLSV, &VBARL, &DVHCDN}) a->fill(v);
  for (Array<double, 1>* a : {&DVTDPL, &DVHCDP, &slot_dvdp}) a->fill(v);
}

/// What DERCVT leaves for the rest of the step: VBAR, DVTDP, the phase-mole derivatives and the
/// saturations' slopes of every block, the switches and counts it sets.
std::vector<double> dercvt_results() {
  std::vector<double> r;
  auto& B = BLOCKSTATE;
  for (const Array<double, 2>* a : {&B.VBAR, &DNDPA, &DNDPB, &B.dsat_dp})
    r.insert(r.end(), a->begin(), a->end());
  for (const Array<double, 3>* a : {&DNDNA, &DNDNB}) r.insert(r.end(), a->begin(), a->end());
  r.insert(r.end(), B.DVTDP.begin(), B.DVTDP.end());
  for (int v : {EOSOPTS.KI, RUNCONTROL.KIFLAG, RUNCONTROL.HALVE, FLASHCTL.NSPDCH}) r.push_back(v);
  return r;
}

/// dercvt_results() of `step` run with the list work filled with 0 and with NaN before DERCVT (two
/// results); `step` sets the state up from scratch, calls `before_dercvt` and then DERCVT.
template <class Step>
void expect_list_work_written_before_read(Step&& step) {
  std::vector<double> results[2];
  for (int i = 0; i < 2; ++i) {
    step([i] { fill_list_work(i == 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN()); });
    results[i] = dercvt_results();
  }
  EXPECT_EQ(test::bit_differences(results[0], results[1]).size(), 0u);
}

TEST(Dercvt, OneHydrocarbonPhaseBlocksAndWaterOnlyBlocks) {
  const test::PrFluidK f = test::example_fluid(T160F);
  const Vec oil = scaled(test::EXAMPLE_FEED, 80.0);
  const Vec gas = scaled({0.86, 0.07, 0.035, 0.018, 0.012, 0.005}, 30.0);
  for (double cw : {3.0e-6, 0.0}) {
    SCOPED_TRACE("CW " + std::to_string(cw));
    test::Water w = WATER;
    w.CW = cw;
    test::load_reference(f, 5, 3, w);
    const int NC1 = 7;
    // 1: oil and water at 3500 psia; 2: a gas alone in slot 3; 3: water alone; 4: nothing at all;
    // 5: less oil and less water at 4200 psia.
    test::set_block(f, 1, 3500.0, {2}, {oil}, 40.0, w);
    test::set_block(f, 2, 2500.0, {3}, {gas}, 0.0, w);
    test::set_block(f, 3, 3000.0, {}, {}, 60.0, w);
    test::set_block(f, 4, 3000.0, {}, {}, 0.0, w);
    test::set_block(f, 5, 4200.0, {2}, {scaled(oil, 0.5)}, 10.0, w);
    // Values of an earlier step.
    for (int n = 1; n <= 5; ++n) {
      BLOCKSTATE.DVTDP(n) = 9.0;
      for (int k = 1; k <= NC1; ++k) BLOCKSTATE.VBAR(n, k) = 9.0;
    }
    test::derivative_step();
    ASSERT_EQ(FLASHCTL.NBL2, 3);
    test::expect_volume_derivatives(1, test::volume_differences(f, {oil}, 0, 3500.0, 40.0, w), 1e-6);
    test::expect_volume_derivatives(2, test::volume_differences(f, {gas}, 0, 2500.0, 0.0, w), 1e-6);
    test::expect_volume_derivatives(5, test::volume_differences(f, {scaled(oil, 0.5)}, 0, 4200.0, 10.0, w),
                                    1e-6);
    // Water alone: dVw/dN = 1/rho_w and dVw/dP = -Nw DENSWS CW/rho_w^2 (rho_w = DENSWS (1 + CW (P - PW))),
    // exactly 0 with CW = 0.
    const double rho = w.density(3000.0);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.VBAR(3, NC1), 1.0 / rho);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.DVTDP(3), -60.0 * w.DENSWS * cw / (rho * rho));
    if (cw == 0.0) {
      EXPECT_EQ(BLOCKSTATE.DVTDP(3), 0.0);
    }
    // No phase: no derivatives; the water column keeps its earlier value.
    for (int k = 1; k < NC1; ++k) {
      EXPECT_EQ(BLOCKSTATE.VBAR(3, k), 0.0);
      EXPECT_EQ(BLOCKSTATE.VBAR(4, k), 0.0);
    }
    EXPECT_EQ(BLOCKSTATE.DVTDP(4), 0.0);
    EXPECT_EQ(BLOCKSTATE.VBAR(4, NC1), 9.0);
  }
}

/// The example fluid's two-phase split at 1500 psia in each pair of phase slots: block 2 oil in 2 and
/// gas in 3, block 3 oil in 2 and gas in 4, block 4 gas in 3 and oil in 4; block 1 holds oil alone, so
/// that the two-phase entries sit behind a one-phase one. The oil is the independent phase of every
/// pair (phase B is the gas, or phase 3 when there is no gas).
TEST(Dercvt, TwoPhaseBlocksOfTheExampleFluidInEveryPairOfSlots) {
  const test::PrFluidK f = test::example_fluid(T160F);
  const double P = 1500.0, Nw = 40.0;
  const test::Split s = test::reference_split(f, test::EXAMPLE_FEED, P, test::wilson(f, P));
  ASSERT_GT(s.V, 0.05);
  ASSERT_LT(s.V, 0.95);
  const Phases base = test::equilibrate(f, scaled(test::EXAMPLE_FEED, 100.0), P,
                                        {scaled(s.x, 100.0 * (1.0 - s.V)), scaled(s.y, 100.0 * s.V)}, 1);
  const test::BlockDerivs d = test::volume_differences(f, base, 1, P, Nw, WATER);
  const double dn_scale = largest(d.dndn[0]);
  double dp_scale = 0.0;
  for (double v : d.dndp[0]) dp_scale = std::max(dp_scale, std::abs(v));
  const int NC = 6;

  std::vector<double> by_ki[2];
  for (int ki : {0, 2}) {
    SCOPED_TRACE("KI " + std::to_string(ki));
    test::load_reference(f, 4, 4, WATER);
    EOSOPTS.KI = ki;
    RUNCONTROL.KIFLAG = 2;
    test::set_block(f, 1, 3500.0, {2}, {scaled(test::EXAMPLE_FEED, 50.0)}, 20.0, WATER);
    test::set_block(f, 2, P, {2, 3}, base, Nw, WATER);
    test::set_block(f, 3, P, {2, 4}, base, Nw, WATER);
    test::set_block(f, 4, P, {3, 4}, {base[1], base[0]}, Nw, WATER);
    test::derivative_step();
    ASSERT_EQ(FLASHCTL.NBL3, 3);
    for (int n = 2; n <= 4; ++n) test::expect_volume_derivatives(n, d, 1e-5);
    EXPECT_EQ(EOSOPTS.KI, ki);
    EXPECT_EQ(RUNCONTROL.KIFLAG, 2);
    EXPECT_EQ(RUNCONTROL.HALVE, 0);
    EXPECT_EQ(FLASHCTL.NSPDCH, 0);
    for (int n = 1; n <= 4; ++n) {
      for (int k = 1; k <= NC + 1; ++k) by_ki[ki / 2].push_back(BLOCKSTATE.VBAR(n, k));
      by_ki[ki / 2].push_back(BLOCKSTATE.DVTDP(n));
    }
    if (ki != 2) continue;
    // The moles of the oil per mole added and per psi; the gas takes the rest.
    for (int n = 2; n <= 4; ++n)
      for (int i = 1; i <= NC; ++i) {
        for (int m = 1; m <= NC; ++m) {
          EXPECT_NEAR(DNDNA(n, i, m), d.dndn[0][i - 1][m - 1], 1e-5 * dn_scale) << n << " " << i << " " << m;
          EXPECT_NEAR(DNDNA(n, i, m) + DNDNB(n, i, m), i == m ? 1.0 : 0.0, 1e-15);
        }
        EXPECT_NEAR(DNDPA(n, i), d.dndp[0][i - 1], 1e-5 * dp_scale) << n << " " << i;
        EXPECT_EQ(DNDPA(n, i) + DNDPB(n, i), 0.0);
      }
    // The one-phase block carries none.
    for (int i = 1; i <= NC; ++i) {
      EXPECT_EQ(DNDPA(1, i), 0.0);
      for (int m = 1; m <= NC; ++m) EXPECT_EQ(DNDNB(1, i, m), 0.0);
    }
  }
  // The one solve per block and the NC + 1 solves of the linearised update agree to rounding.
  ASSERT_EQ(by_ki[0].size(), by_ki[1].size());
  for (std::size_t e = 0; e < by_ki[0].size(); ++e)
    EXPECT_NEAR(by_ki[0][e], by_ki[1][e], 1e-12 * std::abs(by_ki[0][e])) << e;
}

/// Methane, carbon dioxide and hydrogen sulphide at 378.9 R (the mixture of R. Huron, G.-N. Dufour and
/// J. Vidal, Fluid Phase Equilib. 1 (1977/78) 247), which splits into three hydrocarbon phases at
/// 830 psia.
struct ThreeComponentGrid : ::testing::Test {
  const test::PrFluidK f{
      {test::C1, test::CO2, test::H2S}, {{0, 0.1, 0.08}, {0.1, 0, 0.1}, {0.08, 0.1, 0}}, 378.9};
  const Vec z{0.4989, 0.0988, 0.4023};
  Phases three, two;  // 100 lb-mole split into three phases at 830 psia, into two at 850 psia

  void SetUp() override {
    // The three-phase split as the block flash finds it, brought to equilibrium to rounding.
    test::load_reference(f, 1, 4, WATER);
    auto& B = BLOCKSTATE;
    B.PRES(1) = 830.0;
    B.IFLASH(1) = 1;
    B.NPHBLK(1) = 2;
    for (int i = 1; i <= 3; ++i) B.OMFR(1, i) = z[i - 1];
    FLASH(0);
    ASSERT_EQ(B.NPHBLK(1), 4);
    for (int p = 2; p <= 4; ++p) {
      Vec n(3);
      for (int i = 1; i <= 3; ++i) n[i - 1] = 100.0 * B.PHMFR(1, p) * B.XPH(1, p, i);
      three.push_back(n);
    }
    three = test::equilibrate(f, scaled(z, 100.0), 830.0, three, 1);
    const test::Split s = test::reference_split(f, z, 850.0, test::wilson(f, 850.0));
    ASSERT_GT(s.V, 0.01);
    ASSERT_LT(s.V, 0.99);
    two = {scaled(s.x, 100.0 * (1.0 - s.V)), scaled(s.y, 100.0 * s.V)};
  }
};

TEST_F(ThreeComponentGrid, ThreePhaseBlocksAmongTheOtherListsOverTwoSteps) {
  const Phases small = {scaled(three[0], 0.4), scaled(three[1], 0.4), scaled(three[2], 0.4)};
  const Vec one = scaled(z, 50.0);
  const test::BlockDerivs d3 = test::volume_differences(f, three, 1, 830.0, 30.0, WATER);
  const test::BlockDerivs d3s = test::volume_differences(f, small, 1, 830.0, 5.0, WATER);
  const test::BlockDerivs d2 = test::volume_differences(f, two, 1, 850.0, 0.0, WATER);
  const test::BlockDerivs d1 = test::volume_differences(f, {one}, 0, 2000.0, 12.0, WATER);
  const test::BlockDerivs d1n = test::volume_differences(f, {one}, 0, 2000.0, 0.0, WATER);
  const double rho = WATER.density(900.0);

  for (int ki : {0, 2}) {
    SCOPED_TRACE("KI " + std::to_string(ki));
    test::load_reference(f, 5, 4, WATER);
    EOSOPTS.KI = ki;
    // Step 1: three phases in blocks 1 and 4 (not consecutive), one in block 2, two in block 3 without
    // water, water alone in block 5.
    test::set_block(f, 1, 830.0, {2, 3, 4}, three, 30.0, WATER);
    test::set_block(f, 2, 2000.0, {2}, {one}, 12.0, WATER);
    test::set_block(f, 3, 850.0, {2, 3}, two, 0.0, WATER);
    test::set_block(f, 4, 830.0, {2, 3, 4}, small, 5.0, WATER);
    test::set_block(f, 5, 900.0, {}, {}, 25.0, WATER);
    test::derivative_step();
    ASSERT_EQ(FLASHCTL.NBL2, 1);
    ASSERT_EQ(FLASHCTL.NBL3, 1);
    ASSERT_EQ(FLASHCTL.NBL4, 2);
    test::expect_volume_derivatives(1, d3, 1e-5);
    test::expect_volume_derivatives(2, d1, 1e-6);
    test::expect_volume_derivatives(3, d2, 1e-5);
    test::expect_volume_derivatives(4, d3s, 1e-5);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.DVTDP(5), -25.0 * WATER.DENSWS * WATER.CW / (rho * rho));
    EXPECT_DOUBLE_EQ(BLOCKSTATE.VBAR(5, 4), 1.0 / rho);
    EXPECT_EQ(EOSOPTS.KI, ki);
    EXPECT_EQ(FLASHCTL.NSPDCH, 0);
    if (ki == 2) {
      // Phase 2 is A and phase 4 is B of the three-phase blocks; phase 3 takes the rest.
      auto expect_phase_moles = [](int n, const test::BlockDerivs& d) {
        const double sn = std::max(largest(d.dndn[0]), largest(d.dndn[2]));
        const double sp_scale = largest(d.dndp);
        for (int i = 1; i <= 3; ++i) {
          for (int m = 1; m <= 3; ++m) {
            EXPECT_NEAR(DNDNA(n, i, m), d.dndn[0][i - 1][m - 1], 1e-5 * sn) << n << " " << i << " " << m;
            EXPECT_NEAR(DNDNB(n, i, m), d.dndn[2][i - 1][m - 1], 1e-5 * sn) << n << " " << i << " " << m;
          }
          EXPECT_NEAR(DNDPA(n, i), d.dndp[0][i - 1], 1e-5 * sp_scale) << n << " " << i;
          EXPECT_NEAR(DNDPB(n, i), d.dndp[2][i - 1], 1e-5 * sp_scale) << n << " " << i;
        }
      };
      expect_phase_moles(1, d3);
      expect_phase_moles(4, d3s);
      // The two-phase block: the moles of its phase in slot 2.
      const double sn = largest(d2.dndn[0]);
      for (int i = 1; i <= 3; ++i)
        for (int m = 1; m <= 3; ++m) EXPECT_NEAR(DNDNA(3, i, m), d2.dndn[0][i - 1][m - 1], 1e-5 * sn);
    }

    // Step 2 on the same storage: block 1 now holds one phase without water and block 2 three; the
    // others as they were.
    test::set_block(f, 1, 2000.0, {2}, {one}, 0.0, WATER);
    test::set_block(f, 2, 830.0, {2, 3, 4}, three, 30.0, WATER);
    test::derivative_step();
    test::expect_volume_derivatives(1, d1n, 1e-6);
    test::expect_volume_derivatives(2, d3, 1e-5);
    test::expect_volume_derivatives(3, d2, 1e-5);
    test::expect_volume_derivatives(4, d3s, 1e-5);
    EXPECT_EQ(BLOCKSTATE.VBAR(1, 4), 0.0);
  }
}

TEST_F(ThreeComponentGrid, ListWorkIsWrittenBeforeItIsRead) {
  // One, two and three hydrocarbon phases, water alone, with one solve per entry and with the
  // linearised update: the list work is not cleared before the call, and NaN there beforehand
  // changes no bit of what the call leaves.
  for (int ki : {0, 2}) {
    SCOPED_TRACE("KI " + std::to_string(ki));
    expect_list_work_written_before_read([&](auto&& before_dercvt) {
      test::load_reference(f, 5, 4, WATER);
      EOSOPTS.KI = ki;
      test::set_block(f, 1, 830.0, {2, 3, 4}, three, 30.0, WATER);
      test::set_block(f, 2, 2000.0, {2}, {scaled(z, 50.0)}, 12.0, WATER);
      test::set_block(f, 3, 850.0, {2, 3}, two, 0.0, WATER);
      test::set_block(f, 4, 830.0, {2, 3, 4}, three, 5.0, WATER);
      test::set_block(f, 5, 900.0, {}, {}, 25.0, WATER);
      EOS_MIX_SUMS();
      PHASE_LISTS();
      EOS_Z_DERIV();
      EOS_LNPHI_DERIV();
      test::answer_every_block();
      before_dercvt();
      DERCVT();
    });
  }
}

// Lists set up directly, two components, no kernels run: every entry's slot data made up, and its
// phase matrices chosen so that the Hessian is H = DLFDN2 + DLFDN3 (+ DLFDN4).
using Mat = std::vector<Vec>;

struct DirectLists : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  static constexpr double RT = 100.0;

  /// Two-phase entries with the Hessians h2 (blocks 1..), three-phase entries with the phase
  /// matrices of h4 (each matrix used for all three phases; blocks numbered 2 b after the first
  /// ones, so not consecutive).
  void load(const std::vector<Mat>& h2, const std::vector<Mat>& h4, int ki) {
    const int nbl3 = int(h2.size()), nbl4 = int(h4.size()), nb = nbl3 + 2 * nbl4;
    test::allocate_limits(std::max(nb, 1), 4, 2);
    auto& C = COMPONENTS;
    C.NP = 4;
    C.NC = 2;
    C.NC1 = 3;
    ROCKFLUID.RT = RT;
    EOSOPTS.KI = ki;
    RUNCONTROL.KIFLAG = 2;
    INIT_IDMAT();
    GRID.NB = nb;
    auto& F = FLASHCTL;
    F.NBL1 = F.NBL2 = 0;
    F.NBL3 = nbl3;
    F.NBL4 = nbl4;
    F.NPHSLT = 2 * nbl3 + 3 * nbl4;
    for (int b = 1; b <= nbl3; ++b) {
      F.LBL3(b) = b;
      LSLPH(2 * b - 1) = 2;
      LSLPH(2 * b) = 3;
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) DLFDN2(b, i, j) = DLFDN3(b, i, j) = 0.5 * h2[b - 1][i - 1][j - 1];
    }
    for (int b = 1; b <= nbl4; ++b) {
      F.LBL4(b) = nbl3 + 2 * b;
      for (int p = 2; p <= 4; ++p) LSLPH(2 * nbl3 + 3 * b + p - 4) = p;
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
          DLFDN2(nbl3 + b, i, j) = DLFDN3(nbl3 + b, i, j) = DLFDN4(nbl3 + b, i, j) = h4[b - 1][i - 1][j - 1];
    }
    for (int s = 1; s <= F.NPHSLT; ++s) {
      VPMOLES(s) = 10.0 - 0.5 * s;
      VDENM(s) = 0.1 + 0.05 * s;
      VPINV(s) = 1e-3;
      VZFACT(s) = 0.9 - 0.01 * s;
      VDZDP(s) = -1e-4 * s;
      for (int k = 1; k <= 2; ++k) {
        VDZDN(s, k) = (s % 2 == 1 ? 0.01 : -0.02) * k;
        VDLFDP(s, k) = 1e-3 * (k + 2 * s);
      }
    }
    open_unit(MES_UNIT, "TEST.MES", Status::Unknown);
  }

  static double v(int s, int k) { return 1.0 / VDENM(s) + VPMOLES(s) * RT * VPINV(s) * VDZDN(s, k); }
  static double dvdp(int s) { return RT * VPINV(s) * VPMOLES(s) * (VDZDP(s) - VZFACT(s) * VPINV(s)); }

  /// VBAR and DVTDP of two-phase entry b (slots 2b - 1 = A, 2b = B) for the solution y of its system.
  static void expect_two_phase(int b, const Vec& y, const Mat& h, double tol) {
    const int s1 = 2 * b - 1, s2 = 2 * b;
    for (int k = 1; k <= 2; ++k) {
      const double vb = v(s2, k) + 0.5 * (h[0][k - 1] * y[0] + h[1][k - 1] * y[1]);
      EXPECT_NEAR(BLOCKSTATE.VBAR(b, k), vb, tol * std::abs(vb)) << b << " " << k;
    }
    double dp = dvdp(s1) + dvdp(s2);
    for (int k = 1; k <= 2; ++k) dp += y[k - 1] * (VDLFDP(s2, k) - VDLFDP(s1, k));
    EXPECT_NEAR(BLOCKSTATE.DVTDP(b), dp, tol * std::abs(dp)) << b;
  }
  /// The right-hand side w = v(., A) - v(., B) of two-phase entry b.
  static Vec w(int b) { return {v(2 * b - 1, 1) - v(2 * b, 1), v(2 * b - 1, 2) - v(2 * b, 2)}; }
  static Vec solve(const Mat& h, const Vec& r) {
    const double det = h[0][0] * h[1][1] - h[0][1] * h[1][0];
    return {(h[1][1] * r[0] - h[0][1] * r[1]) / det, (h[0][0] * r[1] - h[1][0] * r[0]) / det};
  }

  std::vector<std::string> messages() {
    flush_all_units();
    const auto p = dir / "TEST.MES";
    return std::filesystem::exists(p) ? test::read_lines(p) : std::vector<std::string>{};
  }
  void TearDown() override { close_all_units(); }
};

const Mat SPD_A{{3.0, 0.7}, {0.7, 3.0}};
const Mat SPD_B{{2.0, -0.4}, {-0.4, 1.5}};
const Mat INDEFINITE{{1.0, 0.0}, {0.0, -1.0}};
const std::vector<std::string> TWO_PHASE_CAUTION{
    " ********** CAUTION **********", " FROM    : SUBROUTINE DERCVT", " HESSIAN MATRIX IS NOT SPD "};

/// The solution the third factorisation of diag(1, -1) gives. With q = (1 + 2^-25) 2^-13 (the bound
/// kappa eps^(1/4) of the unit scale), the first attempt replaces the pivot -1 by q and returns the
/// shift 1 + q^2; the second, on diag(2 + q^2, q^2), keeps the pivot q^2 and returns q^2 (1 + q^2);
/// the third, on diag(1 + mu, -1 + mu) with mu = q^2 (1 + q^2), replaces the second pivot by
/// q sqrt(1 + mu), so that y = (w1/(1 + mu), w2/(q^2 (1 + mu))).
Vec third_attempt(const Vec& r) {
  const double q = (1.0 + std::ldexp(1.0, -25)) * std::ldexp(1.0, -13);
  const double mu = q * q * (1.0 + q * q);
  return {r[0] / (1.0 + mu), r[1] / (q * q * (1.0 + mu))};
}

TEST_F(DirectLists, IndefiniteTwoPhaseHessiansAreRepeatedThenReported) {
  struct Case {
    const char* name;
    std::vector<Mat> h;
    int failing;
  };
  const Case CASES[] = {{"one failing entry between two", {SPD_A, INDEFINITE, SPD_B}, 1},
                        {"two failing entries", {INDEFINITE, SPD_A, INDEFINITE}, 2}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    load(c.h, {}, 0);
    FLASHCTL.NSPDCH = 4;
    DERCVT();
    for (int b = 1; b <= 3; ++b) {
      const bool spd = c.h[b - 1] != INDEFINITE;
      expect_two_phase(b, spd ? solve(c.h[b - 1], w(b)) : third_attempt(w(b)), c.h[b - 1], 1e-12);
    }
    std::vector<std::string> expected;
    for (int m = 0; m < c.failing; ++m)
      expected.insert(expected.end(), TWO_PHASE_CAUTION.begin(), TWO_PHASE_CAUTION.end());
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(FLASHCTL.NSPDCH, 5);
    EXPECT_EQ(RUNCONTROL.HALVE, 1);
    close_all_units();
  }
}

TEST_F(DirectLists, PositiveDefiniteHessiansLeaveNoTrace) {
  load({SPD_A, SPD_B}, {{{2.0, 0.3}, {0.3, 1.0}}}, 0);
  DERCVT();
  expect_two_phase(1, solve(SPD_A, w(1)), SPD_A, 1e-13);
  expect_two_phase(2, solve(SPD_B, w(2)), SPD_B, 1e-13);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(FLASHCTL.NSPDCH, 0);
  EXPECT_EQ(RUNCONTROL.HALVE, 0);
}

TEST_F(DirectLists, LinearisedUpdateFallsBackOnAnIndefiniteHessian) {
  // The three-phase entry is positive definite: it follows the switch made by the two-phase list.
  const Mat three{{2.0, 0.3}, {0.3, 1.0}};
  load({SPD_A, INDEFINITE}, {three}, 2);
  DERCVT();
  EXPECT_EQ(EOSOPTS.KI, 0);
  EXPECT_EQ(RUNCONTROL.KIFLAG, 1);
  EXPECT_EQ(FLASHCTL.NSPDCH, 1);
  EXPECT_EQ(RUNCONTROL.HALVE, 1);
  EXPECT_EQ(messages(), TWO_PHASE_CAUTION);
  expect_two_phase(1, solve(SPD_A, w(1)), SPD_A, 1e-12);
  expect_two_phase(2, third_attempt(w(2)), INDEFINITE, 1e-12);
  for (int n = 1; n <= GRID.NB; ++n)
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(DNDPA(n, i), 0.0);
      EXPECT_EQ(DNDPB(n, i), 0.0);
      for (int m = 1; m <= 2; ++m) {
        EXPECT_EQ(DNDNA(n, i, m), 0.0);
        EXPECT_EQ(DNDNB(n, i, m), 0.0);
      }
    }
  // The three-phase block has its derivatives all the same.
  EXPECT_NE(BLOCKSTATE.DVTDP(4), 0.0);
}

TEST_F(DirectLists, RepeatedFactorisationsReadNoListWorkTheyDidNotWrite) {
  // Entries factorised again (their kept solutions written in part), and a linearised update that
  // falls back: NaN in the list work beforehand changes no bit of what the call leaves.
  const Mat negative{{-1.0, 0.0}, {0.0, -1.0}}, three{{2.0, 0.3}, {0.3, 1.0}};
  for (int ki : {0, 2}) {
    SCOPED_TRACE("KI " + std::to_string(ki));
    expect_list_work_written_before_read([&](auto&& before_dercvt) {
      close_all_units();
      load({SPD_A, INDEFINITE, SPD_B}, {three, negative}, ki);
      before_dercvt();
      DERCVT();
    });
  }
}

TEST_F(DirectLists, IndefiniteHessiansLeaveTheirSaturationSlopesZeroAndNoOtherChanged) {
  // Each list against the same list with the indefinite entries replaced by positive definite ones:
  // an indefinite entry's block has no answer to the pressure (a row of zeros, water included), and
  // the factorisations repeated for it, or the fall-back of the linearised update, change no other
  // block's row (rounding allowed where the reference takes the linearised update's solves).
  const Mat negative{{-1.0, 0.0}, {0.0, -1.0}}, three{{2.0, 0.3}, {0.3, 1.0}};
  struct Case {
    const char* name;
    std::vector<Mat> h2, h4;
    int ki;
    std::vector<Mat> h2_spd, h4_spd;  // the reference lists
    std::vector<int> zero_rows;       // blocks
  };
  const Case CASES[] = {
      {"one-solve road, an indefinite entry between two",
       {SPD_A, INDEFINITE, SPD_B},
       {},
       0,
       {SPD_A, SPD_B, SPD_B},
       {},
       {2}},
      {"linearised update falling back", {SPD_A, INDEFINITE}, {three}, 2, {SPD_A, SPD_B}, {three}, {2}},
      {"three phases, the second entry negative definite",
       {SPD_A},
       {three, negative},
       0,
       {SPD_A},
       {three, three},
       {5}},
  };
  // Water and compressible rock in every block, so that every row has a water term.
  auto run = [&](const std::vector<Mat>& h2, const std::vector<Mat>& h4, int ki) {
    close_all_units();
    load(h2, h4, ki);
    auto& B = BLOCKSTATE;
    for (int n = 1; n <= GRID.NB; ++n) {
      B.TNK(n, 3) = 30.0 + n;
      B.PV(n) = 100.0;
      B.DENM(n, 1) = 3.4;
      B.SAT(n, 1) = B.TNK(n, 3) / (B.PV(n) * B.DENM(n, 1));
      GRID.CF(n) = 5e-6;
      GRID.POR(n) = 0.2;
      GRID.VB(n) = 500.0;
    }
    ROCKFLUID.DENSWS = 3.47;
    ROCKFLUID.CW = 3e-6;
    test::answer_every_block();
    DERCVT();
    std::vector<std::vector<double>> rows(std::size_t(GRID.NB), std::vector<double>(4));
    for (int n = 1; n <= GRID.NB; ++n)
      for (int p = 1; p <= 4; ++p) rows[std::size_t(n - 1)][std::size_t(p - 1)] = B.dsat_dp(n, p);
    return rows;
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto ref = run(c.h2_spd, c.h4_spd, c.ki);
    const auto got = run(c.h2, c.h4, c.ki);
    EXPECT_EQ(FLASHCTL.NSPDCH, 1);
    ASSERT_EQ(got.size(), ref.size());
    for (std::size_t n = 1; n <= got.size(); ++n) {
      const bool zero = std::find(c.zero_rows.begin(), c.zero_rows.end(), int(n)) != c.zero_rows.end();
      // The blocks of the two-phase list, then every second one of the three-phase list.
      if (!zero && n > c.h2.size() && (n - c.h2.size()) % 2 == 1) continue;
      for (std::size_t p = 0; p < 4; ++p) {
        const double expected = zero ? 0.0 : ref[n - 1][p];
        EXPECT_NEAR(got[n - 1][p], expected, 1e-13 * std::abs(expected))
            << "block " << n << " phase " << p + 1;
      }
      if (!zero) {
        EXPECT_NE(got[n - 1][0], 0.0) << "block " << n;
        EXPECT_NE(got[n - 1][1], 0.0) << "block " << n;
      }
    }
  }
}

TEST_F(DirectLists, ThreePhaseCautionListsTheBlocks15ToALine) {
  const Mat negative{{-1.0, 0.0}, {0.0, -1.0}};
  const std::string head[] = {" ********** CAUTION **********", " FROM    : SUBROUTINE DERCVT",
                              " HESSIAN MATRIX IS NOT SPD FOR 3 -HYDROCARBON PHASE GRID BLOCK(S)",
                              " GRID BLOCK INDEX(ES):"};
  const std::string fifteen = "     2    4    6    8   10   12   14   16   18   20   22   24   26   28   30";
  struct Case {
    const char* name;
    int count;
    int ki;
    std::vector<std::string> numbers;
  };
  const Case CASES[] = {{"15 blocks: a full line, then an empty one", 15, 0, {fifteen, ""}},
                        {"16 blocks: the 16th on a line of its own", 16, 0, {fifteen, "   32"}},
                        {"the linearised update falls back first", 1, 2, {"     2"}}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    load({}, std::vector<Mat>(c.count, negative), c.ki);
    DERCVT();
    std::vector<std::string> expected(std::begin(head), std::end(head));
    expected.insert(expected.end(), c.numbers.begin(), c.numbers.end());
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(FLASHCTL.NSPDCH, 1);
    EXPECT_EQ(RUNCONTROL.HALVE, 1);
    EXPECT_EQ(EOSOPTS.KI, 0);
    EXPECT_EQ(RUNCONTROL.KIFLAG, c.ki == 2 ? 1 : 2);
    close_all_units();
  }
  // Both lists failing in one step count twice.
  load({INDEFINITE}, {negative}, 0);
  DERCVT();
  EXPECT_EQ(FLASHCTL.NSPDCH, 2);
}

}  // namespace
}  // namespace mrx
