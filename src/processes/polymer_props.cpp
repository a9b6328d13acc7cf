// POLYMER_PROPS: the aqueous viscosity of a polymer solution in every block: the zero-shear viscosity
// from the polymer concentration and the effective salinity, shear thinning at the in-situ shear rate,
// and the permeability-reduction factor RKPOLY, the largest reached since the start of the run.
#include <algorithm>
#include <cmath>

#include "data/groups.hpp"
#include "processes/processes.hpp"
#include "processes/tracer_display.hpp"

namespace mrx {

namespace {

/// Single-precision constants of the model.
constexpr double CUBE_ROOT = 0.3333333134651184;
constexpr double MD_TO_DARCY_ROOT = 31.622777938842773;  // sqrt(1000) under a square root
constexpr double REDUCTION_BOUND = 0.4377000033855438;
constexpr double LARGEST_REDUCTION = 10.0;
constexpr double CAPPED_REDUCTION = 10.100000381469727;

/// The aqueous speed of every block along one direction from the + face values v of stride s.
void directional_speed(const Array<double, 2>& v, int s, Array<double, 1>& u) {
  const int NB = GRID.NB;
  for (int i = 1; i <= std::min(s, NB); ++i) u(i) = std::abs(v(i, 1));
  for (int i = s + 1; i <= NB; ++i) {
    const double vp = v(i, 1);      // + face, positive out of the block
    const double vm = v(i - s, 1);  // - face, positive into the block
    double w = (vp > 0.0 && vm < 0.0) ? (vp + std::abs(vm)) / 2.0 : std::max({vp, -vm, 0.0});
    if (w <= 1e-10) w = std::max(std::abs(vp), std::abs(vm));
    u(i) = w;
  }
}

}  // namespace

void POLYMER_PROPS() {
  auto& P = POLYMER;
  auto& B = BLOCKSTATE;
  const auto& T = TRACERS;
  const auto& G = GRID;
  auto& SALEFF = P.SALEFF;
  auto& IPSKIP = P.IPSKIP;
  auto& RKPOLY = P.RKPOLY;
  auto& VISCPH = B.VISCPH;
  const auto& SAT = B.SAT;
  const auto& RELPRM = B.RELPRM;
  const auto& PORP = B.PORP;
  const auto& PERMX = G.PERMX;
  const auto& PERMY = G.PERMY;
  const auto& PERMZ = G.PERMZ;
  auto& CP = B.BWORK1;
  auto& RMAX = B.BWORK2;  // largest reduction, then the zero-shear viscosity
  auto& X = B.BWORK3;     // reduction argument, then the x speed, then the speed magnitude
  auto& UY = B.BWORK4;
  auto& UZ = B.BWORKRP;
  auto& Q = B.BWORK5;  // inverse directional permeability, then the shear rate
  const double EPS10 = CONSTANTS.EPS10;
  const double VISCW = ROCKFLUID.VISCW;
  const double SSLOPE = P.SSLOPE;
  const int NB = G.NB;
  const int NPOLYT = P.NPOLYT;
  const bool salinity_acts = std::abs(SSLOPE) > EPS10;

  // 1. Effective salinity.
  for (int i = 1; i <= NB; ++i) SALEFF(i) = 0.0;
  int phase = 0;
  if (T.NTRCAT1 > 0) TRACER_UNIT_FACTORS(T.NTRCAT1, phase, SALEFF);
  if (T.NTRCAT2 > 0) {
    TRACER_UNIT_FACTORS(T.NTRCAT2, phase, B.BWORK1);
    for (int i = 1; i <= NB; ++i) SALEFF(i) += T.BETASE * B.BWORK1(i);
  }
  const double floor = std::max(T.CSE1, 0.0);
  for (int i = 1; i <= NB; ++i) SALEFF(i) = std::max(SALEFF(i), floor);

  // 2. Polymer concentration in its display unit.
  const int unit = T.IUNIT(NPOLYT);
  for (int i = 1; i <= NB; ++i)
    CP(i) = std::max(0.0, T.TRCONC2(i, 1, NPOLYT) * tracer_display_factor(unit, B.DENMAS(i, 1)));

  // 3. Blocks without polymer, water or water mobility get no reduction update.
  for (int i = 1; i <= NB; ++i)
    IPSKIP(i) = (CP(i) <= 0.0 || SAT(i, 1) <= 0.0 || std::abs(RELPRM(i, 1)) <= EPS10) ? 1 : 0;

  // 4. Reduction argument: CRK (AP1 S^SSLOPE)^(1/3) / sqrt(sqrt(kx ky) / phi), k in darcy.
  const double a = P.CRK * std::pow(P.AP1, CUBE_ROOT);
  for (int i = 1; i <= NB; ++i) {
    const double S = SALEFF(i);
    X(i) = (S <= EPS10 || !salinity_acts) ? a : a * std::pow(S, CUBE_ROOT * SSLOPE);
  }
  for (int i = 1; i <= NB; ++i)
    if (!IPSKIP(i)) X(i) = X(i) * MD_TO_DARCY_ROOT / std::sqrt(std::sqrt(PERMX(i) * PERMY(i)) / PORP(i));

  // 5. Largest reduction; an argument that is not a number below the bound keeps 10.
  for (int i = 1; i <= NB; ++i) {
    RMAX(i) = LARGEST_REDUCTION;
    if (!IPSKIP(i) && X(i) < REDUCTION_BOUND) RMAX(i) = 1.0 / std::pow(1.0 - X(i), 4);
  }

  // 6. Reduction factor: the largest reached, a factor above 10 held at the cap.
  for (int i = 1; i <= NB; ++i) {
    if (IPSKIP(i)) continue;
    const double bc = P.BRK * CP(i);
    const double R = 1.0 + (RMAX(i) - 1.0) * bc / (1.0 + bc);
    RKPOLY(i) = std::max(RKPOLY(i), R);
    if (RKPOLY(i) > LARGEST_REDUCTION) RKPOLY(i) = CAPPED_REDUCTION;
  }

  // 7. Zero-shear viscosity; the salinity factor is 1 where the salinity is (near) zero, as in step 4.
  auto& MU0 = RMAX;
  for (int i = 1; i <= NB; ++i) {
    const double c = CP(i);
    const double poly = ((P.AP3 * c + P.AP2) * c + P.AP1) * c;
    const double S = SALEFF(i);
    const double factor = (!salinity_acts || S <= EPS10) ? 1.0 : std::pow(S, SSLOPE);
    MU0(i) = VISCW * (1.0 + poly * factor);
    VISCPH(i, 1) = MU0(i);
  }

  // 8. Shear thinning at the in-situ shear rate, from the Cartesian face values.
  const bool cartesian = G.IGEOM != 20 && G.IGEOM != 30 && G.IGEOM != 50;
  if (cartesian && P.GAMMAC > 0.0 && P.POWN != 1.0) {
    for (int i = 1; i <= NB; ++i) IPSKIP(i) = (RELPRM(i, 1) <= EPS10 || SAT(i, 1) <= EPS10) ? 1 : 0;
    auto& UX = X;
    for (int i = 1; i <= NB; ++i) UX(i) = UY(i) = UZ(i) = 0.0;
    if (G.NX > 1) directional_speed(B.PVEL3, G.NY * G.NZ, UX);
    if (G.NY > 1) directional_speed(B.PVEL2, 1, UY);
    if (G.NZ > 1) directional_speed(B.PVEL1, G.NY, UZ);
    auto& GAMMA = Q;
    for (int i = 1; i <= NB; ++i) {
      const double u2 = UX(i) * UX(i) + UY(i) * UY(i) + UZ(i) * UZ(i);
      const double u = std::sqrt(u2);
      if (u <= EPS10) IPSKIP(i) = 1;
      double q = 0.0;
      if (!IPSKIP(i)) {
        if (PERMX(i) > EPS10) q += UX(i) * UX(i) / (PERMX(i) * u2);
        if (PERMY(i) > EPS10) q += UY(i) * UY(i) / (PERMY(i) * u2);
        if (PERMZ(i) > EPS10) q += UZ(i) * UZ(i) / (PERMZ(i) * u2);
      }
      GAMMA(i) = (!IPSKIP(i) && q > 0.0)
                     ? MD_TO_DARCY_ROOT * P.GAMMAC * u / std::sqrt((RELPRM(i, 1) / q) * PORP(i) * SAT(i, 1))
                     : 0.0;
    }
    if (P.GAMHF > 0.0 && std::abs(P.POWN) >= EPS10)
      for (int i = 1; i <= NB; ++i)
        if (!IPSKIP(i) && GAMMA(i) > 0.0)
          VISCPH(i, 1) = VISCW + (MU0(i) - VISCW) / (1.0 + std::pow(GAMMA(i) / P.GAMHF, P.POWN - 1.0));
  }

  // 9. The flow divides the aqueous relative permeability by this product.
  for (int i = 1; i <= NB; ++i) VISCPH(i, 1) *= RKPOLY(i);
}

}  // namespace mrx
