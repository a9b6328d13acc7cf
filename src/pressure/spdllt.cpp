// SPDLLT: plain Cholesky factorisation L L' and solve of one symmetric matrix per list entry, all
// entries at once, with every pivot below EPS10 raised to EPS10. Each raised pivot is counted in
// NSPDLL and asks for a halved next step (HALVE); one message per call goes to "TEST.MES".
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "pressure/pressure.hpp"
#include "solvers/batched_llt.hpp"

namespace mrx {

namespace {

constexpr const char* NOT_SPD_MESSAGE =
    "( / / ' *** ERROR ***' / ' CALCULATION OF TOTAL FLUID VOLUME DERIVATIVES' / "
    "' IN THE PRESSURE EQUATION :' / ' IN SUBROUTINE SPDLLT,' / "
    "' THE HESSIAN MATRIX IS NOT SYMMETRIC POSITIVE DEFINITE' / )";

}  // namespace

void SPDLLT(Array<double, 3>& H, const Array<double, 2>& B, Array<double, 2>& X, int COUNT, int N) {
  auto& F = FLASHCTL;
  auto& d = F.spd_diag;
  auto& sum = F.mcb_sum;
  const double EPS10 = CONSTANTS.EPS10, ONE = CONSTANTS.ONE;
  if (COUNT < 1 || N < 1) return;
  bool raised = false;

  // 1 and 2. Factor columns in order; d holds the working diagonal, then the reciprocal pivots.
  for (int j = 1; j <= N; ++j)
    for (int b = 1; b <= COUNT; ++b) d(b, j) = H(b, j, j);
  for (int j = 1; j <= N; ++j) {
    for (int b = 1; b <= COUNT; ++b) sum(b) = 0.0;
    for (int k = 1; k < j; ++k)
      for (int b = 1; b <= COUNT; ++b) sum(b) += H(b, j, k) * H(b, j, k);
    for (int b = 1; b <= COUNT; ++b) {
      d(b, j) = d(b, j) - sum(b);
      if (d(b, j) < EPS10) {
        d(b, j) = EPS10;
        ++F.NSPDLL;
        RUNCONTROL.HALVE = 1;
        raised = true;
      }
      d(b, j) = ONE / std::sqrt(d(b, j));
    }
    for (int i = j + 1; i <= N; ++i) {
      for (int b = 1; b <= COUNT; ++b) sum(b) = 0.0;
      for (int k = 1; k < j; ++k)
        for (int b = 1; b <= COUNT; ++b) sum(b) += H(b, i, k) * H(b, j, k);
      for (int b = 1; b <= COUNT; ++b) H(b, i, j) = (H(b, i, j) - sum(b)) * d(b, j);
    }
  }

  // 3. Forward and backward substitution.
  batched_llt_solve<false>(H, d, B, X, sum, COUNT, N);

  // 4. One message however many pivots were raised.
  if (raised) write_fmt(MES_UNIT, NOT_SPD_MESSAGE);
}

}  // namespace mrx
