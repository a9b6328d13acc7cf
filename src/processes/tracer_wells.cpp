// The tracer well terms of the step: injected tracer shared over an injector's completions by their
// mobility, produced tracer taken with each produced phase at the completion block's concentration,
// and the cumulative injection, production and net production of every tracer. The completion blocks
// are those the well model left in IWCBLK. A producer takes from each phase the mass that the well's
// rates after the solve withdraw from it (WELLS.phase_withdrawal), whatever its control: the mass the
// component update takes, so that a tracer at the block's concentration in a phase leaves at that
// concentration in the phase's produced stream.
#include <algorithm>

#include "data/flags.hpp"
#include "data/groups.hpp"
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

/// The tracer rates of producer w: each phase's withdrawal from the completion's block, the mass of the
/// phase the well's rates took (WELLS.phase_withdrawal, negative), times the tracer's concentration in
/// that phase.
void producer(int w, int first, int last) {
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
        const double rp = Wl.phase_withdrawal(w, l, p) * T.TRCONC2(b, p, t);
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
    else
      producer(w, first, last);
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
  const auto& W = WELLS;
  const int NP = COMPONENTS.NP;
  for (int w = 1; w <= W.NW; ++w) {
    if (W.IWTYPE(w) >= 1 || !tracer_well_handled(w)) continue;
    int first, last;
    completion_range(w, first, last);
    for (int l = first; l <= last; ++l) {
      const int b = W.IWCBLK(l, w);
      for (int p = 1; p <= NP; ++p) out(b, p) += std::max(0.0, -W.phase_withdrawal(w, l, p));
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
