// PURE_PR_VOLUME: the Peng-Robinson molar volume of one pure component at a pressure and the reservoir
// temperature TEMPR, a utility of the equation-of-state set-up that no other routine calls.
#include <cmath>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/constants.hpp"
#include "data/rockfluid.hpp"
#include "fluid/fluid.hpp"

namespace mrx {

namespace {
/// The constant the routine hands back beside the volume.
constexpr double PURE_CONSTANT = 10.3;
/// Newton steps allowed before the root is refused.
constexpr int MAX_NEWTON = 100;
}  // namespace

void PURE_PR_VOLUME(const double& P, const double& PC, const double& TC, const double& W, double& V,
                    double& C) {
  const double R = CONSTANTS.RGAS2, T = ROCKFLUID.TEMPR;
  const double kappa = sp(0.37464) + sp(1.54226) * W - sp(0.2699) * W * W;
  const double sqrt_alpha = 1.0 + kappa * (1.0 - std::sqrt(T / TC));
  const double a = sp(0.45724) * (R * TC) * (R * TC) / PC * sqrt_alpha * sqrt_alpha;
  const double b = sp(0.0778) * R * TC / PC;
  const double A = a * P / (R * T * R * T), B = b * P / (R * T);
  // Z^3 - (1 - B) Z^2 + (A - 3B^2 - 2B) Z - (AB - B^2 - B^3) = 0, by Newton from the ideal gas Z = 1.
  const double c2 = -(1.0 - B), c1 = A - 3.0 * B * B - 2.0 * B, c0 = -(A * B - B * B - B * B * B);
  double Z = 1.0;
  for (int it = 1;; ++it) {
    const double f = ((Z + c2) * Z + c1) * Z + c0, df = (3.0 * Z + 2.0 * c2) * Z + c1;
    const double Znew = Z - f / df;
    const bool done = std::abs(Znew - Z) <= 1e-5 * std::abs(Znew);
    Z = Znew;
    if (done) break;
    if (it == MAX_NEWTON || !std::isfinite(Z)) {
      write_list(CONSOLE, "PURE_PR_VOLUME: NO ROOT OF THE CUBIC AT P =", P, "PC =", PC, "TC =", TC);
      stop_run();
    }
  }
  V = Z * R * T / P;
  C = PURE_CONSTANT;
}

}  // namespace mrx
