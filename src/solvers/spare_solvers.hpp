#pragma once
// Solver routines that no step of the run calls: the restarted GMRES of triplet-stored systems and its
// products, the transposed compressed-row product, the uniform pseudo-random vector, the time stamp,
// the preparation of the unstructured pressure equation for an algebraic-multigrid solver, and point
// Gauss-Seidel on that equation. Indices count from 1; arrays are passed as pointers to entry 1.
#include <string>
#include <vector>

#include "core/array.hpp"

namespace mrx {

/// Restarted GMRES without preconditioning on the N x N triplet system IA, JA, A (entries in any order,
/// duplicates adding up): X the initial guess in, the last update out; at most ITR_MAX cycles of MR inner
/// steps, ended when the residual estimate is at most TOL_ABS and at most TOL_REL times that of the first
/// cycle. Progress lines on the console. N < MR or MR < 1, or a residual that is not finite, stops the run.
void MGMRES_ST(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, double* X, const double* RHS,
               int ITR_MAX, int MR, double TOL_ABS, double TOL_REL);
/// W = A X for triplets; W a separate vector of N entries.
void AMULT_ST(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, const double* X, double* W);
/// W = A^T X for triplets.
void ATRANS_MULT_ST(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, const double* X,
                    double* W);
/// W = A^T X for compressed rows (columns distinct within a row); NZ_NUM is not used.
void ATRANS_MULT_CR(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, const double* X,
                    double* W);
/// R(1..N) := uniform values in (0, 1) of the minimal standard generator; SEED advanced. SEED = 0 stops.
void R8VEC_UNIFORM_01(int N, int& SEED, double* R);

/// A local date and time of the clock.
struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
};
/// The time-stamp line of that time: day, month name, year, the hour on the twelve-hour dial, minutes,
/// seconds, milliseconds, and AM, PM or Noon.
std::string timestamp_line(const LocalTime& t);
/// Writes the time-stamp line of the current local time on the console.
void PRINT_TIMESTAMP();

/// Compressed rows of the unstructured pressure matrix from PCOEF and the vertex lists NBRV: row i at
/// IAA(i) .. IAA(i+1)-1, entries in list order; IAA(NOV+1) = nnz + 1.
void AMG_CSR_BUILD(double* AA, int* IAA, int* JAA, int nnz);
/// The system SAMG_DRIVER prepares: the rows of AMG_CSR_BUILD each divided by its first stored entry, the
/// right-hand side PRHS divided alike, and the start vector 0.
struct SamgSystem {
  std::vector<double> uu, ff, AA;
  std::vector<int> IAA, JAA;
};
/// Builds that system for the order n (nnz the sum of NNBRV over the NB vertices). A failed request
/// writes its line, waits for a line from the operator and stops.
void samg_system(int n, SamgSystem& s);
/// Working copies of the parameter records (first ECHALL call), the "SAMG  " line at LEVEL 2 or more,
/// the scaled system; returns IPARM(1) = NITLIN, RPARM(1) = RELRES, RPARM(2..4) = 0, and the final echo
/// at LEVEL 3 or more. No solver is called: SOLW, RHSW, WKSP and NWKSP are not used.
void SAMG_DRIVER(int n, double* SOLW, const double* RHSW, double* WKSP, int NWKSP, Array<int, 1>& IPARM,
                 Array<double, 1>& RPARM, int& IER);
/// The multigrid path for a system of order n: the parameter records as the iterative package fills
/// them, SAMG_DRIVER, then SOLVE_BACKTRANS of the SOLW the package left.
void AMG_SOLVE(int n);

/// Point Gauss-Seidel on the unstructured pressure equation into PRES(1..NOV), from PRES = 0, until no
/// pressure changes by more than 1E-9 (single) in a sweep. At most 10,000 sweeps; that cap or a change
/// that is not finite writes one line on the console and is counted in SOLVER.gauss_seidel_unsettled.
void GAUSS_SEIDEL_UG();

}  // namespace mrx
