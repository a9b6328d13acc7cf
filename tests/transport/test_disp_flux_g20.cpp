// DISP_FLUX_G20 through DISPERSION_G20 on a distorted mixed mesh: a linear composition under a uniform
// tensor and density moves nothing into interior control volumes and, into a boundary one, the flux
// that the boundary would carry; the rates of a closed mesh sum to zero in a varied state; a phase
// absent at a vertex leaves that vertex's mole fractions out, whatever they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "transport/ug20_fixture.hpp"

namespace mrx {
namespace {

struct DispersiveRates : test::Ug20Test {
  const int nx = 5, ny = 4;
  const double lx = 50, ly = 40, dz = 12;
  test::Mesh grid() {
    test::Mesh m = test::mixed(test::distorted(test::quad_mesh(nx, ny, lx, ly), nx, ny, 0.2), 3);
    m.dz = dz;
    return m;
  }
};

TEST_F(DispersiveRates, LinearCompositionUnderAUniformTensor) {
  start(grid(), 100, 100);
  dispersion(1);
  auto& D = DISPERSION;
  auto& B = BLOCKSTATE;
  const double ux[4] = {0, 0, 0.8, 0.2}, uy[4] = {0, 0, -0.3, 0.5}, sat[4] = {0, 0, 0.4, 0.3},
               rho[4] = {0, 0, 0.5, 0.2};
  D.ALPHAL(2) = 3, D.ALPHAT(2) = 0.6, D.ALPHAL(3) = 1.5, D.ALPHAT(3) = 0.9;
  for (int j = 2; j <= 3; ++j)
    for (int k = 1; k <= 2; ++k) D.DIFFM(j, k) = 0.1 * j + 0.05 * k;
  auto gx = [](int j, int k) { return 0.01 * (j + k); };
  auto gy = [](int j, int k) { return -0.005 * k * j; };
  for (int e = 1; e <= UGRID.NOE; ++e)
    for (int j = 2; j <= 3; ++j) B.PVEL3(e, j) = ux[j], B.PVEL2(e, j) = uy[j];
  at_vertices([&](int v, double x, double y) {
    for (int j = 2; j <= 3; ++j) {
      B.SAT(v, j) = sat[j], B.DENM(v, j) = rho[j];
      for (int k = 1; k <= 2; ++k) B.XPH(v, j, k) = 0.3 + gx(j, k) * x + gy(j, k) * y;
    }
  });
  DISPERSION_G20();

  // The tensor of each phase and component (porosity 0.2), and the flux -rho D grad x it drives.
  auto tensor = [&](int j, int k, double T[2][2]) {
    const double s = std::hypot(ux[j], uy[j]), al = D.ALPHAL(j), at = D.ALPHAT(j),
                 d = 0.2 * sat[j] * D.DIFFM(j, k);
    T[0][0] = d + (al * ux[j] * ux[j] + at * uy[j] * uy[j]) / s;
    T[1][1] = d + (al * uy[j] * uy[j] + at * ux[j] * ux[j]) / s;
    T[0][1] = T[1][0] = ux[j] * uy[j] * (al - at) / s;
  };
  for (int k = 1; k <= 2; ++k) {
    // Into a boundary control volume: the outflow of the constant flux through its boundary part,
    // rho dz L (D grad x) . (-n); L = ly / ny on the edge x = 0 (n = -x), lx / nx on y = 0 (n = -y).
    double left = 0, bottom = 0, scale = 0;
    for (int j = 2; j <= 3; ++j) {
      double T[2][2];
      tensor(j, k, T);
      left += rho[j] * dz * (ly / ny) * (T[0][0] * gx(j, k) + T[0][1] * gy(j, k));
      bottom += rho[j] * dz * (lx / nx) * (T[1][0] * gx(j, k) + T[1][1] * gy(j, k));
    }
    scale = std::abs(left) + std::abs(bottom);
    for (int v = 1; v <= mesh.nov(); ++v) {
      const int i = (v - 1) % (nx + 1), jrow = (v - 1) / (nx + 1);
      const bool corner = (i == 0 || i == nx) && (jrow == 0 || jrow == ny);
      if (i > 0 && i < nx && jrow > 0 && jrow < ny) {
        EXPECT_NEAR(D.DISPFLX(v, k), 0.0, 1e-13 * scale) << "interior vertex " << v;
      } else if (i == 0 && !corner) {
        EXPECT_NEAR(D.DISPFLX(v, k), left, 1e-12 * scale) << "vertex " << v << " on x = 0";
      } else if (jrow == 0 && !corner) {
        EXPECT_NEAR(D.DISPFLX(v, k), bottom, 1e-12 * scale) << "vertex " << v << " on y = 0";
      }
    }
  }
}

/// A varied state: element velocities, vertex saturations, densities, viscosities and mole fractions
/// drawn with a fixed seed, phase 3 absent at every third vertex.
void varied_state(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> r(0.1, 1.0);
  auto& B = BLOCKSTATE;
  for (int e = 1; e <= UGRID.NOE; ++e)
    for (int j = 1; j <= 3; ++j) B.PVEL3(e, j) = r(gen) - 0.5, B.PVEL2(e, j) = r(gen) - 0.5;
  for (int v = 1; v <= UGRID.NOV; ++v)
    for (int j = 1; j <= 3; ++j) {
      B.SAT(v, j) = r(gen) / 3, B.DENM(v, j) = r(gen), B.VISCPH(v, j) = r(gen);
      for (int k = 1; k <= 2; ++k) B.XPH(v, j, k) = r(gen);
      if (j == 3 && v % 3 == 0) B.IPHASE(v, j) = 0;
    }
  auto& D = DISPERSION;
  D.BETAL = 0.3, D.BETAT = -0.2, D.ALMAX = 5, D.ATMAX = 1;
  for (int j = 1; j <= 3; ++j) {
    D.ALPHAL(j) = 2 + j, D.ALPHAT(j) = 0.5 * j;
    for (int k = 1; k <= 3; ++k) D.DIFFM(j, k) = 0.01 * (j + k);
  }
}

TEST_F(DispersiveRates, ClosedMeshConserves) {
  start(test::clockwise(grid()), 100, 100);
  dispersion(3);
  varied_state(5);
  DISPERSION_G20();
  for (int k = 1; k <= 2; ++k) {
    double sum = 0, size = 0;
    for (int v = 1; v <= mesh.nov(); ++v)
      sum += DISPERSION.DISPFLX(v, k), size += std::abs(DISPERSION.DISPFLX(v, k));
    EXPECT_GT(size, 1e-3) << k;
    EXPECT_NEAR(sum, 0.0, 1e-13 * size) << k;
  }
}

TEST_F(DispersiveRates, PhaseAbsentAtAVertex) {
  // Phase 2 absent at vertex 8 alone, or phase 2 absent at every vertex of element 1 (and of every
  // other element holding only those vertices): the result is that of zero mole fractions there.
  const test::Mesh m = grid();
  const std::vector<std::vector<int>> absent = {{8}, m.elems[0]};
  for (const auto& list : absent) {
    start(m, 100, 100);
    dispersion(2);
    varied_state(9);
    auto& B = BLOCKSTATE;
    for (int v : list)
      for (int k = 1; k <= 2; ++k) B.XPH(v, 2, k) = 0;
    DISPERSION_G20();
    const std::vector<double> zero_fractions(DISPERSION.DISPFLX.begin(), DISPERSION.DISPFLX.end());
    auto at = [&](int v, int k) {
      return zero_fractions[DISPERSION.DISPFLX.ptr(v, k) - DISPERSION.DISPFLX.data()];
    };
    for (int v : list) {
      B.IPHASE(v, 2) = 0;
      for (int k = 1; k <= 2; ++k) B.XPH(v, 2, k) = 0.9;
    }
    DISPERSION_G20();
    double size = 0;
    for (int v = 1; v <= mesh.nov(); ++v)
      for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(DISPERSION.DISPFLX(v, k), at(v, k), 1e-15) << v << " " << k;
        size += std::abs(at(v, k));
      }
    EXPECT_GT(size, 1e-3);
    test::fresh_process();
  }
}

}  // namespace
}  // namespace mrx
