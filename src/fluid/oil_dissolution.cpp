// Dissolution of the oil components in the aqueous phase: partition coefficients against the
// surfactant concentration of the aqueous phase, the initial dissolved amounts of a new run, and the
// re-equilibration of every block holding oil and water after each step, instantaneous or limited by
// a mass-transfer rate.
#include <algorithm>
#include <cmath>
#include <span>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "fluid/henry.hpp"

namespace mrx {

long oslbw_kept_blocks = 0;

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

/// Smallest oil saturation a treated block keeps (1e-7 in single precision).
const double OIL_FLOOR = sp(1e-7);
/// Passes of the iterations on the aqueous composition before the run stops.
constexpr int PASS_LIMIT = 100;

/// The units the stop report goes to: the echo file, and the console, which the stop cannot copy a
/// report without a banner line to.
constexpr int REPORT_UNITS[] = {ECHO_UNIT, CONSOLE};

/// The stop report's head; `rate` selects the rate-limited text.
void report_head(bool rate) {
  for (const int unit : REPORT_UNITS) {
    write_fmt(unit, "1X 'STOP AT SUBROUTINE OSLBW -- '");
    if (rate)
      write_fmt(unit,
                "9X 'THE NON-EQ. AQUEOUS PHASE CONCENTRATIONS DID NOT ' 'CONVERGE AFTER 100 ITERATIONS.'");
    else
      write_fmt(unit, "9X 'THE EQ. AQUEOUS PHASE CONCENTRATIONS DID NOT ' 'CONVERGE AFTER 100 ITERATIONS.'");
    write_fmt(unit, "9X 'GRID NUMBER  AQUEOUS PHASE CONCENTRATIONS'");
  }
}

/// One block line of the stop report: XPH(i,1,1..NC), then XWAQ(i), nine to a line. The values are
/// gathered in a block work row (AQWK1 is free once the run stops).
void report_block(int i) {
  auto& A = AQUEOUS;
  const int NC = COMPONENTS.NC;
  auto row = std::span<double>(&A.AQWK1(i, 1), std::size_t(NC));
  for (int k = 1; k <= NC; ++k) row[std::size_t(k - 1)] = BLOCKSTATE.XPH(i, 1, k);
  for (const int unit : REPORT_UNITS)
    write_fmt(unit, "(13X,I5,5X,9E12.5,/,(23X,9E12.5))", i, std::span<const double>(row), A.XWAQ(i));
}

/// True for a block holding both an aqueous phase and oil: the blocks the update treats.
bool treated(int i) {
  const auto& S = BLOCKSTATE;
  const double EPS10 = CONSTANTS.EPS10;
  return AQUEOUS.AQCONC(i, COMPONENTS.NC1) > EPS10 && S.PMOLES(i, 2) > EPS10 && S.SAT(i, 2) > OIL_FLOOR;
}

/// The moles R moved from the oil to the aqueous phase of block i, booked in the stores and phases.
void move_to_water(int i, double R, double mixture_mw) {
  auto& S = BLOCKSTATE;
  auto& A = AQUEOUS;
  const int NC1 = COMPONENTS.NC1;
  S.TNK(i, NC1) += R;
  S.DENMAS(i, 1) = (A.XWAQ(i) * ROCKFLUID.MW + mixture_mw) * S.DENM(i, 1);
  S.PMOLES(i, 2) -= R;
  S.PMOLES(i, 1) += R;
}

/// A block left with no aqueous saturation keeps the composition it entered with: the oil of AQWK1
/// (several components) and the aqueous fractions of its moles. Counted in oslbw_kept_blocks.
void keep_entry_state(int i, bool oil_saved) {
  auto& A = AQUEOUS;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  double total = 0.0;
  for (int k = 1; k <= NC1; ++k) total += A.AQCONC(i, k);
  for (int k = 1; k <= NC; ++k) {
    BLOCKSTATE.XPH(i, 1, k) = A.AQCONC(i, k) / total;
    if (oil_saved) BLOCKSTATE.XPH(i, 2, k) = A.AQWK1(i, k);
  }
  A.XWAQ(i) = A.AQCONC(i, NC1) / total;
  BLOCKSTATE.BWORK2(i) = 0.0;
  ++oslbw_kept_blocks;
}

/// One oil component: the closed-form equilibrium, then the rate-limited step where a rate is given.
void single_component(int i) {
  auto& S = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& SAT = S.SAT;
  auto& XPH = S.XPH;
  const int NC1 = COMPONENTS.NC1;
  const double EPS10 = CONSTANTS.EPS10;
  const double PV = S.PV(i), PORP = S.PORP(i), VB = GRID.VB(i);
  const double o = S.PMOLES(i, 2) / PV;
  const double T = A.AQCONC(i, 1) / PORP + o, W = A.AQCONC(i, NC1) / PORP, K = A.AQEQ(i, 1);
  double O = T - W * K / (1.0 - K);
  if (O * PV <= EPS10) {
    O = EPS10 / PV;
    const double xw = W / (T + W - O);
    A.XWAQ(i) = xw;
    XPH(i, 1, 1) = 1.0 - xw;
  } else {
    XPH(i, 1, 1) = K;
    A.XWAQ(i) = 1.0 - K;
  }
  const double s = O / S.DENM(i, 2);
  if (!(SAT(i, 1) + SAT(i, 2) - s > 0.0)) {
    keep_entry_state(i, false);
    return;
  }
  SAT(i, 1) = SAT(i, 1) + SAT(i, 2) - s;
  SAT(i, 2) = s;
  S.DENM(i, 1) = (W / SAT(i, 1)) / A.XWAQ(i);
  if (SAT(i, 2) < OIL_FLOOR) {
    SAT(i, 1) = SAT(i, 1) + SAT(i, 2) - OIL_FLOOR;
    SAT(i, 2) = OIL_FLOOR;
    O = OIL_FLOOR * S.DENM(i, 2);
    const double xw = W / (T + W - O);
    A.XWAQ(i) = xw;
    XPH(i, 1, 1) = 1.0 - xw;
    S.DENM(i, 1) = (W / SAT(i, 1)) / xw;
  }
  double R = (o - O) * PV;
  const double RATE = A.RATEM(1);
  if (RATE > EPS10) {
    const double xe = XPH(i, 1, 1);
    const double xc = A.AQCONC(i, 1) / (A.AQCONC(i, NC1) + A.AQCONC(i, 1));
    A.XAQOLD(i, 1) = xc;
    if (std::fabs(xc - xe) > EPS10) {
      const double DT = RUNCONTROL.DT, a = RATE * DT, WB = A.AQCONC(i, NC1), Ca = A.AQCONC(i, 1),
                   U = T * PORP;
      SAT(i, 1) += SAT(i, 2);
      // Ca' = Ca + a (x_e - y) with y = Ca' / (W + Ca'): the smaller root of y^2 - b y + d = 0.
      const double d = Ca / a + xe, b = d + 1.0 + (WB / RATE) / DT;
      const double y = std::clamp((b - std::sqrt(b * b - 4.0 * d)) / 2.0, 0.0, 1.0);
      // The step moves toward x_e and never past it.
      const double yr = y <= xc ? std::max(y, xe) : std::min(y, xe);
      double Cn = Ca + a * (xe - yr), on = U - Cn;
      if (VB * on < EPS10) {
        on = EPS10 / VB;
        Cn = U - on;
      }
      double s2 = (on / S.DENM(i, 2)) / PORP;
      if (s2 < OIL_FLOOR) {
        s2 = OIL_FLOOR;
        on = OIL_FLOOR * S.DENM(i, 2) * PORP;
        Cn = U - on;
      }
      SAT(i, 2) = s2;
      const double s1 = SAT(i, 1) - s2;
      if (s1 <= 0.0) {
        // The aqueous phase vanishes into the oil.
        Cn = 0.0;
        XPH(i, 1, 1) = 0.0;
        SAT(i, 1) = 0.0;
        A.XWAQ(i) = 1.0;
        S.DENM(i, 1) = 0.0;
        S.IPHASE(i, 1) = 0;
      } else {
        const double yn = Cn / (WB + Cn);
        SAT(i, 1) = s1;
        XPH(i, 1, 1) = yn;
        A.XWAQ(i) = 1.0 - yn;
        S.DENM(i, 1) = ((WB / s1) / (1.0 - yn)) / PORP;
        S.IPHASE(i, 1) = 1;
      }
      R = (Cn - Ca) * VB;
    }
  }
  S.TNK(i, 1) -= R;
  A.TNKW(i, 1) += R;
  move_to_water(i, R, XPH(i, 1, 1) * COMPONENTS.CMW(1));
}

/// Per-block quantities of the several-component update, per unit pore volume.
struct BlockMoles {
  double o, W, ZT;
};

BlockMoles block_moles(int i) {
  const auto& S = BLOCKSTATE;
  const auto& A = AQUEOUS;
  const int NC = COMPONENTS.NC;
  BlockMoles m{S.PMOLES(i, 2) / S.PV(i), A.AQCONC(i, COMPONENTS.NC1) / S.PORP(i), 0.0};
  for (int k = 1; k <= NC; ++k) m.ZT += A.AQCONC(i, k) / S.PORP(i) + m.o * A.AQWK1(i, k);
  return m;
}

/// z_k of block i: moles of component k per unit pore volume in both phases (AQWK1 the entry oil).
double feed(int i, int k, double o) {
  return AQUEOUS.AQCONC(i, k) / BLOCKSTATE.PORP(i) + o * AQUEOUS.AQWK1(i, k);
}

/// The equilibrium iteration of block i on its water fraction. Returns false when it does not
/// converge within the pass limit; leaves the oil moles O in BWORK1(i).
bool equilibrium(int i) {
  auto& S = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& XPH = S.XPH;
  const int NC = COMPONENTS.NC;
  const double EPS10 = CONSTANTS.EPS10, PV = S.PV(i), D2 = S.DENM(i, 2);
  const BlockMoles m = block_moles(i);
  double xw = A.AQXW(i), sum = 1.0;
  A.XWAQ(i) = xw;
  for (int pass = 1;; ++pass) {
    const double L = m.W / xw;
    double O = m.ZT + m.W - L;
    bool floor = false;
    if (O / D2 <= OIL_FLOOR) {
      O = OIL_FLOOR * D2;
      floor = true;
    }
    if (!(O * PV > EPS10)) {
      O = EPS10 / PV;
      floor = true;
    }
    sum = xw;
    double D = 0.0;
    for (int k = 1; k <= NC; ++k) {
      const double z = feed(i, k, m.o), K = A.AQEQ(i, k);
      if (floor) {
        XPH(i, 2, k) = A.AQWK1(i, k);
        XPH(i, 1, k) = (z - A.AQWK1(i, k) * O) / (m.W + m.ZT - O);
      } else {
        XPH(i, 2, k) = z / (L * K + O);
        XPH(i, 1, k) = K * XPH(i, 2, k);
      }
      sum += XPH(i, 1, k);
      D -= XPH(i, 1, k) * (1.0 - K) / (L * K + O);
    }
    if (std::fabs(sum - 1.0) <= EPS10) break;
    xw -= (sum - 1.0) / (L * D / xw + 1.0);
    A.XWAQ(i) = xw;
    if (pass > PASS_LIMIT) return false;
  }
  for (int k = 1; k <= NC; ++k) XPH(i, 1, k) /= sum;
  xw /= sum;
  A.XWAQ(i) = A.AQXW(i) = xw;
  S.BWORK1(i) = m.ZT + m.W - m.W / xw;
  return true;
}

/// The rate-limited iteration of block i from the equilibrium fractions XPH(i,1,k): the aqueous
/// fractions reached in DT at the components' rates. Returns false when it does not converge within
/// the pass limit, with the last pass's fractions in XPH(i,1,k); leaves the oil moles in BWORK1(i).
bool rate_limited(int i) {
  auto& S = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& XPH = S.XPH;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double EPS10 = CONSTANTS.EPS10, DT = RUNCONTROL.DT;
  double total = 0.0;
  for (int k = 1; k <= NC1; ++k) total += A.AQCONC(i, k);
  double xw = A.AQCONC(i, NC1) / total, sum = 1.0;
  // x_k(x_w) with the equilibrium fraction XE_k kept in XPH(i,1,k) until the iteration ends.
  auto fraction = [&](int k, double LA) {
    const double r = A.RATEM(k);
    return r <= EPS10 ? A.AQCONC(i, k) / LA : (XPH(i, 1, k) * r * DT + A.AQCONC(i, k)) / (LA + r * DT);
  };
  bool converged = false;
  double LA = 0.0;
  for (int pass = 1; pass <= PASS_LIMIT + 1; ++pass) {
    LA = A.AQCONC(i, NC1) / xw;
    sum = xw;
    for (int k = 1; k <= NC; ++k) sum += fraction(k, LA);
    if (std::fabs(sum - 1.0) <= EPS10) {
      converged = true;
      break;
    }
    if (pass <= PASS_LIMIT) xw /= sum;
  }
  for (int k = 1; k <= NC; ++k) XPH(i, 1, k) = fraction(k, LA);
  if (!converged) return false;
  for (int k = 1; k <= NC; ++k) XPH(i, 1, k) /= sum;
  xw /= sum;
  const BlockMoles m = block_moles(i);
  const double PV = S.PV(i), D2 = S.DENM(i, 2), T = m.ZT + m.W;
  double L = m.W / xw, O = T - L;
  bool floor = false;
  if (O / D2 <= OIL_FLOOR) {
    O = OIL_FLOOR * D2;
    L = T - O;
    floor = true;
  }
  if (O * PV <= EPS10) {
    O = EPS10 / PV;
    L = T - O;
    floor = true;
  }
  double dissolved = 0.0;
  for (int k = 1; k <= NC; ++k) {
    const double z = feed(i, k, m.o);
    if (floor)
      XPH(i, 1, k) = (z - O * XPH(i, 2, k)) / L;
    else
      XPH(i, 2, k) = (z - L * XPH(i, 1, k)) / O;
    dissolved += XPH(i, 1, k);
  }
  if (floor) xw = 1.0 - dissolved;
  A.XWAQ(i) = xw;
  S.BWORK1(i) = O;
  return true;
}

}  // namespace

void OSLBW() {
  auto& S = BLOCKSTATE;
  auto& A = AQUEOUS;
  auto& XPH = S.XPH;
  auto& SAT = S.SAT;
  auto& TREATED = S.BWORK2;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NP = COMPONENTS.NP;
  const double EPS10 = CONSTANTS.EPS10;
  for (int i = 1; i <= NB; ++i) {
    TREATED(i) = treated(i) ? 1.0 : 0.0;
    if (TREATED(i) != 0.0) partition_coefficients(i);
  }
  if (COMPONENTS.NCDIST == 1 || NC == 1) {
    for (int i = 1; i <= NB; ++i)
      if (TREATED(i) != 0.0) single_component(i);
  } else {
    for (int i = 1; i <= NB; ++i)
      if (TREATED(i) != 0.0)
        for (int k = 1; k <= NC; ++k) A.AQWK1(i, k) = XPH(i, 2, k);
    bool failed = false;
    for (int i = 1; i <= NB; ++i) {
      if (TREATED(i) == 0.0 || equilibrium(i)) continue;
      if (!failed) report_head(false);
      failed = true;
      report_block(i);
    }
    if (failed) stop_run();
    bool rates = false;
    for (int k = 1; k <= NC; ++k) rates = rates || A.RATEM(k) > EPS10;
    if (rates) {
      for (int i = 1; i <= NB; ++i) {
        if (TREATED(i) == 0.0 || rate_limited(i)) continue;
        if (!failed) report_head(true);
        failed = true;
        report_block(i);
        for (const int unit : REPORT_UNITS)
          write_fmt(unit, "36X 'THE EQ. WATER MOLE FR. IN AQUEOUS PHASE = ' E12.5", A.AQXW(i));
      }
      if (failed) stop_run();
    }
    for (int i = 1; i <= NB; ++i) {
      if (TREATED(i) == 0.0) continue;
      const BlockMoles m = block_moles(i);
      const double O = S.BWORK1(i), s = O / S.DENM(i, 2);
      const double s1 = SAT(i, 1) + SAT(i, 2) - s;
      if (!(s1 > 0.0)) {
        keep_entry_state(i, true);  // no aqueous saturation would be left
        continue;
      }
      SAT(i, 1) = s1;
      SAT(i, 2) = s;
      const double L = m.W + m.ZT - O;
      S.DENM(i, 1) = L / SAT(i, 1);
      double R = 0.0, mixture_mw = 0.0;
      for (int k = 1; k <= NC; ++k) {
        const double d = (SAT(i, 1) * S.DENM(i, 1) * XPH(i, 1, k) * S.PORP(i) - A.AQCONC(i, k)) * GRID.VB(i);
        S.TNK(i, k) -= d;
        A.TNKW(i, k) += d;
        R += d;
        mixture_mw += XPH(i, 1, k) * COMPONENTS.CMW(k);
      }
      move_to_water(i, R, mixture_mw);
    }
  }
  if (NP > 1)
    for (int i = 1; i <= NB; ++i)
      if (TREATED(i) != 0.0)
        for (int p = 2; p <= NP; ++p) S.PHMFR(i, p) = S.PMOLES(i, p) / (S.BMOLES(i) - S.PMOLES(i, 1));
}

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
    const bool oil = is_set(S.IPHASE(i, 2));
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
