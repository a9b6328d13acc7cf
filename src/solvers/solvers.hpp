#pragma once
// Linear solvers of the pressure equation.
// The routines of this folder that other folders call.

namespace mrx {

/// Compressed-row pattern of the grid-type-50 pressure matrix.
void CSR_SETUP_G50();
/// Solves the pressure equation of the block grids by the method IPRESS; PRES new, DPRES the change,
/// both in the cell order of the grid; PCOEF is used as working storage.
void PRES_SOLVE_CART();
/// Permutes PRES of grid type 50 from the solver order (y fastest, then z, then x) to the cell order
/// (x fastest, then y, then z).
void PRES_REORDER_G50();
/// Compressed-row solve of grid type 50.
void PRES_SOLVE_G50();
/// Pressure solve of grid types 20 and 30.
void PRES_SOLVE_UG();
/// The iterative package on the seven-diagonal system of PCOEF and PRHS, N rows, from the initial guess
/// PRES into PRES; METHOD 1 BCG, 2 BCGS, 3 ORTHOMIN, 99 no solve.
void ITER_SOLVE(int N, int METHOD);
/// At the end of the run, one line on the console and "TEST.ECH" naming the iterative solves that ended
/// at the iteration limit, by a breakdown or by stagnation; nothing when there were none.
void write_iter_failure_counts();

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
