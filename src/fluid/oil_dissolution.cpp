// Dissolution of the oil components in the aqueous phase: partition coefficients against the
// surfactant concentration of the aqueous phase, and the initial dissolved amounts of a new run.
#include <algorithm>

#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "fluid/henry.hpp"

namespace mrx {

namespace {

/// The partition coefficients AQEQ(i,k) of block i from the table against its surfactant
/// concentration: the first row at or below the first concentration, the last row at or above the
/// last, else linear within the interval (SRFT(m-1), SRFT(m)].
void partition_coefficients(int i) {
  auto& A = AQUEOUS;
  const auto& SRFT = A.SRFT;
  const int NOSWT = IFTSURF.NOSWT, NC = COMPONENTS.NC;
  const double CS = TRACERS.TRCONC2(i, 1, IFTSURF.NSURFT);
  if (CS <= SRFT(1)) {
    for (int k = 1; k <= NC; ++k) A.AQEQ(i, k) = A.ROSWT(1, k);
    return;
  }
  if (CS >= SRFT(NOSWT)) {
    for (int k = 1; k <= NC; ++k) A.AQEQ(i, k) = A.ROSWT(NOSWT, k);
    return;
  }
  int m = 2;
  while (m < NOSWT && !(CS <= SRFT(m))) ++m;
  for (int k = 1; k <= NC; ++k) A.AQEQ(i, k) = A.ROSWT(m - 1, k) + (CS - SRFT(m - 1)) * A.ROSWTD(m, k);
}

}  // namespace

void OSW_INIT() {
  auto& A = AQUEOUS;
  auto& S = BLOCKSTATE;
  auto& XPH = S.XPH;
  auto& CUMORIG = BALANCE.CUMORIG;
  const auto& VB = GRID.VB;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double EPS10 = CONSTANTS.EPS10;
  for (int i = 1; i <= NB; ++i) partition_coefficients(i);
  // Equilibrium with the oil of the initial split, x_aq = K x_oil, normalised with the water fraction.
  for (int i = 1; i <= NB; ++i) {
    const bool oil = (S.IPHASE(i, 2) & 1) != 0;
    double xw = 1.0;
    if (oil)
      for (int k = 1; k <= NC; ++k) {
        XPH(i, 1, k) = XPH(i, 2, k) * A.AQEQ(i, k);
        xw -= XPH(i, 1, k);
      }
    xw = std::max(0.0, xw);
    double s = xw;
    for (int k = 1; k <= NC; ++k) s += XPH(i, 1, k);
    if (oil && s > EPS10) {
      for (int k = 1; k <= NC; ++k) XPH(i, 1, k) /= s;
      xw /= s;
    }
    A.XWAQ(i) = xw;
    A.AQXW(i) = xw;
  }
  AQ_PROP_MIX();
  for (int i = 1; i <= NB; ++i) S.PMOLES(i, 1) = S.TNK(i, NC1) = S.SAT(i, 1) * S.DENM(i, 1) * S.PV(i);
  for (int k = 1; k <= NC; ++k) {
    double sum = 0.0;
    for (int i = 1; i <= NB; ++i) {
      A.TNKW(i, k) = S.PMOLES(i, 1) * XPH(i, 1, k);
      A.AQCONC(i, k) = A.TNKW(i, k) / VB(i);
      sum += A.TNKW(i, k);
    }
    CUMORIG(k) += sum;
  }
  double water = 0.0;
  for (int i = 1; i <= NB; ++i) {
    A.TNKW(i, NC1) = S.PMOLES(i, 1) * A.XWAQ(i);
    A.AQCONC(i, NC1) = A.TNKW(i, NC1) / VB(i);
    water += A.TNKW(i, NC1);
  }
  CUMORIG(NC1) = water;
  aqueous_balance_totals();
}

}  // namespace mrx
