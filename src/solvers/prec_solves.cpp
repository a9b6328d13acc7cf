// The triangular solves with the unit factors of PREC_FACTOR7 and with their transposes. The columns
// hold the negated off-diagonal entries of L and U, so each solve adds to V(n) the stored coefficient
// times the final value of each neighbour on the side it comes from:
//   PREC_LSOLVE   (L^-1, forward):   W3(n) V(n-1) + W2(n) V(n-NY) + W1(n) V(n-NYNZ)
//   PREC_USOLVE   (U^-1, backward):  W5(n) V(n+1) + W6(n) V(n+NY) + W7(n) V(n+NYNZ)
//   PREC_LSOLVE_T (L^-T, backward):  W3(n+1) V(n+1) + W2(n+NY) V(n+NY) + W1(n+NYNZ) V(n+NYNZ)
//   PREC_USOLVE_T (U^-T, forward):   W5(n-1) V(n-1) + W6(n-NY) V(n-NY) + W7(n-NYNZ) V(n-NYNZ)
// METHSL 1 and 2 run the natural order: each block takes its x term, then its z term, then the y recurrence
// along its line. METHSL 2 runs it plane by plane and line by line (the y recurrences by LINE_RECUR_SWEEP).
// METHSL 1 runs up to four lines side by side, each one block behind the one before it: on one layer, four
// neighbouring planes (each one line), each taking its x term from the one before it on the way; in 3-D, four
// neighbouring lines of a plane, each taking its x term from the finished plane before it and its z term from
// the line before it on the way. Every block takes the same operations in the same order, so the results are
// those of line by line. METHSL 3 runs the wavefronts of each plane, each block taking its y and z terms in
// one update (on one layer, where each wavefront is one block, the natural order). A backward solve runs
// every order in reverse. Any other METHSL leaves V unchanged.
#include <algorithm>
#include <type_traits>
#include <utility>

#include "solvers/iter_package.hpp"
#include "solvers/prec_order.hpp"

namespace mrx {

namespace {

/// v[i] := v[i] + w[i] u[i], i < m: the terms of a plane or a line from the finished plane or line beside
/// it, which never overlaps it.
void add_products(int m, double* __restrict v, const double* __restrict w, const double* __restrict u) {
  for (int i = 0; i < m; ++i) v[i] = v[i] + w[i] * u[i];
}

/// v[i] := x[i] + w[i] u[i], i < m: the same terms on a copy of the source x made on the way.
void add_products_from(int m, double* __restrict v, const double* __restrict x, const double* __restrict w,
                       const double* __restrict u) {
  for (int i = 0; i < m; ++i) v[i] = x[i] + w[i] * u[i];
}

/// add_products with the coefficients of the unit lower factor formed from the matrix as the
/// factorisation forms them: w[i] = -c[i] p[i], c the matrix coefficient and p the neighbour's inverse
/// pivot.
void add_products_of(int m, double* __restrict v, const double* __restrict c, const double* __restrict p,
                     const double* __restrict u) {
  for (int i = 0; i < m; ++i) v[i] = v[i] + (-c[i] * p[i]) * u[i];
}

/// Y(i) := L(i) Y(i-1) + Y(i), i = 2..m, unrolled by 2, the last value carried in a register.
void recur_forward(int m, CVec L, RVec Y) {
  if (m < 2) return;
  const double* const l = walk(L, 2, m);
  double* const y = walk(Y, 1, m);
  double v = y[0];
  int i = 1;
  for (; i + 1 < m; i += 2) {
    v = l[i - 1] * v + y[i];
    y[i] = v;
    v = l[i] * v + y[i + 1];
    y[i + 1] = v;
  }
  if (i < m) y[i] = l[i - 1] * v + y[i];
}

/// Y(i) := L(i) Y(i+1) + Y(i), i = m-1 down to 1, unrolled by 2, the last value carried in a register.
void recur_backward(int m, CVec L, RVec Y) {
  if (m < 2) return;
  const double* const l = walk(L, 1, m - 1);
  double* const y = walk(Y, 1, m);
  double v = y[m - 1];
  int i = m - 2;
  for (; i - 1 >= 0; i -= 2) {
    v = l[i] * v + y[i];
    y[i] = v;
    v = l[i - 1] * v + y[i - 1];
    y[i - 1] = v;
  }
  if (i >= 0) y[i] = l[i] * v + y[i];
}

/// The coefficients of a recurrence or a term as stored: element i takes l[i].
struct Stored {
  const double* l;
  double operator[](int i) const { return l[i]; }
};

/// The coefficients of the unit lower factor formed from the matrix as the factorisation forms them:
/// element i takes -c[i] q[i], c the matrix coefficient and q the neighbour's inverse pivot.
struct Formed {
  const double* c;
  const double* q;
  double operator[](int i) const { return -c[i] * q[i]; }
};

/// The most lines a solve runs side by side: four chains of dependent multiply-adds keep the floating-point
/// units of a core busy; more add loads and registers without gain.
constexpr int LANES = 4;

/// Calls f.template operator()<j>() for j = 0..K-1 in turn.
template <int K, class F>
inline void each_lane(F&& f) {
  [&]<int... J>(std::integer_sequence<int, J...>) {
    (f.template operator()<J>(), ...);
  }
  (std::make_integer_sequence<int, K>{});
}

/// f.template operator()<K>() for K = k, 1..LANES.
template <class F>
void with_lanes(int k, F&& f) {
  switch (k) {
    case 1:
      return f.template operator()<1>();
    case 2:
      return f.template operator()<2>();
    case 3:
      return f.template operator()<3>();
    default:
      return f.template operator()<LANES>();
  }
}

/// What recur_chained reads and writes, from its first line (line 0) on: the values y and the start s of
/// each block (y itself, or the source of a copy made on the way), the coefficients l of the recurrence
/// (from element 1 forward, 0 backward); with A, the term of every line from the line of the plane before
/// it, coefficients wa and values a; with B0, the term of line 0 from the finished line before it,
/// coefficients w0 and values b; the coefficients w of the terms of lines 1 on from the line before each,
/// from line 1 on.
template <class C>
struct Chain {
  double* y;
  const double* s;
  C l;
  C wa;
  const double* a;
  C w0;
  const double* b;
  C w;
};

/// K neighbouring lines of the order of a solve in one loop, m blocks each, line j after line j - 1 in the
/// order: element i (0-based) of line j is element i + o[j] of the views of c (o[0] = 0), and element
/// i + o[j] - o[1] of w. Forward, for every line j and element i:
///   Y_j(i) := L_j(i) Y_j(i-1) + ((S_j(i) + WA_j(i) A_j(i)) + W_j(i) Y_{j-1}(i)),
/// without the recurrence at i = 0 and the first term unless A; line 0 takes its term W0(i) B(i) from the
/// finished line before it when B0, else none. Backward from element m-1 down, Y_j(i+1) in place of
/// Y_j(i-1). The factors keep the seven-diagonal pattern, so a block reads of the line before it only the
/// block beside it: line j runs one block behind line j - 1, each block taking the operations of the
/// line-by-line order in its order, and the K chains of dependent multiply-adds run side by side. Its
/// loops take every call in (flatten), so that the values of the lines stay in registers.
template <bool BACKWARD, int K, bool A, bool B0, class C>
[[gnu::flatten]] void recur_chained(int m, const int* offsets, const Chain<C>& c) {
  int o[K], ow[K];
  for (int j = 0; j < K; ++j) {
    o[j] = offsets[j];
    ow[j] = j > 0 ? o[j] - o[1] : 0;
  }
  double* const y = c.y;
  const double* const s = c.s;
  const double* const a = c.a;
  const double* const b = c.b;
  const C l = c.l, wa = c.wa, w0 = c.w0, w = c.w;
  double v[K];
  const auto start = [&]<int j>(int i) {
    const int n = i + o[j];
    double t = s[n];
    if constexpr (A) t = t + wa[n] * a[n];
    if constexpr (j > 0)
      return t + w[i + ow[j]] * v[j - 1];
    else if constexpr (B0)
      return t + w0[n] * b[n];
    else
      return t;
  };
  // Line j is p_j = t - j blocks along at step t: each step takes the lines from the last to the first, so
  // that line j reads block p_j of line j - 1 (one step old) before line j - 1 moves on.
  const auto block = [&]<int j, bool RECUR>(int p) {
    const int i = BACKWARD ? m - 1 - p : p;
    const double t = start.template operator()<j>(i);
    if constexpr (RECUR)
      v[j] = (BACKWARD ? l[i + o[j]] : l[i - 1 + o[j]]) * v[j] + t;
    else
      v[j] = t;
    y[i + o[j]] = v[j];
  };
  const auto ends = [&](int t) {
    each_lane<K>([&]<int r>() {
      constexpr int j = K - 1 - r;
      const int p = t - j;
      if (p == 0)
        block.template operator()<j, false>(0);
      else if (p > 0 && p < m)
        block.template operator()<j, true>(p);
    });
  };
  if (m < K) {
    for (int t = 0; t < m + K - 1; ++t) ends(t);
    return;
  }
  // Steps 0..K-1: lines 0..t, line t at its first block; then every line; then the last K-1 steps, line
  // j from j = t - m + 1 on.
  each_lane<K>([&]<int t>() {
    each_lane<t + 1>([&]<int r>() {
      constexpr int j = t - r;
      block.template operator()<j, (j < t)>(t - j);
    });
  });
  for (int t = K; t < m; ++t)
    each_lane<K>([&]<int r>() { block.template operator()<K - 1 - r, true>(t - (K - 1 - r)); });
  each_lane<K - 1>([&]<int e>() {
    each_lane<K - 1 - e>([&]<int r>() {
      constexpr int j = K - 1 - r;
      block.template operator()<j, true>(m + e - j);
    });
  });
}

/// One triangular solve: forward over the lower neighbours or BACKWARD over the upper ones, the
/// coefficient of a term taken from row n itself or, in the transposed solves, from the NEIGHBOUR's
/// row.
template <bool BACKWARD, bool NEIGHBOUR>
struct Sweep {
  CVec Wy, Wz, Wx;
  RVec V;
  int NY, NZ, NX, NYNZ;
  /// When set, V starts as a copy of this vector, made plane by plane as the solve reaches each plane.
  const CVec* source = nullptr;
  const PlaneHooks* hooks = nullptr;
  /// When set (the forward lower solve only), Wy, Wz and Wx are the matrix columns 3, 2 and 1 and these
  /// the inverse pivots: each coefficient of L is formed from them as the factorisation formed it.
  const CVec* pivots = nullptr;

  /// Offset of the neighbour at distance `step` on the side of the solve.
  static constexpr int side(int step) { return BACKWARD ? step : -step; }
  double term(CVec W, int n, int d) const { return W(NEIGHBOUR ? n + d : n) * V(n + d); }
  double yterm(int n) const { return term(Wy, n, side(1)); }
  double zterm(int n) const { return term(Wz, n, side(NY)); }
  double xterm(int n) const { return term(Wx, n, side(NYNZ)); }

  /// Plane i, line k, wavefront s in the order of the solve.
  int nth(int t, int count) const { return BACKWARD ? count + 1 - t : t; }

  /// V(n) := V(n) + W(n') V(n + d) for the m blocks from n = first, n' = n + d in the transposed
  /// solves, else n.
  void add_terms(int first, int m, CVec W, int d) const {
    const int last = first + m - 1, wd = NEIGHBOUR ? d : 0;
    if constexpr (!BACKWARD && !NEIGHBOUR) {
      if (pivots) {
        add_products_of(m, walk(V, first, last), walk(W, first, last), walk(*pivots, first + d, last + d),
                        walk(V, first + d, last + d));
        return;
      }
    }
    add_products(m, walk(V, first, last), walk(W, first + wd, last + wd), walk(V, first + d, last + d));
  }

  /// The x terms of plane i, from the finished plane before it in the order of the solve (on the first
  /// plane only the copy of the source, if any).
  void x_terms(int i) const {
    const int first = plane_first(i), m = NYNZ, last = first + m - 1;
    if (BACKWARD ? i == NX : i == 1) {
      if (source) std::copy_n(walk(*source, first, last), m, walk(V, first, last));
      return;
    }
    if (!source) return add_terms(first, m, Wx, side(NYNZ));
    const int d = side(NYNZ), wd = NEIGHBOUR ? d : 0;
    add_products_from(m, walk(V, first, last), walk(*source, first, last), walk(Wx, first + wd, last + wd),
                      walk(V, first + d, last + d));
  }

  int plane_first(int i) const { return (i - 1) * NYNZ + 1; }
  int line_first(int i, int k) const { return (i - 1) * NYNZ + (k - 1) * NY + 1; }
  void fill(int i) const {
    if (hooks && hooks->fill) hooks->fill(hooks->context, plane_first(i), NYNZ);
  }
  void done(int i) const {
    if (hooks && hooks->done && i > 0) hooks->done(hooks->context, plane_first(i), NYNZ);
  }

  /// The z terms of line k of plane i, from the finished line before it.
  void z_terms(int i, int k) const {
    if (BACKWARD ? k < NZ : k > 1) add_terms(line_first(i, k), NY, Wz, side(NY));
  }
  /// The y coefficients and the values of line k of plane i, as the recurrences take them.
  CVec line_coefficients(int i, int k) const {
    return Wy.shifted(line_first(i, k) - 1 + (NEIGHBOUR ? side(1) : 0));
  }
  RVec line_values(int i, int k) const { return V.shifted(line_first(i, k) - 1); }
  /// The next line to hand to `done`, in the order of the solve.
  struct HandOver {
    int plane = 1, line = 1;
  };
  /// Hands over up to `lines` lines of the planes 1..upto of the order of the solve, in order; all of them
  /// when `lines` is negative. Planes are handed over once no later term reads them, a few lines at a time
  /// between the recurrences of the next ones, so that the pass over them overlaps those recurrences.
  void hand_over(HandOver& h, int upto, int lines) const {
    if (!hooks || !hooks->done) return;
    for (; h.plane <= upto && lines != 0; --lines) {
      hooks->done(hooks->context, line_first(nth(h.plane, NX), nth(h.line, NZ)), NY);
      if (++h.line > NZ) {
        h.line = 1;
        ++h.plane;
      }
    }
  }

  /// The coefficients of the recurrence of the line from block f, as recur_chained takes
  /// them (from element 2 forward, 1 backward): stored, or formed from the matrix and the pivots.
  template <class C>
  C recurrence(int f) const {
    const int c1 = BACKWARD ? 1 : 2, c2 = BACKWARD ? NY - 1 : NY;
    const CVec L = Wy.shifted(f - 1 + (NEIGHBOUR ? side(1) : 0));
    if constexpr (std::is_same_v<C, Formed>)
      return Formed{walk(L, c1, c2), walk(pivots->shifted(f - 2), c1, c2)};
    else
      return Stored{walk(L, c1, c2)};
  }
  /// The coefficients W of the terms of the line from block f toward its neighbours at offset d.
  template <class C>
  C term_coefficients(CVec W, int f, int d) const {
    const int last = f + NY - 1;
    if constexpr (std::is_same_v<C, Formed>) {
      return Formed{walk(W, f, last), walk(*pivots, f + d, last + d)};
    } else {
      const int wd = NEIGHBOUR ? d : 0;
      return Stored{walk(W, f + wd, last + wd)};
    }
  }

  /// K lines side by side (recur_chained) from the line of block f on, each `dist` blocks after the one
  /// before it in the order and taking its term from it with the coefficients W; the first takes its term
  /// from the finished line before it when `first_term`, else none. With `x_term` every line first takes
  /// its x term from the finished plane before it. The lines start from V, or with `from_source` from the
  /// source of the copy.
  template <class C>
  void chained(int K, int f, int dist, CVec W, bool first_term, bool x_term, bool from_source) const {
    const int d = side(dist), dx = side(NYNZ), m = NY;
    int o[LANES];
    for (int j = 0; j < K; ++j) {
      o[j] = -j * d;
      const int fj = f + o[j];
      (void)walk(V, fj, fj + m - 1);
      if (from_source) (void)walk(*source, fj, fj + m - 1);
      (void)recurrence<C>(fj);
      if (j > 0 || first_term) (void)term_coefficients<C>(W, fj, d);
      if (x_term) (void)term_coefficients<C>(Wx, fj, dx), (void)walk(V, fj + dx, fj + dx + m - 1);
    }
    Chain<C> c{};
    c.y = walk(V, f, f + m - 1);
    c.s = from_source ? walk(*source, f, f + m - 1) : c.y;
    c.l = recurrence<C>(f);
    if (x_term) {
      c.wa = term_coefficients<C>(Wx, f, dx);
      c.a = walk(V, f + dx, f + dx + m - 1);
    }
    if (first_term) {
      c.w0 = term_coefficients<C>(W, f, d);
      c.b = walk(V, f + d, f + d + m - 1);
    }
    if (K > 1) c.w = term_coefficients<C>(W, f + o[1], d);
    with_lanes(K, [&]<int k>() {
      if (x_term && first_term)
        recur_chained<BACKWARD, k, true, true>(m, o, c);
      else if (x_term)
        recur_chained<BACKWARD, k, true, false>(m, o, c);
      else if (first_term)
        recur_chained<BACKWARD, k, false, true>(m, o, c);
      else
        recur_chained<BACKWARD, k, false, false>(m, o, c);
    });
  }

  /// The natural order on a grid of one layer (NZ = 1), where each plane is one line: the planes in groups
  /// of up to LANES side by side, each taking its x terms from the one before it (the first of a group from
  /// the last of the group before). A group's planes are done after the next group's recurrences, once
  /// the terms of its last plane are in.
  template <class C>
  void layer_groups() const {
    HandOver h;
    for (int t = 1; t <= NX; t += LANES) {
      const int K = std::min(LANES, NX - t + 1);
      for (int j = 0; j < K; ++j) fill(nth(t + j, NX));
      chained<C>(K, plane_first(nth(t, NX)), NYNZ, Wx, t > 1, false, source != nullptr);
      hand_over(h, t - 1, -1);
    }
    hand_over(h, NX, -1);
  }

  /// The natural order plane by plane, each plane's lines in groups of up to LANES side by side, each
  /// taking its x term from the finished plane before it, then its z term from the line before it (the
  /// first of a group from the last of the group before). A plane is done, a few lines a group, while the
  /// plane after the next one runs, once the terms of the next one are in.
  template <class C>
  void plane_groups() const {
    HandOver h;
    for (int t = 1; t <= NX; ++t) {
      const int i = nth(t, NX);
      fill(i);
      for (int tk = 1; tk <= NZ; tk += LANES) {
        const int K = std::min(LANES, NZ - tk + 1);
        chained<C>(K, line_first(i, nth(tk, NZ)), NY, Wz, tk > 1, t > 1, source != nullptr);
        hand_over(h, t - 2, K);
      }
    }
    hand_over(h, NX, -1);
  }

  /// The natural order of METHSL 1.
  template <class C>
  void natural() const {
    if (NZ == 1)
      layer_groups<C>();
    else
      plane_groups<C>();
  }
  void natural() const {
    if constexpr (!BACKWARD && !NEIGHBOUR) {
      if (pivots) return natural<Formed>();
    }
    natural<Stored>();
  }

  /// The natural order of METHSL 2: plane by plane, line by line, each y recurrence by LINE_RECUR_SWEEP.
  void natural_lines() const {
    for (int ti = 1; ti <= NX; ++ti) {
      const int i = nth(ti, NX);
      fill(i);
      x_terms(i);
      if (ti > 1) done(nth(ti - 1, NX));
      for (int tk = 1; tk <= NZ; ++tk) {
        const int k = nth(tk, NZ);
        z_terms(i, k);
        const int dir = BACKWARD ? -1 : 1;
        LINE_RECUR_SWEEP(NY, line_coefficients(i, k), dir, line_values(i, k), dir);
      }
    }
    done(nth(NX, NX));
  }

  void wavefront() const {
    const int last = NY + NZ - 2;  // the wavefront of the last block of a plane
    for (int ti = 1; ti <= NX; ++ti) {
      const int i = nth(ti, NX);
      const int base = (i - 1) * NYNZ;
      fill(i);
      x_terms(i);
      if (ti > 1) done(nth(ti - 1, NX));
      // Forward: wavefronts 1..last; backward: last-1 down to 0 (the first block of each has no term).
      for (int ts = 1; ts <= last; ++ts) {
        const int s = BACKWARD ? last - ts : ts;
        wavefront_blocks<BACKWARD>(NY, NZ, s, base, [&]<bool HAS_Y, bool HAS_Z>(int n) {
          if constexpr (HAS_Y && HAS_Z)
            V(n) = (yterm(n) + V(n)) + zterm(n);
          else if constexpr (HAS_Y)
            V(n) = yterm(n) + V(n);
          else
            V(n) = V(n) + zterm(n);
        });
      }
    }
    done(nth(NX, NX));
  }

  void run(int METHSL) const {
    // On one layer each wavefront of a plane is one block, the next of its one line, so METHSL 3 runs
    // the natural order there, whose arithmetic is the same; so it does where NY = 1 and NZ >= 2.
    if (wavefront_order(METHSL, NY, NZ) && NZ > 1)
      wavefront();
    else if (METHSL == 1 || METHSL == 3)
      natural();
    else if (METHSL == 2)
      natural_lines();
    else {
      for (int ti = 1; ti <= NX; ++ti) {
        fill(nth(ti, NX));
        done(nth(ti, NX));
      }
      if (source) std::copy_n(walk(*source, 1, NX * NYNZ), NX * NYNZ, walk(V, 1, NX * NYNZ));
    }
  }
};

template <bool BACKWARD, bool NEIGHBOUR>
void solve(int NY, int NZ, int NX, CVec Wy, CVec Wz, CVec Wx, RVec V, int METHSL) {
  Sweep<BACKWARD, NEIGHBOUR>{Wy, Wz, Wx, V, NY, NZ, NX, NY * NZ, nullptr}.run(METHSL);
}

}  // namespace

void LINE_RECUR_SWEEP(int M, CVec L, int D1, RVec Y, int D2) {
  if (D1 == 1 && D2 == 1) recur_forward(M, L, Y);
  if (D1 == -1 && D2 == -1) recur_backward(M, L, Y);
}

void PREC_LSOLVE(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL) {
  solve<false, false>(NY, NZ, NX, W3, W2, W1, V, METHSL);
}

void PREC_USOLVE(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, RVec V, int METHSL) {
  solve<true, false>(NY, NZ, NX, W5, W6, W7, V, METHSL);
}

void usolve_from(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, CVec X, RVec V, int METHSL,
                 const PlaneHooks* MAKE) {
  if (NX * NY * NZ <= 0) return;
  Sweep<true, false>{W5, W6, W7, V, NY, NZ, NX, NY * NZ, &X, MAKE}.run(METHSL);
}

void lsolve_planes(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL,
                   const PlaneHooks& HOOKS) {
  if (NX * NY * NZ <= 0) return;
  Sweep<false, false>{W3, W2, W1, V, NY, NZ, NX, NY * NZ, nullptr, &HOOKS}.run(METHSL);
}

void lsolve_planes_of(int NY, int NZ, int NX, CVec C3, CVec C2, CVec C1, CVec W4, RVec V,
                      const PlaneHooks& HOOKS) {
  if (NX * NY * NZ <= 0) return;
  Sweep<false, false>{C3, C2, C1, V, NY, NZ, NX, NY * NZ, nullptr, &HOOKS, &W4}.run(1);
}

void PREC_LSOLVE_T(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL) {
  solve<true, true>(NY, NZ, NX, W3, W2, W1, V, METHSL);
}

void PREC_USOLVE_T(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, RVec V, int METHSL) {
  solve<false, true>(NY, NZ, NX, W5, W6, W7, V, METHSL);
}

}  // namespace mrx
