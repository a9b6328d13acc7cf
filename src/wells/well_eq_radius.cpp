// WELL_EQ_RADIUS: the equivalent well-block radius of one completion, the radius at which steady radial
// flow towards the well has the pressure of the completion's block. IWMODEL = 1 takes the Babu-Odeh
// radius, which places the completion in the whole reservoir and sums the images of its no-flow
// boundaries over the grid lines of direction 2; any other value takes Peaceman's radius of an
// anisotropic block. Directions 1 and 2 are the two directions across the well axis.
#include <cmath>

#include "core/sp.hpp"
#include "data/wells.hpp"
#include "wells/wells.hpp"

namespace mrx {

namespace {

const double PEACEMAN_FACTOR = sp(0.28);
const double BABU_CONSTANT = sp(1.84);
const double PI = 4.0 * std::atan(1.0);

/// Peaceman: r0 = 0.28 sqrt(d1^2 sqrt(a) + d2^2 sqrt(1/a)) / (a^0.25 + (1/a)^0.25), a = k2/k1.
double peaceman_radius(double DBLK1, double DBLK2, double PERM1, double PERM2) {
  const double a = PERM2 / PERM1;
  const double num = std::sqrt(DBLK1 * DBLK1 * std::sqrt(a) + DBLK2 * DBLK2 * std::sqrt(1.0 / a));
  return PEACEMAN_FACTOR * num / (std::pow(a, 0.25) + std::pow(1.0 / a, 0.25));
}

/// Distance of a centre coordinate to the nearer boundary of its extent (the middle keeps its value).
double to_nearer_boundary(double pos, double len) {
  return pos > 0.5 * len ? len - pos : pos;
}

/// Babu-Odeh: r0 = L2 exp(G), G = (pi/6) (d1/L1)^2 (L1/s1)/(L2/s2) - 1.84 - ln(1 - E)
///   - 0.5 ln(1 - 2 E H + E^2) + 0.25 ln(k1/k2) - ln(sin(pi z/L2)) - (pi d2/L2) S,
/// with s = sqrt(k), E = exp(-2 pi (y/s1)/(L2/s2)), H = cos(2 pi z/L2), y and z the distances to the
/// nearer boundaries and S the sum over n = 1 .. nint(L2/d2) - 1 of
///   cos^2(n pi z/L2) (1 + B^(-2y/d1)) (1 + B^(-2(L1-y)/d1)) / (s_n w_n (1 - B^(-2 L1/d1))),
/// s_n = sin(n pi d2/(2 L2)), u_n = Q s_n, Q = (d1/s1)/(d2/s2), w_n = sqrt(1 + u_n^2), B = (u_n + w_n)^2.
double babu_odeh_radius(double RLEN1, double RLEN2, double DBLK1, double DBLK2, double WPOS1, double WPOS2,
                        double PERM1, double PERM2) {
  const double y = to_nearer_boundary(WPOS1, RLEN1);
  const double z = to_nearer_boundary(WPOS2, RLEN2);
  const double s1 = std::sqrt(PERM1);
  const double s2 = std::sqrt(PERM2);
  const double len2 = RLEN2 / s2;
  const double Q = (DBLK1 / s1) / (DBLK2 / s2);
  const double E = std::exp(-2.0 * PI * (y / s1) / len2);
  const double H = std::cos(2.0 * PI * z / RLEN2);
  const long N = std::lround(RLEN2 / DBLK2) - 1;
  double S = 0.0;
  for (long n = 1; n <= N; ++n) {
    const double fn = double(float(n));
    const double sn = std::sin(fn * PI * DBLK2 / (2.0 * RLEN2));
    const double un = Q * sn;
    const double wn = std::sqrt(1.0 + un * un);
    const double Bn = (un + wn) * (un + wn);
    const double cn = std::cos(fn * PI * z / RLEN2);
    S += cn * cn * (1.0 + std::pow(Bn, -2.0 * y / DBLK1)) * (1.0 + std::pow(Bn, -2.0 * (RLEN1 - y) / DBLK1)) /
         (sn * wn * (1.0 - std::pow(Bn, -2.0 * RLEN1 / DBLK1)));
  }
  const double ratio1 = DBLK1 / RLEN1;
  const double G = (PI / 6.0) * ratio1 * ratio1 * (RLEN1 / s1) / len2 - BABU_CONSTANT - std::log(1.0 - E) -
                   0.5 * std::log(1.0 - 2.0 * E * H + E * E) + 0.25 * std::log(PERM1 / PERM2) -
                   std::log(std::sin(PI * z / RLEN2)) - (PI * DBLK2 / RLEN2) * S;
  return RLEN2 * std::exp(G);
}

}  // namespace

void WELL_EQ_RADIUS(const double& RLEN1, const double& RLEN2, const double& DBLK1, const double& DBLK2,
                    const double& WPOS1, const double& WPOS2, const double& PERM1, const double& PERM2,
                    double& REQ) {
  if (WELLS.IWMODEL == 1)
    REQ = babu_odeh_radius(RLEN1, RLEN2, DBLK1, DBLK2, WPOS1, WPOS2, PERM1, PERM2);
  else
    REQ = peaceman_radius(DBLK1, DBLK2, PERM1, PERM2);
}

}  // namespace mrx
