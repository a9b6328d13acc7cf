// PREP builds the transformed system of the preconditioner IPREC: b^ in RHSW, the initial y in SOLW,
// and in PCWORK the inverse diagonal (Jacobi, IPREC 2) or the incomplete factors (IPREC 3, 4), with the
// coefficients of the preconditioned operator in split form in PCSPLIT.
// PREC_APPLY and PREC_APPLY_T apply A^ and its transpose: the products use the unfactored matrix in
// PCOEF, the preconditioner the columns of PCWORK, and OPTMP is their one scratch vector.
#include <algorithm>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/iter_package.hpp"

namespace mrx {

namespace {

/// The columns of PCOEF, or of PCWORK after PREP, rows 1..N of the grid.
struct Columns {
  CVec C1, C2, C3, C4, C5, C6, C7;
};
Columns columns_of(const Array<double, 2>& A, int N) {
  return {column(A, 1, N), column(A, 2, N), column(A, 3, N), column(A, 4, N),
          column(A, 5, N), column(A, 6, N), column(A, 7, N)};
}

/// The number of blocks of the grid.
int grid_blocks() {
  return GRID.NX * GRID.NY * GRID.NZ;
}

/// The one-line note of PREP after the message of a failed or doubtful preparation, at every LEVEL.
void prep_note(const char* text) {
  write_fmt(CONSOLE, "1X A", text);
}

/// Y := A^T X with the matrix of PCOEF.
void transposed_product(CVec X, RVec Y) {
  const Columns a = columns_of(SOLVER.PCOEF, grid_blocks());
  MATVEC7_T(GRID.NY, GRID.NZ, GRID.NX, a.C4, a.C5, a.C6, a.C3, a.C2, a.C7, a.C1, X, Y);
}

/// The triangular factor a solve applies.
enum class Factor { L, U, L_T, U_T };

/// V := L^-1 V, U^-1 V, L^-T V or U^-T V with the factors in PCWORK, in the order METHSL.
void factor_solve(Factor f, RVec V) {
  const auto& G = GRID;
  const Columns w = columns_of(SOLVER.PCWORK, grid_blocks());
  const int METHSL = SOLVER.METHSL;
  switch (f) {
    case Factor::L:
      PREC_LSOLVE(G.NY, G.NZ, G.NX, w.C3, w.C2, w.C1, V, METHSL);
      break;
    case Factor::U:
      PREC_USOLVE(G.NY, G.NZ, G.NX, w.C5, w.C6, w.C7, V, METHSL);
      break;
    case Factor::L_T:
      PREC_LSOLVE_T(G.NY, G.NZ, G.NX, w.C3, w.C2, w.C1, V, METHSL);
      break;
    case Factor::U_T:
      PREC_USOLVE_T(G.NY, G.NZ, G.NX, w.C5, w.C6, w.C7, V, METHSL);
      break;
  }
}

/// Y(n) := W4(n) Y(n), the inverse diagonal or inverse pivots; with Z, returns the sum of Z(n) Y(n) of
/// the scaled Y, formed in the same pass (else 0).
double scale_by_inverse_pivots(int N, RVec Y, const CVec* Z = nullptr) {
  if (N <= 0) return 0.0;
  const double* const w4 = walk(column(SOLVER.PCWORK, 4, N), 1, N);
  double* const y = walk(Y, 1, N);
  if (!Z) {
    for (int i = 0; i < N; ++i) y[i] = w4[i] * y[i];
    return 0.0;
  }
  const double* const z = walk(*Z, 1, N);
  double dot = 0.0;
  for (int i = 0; i < N; ++i) {
    y[i] = w4[i] * y[i];
    dot += z[i] * y[i];
  }
  return dot;
}

/// The rows of the product A T, their scaling by the inverse pivots and what is formed from the scaled
/// rows, a stretch of rows at a time: with the lower solve between product and scaling plane by plane
/// (the incomplete factors), or on their own.
struct ScaledProduct {
  Columns a;  // the matrix of PCOEF
  CVec T;
  RVec Y;
  const double* w4;                    // the inverse pivots, from block 1 (none: Y is not scaled)
  const double* z;                     // with Z: the vector the scaled Y is multiplied with, from block 1
  double dot;                          // the sum of Z(n) Y(n) over the rows done so far, in block order
  UpdateNormAndDot* update = nullptr;  // with it: R := R + A Y and its sums, R from block 1 in r
  double* r = nullptr;
  // The ranges of rows of fixed terms, found once for all the stretches of the product.
  ProductRanges ranges = matvec7_ranges(GRID.NY, GRID.NZ, GRID.NX);

  static void fill(void* context, int first, int count) {
    const auto& f = *static_cast<ScaledProduct*>(context);
    const auto& G = GRID;
    matvec7_rows(f.ranges, G.NY, G.NZ, G.NX, f.a.C4, f.a.C5, f.a.C6, f.a.C3, f.a.C2, f.a.C7, f.a.C1, f.T, f.Y,
                 first, first + count - 1);
  }
  static void done(void* context, int first, int count) {
    auto& f = *static_cast<ScaledProduct*>(context);
    double* const y = walk(f.Y, first, first + count - 1);
    if (f.w4) {
      const double* const w4 = f.w4 + (first - 1);
      for (int i = 0; i < count; ++i) y[i] = w4[i] * y[i];
    }
    if (f.update) return f.update->add(count, y, f.r + (first - 1), f.z + (first - 1));
    if (!f.z) return;
    const double* const z = f.z + (first - 1);
    double dot = f.dot;
    for (int i = 0; i < count; ++i) dot += z[i] * y[i];
    f.dot = dot;
  }
};

/// A^ with the incomplete factors in split form, for the fused operators of the iteration. D~ + lower A and
/// D~ + upper A are the factors L D~ and D~ U, so A = L D~ + D~ U + (centre of A - 2 D~), and with T = U^-1 X
///   A^ X = D~^-1 L^-1 A T = T + Z,   Z = (I + W4 lower A)^-1 (X + (W4 centre of A - 2) T):
/// one lower solve with the coefficients -W4 C1, -W4 C2, -W4 C3 of PCSPLIT takes the place of the product
/// with A and of the solve with L, the same operator to rounding, with four columns streamed in place of
/// eight. fill forms the start X + (W4 C4 - 2) T of a plane before the solve reaches it; done forms
/// Y = T + Z and its product with Z, or the residual update, once no later plane reads it.
struct SplitProduct {
  CVec X, T;
  RVec Y;
  const double* f;                     // W4 C4 - 2, from block 1
  const double* z;                     // the vector the result is multiplied with, from block 1
  double dot;                          // the sum of Z(n) Y(n) over the rows done so far, in block order
  UpdateNormAndDot* update = nullptr;  // with it: R := R + A Y and its sums, R from block 1 in r
  double* r = nullptr;

  static void fill(void* context, int first, int count) {
    const auto& p = *static_cast<SplitProduct*>(context);
    const int last = first + count - 1;
    const double* const x = walk(p.X, first, last);
    const double* const t = walk(p.T, first, last);
    const double* const f = p.f + (first - 1);
    double* const y = walk(p.Y, first, last);
    for (int i = 0; i < count; ++i) y[i] = x[i] + f[i] * t[i];
  }
  static void done(void* context, int first, int count) {
    auto& p = *static_cast<SplitProduct*>(context);
    const int last = first + count - 1;
    const double* const t = walk(p.T, first, last);
    double* const y = walk(p.Y, first, last);
    for (int i = 0; i < count; ++i) y[i] = t[i] + y[i];
    if (p.update) return p.update->add(count, y, p.r + (first - 1), p.z + (first - 1));
    const double* const z = p.z + (first - 1);
    double dot = p.dot;
    for (int i = 0; i < count; ++i) dot += z[i] * y[i];
    p.dot = dot;
  }
};

/// Y := A^ X; with Z, returns VDOT(N, Z, Y) of the result, the last pass over Y forming it (else 0). With
/// UPDATE (and Z), instead R := R + A Y and the sums of update_norm_and_dot(N, A, Y, R, Z) are formed in
/// UPDATE, in the same pass. With Z and the incomplete factors A^ is taken in split form.
double apply(int N, CVec X, RVec Y, const CVec* Z, UpdateNormAndDot* update = nullptr, RVec* R = nullptr,
             const PlaneHooks* make = nullptr) {
  const auto& G = GRID;
  const int IPREC = SOLVER.IPREC;
  const bool factors = IPREC == 3 || IPREC == 4;
  // X is made in one stretch unless the solve with U makes it plane by plane.
  if (make && make->fill && !factors && N > 0) make->fill(make->context, 1, N);
  if (IPREC == 1 || IPREC == 2) {
    ScaledProduct f{columns_of(SOLVER.PCOEF, grid_blocks()),
                    X,
                    Y,
                    IPREC == 2 ? walk(column(SOLVER.PCWORK, 4, N), 1, N) : nullptr,
                    Z ? walk(*Z, 1, N) : nullptr,
                    0.0,
                    update,
                    R ? walk(*R, 1, N) : nullptr};
    if (Z && N > 0) {
      // The product with Z, or the residual update with its sums, taken in the loop of the product.
      RowSums sums;
      sums.w4 = f.w4;
      sums.z = f.z;
      if (update) {
        sums.into = update->A == 0.0 ? RowSums::Into::Squares : RowSums::Into::Update;
        sums.r = f.r;
        sums.A = update->A;
        sums.HITEST = update->HITEST;
        sums.sum = update->sum;
        sums.dot = update->dot;
        sums.large = update->large;
      }
      matvec7_rows_into(f.ranges, G.NY, G.NZ, G.NX, f.a.C4, f.a.C5, f.a.C6, f.a.C3, f.a.C2, f.a.C7, f.a.C1, X,
                        Y, sums);
      if (!update) return sums.dot;
      update->sum = sums.sum;
      update->dot = sums.dot;
      update->large = sums.large;
      return 0.0;
    }
    // Without Z, the product in stretches of rows, each scaled (IPREC 2) while it is in cache.
    constexpr int STRETCH = 256;
    for (int first = 1; first <= N; first += STRETCH) {
      const int count = std::min(STRETCH, N - first + 1);
      ScaledProduct::fill(&f, first, count);
      ScaledProduct::done(&f, first, count);
    }
    return f.dot;
  }
  if (factors) {
    const RVec T = vec(SOLVER.OPTMP, N);
    const Columns w = columns_of(SOLVER.PCWORK, grid_blocks());
    usolve_from(G.NY, G.NZ, G.NX, w.C5, w.C6, w.C7, X, T, SOLVER.METHSL, make);  // T = U^-1 X
    if (Z && SOLVER.METHSL >= 1 && SOLVER.METHSL <= 3) {
      const auto& P = SOLVER.PCSPLIT;
      SplitProduct p{X, T, Y, P.ptr(1, 1), walk(*Z, 1, N), 0.0, update, R ? walk(*R, 1, N) : nullptr};
      const PlaneHooks hooks{&SplitProduct::fill, &SplitProduct::done, &p};
      lsolve_planes(G.NY, G.NZ, G.NX, column(P, 4, N), column(P, 3, N), column(P, 2, N), Y, SOLVER.METHSL,
                    hooks);
      return p.dot;
    }
    // Y = D~^-1 L^-1 A T, plane by plane: each plane's rows of the product are formed just before the
    // lower solve reaches the plane, and scaled (with their part of the product with Z, or of the update
    // of R) once the next plane has taken its terms from them, so the plane is streamed from memory once.
    ScaledProduct f{columns_of(SOLVER.PCOEF, grid_blocks()),
                    T,
                    Y,
                    walk(column(SOLVER.PCWORK, 4, N), 1, N),
                    Z ? walk(*Z, 1, N) : nullptr,
                    0.0,
                    update,
                    R ? walk(*R, 1, N) : nullptr};
    const PlaneHooks hooks{&ScaledProduct::fill, &ScaledProduct::done, &f};
    if (SOLVER.METHSL == 1)
      lsolve_planes_of(G.NY, G.NZ, G.NX, f.a.C3, f.a.C2, f.a.C1, w.C4, Y, hooks);
    else
      lsolve_planes(G.NY, G.NZ, G.NX, w.C3, w.C2, w.C1, Y, SOLVER.METHSL, hooks);
    return f.dot;
  }
  return Z ? VDOT(N, *Z, Y) : 0.0;
}

}  // namespace

void PREP(int N, int& IER) {
  auto& S = SOLVER;
  const auto& G = GRID;
  const CVec PRHS = vec(S.PRHS, N), A4 = column(S.PCOEF, 4, N);
  const RVec RHSW = vec(S.RHSW, N);
  const int IPREC = S.IPREC;

  if (IPREC == 1) {
    VCOPY(N, PRHS, RHSW);
    initial_iterate(N);
  } else if (IPREC == 2) {
    bool zero = false;
    for (int n = 1; n <= N; ++n) zero |= A4(n) == 0.0;
    if (zero) {
      IER = -4;
      ITER_ERROR(-4, "PREP  ");
      prep_note("PREP line 37");
      return;
    }
    const RVec W4 = column(S.PCWORK, 4, N);
    for (int n = 1; n <= N; ++n) {
      W4(n) = 1.0 / A4(n);
      RHSW(n) = W4(n) * PRHS(n);
    }
    initial_iterate(N);
  } else if (IPREC == 3 || IPREC == 4) {
    // The seven coefficient columns are all the factorisation reads or writes.
    for (int j = 1; j <= 7; ++j) std::copy_n(S.PCOEF.ptr(1, j), N, S.PCWORK.ptr(1, j));
    auto W = [&](int j) { return column(S.PCWORK, j, N); };
    int status = 0;
    PREC_FACTOR7(IPREC, S.METHSL, S.OMEGA, G.NY, G.NZ, G.NX, W(4), W(5), W(6), W(3), W(2), W(7), W(1),
                 status);
    if (status == 1) {
      IER = -4;
      ITER_ERROR(-4, "PREP  ");
      prep_note("PREP line 61");
      return;
    }
    if (status == 2) {
      IER = 3;
      ITER_ERROR(3, "PREP  ");
      prep_note("PREP line 67");
    }
    // The coefficients of A^ in split form (SplitProduct).
    {
      auto& P = S.PCSPLIT;
      const CVec W4 = W(4), C1 = column(S.PCOEF, 1, N), C2 = column(S.PCOEF, 2, N),
                 C3 = column(S.PCOEF, 3, N);
      for (int n = 1; n <= N; ++n) {
        P(n, 1) = W4(n) * A4(n) - 2.0;
        P(n, 2) = -(W4(n) * C1(n));
        P(n, 3) = -(W4(n) * C2(n));
        P(n, 4) = -(W4(n) * C3(n));
      }
    }
    // b^ = D~^-1 L^-1 b.
    VCOPY(N, PRHS, RHSW);
    factor_solve(Factor::L, RHSW);
    scale_by_inverse_pivots(N, RHSW);
    initial_iterate(N);
  }
}

void initial_iterate(int N) {
  auto& S = SOLVER;
  const CVec PRES = vec(BLOCKSTATE.PRES, N);
  const RVec SOLW = vec(S.SOLW, N);
  const int IPREC = S.IPREC;
  if (IPREC == 1 || IPREC == 2) VCOPY(N, PRES, SOLW);
  if (IPREC != 3 && IPREC != 4) return;
  // y = U x: the three subtractions in this order, each where its neighbour exists.
  const int NY = GRID.NY, NYNZ = GRID.NY * GRID.NZ;
  const CVec W5 = column(S.PCWORK, 5, N), W6 = column(S.PCWORK, 6, N), W7 = column(S.PCWORK, 7, N);
  VCOPY(N, PRES, SOLW);
  for (int n = 1; n <= N - 1; ++n) SOLW(n) = SOLW(n) - W5(n) * PRES(n + 1);
  for (int n = 1; n <= N - NY; ++n) SOLW(n) = SOLW(n) - W6(n) * PRES(n + NY);
  for (int n = 1; n <= N - NYNZ; ++n) SOLW(n) = SOLW(n) - W7(n) * PRES(n + NYNZ);
}

void PREC_APPLY(int N, CVec X, RVec Y) {
  apply(N, X, Y, nullptr);
}

double prec_apply_dot(int N, CVec X, RVec Y, CVec Z, const PlaneHooks* MAKE) {
  return apply(N, X, Y, &Z, nullptr, nullptr, MAKE);
}

double prec_apply_update(int N, CVec X, RVec W, double A, RVec R, CVec Z, double& DOT,
                         const PlaneHooks* MAKE) {
  const int IPREC = SOLVER.IPREC;
  if (IPREC < 1 || IPREC > 4 || N <= 0) {
    apply(N, X, W, nullptr, nullptr, nullptr, MAKE);
    return update_norm_and_dot(N, A, W, R, Z, DOT);
  }
  UpdateNormAndDot update(N, A);
  apply(N, X, W, &Z, &update, &R, MAKE);
  DOT = update.dot;
  return update.norm(N, R);
}

void PREC_APPLY_T(int N, CVec X, RVec Y) {
  const int IPREC = SOLVER.IPREC;
  const RVec T = vec(SOLVER.OPTMP, N);
  if (IPREC == 1) {
    transposed_product(X, Y);
  } else if (IPREC == 2) {
    VCOPY(N, X, T);
    scale_by_inverse_pivots(N, T);
    transposed_product(T, Y);
  } else if (IPREC == 3 || IPREC == 4) {
    VCOPY(N, X, T);
    scale_by_inverse_pivots(N, T);
    factor_solve(Factor::L_T, T);
    transposed_product(T, Y);
    factor_solve(Factor::U_T, Y);
  }
}

void SOLVE_BACKTRANS(int N) {
  const int IPREC = SOLVER.IPREC;
  if (IPREC >= 5) return;
  const RVec PRES = vec(BLOCKSTATE.PRES, N);
  VCOPY(N, vec(SOLVER.SOLW, N), PRES);
  if (IPREC == 3 || IPREC == 4) factor_solve(Factor::U, PRES);
}

}  // namespace mrx
