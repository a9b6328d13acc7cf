#pragma once
// SOLVER: linear-solver settings and the pressure system.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct SolverGroup {
  // Pressure system.

  // Diagonal offsets.

  // Solver work arrays.
  Array<double, 1> OPTMP;     ///< work vector of the preconditioned operator, (NBM), set by PREC_APPLY, PREC_APPLY_T
  Array<double, 2> PCWORK;    ///< preconditioner storage, the factorised copy of PCOEF (column 4 the inverse diagonal for IPREC = 2), (NBM, MAXNZM), set by PREP
  Array<double, 1> SOLW;      ///< solution vector of the iterative package, initial guess PRES [psia], (NBM), set by PREP, ITER_SOLVE
  Array<double, 1> RHSW;      ///< right-hand side of the iterative package after PREP, (NBM), set by PREP

  // Report, history and mole-update work arrays.
  Array<double, 2> PRTBUF;    ///< per-block print buffer of a phase or phase-pair quantity, (NBM, NPM), set by PRINT_TABLE, PRINT_CONTOUR
  Array<double, 1> PRTBUFP;   ///< per-phase print buffer, (NPM), set by PRINT_TABLE, PRINT_CONTOUR
  Array<double, 1> HOILRECA;  ///< history of the oil recovery from the adjusted cumulative oil production [-], (NHSM), set by HIST_RECORD
  Array<double, 2> ZCWORK;    ///< per-block component work of the mole update, (NBM, NCM), set by ZCOMP
};

extern SolverGroup SOLVER;

}  // namespace mrx
