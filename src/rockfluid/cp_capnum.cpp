// Capillary and trapping numbers of the corner-point grid. CAPNUM_GRAD and TRAPNUM_GRAD leave in
// TRAPNUM the squared magnitude of the permeability-weighted potential gradient of every phase (its
// own potential, or that of its partner phase with the buoyancy of the pair added vertically): at each
// +x, +y, +z face the Cartesian component of the gradient along the face direction from the normal and
// the two transverse potential differences and the face's local-coordinate gradients; per direction
// each cell takes half the sum of the magnitudes of its two faces (a missing face counts 0). The
// driver IFT_CAPNUM_CP sets the tensions and turns the magnitudes into capillary numbers (ICAP = 1, as
// base-10 logarithms) or trapping numbers (ICAP = 2).
#include <cmath>

#include "core/sp.hpp"
#include "data/cp_lattice.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

constexpr double HALF_HEAD = 0.0034722222480922937;  // 1/288 in single precision
const double HEAD = sp(1.0 / 144.0);                 // psi/ft per lbm/ft3
constexpr double LOG10_NC_FACTOR = 7.651695251464844;
constexpr double LOG10_NC_FLOOR = -12.651695251464844;  // 0.5 log10(1e-10) - 7.651695251464844
const double NT_FACTOR = sp(2.23e-8);
const double NT_FLOOR = sp(2.23e-12);

/// Face direction d (0 x, 1 y, 2 z): cells along it, its INBR columns, the gradient components of
/// local i, j, k along d at the face, and the work vectors of its face values and averages.
struct GradDirection {
  int count, plus, minus;
  const Array<double, 1>* g[3];
};

GradDirection grad_direction(int d) {
  const auto& C = CPGRID;
  switch (d) {
    case 0:
      return {GRID.NX, 6, 5, {&C.CPGX1, &C.CPGX4, &C.CPGX7}};
    case 1:
      return {GRID.NY, 2, 1, {&C.CPGY2, &C.CPGY5, &C.CPGY8}};
    default:
      return {GRID.NZ, 4, 3, {&C.CPGZ3, &C.CPGZ6, &C.CPGZ9}};
  }
}

/// Face values F of direction d for phase p (the partner's potential when `partner`), then the cell
/// averages A of their magnitudes. Face cells without a partner keep 0.
template <bool PARTNER>
void direction_average(int d, int p, Array<double, 1>& F, Array<double, 1>& A) {
  const GradDirection D = grad_direction(d);
  const auto& B = BLOCKSTATE;
  const auto &PRES = B.PRES, &DEPTH = CPGRID.CPDEPTH;
  const auto &PCAP = B.PCAP, &DENMAS = B.DENMAS;
  const auto& INBR = GRID.INBR;
  const auto& IPAIRPH = RELPERM.IPAIRPH;
  const int NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ, NXY = NX * NY, NB = GRID.NB;
  const CpTransverse* t = cp_transverse(d);
  for (int k = 1; k <= NZ - (d == 2); ++k)
    for (int j = 1; j <= NY - (d == 1); ++j)
      for (int i = 1; i <= NX - (d == 0); ++i) {
        const int M = i + (j - 1) * NX + (k - 1) * NXY;
        const int N = INBR(M, D.plus);
        const int q = PARTNER ? IPAIRPH(M, p) : p;
        if (N == 0 || q == 0) continue;
        const double R = (DENMAS(M, q) + DENMAS(N, q)) * HALF_HEAD;
        auto phi = [&](int X) { return PRES(X) + PCAP(X, q) - DEPTH(X) * R; };
        // Local directions in lattice order: the normal difference in slot d, the two transverse ones
        // in the others.
        double diff[3];
        diff[d] = phi(N) - phi(M);
        diff[d == 0 ? 1 : 0] = cp_transverse_difference(t[0], M, N, phi);
        diff[d == 2 ? 1 : 2] = cp_transverse_difference(t[1], M, N, phi);
        F(M) = diff[0] * (*D.g[0])(M) + diff[1] * (*D.g[1])(M) + diff[2] * (*D.g[2])(M);
      }
  for (int n = 1; n <= NB; ++n) {
    const int L = INBR(n, D.minus);
    if (L != 0 && INBR(n, D.plus) != 0)
      A(n) = 0.5 * (std::abs(F(n)) + std::abs(F(L)));
    else if (L != 0)
      A(n) = 0.5 * std::abs(F(L));
    else
      A(n) = 0.5 * std::abs(F(n));
  }
}

/// TRAPNUM(n, p) = (PERMX Ax)^2 + (PERMY Ay)^2 + (PERMZ Az)^2 of every phase, the averages in BWORK1,
/// BWORK2, BWORK3 (face values of z in BWORK4); with PARTNER the partner's gradient and buoyancy.
template <bool PARTNER>
void gradient_magnitudes() {
  auto& B = BLOCKSTATE;
  auto& R = RELPERM;
  const auto& G = GRID;
  const int NB = G.NB, NP = COMPONENTS.NP;
  if (NP < 1) return;
  auto &W1 = B.BWORK1, &W2 = B.BWORK2, &W3 = B.BWORK3, &W4 = B.BWORK4;
  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) R.TRAPNUM(n, p) = 0.0;
  for (int p = 1; p <= NP; ++p) {
    for (int n = 1; n <= NB; ++n) W1(n) = W2(n) = W3(n) = W4(n) = 0.0;
    if (G.NX > 1) {
      direction_average<PARTNER>(0, p, W1, W2);
      for (int n = 1; n <= NB; ++n) W1(n) = W2(n), W2(n) = 0.0;
    }
    if (G.NY > 1) {
      direction_average<PARTNER>(1, p, W2, W3);
      for (int n = 1; n <= NB; ++n) W2(n) = W3(n), W3(n) = 0.0;
    }
    if (G.NZ > 1) {
      direction_average<PARTNER>(2, p, W4, W3);
      if constexpr (PARTNER)
        for (int n = 1; n <= NB; ++n)
          if (const int q = R.IPAIRPH(n, p); q != 0) W3(n) += (B.DENMAS(n, q) - B.DENMAS(n, p)) * HEAD;
    }
    for (int n = 1; n <= NB; ++n) {
      const double ax = W1(n) * G.PERMX(n), ay = W2(n) * G.PERMY(n), az = W3(n) * G.PERMZ(n);
      R.TRAPNUM(n, p) = ax * ax + ay * ay + az * az;
    }
  }
}

}  // namespace

void CAPNUM_GRAD() {
  gradient_magnitudes<false>();
}

void TRAPNUM_GRAD() {
  auto& P = RELPERM.IPAIRPH;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= NP; ++p)
    for (int n = 1; n <= NB; ++n) P(n, p) = 0;
  for (int n = 1; n <= NB; ++n) partner_phases(n, NP);
  gradient_magnitudes<true>();
}

void IFT_CAPNUM_CP() {
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  interfacial_tensions();
  if (R.ICAP == 1) {
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) {
        R.TRAPNUM(n, p) = 0.0;
        B.RELPRM(n, p) = 0.0;
        R.CAPNUM(n, p, 1) = R.CAPNUM(n, p, 2) = 0.0;
      }
    CAPNUM_GRAD();
    // The capillary pressures enter the gradients above and are rebuilt by the caller.
    if (R.ICPRES <= 1)
      for (int p = 1; p <= NP; ++p)
        for (int n = 1; n <= NB; ++n) B.PCAP(n, p) = 0.0;
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) {
        const double S = R.TRAPNUM(n, p);
        R.TRAPNUM(n, p) = S > EPS10 ? 0.5 * std::log10(S) - LOG10_NC_FACTOR : LOG10_NC_FLOOR;
      }
    capillary_number_slots();
  } else if (R.ICAP == 2) {
    TRAPNUM_GRAD();
    for (int p = 1; p <= NP; ++p)
      for (int n = 1; n <= NB; ++n) {
        const double S = R.TRAPNUM(n, p);
        R.TRAPNUM(n, p) = S > EPS10 ? NT_FACTOR * std::sqrt(S) : NT_FLOOR;
      }
    divide_by_tensions();
  }
}

}  // namespace mrx
