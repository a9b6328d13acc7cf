// PHAFLA: split into two or three hydrocarbon phases by successive substitution with a Rachford-Rice
// solution at every step, finished by Newton minimisation of the Gibbs energy of the split.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format.hpp"
#include "data/eosopts.hpp"
#include "data/flashctl.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double NEGATIVE_AMOUNT = -1e-12;     // an amount below this before the Newton stage drops a phase
constexpr double LAST_ITERATION_SLACK = 10.0;  // the last substitution accepts this multiple of TOLFLA
// A substitution still making progress at MAXFLA goes on, up to this multiple of MAXFLA. Close to a
// critical point it starts next to the one-phase solution and leaves it slowly: its error grows for
// hundreds of iterations while the Gibbs energy falls, then shrinks by a few percent an iteration.
constexpr int PROGRESS_ITERATIONS = 50;
// Direction safeguard after a modified Hessian.
constexpr double SCALE_RATIO = 2.0;
constexpr double SCALE_SHARE = 0.9;
constexpr double COSINE_MIN = 0.01;

/// G = sum_j BETAFL(j) g_j over slots 2 .. JPLAST.
double split_gibbs() {
  const auto& F = FLASHCTL;
  double g = 0.0;
  for (int j = 2; j <= F.JPLAST; ++j) g += F.BETAFL(j) * slot_gibbs(j);
  return g;
}

/// R(j, i) = ln f of the reference slot less ln f of slot j; returns the largest |R|.
double residuals() {
  auto& F = FLASHCTL;
  auto& R = F.pf_res;
  double e = 0.0;
  for (int j = 3; j <= F.JPLAST; ++j)
    for (int i = 1; i <= F.NCFL; ++i) {
      R(j, i) = std::log(F.XFL(2, i)) + F.LNPHIFL(2, i) - std::log(F.XFL(j, i)) - F.LNPHIFL(j, i);
      e = std::max(e, std::abs(R(j, i)));
    }
  return e;
}

/// KFL = the kept K-values times exp(-R): ln K(j, i) moves to ln phi(j, i) - ln phi(2, i).
void substitute() {
  auto& F = FLASHCTL;
  for (int j = 3; j <= F.JPLAST; ++j)
    for (int i = 1; i <= F.NCFL; ++i) F.KFL(j, i) = F.pf_kkeep(j, i) * std::exp(-F.pf_res(j, i));
}

void keep_k() {
  auto& F = FLASHCTL;
  for (int j = 3; j <= F.JPLAST; ++j)
    for (int i = 1; i <= F.NCFL; ++i) F.pf_kkeep(j, i) = F.KFL(j, i);
}

/// The slot range of the split with NPFL phases.
void set_slots() {
  auto& F = FLASHCTL;
  F.JPFIRST = F.JDFIRST = 2;
  F.JPLAST = F.JDLAST = F.NPFL == 3 ? 4 : 3;
}

/// Phases from the Newton unknowns PHAWK1: each slot's mole numbers, amount and composition, the
/// reference slot from the material balance. False at the first composition that is not positive.
bool phases_from_moles() {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  const int ncfl = F.NCFL;
  for (int j = 2; j <= F.JPLAST; ++j) BETAFL(j) = 0.0;
  for (int i = 1; i <= ncfl; ++i) {
    double rest = F.ZFEED(i);
    for (int j = 3; j <= F.JPLAST; ++j) {
      XFL(j, i) = F.PHAWK1((j - 3) * ncfl + i);
      BETAFL(j) += XFL(j, i);
      rest -= XFL(j, i);
    }
    XFL(2, i) = rest;
    BETAFL(2) += rest;
  }
  for (int j = 2; j <= F.JPLAST; ++j)
    for (int i = 1; i <= ncfl; ++i) {
      if (!(XFL(j, i) > 0.0)) return false;
      XFL(j, i) /= BETAFL(j);
    }
  return true;
}

/// FUGACITY of the slots jfirst .. jlast alone (none when jfirst > jlast), when the other slots hold
/// the evaluation of their compositions; JPFIRST and JPLAST are kept.
void fugacity_slots(int ISTD, int jfirst, int jlast) {
  auto& F = FLASHCTL;
  if (jfirst > jlast) return;
  const int jpfirst = F.JPFIRST, jplast = F.JPLAST;
  F.JPFIRST = jfirst;
  F.JPLAST = jlast;
  FUGACITY(ISTD);
  F.JPFIRST = jpfirst;
  F.JPLAST = jplast;
}

/// Keeps a Newton direction d that a modified Hessian produced a descent direction of sensible size.
void safeguard_direction(int n) {
  auto& F = FLASHCTL;
  auto& d = F.DELXFL;
  const auto& g = F.pf_grad;
  double dmax = 0.0, xmin = 1.0;
  for (int k = 1; k <= n; ++k) {
    dmax = std::max(dmax, std::abs(d(k)));
    xmin = std::min(xmin, F.PHAWK1(k));
  }
  if (dmax > 0.0 && xmin / dmax > SCALE_RATIO)
    for (int k = 1; k <= n; ++k) d(k) *= SCALE_SHARE * xmin / dmax;
  double dn = 0.0, gn = 0.0, dg = 0.0;
  for (int k = 1; k <= n; ++k) {
    dn += d(k) * d(k);
    gn += g(k) * g(k);
    dg += g(k) * d(k);
  }
  dn = std::sqrt(dn);
  gn = std::sqrt(gn);
  if (dn == 0.0 || gn == 0.0) {
    // No angle to test: the direction (or the gradient) vanishes.
    ++F.kernel_fallbacks;
    return;
  }
  const double cs = -dg / (dn * gn);
  if (cs >= COSINE_MIN) return;
  if (cs <= -COSINE_MIN) {
    const double s = dn > 1.0 ? -1.0 / dn : -1.0;
    for (int k = 1; k <= n; ++k) d(k) *= s;
    return;
  }
  const double len = dn >= 1.0 ? 1.0 : dn;
  for (int k = 1; k <= n; ++k) d(k) = 0.5 * len * (d(k) / dn - g(k) / gn);
}

void caution_record(double hpmax, double delmax) {
  write_fmt(MES_UNIT, "/ 1X '***** CAUTION *****'");
  write_fmt(MES_UNIT, "1X 'NON-CONVERGENCE IN FLASH: SUBROUTINE PHAFLA'");
  write_fmt(MES_UNIT, "1X 'NUMBER OF PHASES:' I5", FLASHCTL.NPFL);
  write_fmt(MES_UNIT, "1X 'HESSIAN P-D:' I5", 0);
  write_fmt(MES_UNIT, "1X 'HPMAX:' E20.12", hpmax);
  write_fmt(MES_UNIT, "1X 'DELMAX:' E20.12", delmax);
}

/// What the substitution stage leaves: a finished split (converged, unconverged or failed, as IERRFL
/// and NPFL say), or a split for the Newton stage.
enum class SubstitutionEnd { Finished, ToNewton };

/// 1. Successive substitution with Rachford-Rice solutions from the estimate in the workspace, taken
/// again from the start after a phase was dropped. Slots 2 .. jfresh - 1 hold their evaluation on the
/// first pass; count gathers the substitution iterations, evaluated tells whether every slot's ln phi and
/// Z are those of its current composition.
SubstitutionEnd substitution_stage(int ISTD, int jfresh, int& count, bool& evaluated) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  auto& KFL = F.KFL;
  const int ncfl = F.NCFL;
  const EosOptsGroup& O = EOSOPTS;
  const bool newton_allowed = O.IPEM == 1;
  for (;;) {
    F.IRRDROP = 0;
    set_slots();
    const int jplast = F.JPLAST;
    // K-values of the estimate; a slot without a positive composition has none.
    for (int j = 3; j <= jplast; ++j)
      for (int i = 1; i <= ncfl; ++i) {
        if (!(XFL(j, i) > 0.0) || !(XFL(2, i) > 0.0)) {
          ++F.NNEGPCMP;
          F.IERRFL = 2;
          return SubstitutionEnd::Finished;
        }
        KFL(j, i) = XFL(2, i) / XFL(j, i);
      }
    // First substitution; the slots before jfresh hold their evaluation only on the first pass.
    fugacity_slots(ISTD, jfresh, jplast);
    jfresh = 2;
    residuals();
    keep_k();
    substitute();
    RR_MULTI(ISTD);
    if (F.IERRFL > 0) return SubstitutionEnd::Finished;
    if (F.IRRDROP == 1) {
      PHASE_GIBBS(ISTD);
      continue;
    }
    if (F.IESTGV == 0) F.IESTGV = 1;
    FUGACITY(ISTD);
    evaluated = true;
    double gold = split_gibbs();
    double e = residuals();
    keep_k();
    if (e <= O.SWIPCC && newton_allowed) return SubstitutionEnd::ToNewton;

    bool restart = false;
    bool converged = false;
    bool check_amounts = false;
    // Past MAXFLA an iteration makes progress when it takes G below the lowest value of the pass or
    // the error below that of two iterations before; neither holds on a cycle of two states, whose G
    // and error repeat, nor on a substitution that has stopped moving.
    double glow = gold, e_back1 = e, e_back2 = e;
    const int limit = O.MAXFLA < 2 ? O.MAXFLA
                                   : int(std::min<long long>(std::numeric_limits<int>::max(),
                                                             (long long)PROGRESS_ITERATIONS * O.MAXFLA));
    for (int it = 2; it <= limit; ++it) {
      const double e_it = residuals();
      for (int j = 3; j <= jplast; ++j) F.pf_beta0(j) = BETAFL(j);
      substitute();
      RR_MULTI(ISTD);
      if (F.IERRFL > 0) return SubstitutionEnd::Finished;
      if (F.IRRDROP == 1) {
        PHASE_GIBBS(ISTD);
        restart = true;
        break;
      }
      ++count;
      FUGACITY(ISTD);
      evaluated = true;
      double gnew = split_gibbs();
      if (gnew > gold) {
        // The step raised G: solve once more from the previous amounts with the same K-values.
        for (int j = 2; j <= jplast; ++j) F.pf_beta1(j) = BETAFL(j);
        for (int j = 3; j <= jplast; ++j) BETAFL(j) = F.pf_beta0(j);
        substitute();
        RR_MULTI(ISTD);
        if (F.IERRFL > 0) return SubstitutionEnd::Finished;
        if (F.IRRDROP == 0) {
          FUGACITY(ISTD);
          gnew = split_gibbs();
        } else {
          for (int j = 2; j <= jplast; ++j) BETAFL(j) = F.pf_beta1(j);
          F.IRRDROP = 0;
          evaluated = false;
        }
      }
      keep_k();
      gold = gnew;
      e = e_it;
      if (e <= O.SWIPCC && newton_allowed) {
        check_amounts = true;
        break;
      }
      if (e <= O.TOLFLA || (it == O.MAXFLA && e <= LAST_ITERATION_SLACK * O.TOLFLA)) {
        converged = true;
        break;
      }
      const bool progress = gnew < glow || e < e_back2;
      glow = std::min(glow, gnew);
      e_back2 = e_back1;
      e_back1 = e;
      if (it >= O.MAXFLA && !progress) break;
    }
    if (restart) continue;
    if (converged) {
      F.NITFLA += count;
      return SubstitutionEnd::Finished;
    }
    // A substitution that ends unconverged (at its limit, or no longer making progress) hands its
    // last split, the lowest G of the pass, to the Newton stage when that stage is allowed. Close to
    // a critical point the substitution creeps: fifty times MAXFLA leave it at errors of 1e-6 to
    // 1e-5, just short of SWIPCC, where the Newton stage converges in a few iterations. Only a
    // Newton stage that fails as well leaves the split unconverged.
    if (!check_amounts && newton_allowed) check_amounts = true;
    if (!check_amounts) {
      F.NPFL = -F.NPFL;
      F.NITFLA += count;
      return SubstitutionEnd::Finished;
    }
    // Check before the Newton stage: a negative amount drops a phase.
    bool negative = false;
    for (int j = F.JPFIRST; j <= jplast; ++j)
      if (BETAFL(j) < NEGATIVE_AMOUNT) negative = true;
    if (!negative) return SubstitutionEnd::ToNewton;
    if (F.NPFL == 3) {
      PHASE_GIBBS(ISTD);
      continue;
    }
    // A two-phase split has no phase to drop: the mixture is taken as one phase.
    ++F.kernel_fallbacks;
    F.IERRFL = 1;
    F.NPFL = 1;
    return SubstitutionEnd::Finished;
  }
}

/// 2. Newton minimisation of G in the mole numbers of the non-reference slots, from the split the
/// substitution stage left; count is its iteration count, evaluated as there.
void newton_stage(int ISTD, int count, bool evaluated) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  const int ncfl = F.NCFL;
  const EosOptsGroup& O = EOSOPTS;
  const int jplast = F.JPLAST;
  const int n = (F.NPFL - 1) * ncfl;
  F.NXMIN = n;
  for (int j = 3; j <= jplast; ++j)
    for (int i = 1; i <= ncfl; ++i) F.PHAWK1((j - 3) * ncfl + i) = BETAFL(j) * XFL(j, i);
  // The substitution stage has, as a rule, just evaluated the compositions it leaves.
  if (!evaluated) FUGACITY(ISTD);
  FUGACITY_DERIV(ISTD);
  F.NITFLA += count;
  double hpmax = 0.0, delmax = 0.0;
  int nit = 0;
  auto& H = F.HESSFL;
  auto& g = F.pf_grad;
  for (int iter = 1; iter <= O.MAXFLM; ++iter) {
    for (int j = 3; j <= jplast; ++j)
      for (int i = 1; i <= ncfl; ++i)
        g((j - 3) * ncfl + i) = std::log(XFL(j, i)) + F.LNPHIFL(j, i) - std::log(XFL(2, i)) - F.LNPHIFL(2, i);
    // Hessian by NCFL x NCFL blocks of the slot pairs; every block carries the reference term.
    F.HDIAGMAX = 0.0;
    F.HOFFMAX = 0.0;
    for (int p = 3; p <= jplast; ++p)
      for (int q = 3; q <= jplast; ++q)
        for (int i = 1; i <= ncfl; ++i)
          for (int m = 1; m <= ncfl; ++m) {
            const int r = (p - 3) * ncfl + i, c = (q - 3) * ncfl + m;
            double v = F.DLNPHIFL(2, i, m);
            if (p == q) v += F.DLNPHIFL(p, i, m);
            H(r, c) = v;
            if (r == c)
              F.HDIAGMAX = std::max(F.HDIAGMAX, std::abs(v));
            else
              F.HOFFMAX = std::max(F.HOFFMAX, std::abs(v));
          }
    MCHOL();
    if (F.IHINDF == 0) {
      hpmax = 0.0;
      for (int k = 1; k <= n; ++k) hpmax = std::max(hpmax, std::abs(g(k)));
      if (hpmax <= O.TOLFLM) {
        F.NITFLM += nit + 1;
        return;
      }
    }
    ++nit;
    for (int k = 1; k <= n; ++k) F.DELXFL(k) = -g(k);
    mchol_solve(F.DELXFL.data(), n);
    if (F.IHINDF == 1) safeguard_direction(n);
    F.IS0 = 0;
    F.IS1 = 0;
    F.IGE = 1;
    const bool at_trial = line_search(ISTD);
    if (F.IERRFL > 0) return;
    bool small_step = false;
    if (F.IHINDF == 0) {
      delmax = 0.0;
      for (int k = 1; k <= n; ++k)
        delmax = std::max(delmax, std::abs((F.DELXFL(k) - F.PHAWK1(k)) / F.PHAWK1(k)));
      small_step = delmax <= O.TOLFLM;
    }
    for (int k = 1; k <= n; ++k) F.PHAWK1(k) = F.DELXFL(k);
    if (!phases_from_moles()) {
      ++F.NNEGPCMP;
      F.IERRFL = 2;
      return;
    }
    // The non-reference slots of the search's last trial are formed from the mole numbers exactly as
    // here; the reference slot comes from the material balance in another order.
    if (at_trial)
      fugacity_slots(ISTD, F.JPFIRST, F.JPFIRST);
    else
      FUGACITY(ISTD);
    if (small_step) {
      // Converged on the step: the accepted point, its amounts, compositions, ln phi and Z.
      F.NITFLM += nit;
      return;
    }
    FUGACITY_DERIV(ISTD);
  }
  caution_record(hpmax, delmax);
  F.NITFLM += nit;
  F.NPFL = -F.NPFL;
}

}  // namespace

void PHAFLA(int ISTD) {
  split_phases(ISTD, 2);
}

void split_phases(int ISTD, int jfresh) {
  FLASHCTL.IERRFL = 0;
  int count = 1;
  // True while every slot's ln phi and Z in the workspace are those of its current composition.
  bool evaluated = false;
  // 1. Successive substitution, which may finish the split.
  if (substitution_stage(ISTD, jfresh, count, evaluated) == SubstitutionEnd::Finished) return;
  // 2. The Newton stage from the substitution's last split.
  newton_stage(ISTD, count, evaluated);
}

}  // namespace mrx
