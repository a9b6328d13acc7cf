// LINES: safeguarded line search of the Gibbs-energy and stability minimisations, with the Gibbs
// energy of a split and the stability objectives "DELTA G" and "G1".
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/format.hpp"
#include "core/power.hpp"
#include "core/sp.hpp"
#include "data/flashctl.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

constexpr double DIR_TINY = 1e-12;       // direction entries of this size or less bound nothing
constexpr double BOUND_SHARE = 0.999;    // share of the distance to a bound a step may cover
const double FIRST_SHARE = sp(0.00195);  // first short step as a share of the largest step
constexpr double EXPAND = 4.0;
constexpr double REDUCE = 0.25;
constexpr int TRIAL_LIMIT = 20;     // expansion or reduction steps of one pass
constexpr double STEP_TINY = 1e-8;  // a reduction below this step ends the pass

constexpr const char* FMT_VALUES = "1X,3E20.10";

struct Trial {
  double f;
  double g;
};

/// The objective of the call and its evaluation along X + alpha DELX.
class Objective {
 public:
  explicit Objective(int istd) : istd_(istd) {
    const auto& F = FLASHCTL;
    gibbs_ = F.IGE == 1;
    g1_ = F.IS1;
    nvar_ = F.NXMIN;
    // The stability modes carry the dependent fraction of the last component as one more entry.
    nstore_ = gibbs_ ? nvar_ : nvar_ + 1;
  }

  int stored() const { return nstore_; }

  /// Start point X, the dependent direction entry (stability modes), the bound alpha max and f0.
  void setup(bool first_pass, double& alpha_max, double& f0) {
    auto& F = FLASHCTL;
    auto& X = F.ls_start;
    auto& D = F.ls_dir;
    const int ncfl = F.NCFL;
    if (first_pass)
      for (int k = 1; k <= nvar_; ++k) D(k) = F.DELXFL(k);
    alpha_max = 1.0;
    if (gibbs_) {
      const int jplast = F.JPLAST;
      for (int k = 1; k <= nvar_; ++k) X(k) = F.PHAWK1(k);
      for (int i = 1; i <= ncfl; ++i) {
        double sx = 0.0, sd = 0.0;
        for (int j = 3; j <= jplast; ++j) {
          const int k = (j - 3) * ncfl + i;
          sx += X(k);
          sd += D(k);
        }
        F.ls_sumx(i) = sx;
        F.ls_sumd(i) = sd;
      }
      // f0 from the start mole numbers and the compositions and ln phi in the workspace.
      f0 = 0.0;
      for (int i = 1; i <= ncfl; ++i) {
        f0 += mole_term(F.ZFEED(i) - F.ls_sumx(i), F.XFL(2, i), F.LNPHIFL(2, i));
        for (int j = 3; j <= jplast; ++j)
          f0 += mole_term(X((j - 3) * ncfl + i), F.XFL(j, i), F.LNPHIFL(j, i));
      }
      for (int k = 1; k <= nvar_; ++k)
        if (D(k) < -DIR_TINY) alpha_max = std::min(alpha_max, BOUND_SHARE * std::abs(X(k) / D(k)));
      for (int i = 1; i <= ncfl; ++i)
        if (F.ls_sumd(i) > DIR_TINY)
          alpha_max = std::min(alpha_max, BOUND_SHARE * (F.ZFEED(i) - F.ls_sumx(i)) / F.ls_sumd(i));
    } else {
      const int jt = F.JTRIAL;
      const int n = nstore_;
      double sum = 0.0;
      for (int i = 1; i < n; ++i) sum += D(i);
      D(n) = -sum;
      for (int i = 1; i <= n; ++i) X(i) = F.XFL(jt, i);
      for (int i = 1; i <= n; ++i) {
        if (D(i) < -DIR_TINY) alpha_max = std::min(alpha_max, BOUND_SHARE * std::abs(X(i) / D(i)));
        if (D(i) > DIR_TINY) alpha_max = std::min(alpha_max, BOUND_SHARE * (1.0 - X(i)) / D(i));
      }
      if (g1_ == 0) {
        f0 = 0.0;
        for (int i = 1; i <= n; ++i) f0 += mole_term(X(i), X(i), F.LNPHIFL(jt, i) - F.STMWK5(i));
      } else {
        f0 = F.G1START;
      }
    }
  }

  /// f (and its slope g) at X + alpha DELX; false when a trial composition is not positive.
  bool eval(double alpha, Trial& tr) { return gibbs_ ? eval_gibbs(alpha, tr) : eval_stability(alpha, tr); }

 private:
  /// n (ln x + ln phi), 0 for a component absent from the phase.
  static double mole_term(double n, double x, double lnphi) {
    return x > 0.0 ? n * (std::log(x) + lnphi) : 0.0;
  }

  bool eval_gibbs(double alpha, Trial& tr) {
    auto& F = FLASHCTL;
    auto& XFL = F.XFL;
    const auto& X = F.ls_start;
    const auto& D = F.ls_dir;
    auto& N = F.ls_ntot;
    const int ncfl = F.NCFL;
    const int jplast = F.JPLAST;
    // Mole numbers of the trial, the reference slot from the material balance; a slot with a mole
    // number that is not positive has no positive composition.
    for (int j = 2; j <= jplast; ++j) N(j) = 0.0;
    for (int i = 1; i <= ncfl; ++i) {
      XFL(2, i) = F.ZFEED(i) - F.ls_sumx(i) - alpha * F.ls_sumd(i);
      N(2) += XFL(2, i);
      for (int j = 3; j <= jplast; ++j) {
        const int k = (j - 3) * ncfl + i;
        XFL(j, i) = X(k) + alpha * D(k);
        N(j) += XFL(j, i);
      }
    }
    for (int j = 2; j <= jplast; ++j)
      for (int i = 1; i <= ncfl; ++i) {
        if (!(XFL(j, i) > 0.0)) return false;
        XFL(j, i) /= N(j);
      }
    FUGACITY(istd_);
    double f = 0.0, g = 0.0;
    for (int i = 1; i <= ncfl; ++i) {
      const double mu2 = std::log(XFL(2, i)) + F.LNPHIFL(2, i);
      f += (F.ZFEED(i) - F.ls_sumx(i) - alpha * F.ls_sumd(i)) * mu2;
      for (int j = 3; j <= jplast; ++j) {
        const int k = (j - 3) * ncfl + i;
        const double mu = std::log(XFL(j, i)) + F.LNPHIFL(j, i);
        f += (X(k) + alpha * D(k)) * mu;
        g += D(k) * (mu - mu2);
      }
    }
    tr = {f, g};
    return true;
  }

  bool eval_stability(double alpha, Trial& tr) {
    auto& F = FLASHCTL;
    const auto& X = F.ls_start;
    const auto& D = F.ls_dir;
    const int jt = F.JTRIAL;
    const int n = nstore_;
    for (int i = 1; i <= n; ++i) {
      const double y = X(i) + alpha * D(i);
      F.XFL(jt, i) = y;
      if (!(y > 0.0)) return false;
    }
    // Quadratic distances of the independent fractions from the references.
    double p1 = 0.0, p2 = 0.0;
    if (g1_ != 0) {
      // The trial's distances from the references, formed once for every row of the metrics.
      auto& dref = F.ls_dref;
      auto& doth = F.ls_doth;
      for (int k = 1; k < n; ++k) {
        dref(k) = F.XFL(jt, k) - F.STMWK6(k);
        doth(k) = F.XFL(jt, k) - F.STMWK2(k);
      }
      for (int m = 1; m < n; ++m) {
        double a = 0.0, b = 0.0;
        if (g1_ == 2)
          for (int k = 1; k < n; ++k) {
            a += F.STMWK3(k, m) * dref(k);
            b += F.STMWK4(k, m) * doth(k);
          }
        else
          for (int k = 1; k < n; ++k) b += F.STMWK4(k, m) * doth(k);
        F.ls_a(m) = a;
        F.ls_b(m) = b;
        if (g1_ == 2) p1 += dref(m) * a;
        p2 += doth(m) * b;
      }
      p1 *= 0.5;
      p2 *= 0.5;
    }
    FUGACITY(istd_);
    auto& t = F.ls_t;
    double dg = 0.0;
    for (int i = 1; i <= n; ++i) {
      t(i) = std::log(F.XFL(jt, i)) + F.LNPHIFL(jt, i) - F.STMWK5(i);
      dg += F.XFL(jt, i) * t(i);
    }
    double f = dg, g = 0.0;
    if (g1_ == 0) {
      for (int i = 1; i < n; ++i) g += D(i) * (t(i) - t(n));
    } else {
      const double den = g1_ == 1 ? p2 : p1 * p2;
      if (den == 0.0) {
        // "G1" is not defined at a reference composition: the trial counts as the worst possible.
        ++F.kernel_fallbacks;
        tr = {std::numeric_limits<double>::max(), 0.0};
        return true;
      }
      if (g1_ == 1) {
        f = dg / p2;
        for (int i = 1; i < n; ++i) g += D(i) * ((t(i) - t(n)) - f * F.ls_b(i)) / p2;
      } else {
        f = F.G1SCAL * dg / den;
        for (int i = 1; i < n; ++i)
          g += D(i) * (F.G1SCAL * (t(i) - t(n)) - f * (p1 * F.ls_b(i) + p2 * F.ls_a(i))) / den;
      }
    }
    tr = {f, g};
    return true;
  }

  int istd_;
  bool gibbs_;
  int g1_;
  int nvar_;
  int nstore_;
};

/// The error record of a search that found no descent direction.
void report_no_descent(int nstore) {
  const auto& F = FLASHCTL;
  write_fmt(MES_UNIT, "/ 1X '***** ERROR *****'");
  write_fmt(MES_UNIT, "1X 'DESCENT DIRECTION HAS NOT BEEN LOCATED FOR' 1X 'LINE-SEARCH PROGRAM:'");
  write_fmt(MES_UNIT, "1X 'STOPPED IN SUBROUTINE LINES'");
  if (F.IS0 == 1)
    write_fmt(MES_UNIT, "1X 'IS0 = ' I2 ' : MINIMIZATION OF THE STABILITY' 1X 'OBJECTIVE FUNCTION, DELTA G'",
              F.IS0);
  if (F.IS1 == 1 || F.IS1 == 2)
    write_fmt(MES_UNIT, "1X 'IS1 = ' I2 ' : MINIMIZATION OF THE STABILITY' 1X 'OBJECTIVE FUNCTION, G1'",
              F.IS1);
  if (F.IGE == 1)
    write_fmt(MES_UNIT, "1X 'IGE = ' I2 ' : MINIMIZATION OF THE GIBBS' 1X 'FREE ENERGY IN FLASH CALCULATION'",
              F.IGE);
  write_fmt(MES_UNIT, "1X 'X'");
  write_fmt(MES_UNIT, FMT_VALUES, items(F.ls_start, nstore));
  write_fmt(MES_UNIT, "1X 'DELX'");
  write_fmt(MES_UNIT, FMT_VALUES, items(F.ls_dir, nstore));
}

}  // namespace

void LINES(int ISTD) {
  line_search(ISTD);
}

bool line_search(int ISTD) {
  auto& F = FLASHCTL;
  Objective obj(ISTD);
  F.IERRFL = 0;
  int count = 1;
  bool reversed = false;
  bool first_pass = true;

  // Failure exits: a composition that is not positive, or no descent direction after the reversal.
  auto fail = [&](bool report) {
    if (report) report_no_descent(obj.stored());
    F.IERRFL = 2;
    ++F.NNEGPCMP;
    return false;
  };
  // The one reversal of the direction; false when it has been used already.
  auto reverse = [&]() {
    if (reversed) return false;
    for (int k = 1; k <= F.NXMIN; ++k) F.ls_dir(k) = -F.ls_dir(k);
    reversed = true;
    return true;
  };

  // The step of the last evaluation along the current start point and direction (NaN: none yet).
  double evaluated = std::numeric_limits<double>::quiet_NaN();
  auto eval = [&](double a, Trial& tr) {
    const bool ok = obj.eval(a, tr);
    if (ok) evaluated = a;
    return ok;
  };

  double alpha = 0.0;
  for (;;) {
    double amax = 0.0, f0 = 0.0;
    obj.setup(first_pass, amax, f0);
    evaluated = std::numeric_limits<double>::quiet_NaN();
    first_pass = false;
    if (amax <= 0.0) {
      if (reverse()) continue;
      return fail(true);
    }
    Trial cur{};
    if (amax >= 1.0) {
      if (!eval(1.0, cur)) return fail(false);
      if (cur.f <= f0) {
        alpha = 1.0;
        break;
      }
    }
    // First short step, then expansion or reduction by a constant factor until f turns.
    alpha = FIRST_SHARE * amax;
    ++count;
    if (!eval(alpha, cur)) return fail(false);
    const double factor = cur.f > f0 ? REDUCE : EXPAND;
    double abest = alpha, fbest = cur.f;
    enum class End { Finish, Restart, Settled } end = End::Finish;
    for (int j = 2;; ++j) {
      const double aprev = alpha;
      const Trial prev = cur;
      alpha = std::min(amax, factor * alpha);
      ++count;
      if (!eval(alpha, cur)) return fail(false);
      if (cur.f < fbest) {
        abest = alpha;
        fbest = cur.f;
      }
      if (j >= TRIAL_LIMIT) {
        if (factor == EXPAND) break;
        if (!reverse()) return fail(true);
        end = End::Restart;
        break;
      }
      if (cur.f < prev.f) {
        if (factor == EXPAND) {
          const double gap = std::abs(alpha - amax);
          if (gap < STEP_TINY) break;
          if (gap != STEP_TINY) continue;
        } else {
          if (alpha > STEP_TINY) continue;
          if (reverse()) {
            end = End::Restart;
            break;
          }
          // Still falling at the smallest step after the reversal: the best point met, the start
          // point included.
          alpha = fbest <= f0 ? abest : 0.0;
          end = End::Settled;
          break;
        }
      }
      // One cubic interpolation between the last two trials, unless f did not rise.
      if (prev.f >= cur.f) break;
      const double z = prev.g + cur.g - 3.0 * (prev.f - cur.f) / (aprev - alpha);
      const double w2 = z * z - prev.g * cur.g;
      if (w2 < 0.0) break;
      const double w = pow_half(w2);
      double ac = alpha - (alpha - aprev) * (cur.g - z + w) / (cur.g - prev.g + 2.0 * w);
      if (!std::isfinite(ac)) {
        ++F.kernel_fallbacks;
        ac = aprev;
      }
      if (ac > std::max(aprev, alpha) || ac < std::min(aprev, alpha)) ac = aprev;
      alpha = std::min(amax, ac);
      if (!eval(alpha, cur)) return fail(false);
      break;
    }
    if (end == End::Restart) continue;
    if (end == End::Finish) {
      // The better of the last point and the best trial; no move when both lie above f0.
      if (!(cur.f < fbest)) alpha = abest;
      if (cur.f > f0 && fbest > f0) alpha = 0.0;
    }
    break;
  }
  for (int k = 1; k <= obj.stored(); ++k) F.DELXFL(k) = F.ls_start(k) + alpha * F.ls_dir(k);
  F.HDIAGMAX = alpha;
  F.NITLS += count;
  // The point is X + alpha DELX, formed as every trial is: the same step gives the same point.
  return alpha == evaluated;
}

}  // namespace mrx
