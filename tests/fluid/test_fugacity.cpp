#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/groups.hpp"
#include "fluid/eos_reference.hpp"
#include "fluid/fluid.hpp"

namespace mrx {
namespace {

using test::PairFluid;
using test::R_FIELD;

constexpr int NPM = 4;
constexpr int NCM = 3;

// Component data [R, psia, -]: methane, propane, n-butane (critical constants of the usual tables).
struct Comp {
  double Tc, Pc, omega;
};
constexpr Comp C1{343.0, 667.8, 0.0115};
constexpr Comp C3{665.7, 616.3, 0.1524};
constexpr Comp C4{765.3, 550.7, 0.2010};

/// The flash workspace of one sample with NPM slots and NCM components, all zero.
void fresh_workspace() {
  reset_all_groups();
  test::allocate_flash_sample(NPM, NCM);
}

/// Loads Peng-Robinson (IEOS 1) or three-parameter (IEOS 2) tables of the components at T into the
/// workspace (reservoir tables, or the standard ones when std_tables), and returns the reference
/// fluid with the same pair tables per unit pressure.
PairFluid load_pr(int IEOS, const std::vector<Comp>& comps, const std::vector<double>& kij, double T,
                  bool std_tables = false) {
  auto& F = FLASHCTL;
  const int n = int(comps.size());
  F.NCFL = n;
  EOSOPTS.IEOS = IEOS;
  EOSOPTS.RTFL = R_FIELD * T;
  std::vector<double> a(n), b(n);
  for (int i = 0; i < n; ++i) test::pr_constants(comps[i].Tc, comps[i].Pc, comps[i].omega, T, a[i], b[i]);
  PairFluid ref{n, std::vector<double>(n * n), std::vector<double>(n * n), {}, {}, IEOS};
  const double RT = R_FIELD * T;
  for (int i = 0; i < n; ++i) {
    F.BFL(i + 1) = b[i];
    F.ACENFL(i + 1) = comps[i].omega;
    F.CSHFL(i + 1) = 0.1 * (i + 1) * b[i];
    ref.omega.push_back(comps[i].omega);
    ref.b07.push_back(std::pow(b[i], 0.699999988079071));
    for (int j = 0; j < n; ++j) {
      const double aij = (1.0 - kij[i + j * n]) * std::sqrt(a[i] * a[j]);
      (std_tables ? F.AIJSFL : F.AIJFL)(i + 1, j + 1) = aij;
      ref.Aij[i + j * n] = aij / (RT * RT);
      ref.Bij[i + j * n] = 0.5 * (b[i] + b[j]) / RT;
    }
  }
  return ref;
}

/// Redlich-Kwong tables (IEOS 3) at T: A_i = 0.42748 Tc^2.5/(Pc T^2.5), B_i = 0.08664 Tc/(Pc T) per
/// psia, with the covolume pairs (1 + dij)(B_i + B_j)/2.
PairFluid load_rk(const std::vector<Comp>& comps, const std::vector<double>& kij,
                  const std::vector<double>& dij, double T) {
  auto& F = FLASHCTL;
  const int n = int(comps.size());
  F.NCFL = n;
  EOSOPTS.IEOS = 3;
  EOSOPTS.RTFL = R_FIELD * T;
  PairFluid ref{n, std::vector<double>(n * n), std::vector<double>(n * n), {}, {}, 3};
  std::vector<double> A(n), B(n);
  for (int i = 0; i < n; ++i) {
    A[i] = 0.42748 * std::pow(comps[i].Tc, 2.5) / (comps[i].Pc * std::pow(T, 2.5));
    B[i] = 0.08664 * comps[i].Tc / (comps[i].Pc * T);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      ref.Aij[i + j * n] = F.AIJFL(i + 1, j + 1) = (1.0 - kij[i + j * n]) * std::sqrt(A[i] * A[j]);
      ref.Bij[i + j * n] = F.AIJDFL(i + 1, j + 1) = (1.0 + dij[i + j * n]) * 0.5 * (B[i] + B[j]);
    }
  return ref;
}

void set_slot(int j, const std::vector<double>& x) {
  for (int k = 0; k < int(x.size()); ++k) FLASHCTL.XFL(j, k + 1) = x[k];
}

void evaluate(int first, int last, double P, int istd = 0) {
  FLASHCTL.JPFIRST = first;
  FLASHCTL.JPLAST = last;
  EOSOPTS.PFL = P;
  FUGACITY(istd);
}

const std::vector<double> NO_K(9, 0.0);

/// Textbook per-component forms for linear covolume mixing (Peng and Robinson 1976, eq. 15;
/// Redlich and Kwong 1949 with the mixing rules of the same form):
/// ln phi_k = b_k/b (Z-1) - ln(Z-B) - A/(B delta) (2 sum_j x_j a_jk / a - b_k/b) ln[...].
std::vector<double> textbook_ln_phi(const PairFluid& f, const std::vector<double>& x, double P, double Z) {
  const test::ReducedMix m = f.mix(x, P);
  const double d = std::sqrt(m.u * m.u - 4.0 * m.w);
  const double L = std::log((2.0 * Z + (m.u + d) * m.B) / (2.0 * Z + (m.u - d) * m.B));
  std::vector<double> out(f.n);
  for (int k = 0; k < f.n; ++k) {
    double sa = 0, bk = f.Bij[k + k * f.n] * P;
    for (int j = 0; j < f.n; ++j) sa += x[j] * f.Aij[j + k * f.n] * P;
    out[k] = bk / m.B * (Z - 1.0) - std::log(Z - m.B) - m.A / (m.B * d) * (2.0 * sa / m.A - bk / m.B) * L;
  }
  return out;
}

TEST(Fugacity, MatchesTextbookPengRobinsonAndRedlichKwong) {
  // Pure propane at 540 R has three real roots between about 70 and 190 psia; its vapour pressure
  // there is about 160 psia. The binary and methane states are single-root.
  struct Case {
    const char* name;
    int ieos;
    std::vector<Comp> comps;
    std::vector<double> x;
    double T, P;
    int roots;     // real roots above B the reference finds
    bool largest;  // the stable root is the largest one
  };
  const std::vector<double> k2{0, 0.02, 0.02, 0};
  const Case cases[] = {
      {"PR methane, supercritical", 1, {C1}, {1.0}, 540, 1000, 1, true},
      {"PR propane, vapour of lower G", 1, {C3}, {1.0}, 540, 120, 3, true},
      {"PR propane, liquid of lower G", 1, {C3}, {1.0}, 540, 175, 3, false},
      {"PR methane-butane gas", 1, {C1, C4}, {0.8, 0.2}, 600, 1500, 1, true},
      {"PR methane-butane liquid", 1, {C1, C4}, {0.2, 0.8}, 600, 1500, 1, true},
      {"RK propane, vapour", 3, {C3}, {1.0}, 540, 120, 3, true},
      {"RK propane, liquid", 3, {C3}, {1.0}, 540, 200, 3, false},
      {"RK methane-butane", 3, {C1, C4}, {0.5, 0.5}, 600, 1200, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_workspace();
    const std::vector<double> kij = c.comps.size() == 1 ? std::vector<double>{0} : k2;
    const PairFluid f = c.ieos == 3 ? load_rk(c.comps, kij, NO_K, c.T) : load_pr(c.ieos, c.comps, kij, c.T);
    set_slot(2, c.x);
    evaluate(2, 2, c.P);
    const test::ReducedMix m = f.mix(c.x, c.P);
    const std::vector<double> roots = test::eos_roots(m);
    ASSERT_EQ(int(roots.size()), c.roots);
    const double z = test::stable_root(m);
    if (c.roots == 3) {
      EXPECT_EQ(z == roots.back(), c.largest);
    }
    EXPECT_NEAR(FLASHCTL.ZFLEOS(2), z, 1e-10);
    EXPECT_EQ(FLASHCTL.ZFL(2), FLASHCTL.ZFLEOS(2));  // no volume shift
    const std::vector<double> ref = textbook_ln_phi(f, c.x, c.P, z);
    for (int k = 0; k < f.n; ++k) EXPECT_NEAR(FLASHCTL.LNPHIFL(2, k + 1), ref[k], 1e-9);
    if (f.n == 1) {
      EXPECT_NEAR(FLASHCTL.LNPHIFL(2, 1), test::ln_phi_mix(m, z), 1e-9);
    }
  }
}

TEST(Fugacity, IsTheCompositionDerivativeOfTheMixtureFugacity) {
  // Ternaries with interaction coefficients, for every IEOS; for the three-parameter form u and w
  // follow the covolume-weighted acentric factor, for Redlich-Kwong the covolume mixes
  // quadratically through dij. The reference differentiates n ln phi of the mixture numerically.
  const std::vector<Comp> comps{C1, C3, C4};
  const std::vector<double> kij{0, 0.01, 0.03, 0.01, 0, 0.005, 0.03, 0.005, 0};
  const std::vector<double> dij{0, 0.05, -0.04, 0.05, 0, 0.02, -0.04, 0.02, 0};
  struct Case {
    const char* name;
    int ieos;
    std::vector<double> x;
    double P;
  };
  const Case cases[] = {
      {"PR gas", 1, {0.7, 0.2, 0.1}, 2500},
      {"PR liquid", 1, {0.2, 0.3, 0.5}, 3000},
      {"three-parameter gas", 2, {0.7, 0.2, 0.1}, 2500},
      {"three-parameter liquid", 2, {0.2, 0.3, 0.5}, 3000},
      {"RK gas, quadratic covolume", 3, {0.7, 0.2, 0.1}, 2500},
      {"RK liquid, quadratic covolume", 3, {0.2, 0.3, 0.5}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_workspace();
    const PairFluid f = c.ieos == 3 ? load_rk(comps, kij, dij, 620) : load_pr(c.ieos, comps, kij, 620);
    set_slot(3, c.x);
    evaluate(3, 3, c.P);
    ASSERT_EQ(test::eos_roots(f.mix(c.x, c.P)).size(), 1u);
    const std::vector<double> ref = f.ln_phi(c.x, c.P);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(FLASHCTL.LNPHIFL(3, k + 1), ref[k], 1e-7);
    EXPECT_NEAR(FLASHCTL.ZFLEOS(3), test::stable_root(f.mix(c.x, c.P)), 1e-10);
  }
}

TEST(Fugacity, PureThreeParameterFormMatchesItsClosedForm) {
  // A single compacted component: psi = a, and ln phi is the pure-fluid form with u = 1 + 3 omega,
  // w = -3 omega (Schmidt and Wenzel 1980).
  fresh_workspace();
  const PairFluid f = load_pr(2, {C4}, {0}, 600);
  for (double P : {60.0, 150.0, 900.0}) {
    SCOPED_TRACE(P);
    set_slot(2, {1.0});
    evaluate(2, 2, P);
    const test::ReducedMix m = f.mix({1.0}, P);
    const double z = test::stable_root(m);
    EXPECT_NEAR(FLASHCTL.ZFLEOS(2), z, 1e-10);
    EXPECT_NEAR(FLASHCTL.LNPHIFL(2, 1), test::ln_phi_mix(m, z), 1e-9);
  }
}

TEST(Fugacity, VolumeShiftMovesOnlyTheShiftedZ) {
  fresh_workspace();
  load_pr(1, {C1, C3, C4}, std::vector<double>(9, 0.0), 600);
  const std::vector<double> x{0.3, 0.3, 0.4};
  set_slot(2, x);
  evaluate(2, 2, 2000);
  const double z0 = FLASHCTL.ZFLEOS(2);
  std::vector<double> lnphi0;
  for (int k = 1; k <= 3; ++k) lnphi0.push_back(FLASHCTL.LNPHIFL(2, k));
  EOSOPTS.IVSP = 1;
  evaluate(2, 2, 2000);
  double cs = 0;
  for (int k = 0; k < 3; ++k) cs += x[k] * FLASHCTL.CSHFL(k + 1);
  cs *= 2000 / (R_FIELD * 600);
  EXPECT_EQ(FLASHCTL.ZFLEOS(2), z0);
  EXPECT_NEAR(FLASHCTL.ZFL(2), z0 - cs, 1e-14);
  EXPECT_GT(cs, 1e-3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(FLASHCTL.LNPHIFL(2, k), lnphi0[k - 1]);
}

TEST(Fugacity, ConstantDensitiesReplaceOnlySeveralRoots) {
  // Slot 2 takes DENO, slot 3 DENG, when the cubic has several real roots; a single-root cubic keeps
  // its root. ln phi is evaluated at the Z the density gives.
  struct Case {
    const char* name;
    int slot;
    double P;
    bool replaced;
  };
  const Case cases[] = {
      {"slot 2, three roots", 2, 120, true},
      {"slot 3, three roots", 3, 175, true},
      {"slot 2, one root", 2, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_workspace();
    const PairFluid f = load_pr(1, {C3}, {0}, 540);
    const double den = 0.9;
    (c.slot == 2 ? ROCKFLUID.DENO : ROCKFLUID.DENG) = den;
    set_slot(c.slot, {1.0});
    evaluate(c.slot, c.slot, c.P);
    const test::ReducedMix m = f.mix({1.0}, c.P);
    ASSERT_EQ(test::eos_roots(m).size(), c.replaced ? 3u : 1u);
    const double z = c.replaced ? c.P / (R_FIELD * 540 * den) : test::stable_root(m);
    EXPECT_NEAR(FLASHCTL.ZFLEOS(c.slot), z, 1e-12);
    EXPECT_NEAR(FLASHCTL.LNPHIFL(c.slot, 1), test::ln_phi_mix(m, z), 1e-9);
  }
}

TEST(Fugacity, TouchesOnlyTheSlotRangeAndReadsTheTablesOfIstd) {
  // Standard-condition tables with RTFL at the standard temperature give the fugacities of the
  // composition at that temperature; slots outside JPFIRST..JPLAST keep what they held.
  fresh_workspace();
  const double TSTD = 520;
  const PairFluid f = load_pr(1, {C1, C4}, {0, 0.02, 0.02, 0}, TSTD, /*std_tables=*/true);
  for (int k = 1; k <= 2; ++k) FLASHCTL.AIJFL(k, k) = 1e9;  // reservoir tables: not to be read
  for (int j : {1, 4}) {
    FLASHCTL.ZFL(j) = FLASHCTL.ZFLEOS(j) = -7;
    FLASHCTL.LNPHIFL(j, 1) = -7;
  }
  const std::vector<double> gas{0.9, 0.1}, liquid{0.1, 0.9};
  set_slot(2, liquid);
  set_slot(3, gas);
  evaluate(2, 3, 14.7, /*istd=*/1);
  for (int j : {1, 4}) {
    EXPECT_EQ(FLASHCTL.ZFL(j), -7);
    EXPECT_EQ(FLASHCTL.ZFLEOS(j), -7);
    EXPECT_EQ(FLASHCTL.LNPHIFL(j, 1), -7);
  }
  for (int j : {2, 3}) {
    const std::vector<double>& x = j == 2 ? liquid : gas;
    const double z = test::stable_root(f.mix(x, 14.7));
    EXPECT_NEAR(FLASHCTL.ZFLEOS(j), z, 1e-10);
    const std::vector<double> ref = textbook_ln_phi(f, x, 14.7, z);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(FLASHCTL.LNPHIFL(j, k + 1), ref[k], 1e-9);
  }
}

TEST(Fugacity, NearDoubleRootKeepsTheRootOfLowerGibbsEnergy) {
  // Peng-Robinson with B = 0.05 and A next to either end of the three-root range, where the cubic
  // has a double root Zd and a simple root Zs = 1 - B - 2 Zd. Zd solves F = F' = 0: eliminating A by
  // F'(Zd) = 0 leaves one equation in Zd, solved here by bisection. A moved by one part in 1e9 splits
  // the double root by about 1e-5 and keeps the discriminant negative and tiny. The kernel must return
  // the root of lower ln phi (a pure fluid) and ln phi at it.
  const double B = 0.05;
  auto A_of = [&](double Z) { return -3 * Z * Z - 2 * (B - 1) * Z + 3 * B * B + 2 * B; };
  auto F = [&](double Z) {
    const double A = A_of(Z);
    return Z * Z * Z + (B - 1) * Z * Z + (A - 3 * B * B - 2 * B) * Z + B * B * B + B * B - A * B;
  };
  struct Case {
    const char* name;
    double lo, hi, shift;  // bracket of Zd, relative change of A into the three-root range
  };
  for (const Case c : {Case{"double root below the simple root", B * 1.0001, 0.3, 1e-9},
                       Case{"double root above the simple root", 0.3, 1.0, -1e-9}}) {
    SCOPED_TRACE(c.name);
    double lo = c.lo, hi = c.hi;
    const bool neg = F(lo) < 0;
    for (int it = 0; it < 200; ++it) ((F(0.5 * (lo + hi)) < 0) == neg ? lo : hi) = 0.5 * (lo + hi);
    const double Zd = 0.5 * (lo + hi), Zs = 1 - B - 2 * Zd, A = A_of(Zd) * (1 + c.shift);
    fresh_workspace();
    auto& Fl = FLASHCTL;
    Fl.NCFL = 1;
    EOSOPTS.IEOS = 1;
    EOSOPTS.RTFL = 1.0;  // with PFL = 1 the table entries are A and B themselves
    Fl.BFL(1) = B;
    Fl.AIJFL(1, 1) = A;
    set_slot(2, {1.0});
    evaluate(2, 2, 1.0);
    const test::ReducedMix m{A, B, 2.0, -1.0};
    const double z = test::ln_phi_mix(m, Zs) < test::ln_phi_mix(m, Zd) ? Zs : Zd;
    EXPECT_NEAR(Fl.ZFLEOS(2), z, 1e-7);
    EXPECT_NEAR(Fl.LNPHIFL(2, 1), test::ln_phi_mix(m, Fl.ZFLEOS(2)), 1e-12);
  }
}

TEST(Fugacity, ZeroMoleFractionDoesNotSpoilTheRootChoice) {
  // A binary slot holding only propane, in the three-root region on either side of the vapour
  // pressure, chooses as pure propane does: the absent component adds nothing to the Gibbs energy.
  for (double P : {120.0, 175.0}) {
    SCOPED_TRACE(P);
    fresh_workspace();
    const PairFluid f = load_pr(1, {C3, C4}, {0, 0, 0, 0}, 540);
    set_slot(2, {1.0, 0.0});
    evaluate(2, 2, P);
    const double z = test::stable_root(f.mix({1.0, 0.0}, P));
    EXPECT_NEAR(FLASHCTL.ZFLEOS(2), z, 1e-10);
    EXPECT_TRUE(std::isfinite(FLASHCTL.LNPHIFL(2, 2)));
  }
}

// Derivatives -----------------------------------------------------------------------------------

/// ln(x_i phi_i) of slot j after FUGACITY for mole numbers n (the slot amount is their sum).
std::vector<double> ln_x_phi(int j, const std::vector<double>& n, double P) {
  double N = 0;
  for (double v : n) N += v;
  std::vector<double> x(n);
  for (double& v : x) v /= N;
  set_slot(j, x);
  evaluate(j, j, P);
  std::vector<double> out(n.size());
  for (std::size_t i = 0; i < n.size(); ++i) out[i] = std::log(x[i]) + FLASHCTL.LNPHIFL(j, int(i) + 1);
  return out;
}

TEST(FugacityDeriv, MatchesCentralDifferencesWithSymmetryAndGibbsDuhem) {
  const std::vector<Comp> comps{C1, C3, C4};
  const std::vector<double> kij{0, 0.01, 0.03, 0.01, 0, 0.005, 0.03, 0.005, 0};
  const std::vector<double> dij{0, 0.05, -0.04, 0.05, 0, 0.02, -0.04, 0.02, 0};
  struct Case {
    const char* name;
    int ieos;
    std::vector<double> x;
    double beta, P;
  };
  const Case cases[] = {
      {"PR gas", 1, {0.7, 0.2, 0.1}, 0.7, 2500},
      {"PR liquid", 1, {0.2, 0.3, 0.5}, 0.3, 3000},
      {"three-parameter gas", 2, {0.7, 0.2, 0.1}, 0.7, 2500},
      {"three-parameter liquid", 2, {0.2, 0.3, 0.5}, 0.3, 3000},
      {"RK gas", 3, {0.7, 0.2, 0.1}, 0.7, 2500},
      {"RK liquid", 3, {0.2, 0.3, 0.5}, 0.3, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_workspace();
    if (c.ieos == 3)
      load_rk(comps, kij, dij, 620);
    else
      load_pr(c.ieos, comps, kij, 620);
    const int j = 3;
    set_slot(j, c.x);
    evaluate(j, j, c.P);
    FLASHCTL.BETAFL(j) = c.beta;
    FLASHCTL.JDFIRST = FLASHCTL.JDLAST = j;
    int istd = 0;
    FUGACITY_DERIV(istd);
    std::vector<double> D(9);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) D[i + 3 * k] = FLASHCTL.DLNPHIFL(j, i + 1, k + 1);

    const double h = 1e-6;
    for (int k = 0; k < 3; ++k) {
      std::vector<double> up(3), dn(3);
      for (int i = 0; i < 3; ++i) up[i] = dn[i] = c.beta * c.x[i];
      up[k] += h;
      dn[k] -= h;
      const std::vector<double> fu = ln_x_phi(j, up, c.P), fd = ln_x_phi(j, dn, c.P);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(D[i + 3 * k], (fu[i] - fd[i]) / (2 * h), 1e-7 * (1 + std::fabs(D[i + 3 * k])));
    }
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(D[i + 3 * k], D[k + 3 * i], 1e-9 * (1 + std::fabs(D[i + 3 * k])));
    for (int k = 0; k < 3; ++k) {
      double gd = 0, scale = 0;
      for (int i = 0; i < 3; ++i) {
        gd += c.x[i] * D[i + 3 * k];
        scale += std::fabs(c.x[i] * D[i + 3 * k]);
      }
      EXPECT_NEAR(gd, 0.0, 1e-12 * scale);
    }
  }
}

TEST(FugacityDeriv, PurePhaseHasZeroDerivative) {
  for (int ieos : {1, 2, 3}) {
    SCOPED_TRACE(ieos);
    fresh_workspace();
    if (ieos == 3)
      load_rk({C4}, {0}, {0}, 600);
    else
      load_pr(ieos, {C4}, {0}, 600);
    set_slot(2, {1.0});
    evaluate(2, 2, 900);
    FLASHCTL.BETAFL(2) = 0.4;
    FLASHCTL.JDFIRST = FLASHCTL.JDLAST = 2;
    int istd = 0;
    FUGACITY_DERIV(istd);
    EXPECT_NEAR(FLASHCTL.DLNPHIFL(2, 1, 1), 0.0, 1e-12);
  }
}

}  // namespace
}  // namespace mrx
