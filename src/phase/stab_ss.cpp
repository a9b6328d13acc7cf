// STAB_SS: tangent-plane stability test by successive substitution on the trial-phase mole numbers,
// with an optional Newton finish, of a one-phase state (Wilson trials) or a two-phase state.
#include <algorithm>
#include <cmath>

#include "core/sp.hpp"
#include "data/components.hpp"
#include "data/eosopts.hpp"
#include "data/flashctl.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

const double RGAS_SP = sp(10.732);       // gas constant behind RTFL [psia ft3/(lb-mole R)]
const double WILSON = sp(5.37);          // Wilson K-value coefficient
constexpr double TRIVIAL_GAP = 0.001;    // a trial this close to an existing phase has collapsed onto it
constexpr double MIRROR_HIGH = 0.99999;  // mirrored trial: a dominant fraction above this starts at ...
constexpr double MIRROR_HIGH_START = 0.9;
constexpr double MIRROR_LOW = 1e-8;  // ... and one below this at ...
constexpr double MIRROR_LOW_START = 0.1;
constexpr double RICH = 0.999;            // trials rich in one component ...
constexpr double RICH_SPREAD = 0.001;     // ... spread the rest over the others
constexpr double RICH_LAST_LIMIT = 0.99;  // a reference this rich in the last component ...
constexpr double RICH_LAST = 0.95;        // ... gets the milder trial
constexpr double RICH_LAST_SPREAD = 0.05;
constexpr double SHIFT_FIRST_MIN = 0.11;  // the shifted trial needs this much of the first component
constexpr double SHIFT_FIRST = 0.1;       // and moves this much of it to the others
constexpr double BELOW_PLANE = -1e-8;     // a tangent-plane distance below this shows instability

/// Largest |x_i - ref(i)| of the trial slot against a composition.
template <class Ref>
double max_gap(const Ref& ref) {
  const auto& F = FLASHCTL;
  double d = 0.0;
  for (int i = 1; i <= F.NCFL; ++i) d = std::max(d, std::abs(F.XFL(F.JTRIAL, i) - ref(i)));
  return d;
}

/// Mean |x_i - ref(i)| of the trial slot against a composition.
template <class Ref>
double mean_gap(const Ref& ref, double rnc) {
  const auto& F = FLASHCTL;
  double a = 0.0;
  for (int i = 1; i <= F.NCFL; ++i) a += std::abs(F.XFL(F.JTRIAL, i) - ref(i));
  return rnc * a;
}

/// One trial of the test: the tested state (one or two phases) decides which compositions the
/// trial must stay away from.
class Trial {
 public:
  Trial(int istd, bool two_phase) : istd_(istd), two_(two_phase) {
    rnc_ = 1.0 / double(float(FLASHCTL.NCFL));
  }

  /// Runs the trial from the normalised composition in the trial slot and the mole numbers STMWK6;
  /// true when it shows instability.
  bool run() {
    auto& F = FLASHCTL;
    const EosOptsGroup& O = EOSOPTS;
    const int jt = F.JTRIAL;
    auto& W = F.STMWK6;
    const auto& d = F.STMWK5;
    for (int it = 1; it <= O.MAXSAS; ++it) {
      FUGACITY(istd_);
      ++F.NITSPS;
      double e = 0.0, s = 0.0;
      for (int i = 1; i <= F.NCFL; ++i) {
        e = std::max(e, std::abs(std::log(W(i)) + F.LNPHIFL(jt, i) - d(i)));
        W(i) = std::exp(d(i) - F.LNPHIFL(jt, i));
        s += W(i);
      }
      if (e < O.TOLSAS) return unstable(s);
      const double u = 1.0 / s;
      for (int i = 1; i <= F.NCFL; ++i) F.XFL(jt, i) = W(i) * u;
      if (trivial()) return false;
      if (e < O.SWIPSA && O.ISTAM < 0) return newton(s, u);
    }
    if (O.MAXSAS >= 1) keep_if_below_plane();
    return false;
  }

  /// True when a trial that ran out of iterations left a composition below the tangent plane; it
  /// is then in the trial slot, evaluated.
  bool restore_below_plane() {
    if (!low_) return false;
    auto& F = FLASHCTL;
    for (int i = 1; i <= F.NCFL; ++i) F.XFL(F.JTRIAL, i) = F.ss_low(i);
    FUGACITY(istd_);
    return true;
  }

 private:
  /// Newton stage on the trial mole numbers, from their sum s and u = 1/s.
  bool newton(double s, double u) {
    auto& F = FLASHCTL;
    const EosOptsGroup& O = EOSOPTS;
    const int jt = F.JTRIAL;
    const int n = F.NCFL;
    auto& W = F.STMWK6;
    const auto& d = F.STMWK5;
    auto& p = F.DELXFL;
    auto& H = F.HESSFL;
    for (int it = 1; it <= O.MAXSAS; ++it) {
      FUGACITY(istd_);
      ++F.NITSPN;
      double e = 0.0;
      for (int i = 1; i <= n; ++i) {
        p(i) = std::log(W(i)) + F.LNPHIFL(jt, i) - d(i);
        e = std::max(e, std::abs(p(i)));
      }
      if (e < O.TOLSAS) return unstable(s);
      F.BETAFL(jt) = s;
      FUGACITY_DERIV(istd_);
      F.HDIAGMAX = 0.0;
      F.HOFFMAX = 0.0;
      for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) H(i, j) = F.DLNPHIFL(jt, i, j) + u;
        H(i, i) = 1.0 / W(i) + H(i, i) - u / F.XFL(jt, i);
        for (int j = 1; j <= n; ++j)
          if (j != i) F.HOFFMAX = std::max(F.HOFFMAX, std::abs(H(i, j)));
        F.HDIAGMAX = std::max(F.HDIAGMAX, std::abs(H(i, i)));
      }
      MCHOL();
      for (int i = 1; i <= n; ++i) p(i) = -p(i);
      mchol_solve(p.data(), n);
      // A step that would empty a mole number halves it instead.
      double m = 0.0;
      s = 0.0;
      for (int i = 1; i <= n; ++i) {
        m = std::max(m, std::abs(p(i)) / (1.0 + W(i)));
        if (p(i) < 0.0 && -p(i) >= W(i)) p(i) = -0.5 * W(i);
        W(i) += p(i);
        s += W(i);
      }
      if (F.IHINDF == 0 && m < O.TOLSAS) return unstable(s);
      u = 1.0 / s;
      for (int i = 1; i <= n; ++i) F.XFL(jt, i) = W(i) * u;
      if (trivial()) return false;
    }
    keep_if_below_plane();
    return false;
  }

  /// A trial that runs out of iterations still converging (near a critical point a substitution can
  /// need several hundred) has not failed when its last composition already lies below the tangent
  /// plane: the tangent-plane distance of any composition below -1e-8 shows that the state splits.
  /// The first such composition is kept, and the state is called unstable with it only when no
  /// later trial converges to instability.
  void keep_if_below_plane() {
    auto& F = FLASHCTL;
    if (low_) return;
    const int jt = F.JTRIAL;
    FUGACITY(istd_);
    double f = 0.0;
    for (int i = 1; i <= F.NCFL; ++i) {
      const double x = F.XFL(jt, i);
      f += x * (std::log(x) + F.LNPHIFL(jt, i) - F.STMWK5(i));
    }
    if (!(f < BELOW_PLANE) || !apart()) return;
    low_ = true;
    for (int i = 1; i <= F.NCFL; ++i) F.ss_low(i) = F.XFL(jt, i);
  }

  /// The normalised trial differs on average by more than TOLSUM from the feed (or from both phases).
  bool apart() const {
    const auto& F = FLASHCTL;
    const double TOLSUM = EOSOPTS.TOLSUM;
    if (!two_) return mean_gap(F.ZFEED, rnc_) > TOLSUM;
    auto x2 = [&](int i) { return F.XFL(2, i); };
    auto x3 = [&](int i) { return F.XFL(3, i); };
    return mean_gap(x2, rnc_) > TOLSUM && mean_gap(x3, rnc_) > TOLSUM;
  }

  /// The trial has collapsed onto the feed, or onto one of the two phases.
  bool trivial() const {
    const auto& F = FLASHCTL;
    if (!two_) return max_gap(F.ZFEED) < TRIVIAL_GAP;
    auto x2 = [&](int i) { return F.XFL(2, i); };
    auto x3 = [&](int i) { return F.XFL(3, i); };
    return max_gap(x2) < TRIVIAL_GAP || max_gap(x3) < TRIVIAL_GAP;
  }

  /// Verdict at a stationary point whose mole numbers sum to s: unstable when s exceeds 1 by more
  /// than TOLSUM and the normalised trial differs on average by more than TOLSUM from the feed (or
  /// from both phases).
  bool unstable(double s) {
    auto& F = FLASHCTL;
    const double TOLSUM = EOSOPTS.TOLSUM;
    if (s - 1.0 <= TOLSUM) return false;
    const double u = 1.0 / s;
    for (int i = 1; i <= F.NCFL; ++i) F.XFL(F.JTRIAL, i) = F.STMWK6(i) * u;
    return apart();
  }

  int istd_;
  bool two_;
  double rnc_;
  bool low_ = false;  // ss_low holds a composition below the tangent plane
};

/// Writes the start vector of a trial to the trial mole numbers and the trial slot.
template <class Start>
void set_trial(Start start) {
  auto& F = FLASHCTL;
  for (int i = 1; i <= F.NCFL; ++i) {
    const double w = start(i);
    F.STMWK6(i) = w;
    F.XFL(F.JTRIAL, i) = w;
  }
}

/// One-phase state: vapour-like and liquid-like Wilson trials, then the trial mirrored about the feed.
void test_one_phase(int istd) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& W = F.STMWK6;
  auto& K = F.ss_k;
  const auto& z = F.ZFEED;
  const int n = F.NCFL;
  for (int p = 1; p <= COMPONENTS.NP; ++p) F.BETAFL(p) = 0.0;
  F.JTRIAL = F.JPFIRST = F.JPLAST = F.JDFIRST = F.JDLAST = 2;
  for (int i = 1; i <= n; ++i) XFL(2, i) = z(i);
  FUGACITY(istd);
  const double zfeed = F.ZFL(2);
  const double tr = EOSOPTS.RTFL / RGAS_SP;
  double s = 0.0;
  for (int i = 1; i <= n; ++i) {
    F.STMWK5(i) = std::log(XFL(2, i)) + F.LNPHIFL(2, i);
    const double w1 = 1.0 + F.ACENFL(i);
    K(i) = std::exp(WILSON * (w1 - w1 * F.TCFL(i) / tr)) * F.PCFL(i) / EOSOPTS.PFL;
    XFL(2, i) = K(i) * z(i);
    s += XFL(2, i);
  }
  Trial trial(istd, false);

  // Vapour-like trial; its dominant component decides on the mirrored trial.
  double u = 1.0 / s;
  int imax = 1;
  double xa = 0.0;
  for (int i = 1; i <= n; ++i) {
    XFL(2, i) *= u;
    W(i) = XFL(2, i);
    if (XFL(2, i) > xa) {
      xa = XFL(2, i);
      imax = i;
    }
  }
  if (trial.run()) {
    F.NPFL += 1;
    return;
  }
  // Liquid-like trial.
  s = 0.0;
  for (int i = 1; i <= n; ++i) {
    XFL(2, i) = z(i) / K(i);
    s += XFL(2, i);
  }
  u = 1.0 / s;
  for (int i = 1; i <= n; ++i) {
    XFL(2, i) *= u;
    W(i) = XFL(2, i);
  }
  const bool same_side = (xa - z(imax)) * (XFL(2, imax) - z(imax)) > 0.0;
  if (trial.run()) {
    F.NPFL += 1;
    return;
  }
  if (same_side) {
    // Mirrored trial from the last liquid-like iterate; its first residual uses that trial's moles.
    double y = 2.0 * z(imax) - xa;
    if (y > MIRROR_HIGH) y = MIRROR_HIGH_START;
    if (y < MIRROR_LOW) y = MIRROR_LOW_START;
    XFL(2, imax) = y;
    double q = 0.0;
    for (int i = 1; i <= n; ++i)
      if (i != imax) q += XFL(2, i);
    if (q > 0.0)
      for (int i = 1; i <= n; ++i)
        if (i != imax) XFL(2, i) *= (1.0 - y) / q;
    if (trial.run()) {
      F.NPFL += 1;
      return;
    }
  }
  if (trial.restore_below_plane()) {
    F.NPFL += 1;
    return;
  }
  // Stable: the feed back in slot 2.
  for (int i = 1; i <= n; ++i) XFL(2, i) = z(i);
  F.ZFL(2) = zfeed;
  F.BETAFL(2) = 1.0;
}

/// Two-phase state: trials measured against the fugacities of slot JOTHER, in the spare slot NP.
void test_two_phase(int istd) {
  auto& F = FLASHCTL;
  const auto& XFL = F.XFL;
  const int n = F.NCFL;
  const int np = COMPONENTS.NP;
  F.JPFIRST = 2;
  F.JPLAST = 3;
  FUGACITY(istd);
  if (F.BETAFL(2) * slot_gibbs(2) > F.BETAFL(3) * slot_gibbs(3)) {
    F.JREF = 2;
    F.JOTHER = 3;
  } else {
    F.JREF = 3;
    F.JOTHER = 2;
  }
  F.JPFIRST = F.JPLAST = F.JTRIAL = F.JDFIRST = F.JDLAST = np;
  const int jref = F.JREF, joth = F.JOTHER;
  for (int i = 1; i <= n; ++i) F.STMWK5(i) = std::log(XFL(joth, i)) + F.LNPHIFL(joth, i);
  Trial trial(istd, true);
  auto found = [&]() {
    if (!trial.run()) return false;
    F.NPFL = 3;
    return true;
  };
  // The share of a trial rich in one component that the other components receive each.
  auto spread = [&](double total) { return n > 1 ? total / double(n - 1) : 0.0; };

  set_trial([&](int i) { return 0.5 * (XFL(2, i) + XFL(3, i)); });
  if (found()) return;
  set_trial([&](int i) { return i == 1 ? RICH : spread(RICH_SPREAD); });
  if (found()) return;
  const double r = XFL(jref, 1);
  if (r > SHIFT_FIRST_MIN) {
    if (r < 1.0) {
      const double f = (SHIFT_FIRST + (1.0 - r)) / (1.0 - r);
      set_trial([&](int i) { return i == 1 ? r - SHIFT_FIRST : f * XFL(jref, i); });
      if (found()) return;
    } else {
      ++F.kernel_fallbacks;  // the reference holds nothing but the first component
    }
  }
  if (XFL(jref, n) < RICH_LAST_LIMIT)
    set_trial([&](int i) { return i == n ? RICH : spread(RICH_SPREAD); });
  else
    set_trial([&](int i) { return i == n ? RICH_LAST : spread(RICH_LAST_SPREAD); });
  if (found()) return;
  double sum = 0.0;
  for (int i = 1; i <= n; ++i) sum += std::exp(F.STMWK5(i));
  set_trial([&](int i) { return std::exp(F.STMWK5(i)) / sum; });
  if (found()) return;
  if (trial.restore_below_plane()) {
    F.NPFL = 3;
    return;
  }
  F.BETAFL(np) = 0.0;
}

}  // namespace

void STAB_SS(int ISTD) {
  auto& F = FLASHCTL;
  F.NXMIN = F.NCFL;
  if (F.NPFL == 2)
    test_two_phase(ISTD);
  else
    test_one_phase(ISTD);
}

}  // namespace mrx
