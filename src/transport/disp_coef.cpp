// DISP_COEF and the dispersion model it shares with DISPERSION_CART: face Darcy velocities, effective
// dispersivities and the mechanical dispersion tensor of the + faces of the Cartesian blocks.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "transport/dispersion_model.hpp"
#include "transport/transport.hpp"

namespace mrx {

DispersionAxis dispersion_axis(int a) {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  if (a == 0) return {G.NX, 5, 6, 3, G.TX, G.DXB, B.PVEL3, D.DVELX};
  if (a == 1) return {G.NY, 1, 2, 1, G.TY, G.DYB, B.PVEL2, D.DVELY};
  return {G.NZ, 3, 4, 2, G.TZ, G.DZB, B.PVEL1, D.DVELZ};
}

Array<double, 2>& dispersion_tensor(int a, int b) {
  auto& D = DISPERSION;
  Array<double, 2>* const rows[3][3] = {
      {&D.DSP11, &D.DSP12, &D.DSP13}, {&D.DSP21, &D.DSP22, &D.DSP23}, {&D.DSP31, &D.DSP32, &D.DSP33}};
  return *rows[a][b];
}

void clear_dispersion_columns(int p) {
  const int NB = GRID.NB;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const auto c = column(dispersion_tensor(a, b), p);
      for (int n = 1; n <= NB; ++n) c(n) = 0.0;
    }
  const auto w1 = column(BLOCKSTATE.PWORK1, p), w2 = column(BLOCKSTATE.PWORK2, p);
  for (int n = 1; n <= NB; ++n) w1(n) = w2(n) = 0.0;
}

void dispersion_velocities(int p) {
  const auto& G = GRID;
  const int NB = G.NB;
  const auto DX = column(G.DXB), DY = column(G.DYB), DZ = column(G.DZB);
  for (int a = 0; a < 3; ++a) {
    const DispersionAxis x = dispersion_axis(a);
    const auto plus = column(G.INBR, x.plus_column);
    const auto T = column(x.t);
    const auto pvel = column(x.pvel, p);
    const auto vel = column(x.vel, p);
    // The face area is that of block n, which owns the face. A face without a plus neighbour carries
    // no flow whatever the flux array holds there.
    for (int n = 1; n <= NB; ++n) {
      const double area = a == 0 ? DY(n) * DZ(n) : a == 1 ? DZ(n) * DX(n) : DX(n) * DY(n);
      vel(n) = plus(n) > 0 ? pvel(n) * T(n) / area : 0.0;
    }
  }
}

namespace {

/// alpha exp(x) capped by cap; a dispersivity of 0 stays 0 when the exponential overflows.
inline double scaled_dispersivity(double alpha, double x, double cap) {
  if (alpha == 0.0) return std::min(cap, 0.0);
  return std::min(cap, alpha * std::exp(x));
}

}  // namespace

void dispersion_tensor_of_phase(int p, double aL, double aT, bool scaled) {
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& D = DISPERSION;
  const int NB = G.NB, MDISP = D.MDISP;
  const double EPS10 = CONSTANTS.EPS10;
  int blocks[3];
  Column<const int> minus[3], plus[3];
  Column<const double> size[3];
  Column<double> vel[3];
  int d[3];
  for (int a = 0; a < 3; ++a) {
    const DispersionAxis x = dispersion_axis(a);
    blocks[a] = x.blocks;
    minus[a] = column(G.INBR, x.minus_column);
    plus[a] = column(G.INBR, x.plus_column);
    size[a] = column(x.size);
    vel[a] = column(x.vel, p);
    d[a] = x.d;
  }
  const auto EL = column(D.DISPEL, p), ET = column(D.DISPET, p);
  for (int n = 1; n <= NB; ++n) {
    EL(n) = aL;
    ET(n) = aT;
  }

  if (scaled) {
    const auto present = column(B.IPHASE, p);
    const auto mu = column(B.VISCPH, p);
    const auto speed = column(B.PWORK1, p), arg = column(B.PWORK2, p);
    for (int n = 1; n <= NB; ++n) {
      // Block velocity and viscosity gradient per axis, from the faces and neighbours of that axis.
      double u[3] = {0.0, 0.0, 0.0}, g[3] = {0.0, 0.0, 0.0};
      for (int a = 0; a < 3; ++a) {
        if (blocks[a] <= 1) continue;
        const int m = minus[a](n), q = plus[a](n);
        const double vm = m > 0 ? vel[a](m) : 0.0, vp = q > 0 ? vel[a](n) : 0.0;
        if (MDISP == 2)
          u[a] = 0.5 * vm + 0.5 * vp;
        else if (MDISP == 3)
          u[a] = m > 0 ? vm : vp;
        else
          u[a] = q > 0 ? vp : vm;
        if (present(n)) {
          const bool mu_m = m > 0 && present(m), mu_p = q > 0 && present(q);
          g[a] = block_gradient(MDISP, mu(n), mu_m ? mu(m) : 0.0, mu_p ? mu(q) : 0.0, size[a](n),
                                mu_m ? size[a](m) : 0.0, mu_p ? size[a](q) : 0.0, mu_m, mu_p);
        }
      }
      const double s = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      speed(n) = s > EPS10 ? 1.0 / s : s;
      // d ln(mu)/ds along the flow of the block; 0 where the phase is absent.
      arg(n) = present(n) ? speed(n) / mu(n) * (u[0] * g[0] + u[1] * g[1] + u[2] * g[2]) : 0.0;
      EL(n) = scaled_dispersivity(EL(n), D.BETAL * arg(n), D.ALMAX);
      ET(n) = scaled_dispersivity(ET(n), D.BETAT * arg(n), D.ATMAX);
    }
  }

  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const auto c = column(dispersion_tensor(a, b), p);
      for (int n = 1; n <= NB; ++n) c(n) = 0.0;
    }
  for (int a = 0; a < 3; ++a) {
    const auto up = column(B.IUPW, p, d[a]);
    const int b1 = (a + 1) % 3, b2 = (a + 2) % 3;
    const auto normal = column(dispersion_tensor(a, a), p);
    const auto cross1 = column(dispersion_tensor(a, b1), p), cross2 = column(dispersion_tensor(a, b2), p);
    for (int n = 1; n <= NB; ++n) {
      const int u = up(n);
      if (u <= 0 || plus[a](n) <= 0) continue;
      // The transverse velocities at the centre of the upstream block: the mean of its two faces.
      const int m1 = minus[b1](u), m2 = minus[b2](u);
      const double vn = vel[a](n);
      const double v1 = 0.5 * vel[b1](u) + (m1 > 0 ? 0.5 * vel[b1](m1) : 0.0);
      const double v2 = 0.5 * vel[b2](u) + (m2 > 0 ? 0.5 * vel[b2](m2) : 0.0);
      const double mag = std::sqrt(vn * vn + v1 * v1 + v2 * v2);
      const double r = mag > EPS10 ? 1.0 / mag : 0.0;
      const double al = EL(n), at = ET(n);
      normal(n) = (al * vn * vn + at * (v1 * v1 + v2 * v2)) * r;
      cross1(n) = (al - at) * vn * v1 * r;
      cross2(n) = (al - at) * vn * v2 * r;
    }
  }
}

/// Whether the dispersion option scales the dispersivities by the viscosity gradient.
bool scaled_dispersion_option(int MDISP) {
  return MDISP == 2 || MDISP == 3 || MDISP == 4;
}

void DISP_COEF() {
  const auto& D = DISPERSION;
  clear_dispersion_columns(1);
  dispersion_velocities(1);
  const bool scaled = scaled_dispersion_option(D.MDISP) && POLYMER.IFPLYT == 1;
  dispersion_tensor_of_phase(1, D.ALPHAL(1), D.ALPHAT(1), scaled);
}

}  // namespace mrx
