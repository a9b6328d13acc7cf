// The phase split's answer to pressure that the stability limit of the explicit step takes in a
// near-critical block: the saturations' derivatives in pressure at fixed moles and the total
// compressibility, against the splits of an independent Peng-Robinson fluid a ten-thousandth of the
// pressure above and below the block's own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "main/main.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "phase/wag_fluid.hpp"

namespace mrx {
namespace {

using test::Vec;

TEST(SplitResponse, NearCriticalBlockAgainstTheSplitsOfAnIndependentFluid) {
  // A block of the WAG deck late in its first water years (x_C1 0.726 against 0.743), water at 0.6.
  const test::PrFluidK f = test::wag_fluid();
  Vec z{0.73383601120524411,  0.18185406053032285,  0.036220759939039532,
        0.023674983464313758, 0.018216738081647591, 0.006197446779432225};
  double sum = 0.0;
  for (double v : z) sum += v;
  for (double& v : z) v /= sum;
  const double P = 3736.11282, dP = 1e-4 * P;
  test::load_fluid(f, 1, 3);
  auto& E = EOSOPTS;
  E.TOLFLA = E.TOLFLM = E.TOLPD = 1e-10;
  E.TOLSAM = 1e-8;
  E.MAXFLA = E.MAXFLM = E.MAXSAM = 100;
  E.SWIPCC = 1e-6;
  auto& B = BLOCKSTATE;
  B.PRES(1) = P;
  B.IFLASH(1) = 1;
  B.NPHBLK(1) = 2;
  for (int i = 1; i <= 6; ++i) B.OMFR(1, i) = z[i - 1];
  EOSOPTS.IBFL = 1;
  FLASH(0);
  ASSERT_EQ(B.NPHBLK(1), 3);

  // The independent splits at P and P +- dP from the block's equilibrium ratios: phase volumes per mole
  // of hydrocarbon beta Z / P of the oil (x) and the gas (y).
  Vec K;
  for (int i = 1; i <= 6; ++i) K.push_back(B.XPH(1, 3, i) / B.XPH(1, 2, i));
  // Successive substitution creeps this near the critical point: each split is taken on from its own
  // ratios until its amounts stand still to 1e-9.
  const auto volumes = [&](double p, double& vo, double& vg) {
    test::Split s = test::reference_split(f, z, p, K);
    for (int round = 0; round < 20; ++round) {
      Vec k;
      for (int i = 0; i < 6; ++i) k.push_back(s.y[i] / s.x[i]);
      const double V = s.V;
      s = test::reference_split(f, z, p, k);
      if (std::abs(s.V - V) < 1e-9) break;
    }
    double zo = 0.0, zg = 0.0;
    f.ln_phi(s.x, p, &zo);
    f.ln_phi(s.y, p, &zg);
    vo = (1.0 - s.V) * zo / p;
    vg = s.V * zg / p;
  };
  double vo, vg, vo_up, vg_up, vo_down, vg_down;
  volumes(P, vo, vg);
  volumes(P + dP, vo_up, vg_up);
  volumes(P - dP, vo_down, vg_down);
  ASSERT_GT(vo, 0.0);
  ASSERT_GT(vg, 0.0);

  // The block: water at 0.6 (compressibility 3.3e-6 1/psi), the hydrocarbon's 0.4 split by the phase
  // volumes, rock of compressibility 5e-6 1/psi; near critical, and passing fluid.
  // The arrays of the block the fluid's loader leaves to the grid and the step.
  for (Array<double, 1>* a :
       {&B.PV, &B.vol_out, &B.PORP, &B.split_ct, &GRID.POR, &GRID.CF, &RELPERM.near_critical_share})
    if (a->size() == 0) a->allocate(1);
  if (B.split_dsdp.size() == 0) B.split_dsdp.allocate(1, 3);
  if (B.SAT.size() == 0) B.SAT.allocate(1, 3);
  GRID.NB = 1;
  const double Sw = 0.6, So = 0.4 * vo / (vo + vg), Sg = 0.4 * vg / (vo + vg);
  B.SAT(1, 1) = Sw;
  B.SAT(1, 2) = So;
  B.SAT(1, 3) = Sg;
  B.PV(1) = 1000.0;
  B.vol_out(1) = 100.0;
  B.PORP(1) = 0.3;
  GRID.POR(1) = 0.3;
  GRID.CF(1) = 5e-6;
  ROCKFLUID.CW = 3.3e-6;
  ROCKFLUID.PW = 14.7;
  RELPERM.near_critical_share(1) = 0.5;
  phase_split_response();

  // Saturations at fixed moles: each phase's volume over the pore volume.
  const auto water = [&](double p) { return 1.0 / (1.0 + 3.3e-6 * (p - 14.7)); };
  const auto pore = [&](double p) { return 1.0 + 5e-6 * 0.3 * (p - P) / 0.3; };
  const double Vup[3] = {Sw * water(P + dP) / water(P), So * vo_up / vo, Sg * vg_up / vg};
  const double Vdown[3] = {Sw * water(P - dP) / water(P), So * vo_down / vo, Sg * vg_down / vg};
  const double ct =
      ((pore(P + dP) - pore(P - dP)) - (Vup[0] + Vup[1] + Vup[2] - Vdown[0] - Vdown[1] - Vdown[2])) /
      (2.0 * dP);
  // The fluids agree to a few parts in a thousand in these derivatives, this near the critical point;
  // the water and the rock make 3 and 7 per cent of the compressibility.
  EXPECT_NEAR(B.split_ct(1), ct, 1e-2 * ct);
  for (int p = 1; p <= 3; ++p) {
    SCOPED_TRACE("phase " + std::to_string(p));
    const double dsdp = (Vup[p - 1] / pore(P + dP) - Vdown[p - 1] / pore(P - dP)) / (2.0 * dP);
    EXPECT_NEAR(B.split_dsdp(1, p), dsdp, 1e-2 * std::abs(dsdp));
  }
  // Near the critical point the split moves the saturations tens of times faster than the fluid's
  // volume changes: the gas gains what the oil loses as the pressure falls.
  EXPECT_GT(std::abs(B.split_dsdp(1, 3)) / ct, 10.0);
  EXPECT_LT(B.split_dsdp(1, 3), 0.0);

  // Not a near-critical block: nothing.
  RELPERM.near_critical_share(1) = 0.0;
  phase_split_response();
  EXPECT_EQ(B.split_ct(1), 0.0);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(B.split_dsdp(1, p), 0.0);
}

}  // namespace
}  // namespace mrx
