#pragma once
// The iterative package of the seven-diagonal pressure system PCOEF x = PRHS (columns 1 x-, 2 z-, 3 y-,
// 4 centre, 5 y+, 6 z+, 7 x+; blocks numbered y fastest, then z, then x). Every method solves the
// transformed system A^ y = b^ that the preconditioner IPREC chooses:
//   IPREC 1: A^ = A,                 b^ = b,                y = x;
//   IPREC 2: A^ = D^-1 A,            b^ = D^-1 b,           y = x          (D the diagonal of A);
//   IPREC 3, 4: A^ = D~^-1 L^-1 A U^-1, b^ = D~^-1 L^-1 b,  y = U x        (A ~ L D~ U incomplete).
// PREP builds b^ in RHSW and y in SOLW, PREC_APPLY applies A^, SOLVE_BACKTRANS returns y to PRES. The
// routines pass a status IER: negative fatal for the solve, positive a warning.
#include "core/array.hpp"

namespace mrx {

/// N consecutive reals of a package vector, of a workspace slice or of a column of PCOEF or PCWORK,
/// numbered from 1. Element i is storage element off + i; a shifted view lets a caller hand on a
/// coefficient column from one block before or after a line without forming a pointer outside it.
/// With MRX_BOUNDS_CHECK every element touched is checked against the storage 1..n.
template <class T>
struct VecRef {
  T* p = nullptr;  ///< storage element 1
  int n = 0;       ///< storage elements 1..n exist
  int off = 0;

  T& operator()(int i) const {
#ifdef MRX_BOUNDS_CHECK
    if (off + i < 1 || off + i > n) array_index_fault(1, off + i, n);
#endif
    return p[off + i - 1];
  }
  /// The view whose element i is this view's element k + i.
  VecRef shifted(int k) const {
    return {p, n, off + k};
  }
  operator VecRef<const T>() const {
    return {p, n, off};
  }
};
using RVec = VecRef<double>;
using CVec = VecRef<const double>;

/// The address of element a of a view whose elements a..b a loop walks through it; both ends are checked
/// with MRX_BOUNDS_CHECK, so the walk is checked as an element-by-element one would be.
template <class T>
T* walk(const VecRef<T>& v, int a, int b) {
  if (a > b) return v.p;
  (void)v(b);
  return &v(a);
}

/// The first n entries of a vector.
inline RVec vec(Array<double, 1>& a, int n) {
  return {a.data(), n};
}
inline CVec vec(const Array<double, 1>& a, int n) {
  return {a.data(), n};
}
/// Rows 1..n of column j of a matrix stored by columns.
inline RVec column(Array<double, 2>& a, int j, int n) {
  return {a.ptr(1, j), n};
}
inline CVec column(const Array<double, 2>& a, int j, int n) {
  return {a.ptr(1, j), n};
}

// Parameters, checks and reports.
/// The defaults of the records: ITMAX 100, LEVEL 0, NOUT 6, IDGTS 0, NS1 5, NS2 1000000; ZETA 1.0E-6
/// in single precision, TIMIT, DIGIT1, DIGIT2 0.
void SOLVER_DEFAULTS(Array<int, 1>& IPARM, Array<double, 1>& RPARM);
/// The records of a solve: cleared, the defaults, then the deck's ITMAX, LEVLIT, IDGTS, NS1, NS2 and ZETAIT
/// (the output unit keeps its default).
void fill_solver_records(Array<int, 1>& IPARM, Array<double, 1>& RPARM);
/// ICALL 1: the working copies of a solve from the records, the floor 500 SRELPR on ZETA (IER 2) and
/// the initial echo at LEVEL 3 or more; any other ICALL: the final echo at LEVEL 3 or more.
void ECHALL(const Array<int, 1>& IPARM, const Array<double, 1>& RPARM, int ICALL, int& IER);
/// The message of IER under the six-character routine name, on the console, as LEVEL allows.
void ITER_ERROR(int IER, const char* NAME);
/// The line of one stopping test (a header before the first), and the iterate Y at LEVEL 5 or more.
void ITER_REPORT(int N, CVec Y);
/// The stagnation test of ORTHOMIN over the last NDIM_A20 values of RELRES; IER -3 when it stagnates.
void CKCONV(int& IER);

/// The outcome of the stopping test at the head of an iteration.
enum class StopTest { Go, Converged, Limit, Breakdown };
/// The stopping test of every method: RELRES := RNORM / RHSNORM, the report at LEVEL 2 or more, then a
/// breakdown (IER -2 under the routine's name) when RELRES is not a finite number, converged when
/// ZETA > RELRES; otherwise at NITLIN >= ITMAX_W the limit: IER 1 under the routine's name and
/// ZETA := RELRES. A solve writes one message of its limit: the first pass of a solve that goes on says
/// so ("THE SOLVE GOES ON, TO AT MOST <n> ITERATIONS IN ALL"), and the end of its budget says nothing. Keeps
/// the first RELRES of the solve (start_relres) and the smallest one with its NITLIN (best_relres,
/// best_iteration).
StopTest stopping_test(int N, CVec Y, double RNORM, const char* NAME, int& IER);
/// How a solve goes on after a pass that ended unconverged, with Y its last iterate.
enum class GoesOn {
  Ends,        ///< the solve ends there
  FromLast,    ///< a further pass from Y
  FromBetter,  ///< a further pass from the better of Y and the pass's kept iterate of smallest RELRES
  FirstPass,   ///< the first pass itself goes on beyond ITMAX, to the budget
};
/// Whether and how a solve goes on after a pass that ended unconverged (its iteration limit, a breakdown,
/// stagnation), `iterations` of its budget of carry_on_factor x ITMAX taken: never with carry_on_factor 1
/// or the budget spent; from the better of the last and the kept iterate when a later iterate than the
/// pass's start had the smallest RELRES (best_iteration); from the last iterate Y when its residual is no
/// larger than the start's. Otherwise a further pass would start where the pass started and take the same
/// iterations again: the solve ends, but for the first pass at its limit (`first_pass_limit`), which goes on
/// itself and takes the iterations such a pass would take without taking those behind it again. The
/// residual of Y is formed in kept_iterate, which a pass whose start is its best has not used (a solve
/// without it ends).
GoesOn solve_goes_on(int N, CVec Y, long iterations, bool first_pass_limit);
/// |b^ - A^ Y| / RHSNORM, formed in W (N entries, distinct from Y); not a finite number when Y is not
/// finite.
double iterate_relres(int N, CVec Y, RVec W);

// Vector kernels on N entries; N of 0 or less does nothing (and a function returns 0).
/// Euclidean norm with scaling, in one pass.
double VNORM2(int N, CVec X);
/// Sum of X(i) Y(i).
double VDOT(int N, CVec X, CVec Y);
/// Y := Y + A X; nothing when A = 0.
void VAXPY(int N, double A, CVec X, RVec Y);
/// Y := X.
void VCOPY(int N, CVec X, RVec Y);
/// Y := Y + X.
void VADD(int N, RVec Y, CVec X);
/// Y := X - Y.
void VSUB(int N, CVec X, RVec Y);
/// Y := A Y + X.
void VSCALADD(int N, double A, CVec X, RVec Y);
/// V := A.
void VFILL(int N, RVec V, double A);
/// Z := A X + W.
void VAXPZ(int N, RVec Z, CVec W, double A, CVec X);
/// Y := (Y B + Z) B + W.
void VTRIAD(int N, RVec Y, CVec W, CVec Z, double B);
/// VNORM2(N, X), returned, and VDOT(N, Z, X) in DOT, from one pass over the two vectors when no entry
/// needs VNORM2's scaling (each sum taken in its own order, so both are the values of the two routines).
double norm_and_dot(int N, CVec X, CVec Z, double& DOT);
/// VAXPY(N, A, W, X), then norm_and_dot(N, X, Z, DOT), in the same pass.
double update_norm_and_dot(int N, double A, CVec W, RVec X, CVec Z, double& DOT);
/// update_norm_and_dot(N, A, W, X, Z, DOT) taken stretch by stretch of X, in order: add() updates the m
/// entries from x and adds to the sums, norm() and dot then hold what update_norm_and_dot returns.
struct UpdateNormAndDot {
  UpdateNormAndDot(int N, double A);
  void add(int m, const double* w, double* x, const double* z);
  double norm(int N, CVec X) const;
  double A, HITEST;
  double sum = 0.0, dot = 0.0;
  bool large = false;
};
/// Y := Y + sum over j = 1..M of A(j) times column j of P, column j starting at (j-1) STRIDE + 1.
void VCOMBINE(int N, RVec Y, int M, int STRIDE, CVec A, CVec P);

// The seven-diagonal matrix: C4 centre, C5 y+, C6 z+, C3 y-, C2 z-, C7 x+, C1 x-; N = NX NY NZ.
/// Y := A X (Y distinct from X).
void MATVEC7(int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6, CVec C3, CVec C2, CVec C7, CVec C1, CVec X,
             RVec Y);
/// The ranges of rows of MATVEC7 (at most seven, in increasing order) over each of which the set of terms
/// a row has is fixed: TERMS holds one bit per neighbour (y-, z-, x-, y+, z+, x+) whose term the rows take.
struct ProductRanges {
  int count = 0;
  int first[7] = {}, last[7] = {};
  unsigned terms[7] = {};
};
ProductRanges matvec7_ranges(int NY, int NZ, int NX);
/// What the rows of a product are taken into as they are formed (matvec7_rows_into). Each row y(n), first
/// scaled by w4(n) when w4 is set, is added as z(n) y(n) to dot (Dot); or R(n) := R(n) + A y(n) (Update)
/// or R(n) as it is (Squares), then R(n)^2 is added to sum and z(n) R(n) to dot, and large is set by an
/// R(n) at or above HITEST or not a number: the sums of UpdateNormAndDot::add. Every sum runs in block
/// order; the pointers start at block 1.
struct RowSums {
  enum class Into { Dot, Update, Squares } into = Into::Dot;
  const double* w4 = nullptr;
  const double* z = nullptr;
  double* r = nullptr;
  double A = 0.0, HITEST = 0.0;
  double dot = 0.0, sum = 0.0;
  bool large = false;
};
/// Y := A X (MATVEC7), each row taken into SUMS as it is formed.
void matvec7_rows_into(const ProductRanges& RANGES, int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6,
                       CVec C3, CVec C2, CVec C7, CVec C1, CVec X, RVec Y, RowSums& SUMS);
/// Rows LO..HI of MATVEC7 (the other rows of Y untouched), RANGES those of matvec7_ranges for the grid.
void matvec7_rows(const ProductRanges& RANGES, int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6, CVec C3,
                  CVec C2, CVec C7, CVec C1, CVec X, RVec Y, int LO, int HI);
/// Y := A^T X (Y distinct from X).
void MATVEC7_T(int NY, int NZ, int NX, CVec C4, CVec C5, CVec C6, CVec C3, CVec C2, CVec C7, CVec C1, CVec X,
               RVec Y);

// The preconditioner.
/// RHSW := b^, SOLW := the initial y, PCWORK := the inverse diagonal (IPREC 2) or the factors (3, 4);
/// IER -4 on a zero diagonal or pivot, 3 on a negative pivot.
void PREP(int N, int& IER);
/// The incomplete factorisation in place in the PCWORK columns (centre, y+, z+, y-, z-, x+, x-) in the
/// order METHSL; STATUS 0 success, 1 a zero pivot, 2 a negative pivot.
void PREC_FACTOR7(int IPREC, int METHSL, double OMEGA, int NY, int NZ, int NX, RVec W4, RVec W5, RVec W6,
                  RVec W3, RVec W2, RVec W7, RVec W1, int& STATUS);
/// V := L^-1 V.
void PREC_LSOLVE(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL);
/// What a solve does with V besides its own terms: `fill` writes plane i of V before the solve first
/// reads it, `done` takes finished blocks once no later term reads them, a plane or a line at a time, in
/// the order of the solve with no block left out. Both get the first block and the count.
struct PlaneHooks {
  void (*fill)(void* context, int first, int count) = nullptr;
  void (*done)(void* context, int first, int count) = nullptr;
  void* context = nullptr;
};
/// PREC_LSOLVE, with plane i of V written by HOOKS.fill just before the solve first reads it and handed
/// to HOOKS.done once no later term reads it, the planes in increasing order.
void lsolve_planes(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL,
                   const PlaneHooks& HOOKS);
/// lsolve_planes in the natural order of METHSL 1, each coefficient of L formed from the matrix columns
/// C3, C2, C1 and the inverse pivots W4 as the factorisation forms it (-C3(n) W4(n-1) and so on), so the
/// stored factor columns are not read.
void lsolve_planes_of(int NY, int NZ, int NX, CVec C3, CVec C2, CVec C1, CVec W4, RVec V,
                      const PlaneHooks& HOOKS);
/// V := U^-1 V.
void PREC_USOLVE(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, RVec V, int METHSL);
/// V := U^-1 X, as VCOPY(N, X, V) then PREC_USOLVE, with the copy made as the solve goes (V distinct
/// from X). With MAKE, plane i of X is first written by MAKE->fill, just before the solve reads it.
void usolve_from(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, CVec X, RVec V, int METHSL,
                 const PlaneHooks* MAKE = nullptr);
/// V := L^-T V.
void PREC_LSOLVE_T(int NY, int NZ, int NX, CVec W3, CVec W2, CVec W1, RVec V, int METHSL);
/// V := U^-T V.
void PREC_USOLVE_T(int NY, int NZ, int NX, CVec W5, CVec W6, CVec W7, RVec V, int METHSL);
/// The recurrence along the M blocks of a line: with D1 = D2 = 1, Y(i) := L(i) Y(i-1) + Y(i) for
/// i = 2..M; with D1 = D2 = -1, Y(i) := L(i) Y(i+1) + Y(i) for i = M-1 down to 1; else nothing.
void LINE_RECUR_SWEEP(int M, CVec L, int D1, RVec Y, int D2);
/// Y := A^ X (Y distinct from X).
void PREC_APPLY(int N, CVec X, RVec Y);
/// PREC_APPLY(N, X, Y), returning VDOT(N, Z, Y) of the result, formed in the last pass over Y; with the
/// incomplete factors (METHSL 1 to 3) A^ is taken in split form, the same operator to rounding. With MAKE,
/// X is first written by MAKE->fill in stretches of blocks (plane by plane with the incomplete factors,
/// as the solve with U reaches each plane).
double prec_apply_dot(int N, CVec X, RVec Y, CVec Z, const PlaneHooks* MAKE = nullptr);
/// PREC_APPLY(N, X, W), then update_norm_and_dot(N, A, W, R, Z, DOT), returned; the update is made
/// stretch by stretch (plane by plane with the incomplete factors) as W is finished. A^ as in
/// prec_apply_dot.
/// MAKE as for prec_apply_dot.
double prec_apply_update(int N, CVec X, RVec W, double A, RVec R, CVec Z, double& DOT,
                         const PlaneHooks* MAKE = nullptr);
/// Y := A^T^ X (Y distinct from X).
void PREC_APPLY_T(int N, CVec X, RVec Y);

// The methods on A^ y = b^: Y the initial guess in and the iterate out, B the right-hand side.
void BCG(int N, RVec Y, CVec B, RVec WKSP, int& NWKSP, Array<int, 1>& IPARM, Array<double, 1>& RPARM,
         int& IER);
void BCGS(int N, RVec Y, CVec B, RVec WKSP, int& NWKSP, Array<int, 1>& IPARM, Array<double, 1>& RPARM,
          int& IER);
void OMIN(int N, RVec Y, CVec B, RVec WKSP, int& NWKSP, Array<int, 1>& IPARM, Array<double, 1>& RPARM,
          int& IER);
/// Biconjugate gradients: R residual, P direction, Q its image, RT and PT the shadow residual and
/// direction.
void ITBCG(int N, RVec Y, CVec B, RVec R, RVec P, RVec Q, RVec RT, RVec PT, int& IER);
/// Conjugate gradients squared: R residual, P direction, W, U, Q work, RT the fixed shadow residual.
void ITBCGS(int N, RVec Y, CVec B, RVec R, RVec P, RVec W, RVec U, RVec Q, RVec RT, int& IER);
/// ORTHOMIN(NS1) restarted every NS2 iterations: R residual, Q the new image, P and AP NS1 columns of
/// directions and their images, APN their squared norms, ALPHA the coefficients.
void ITOMIN(int N, RVec Y, CVec B, RVec R, RVec Q, RVec P, RVec AP, RVec APN, RVec ALPHA, int& IER);
/// DIGIT1 from RELRES, DIGIT2 from the residual b^ - A^ y recomputed in W.
void ACCURACY_DIGITS(int N, CVec Y, CVec B, RVec W, double& DIGIT1, double& DIGIT2);
/// PRES := SOLW, then x = U^-1 y for IPREC 3 and 4; nothing for IPREC 5 or more.
void SOLVE_BACKTRANS(int N);
/// SOLW := the initial y of PRES (the step of PREP): PRES for IPREC 1 and 2, U PRES for 3 and 4 with the
/// factors in PCWORK; nothing for any other IPREC.
void initial_iterate(int N);

}  // namespace mrx
