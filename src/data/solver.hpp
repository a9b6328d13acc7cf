#pragma once
// SOLVER: linear-solver settings and the pressure system.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct SolverGroup {
  // Pressure system.
  // Cartesian PCOEF columns: 1 x-, 2 z-, 3 y-, 4 centre, 5 y+, 6 z+, 7 x+.
  int IPRESS = 0;      ///< pressure solution method ("IPRESS"): 1 tridiagonal, 2 banded, 3-6 iterative, deck
  int IPREC = 0;       ///< preconditioner of the iterative package ("IPREC", 1 to 4), deck reader
  int METHSL = 0;      ///< method option of the iterative package ("METHSL"), deck reader
  double OMEGA = 0;    ///< relaxation factor ("OMEGA"), deck reader
  int ITMAX = 0;       ///< iteration limit ("ITMAX"), deck reader
  int LEVLIT = 0;      ///< print level of the package ("LEVLIT"), deck reader
  int IDGTS = 0;       ///< accuracy-digits report option ("IDGTS"), deck reader
  int NS1 = 0;         ///< old directions kept by ORTHOMIN ("NS1"), deck reader
  int NS2 = 0;         ///< restart interval of ORTHOMIN ("NS2"), deck reader
  double ZETAIT = 0;   ///< stopping tolerance ("ZETAIT"), deck reader
  double SRELPR = 0;   ///< relative machine precision, 2^-52 ("SRELPR"), deck reader
  int ITMAX_W = 0;     ///< working iteration limit, solver drivers
  int LEVEL = 0;       ///< working output level from LEVLIT, solver drivers
  int NOUT = 0;        ///< working output unit (6), solver drivers
  int IDGTS_W = 0;     ///< working digits option, solver drivers
  int NS1_W = 0;       ///< working copy of NS1, solver drivers
  int NS2_W = 0;       ///< working copy of NS2, solver drivers
  double ZETA = 0;     ///< working stopping tolerance, at least 500 SRELPR, solver drivers
  double RELRES = 0;   ///< current relative residual, iterative methods
  double RHSNORM = 0;  ///< larger of the right-hand-side norm and SRELPR, solver drivers
  int NITLIN = 0;      ///< iterations of the last linear solve, iterative methods
  int NITRST = 0;      ///< iterations since the last ORTHOMIN restart, ORTHOMIN
  int IBW = 0;         ///< band width of the banded solve, 2 NY NZ + 1, transmissibility set-up
  int NNZ = 0;         ///< non-zero entries of the compressed-row matrix (grid types 20, 30, 50), CSR set-up
  int NNZPAT =
      0;  ///< NNZ for which the compressed-row pattern was last built, CSR_PATTERN_UG, CSR_PATTERN_G50
  Array<double, 2> PCOEF;  ///< pressure-equation coefficients, one row per block, (NBM,MAXNZM), assembly
  Array<double, 1> PRHS;   ///< right-hand side of the pressure equation, (NBM), assembly

  // Diagonal offsets.
  Array<int, 1> IDIAGOFF;  ///< block offsets of the 7 diagonals, -999999 absent, (7), PRES_SOLVE_CART

  // Compressed-row matrix and its ILU(k) factors (grid types 20, 30, 50), allocated once by ALLOC_CSR_SOLVER.
  Array<int, 1> JACSR;  ///< column of each stored entry, rows ascending, diagonal included, (NNZ),
                        ///< CSR_PATTERN_G50, CSR_PATTERN_UG
  Array<int, 1>
      IACSR;  ///< row pointers into JACSR/ACSR, IACSR(NB+1) = NNZ+1, (NB+1), CSR_PATTERN_G50, CSR_PATTERN_UG
  Array<double, 1> ACSR;  ///< matrix values in the order of JACSR, (NNZ), pressure drivers
  Array<int, 1> ILCOL;    ///< columns of the strictly lower factor L, (3 NNZ), ILUK_SYMBOLIC
  Array<int, 1> ILROW;    ///< row pointers of L, (NB+1), ILUK_SYMBOLIC
  Array<int, 1>
      IUCOL;  ///< columns of the strictly upper factor U, grouped then sorted, (3 NNZ), ILUK_SYMBOLIC
  Array<int, 1> IUROW;           ///< row pointers of U; the row NB is empty, (NB+1), ILUK_SYMBOLIC
  Array<double, 1> ILUDINV_ALT;  ///< inverted pivots of the second BiCGSTAB, (NB), BICGSTAB_CSR_ALT
  Array<double, 1> ILVAL_ALT;    ///< lower factor values of the second BiCGSTAB, (3 NNZ), BICGSTAB_CSR_ALT
  Array<double, 1> IUVAL_ALT;    ///< upper factor values of the second BiCGSTAB, (3 NNZ), BICGSTAB_CSR_ALT
  Array<double, 1> IUVAL;        ///< U values, negated, (2 NNZ), numeric factorisation
  Array<double, 1> ILVAL;        ///< L values (multipliers), negated, (2 NNZ), numeric factorisation
  Array<double, 1> ILUZ;         ///< preconditioner output [psia], (NB), BICGSTAB_ILUK
  Array<double, 1> ILUDINV;      ///< inverted pivots 1/u(i,i), (NB), numeric factorisation
  Array<double, 1> ILUWROW;      ///< dense work row of the numeric factorisation, (NB), numeric factorisation
  Array<int, 1> ILUKUP;   ///< symbolic work: upper columns of the current row, (NB), symbolic factorisation
  Array<int, 1> ILUKLOW;  ///< symbolic work: lower columns of the current row, (NB), symbolic factorisation
  Array<int, 1>
      ILUKLEV;  ///< symbolic work: fill level of each column, 99 when absent, (NB), symbolic factorisation
  Array<int, 2> ILUKCNT;   ///< symbolic work: U entries of each row at fill level 0..10, (11, NB), symbolic
                           ///< factorisation
  Array<double, 1> BSTR;   ///< BiCGSTAB residual, (NB), BICGSTAB_ILUK
  Array<double, 1> BSTW;   ///< BiCGSTAB work vector, (NB), BICGSTAB_ILUK
  Array<double, 1> BSTRH;  ///< BiCGSTAB shadow residual, (NB), BICGSTAB_ILUK
  Array<double, 1> BSTP;   ///< BiCGSTAB search direction, (NB), BICGSTAB_ILUK
  Array<double, 1> BSTT;   ///< BiCGSTAB work vector t, (NB), BICGSTAB_ILUK
  Array<double, 1> BSTV;   ///< BiCGSTAB work vector v, (NB), BICGSTAB_ILUK
  Array<double, 1> BSTS;   ///< BiCGSTAB work vector s, (NB), BICGSTAB_ILUK

  int iluk_pattern_nnz = -1;    ///< NNZPAT for which ILROW, ILCOL, IUROW, IUCOL were last built, -1 none,
                                ///< ILUK_SYMBOLIC, BICGSTAB_ILUK
  int iluk_pattern_level = -1;  ///< fill level of that factor pattern, -1 none, ILUK_SYMBOLIC, BICGSTAB_ILUK
  int bicgstab_iterations = 0;  ///< iterations of the last BICGSTAB_ILUK solve, BICGSTAB_ILUK
  int bicgstab_unconverged =
      0;  ///< BICGSTAB_ILUK solves of the run that ended at 1000 iterations, BICGSTAB_ILUK

  // Restarted GMRES of compressed-row systems: work storage kept between calls, grown (never shrunk) by
  // PMGMRES_ILU_CR when a call needs more; N the order, NZ the stored entries, MR the restart length.
  Array<double, 1> gmres_l;   ///< incomplete factors in the pattern of the matrix, (NZ), PMGMRES_ILU_CR
  Array<int, 1> gmres_idiag;  ///< position of each row's diagonal entry, (N), PMGMRES_ILU_CR
  Array<int, 1> gmres_map;    ///< position of each column in the row being factorised, -1 absent, (N), ILU_CR
  Array<double, 1> gmres_r;   ///< preconditioned residual of the outer iteration, (N), PMGMRES_ILU_CR
  Array<double, 1> gmres_w;   ///< copy of the vector the preconditioner solves, (N), LU_SOLVE_CR
  Array<double, 1> gmres_v;   ///< basis vectors, column k at (k-1) N, (N (MR+1)), PMGMRES_ILU_CR
  Array<double, 1> gmres_h;   ///< Hessenberg matrix, column k at (k-1)(MR+1), ((MR+1) MR), PMGMRES_ILU_CR
  Array<double, 1> gmres_c;   ///< rotation cosines, (MR+1), PMGMRES_ILU_CR
  Array<double, 1> gmres_s;   ///< rotation sines, (MR+1), PMGMRES_ILU_CR
  Array<double, 1> gmres_g;  ///< rotated right-hand side of the least-squares problem, (MR+1), PMGMRES_ILU_CR
  Array<double, 1> gmres_y;  ///< triangular solution and rotation scratch, (MR+1), PMGMRES_ILU_CR
  Array<int, 1>
      gmres_sort_perm;           ///< order of a row's entries by column, (longest unsorted row), SORT_ROWS_CR
  Array<int, 1> gmres_sort_col;  ///< copy of the columns of the row being sorted, (same), SORT_ROWS_CR
  Array<double, 1> gmres_sort_val;  ///< copy of the values of the row being sorted, (same), SORT_ROWS_CR
  /// Identity of the matrix of the next PMGMRES_ILU_CR call, set by its caller: 0 for a matrix that may
  /// have changed since any earlier call (factorised afresh), else a number the caller changes whenever
  /// it changes the matrix.
  long gmres_matrix_key = 0;
  long gmres_factor_key =
      0;  ///< key of the matrix whose factors gmres_l and gmres_idiag hold (0 none), PMGMRES_ILU_CR
  int gmres_factor_n = 0;    ///< order of that matrix, PMGMRES_ILU_CR
  int gmres_factor_nz = 0;   ///< stored entries of that matrix, PMGMRES_ILU_CR
  int gmres_iterations = 0;  ///< inner steps of the last PMGMRES_ILU_CR solve, PMGMRES_ILU_CR
  int gmres_unconverged =
      0;  ///< PMGMRES_ILU_CR solves of the run that missed their tolerances, PMGMRES_ILU_CR

  // Solver work arrays.
  Array<double, 1>
      OPTMP;  ///< work vector of the preconditioned operator, (NBM), set by PREC_APPLY, PREC_APPLY_T
  Array<double, 2> PCSPLIT;  ///< the preconditioned operator of the incomplete factors in split form: column
                             ///< 1 W4 C4 - 2, columns 2-4 -W4 C1, -W4 C2, -W4 C3 (W4 the inverse pivots, C
                             ///< the columns of PCOEF), (NBM, 4), set by PREP
  Array<double, 2> PCWORK;   ///< preconditioner storage, the factorised copy of PCOEF (column 4 the inverse
                             ///< diagonal for IPREC = 2), (NBM, MAXNZM), set by PREP
  Array<double, 1> SOLW;  ///< solution vector of the iterative package, initial guess PRES [psia], (NBM), set
                          ///< by PREP, ITER_SOLVE
  Array<double, 1> RHSW;  ///< right-hand side of the iterative package after PREP, (NBM), set by PREP

  // Iterative package: parameter records, workspace, stagnation history and failure counts.
  Array<int, 1> IPARM;  ///< integer parameters ITMAX, LEVEL, NOUT, IDGTS, NS1, NS2; IPARM(1) NITLIN after the
                        ///< method, (6), set by ITER_SOLVE, BCG, BCGS, OMIN
  Array<double, 1>
      RPARM;  ///< real parameters ZETA, TIMIT, DIGIT1, DIGIT2, (4), set by ITER_SOLVE, BCG, BCGS, OMIN
  Array<double, 1> WKSP;  ///< workspace of the method (residuals, directions), the need of the method IPRESS
                          ///< selects for NBM blocks, set by BCG, BCGS, OMIN
  int NWKSP = 0;          ///< entries of WKSP offered to the method; the need after a method found it short,
                          ///< ITER_SOLVE, BCG, BCGS, OMIN
  Array<double, 1> ckconv_history;  ///< RELRES of the last NDIM_A20 stopping tests of an ORTHOMIN solve,
                                    ///< (NDIM_A20), set by CKCONV
  // The solves of the run whose own ITMAX iterations ended without convergence, by how they ended, and
  // those of them that did not converge when carried on either.
  int iter_unconverged = 0;  ///< solves of the run stopped at ITMAX iterations (IER 1), ITER_SOLVE
  int iter_breakdowns = 0;   ///< solves of the run stopped by a zero denominator or a residual that is not a
                             ///< finite number (IER -2), ITER_SOLVE
  int iter_stagnations = 0;  ///< solves of the run stopped by stagnation (IER -3), ITER_SOLVE
  int iter_failed = 0;       ///< solves of the run still unconverged after carrying on, ITER_SOLVE
  // The carrying on of a solve beyond ITMAX, within the same solve.
  int carry_on_factor = 1;  ///< an unconverged solve is carried on to this many times ITMAX iterations in
                            ///< all; 1 carries nothing on, MAIN
  Array<double, 1>
      kept_iterate;        ///< the iterate y of smallest residual of a pass of a solve that may be
                           ///< carried on, kept by the pass beside its last one, (NBM), BCG, BCGS, OMIN
  int kept_iteration = 0;  ///< the iteration of the iterate kept_iterate holds after a pass, 0 when the pass
                           ///< kept none beside its last one, BCG, BCGS, OMIN
  int first_pass_budget = 0;  ///< iterations the first pass of a solve may go on to from its ITMAX when the
                              ///< pass would otherwise be taken again from its start (0 never), ITER_SOLVE
  bool first_pass_went_on = false;  ///< whether the first pass of the last solve went on beyond ITMAX,
                                    ///< stopping_test
  bool itmax_told = false;          ///< whether the solve under way has said that it goes on beyond ITMAX (no
                                    ///< further message of its iteration limit), stopping_test, ITER_SOLVE
  double start_relres = 0.0;        ///< RELRES of the first stopping test of the last pass, stopping_test
  double best_relres = 0.0;         ///< the smallest RELRES of the last pass, stopping_test
  int best_iteration = 0;           ///< NITLIN of the test of best_relres, stopping_test
  // The outcome of the last iterative solve.
  int last_method = 0;  ///< method code of the last ITER_SOLVE (1 BCG, 2 BCGS, 3 ORTHOMIN), 0 when none since
                        ///< MAIN cleared it
  int last_ier = 0;     ///< IER of the last ITER_SOLVE after any carrying on: 0 converged, 1 at the
                        ///< iteration limit, -2 broken down, -3 stagnated
  int last_iterations = 0;   ///< iterations of the last ITER_SOLVE, those of every pass
  double last_relres = 0.0;  ///< relative residual of the iterate the last ITER_SOLVE ended with

  // Report, history and mole-update work arrays.
  Array<double, 2> PRTBUF;   ///< per-block print buffer of a phase or phase-pair quantity, (NBM, NPM), set by
                             ///< PRINT_TABLE, PRINT_CONTOUR
  Array<double, 1> PRTBUFP;  ///< per-phase print buffer, (NPM), set by PRINT_TABLE, PRINT_CONTOUR
  Array<double, 1> HOILRECA;  ///< history of the oil recovery from the adjusted cumulative oil production
                              ///< [-], (NHSM), set by HIST_RECORD
  Array<double, 2> ZCWORK;    ///< per-block component work of the mole update, (NBM, NCM), set by ZCOMP

  // Iteration counts of the compressed-row and vertex solvers that no step of the run calls.
  int bicgstab_alt_iterations = 0;  ///< iterations begun by the last BICGSTAB_CSR_ALT solve, BICGSTAB_CSR_ALT
  int gauss_seidel_sweeps = 0;      ///< sweeps of the last GAUSS_SEIDEL_UG solve, GAUSS_SEIDEL_UG
  int gauss_seidel_unsettled = 0;   ///< GAUSS_SEIDEL_UG solves of the run that hit the sweep cap or a
                                    ///< non-finite change, GAUSS_SEIDEL_UG
};

extern SolverGroup SOLVER;

}  // namespace mrx
