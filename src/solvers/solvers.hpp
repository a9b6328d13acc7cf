#pragma once
// Linear solvers of the pressure equation.
// The routines of this folder that other folders call.

namespace mrx {

/// Compressed-row set-up of the grid-type-50 pressure matrix, once at start-up: NNZ from the neighbour
/// table INBR, ALLOC_CSR_SOLVER, CSR_PATTERN_G50, and the level-0 factor pattern by ILUK_SYMBOLIC.
void CSR_SETUP_G50();
/// Allocates, once, the compressed-row matrix, its factors and the BiCGSTAB vectors of SOLVER from NNZ and
/// NB: column and value slots 3 NNZ per factor pattern, 2 NNZ per factor's values.
void ALLOC_CSR_SOLVER();
/// Rows of the grid-type-50 matrix from INBR: z-, y-, x- neighbour, the block, x+, y+, z+ (those that
/// exist), ascending; IACSR(NB+1) = NNZ+1, NOV = NB, NNZPAT = NNZ.
void CSR_PATTERN_G50();
/// Rows of the grid-type-20/30 matrix: row i is NBRV(i, 1..NNBRV(i)); IACSR(NOV+1) = NNZ+1, NNZPAT = NNZ.
void CSR_PATTERN_UG();

/// Fill levels the ILU(k) factorisation supports: 0 .. iluk_max_level.
inline constexpr int iluk_max_level = 10;
inline constexpr int iluk_level_slots = iluk_max_level + 1;
/// A compressed-row pattern of n rows: row i at ja[ia(i)-1 .. ia(i+1)-2], the pointers counted from 1.
struct IlukPattern {
  int n;
  const int* ia;
  const int* ja;
};
/// The factor patterns the symbolic phase writes (pointers counted from 1 like the matrix's). With caps
/// set (0 or more), lcol and ucol hold at most lcap and ucap entries: a row that would pass them is not
/// written, the phase ends there and sets *full to that row (0 when all fit).
struct IlukFactorPattern {
  int* lrow;
  int* lcol;
  int* urow;
  int* ucol;
  long lcap = -1;
  long ucap = -1;
  int* full = nullptr;
};
/// Symbolic work space: lev, up, low of n entries each, cnt of iluk_level_slots entries per row.
struct IlukWork {
  int* lev;
  int* cnt;
  int* up;
  int* low;
};
/// The ILU(k) symbolic phase: L rows in the order the fill walk reaches their columns (ascending for
/// ascending matrix rows), U rows 2..n-1 sorted ascending, U row 1 in matrix order, U row n empty. A level
/// above iluk_max_level is lowered in the caller's variable; returns whether it was. Leaves every lev at 99.
bool iluk_symbolic_phase(const IlukPattern& m, const IlukFactorPattern& f, int& level, const IlukWork& w);
/// The factors of the numeric phase: the patterns of the symbolic phase, L and U values negated, inverted
/// pivots (pointers counted from 1 like the matrix's).
struct IlukFactors {
  const int* lrow;
  const int* lcol;
  const int* urow;
  const int* ucol;
  double* lval;
  double* uval;
  double* dinv;
};
/// The ILU(k) numeric phase of the matrix values a on the factor patterns; work is a dense row of n
/// entries. Each multiplier is rounded to single precision unless single_multipliers is false. No pivot
/// is tested here.
void iluk_numeric_phase(const IlukPattern& m, const double* a, const IlukFactors& f, double* work,
                        bool single_multipliers = true);
/// X = U^-1 L^-1 B for the factors of the numeric phase; X and B are different arrays, B is not changed.
void ILUK_SOLVE(int N, const double* LVAL, const int* LCOL, const int* LROW, const double* UVAL,
                const int* UCOL, const int* UROW, const double* DINV, double* X, const double* B);
/// The symbolic phase on IACSR, JACSR of NB rows into ILROW, ILCOL, IUROW, IUCOL, with work space
/// obtained for the call; LEVEL above 10 becomes 10. First sizes ILCOL, ILVAL, IUCOL, IUVAL, ILVAL_ALT and
/// IUVAL_ALT to the fill of level 1 (or of LEVEL when higher), counted on the pattern.
void ILUK_SYMBOLIC(int& LEVEL);
/// The symbolic phase with every array passed; CNT holds iluk_level_slots entries per row. LOWERED is 1
/// when LEVEL was lowered to 10, 0 otherwise.
void ILUK_SYMBOLIC2(int N, const int* JA, const int* IA, int* LCOL, int* LROW, int* UCOL, int* UROW,
                    int& LEVEL, int* LEV, int* CNT, int* UP, int* LOW, int& LOWERED);
/// Solves the pressure equation of the block grids by the method IPRESS; PRES new, DPRES the change,
/// both in the cell order of the grid; PCOEF is used as working storage.
void PRES_SOLVE_CART();
/// Permutes PRES of grid type 50 from the solver order (y fastest, then z, then x) to the cell order
/// (x fastest, then y, then z).
void PRES_REORDER_G50();
/// Compressed-row pressure solve of grid type 50 (IPRESS 1): packs PCOEF (rows in the cell order of INBR)
/// into ACSR in the column order of CSR_PATTERN_G50, solves by BICGSTAB_ILUK at fill level 1 into PRES
/// and leaves new minus old pressures in DPRES. A non-finite pressure stops the run.
void PRES_SOLVE_G50();
/// The same for grid types 20 and 30: row i of PCOEF holds the coefficients of NBRV(i, 1..NNBRV(i)).
void PRES_SOLVE_UG();
/// Left-preconditioned BiCGSTAB with ILU(LEVEL) on the NOV rows of A, IA, JA (indices from 1) with the
/// right-hand side B; X receives the solution (its value on entry is not read). LEVEL above 10 is lowered
/// in the caller's variable. The factor pattern is rebuilt only when NNZPAT or the level changed. Ends when
/// the preconditioned residual norm falls to 1E-10 of the initial unpreconditioned one, or after 1000
/// iterations (counted in SOLVER.bicgstab_unconverged). A breakdown writes " WRONG DIRECTION - end job "
/// and stops; a zero or non-finite pivot, rho, (r_hat,v), omega or residual norm stops with an error block.
void BICGSTAB_ILUK(const double* A, const int* IA, const int* JA, const double* B, double* X, int& LEVEL);
/// Vector kernels of BICGSTAB_ILUK on N entries: dot product summed in double; y = a; y = x;
/// y = a x + z; y = A x on compressed rows; the Euclidean norm with a single-precision running sum.
double ILUK_DOT(int N, const double* x, const double* y);
void ILUK_FILL(int N, double* y, double a);
void ILUK_COPY(int N, const double* x, double* y);
void ILUK_AXPY(int N, double* y, const double* z, double a, const double* x);
void ILUK_MATVEC(int N, const double* A, const int* IA, const int* JA, const double* x, double* y);
float ILUK_NORM2(int N, const double* x);
/// The numeric phase with every array passed: AVAL, JA, IA the matrix; the factors of the symbolic phase;
/// WORK a row of N entries. The fifth, thirteenth and fifteenth to eighteenth arguments are not read;
/// IERR is set to 0.
void ILUK_NUMERIC(int N, const double* AVAL, const int* JA, const int* IA, int NNZ, double* LVAL,
                  const int* LCOL, const int* LROW, double* UVAL, const int* UCOL, const int* UROW,
                  double* DINV, int unused13, double* WORK, int unused15, int unused16, int unused17,
                  int unused18, int& IERR);
/// The iterative package on the seven-diagonal system of PCOEF and PRHS, N rows, from the initial guess
/// PRES into PRES; METHOD 1 BCG, 2 BCGS, 3 ORTHOMIN, 99 no solve. A solve whose ITMAX iterations end
/// without convergence is carried on to SOLVER.carry_on_factor times ITMAX iterations in all; PRES then
/// holds a finite iterate whose residual is no larger than that of the initial guess, and SOLVER.last_ier
/// tells whether it converged.
void ITER_SOLVE(int N, int METHOD);
/// At the end of the run, one line on the console and "TEST.ECH" naming the iterative solves whose ITMAX
/// iterations ended at the limit, by a breakdown or by stagnation, followed (when solves are carried on)
/// by one line naming how many of them converged on carrying on and how many did not; and one naming the
/// compressed-row solves that missed their targets; nothing for either when there were none.
void write_iter_failure_counts();
/// The name of a method code of the iterative package: BCG (1), BCGS (2), OMIN (3), NONE otherwise.
const char* iter_method_name(int METHOD);

/// Restarted GMRES, left-preconditioned by ILU(0), on the N x N compressed-row system of IA, JA, A (indices
/// from 1, every row holding its diagonal): X the initial guess in, the last update out; RHS unchanged; at
/// most ITR_MAX restart cycles of at most MR inner steps, ended when the preconditioned residual estimate is
/// at most TOL_ABS and at most TOL_REL times that of the first cycle. JA and A come back sorted by column
/// within each row. Progress lines go to the console; SOLVER.gmres_iterations receives the inner steps and
/// a solve that misses its tolerances is counted in SOLVER.gmres_unconverged. N < 1 returns at once; MR < 1,
/// a row without its diagonal, a zero pivot or a residual that is not finite stops the run. The work
/// storage is kept in SOLVER and grown with N, NZ_NUM and MR.
void PMGMRES_ILU_CR(int N, int NZ_NUM, const int* IA, int* JA, double* A, double* X, const double* RHS,
                    int ITR_MAX, int MR, double TOL_ABS, double TOL_REL);

/// Right-preconditioned BiCGSTAB in double precision on the NB rows of ACSR, IACSR, JACSR, with factors of
/// its own (ILVAL_ALT, IUVAL_ALT, ILUDINV_ALT) on the factor pattern of ILUK_SYMBOLIC: x from b, x on entry
/// not read. Sets ITMAX_W to 1000 and writes one "ITMAX" line on the console; ends when |s| < ZETA, when
/// |r|/|r0| <= ZETA or after 999 iterations; a zero initial residual, rho or (r_hat,v) returns the last
/// iterate; SOLVER.bicgstab_alt_iterations receives the iterations begun. A breakdown writes
/// " WRONG DIRECTION! - end job " and stops. Obtains its vectors per call.
void BICGSTAB_CSR_ALT(const double* b, double* x);
/// Its kernels: the factorisation of the matrix values a into the _ALT factors; z = M^-1 r; y = A x; and
/// the vector kernels on n entries (the output may be an input).
void BCGU_ILU_FACTOR(const double* a);
void BCGU_ILU_SOLVE(const double* r, double* z);
void BCGU_MATVEC(const double* a, const double* x, double* y);
double BCGU_NORM2(const double* x, int n);
void BCGU_DOT(int n, const double* x, const double* y, double& d);
void BCGU_SCALE(int n, const double* x, double a, double* y);
void BCGU_ADD(int n, const double* x, const double* y, double* z);
void BCGU_SUB(int n, const double* x, const double* y, double* z);

/// Tridiagonal system of N rows by elimination without pivoting. A is stored by columns with leading
/// dimension LDA: A(i,1) multiplies variable i-1, A(i,2) variable i, A(i,3) variable i+1. X receives
/// the solution of A X = B; A and B are not changed. The work vector is BLOCKSTATE.BWORK1 (N <= NBM).
/// A zero or non-finite pivot stops the run.
void TRIDIAG_SOLVE(const double* A, double* X, const double* B, int N, int LDA);
/// Banded system of N rows and band width IBW = 2m+1 by LU elimination without pivoting. A is stored by
/// columns with leading dimension LDA, the coefficient of variable i+d of row i in column m+1+d. With
/// FLAG = 1 the band is factored in place (unit lower factor below the diagonal, upper factor on and
/// above it) and FLAG becomes 0; otherwise A already holds the factors. X receives the solution of
/// A X = B; B is not changed. A zero or non-finite pivot stops the run.
void BAND_LU_SOLVE(double* A, double* X, const double* B, int& FLAG, int N, int LDA, int IBW);

}  // namespace mrx
