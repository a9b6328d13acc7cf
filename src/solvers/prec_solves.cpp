// The triangular solves with the unit factors of PREC_FACTOR7 and with their transposes. The columns
// hold the negated off-diagonal entries of L and U, so each solve adds to V(n) the stored coefficient
// times the final value of each neighbour on the side it comes from:
//   PREC_LSOLVE   (L^-1, forward):   W3(n) V(n-1) + W2(n) V(n-NY) + W1(n) V(n-NYNZ)
//   PREC_USOLVE   (U^-1, backward):  W5(n) V(n+1) + W6(n) V(n+NY) + W7(n) V(n+NYNZ)
//   PREC_LSOLVE_T (L^-T, backward):  W3(n+1) V(n+1) + W2(n+NY) V(n+NY) + W1(n+NYNZ) V(n+NYNZ)
//   PREC_USOLVE_T (U^-T, forward):   W5(n-1) V(n-1) + W6(n-NY) V(n-NY) + W7(n-NYNZ) V(n-NYNZ)
// METHSL 1 and 2 run the natural order: the x terms of a plane and the z terms of a line as whole
// vector updates, then the y recurrence along the line (by LINE_RECUR_SWEEP for 2, the same
// arithmetic). METHSL 1 runs two lines side by side, the second one element behind the first: the lines
// of two planes, or, where planes find no partner (one layer, one plane, the last of an odd count), two
// neighbouring lines of the order, the second taking its term from the first on the way; every block
// takes the same operations in the same order, so the results are those of line by line. METHSL 3
// runs the wavefronts of each plane, each block taking its y and z terms in one update (on one layer,
// where each wavefront is one block, the natural order). A backward solve runs every order in reverse.
// Any other METHSL leaves V unchanged.
#include <algorithm>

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

/// recur_forward with L(i) = -C(i) P(i), formed as the factorisation forms it (P(i) the inverse pivot of
/// the block before).
void recur_forward_of(int m, CVec C, CVec P, RVec Y) {
  if (m < 2) return;
  const double* const c = walk(C, 2, m);
  const double* const q = walk(P, 2, m);
  double* const y = walk(Y, 1, m);
  double v = y[0];
  for (int i = 1; i < m; ++i) {
    v = (-c[i - 1] * q[i - 1]) * v + y[i];
    y[i] = v;
  }
}

/// recur_forward_pair with the coefficients of recur_forward_of.
void recur_forward_pair_of(int m, CVec C1, CVec P1, RVec Y1, CVec C2, CVec P2, RVec Y2) {
  if (m < 2) return;
  const double* __restrict c1 = walk(C1, 2, m);
  const double* __restrict q1 = walk(P1, 2, m);
  const double* __restrict c2 = walk(C2, 2, m);
  const double* __restrict q2 = walk(P2, 2, m);
  double* __restrict y1 = walk(Y1, 1, m);
  double* __restrict y2 = walk(Y2, 1, m);
  double v1 = y1[0], v2 = y2[0];
  for (int i = 1; i < m; ++i) {
    v1 = (-c1[i - 1] * q1[i - 1]) * v1 + y1[i];
    v2 = (-c2[i - 1] * q2[i - 1]) * v2 + y2[i];
    y1[i] = v1;
    y2[i] = v2;
  }
}

/// Two independent lines' recurrences, Y1 and Y2 each as recur_forward, interleaved element by element
/// so that neither waits on the other's last result.
void recur_forward_pair(int m, CVec L1, RVec Y1, CVec L2, RVec Y2) {
  if (m < 2) return;
  const double* __restrict l1 = walk(L1, 2, m);
  const double* __restrict l2 = walk(L2, 2, m);
  double* __restrict y1 = walk(Y1, 1, m);
  double* __restrict y2 = walk(Y2, 1, m);
  double v1 = y1[0], v2 = y2[0];
  for (int i = 1; i < m; ++i) {
    v1 = l1[i - 1] * v1 + y1[i];
    v2 = l2[i - 1] * v2 + y2[i];
    y1[i] = v1;
    y2[i] = v2;
  }
}

/// Two independent lines' recurrences, each as recur_backward, interleaved.
void recur_backward_pair(int m, CVec L1, RVec Y1, CVec L2, RVec Y2) {
  if (m < 2) return;
  const double* __restrict l1 = walk(L1, 1, m - 1);
  const double* __restrict l2 = walk(L2, 1, m - 1);
  double* __restrict y1 = walk(Y1, 1, m);
  double* __restrict y2 = walk(Y2, 1, m);
  double v1 = y1[m - 1], v2 = y2[m - 1];
  for (int i = m - 2; i >= 0; --i) {
    v1 = l1[i] * v1 + y1[i];
    v2 = l2[i] * v2 + y2[i];
    y1[i] = v1;
    y2[i] = v2;
  }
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

/// Two neighbouring lines of the order of a solve in one loop, the second (b) one element behind the first
/// (a). Forward: a's recurrence Ya(i) := La(i) Ya(i-1) + Ya(i), i = 2..m; b's block i first takes the term
/// of its neighbour, block i of line a, Yb(i) := Xb(i) + Wb(i) Ya(i) once Ya(i) is final (Xb is Yb itself,
/// or with FROM the source of a copy made on the way), then its own recurrence Yb(i) := Lb(i) Yb(i-1) +
/// Yb(i). The factors keep the seven-diagonal pattern, so a block of line b reads of line a only the block
/// beside it: one element of lag keeps every operand final, and the two chains of dependent multiply-adds
/// run side by side, every block taking the operations of the line-by-line order in its order. la and lb
/// start at the coefficient of element 2, wb and xb at element 1.
template <bool FROM, class LA, class LB, class WB>
void recur_forward_trailing(int m, LA la, double* __restrict ya, LB lb, WB wb, const double* __restrict xb,
                            double* __restrict yb) {
  const auto start = [&](int i) {
    if constexpr (FROM)
      return xb[i];
    else
      return yb[i];
  };
  double va = ya[0];
  double vb = start(0) + wb[0] * va;
  yb[0] = vb;
  for (int i = 1; i < m; ++i) {
    va = la[i - 1] * va + ya[i];
    ya[i] = va;
    vb = lb[i - 1] * vb + (start(i) + wb[i] * va);
    yb[i] = vb;
  }
}

/// recur_forward_trailing for a backward solve: the lines from their last block, Ya(i) := La(i) Ya(i+1) +
/// Ya(i) and Yb(i) := Lb(i) Yb(i+1) + (Xb(i) + Wb(i) Ya(i)), i = m-1 down to 1; la and lb start at the
/// coefficient of element 1.
template <bool FROM, class LA, class LB, class WB>
void recur_backward_trailing(int m, LA la, double* __restrict ya, LB lb, WB wb, const double* __restrict xb,
                             double* __restrict yb) {
  const auto start = [&](int i) {
    if constexpr (FROM)
      return xb[i];
    else
      return yb[i];
  };
  double va = ya[m - 1];
  double vb = start(m - 1) + wb[m - 1] * va;
  yb[m - 1] = vb;
  for (int i = m - 2; i >= 0; --i) {
    va = la[i] * va + ya[i];
    ya[i] = va;
    vb = lb[i] * vb + (start(i) + wb[i] * va);
    yb[i] = vb;
  }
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

  /// The x terms of the m blocks from `first` of plane i, from the finished plane before it in the order
  /// of the solve (on the first plane only the copy of the source, if any).
  void x_terms(int i, int first, int m) const {
    const int last = first + m - 1;
    if (BACKWARD ? i == NX : i == 1) {
      if (source) std::copy_n(walk(*source, first, last), m, walk(V, first, last));
      return;
    }
    if (!source) return add_terms(first, m, Wx, side(NYNZ));
    const int d = side(NYNZ), wd = NEIGHBOUR ? d : 0;
    add_products_from(m, walk(V, first, last), walk(*source, first, last), walk(Wx, first + wd, last + wd),
                      walk(V, first + d, last + d));
  }
  void x_terms(int i) const { x_terms(i, plane_first(i), NYNZ); }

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
  /// The inverse pivots of the blocks before those of line k of plane i.
  CVec line_pivots(int i, int k) const { return pivots->shifted(line_first(i, k) - 2); }
  void recur(int i, int k) const {
    if (!BACKWARD && !NEIGHBOUR && pivots)
      recur_forward_of(NY, line_coefficients(i, k), line_pivots(i, k), line_values(i, k));
    else if (BACKWARD)
      recur_backward(NY, line_coefficients(i, k), line_values(i, k));
    else
      recur_forward(NY, line_coefficients(i, k), line_values(i, k));
  }

  /// Finished planes (at most two) whose `done` waits, in the order of the solve: they are handed over a
  /// few lines at a time between the recurrences of the next planes, so that the pass over them overlaps
  /// those recurrences, and always in block order.
  struct Waiting {
    int plane[2] = {0, 0};
    int count = 0;  // planes
    int next = 0;   // lines handed over
  };
  void hand_over(Waiting& w, int lines) const {
    if (!hooks || !hooks->done) return;
    for (; lines > 0 && w.next < w.count * NZ; --lines, ++w.next) {
      const int i = w.plane[w.next / NZ], k = nth(w.next % NZ + 1, NZ);
      hooks->done(hooks->context, line_first(i, k), NY);
    }
  }
  void hand_over_all(Waiting& w) const {
    hand_over(w, w.count * NZ);
    w = Waiting{};
  }

  /// Line kb of plane ib one element behind line ka of plane ia (recur_forward_trailing or its backward
  /// form): a's y recurrence, and b's term from its neighbour in line a at offset d with the coefficients
  /// Wc, then b's y recurrence. With FROM, b starts from the source.
  template <bool FROM>
  void recur_trailing(int ia, int ka, int ib, int kb, CVec Wc, int d) const {
    const int fa = line_first(ia, ka), fb = line_first(ib, kb), m = NY;
    const int lastb = fb + m - 1, wd = NEIGHBOUR ? d : 0;
    double* const ya = walk(V, fa, fa + m - 1);
    double* const yb = walk(V, fb, lastb);
    (void)walk(V, fb + d, lastb + d);  // line a, as b's terms read it
    const double* const xb = FROM ? walk(*source, fb, lastb) : nullptr;
    // The recurrences' coefficients from element 2 on (forward) or element 1 on (backward).
    const int c1 = BACKWARD ? 1 : 2, c2 = BACKWARD ? m - 1 : m;
    if constexpr (!BACKWARD && !NEIGHBOUR) {
      if (pivots) {
        const Formed la{walk(line_coefficients(ia, ka), c1, c2), walk(line_pivots(ia, ka), c1, c2)};
        const Formed lb{walk(line_coefficients(ib, kb), c1, c2), walk(line_pivots(ib, kb), c1, c2)};
        const Formed wb{walk(Wc, fb, lastb), walk(*pivots, fb + d, lastb + d)};
        return recur_forward_trailing<FROM>(m, la, ya, lb, wb, xb, yb);
      }
    }
    const Stored la{walk(line_coefficients(ia, ka), c1, c2)}, lb{walk(line_coefficients(ib, kb), c1, c2)};
    const Stored wb{walk(Wc, fb + wd, lastb + wd)};
    if constexpr (BACKWARD)
      recur_backward_trailing<FROM>(m, la, ya, lb, wb, xb, yb);
    else
      recur_forward_trailing<FROM>(m, la, ya, lb, wb, xb, yb);
  }

  /// The lines of plane i, whose x terms are in, in pairs in the order of the solve, the second of a
  /// pair one element behind the first and taking its z terms from it on the way (the first takes its z
  /// terms from the line before, finished, as one update). Planes that wait are handed over between pairs.
  void lines_in_pairs(int i, Waiting& waiting) const {
    for (int tk = 1; tk <= NZ; tk += 2) {
      const int ka = nth(tk, NZ);
      z_terms(i, ka);
      if (tk == NZ)
        recur(i, ka);
      else
        recur_trailing<false>(i, ka, i, nth(tk + 1, NZ), Wz, side(NY));
      hand_over(waiting, 2);
    }
  }

  /// The natural order on a grid of one layer (NZ = 1), where each plane is one line: the planes in
  /// pairs, the second one element behind the first and taking its x terms from it on the way. A pair's
  /// planes are done after the next pair's recurrences, once its x terms are in.
  void line_planes_in_pairs() const {
    Waiting waiting;
    for (int ti = 1; ti <= NX; ti += 2) {
      const int a = nth(ti, NX);
      fill(a);
      x_terms(a);
      if (ti == NX) {
        recur(a, 1);
        hand_over_all(waiting);
        done(a);
        return;
      }
      const int b = nth(ti + 1, NX);
      fill(b);
      if (source)
        recur_trailing<true>(a, 1, b, 1, Wx, side(NYNZ));
      else
        recur_trailing<false>(a, 1, b, 1, Wx, side(NYNZ));
      hand_over_all(waiting);
      waiting = Waiting{{a, b}, 2, 0};
    }
    hand_over_all(waiting);
  }

  /// The natural order of METHSL 1 with the planes taken in pairs: the second plane of a pair runs one line
  /// behind the first, its x terms added line by line from the first plane's finished line, so that the y
  /// recurrences of the two planes' lines run side by side. Every block takes the same terms in the same
  /// order as plane by plane. The pair's planes are done during the next pair, once its x terms are in.
  void natural_pairs() const {
    if (NZ == 1) return line_planes_in_pairs();
    Waiting waiting;
    for (int ti = 1; ti <= NX; ti += 2) {
      const int a = nth(ti, NX);
      fill(a);
      x_terms(a);
      if (ti == NX) {
        // A plane left without a partner (the one plane, or the last of an odd count): its lines in pairs.
        lines_in_pairs(a, waiting);
        hand_over_all(waiting);
        done(a);
        return;
      }
      const int b = nth(ti + 1, NX);
      fill(b);
      for (int tk = 1; tk <= NZ + 1; ++tk) {
        const int ka = tk <= NZ ? nth(tk, NZ) : 0, kb = tk >= 2 ? nth(tk - 1, NZ) : 0;
        if (ka != 0) z_terms(a, ka);
        if (kb != 0) {
          x_terms(b, line_first(b, kb), NY);
          z_terms(b, kb);
        }
        if (ka != 0 && kb != 0) {
          if (!BACKWARD && !NEIGHBOUR && pivots)
            recur_forward_pair_of(NY, line_coefficients(a, ka), line_pivots(a, ka), line_values(a, ka),
                                  line_coefficients(b, kb), line_pivots(b, kb), line_values(b, kb));
          else if (BACKWARD)
            recur_backward_pair(NY, line_coefficients(a, ka), line_values(a, ka), line_coefficients(b, kb),
                                line_values(b, kb));
          else
            recur_forward_pair(NY, line_coefficients(a, ka), line_values(a, ka), line_coefficients(b, kb),
                               line_values(b, kb));
        } else if (ka != 0) {
          recur(a, ka);
        } else {
          recur(b, kb);
        }
        hand_over(waiting, 2);
      }
      hand_over_all(waiting);
      waiting = Waiting{{a, b}, 2, 0};
    }
    hand_over_all(waiting);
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
      natural_pairs();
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
