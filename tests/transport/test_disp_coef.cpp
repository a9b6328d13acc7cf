// The aqueous-phase dispersion coefficients: face velocities, effective dispersivities with and
// without the viscosity scaling, and the tensor of every + face against the matrix form
// aT |v| I + (aL - aT) v v^T / |v|, with neighbours found from the cell indices.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

constexpr double TOL = 1e-12;
constexpr double SENTINEL = -5.0;  // phase-2 columns DISP_COEF must leave alone

/// The IUPW index of axis a (0 x, 1 y, 2 z).
constexpr int IUPW_INDEX[3] = {3, 1, 2};

/// The minus neighbour of block n along axis a from the cell indices, 0 at the start of its line.
int minus_neighbour(int n, int a) {
  test::Cell c = test::cell_of(n);
  int* i = a == 0 ? &c.i : a == 1 ? &c.j : &c.k;
  if (*i == 1) return 0;
  --*i;
  return GRID.IBLK(c.i, c.j, c.k);
}

struct DispCoef : test::TransportTest {
  /// A grid with unequal block sizes, every phase present, the first-order face stage run.
  void setup(int nx, int ny, int nz) {
    grid(nx, ny, nz, 3, 2);
    fill_state();
    auto& G = GRID;
    for (int n = 1; n <= SIZES.NBM; ++n) {
      G.DXB(n) = 10.0 + n;
      G.DYB(n) = 20.0 + 2.0 * (n % 3);
      G.DZB(n) = 5.0 + (n % 4);
    }
    BLOCKSTATE.IPHASE.fill(1);
    face_stage();
    auto& D = DISPERSION;
    D.ALPHAL(1) = 2.0;
    D.ALPHAT(1) = 0.3;
    D.ALMAX = 0.5;  // below the dispersivities: applies only to the scaled options
    D.ATMAX = 0.1;
    D.MDISP = 1;
    for (int a = 0; a < 3; ++a)
      for (auto* t : tensor_row(a)) {
        t->fill(99.0);
        for (int n = 1; n <= SIZES.NBM; ++n) (*t)(n, 2) = SENTINEL;
      }
  }
  static std::array<Array<double, 2>*, 3> tensor_row(int a) {
    auto& D = DISPERSION;
    if (a == 0) return {&D.DSP11, &D.DSP12, &D.DSP13};
    if (a == 1) return {&D.DSP21, &D.DSP22, &D.DSP23};
    return {&D.DSP31, &D.DSP32, &D.DSP33};
  }
  static double dispersion_velocity(int a, int n) {
    const auto& D = DISPERSION;
    return a == 0 ? D.DVELX(n, 1) : a == 1 ? D.DVELY(n, 1) : D.DVELZ(n, 1);
  }
  /// The Darcy velocity of phase 1 through the + face of block n along axis a, from the cell indices.
  static double face_velocity(int n, int a) {
    const auto& G = GRID;
    const auto& B = BLOCKSTATE;
    if (n == 0 || test::plus_neighbour(n, IUPW_INDEX[a]) == 0) return 0.0;
    if (a == 0) return B.PVEL3(n, 1) * G.TX(n) / (G.DYB(n) * G.DZB(n));
    if (a == 1) return B.PVEL2(n, 1) * G.TY(n) / (G.DXB(n) * G.DZB(n));
    return B.PVEL1(n, 1) * G.TZ(n) / (G.DXB(n) * G.DYB(n));
  }
};

TEST_F(DispCoef, TensorAgainstTheMatrixForm) {
  struct Case {
    const char* name;
    int nx, ny, nz;
    bool at_rest;
  };
  const Case CASES[] = {{"3-D", 3, 2, 2, false},
                        {"1-D along x", 4, 1, 1, false},
                        {"2-D x-z", 3, 1, 3, false},
                        {"3-D at rest", 2, 2, 2, true}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(c.nx, c.ny, c.nz);
    auto& B = BLOCKSTATE;
    if (c.at_rest)
      for (auto* a : {&B.PVEL1, &B.PVEL2, &B.PVEL3}) a->fill(0.0);
    DISP_COEF();
    const auto& D = DISPERSION;
    const double aL = 2.0, aT = 0.3;
    int nonzero = 0;
    for (int n = 1; n <= GRID.NB; ++n) {
      SCOPED_TRACE("block " + std::to_string(n));
      // MDISP 1: the deck dispersivities, not capped by ALMAX and ATMAX.
      EXPECT_EQ(D.DISPEL(n, 1), aL);
      EXPECT_EQ(D.DISPET(n, 1), aT);
      for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(dispersion_velocity(a, n), face_velocity(n, a), TOL);
        const auto row = tensor_row(a);
        double expected[3] = {0.0, 0.0, 0.0};
        const int u = B.IUPW(n, 1, IUPW_INDEX[a]);
        if (test::plus_neighbour(n, IUPW_INDEX[a]) > 0) {
          // Normal velocity at the face, transverse velocities at the centre of the upstream block.
          double v[3];
          for (int b = 0; b < 3; ++b)
            v[b] = b == a ? face_velocity(n, a)
                          : 0.5 * face_velocity(u, b) + 0.5 * face_velocity(minus_neighbour(u, b), b);
          const double mag = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
          if (mag > 1e-10)
            for (int b = 0; b < 3; ++b)
              expected[b] = (b == a ? aT * mag : 0.0) + (aL - aT) * v[a] * v[b] / mag;
        }
        for (int b = 0; b < 3; ++b) {
          EXPECT_NEAR((*row[b])(n, 1), expected[b], TOL) << "row " << a << " column " << b;
          EXPECT_EQ((*row[b])(n, 2), SENTINEL);
          nonzero += expected[b] != 0.0;
        }
        if (c.ny == 1 && c.nz == 1 && a == 0) {
          EXPECT_NEAR(D.DSP11(n, 1), aL * std::abs(D.DVELX(n, 1)), TOL);
        }
      }
    }
    EXPECT_EQ(nonzero > 0, !c.at_rest);
  }
}

TEST_F(DispCoef, ScaledDispersivitiesOnALine) {
  // Five blocks along x of 10 ft, IUPW upstream = the block itself, flux of one sign; the viscosity
  // is mu(i) = 1 + 0.2 i, so every one-sided and central difference is the slope 0.02 /ft and
  // d ln(mu)/ds = +-0.02 / mu(i) along the flow.
  struct Case {
    const char* name;
    int MDISP, IFPLYT;
    double flow, slope, BETAL, ALMAX;
    int absent;  // block without the aqueous phase, 0 for none
  };
  const Case CASES[] = {
      {"MDISP 2, rising along the flow", 2, 1, 1.0, 0.2, 30.0, 100.0, 0},
      {"MDISP 3, falling along the flow", 3, 1, -1.0, 0.2, 30.0, 100.0, 0},
      {"MDISP 4, rising", 4, 1, 2.0, 0.2, 30.0, 100.0, 0},
      {"MDISP 2, capped", 2, 1, 1.0, 0.2, 30.0, 2.5, 0},
      {"uniform viscosity", 3, 1, 1.0, 0.0, 30.0, 1.5, 0},
      {"block 3 without the phase", 2, 1, 1.0, 0.2, 30.0, 100.0, 3},
      {"MDISP 2 without polymer", 2, 0, 1.0, 0.2, 30.0, 1.5, 0},
      {"MDISP 1 with polymer", 1, 1, 1.0, 0.2, 30.0, 1.5, 0},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(5, 1, 1);
    auto& B = BLOCKSTATE;
    auto& G = GRID;
    auto& D = DISPERSION;
    G.DXB.fill(10.0);
    for (int n = 1; n <= 5; ++n) {
      B.VISCPH(n, 1) = 1.0 + c.slope * n;
      B.PVEL3(n, 1) = c.flow * (1.0 + 0.1 * n);
      B.IUPW(n, 1, 3) = n < 5 ? n : 0;
    }
    if (c.absent) B.IPHASE(c.absent, 1) = 0;
    D.MDISP = c.MDISP;
    POLYMER.IFPLYT = c.IFPLYT;
    D.BETAL = c.BETAL;
    D.BETAT = 2.0 * c.BETAL;
    D.ALMAX = c.ALMAX;
    D.ATMAX = c.ALMAX / 4.0;
    DISP_COEF();
    const bool scaled = c.MDISP >= 2 && c.IFPLYT == 1;
    for (int n = 1; n <= 5; ++n) {
      SCOPED_TRACE("block " + std::to_string(n));
      const double dlnmu =
          n == c.absent ? 0.0 : (c.flow > 0 ? 1.0 : -1.0) * (c.slope / 10.0) / B.VISCPH(n, 1);
      const double eL = scaled ? std::min(c.ALMAX, 2.0 * std::exp(c.BETAL * dlnmu)) : 2.0;
      const double eT = scaled ? std::min(c.ALMAX / 4.0, 0.3 * std::exp(2.0 * c.BETAL * dlnmu)) : 0.3;
      EXPECT_NEAR(D.DISPEL(n, 1), eL, 1e-12);
      EXPECT_NEAR(D.DISPET(n, 1), eT, 1e-12);
      // The tensor of the 1-D faces takes the block's own scaled dispersivity.
      if (n < 5) {
        EXPECT_NEAR(D.DSP11(n, 1), eL * std::abs(D.DVELX(n, 1)), 1e-12);
      }
    }
  }
}

TEST_F(DispCoef, BackwardAgainstForwardRules) {
  // Centre block 5 of a 3 x 3 x 1 grid: x neighbours 2 and 8, y neighbours 4 and 6. MDISP 3 takes the
  // velocity of the minus faces and the backward viscosity differences, MDISP 4 those of the plus
  // faces and the forward differences; the argument is (u . g) / (|u| mu).
  for (int MDISP : {3, 4}) {
    SCOPED_TRACE(MDISP);
    setup(3, 3, 1);
    auto& B = BLOCKSTATE;
    auto& G = GRID;
    auto& D = DISPERSION;
    POLYMER.IFPLYT = 1;
    D.MDISP = MDISP;
    D.BETAL = 4.0;
    D.BETAT = -3.0;
    D.ALMAX = D.ATMAX = 1e6;
    const double mu[10] = {0, 1.0, 1.7, 1.1, 1.3, 1.4, 2.2, 1.2, 1.9, 1.5};
    for (int n = 1; n <= 9; ++n) B.VISCPH(n, 1) = mu[n];
    DISP_COEF();
    const int n = 5, xm = 2, xp = 8, ym = 4, yp = 6;
    const double ux = MDISP == 3 ? face_velocity(xm, 0) : face_velocity(n, 0);
    const double uy = MDISP == 3 ? face_velocity(ym, 1) : face_velocity(n, 1);
    const double gx = MDISP == 3 ? 2.0 * (mu[n] - mu[xm]) / (G.DXB(n) + G.DXB(xm))
                                 : 2.0 * (mu[xp] - mu[n]) / (G.DXB(n) + G.DXB(xp));
    const double gy = MDISP == 3 ? 2.0 * (mu[n] - mu[ym]) / (G.DYB(n) + G.DYB(ym))
                                 : 2.0 * (mu[yp] - mu[n]) / (G.DYB(n) + G.DYB(yp));
    const double arg = (ux * gx + uy * gy) / (std::hypot(ux, uy) * mu[n]);
    ASSERT_NE(arg, 0.0);
    EXPECT_NEAR(D.DISPEL(n, 1), 2.0 * std::exp(4.0 * arg), 1e-12);
    EXPECT_NEAR(D.DISPET(n, 1), 0.3 * std::exp(-3.0 * arg), 1e-12);
    EXPECT_NEAR(B.PWORK2(n, 1), arg, 1e-14);
  }
}

TEST_F(DispCoef, OverflowingFactorKeepsAZeroDispersivity) {
  setup(4, 1, 1);
  auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  for (int n = 1; n <= 4; ++n) {
    B.VISCPH(n, 1) = std::pow(10.0, n);
    B.PVEL3(n, 1) = 1.0;
  }
  POLYMER.IFPLYT = 1;
  D.MDISP = 2;
  D.ALPHAT(1) = 0.0;
  D.BETAL = D.BETAT = 1e300;
  D.ALMAX = 7.0;
  D.ATMAX = 3.0;
  DISP_COEF();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(D.DISPEL(n, 1), 7.0);
    EXPECT_EQ(D.DISPET(n, 1), 0.0);
  }
}

/// The deck data of the hydrocarbon dispersion: saturations, porosities, diffusivities and dispersivities.
void hydrocarbon_dispersion_data() {
  auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  for (int n = 1; n <= SIZES.NBM; ++n) {
    B.PORP(n) = 0.2 + 0.01 * n;
    for (int p = 1; p <= SIZES.NPM; ++p) B.SAT(n, p) = 0.1 + 0.1 * p + 0.01 * n;
  }
  for (int p = 1; p <= SIZES.NPM; ++p) {
    D.ALPHAL(p) = 1.0 + p;
    D.ALPHAT(p) = 0.1 * p;
    for (int k = 1; k <= SIZES.NCM + 1; ++k) D.DIFFM(p, k) = 0.05 * p + 0.01 * k;
  }
}

TEST_F(DispCoef, HydrocarbonDispersionAlongALine) {
  // Five blocks along x; phase 3 absent in block 3, so faces 2-3 and 3-4 carry no phase-3 term. Each
  // face flux density F = sum over phases 2, 3 of (DIFFM PORP(u) SAT(u) + aL |v|) DENM(u) 2 dX / (L + L+),
  // and DISPFLX(n) = F(n) A(n) - F(n-1) A(n-1).
  struct Case {
    const char* name;
    int MDISP;
    bool uniform_viscosity;
  };
  const Case CASES[] = {{"MDISP 1, dispersivities above the caps", 1, false},
                        {"MDISP 2 without polymer, uniform viscosity: capped", 2, true}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup(5, 1, 1);
    hydrocarbon_dispersion_data();
    auto& B = BLOCKSTATE;
    auto& G = GRID;
    auto& D = DISPERSION;
    B.IPHASE(3, 3) = 0;
    D.MDISP = c.MDISP;
    POLYMER.IFPLYT = 0;
    D.ALMAX = 2.5;  // below aL of both phases (3 and 4)
    D.ATMAX = 0.25;
    if (c.uniform_viscosity) B.VISCPH.fill(0.7);
    D.DISPFLX.fill(SENTINEL);
    DISPERSION_CART();
    const int NC = COMPONENTS.NC;
    for (int p = 2; p <= 3; ++p) {
      const double aL = c.MDISP == 1 ? D.ALPHAL(p) : std::min(D.ALPHAL(p), D.ALMAX);
      const double aT = c.MDISP == 1 ? D.ALPHAT(p) : std::min(D.ALPHAT(p), D.ATMAX);
      EXPECT_EQ(D.DISPEL(2, p), aL);
      EXPECT_EQ(D.DISPET(4, p), aT);
    }
    for (int k = 1; k <= NC; ++k) {
      SCOPED_TRACE("component " + std::to_string(k));
      double F[6] = {0, 0, 0, 0, 0, 0}, sum = 0.0, size = 0.0;
      for (int n = 1; n <= 4; ++n)
        for (int p = 2; p <= 3; ++p) {
          if (!B.IPHASE(n, p) || !B.IPHASE(n + 1, p)) continue;
          const int u = B.IUPW(n, p, 3);
          const double v = B.PVEL3(n, p) * G.TX(n) / (G.DYB(n) * G.DZB(n));
          const double aL = c.MDISP == 1 ? D.ALPHAL(p) : std::min(D.ALPHAL(p), D.ALMAX);
          F[n] += (D.DIFFM(p, k) * B.PORP(u) * B.SAT(u, p) + aL * std::abs(v)) * B.DENM(u, p) * 2.0 *
                  (B.XPH(n + 1, p, k) - B.XPH(n, p, k)) / (G.DXB(n + 1) + G.DXB(n));
        }
      for (int n = 1; n <= 5; ++n) {
        const double expected =
            F[n] * G.DYB(n) * G.DZB(n) - (n > 1 ? F[n - 1] * G.DYB(n - 1) * G.DZB(n - 1) : 0.0);
        EXPECT_NEAR(D.DISPFLX(n, k), expected, 1e-12) << "block " << n;
        EXPECT_NE(D.DISPFLX(n, k), 0.0);
        sum += D.DISPFLX(n, k);
        size += std::abs(D.DISPFLX(n, k));
      }
      EXPECT_NEAR(sum, 0.0, 1e-14 * size);
    }
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(D.DISPFLX(n, NC + 1), 0.0);
      EXPECT_EQ(D.DSP11(n, 1), 0.0);  // the aqueous column is left cleared
    }
  }
}

TEST_F(DispCoef, HydrocarbonDispersionConservesOnUnequalCrossSections) {
  // 3-D flow with every tensor component at work and DYB, DZB differing from block to block: every
  // face enters one block and leaves the other, so each component's rates sum to zero; a composition
  // uniform in each phase gives no rate at all.
  for (bool uniform : {false, true}) {
    SCOPED_TRACE(uniform ? "uniform composition" : "varied composition");
    setup(3, 3, 2);
    hydrocarbon_dispersion_data();
    auto& B = BLOCKSTATE;
    auto& D = DISPERSION;
    D.MDISP = 2;
    D.BETAL = D.BETAT = 1.0;
    D.ALMAX = D.ATMAX = 100.0;
    if (uniform)
      for (int n = 1; n <= SIZES.NBM; ++n)
        for (int p = 1; p <= SIZES.NPM; ++p)
          for (int k = 1; k <= SIZES.NCM; ++k) B.XPH(n, p, k) = 0.1 * k + 0.05 * p;
    DISPERSION_CART();
    double cross = 0.0;
    for (int n = 1; n <= GRID.NB; ++n) cross += std::abs(D.DSP12(n, 2)) + std::abs(D.DSP31(n, 3));
    EXPECT_GT(cross, 0.0);
    for (int k = 1; k <= COMPONENTS.NC; ++k) {
      double sum = 0.0, size = 0.0;
      for (int n = 1; n <= GRID.NB; ++n) {
        sum += D.DISPFLX(n, k);
        size += std::abs(D.DISPFLX(n, k));
        if (uniform) {
          EXPECT_EQ(D.DISPFLX(n, k), 0.0);
        }
      }
      if (!uniform) {
        EXPECT_GT(size, 0.0);
        EXPECT_NEAR(sum, 0.0, 1e-13 * size);
      }
    }
  }
}

TEST_F(DispCoef, AqueousDispersionOfDissolvedComponentsAndWater) {
  // Along x, block 3 without the aqueous phase: the face flux densities of the aqueous phase by the
  // hydrocarbon formula, water with XWAQ and no diffusivity (DIFFM(1, NC1) keeps its value 0).
  setup(5, 1, 1);
  hydrocarbon_dispersion_data();
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  auto& A = AQUEOUS;
  auto& D = DISPERSION;
  const int NC = COMPONENTS.NC, NC1 = NC + 1;
  D.DIFFM(1, NC1) = 0.0;
  for (int n = 1; n <= SIZES.NBM; ++n) A.XWAQ(n) = 0.9 - 0.03 * n * n;
  B.IPHASE(3, 1) = 0;
  A.AQDISP.fill(SENTINEL);
  DISPERSION_AQ();
  for (int k = 1; k <= NC1; ++k) {
    SCOPED_TRACE("component " + std::to_string(k));
    const auto f = [&](int n) { return k <= NC ? B.XPH(n, 1, k) : A.XWAQ(n); };
    double F[6] = {0, 0, 0, 0, 0, 0};
    for (int n = 1; n <= 4; ++n) {
      if (n == 2 || n == 3) continue;  // a face of block 3
      const int u = B.IUPW(n, 1, 3);
      const double v = B.PVEL3(n, 1) * G.TX(n) / (G.DYB(n) * G.DZB(n));
      F[n] = (D.DIFFM(1, k) * B.PORP(u) * B.SAT(u, 1) + D.ALPHAL(1) * std::abs(v)) * B.DENM(u, 1) * 2.0 *
             (f(n + 1) - f(n)) / (G.DXB(n + 1) + G.DXB(n));
    }
    for (int n = 1; n <= 5; ++n) {
      const double expected =
          F[n] * G.DYB(n) * G.DZB(n) - (n > 1 ? F[n - 1] * G.DYB(n - 1) * G.DZB(n - 1) : 0.0);
      EXPECT_NEAR(A.AQDISP(n, k), expected, 1e-12) << "block " << n;
    }
    EXPECT_NE(A.AQDISP(1, k), 0.0);
  }
}

TEST_F(DispCoef, AqueousDispersionConservesAndRepeats) {
  setup(3, 2, 3);
  hydrocarbon_dispersion_data();
  auto& A = AQUEOUS;
  for (int n = 1; n <= SIZES.NBM; ++n) A.XWAQ(n) = 0.95 - 0.01 * ((3 * n) % 7);
  DISPERSION.MDISP = 2;
  POLYMER.IFPLYT = 1;
  DISPERSION.ALMAX = DISPERSION.ATMAX = 100.0;
  DISPERSION.BETAL = 1.0;
  DISPERSION_AQ();
  const int NB = GRID.NB, NC1 = COMPONENTS.NC1;
  Array<double, 2> first;
  first.allocate(NB, NC1);
  for (int k = 1; k <= NC1; ++k)
    for (int n = 1; n <= NB; ++n) first(n, k) = A.AQDISP(n, k);
  DISPERSION_AQ();
  for (int k = 1; k <= NC1; ++k) {
    double sum = 0.0, size = 0.0;
    for (int n = 1; n <= NB; ++n) {
      EXPECT_EQ(A.AQDISP(n, k), first(n, k));
      sum += A.AQDISP(n, k);
      size += std::abs(A.AQDISP(n, k));
    }
    EXPECT_GT(size, 0.0);
    EXPECT_NEAR(sum, 0.0, 1e-13 * size) << "component " << k;
  }
}

}  // namespace
}  // namespace mrx
