// The answer of the relative permeabilities the well terms read to the block pressure
// (relperm_pressure_slopes) along a direction dsat_dp set in each test (with the stream of the block's
// producer where one is given a well index), against an independent
// difference quotient of the whole chain: the relative-permeability model, then the foam model, each
// evaluated by its own routine at saturations a step along the direction, from the state (hysteresis
// path, foam factors, texture, velocities) the step left. The quotient is central over a saturation
// step delta along the unit direction; its truncation error, delta^2 f'''/6, is estimated by halving
// delta (Richardson: the quotient at delta/2 lies within |D(delta) - D(delta/2)| / 3 of the derivative),
// and the tolerance is |D(delta) - D(delta/2)| plus the error of the routine's own probes (a step of
// 1e-5: truncation near 1e-10 of the slope, rounding near 1e-11 of the relative permeability over the
// step) times |d|. Where a closed form applies it is checked against the probes of the same model too.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "main/main.hpp"
#include "pressure/pressure.hpp"
#include "processes/processes.hpp"
#include "rockfluid/rockfluid.hpp"
#include "rockfluid/rockfluid_fixture.hpp"
#include "support/allocation_counter.hpp"
#include "support/run_limits.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using Kr = std::array<double, 3>;

/// Absolute floor of the tolerances per unit |d|: the routine's own probe errors.
constexpr double PROBE_FLOOR = 1e-9;

struct PressureSlopes : test::RockFluidTest {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  static constexpr double MU[3] = {0.5, 2.0, 0.02};

  /// NX blocks along x of water, oil and gas at the viscosities MU, on the low-number set; a producer
  /// (at its bottom-hole pressure) completed in block 1, the one block of answer_blocks.
  static void blocks(int NX) {
    grid(NX, 1, 1, 3);
    test::set_grid(31, NX, 1, 1);
    low_number_set();
    for (int i = 1; i <= NX; ++i)
      for (int p = 1; p <= 3; ++p) BLOCKSTATE.VISCPH(i, p) = MU[p - 1];
    auto& W = WELLS;
    W.NW = 1;
    W.IWTYPE(1) = -2;
    W.IDIR(1) = 1;
    W.LZFIRST(1) = W.LZLAST(1) = 1;
    W.IWCBLK(1, 1) = 1;
    list_answer_blocks();
  }
  /// The model of the run at the saturations S of block 1.
  static void model_at(const double* S) {
    saturations(1, {S[0], S[1], S[2]});
    relative_permeability_model(GRID.IGEOM != 20 && GRID.IGEOM != 30);
  }
  /// What the well terms read of block 1 after a chain evaluation: RELPRM, the gas mobility carried to
  /// the gas viscosity mu_well of the step.
  static Kr well_kr(double mu_well) {
    const auto& B = BLOCKSTATE;
    return {B.RELPRM(1, 1), B.RELPRM(1, 2), B.RELPRM(1, 3) / B.VISCPH(1, 3) * mu_well};
  }
  static double length(const double* d) { return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]); }
  /// The central difference of what the well terms read along d at the step delta along its unit
  /// direction, times |d|: `chain(S)` sets up the state of the step afresh and evaluates the chain at S.
  static Kr quotient(const std::function<void(const double*)>& chain, const double* S0, const double* d,
                     double delta, double mu_well) {
    const double n = length(d);
    Kr k[2];
    for (int side = 0; side < 2; ++side) {
      const double t = (side == 0 ? delta : -delta) / n;
      const double S[3] = {S0[0] + t * d[0], S0[1] + t * d[1], S0[2] + t * d[2]};
      chain(S);
      k[side] = well_kr(mu_well);
    }
    Kr D;
    for (int p = 0; p < 3; ++p) D[p] = (k[0][p] - k[1][p]) / (2.0 * delta) * n;
    return D;
  }
  /// The quotient at 1e-3 halved, and its tolerance.
  struct Expected {
    Kr value, tol;
  };
  static Expected expected(const std::function<void(const double*)>& chain, const double* S0, const double* d,
                           double mu_well) {
    const Kr coarse = quotient(chain, S0, d, 1e-3, mu_well), fine = quotient(chain, S0, d, 5e-4, mu_well);
    Expected e;
    for (int p = 0; p < 3; ++p) {
      e.value[p] = fine[p];
      e.tol[p] = std::fabs(coarse[p] - fine[p]) + PROBE_FLOOR * length(d);
    }
    return e;
  }
  static void set_direction(int i, const double* d) {
    for (int p = 1; p <= 3; ++p) BLOCKSTATE.dsat_dp(i, p) = d[p - 1];
  }
  static Kr dkr_dp(int i) {
    return {BLOCKSTATE.dkr_dp(i, 1), BLOCKSTATE.dkr_dp(i, 2), BLOCKSTATE.dkr_dp(i, 3)};
  }
};

// The models without state, on a three-phase block (code 123) along directions of oil against gas (a
// near-critical split) and of water with them: model 1 (Corey curves, the oil's two curves weighted by
// the mobile water and gas) on the Cartesian and the element grid, with the oil below its residual to
// water; model 2 without hysteresis (Stone II oil) on both grids; models 3 (Fayers-Matthews) on the
// Cartesian grid and 4 (Burdine) on the element grid, which have no closed form and are probed. The
// closed forms agree with the probes of the model to the probes' truncation error.
TEST_F(PressureSlopes, ModelsFollowTheirOwnDifferenceQuotients) {
  struct Case {
    const char* name;
    int iperm, igeom;
    double S[3], d[3];
    bool closed;
  };
  const Case cases[] = {
      {"model 1, oil against gas", 1, 31, {0.3, 0.4, 0.3}, {0.0, 5e-4, -5e-4}, true},
      {"model 1, water moving too", 1, 31, {0.35, 0.35, 0.3}, {2e-4, 3e-4, -5e-4}, true},
      {"model 1, oil below its residual to water", 1, 31, {0.45, 0.2, 0.35}, {0.0, -4e-4, 4e-4}, true},
      {"model 1 on the element grid", 1, 20, {0.35, 0.4, 0.25}, {1e-4, 4e-4, -5e-4}, true},
      {"Stone II", 2, 31, {0.3, 0.4, 0.3}, {0.0, 5e-4, -5e-4}, true},
      {"Stone II, little gas", 2, 31, {0.35, 0.55, 0.1}, {-1e-4, 6e-4, -5e-4}, true},
      {"Stone II on the element grid", 2, 20, {0.25, 0.6, 0.15}, {0.0, 5e-4, -5e-4}, true},
      {"Fayers-Matthews", 3, 31, {0.3, 0.4, 0.3}, {1e-4, 4e-4, -5e-4}, false},
      {"Burdine on the element grid", 4, 20, {0.3, 0.4, 0.3}, {0.0, 5e-4, -5e-4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chain = [&](const double* S) {
      blocks(1);
      RELPERM.IPERM = c.iperm;
      GRID.IGEOM = c.igeom;
      model_at(S);
    };
    const Expected e = expected(chain, c.S, c.d, MU[2]);
    ASSERT_GT(std::fabs(e.value[1]) + std::fabs(e.value[2]), 0.0);
    chain(c.S);
    ASSERT_EQ(BLOCKSTATE.IPHIND(1), 123);
    ASSERT_EQ(relperm_slope_form() != SlopeForm::NONE, c.closed);
    set_direction(1, c.d);
    relperm_pressure_slopes();
    const Kr slopes = dkr_dp(1);
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(slopes[p], e.value[p], e.tol[p]) << "phase " << p + 1;
    if (c.closed) {
      relperm_pressure_probes();
      for (int p = 0; p < 3; ++p)
        EXPECT_NEAR(BLOCKSTATE.dkr_dp(1, p + 1), slopes[p], PROBE_FLOOR * length(c.d)) << "phase " << p + 1;
    }
  }
}

// A producer's block loses, with a pressure lower by dP, the volume C dP (C = dPV/dP - DVTDP) of what
// its producer withdraws, each phase in its share of the stream: the answer is taken along dsat_dp and
// the saturation change of that withdrawal, here found by the saturation rule itself (the water from its
// volume over the pore volume, the hydrocarbon phases sharing the rest by their volumes) over +-1 psi,
// and compared with the difference quotient of the model along the sum. A pressure producer weighs its
// phases by kr/mu times their drawdowns (the gas's capillary pressure makes them differ), a rate
// producer by kr/mu alone; a block whose split does not answer keeps 0 whatever its stream.
TEST_F(PressureSlopes, AnswerFollowsTheStreamThatLeavesWithThePressure) {
  struct Case {
    const char* name;
    int iwtype;
    double d[3];
  };
  const Case cases[] = {{"pressure producer", -2, {1e-4, 4e-4, -5e-4}},
                        {"molar-rate producer", -1, {1e-4, 4e-4, -5e-4}},
                        {"no answer of the split", -2, {0.0, 0.0, 0.0}}};
  const double S0[3] = {0.35, 0.4, 0.25}, P0 = 3000.0, PW = 2900.0, PC[3] = {0.0, 0.0, 30.0};
  const double PV = 2.0e4, DVTDP = -10.0, CF = 5e-6, POR = 0.2, VB = 1.0e5;
  const double C = CF * POR * VB - DVTDP;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chain = [&](const double* S) {
      blocks(1);
      RELPERM.IPERM = 1;
      model_at(S);
    };
    chain(S0);
    auto& B = BLOCKSTATE;
    double q[3], total = 0.0;
    for (int p = 0; p < 3; ++p) {
      const double drawdown = c.iwtype == -2 ? P0 + PC[p] - PW : 1.0;
      q[p] = 2.0 * B.RELPRM(1, p + 1) / MU[p] * drawdown;
      total += q[p];
    }
    // The saturations after the block gains s C of the stream at fixed pressure.
    const auto after = [&](double s, double* S) {
      const double Sw = S0[0] + s * C * q[0] / total / PV;
      double V[3] = {0.0, S0[1] * PV + s * C * q[1] / total, S0[2] * PV + s * C * q[2] / total};
      S[0] = Sw;
      for (int p = 1; p < 3; ++p) S[p] = (1.0 - Sw) * V[p] / (V[1] + V[2]);
    };
    double up[3], down[3], d[3];
    after(1.0, up);
    after(-1.0, down);
    const bool answers = c.d[0] != 0.0 || c.d[1] != 0.0 || c.d[2] != 0.0;
    for (int p = 0; p < 3; ++p) d[p] = c.d[p] + (answers ? 0.5 * (up[p] - down[p]) : 0.0);
    const Expected e = expected(chain, S0, answers ? d : c.d, MU[2]);
    chain(S0);
    auto& W = WELLS;
    W.IWTYPE(1) = c.iwtype;
    W.WI(1, 1) = 2.0;
    W.PWCLEQ(1, 1) = PW;
    B.PRES(1) = P0;
    for (int p = 1; p <= 3; ++p) B.PCAP(1, p) = PC[p - 1];
    B.PV(1) = PV;
    B.DVTDP(1) = DVTDP;
    GRID.CF(1) = CF;
    GRID.POR(1) = POR;
    GRID.VB(1) = VB;
    set_direction(1, c.d);
    relperm_pressure_slopes();
    const Kr slopes = dkr_dp(1);
    for (int p = 0; p < 3; ++p) {
      if (answers)
        EXPECT_NEAR(slopes[p], e.value[p], e.tol[p]) << "phase " << p + 1;
      else
        EXPECT_EQ(slopes[p], 0.0) << "phase " << p + 1;
    }
    // The stream, mostly gas (the most mobile phase), turns the direction by a good part of its length.
    if (answers) EXPECT_GT(length(d) > 0.0 ? std::fabs(d[2] - c.d[2]) / length(c.d) : 0.0, 0.1);
  }
}

// Stone II with the Carlson rule on water and oil and the Larsen-Skauge rule on a rising gas, its path
// set by the step's call at the block's saturations: the probes move the gas both ways from where the
// path stands and give what the model gives from that path (the chain below sets the path up afresh
// for each of its evaluations). Block 2, with the same direction, is no completion of a producer: its
// answer is not formed. Everything the probes disturb is as before: the path, RELPRM, PCAP, the
// stability limit's slopes, the monitor rows and their count; the next call of the model gives what
// it gave.
TEST_F(PressureSlopes, HysteresisModelIsProbedFromWhereItsPathStands) {
  const double S0[3] = {0.3, 0.4, 0.3}, d[3] = {1e-4, 4e-4, -5e-4};
  const auto step = [&] {
    blocks(2);
    auto& R = RELPERM;
    R.IPERM = 2;
    R.IHYST = 1;
    R.IHYSTPH(1) = R.IHYSTPH(2) = 1;
    R.IHYSTPH(3) = 3;
    R.SATTOLHYST = 1e-3;
    R.SC(1) = 0.1;
    R.SC(2) = 0.05;
    R.SC(3) = 0.02;
    R.HYSTA(3) = 1.0;
    for (int i = 1; i <= 2; ++i) {
      R.IHYSTDIR(i, 3) = FLAG_TRUE;  // the gas rising on its drainage curve
      R.LSFACT(i) = 1.0;
    }
    saturations(2, {0.3, 0.4, 0.3});
    model_at(S0);
  };
  const auto chain = [&](const double* S) {
    step();
    model_at(S);
  };
  const Expected e = expected(chain, S0, d, MU[2]);
  step();
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  OUTPUTCTL.NPRPERM = 1;
  OUTPUTCTL.IPRPERMG(1) = 1;  // a monitor row of the oil of block 1
  OUTPUTCTL.IPRPERMPH(1) = 2;
  R.IRPMROW = 7;
  B.kr_slope.fill(0.25);
  const double turn[3] = {R.SATTURN(1, 1), R.SATTURN(1, 2), R.SATTURN(1, 3)};
  const double last = R.KRGLAST(1), trapped = R.SGTRAP(1);
  const Kr kr = well_kr(MU[2]);
  const double pc[3] = {B.PCAP(1, 1), B.PCAP(1, 2), B.PCAP(1, 3)};
  set_direction(1, d);
  set_direction(2, d);
  relperm_pressure_slopes();
  const Kr slopes = dkr_dp(1);
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(slopes[p], e.value[p], e.tol[p]) << "phase " << p + 1;
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.dkr_dp(2, p), 0.0);
  // A shut producer (IWTYPE 0) takes none.
  WELLS.IWTYPE(1) = 0;
  list_answer_blocks();
  relperm_pressure_slopes();
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.dkr_dp(1, p), 0.0);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(R.SATTURN(1, p), turn[p - 1]);
    EXPECT_EQ(B.RELPRM(1, p), kr[p - 1]);
    EXPECT_EQ(B.PCAP(1, p), pc[p - 1]);
    EXPECT_EQ(B.SAT(1, p), S0[p - 1]);
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(B.kr_slope(1, p, q), 0.25);
  }
  EXPECT_EQ(R.KRGLAST(1), last);
  EXPECT_EQ(R.SGTRAP(1), trapped);
  EXPECT_EQ(OUTPUTCTL.NPRPERM, 1);
  EXPECT_EQ(R.IRPMROW, 7);
  const auto rows = dir / ("fort." + std::to_string(RPM_UNIT));
  EXPECT_FALSE(std::filesystem::exists(rows));
  // The model's own call writes its rows.
  model_at(S0);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.RELPRM(1, p), kr[p - 1]) << "phase " << p;
  close_unit(RPM_UNIT);
  EXPECT_TRUE(std::filesystem::exists(rows));
}

// Foam on model 1, on a block whose foam factor answers the saturations, each foam model run by its own
// routine in the chain from the foam state the step left (two blocks along x, water and gas flowing,
// porosity 0.2, surfactant 3e-4):
// - table model (IFOAM 1), foam continuing with factor 5: the gas viscosity that divides the
//   water-plus-gas mobility by 5, so the gas mobility (lg + lw)/5 - lw follows the water's curve too;
// - mobility-reduction model (IFOAM 2), the water in the transition band 0.40 to 0.50 of the factor 20:
//   the factor follows the water saturation;
// - population balance (IFOAM 3), the texture 5 kept at the limiting capillary pressure, trapped gas
//   0.2: the gas viscosity mu + ALPHF nf (Sg/FOAMV3)^(1/3) follows the gas saturation.
// The foam state of the step is as it was after the probes.
// A deck without foam, IFOAM 0 or below, keeps the closed form of its model; a foam model (1 to 3) moves
// the gas curve with the flow and is probed.
TEST_F(PressureSlopes, OnlyAFoamModelLeavesTheClosedForm) {
  blocks(1);
  RELPERM.IPERM = 1;
  GRID.IGEOM = 31;
  for (const int ifoam : {-1, 0, 1, 2, 3}) {
    FOAM.IFOAM = ifoam;
    EXPECT_EQ(relperm_slope_form(), ifoam > 0 ? SlopeForm::NONE : SlopeForm::COREY) << "IFOAM " << ifoam;
  }
}

TEST_F(PressureSlopes, FoamFactorsAnswerTheSaturations) {
  struct Case {
    const char* name;
    int ifoam;
    double S[3], d[3];
  };
  const Case cases[] = {
      {"table", 1, {0.45, 0.15, 0.4}, {2e-4, 3e-4, -5e-4}},
      {"mobility reduction", 2, {0.43, 0.12, 0.45}, {3e-4, 2e-4, -5e-4}},
      {"population balance", 3, {0.4, 0.15, 0.45}, {1e-4, 4e-4, -5e-4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto foam_state = [&] {
      auto& F = FOAM;
      auto& B = BLOCKSTATE;
      F.IFOAM = c.ifoam;
      F.NFOAMT = 1;
      TRACERS.NCTR = 1;
      for (int i = 1; i <= 2; ++i) {
        TRACERS.TRCONC2(i, 1, 1) = 3e-4;
        F.IFOAMTRK(i) = 1;
        F.FOAMRF(i) = 5.0;
        F.FOAMTX(i) = 5.0;
        B.VISCPH(i, 3) = MU[2];
        B.PCAP(i, 1) = -1.0, B.PCAP(i, 3) = 1.0;
      }
    };
    const auto foam_model = [&] {
      if (c.ifoam == 1) FOAM_TABLE_MODEL();
      if (c.ifoam == 2) FOAM_MRF_MODEL();
      if (c.ifoam == 3) FOAM_POPBAL();
    };
    const auto step = [&] {
      blocks(2);
      NEIGHBOURS_CART();
      RELPERM.IPERM = 1;
      auto& F = FOAM;
      auto& B = BLOCKSTATE;
      F.CSLIM = 1e-4, F.SOLIM = 0.3, F.SWLIM = 0.1, F.SGLIM = 0.05, F.VGLIM = 0.0, F.RMOBMI = 0.001;
      F.CSTAR = 1e-4, F.SOSTAR = 0.3, F.SWSTAR = 0.45, F.EPXLO = 0.05, F.RFMAX = 20.0, F.VELGR = 1.0;
      F.SHRTN = 1.0;
      F.AKFP0 = 2.0, F.AKFM0 = 1.0, F.AKFM20 = 0.5, F.ANFS = 10.0, F.PCSM = 0.5, F.CF3SR = 1e-4;
      F.ALPHF = 0.01, F.XTRPF = 0.2, F.IFO3LE = 1, F.BETAF = 1.0;
      RUNCONTROL.TIME = 1.0, RUNCONTROL.DT = 0.1;
      for (int i = 1; i <= 2; ++i) {
        GRID.TX(i) = 10.0;
        B.PORP(i) = 0.2;
        B.PVEL3(i, 1) = 3.0, B.PVEL3(i, 3) = 4.0;
        B.DSAT(i, 3) = 0.01;
      }
      saturations(2, {c.S[0], c.S[1], c.S[2]});
      foam_state();
      model_at(c.S);
      foam_state();
      foam_model();
    };
    const auto chain = [&](const double* S) {
      step();
      foam_state();
      model_at(S);
      foam_state();
      foam_model();
    };
    // The gas of the model alone, and its slope scaled by what the foam made of it at the block's
    // saturations: the slope of a factor that did not answer the saturations.
    const auto model_only = [&](const double* S) {
      blocks(2);
      RELPERM.IPERM = 1;
      model_at(S);
    };
    model_only(c.S);
    const double krg_model = BLOCKSTATE.RELPRM(1, 3);
    const double held_factor_slope = quotient(model_only, c.S, c.d, 5e-4, MU[2])[2];
    step();
    const double mu_well = BLOCKSTATE.VISCPH(1, 3);
    if (c.ifoam == 2)
      ASSERT_GT(FOAM.FOAMRF(1), 1.0);
    else
      ASSERT_GT(mu_well, MU[2]);
    const Expected e = expected(chain, c.S, c.d, mu_well);
    step();
    auto& F = FOAM;
    auto& B = BLOCKSTATE;
    const Kr kr = {B.RELPRM(1, 1), B.RELPRM(1, 2), B.RELPRM(1, 3)};
    ASSERT_GT(std::fabs(e.value[2] - held_factor_slope * kr[2] / krg_model), 10.0 * e.tol[2]);
    const double rf = F.FOAMRF(1), texture = F.FOAMTX(1), mobility = F.FOAMWK1(1);
    const double base = F.gas_visc_base(1), factor = F.table_factor(1);
    set_direction(1, c.d);
    relperm_pressure_slopes();
    const Kr slopes = dkr_dp(1);
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(slopes[p], e.value[p], e.tol[p]) << "phase " << p + 1;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.RELPRM(1, p), kr[p - 1]) << "phase " << p;
    EXPECT_EQ(B.VISCPH(1, 3), mu_well);
    EXPECT_EQ(F.FOAMRF(1), rf);
    EXPECT_EQ(F.FOAMTX(1), texture);
    EXPECT_EQ(F.FOAMWK1(1), mobility);
    EXPECT_EQ(F.gas_visc_base(1), base);
    EXPECT_EQ(F.table_factor(1), factor);
    EXPECT_EQ(F.IFOAMTRK(1), 1);
  }
}

// A block whose saturations have no room for a probe step on one side (gas 5e-6 below its residual,
// moving down as the oil rises, on the Burdine model, which is probed): the difference on the other
// side, kr(S) - kr(S - h u) over h with h = RELPERM_PROBE_STEP, times |d|, the model's own values taken
// here. With oil and gas both within a step of 0 and moving against each other neither side has room:
// the block keeps 0.
TEST_F(PressureSlopes, BlockNearTheEndOfItsRangeTakesTheOtherSide) {
  struct Case {
    const char* name;
    double S[3];
    bool one_sided;
  };
  const Case cases[] = {{"little gas", {0.3, 0.7 - 5e-6, 5e-6}, true},
                        {"little oil and gas", {1.0 - 1e-5, 5e-6, 5e-6}, false}};
  const double d[3] = {0.0, 5e-4, -5e-4}, h = RELPERM_PROBE_STEP, n = length(d);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto at = [&](const double* S) {
      blocks(1);
      RELPERM.IPERM = 4;
      model_at(S);
    };
    const double below[3] = {c.S[0], c.S[1] - h * d[1] / n, c.S[2] - h * d[2] / n};
    at(below);
    const Kr k_below = well_kr(MU[2]);
    at(c.S);
    const Kr k = well_kr(MU[2]);
    set_direction(1, d);
    relperm_pressure_slopes();
    for (int p = 0; p < 3; ++p) {
      const double expect = c.one_sided ? (k[p] - k_below[p]) / h * n : 0.0;
      EXPECT_NEAR(BLOCKSTATE.dkr_dp(1, p + 1), expect, 1e-9 * std::fabs(expect)) << "phase " << p + 1;
    }
    if (c.one_sided) {
      EXPECT_LT(BLOCKSTATE.dkr_dp(1, 2), 0.0);  // the oil falls as the gas rises below the block
    }
  }
}

// Neither the closed forms nor the probes allocate once the probes' buffer of the hysteresis path has
// its size (the first probes of the run).
TEST_F(PressureSlopes, AllocatesNothing) {
  for (int iperm : {1, 2}) {
    SCOPED_TRACE(iperm);
    blocks(3);
    auto& R = RELPERM;
    R.IPERM = iperm;
    R.IHYST = iperm == 2 ? 1 : 0;
    R.IHYSTPH(1) = iperm == 2 ? 1 : 0;
    R.SC(1) = 0.1;
    const double d[3] = {1e-4, 4e-4, -5e-4};
    WELLS.LZLAST(1) = 3;
    for (int i = 1; i <= 3; ++i) WELLS.IWCBLK(i, 1) = i;
    list_answer_blocks();
    for (int i = 1; i <= 3; ++i) {
      saturations(i, {0.3, 0.4 - 0.05 * i, 0.3 + 0.05 * i});
      set_direction(i, d);
    }
    relative_permeability_model(true);
    relperm_pressure_slopes();
    allocations = 0;
    counting = true;
    relperm_pressure_slopes();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(BLOCKSTATE.dkr_dp(3, 2), 0.0);  // the call did run
  }
}

}  // namespace
}  // namespace mrx
