// RELPERM_QVKR3P, model 7: three-phase relative permeabilities from two-phase curves of each phase
// against each of the other two, blended by the mobile saturations of those two, with three-phase
// residual saturations and, with ICAP = 2, parameters between a low (W) and a high (C) trapping-number
// set by the trapping number of each phase. Phases with a hysteresis digit follow a path model
// (1 Carlson, 2 Fayers oil, 3 Larsen-Skauge gas and water, 4 QVHYST); capillary pressures of water and
// gas scale the interfacial tension by CPC sqrt(porosity/permeability).
//
// Phases 1 water, 2 oil, 3 gas; phase p has the companions q = p mod 3 + 1 and r = (p + 1) mod 3 + 1
// (water: oil, gas; oil: gas, water; gas: water, oil). S'j = max(Sj, SCj) - SCj is the mobile excess of
// companion j over its critical saturation. With ICAP = 2 every call blends afresh from the deck sets
// into the call's sets (SRWT2P ...), so a result depends on the state of the call, not on how many
// calls came before; otherwise the call reads the deck's W sets. A division over an empty range takes
// its limit and nothing undefined reaches RELPRM, PCAP or the path state.
#include <algorithm>
#include <cmath>

#include "core/power.hpp"
#include "core/units.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "rockfluid/hysteresis_rules.hpp"
#include "rockfluid/qvkr3p_curve.hpp"
#include "rockfluid/relperm_steps.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Label of the Carlson primary path, written on every call that keeps a phase on it.
constexpr const char* LABEL_PRIMARY = "  PRIMARY INCREASE";

/// The two-phase sets of a call: the deck's W sets, or with ICAP = 2 the blended sets of the call.
struct QvSets {
  const Array<double, 3>& SR;
  const Array<double, 3>& PR;
  const Array<double, 3>& C1;
  const Array<double, 3>& C2;
};

QvSets call_sets() {
  const auto& R = RELPERM;
  if (R.ICAP == 2) return {R.SRWT2P, R.PRWT2P, R.C1WT2P, R.C2WT2P};
  return {R.SRW2P, R.PRW2P, R.C1W2P, R.C2W2P};
}

/// Saturation of phase p in block i; 0 for a phase slot the run does not have.
inline double sat(int i, int p, int NP) {
  return p <= NP ? BLOCKSTATE.SAT(i, p) : 0.0;
}

inline bool present(int i, int p, int NP) {
  return p <= NP && is_set(BLOCKSTATE.IPHASE(i, p));
}

inline double excess(double S, double Sc) {
  return std::max(S, Sc) - Sc;
}

inline double clamp01(double x) {
  return std::min(1.0, std::max(0.0, x));
}

/// A phase p of the call with its companions and the constants its block loop reads.
struct QvPhase {
  int p, q, r, NP;
  double SCp, SCq, SCr;
  bool pr3, n3, c3;  ///< end point, exponent, shape from the three-phase sets in blocks of code >= 123
  bool blend3;       ///< ICAP = 2: the three-phase sets move towards their C values
  double eps;
};

QvPhase phase_of(int p) {
  const auto& R = RELPERM;
  QvPhase ph;
  ph.p = p;
  ph.q = p % 3 + 1;
  ph.r = (p + 1) % 3 + 1;
  ph.NP = COMPONENTS.NP;
  ph.SCp = R.SC(p);
  ph.SCq = R.SC(ph.q);
  ph.SCr = R.SC(ph.r);
  ph.pr3 = R.IPR3PD(p) == 1;
  ph.n3 = R.IC13PD(p) == 1;
  ph.c3 = R.IC23PD(p) == 1;
  ph.blend3 = R.ICAP == 2;
  ph.eps = CONSTANTS.EPS8;
  return ph;
}

/// A three-phase set value of phase p in block i (W, or with ICAP = 2 towards C by TRAPWC).
inline double three_phase(const Array<double, 2>& W3, const Array<double, 2>& C3, int i, int p, bool blend) {
  const double w = W3(i, p);
  return blend ? w + (C3(i, p) - w) * RELPERM.TRAPWC(i, p) : w;
}

/// One block of one phase: saturations, denominators and the curve parameters.
struct QvPoint {
  double Sp, Sq, Sr;
  double D;     ///< 1 - SR3P of the two companions
  double B;     ///< mobile saturation of the companions
  double EMAX;  ///< the larger two-phase end point of the phase
  double PR, n, C;
};

/// Saturations, D, B and EMAX of block i.
inline QvPoint point_of(const QvPhase& ph, const QvSets& S, int i) {
  const auto& SR3P = RELPERM.SR3P;
  QvPoint pt;
  pt.Sp = sat(i, ph.p, ph.NP);
  pt.Sq = sat(i, ph.q, ph.NP);
  pt.Sr = sat(i, ph.r, ph.NP);
  pt.D = 1.0 - SR3P(i, ph.q) - SR3P(i, ph.r);
  pt.B = 1.0 - std::min(ph.SCq, pt.Sq) - std::min(ph.SCr, pt.Sr) - pt.Sp;
  pt.EMAX = std::max(S.PR(i, ph.p, ph.q), S.PR(i, ph.p, ph.r));
  pt.PR = pt.n = pt.C = 0.0;
  return pt;
}

/// End point, exponent and shape of block i: the two-phase values weighted by the companions' mobile
/// excesses over B (B > EPS8), each replaced by its three-phase set value where selected.
inline void curve_parameters(const QvPhase& ph, const QvSets& S, int i, QvPoint& pt) {
  const auto& R = RELPERM;
  const double wq = excess(pt.Sq, ph.SCq) / pt.B, wr = excess(pt.Sr, ph.SCr) / pt.B;
  const int p = ph.p, q = ph.q, r = ph.r;
  const bool three = BLOCKSTATE.IPHIND(i) >= 123;
  pt.PR = three && ph.pr3 ? three_phase(R.PRW3P, R.PRC3P, i, p, ph.blend3)
                          : wq * S.PR(i, p, q) + wr * S.PR(i, p, r);
  pt.n = three && ph.n3 ? three_phase(R.CW3P, R.C1C3P, i, p, ph.blend3)
                        : wq * S.C1(i, p, q) + wr * S.C1(i, p, r);
  pt.C = three && ph.c3 ? three_phase(R.C2W3P, R.C2C3P, i, p, ph.blend3)
                        : wq * S.C2(i, p, q) + wr * S.C2(i, p, r);
}

inline double curve_at(const QvPoint& pt, double s, double eps) {
  return qv_curve(pt.PR, pt.n, pt.C, s, eps);
}

/// Base residual of phase p against its companions: the larger two-phase residual (ISR2P = 0), or
/// the residuals weighted by the companions' mobile excesses over G = 1 - SCq - SCr - Sp, never above
/// the larger one. G is the sum of the two excesses only while both companions are at or above their
/// critical saturations; with one below, the weights sum to more than 1 and grow without bound as G
/// falls to EPS8 (a residual of 30 at G = 1e-4), so a residual above the larger one takes that one,
/// the value of G <= EPS8 as well.
inline double base_residual(const QvPhase& ph, const QvSets& S, int i, double Sp, double xq, double xr) {
  const double a = S.SR(i, ph.p, ph.q), b = S.SR(i, ph.p, ph.r);
  const double larger = std::max(a, b);
  if (RELPERM.ISR2P == 0) return larger;
  const double G = 1.0 - ph.SCq - ph.SCr - Sp;
  return G > ph.eps ? std::min((a * xq + b * xr) / G, larger) : larger;
}

/// Trapping weights w = 1/(1 + T N^tau) of every block and the blended two-phase sets of the call.
void trapping_blend() {
  auto& R = RELPERM;
  const auto& TRAPNUM = R.TRAPNUM;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double eps = CONSTANTS.EPS8;
  const double T[3] = {R.T11, R.T2, R.T31}, tau[3] = {R.T12, R.TAU2, R.T32};
  for (int i = 1; i <= NB; ++i) {
    double w[4] = {0.0, 1.0, 1.0, 1.0};
    for (int p = 1; p <= std::min(NP, 3); ++p)
      w[p] = 1.0 / (1.0 + T[p - 1] * pow_law(TRAPNUM(i, p), tau[p - 1]));
    R.TRAPWC(i, 1) = 1.0 - w[3];
    R.TRAPWC(i, 2) = 1.0 - w[3];
    R.TRAPWC(i, 3) = 1.0 - w[2];
    for (int p = 1; p <= 3; ++p) R.TRAPW(p) = w[p];
    for (int p = 1; p <= 3; ++p) {
      for (int j = 1; j <= 3; ++j) {
        R.SRWT2P(i, p, j) = R.SRW2P(i, p, j);
        R.PRWT2P(i, p, j) = R.PRW2P(i, p, j);
        R.C1WT2P(i, p, j) = R.C1W2P(i, p, j);
        R.C2WT2P(i, p, j) = R.C2W2P(i, p, j);
      }
    }
    for (int p = 1; p <= std::min(NP, 3); ++p) {
      const int q = p % 3 + 1, r = (p + 1) % 3 + 1;
      const double Sp = BLOCKSTATE.SAT(i, p);
      if (!(Sp > R.SC(p)) || !(1.0 - Sp - R.SC(q) - R.SC(r) > eps)) continue;
      for (int j : {q, r}) {
        if (!present(i, j, NP)) continue;
        const double f = 1.0 - w[j];
        R.SRWT2P(i, p, j) = (R.SRW2P(i, p, j) - R.SRC2P(i, p, j)) * w[p] + R.SRC2P(i, p, j);
        R.PRWT2P(i, p, j) = R.PRW2P(i, p, j) + (R.PRC2P(i, p, j) - R.PRW2P(i, p, j)) * f;
        R.C1WT2P(i, p, j) = R.C1W2P(i, p, j) + (R.C1C2P(i, p, j) - R.C1W2P(i, p, j)) * f;
        R.C2WT2P(i, p, j) = R.C2W2P(i, p, j) + (R.C2C2P(i, p, j) - R.C2W2P(i, p, j)) * f;
      }
    }
  }
}

/// Three-phase residual saturations SR3P of the phases of the run (at most three).
void three_phase_residuals(const QvSets& S) {
  auto& R = RELPERM;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  for (int p = 1; p <= std::min(NP, 3); ++p) {
    const QvPhase ph = phase_of(p);
    for (int i = 1; i <= NB; ++i) {
      const double Sp = sat(i, p, NP);
      const double xq = excess(sat(i, ph.q, NP), ph.SCq), xr = excess(sat(i, ph.r, NP), ph.SCr);
      const double X = base_residual(ph, S, i, Sp, xq, xr);
      const double Y = std::max((1.0 - xq * R.BSR(i, p) * xr) * X, ph.SCp);
      R.SR3P(i, p) = R.ISR3P == 0 ? std::min(Sp, Y) : Y;
    }
  }
}

/// Phase p without hysteresis: the curve of every block.
void plain_phase(const QvPhase& ph, const QvSets& S) {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB;
  for (int i = 1; i <= NB; ++i) {
    QvPoint pt = point_of(ph, S, i);
    double kr = 0.0;
    if (pt.Sp > ph.SCp && pt.D > ph.eps) {
      if (pt.B <= ph.eps) {
        kr = pt.EMAX;
      } else {
        curve_parameters(ph, S, i, pt);
        kr = curve_at(pt, std::min(1.0, pt.Sp / pt.D), ph.eps);
        if (kr > 1.0) kr = pt.EMAX;
      }
    }
    RELPRM(i, ph.p) = kr;
  }
}

/// Carlson (any phase): the primary curve at the saturation, or after a fall of more than the tolerance
/// below the turning saturation at the free saturation of the Land scanning curve.
void carlson_phase(const QvPhase& ph, const QvSets& S) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB, p = ph.p;
  const double tol = R.SATTOLHYST, h = R.HYSTB(p);
  for (int i = 1; i <= NB; ++i) {
    QvPoint pt = point_of(ph, S, i);
    if (pt.Sp <= ph.SCp || pt.D <= ph.eps) {
      RELPRM(i, p) = 0.0;
      continue;
    }
    if (pt.B <= ph.eps) {
      RELPRM(i, p) = pt.EMAX;
      continue;
    }
    curve_parameters(ph, S, i, pt);
    const double Smax = R.SATTURN(i, p);
    double s = 0.0;
    if (pt.Sp + tol >= Smax) {
      R.SATTURN(i, p) = pt.Sp;
      R.HYSTLABEL(i) = LABEL_PRIMARY;
      s = pt.Sp;
    } else {
      const double L = R.CLAND(i, p);
      const double X = pt.Sp - (ph.SCp + carlson_trapped(Smax - ph.SCp, L, h));
      if (X > 0.0) {
        R.SFREE(i) = std::min(land_free(ph.SCp, X, L), pt.Sp);
        s = R.SFREE(i);
      }
    }
    const double kr = curve_at(pt, std::min(1.0, s / pt.D), ph.eps);
    RELPRM(i, p) = kr > 1.0 ? pt.EMAX : kr;
  }
}

/// Fayers oil: the oil residual lowered by the trapped gas of the gas path (gas digit 3 or 4).
void fayers_oil(const QvPhase& ph, const QvSets& S) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB, gas = R.IHYSTPH(3);
  for (int i = 1; i <= NB; ++i) {
    QvPoint pt = point_of(ph, S, i);
    if (pt.Sp <= ph.SCp || pt.D <= ph.eps) {
      RELPRM(i, 2) = 0.0;
      continue;
    }
    if (pt.B <= ph.eps) {
      RELPRM(i, 2) = pt.EMAX;
      continue;
    }
    curve_parameters(ph, S, i, pt);
    double Sgt = 0.0;
    if (gas == 3) Sgt = pt.Sq - R.SFREE(i);
    if (gas == 4) Sgt = R.QVSREFF(i, 3);
    const double Sorm = std::min(S.SR(i, 2, 1) - R.HYSTWET2 * Sgt, pt.Sp);
    const double kr = curve_at(pt, std::min(1.0, (pt.Sp - Sorm) / pt.D), ph.eps);
    RELPRM(i, 2) = kr > 1.0 ? pt.EMAX : kr;
  }
}

/// Larsen-Skauge gas: the one rule of every model (hysteresis_rules.hpp) on the model's gas curve,
/// with Land trapping modified by HYSTB3; no cap at 1. A gas at or below its critical saturation, or
/// companions whose residuals leave no range, flow nothing and leave the path as it is.
void ls_gas(const QvPhase& ph, const QvSets& S) {
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB;
  const double B = RELPERM.HYSTB(3);
  for (int i = 1; i <= NB; ++i) {
    QvPoint pt = point_of(ph, S, i);
    if (pt.Sp <= ph.SCp || pt.D < ph.eps) {
      RELPRM(i, 3) = 0.0;
      continue;
    }
    // The curve's weights divide by the companions' room B; the rule reads the curve only where its
    // own room test (the same room) passes, so only where B > 0.
    if (pt.B > 0.0) curve_parameters(ph, S, i, pt);
    const auto K = [&](double Sx) { return curve_at(pt, std::min(1.0, Sx / pt.D), ph.eps); };
    RELPRM(i, 3) = ls_gas_rule(i, pt.Sq, pt.Sr, pt.Sp, B, K);
  }
}

/// Larsen-Skauge water: between the two-phase water curve against gas and its three-phase form, by
/// the gas saturations at the turns of the water path; normalized by D' = 1 - SR(2,1) - SR(3,1).
void ls_water(const QvPhase& ph, const QvSets& S) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB;
  const double eps = ph.eps;
  for (int i = 1; i <= NB; ++i) {
    const QvPoint pt = point_of(ph, S, i);
    const double Dw = 1.0 - S.SR(i, 2, 1) - S.SR(i, 3, 1);
    if (pt.Sp <= ph.SCp || Dw <= eps || pt.B <= eps) continue;
    const double s = std::min(1.0, pt.Sp / Dw);
    const double PR = S.PR(i, 1, 3), n = S.C1(i, 1, 3), C = S.C2(i, 1, 3);
    const bool three = BLOCKSTATE.IPHIND(i) >= 123;
    const double PRt = three && ph.pr3 ? three_phase(R.PRW3P, R.PRC3P, i, 1, ph.blend3) : PR / R.PR12P3P;
    const double nt = three && ph.n3 ? three_phase(R.CW3P, R.C1C3P, i, 1, ph.blend3) : n / R.C112P3P;
    const double Ct = three && ph.c3 ? three_phase(R.C2W3P, R.C2C3P, i, 1, ph.blend3) : C / R.C212P3P;
    const double k2 = qv_curve(PR, n, C, s, eps), k3 = qv_curve(PRt, nt, Ct, s, eps);
    RELPRM(i, 1) = ls_water_rule(i, pt.Sp, pt.Sr, k2, k3);
  }
}

/// QVHYST (any phase): the curve above a trapped saturation that grows by Land's relation on a falling
/// path (the Land constant from the current residual) and stands on a rising one.
void qvhyst_phase(const QvPhase& ph, const QvSets& S) {
  auto& R = RELPERM;
  auto& RELPRM = BLOCKSTATE.RELPRM;
  const int NB = GRID.NB, p = ph.p;
  const bool labels = OUTPUTCTL.NPRPERM > 0;
  const double tol = R.SATTOLHYST, h = R.HYSTB(p);
  for (int i = 1; i <= NB; ++i) {
    QvPoint pt = point_of(ph, S, i);
    const double Sp = pt.Sp;
    if (Sp <= ph.SCp || pt.D <= ph.eps) {
      RELPRM(i, p) = 0.0;
      continue;
    }
    if (pt.B <= ph.eps) {
      RELPRM(i, p) = R.KRREV(i, p);
      continue;
    }
    curve_parameters(ph, S, i, pt);
    bool rising = is_set(R.IHYSTDIR(i, p));
    if (rising && Sp + tol >= R.QVSEXT(i, p)) {
      R.QVSEXT(i, p) = std::max(Sp, R.QVSEXT(i, p));
      R.QVSREFF(i, p) = R.QVSRBASE(i, p);
    } else {
      if (rising) {
        R.QVSREFF(i, p) = R.QVSRBASE(i, p);
        R.QVSREV(i, p) = R.QVSEXT(i, p);
        R.QVSEXT(i, p) = Sp;
        R.QVSOTH(i, p) = pt.Sq;
        R.IHYSTDIR(i, p) = FLAG_FALSE;
        if (labels) R.HYSTLABEL(i) = LABEL_I_TO_D;
      }
      if (R.QVSEXT(i, p) >= Sp - tol) {
        if (R.QVSEXT(i, p) > Sp) {
          R.QVSEXT(i, p) = Sp;
          R.QVSOTH(i, p) = pt.Sq;
        }
        const double xq = excess(pt.Sq, ph.SCq), xr = excess(pt.Sr, ph.SCr);
        const double Y = (1.0 - xq * R.BSR(i, p) * xr) * base_residual(ph, S, i, Sp, xq, xr);
        const double A = pt.B + Sp;
        double inc;
        if (Y <= 0.0) {
          inc = 0.0;
        } else if (Y < A) {
          const double L = 1.0 / Y - 1.0 / A;
          R.CLAND(i, p) = L;
          // A saturation within the tolerance above the reversal has trapped nothing yet.
          const double d = std::max(R.QVSREV(i, p) - Sp, 0.0);
          inc = d / (1.0 + L * pow_law(d, h / L + 1.0));
        } else {
          inc = Sp - R.QVSREV(i, p);
        }
        R.QVTRAPD(i, p) = inc;
        R.QVSREFF(i, p) = std::min(inc * R.QVTRAPF(i, p) + R.QVSRBASE(i, p), Sp);
      } else {
        R.QVSRBASE(i, p) = R.QVSREFF(i, p);
        R.QVSEXT(i, p) = Sp;
        const double So = R.QVSOTH(i, p);
        R.QVTRAPF(i, p) = So > ph.SCq ? pow_law(ph.SCq / So, R.HYSTA(p)) : 1.0;
        R.IHYSTDIR(i, p) = FLAG_TRUE;
        if (labels) R.HYSTLABEL(i) = LABEL_D_TO_I;
      }
    }
    double kr = curve_at(pt, std::min(1.0, (Sp - R.QVSREFF(i, p)) / pt.D), ph.eps);
    if (kr >= 1.0) kr = pt.EMAX;
    RELPRM(i, p) = kr;
    R.KRREV(i, p) = kr;
  }
}

/// The normalising denominator of block NB of phase p, left in SNORMD after the phase's loop.
void last_denominator(const QvPhase& ph, const QvSets& S) {
  auto& R = RELPERM;
  const int NB = GRID.NB;
  if (NB < 1) return;
  if (ph.p == 1 && R.IHYSTPH(1) == 3)
    R.SNORMD = 1.0 - S.SR(NB, 2, 1) - S.SR(NB, 3, 1);
  else
    R.SNORMD = 1.0 - R.SR3P(NB, ph.q) - R.SR3P(NB, ph.r);
}

/// Capillary pressures of water (negative) and gas (positive) of blocks of codes 12, 13 and, with
/// ICPRES = 1, 123: the tension of the pair times CPC sqrt(PORP/PERMY) times a power of the normalized
/// saturation. A block without permeability, or a normalization over an empty range, gets none.
void capillary_pressures(const QvSets& S) {
  const auto& R = RELPERM;
  const auto& B = BLOCKSTATE;
  auto& PCAP = BLOCKSTATE.PCAP;
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  const double EPC = R.EPC;
  for (int i = 1; i <= NB; ++i) {
    const double perm = GRID.PERMY(i);
    if (!(perm > 0.0)) continue;
    const double J = R.CPC * std::sqrt(B.PORP(i) / perm);
    const double S1 = B.SAT(i, 1);
    const int code = B.IPHIND(i);
    if (code == 12 || code == 13) {
      const int o = code == 12 ? 2 : 3;
      const double den = 1.0 - S.SR(i, 1, o) - S.SR(i, o, 1);
      if (!(den > 0.0)) continue;
      const double Sn = clamp01((S1 - S.SR(i, 1, o)) / den);
      if (Sn < 1.0) PCAP(i, 1) = -B.IFTPH(i, 1) * J * pow_law(1.0 - Sn, EPC);
    } else if ((code == 123 || code == 1234) && R.ICPRES == 1) {
      const double S2 = B.SAT(i, 2), S3 = sat(i, 3, NP);
      const double dg = 1.0 - S.SR(i, 1, 2) - S.SR(i, 2, 3);
      if (!(dg > 0.0)) continue;
      const double a = clamp01(S3 / dg);
      const double Som = (1.0 - a) * S.SR(i, 2, 1) + a * S.SR(i, 2, 3);
      const double dw = 1.0 - S.SR(i, 1, 2) - S.SR(i, 3, 1) - Som;
      if (dw > 0.0) {
        const double Sn = clamp01((S1 - S.SR(i, 1, 2)) / dw);
        if (Sn < 1.0) PCAP(i, 1) = -B.IFTPH(i, 1) * J * pow_law(1.0 - Sn, EPC);
      }
      const double Sg = clamp01(S3 - S.SR(i, 3, 1));
      if (Sg > 0.0) {
        const double So = clamp01(S2 - Som);
        PCAP(i, 3) = B.IFTPH(i, 3) * J * Sg / pow_law(So + Sg, EPC);
      }
    }
  }
}

}  // namespace

void RELPERM_QVKR3P() {
  auto& R = RELPERM;
  auto& B = BLOCKSTATE;
  // Every array of the model has three phase slots: the start-up checks refuse NP > 3 with IPERM = 7.
  const int NB = GRID.NB, NP = COMPONENTS.NP;
  if (OUTPUTCTL.NPRPERM > 0) blank_reversal_labels();
  for (int p = 1; p <= NP; ++p) {
    for (int i = 1; i <= NB; ++i) B.RELPRM(i, p) = 0.0;
    if (R.ICPRES <= 1)
      for (int i = 1; i <= NB; ++i) B.PCAP(i, p) = 0.0;
  }
  phase_state_codes();
  if (R.ICAP > 0 || R.ICPRES == 1) {
    if (GRID.IGEOM == 50)
      IFT_CAPNUM_CP();
    else
      IFT_CAPNUM_CART();
  }
  if (R.ICAP == 2) trapping_blend();
  const QvSets S = call_sets();
  three_phase_residuals(S);
  for (int p = NP; p >= 1; --p) {
    const QvPhase ph = phase_of(p);
    switch (R.IHYSTPH(p)) {
      case 1:
        carlson_phase(ph, S);
        break;
      case 2:
        fayers_oil(ph, S);
        break;
      case 3:
        if (p == 3) ls_gas(ph, S);
        if (p == 1) ls_water(ph, S);
        break;
      case 4:
        qvhyst_phase(ph, S);
        break;
      default:
        plain_phase(ph, S);
    }
    last_denominator(ph, S);
  }
  write_rpm_rows();
  if (R.ICPRES > 0) capillary_pressures(S);
}

}  // namespace mrx
