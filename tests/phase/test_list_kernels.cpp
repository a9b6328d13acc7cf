// The batched equation-of-state kernels of the block lists against the one-sample kernels: the mixing
// sums against EOS_MIX_SUMS, the cubic root and ln phi against FUGACITY, the Jacobian against
// FUGACITY_DERIV and against central differences of the independent reference; the root choice of
// the list kernel on cubics whose roots the test finds by bisection; and the one-phase list update.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fluid/fluid.hpp"
#include "phase/list_fixture.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using test::Vec;

/// The real roots of the Peng-Robinson cubic in Z with parameters A, B, in increasing order, by a scan
/// of [-2, 2] and bisection.
Vec cubic_roots(double A, double B) {
  auto f = [&](double Z) {
    return ((Z - (1 - B)) * Z + (A - 3 * B * B - 2 * B)) * Z - (A * B - B * B - B * B * B);
  };
  Vec out;
  const int steps = 200000;
  double z0 = -2.0, f0 = f(z0);
  for (int s = 1; s <= steps; ++s) {
    const double z1 = -2.0 + 4.0 * s / steps, f1 = f(z1);
    if ((f0 < 0) != (f1 < 0)) {
      double lo = z0, hi = z1;
      for (int it = 0; it < 200; ++it) {
        const double mid = 0.5 * (lo + hi);
        ((f(mid) < 0) == (f(lo) < 0) ? lo : hi) = mid;
      }
      out.push_back(0.5 * (lo + hi));
    }
    z0 = z1;
    f0 = f1;
  }
  return out;
}

struct ListKernels : ::testing::Test {
  test::PrFluidK f = test::list_fluid();
  void SetUp() override { test::load_list_fluid(f, 6, 3); }
  void TearDown() override { test::fresh_process(); }

  /// The compositions into slot s of entries 1.. of LBL3 (blocks L), listed.
  void pack(int s, const std::vector<Vec>& x, const std::vector<int>& L) {
    auto& F = FLASHCTL;
    F.NBL3 = int(L.size());
    for (int k = 1; k <= F.NBL3; ++k) {
      F.LBL3(k) = L[k - 1];
      for (int i = 1; i <= f.n(); ++i) F.XPACK(k, s, i) = x[k - 1][i - 1];
    }
  }
};

TEST_F(ListKernels, MixingSumsAreThoseOfTheBlockSums) {
  auto& B = BLOCKSTATE;
  auto& F = FLASHCTL;
  auto& C = COMPONENTS;
  for (int i = 1; i <= 6; ++i) C.CSHIFT(i) = 0.01 * i - 0.02;
  const test::Split s = test::reference_split(f, test::EXAMPLE_FEED, 1500.0, test::wilson(f, 1500.0));
  const std::vector<Vec> x = {test::EXAMPLE_FEED, s.x, s.y, Vec(6, 0.0)};
  for (int n = 1; n <= 4; ++n) {
    B.PRES(n) = 1000.0 * n;
    for (int i = 1; i <= 6; ++i) B.XPH(n, 2, i) = x[n - 1][i - 1];
  }
  GRID.NB = 4;
  COMPONENTS.NP = 2;
  EOS_MIX_SUMS();
  // Entries in another order than the blocks: the pressure is that of each entry's block.
  const std::vector<int> L = {3, 1, 4, 2};
  pack(1, {x[2], x[0], x[3], x[1]}, L);
  VEC_MIX_SUMS(1, F.LBL3, 4, 0);
  for (int k = 1; k <= 4; ++k) {
    const int n = L[k - 1];
    SCOPED_TRACE("entry " + std::to_string(k));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(F.ASUMP(k, i), B.ASUM(n, 2, i));
    EXPECT_EQ(F.AMIXP(k), B.AMIX(n, 2));
    EXPECT_EQ(F.BMIXP(k), B.BMIX(n, 2));
    EXPECT_EQ(F.CMIXP(k), B.CMIX(n, 2));
    EXPECT_NEAR(F.AAMP(k), B.AAM(n, 2), 1e-15 * std::abs(B.AAM(n, 2)));
    EXPECT_NEAR(F.BBMP(k), B.BBM(n, 2), 1e-15 * std::abs(B.BBM(n, 2)));
    EXPECT_NEAR(F.CCMP(k), B.CCM(n, 2), 1e-15 * std::abs(B.CCM(n, 2)));
  }
  // The composition of zeros (entry 3) has no mixture terms.
  EXPECT_EQ(F.AMIXP(3), 0.0);
  EXPECT_EQ(F.AAMP(3), 0.0);

  // Selector 1 takes the standard-temperature cross terms, the reservoir RT still scaling them.
  const double aam1 = F.AAMP(1), bbm1 = F.BBMP(1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) C.AIJSTD(i, j) = 2.0 * C.AIJ(i, j);
  VEC_MIX_SUMS(1, F.LBL3, 4, 1);
  EXPECT_EQ(F.AAMP(1), 2.0 * aam1);
  EXPECT_EQ(F.BBMP(1), bbm1);

  // No entries: nothing written.
  F.AMIXP(1) = F.BBMP(1) = 7.0;
  VEC_MIX_SUMS(1, F.LBL3, 0, 0);
  EXPECT_EQ(F.AMIXP(1), 7.0);
  EXPECT_EQ(F.BBMP(1), 7.0);
}

TEST_F(ListKernels, RootAndLnPhiAreThoseOfFugacity) {
  // Compositions and pressures at which both root choices take the same root: the feed above and
  // below its bubble point, the two phases of its split at 1500 psia, a gas at 300 psia; with and
  // without the volume shift.
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const test::Split s = test::reference_split(f, test::EXAMPLE_FEED, 1500.0, test::wilson(f, 1500.0));
  const Vec gas = {0.85, 0.1, 0.05, 0.0, 0.0, 0.0};
  const std::vector<Vec> x = {test::EXAMPLE_FEED, test::EXAMPLE_FEED, s.x, s.y, gas};
  const Vec P = {3500.0, 1200.0, 1500.0, 1500.0, 300.0};
  for (int IVSP : {0, 1}) {
    SCOPED_TRACE("IVSP " + std::to_string(IVSP));
    EOSOPTS.IVSP = IVSP;
    for (int i = 1; i <= 6; ++i) COMPONENTS.CSHIFT(i) = IVSP == 1 ? 0.02 * i - 0.05 : 0.0;
    pack(2, x, {1, 2, 3, 4, 5});
    for (int n = 1; n <= 5; ++n) B.PRES(n) = P[n - 1];
    VEC_MIX_SUMS(2, F.LBL3, 5, 0);
    ZROOT_LIST(2, 5);
    LNPHI_LIST(2);
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE("entry " + std::to_string(k));
      const test::PhaseEval e = test::fugacity_of(x[k - 1], P[k - 1]);
      EXPECT_NEAR(F.Z0PACK(k, 2), F.ZFLEOS(2), 1e-13 * F.ZFLEOS(2));
      EXPECT_NEAR(F.ZPACK(k, 2), e.Z, 1e-13 * F.ZFLEOS(2));
      for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F.LNPHIP(k, 2, i), F.LNPHIFL(2, i), 1e-12) << i;
    }
  }
  // The independent reference takes the same roots.
  EOSOPTS.IVSP = 0;
  for (int i = 1; i <= 6; ++i) COMPONENTS.CSHIFT(i) = 0.0;
  VEC_MIX_SUMS(2, F.LBL3, 5, 0);
  ZROOT_LIST(2, 5);
  for (int k = 1; k <= 5; ++k) {
    double z = 0.0;
    f.ln_phi(x[k - 1], P[k - 1], &z);
    EXPECT_NEAR(F.Z0PACK(k, 2), z, 1e-9) << k;
  }
}

TEST_F(ListKernels, RootChoiceOfTheListKernel) {
  // A, B (and a/(b RT) = A/B) set directly. Three-root entries: the root of least
  // g(Z) = (Z - 1) - ln(Z - B) - (A/B) ln((Z + B)/Z) among those above B; one-root entries: the root.
  auto& F = FLASHCTL;
  const double RT = ROCKFLUID.RT;
  struct Case {
    const char* name;
    double A, B;
    double tol;  ///< the smallest and middle of three roots take the single-precision 2 pi/3, 4 pi/3
  };
  // Roots of the last two (D < 0 and D > 0 with negative A, B are not fluids): of the cubic in
  // x = Z - B, P = -0.75 and Q = -0.25 give D = Q^2/4 + P^3/27 = 0 exactly, with the simple root
  // x = 2 (Z = 1.5) and the double root x = -1/2; the near-triple root is the critical point of
  // the cubic, found below.
  const Case cases[] = {{"liquid root of least g", 0.22, 0.03, 1e-7},
                        {"vapour root of least g", 0.20, 0.03, 1e-12},
                        {"two roots below B", 0.01, 0.10, 1e-12},
                        {"one root", 0.30, 0.05, 1e-12},
                        {"D = 0 exactly", -0.25, -0.5, 1e-12}};
  const int n = 5;
  for (int k = 1; k <= n; ++k) {
    F.AAMP(k) = cases[k - 1].A;
    F.BBMP(k) = cases[k - 1].B;
    F.BMIXP(k) = 1.0;
    F.AMIXP(k) = cases[k - 1].A / cases[k - 1].B * RT;
    F.CCMP(k) = 0.001 * k;
  }
  // The near-triple root: x^3 + alpha x^2 + beta x + gamma has a triple root x = -t when
  // 8 t^3 + 9 t^2 + 6 t + 1 = 0, with B = (3 t + 1)/4 and A = 3 t^2 + 4 B - 2 B^2.
  double lo = -0.5, hi = 0.0;
  for (int it = 0; it < 200; ++it) {
    const double t = 0.5 * (lo + hi);
    ((8 * t * t * t + 9 * t * t + 6 * t + 1 < 0) ? lo : hi) = t;
  }
  const double t = 0.5 * (lo + hi), Bt = (3 * t + 1) / 4, At = 3 * t * t + 4 * Bt - 2 * Bt * Bt;
  F.AAMP(6) = At;
  F.BBMP(6) = Bt;
  F.BMIXP(6) = 1.0;
  F.AMIXP(6) = At / Bt * RT;
  F.CCMP(6) = 0.006;

  for (int IVSP : {0, 1}) {
    EOSOPTS.IVSP = IVSP;
    ZROOT_LIST(1, 6);
    for (int k = 1; k <= n; ++k) {
      const Case& c = cases[k - 1];
      SCOPED_TRACE(c.name);
      double expect = 0.0;
      if (k == 5) {
        expect = 1.5;
      } else {
        double gbest = 1e300;
        for (double Z : cubic_roots(c.A, c.B)) {
          if (Z <= c.B) continue;
          const double g = (Z - 1) - std::log(Z - c.B) - c.A / c.B * std::log((Z + c.B) / Z);
          if (g < gbest) {
            gbest = g;
            expect = Z;
          }
        }
      }
      EXPECT_NEAR(F.Z0PACK(k, 1), expect, c.tol);
      EXPECT_EQ(F.ZPACK(k, 1), IVSP == 1 ? F.Z0PACK(k, 1) - F.CCMP(k) : F.Z0PACK(k, 1));
    }
    EXPECT_NEAR(F.Z0PACK(6, 1), Bt - t, 1e-4);
    EXPECT_EQ(F.ZPACK(6, 1), IVSP == 1 ? F.Z0PACK(6, 1) - 0.006 : F.Z0PACK(6, 1));
  }
  // A list of three-root entries only, the first two entries again.
  EOSOPTS.IVSP = 0;
  const double z1 = F.Z0PACK(1, 1), z2 = F.Z0PACK(2, 1);
  F.Z0PACK(1, 1) = F.Z0PACK(2, 1) = 0.0;
  ZROOT_LIST(1, 2);
  EXPECT_EQ(F.Z0PACK(1, 1), z1);
  EXPECT_EQ(F.Z0PACK(2, 1), z2);
}

TEST_F(ListKernels, JacobianIsThatOfTheMoleNumbers) {
  // Both phases of the split at 1500 psia and the feed at 3500 psia, with amounts beta: the
  // derivative of ln x_j + ln phi_j with respect to the phase's moles n_i = beta x_i. Against
  // FUGACITY_DERIV at the same state (to round-off), and against central differences of the
  // reference's ln phi (to the differences' truncation).
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  const test::Split s = test::reference_split(f, test::EXAMPLE_FEED, 1500.0, test::wilson(f, 1500.0));
  const std::vector<Vec> x = {s.x, s.y, test::EXAMPLE_FEED};
  const Vec P = {1500.0, 1500.0, 3500.0}, beta = {1.0 - s.V, s.V, 1.0};
  pack(1, x, {1, 2, 3});
  for (int k = 1; k <= 3; ++k) {
    B.PRES(k) = P[k - 1];
    F.PHFRP(k, 1) = beta[k - 1];
  }
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      for (int k = 1; k <= 3; ++k) F.DLNPHIP(k, i, j) = 99.0;
  VEC_MIX_SUMS(1, F.LBL3, 3, 0);
  ZROOT_LIST(1, 3);
  LNPHI_LIST(1);
  VEC_EOS_TERMS(1, 0);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    test::fugacity_of(x[k - 1], P[k - 1]);
    F.BETAFL(2) = beta[k - 1];
    F.JDFIRST = F.JDLAST = 2;
    int ISTD = 0;
    FUGACITY_DERIV(ISTD);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        if (i > j) {
          EXPECT_EQ(F.DLNPHIP(k, i, j), 99.0);
          continue;
        }
        const double h = F.DLNPHIP(k, i, j);
        EXPECT_NEAR(h, F.DLNPHIFL(2, j, i), 1e-11 * std::abs(F.DLNPHIFL(2, j, i))) << i << " " << j;
        // Central differences in n_i of ln(n_j / sum n) + ln phi_j.
        Vec up(6), dn(6);
        double tu = 0.0, td = 0.0;
        const double d = 1e-5 * beta[k - 1] * x[k - 1][i - 1];
        for (int m = 0; m < 6; ++m) {
          up[m] = dn[m] = beta[k - 1] * x[k - 1][m];
          if (m == i - 1) up[m] += d, dn[m] -= d;
          tu += up[m];
          td += dn[m];
        }
        for (int m = 0; m < 6; ++m) up[m] /= tu, dn[m] /= td;
        const double fu = std::log(up[j - 1]) + f.ln_phi(up, P[k - 1])[j - 1];
        const double fd = std::log(dn[j - 1]) + f.ln_phi(dn, P[k - 1])[j - 1];
        EXPECT_NEAR(h, (fu - fd) / (2 * d), 1e-6 * std::max(1.0, std::abs(h))) << i << " " << j;
      }
  }
}

TEST_F(ListKernels, OnePhaseListWritesSlotTwo) {
  // Block 2 held two phases, block 5 three (NP = 4); blocks 1 and 3 are not listed.
  auto& F = FLASHCTL;
  auto& B = BLOCKSTATE;
  COMPONENTS.NP = 4;
  EOSOPTS.IVSP = 1;
  for (int i = 1; i <= 6; ++i) COMPONENTS.CSHIFT(i) = 0.02 * i - 0.05;
  for (int n = 1; n <= 5; ++n) {
    test::put_feed(n, test::EXAMPLE_FEED);
    for (int p = 1; p <= 4; ++p) {
      B.PHMFR(n, p) = 0.25;
      B.ZFACT(n, p) = 0.5;
      for (int i = 1; i <= 6; ++i) B.XPH(n, p, i) = 0.1 * p;
    }
    B.PRES(n) = 1000.0 * n;
    B.NPHBLK(n) = n == 5 ? 4 : 3;
  }
  F.NBL2 = 2;
  F.LBL2(1) = 2;
  F.LBL2(2) = 5;
  SINGLE_PHASE_Z_LIST(0);
  for (int n : {2, 5}) {
    SCOPED_TRACE("block " + std::to_string(n));
    const test::PhaseEval e = test::fugacity_of(test::EXAMPLE_FEED, B.PRES(n));
    EXPECT_EQ(B.PHMFR(n, 2), 1.0);
    EXPECT_NEAR(B.ZFACT(n, 2), e.Z, 1e-13);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(n, 2, i), test::EXAMPLE_FEED[i - 1]);
    for (int p = 3; p <= 4; ++p) {
      EXPECT_EQ(B.PHMFR(n, p), 0.0);
      EXPECT_EQ(B.ZFACT(n, p), 0.0);
      for (int i = 1; i <= 6; ++i) EXPECT_EQ(B.XPH(n, p, i), 0.0);
    }
    // The aqueous slot and the phase count are not the routine's.
    EXPECT_EQ(B.PHMFR(n, 1), 0.25);
    EXPECT_EQ(B.XPH(n, 1, 1), 0.1);
    EXPECT_EQ(B.NPHBLK(n), n == 5 ? 4 : 3);
  }
  EXPECT_EQ(B.PHMFR(3, 3), 0.25);
}

}  // namespace
}  // namespace mrx
