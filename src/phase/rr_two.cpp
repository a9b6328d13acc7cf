// RR_TWO: two-phase Rachford-Rice split of the PVT laboratory, for K-values given as logarithms.
#include <cmath>

#include "phase/phase.hpp"

namespace mrx {

long rr_two_pass_limits = 0;

namespace {

constexpr double LNK_CLIP = 60.0;  // |ln K| at or above this is taken as exactly 60
constexpr double V_TOL = 1e-8;     // a Newton step shorter than this ends the iteration
constexpr int MAX_PASSES = 200;    // Newton passes before the last iterate is returned

}  // namespace

void RR_TWO(int N, Array<double, 1>& x, Array<double, 1>& y, const Array<double, 1>& z,
            const Array<double, 1>& lnK, double& V) {
  x.fill(0.0);
  y.fill(0.0);
  // K_i is held in y(i) until the compositions are formed.
  double S1 = 0.0, S2 = 0.0;
  for (int i = 1; i <= N; ++i) {
    const double l = lnK(i);
    const double K = std::abs(l) < LNK_CLIP ? std::exp(l) : std::exp(l > 0.0 ? LNK_CLIP : -LNK_CLIP);
    y(i) = K;
    S1 += z(i) * K;
    S2 += z(i) / K;
  }

  if (S1 > 1.0 && S2 > 1.0) {
    // Newton on f(V) = sum z_i (K_i - 1) / (1 + V (K_i - 1)), which falls with V; each iterate is kept
    // inside (0, 1) by halving towards the bound it would cross.
    double b = V;
    for (int pass = 1;; ++pass) {
      if (pass > MAX_PASSES) {
        ++rr_two_pass_limits;
        break;
      }
      double F = 0.0, D = 0.0;
      for (int i = 1; i <= N; ++i) {
        const double c = y(i) - 1.0;
        const double a = c / (1.0 + b * c);
        F += z(i) * a;
        D += z(i) * a * a;
      }
      double t = F == 0.0 ? b : b + F / D;
      if (t <= 0.0) t = 0.5 * b;
      if (t >= 1.0) t = 0.5 * (b + 1.0);
      if (std::abs(t - b) < V_TOL) break;
      b = t;
    }
    V = b;
  } else {
    V = S1 > 1.0 ? 1.0 : 0.0;
  }

  for (int i = 1; i <= N; ++i) {
    const double K = y(i);
    x(i) = z(i) / (1.0 + V * (K - 1.0));
    y(i) = K * x(i);
  }
}

}  // namespace mrx
