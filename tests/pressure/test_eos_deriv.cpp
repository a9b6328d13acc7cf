// EOS_Z_DERIV and EOS_LNPHI_DERIV against central differences of FUGACITY: the compressibility factor
// and ln(x_i phi_i) of each phase at perturbed phase moles and pressure, for every equation of state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "deriv_fixture.hpp"
#include "fluid/fluid.hpp"
#include "pressure/pressure.hpp"

namespace mrx {
namespace {

using test::Vec;

// Phase mole numbers [lb-mole] of the example fluid's components: the deck's oil, a gas rich in
// methane, and a second liquid rich in n-decane.
const Vec OIL{4.0, 0.8, 0.6, 0.5, 1.1, 3.0};
const Vec GAS{8.5, 0.7, 0.4, 0.2, 0.15, 0.05};
const Vec LIQ2{1.0, 0.3, 0.5, 0.8, 2.0, 5.4};

/// Four blocks with four phase slots: oil alone at 3500 psia; oil and gas, gas and second liquid at
/// 1500 psia; all three at 2000 psia, with their mixing sums and lists.
void four_blocks_state(const test::EosCase& c) {
  test::allocate_limits(4, 4, test::NCX);
  test::example_fluid(c, 4);
  GRID.NB = 4;
  test::empty_block(1, 3500.0);
  test::put_phase(1, 2, OIL);
  test::empty_block(2, 1500.0);
  test::put_phase(2, 2, OIL);
  test::put_phase(2, 3, GAS);
  test::empty_block(3, 1500.0);
  test::put_phase(3, 3, GAS);
  test::put_phase(3, 4, LIQ2);
  test::empty_block(4, 2000.0);
  test::put_phase(4, 2, OIL);
  test::put_phase(4, 3, GAS);
  test::put_phase(4, 4, LIQ2);
  EOS_MIX_SUMS();
  PHASE_LISTS();
}

void four_blocks(const test::EosCase& c) {
  four_blocks_state(c);
  EOS_Z_DERIV();
  EOS_LNPHI_DERIV();
}

/// List position of the block of slot s.
int position_of_slot(int s) {
  const auto& F = FLASHCTL;
  if (s <= F.NBL2) return s;
  if (s <= F.NBL2 + 2 * F.NBL3) return F.NBL2 + (s - F.NBL2 + 1) / 2;
  return F.NBL2 + F.NBL3 + (s - F.NBL2 - 2 * F.NBL3 + 2) / 3;
}

const Array<double, 3>& matrix_of_phase(int p) {
  return p == 2 ? DLFDN2 : p == 3 ? DLFDN3 : DLFDN4;
}

/// The phase mole numbers of slot s as packed.
Vec slot_moles(int s) {
  Vec nk(COMPONENTS.NC);
  for (int k = 1; k <= COMPONENTS.NC; ++k) nk[k - 1] = VPMOLES(s) * VXPH(s, k);
  return nk;
}

const test::EosCase EOS_CASES[] = {
    {"Peng-Robinson", 1, 0, false},
    {"Peng-Robinson with volume shift", 1, 1, false},
    {"Redlich-Kwong with covolume cross terms", 3, 0, true},
    {"three-parameter cubic", 2, 0, false},
};

TEST(EosDeriv, EverySlotMatchesCentralDifferencesOfTheFugacityKernel) {
  for (const test::EosCase& c : EOS_CASES) {
    SCOPED_TRACE(c.name);
    four_blocks(c);
    const auto& F = FLASHCTL;
    ASSERT_EQ(F.NPHSLT, 8);
    const int NC = COMPONENTS.NC;
    for (int s = 1; s <= F.NPHSLT; ++s) {
      SCOPED_TRACE("slot " + std::to_string(s));
      const test::PhaseDerivs d = test::central_differences(slot_moles(s), VPRES(s));
      for (int j = 1; j <= NC; ++j)
        EXPECT_NEAR(VDZDN(s, j), d.dzdn[j - 1], 1e-8 + 1e-6 * std::abs(d.dzdn[j - 1]));
      EXPECT_NEAR(VDZDP(s), d.dzdp, 1e-6 * std::abs(d.dzdp));
      if (s <= F.NBL2) continue;
      const Array<double, 3>& M = matrix_of_phase(LSLPH(s));
      const int q = position_of_slot(s);
      double scale = 0.0;
      for (double v : d.dlnfdn) scale = std::max(scale, std::abs(v));
      for (int i = 1; i <= NC; ++i) {
        for (int j = 1; j <= NC; ++j)
          EXPECT_NEAR(M(q, i, j), d.dlnfdn[(i - 1) * NC + (j - 1)], 1e-6 * scale) << i << "," << j;
        EXPECT_NEAR(VDLFDP(s, i), d.dlnfdp[i - 1], 1e-6 * std::abs(d.dlnfdp[i - 1])) << i;
      }
    }
  }
}

TEST(EosDeriv, MatricesAreSymmetricHomogeneousAndOnlyWhereAPhaseIs) {
  for (const test::EosCase& c : EOS_CASES) {
    SCOPED_TRACE(c.name);
    four_blocks(c);
    const auto& F = FLASHCTL;
    const int NC = COMPONENTS.NC;
    for (int s = F.NBL2 + 1; s <= F.NPHSLT; ++s) {
      SCOPED_TRACE("slot " + std::to_string(s));
      const Array<double, 3>& M = matrix_of_phase(LSLPH(s));
      const int q = position_of_slot(s);
      const Vec nk = slot_moles(s);
      double scale = 0.0;
      for (int i = 1; i <= NC; ++i)
        for (int j = 1; j <= NC; ++j) scale = std::max(scale, std::abs(M(q, i, j)));
      ASSERT_GT(scale, 0.0);
      for (int i = 1; i <= NC; ++i) {
        double sum = 0.0, size = 0.0;
        for (int j = 1; j <= NC; ++j) {
          // Symmetry to the single-precision constants of the Peng-Robinson terms.
          EXPECT_NEAR(M(q, i, j), M(q, j, i), 1e-7 * scale);
          sum += nk[j - 1] * M(q, i, j);
          size += std::abs(nk[j - 1] * M(q, i, j));
        }
        // Gibbs-Duhem at fixed P and T: ln f_i is homogeneous of degree zero in the phase moles.
        EXPECT_LE(std::abs(sum), 1e-12 * size) << i;
      }
    }
    // Nothing for the one-phase block (position 1, slot 1), and no phase-2 matrix for the block with
    // phases 3 and 4 (position 3).
    for (int i = 1; i <= NC; ++i) {
      EXPECT_EQ(VDLFDP(1, i), 0.0);
      for (int j = 1; j <= NC; ++j) {
        EXPECT_EQ(DLFDN2(1, i, j), 0.0);
        EXPECT_EQ(DLFDN3(1, i, j), 0.0);
        EXPECT_EQ(DLFDN4(1, i, j), 0.0);
        EXPECT_EQ(DLFDN2(3, i, j), 0.0);
        EXPECT_EQ(DLFDN4(2, i, j), 0.0);
      }
    }
  }
}

/// The slot and matrix outputs in use, in one vector.
Vec outputs() {
  const auto& F = FLASHCTL;
  const int NC = COMPONENTS.NC, NQ = F.NBL2 + F.NBL3 + F.NBL4;
  Vec v;
  for (int k = 1; k <= NC; ++k)
    for (int s = 1; s <= F.NPHSLT; ++s) v.push_back(VDLFDP(s, k));
  for (const Array<double, 3>* m : {&DLFDN2, &DLFDN3, &DLFDN4})
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= NC; ++i)
        for (int q = 1; q <= NQ; ++q) v.push_back((*m)(q, i, j));
  return v;
}

Vec z_derivatives() {
  Vec v;
  for (int s = 1; s <= FLASHCTL.NPHSLT; ++s) {
    v.push_back(VDZDP(s));
    for (int k = 1; k <= COMPONENTS.NC; ++k) v.push_back(VDZDN(s, k));
  }
  return v;
}

void expect_close(const Vec& a, const Vec& b, double rel) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], rel * (1e-300 + std::abs(b[i]))) << i;
}

TEST(EosDeriv, VolumeShiftLeavesTheFugacityDerivativesAndRestoresItsOwn) {
  four_blocks_state({"Peng-Robinson with volume shift", 1, 1, false});
  EOS_Z_DERIV();
  const Vec shifted = z_derivatives();
  EOS_LNPHI_DERIV();
  // The shift terms come off and go back on: equal to the rounding of those additions.
  expect_close(z_derivatives(), shifted, 1e-13);
  const Vec with_shift = outputs();

  // The same unshifted roots without the shift.
  EOSOPTS.IVSP = 0;
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= GRID.NB; ++n)
    for (int p = 2; p <= 4; ++p)
      if (B.IPHASE(n, p)) B.ZFACT(n, p) += B.CCM(n, p);
  PHASE_LISTS();
  EOS_Z_DERIV();
  EOS_LNPHI_DERIV();
  expect_close(outputs(), with_shift, 1e-12);
}

TEST(EosDeriv, ClosedFormLimits) {
  // Peng-Robinson in the ideal limit A = B = 0 at Z = 1: dF/dZ = 3 - 2 = 1 and dZ/dP = 0.
  test::allocate_limits(1, 3, 1);
  test::example_fluid({"Peng-Robinson", 1, 0, false}, 3, 1);
  GRID.NB = 1;
  test::empty_block(1, 14.7);
  test::put_phase(1, 3, {1.0});
  BLOCKSTATE.ZFACT(1, 3) = 1.0;
  PHASE_LISTS();
  EOS_Z_DERIV();
  EXPECT_EQ(VFZINV(1), 1.0);
  EXPECT_EQ(VDZDP(1), 0.0);
  EXPECT_EQ(VBMZ(1), 1.0);  // 1/(Zu - B) after the routine

  // One component: dA/dn and dB/dn vanish, so dZ/dn does, and every 1 x 1 matrix is
  // 1/n_1 - 1/n + d ln phi_1/d n_1 = 0 (to the rounding of the packed sums).
  for (const test::EosCase& c : EOS_CASES) {
    SCOPED_TRACE(c.name);
    test::allocate_limits(1, 3, 1);
    test::example_fluid(c, 3, 1);
    GRID.NB = 1;
    test::empty_block(1, 1000.0);
    test::put_phase(1, 2, {2.0});
    test::put_phase(1, 3, {0.5});
    EOS_MIX_SUMS();
    PHASE_LISTS();
    EOS_Z_DERIV();
    EOS_LNPHI_DERIV();
    for (int s = 1; s <= 2; ++s) EXPECT_NEAR(VDZDN(s, 1), 0.0, 1e-15);
    EXPECT_NEAR(DLFDN2(1, 1, 1), 0.0, 1e-14);
    EXPECT_NEAR(DLFDN3(1, 1, 1), 0.0, 1e-14);
    EXPECT_NE(VDLFDP(1, 1), 0.0);
  }
}

}  // namespace
}  // namespace mrx
