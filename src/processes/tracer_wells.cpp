// The tracer well terms of the step: injected tracer shared over an injector's completions by their
// mobility, produced tracer taken with each produced phase at the completion block's concentration,
// and the cumulative injection, production and net production of every tracer. The completion blocks
// are those the well model left in IWCBLK.
#include <algorithm>

#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "processes/tracer_stages.hpp"

namespace mrx {

namespace {

bool present(int n, int p) {
  return is_set(BLOCKSTATE.IPHASE(n, p));
}

/// First and last completion of well w.
void completion_range(int w, int& first, int& last) {
  const auto& W = WELLS;
  if (W.IDIR(w) == 4) {
    first = 1, last = W.NWCOMPL(w);
  } else {
    first = W.LZFIRST(w), last = W.LZLAST(w);
  }
}

/// Every tracer rate of well w and of its completions set to 0.
void clear_well(int w) {
  auto& T = TRACERS;
  const int NCTR = T.NCTR, NLAYM = SIZES.NLAYM;
  for (int t = 1; t <= NCTR; ++t) {
    T.TRPROD1(w, t) = T.TRPROD2(w, t) = T.TRPROD3(w, t) = 0.0;
    for (int l = 1; l <= NLAYM; ++l)
      T.TRCPL(w, l, t) = T.TRCPL1(w, l, t) = T.TRCPL2(w, l, t) = T.TRCPL3(w, l, t) = 0.0;
  }
}

void injector(int w, int first, int last) {
  const auto& B = BLOCKSTATE;
  const auto& Wl = WELLS;
  auto& T = TRACERS;
  const int NP = COMPONENTS.NP, NCTR = T.NCTR;
  double Wsum = 0.0, WIsum = 0.0;
  for (int l = first; l <= last; ++l) {
    const int b = Wl.IWCBLK(l, w);
    double lambda = 0.0;
    for (int p = 1; p <= NP; ++p)
      if (present(b, p)) lambda += B.RELPRM(b, p) / B.VISCPH(b, p);
    Wsum += Wl.WI(w, l) * lambda;
    WIsum += Wl.WI(w, l);
  }
  const int count = last - first + 1;
  for (int l = first; l <= last; ++l) {
    const int b = Wl.IWCBLK(l, w);
    double share;
    if (Wsum > 0.0) {
      double lambda = 0.0;
      for (int p = 1; p <= NP; ++p)
        if (present(b, p)) lambda += B.RELPRM(b, p) / B.VISCPH(b, p);
      share = Wl.WI(w, l) * lambda / Wsum;
    } else {
      // Without mobility the injected tracer still enters: shared by well index, else equally.
      share = WIsum > 0.0 ? Wl.WI(w, l) / WIsum : 1.0 / count;
    }
    for (int t = 1; t <= NCTR; ++t) T.TRCPL(w, l, t) = T.TRWELL(w, t) * share;
  }
}

/// The mass rate of completion l of well w, the sum of its component rates times their molecular
/// weights [lbm/day], negative for production.
double completion_mass_rate(int w, int l) {
  const auto& Wl = WELLS;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  double qm = Wl.WCOMPF(w, l, NC1) * ROCKFLUID.MW;
  for (int k = 1; k <= NC; ++k) qm += Wl.WCOMPF(w, l, k) * COMPONENTS.CMW(k);
  return qm;
}

/// The mass mobility of phase p in block b, kr rho / mu [lbm/(ft3 cp)].
double mass_mobility(int b, int p) {
  const auto& B = BLOCKSTATE;
  return B.RELPRM(b, p) * B.DENMAS(b, p) / B.VISCPH(b, p);
}

/// The mass mobility summed over the phases present in block b.
double block_mass_mobility(int b) {
  double M = 0.0;
  for (int p = 1; p <= COMPONENTS.NP; ++p)
    if (present(b, p)) M += mass_mobility(b, p);
  return M;
}

/// The drawdown term of phase p of completion l of a pressure producer w in block b: the phase
/// pressure over the flowing pressure times the well index, 0 where the phase pressure is below it and
/// where the step's pressure equation and the well's rates left the phase out (takes_phase).
double drawdown(int w, int l, int b, int p) {
  const auto& B = BLOCKSTATE;
  const auto& Wl = WELLS;
  if (!takes_phase(Wl.producer_phase(w, l, p), Wl.PWCLEQ(w, l), B.PRES(b) - B.DPRES(b), B.PCAP(b, p)))
    return 0.0;
  return std::max(0.0, (B.PRES(b) - Wl.PWCL(w, l) + B.PCAP(b, p)) * Wl.WI(w, l));
}

void rate_producer(int w, int first, int last) {
  const auto& B = BLOCKSTATE;
  const auto& Wl = WELLS;
  auto& T = TRACERS;
  const int NP = COMPONENTS.NP, NCTR = T.NCTR;
  for (int t = 1; t <= NCTR; ++t) T.TRWELL(w, t) = 0.0;
  for (int l = first; l <= last; ++l) {
    const int b = Wl.IWCBLK(l, w);
    const double qm = completion_mass_rate(w, l);
    const double M = block_mass_mobility(b);
    // A completion without mass mobility carries no tracer.
    const double scale = M > 0.0 ? qm / M : 0.0;
    for (int t = 1; t <= NCTR; ++t) {
      double r[4] = {0.0, 0.0, 0.0, 0.0};
      double total = 0.0;
      for (int p = 1; p <= NP; ++p) {
        if (!present(b, p)) continue;
        const double m = B.RELPRM(b, p) * B.DENMAS(b, p) * T.TRCONC2(b, p, t) / B.VISCPH(b, p);
        if (p <= 3) r[p] = scale * m;
        total += m;
      }
      T.TRCPL1(w, l, t) = r[1], T.TRCPL2(w, l, t) = r[2], T.TRCPL3(w, l, t) = r[3];
      T.TRPROD1(w, t) += r[1], T.TRPROD2(w, t) += r[2], T.TRPROD3(w, t) += r[3];
      T.TRCPL(w, l, t) = scale * total;
      T.TRWELL(w, t) += T.TRCPL(w, l, t);
    }
  }
}

void pressure_producer(int w, int first, int last) {
  const auto& B = BLOCKSTATE;
  const auto& Wl = WELLS;
  auto& T = TRACERS;
  const int NP = COMPONENTS.NP, NCTR = T.NCTR;
  for (int t = 1; t <= NCTR; ++t) T.TRWELL(w, t) = 0.0;
  for (int l = first; l <= last; ++l) {
    const int b = Wl.IWCBLK(l, w);
    for (int t = 1; t <= NCTR; ++t) {
      double r[4] = {0.0, 0.0, 0.0, 0.0};
      double total = 0.0;
      for (int p = 1; p <= NP; ++p) {
        if (!present(b, p)) continue;
        // A phase whose pressure is below the flowing pressure takes no tracer back, and nor does one
        // that the step's pressure equation and the well's rates left out.
        const double d = drawdown(w, l, b, p);
        const double rp = -B.DENMAS(b, p) * B.RELPRM(b, p) * T.TRCONC2(b, p, t) * d / B.VISCPH(b, p);
        if (p <= 3) r[p] = rp;
        total += rp;
      }
      T.TRCPL1(w, l, t) = r[1], T.TRCPL2(w, l, t) = r[2], T.TRCPL3(w, l, t) = r[3];
      T.TRPROD1(w, t) += r[1], T.TRPROD2(w, t) += r[2], T.TRPROD3(w, t) += r[3];
      T.TRCPL(w, l, t) = total;
      T.TRWELL(w, t) += total;
    }
  }
}

}  // namespace

bool tracer_well_handled(int w) {
  const auto& W = WELLS;
  int first, last;
  completion_range(w, first, last);
  const int type = W.IWTYPE(w);
  const bool typed = (type >= 1 && type <= 4) || type == -1 || type == -4 || type == -2;
  return W.LX(w) > 0 && W.LY(w) > 0 && first > 0 && last > 0 && first <= last && typed;
}

void tracer_well_terms() {
  auto& T = TRACERS;
  const auto& W = WELLS;
  const int NCTR = T.NCTR;
  for (int w = 1; w <= W.NW; ++w) {
    clear_well(w);
    if (!tracer_well_handled(w)) continue;
    int first, last;
    completion_range(w, first, last);
    const int type = W.IWTYPE(w);
    if (type >= 1)
      injector(w, first, last);
    else if (type == -2)
      pressure_producer(w, first, last);
    else
      rate_producer(w, first, last);
    for (int l = first; l <= last; ++l) {
      const int b = W.IWCBLK(l, w);
      for (int t = 1; t <= NCTR; ++t) T.DTRTOT(b, t) += T.TRCPL(w, l, t);
    }
  }
}

void tracer_injection_into_through_blocks(Array<double, 2>& into) {
  auto& T = TRACERS;
  const auto& W = WELLS;
  const int NCTR = T.NCTR;
  for (int w = 1; w <= W.NW; ++w) {
    if (W.IWTYPE(w) < 1 || !tracer_well_handled(w)) continue;
    int first, last;
    completion_range(w, first, last);
    // The same completion rates the well terms of the substep form.
    injector(w, first, last);
    for (int l = first; l <= last; ++l) {
      const int b = W.IWCBLK(l, w);
      for (int t = 1; t <= NCTR; ++t)
        if (T.through(b, t) != 0) into(b, t) += T.TRCPL(w, l, t);
    }
  }
}

void tracer_completion_withdrawals(Array<double, 2>& out) {
  const auto& B = BLOCKSTATE;
  const auto& W = WELLS;
  const int NP = COMPONENTS.NP;
  for (int w = 1; w <= W.NW; ++w) {
    const int type = W.IWTYPE(w);
    if (type >= 1 || !tracer_well_handled(w)) continue;
    int first, last;
    completion_range(w, first, last);
    for (int l = first; l <= last; ++l) {
      const int b = W.IWCBLK(l, w);
      if (type == -2) {
        for (int p = 1; p <= NP; ++p)
          if (present(b, p))
            out(b, p) += B.DENMAS(b, p) * B.RELPRM(b, p) * drawdown(w, l, b, p) / B.VISCPH(b, p);
        continue;
      }
      // A rate producer's mass rate shared over the phases by their mass mobility.
      const double M = block_mass_mobility(b);
      if (!(M > 0.0)) continue;
      const double qm = completion_mass_rate(w, l);
      for (int p = 1; p <= NP; ++p)
        if (present(b, p)) out(b, p) -= qm * mass_mobility(b, p) / M;
    }
  }
}

void tracer_well_balances(double DT) {
  auto& T = TRACERS;
  for (int w = 1; w <= WELLS.NW; ++w) {
    if (!tracer_well_handled(w)) continue;
    for (int t = 1; t <= T.NCTR; ++t) {
      const double q = T.TRWELL(w, t);
      T.TRNETP(t) -= q * DT;
      if (q >= 0.0)
        T.TRCUMI(t) += DT * q;
      else
        T.TRCUMP(t) -= DT * q;
    }
  }
}

}  // namespace mrx
