// The drivers of the three methods (BCG, BCGS, OMIN): the working copies of the solve, the workspace
// check, the norm of b^, the slices of WKSP for the iteration routine, the accuracy figures
// (ACCURACY_DIGITS) and the results in the parameter records.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/iter_package.hpp"

namespace mrx {

namespace {

/// `len` entries of the workspace from entry offset + 1 on.
RVec slice(RVec WKSP, long offset, long len) {
  return {&WKSP(int(offset + 1)), int(len)};
}

/// The frame of a method: `need` gives the workspace entries for N blocks (read once the working copies
/// are set), `iterate` runs the iteration routine on the zeroed workspace.
template <class Need, class Iterate>
void run_method(const char* NAME, Need need, Iterate iterate, int N, RVec Y, CVec B, RVec WKSP, int& NWKSP,
                Array<int, 1>& IPARM, Array<double, 1>& RPARM, int& IER) {
  auto& S = SOLVER;
  double DIGIT1 = 0.0, DIGIT2 = 0.0;
  ECHALL(IPARM, RPARM, 1, IER);
  if (S.LEVEL >= 2) write_fmt(CONSOLE, "1X A", NAME);
  const long NEED = need();
  if (NWKSP < NEED) {
    IER = -1;
    ITER_ERROR(-1, NAME);
    NWKSP = int(NEED);
  } else {
    S.RHSNORM = std::max(VNORM2(N, B), S.SRELPR);
    VFILL(int(NEED), WKSP, 0.0);
    iterate();
    if (S.IDGTS_W >= 0) ACCURACY_DIGITS(N, Y, B, slice(WKSP, 0, N), DIGIT1, DIGIT2);
  }
  IPARM(1) = S.NITLIN;
  RPARM(1) = S.ZETA;
  RPARM(2) = 0.0;
  RPARM(3) = DIGIT1;
  RPARM(4) = DIGIT2;
  if (S.LEVEL >= 3) ECHALL(IPARM, RPARM, 2, IER);
}

}  // namespace

void BCG(int N, RVec Y, CVec B, RVec WKSP, int& NWKSP, Array<int, 1>& IPARM, Array<double, 1>& RPARM,
         int& IER) {
  const long n = N;
  run_method(
      "BCG   ", [n] { return 5 * n; },
      [&] {
        ITBCG(N, Y, B, slice(WKSP, 0, n), slice(WKSP, n, n), slice(WKSP, 2 * n, n), slice(WKSP, 3 * n, n),
              slice(WKSP, 4 * n, n), IER);
      },
      N, Y, B, WKSP, NWKSP, IPARM, RPARM, IER);
}

void BCGS(int N, RVec Y, CVec B, RVec WKSP, int& NWKSP, Array<int, 1>& IPARM, Array<double, 1>& RPARM,
          int& IER) {
  const long n = N;
  run_method(
      "BCGS  ", [n] { return 6 * n; },
      [&] {
        ITBCGS(N, Y, B, slice(WKSP, 0, n), slice(WKSP, n, n), slice(WKSP, 2 * n, n), slice(WKSP, 3 * n, n),
               slice(WKSP, 4 * n, n), slice(WKSP, 5 * n, n), IER);
      },
      N, Y, B, WKSP, NWKSP, IPARM, RPARM, IER);
}

void OMIN(int N, RVec Y, CVec B, RVec WKSP, int& NWKSP, Array<int, 1>& IPARM, Array<double, 1>& RPARM,
          int& IER) {
  const long n = N;
  // r, q, then NS1 directions, their NS1 images, their squared norms and the coefficients.
  const auto ns1 = [] { return long(SOLVER.NS1_W); };
  run_method(
      "OMIN  ", [n, ns1] { return 2 * (n + ns1() * (n + 1)); },
      [&] {
        const long m = ns1();
        ITOMIN(N, Y, B, slice(WKSP, 0, n), slice(WKSP, n, n), slice(WKSP, 2 * n, m * n),
               slice(WKSP, 2 * n + m * n, m * n), slice(WKSP, 2 * n + 2 * m * n, m),
               slice(WKSP, 2 * n + 2 * m * n + m, m), IER);
      },
      N, Y, B, WKSP, NWKSP, IPARM, RPARM, IER);
}

void ACCURACY_DIGITS(int N, CVec Y, CVec B, RVec W, double& DIGIT1, double& DIGIT2) {
  const auto& S = SOLVER;
  DIGIT1 = S.RELRES > 0.0 ? -std::log10(S.RELRES) : -std::log10(S.SRELPR);
  PREC_APPLY(N, Y, W);
  VSUB(N, B, W);
  const double t = VNORM2(N, W) / std::max(VNORM2(N, B), S.SRELPR);
  DIGIT2 = t != 0.0 ? -std::log10(std::fabs(t)) : -std::log10(S.SRELPR);
}

}  // namespace mrx
