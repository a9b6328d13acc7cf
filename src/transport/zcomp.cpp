// ZCOMP: the component-mole update that closes the explicit half of every step. It advances the
// component moles TNK by DT DTNK with a floor at EPS10, shortens the step in progress under automatic
// step control where an amount would be driven negative, advances the aqueous moles TNKW and the
// aqueous composition, saves the start-of-step values the phase update of the same step reads, and
// recomputes the overall mole fractions OMFR from the moles, clamped and normalised. Its checks stop
// the run. The moles the floor and the clip of the aqueous amounts add are booked in BALANCE for the
// molar balance.
#include <algorithm>
#include <utility>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "transport/columns.hpp"
#include "transport/transport.hpp"
#include "transport/zcomp_checks.hpp"

namespace mrx {

namespace {

/// The block limit of a block without one: 1.0E20 in single precision.
const double NO_LIMIT = sp(1.0e20);
/// The rate given to a block that could reach the floor only by a gain larger than EPS10 per day:
/// EPS10 to the tenth power, formed as the integer power is, by squaring (e^8 e^2). It lies a few
/// units in the last place above the literal 1.0E-100.
double negligible_rate(double EPS10) {
  const double e2 = EPS10 * EPS10, e4 = e2 * e2, e8 = e4 * e4;
  return e8 * e2;
}
/// The smallest of `limit` and L(1..NB).
double smallest_limit(double limit, const Array<double, 1>& L, int NB) {
  for (int i = 1; i <= NB; ++i) limit = std::min(limit, L(i));
  return limit;
}

/// Under automatic step control, the time at which the first falling amount N of a column reaches
/// `target` over the step DT, from the rates R the balance asks for (before the floor, which would
/// hide them): amounts of at least `least` that would end below -EPS10. Returns the running limit.
double falling_limit(double limit, const Array<double, 2>& N, const Array<double, 2>& R, double target,
                     double least) {
  auto& L = BLOCKSTATE.BWORK2;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC1;
  const double DT = RUNCONTROL.DT, EPS10 = CONSTANTS.EPS10;
  for (int k = 1; k <= NC1; ++k) {
    const auto n = column(N, k), r = column(R, k);
    for (int i = 1; i <= NB; ++i) {
      const double P = n(i) + DT * r(i);
      L(i) = P < -EPS10 && r(i) < 0.0 && n(i) >= least ? -(n(i) - target) / r(i) : NO_LIMIT;
    }
    limit = smallest_limit(limit, L, NB);
  }
  return limit;
}

/// Steps 2.1 and 2.2 over the step that is taken: the provisional amounts of every component with the
/// floor, and check 1.
void component_amounts() {
  auto& B = BLOCKSTATE;
  auto& P = B.BWORK1;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC1;
  const double DT = RUNCONTROL.DT, EPS10 = CONSTANTS.EPS10;
  const double NEGLIGIBLE_RATE = negligible_rate(EPS10);
  for (int k = 1; k <= NC1; ++k) {
    const auto TNK = column(std::as_const(B.TNK), k);
    const auto DTNK = column(B.DTNK, k);
    const auto TNKOLD = column(AQUEOUS.TNKOLD, k);
    // The floor ends the step at EPS10 when that needs a loss or a gain of at most EPS10 per day; a
    // block that would need a larger gain keeps its amount. The rate it adds is counted for the balance.
    double added = 0.0;
    for (int i = 1; i <= NB; ++i) {
      TNKOLD(i) = TNK(i);
      P(i) = TNK(i) + DT * DTNK(i);
      if (P(i) < EPS10) {
        double r = (EPS10 - TNK(i)) / DT;
        if (r > EPS10) r = NEGLIGIBLE_RATE;
        added += r - DTNK(i);
        DTNK(i) = r;
        P(i) = TNK(i) + r * DT;
      }
    }
    BALANCE.floor_rate(k) = added;
    check_provisional_amounts(k, P, false);
  }
}

/// Step 3 over the step that is taken: the provisional aqueous amounts (no floor) and check 2 unless
/// gas solubility is on.
void aqueous_amounts() {
  auto& A = AQUEOUS;
  auto& Q = BLOCKSTATE.BWORK1;
  const int NB = GRID.NB, NC1 = COMPONENTS.NC1;
  const double DT = RUNCONTROL.DT;
  for (int k = 1; k <= NC1; ++k) {
    const auto TNKW = column(std::as_const(A.TNKW), k), DTNKW = column(std::as_const(A.DTNKW), k);
    const auto TNKWOLD = column(A.TNKWOLD, k);
    for (int i = 1; i <= NB; ++i) {
      TNKWOLD(i) = TNKW(i);
      Q(i) = TNKW(i) + DT * DTNKW(i);
    }
    if (A.ISOLU != 1) check_provisional_amounts(k, Q, true);
  }
}

/// Step 5: the aqueous moles over the step, a negative amount set to 0 with a warning (the moles that
/// adds are counted for the balance), the dissolved and water moles, the moles per bulk volume, and
/// the aqueous composition. Leaves the aqueous total A(i) in `total`.
void aqueous_update(Array<double, 1>& total) {
  auto& A = AQUEOUS;
  auto& TNKW = A.TNKW;
  auto& DTNKW = A.DTNKW;
  auto &AQDISS = A.AQDISS, &AQWMOL = A.AQWMOL, &XWAQ = A.XWAQ;
  auto &AQCONC = A.AQCONC, &XAQOLD = A.XAQOLD;
  auto& XPH = BLOCKSTATE.XPH;
  const auto& VB = GRID.VB;
  auto& clip_moles = BALANCE.clip_moles;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  const double DT = RUNCONTROL.DT;

  for (int i = 1; i <= NB; ++i) {
    AQDISS(i) = 0.0;
    AQWMOL(i) = 0.0;
  }
  for (int k = 1; k <= NC1; ++k) {
    for (int i = 1; i <= NB; ++i) {
      double t = TNKW(i, k) + DT * DTNKW(i, k);
      if (t < 0.0) {
        clip_moles(k) -= t;
        TNKW(i, k) = 0.0;
        DTNKW(i, k) = 0.0;
        warn_negative_aqueous_amount(i, k);
        t = 0.0;
      } else {
        TNKW(i, k) = t;
      }
      if (k <= NC) AQDISS(i) += t;
      AQCONC(i, k) = t / VB(i);
    }
  }
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= NB; ++i) XAQOLD(i, k) = XPH(i, 1, k);
  for (int i = 1; i <= NB; ++i) {
    AQWMOL(i) = TNKW(i, NC1);
    total(i) = TNKW(i, NC1);
  }
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= NB; ++i) total(i) += TNKW(i, k);
  // A block without aqueous moles is all water with nothing dissolved (not 0/0).
  for (int k = 1; k <= NC; ++k)
    for (int i = 1; i <= NB; ++i) XPH(i, 1, k) = total(i) > 0.0 ? TNKW(i, k) / total(i) : 0.0;
  for (int i = 1; i <= NB; ++i) XWAQ(i) = total(i) > 0.0 ? TNKW(i, NC1) / total(i) : 1.0;
}

/// Step 12: clamp every fraction to [0, 1], scale by the reciprocal of the block sum and divide by the
/// new sum. S is scratch.
/// A fraction is not raised: a block's fractions are its moles over its hydrocarbon moles, so that the
/// phases the flash forms of them hold the block's moles and no more. The phase routines keep their
/// own inputs away from zero: the flash leaves out of its feed a component below 1.0E-10, and the block
/// lists of the pressure step take such a component at 1.0E-10 for the derivatives. A fraction
/// raised here (to 1.0E-8, say) would let the transport carry that fraction of every phase that
/// leaves the block, out of a block that holds far less, and the floor of the amounts would then make
/// up the difference with moles of its own at every step.
void normalise_mole_fractions(Array<double, 1>& S) {
  auto& OMFR = BLOCKSTATE.OMFR;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  for (int i = 1; i <= NB; ++i) S(i) = 0.0;
  for (int k = 1; k <= NC; ++k) {
    const auto Z = column(OMFR, k);
    for (int i = 1; i <= NB; ++i) {
      Z(i) = std::min(1.0, std::max(0.0, Z(i)));
      S(i) += Z(i);
    }
  }
  for (int i = 1; i <= NB; ++i) S(i) = 1.0 / S(i);
  for (int k = 1; k <= NC; ++k) {
    const auto Z = column(OMFR, k);
    for (int i = 1; i <= NB; ++i) Z(i) = Z(i) * S(i);
  }
  // The scaled fractions sum to 1 to rounding; divided once more by their sum, to the last place.
  for (int i = 1; i <= NB; ++i) S(i) = 0.0;
  for (int k = 1; k <= NC; ++k) {
    const auto Z = column(std::as_const(OMFR), k);
    for (int i = 1; i <= NB; ++i) S(i) += Z(i);
  }
  for (int k = 1; k <= NC; ++k) {
    const auto Z = column(OMFR, k);
    for (int i = 1; i <= NB; ++i) Z(i) = Z(i) / S(i);
  }
}

}  // namespace

void ZCOMP() {
  auto& RC = RUNCONTROL;
  auto& B = BLOCKSTATE;
  auto& F = FLASHCTL;
  auto& A = AQUEOUS;
  auto& TNK = B.TNK;
  auto& OMFR = B.OMFR;
  auto &total = B.BWORK1, &H = B.BWORK3;
  const int NB = GRID.NB, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1, NP = COMPONENTS.NP;
  const bool automatic = RC.MDT == 1;
  const bool aqueous = A.IFOSW == 1 || A.ISOLU == 1;

  // 1. Under automatic step control the step is shortened to the time at which the first falling
  //    amount runs out. The limit is taken from the rates the balance asks for, before the floor: taken
  //    after it, every floored amount sits at EPS10 and no step would ever be shortened, and the floor
  //    would add the moles of every block drained within the step. The shortened step holds for the
  //    rest of this step. The clock was advanced by the longer step at its start: it is set back by the
  //    difference, so that reports, history points and totals are dated by the time the moles actually
  //    moved. The pressure solve of this step keeps the longer step.
  //    A component amount that the floor holds at EPS10 (to its rounding) does not limit the step: the
  //    loss the balance asks of it, the outflow of the fraction that the phase compositions give it
  //    (1.0E-10 where the block lists of the pressure step supply it), recurs at every step and would
  //    hold every later step at DTMIN, while a shorter step would spare none of the moles the floor
  //    adds per day. Only an amount of at least twice EPS10 holds moles of its own.
  if (automatic) {
    // The components until they run out, the aqueous amounts until they reach EPS10.
    const double EPS10 = CONSTANTS.EPS10;
    double limit = falling_limit(RC.DT, B.TNK, B.DTNK, 0.0, 2.0 * EPS10);
    if (aqueous) limit = falling_limit(limit, A.TNKW, A.DTNKW, EPS10, EPS10);
    const double DT = std::min(RC.DT, std::max(smallest_step(RC), limit));
    RC.TIME -= RC.DT - DT;
    RC.DT = DT;
  }
  const double DT = RC.DT;

  // 2-3. The provisional amounts over the step that is taken, the floor and their checks.
  component_amounts();
  if (aqueous) aqueous_amounts();

  // 5. The aqueous moles and composition.
  if (aqueous) aqueous_update(total);

  // 6-8. The start-of-step copies of the phase update, and the moles over the step with the floored
  //      rates; the floor's moles over the step that was taken.
  for (int p = 1; p <= NP; ++p) {
    const auto PMOLES = column(std::as_const(B.PMOLES), p);
    const auto PMOLESO = column(F.PMOLESO, p);
    for (int i = 1; i <= NB; ++i) PMOLESO(i) = PMOLES(i);
  }
  F.DTZC = DT;
  for (int k = 1; k <= NC1; ++k) {
    const auto N = column(TNK, k);
    const auto R = column(std::as_const(B.DTNK), k);
    const auto DTNKSV = column(F.DTNKSV, k), TNKNEW = column(F.TNKNEW, k);
    for (int i = 1; i <= NB; ++i) {
      DTNKSV(i) = R(i);
      N(i) = N(i) + DT * R(i);
      TNKNEW(i) = N(i);
    }
    // With an aqueous option step 9 rebuilds the water column from the aqueous moles: the floor
    // of the water column adds nothing that stays.
    if (!(aqueous && k == NC1)) BALANCE.floor_moles(k) += BALANCE.floor_rate(k) * DT;
  }

  // 9. The water column: the whole aqueous total with oil dissolution, the aqueous water with gas
  //    solubility (the second stands when both are on).
  if (A.IFOSW == 1)
    for (int i = 1; i <= NB; ++i) TNK(i, NC1) = total(i);
  if (A.ISOLU == 1)
    for (int i = 1; i <= NB; ++i) TNK(i, NC1) = A.TNKW(i, NC1);

  // 10-11. Hydrocarbon totals and overall mole fractions, each checked.
  for (int i = 1; i <= NB; ++i) H(i) = 0.0;
  for (int k = 1; k <= NC; ++k) {
    const auto N = column(std::as_const(TNK), k);
    for (int i = 1; i <= NB; ++i) H(i) += N(i);
  }
  check_hydrocarbon_totals(H);
  for (int k = 1; k <= NC; ++k) {
    const auto N = column(std::as_const(TNK), k);
    const auto Z = column(OMFR, k);
    for (int i = 1; i <= NB; ++i) Z(i) = N(i) / H(i);
  }
  check_mole_fractions();

  // 12.
  normalise_mole_fractions(H);
}

}  // namespace mrx
