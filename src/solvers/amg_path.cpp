// The preparation of the unstructured pressure equation for an algebraic-multigrid solver, and point
// Gauss-Seidel on that equation. Nothing in the run calls them. No multigrid solver is linked: the path
// sets up the parameter records, builds the scaled compressed rows, hands back zero counts and returns
// the iterative package's last solution to PRES.
#include <cmath>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/iter_package.hpp"
#include "solvers/spare_solvers.hpp"

namespace mrx {

void AMG_CSR_BUILD(double* AA, int* IAA, int* JAA, int nnz) {
  const UGridGroup& U = UGRID;
  const auto& PCOEF = SOLVER.PCOEF;
  int k = 1;
  for (int i = 1; i <= U.NOV; ++i) {
    IAA[i - 1] = k;
    for (int j = 1; j <= U.NNBRV(i); ++j, ++k) {
      JAA[k - 1] = U.NBRV(i, j);
      AA[k - 1] = PCOEF(i, j);
    }
  }
  IAA[U.NOV > 0 ? U.NOV : 0] = nnz + 1;
}

namespace {

/// One storage request of the preparation; a failure writes its line, waits for the operator and stops.
template <class T>
void request(std::vector<T>& a, long n, const std::string& name, int order) {
  try {
    a.assign(std::size_t(n > 0 ? n : 0), T{});
  } catch (const std::bad_alloc&) {
    const int status = 1;
    if (order >= 0)
      write_list(CONSOLE, "Error on allocating " + name + ",NBB=", order, "ierr=", status);
    else
      write_list(CONSOLE, "Error on allocating " + name + ",ierr=", status);
    std::string line;
    std::getline(std::cin, line);
    stop_run();
  }
}

}  // namespace

void samg_system(int n, SamgSystem& s) {
  const UGridGroup& U = UGRID;
  long nnz = 0;
  for (int i = 1; i <= GRID.NB; ++i) nnz += U.NNBRV(i);
  request(s.uu, n, "uu", n);
  request(s.ff, n, "ff", n);
  request(s.IAA, long(n) + 1, "IAA", n);
  request(s.JAA, nnz + 1, "JAA ", -1);
  request(s.AA, nnz + 1, "AA", -1);
  AMG_CSR_BUILD(s.AA.data(), s.IAA.data(), s.JAA.data(), int(nnz));
  // Every row divided by its first stored entry. Only the rows the build wrote are scaled: an order
  // above NOV has no row pointers beyond NOV + 1.
  const int rows = n < U.NOV ? n : U.NOV;
  for (int i = 1; i <= rows; ++i) {
    const double d = s.AA[s.IAA[i - 1] - 1];
    for (int p = s.IAA[i - 1]; p < s.IAA[i]; ++p) s.AA[p - 1] /= d;
    s.ff[i - 1] = SOLVER.PRHS(i) / d;
  }
  for (double& u : s.uu) u = 0;
}

void SAMG_DRIVER(int n, double* /*SOLW*/, const double* /*RHSW*/, double* /*WKSP*/, int /*NWKSP*/,
                 Array<int, 1>& IPARM, Array<double, 1>& RPARM, int& IER) {
  SolverGroup& S = SOLVER;
  ECHALL(IPARM, RPARM, 1, IER);
  if (S.LEVEL >= 2) write_fmt(S.NOUT, "1X A6", "SAMG  ");
  SamgSystem system;
  samg_system(n, system);
  IPARM(1) = S.NITLIN;
  RPARM(1) = S.RELRES;
  RPARM(2) = RPARM(3) = RPARM(4) = 0;
  if (S.LEVEL >= 3) ECHALL(IPARM, RPARM, 2, IER);
}

void AMG_SOLVE(int n) {
  SolverGroup& S = SOLVER;
  const long NWKSP = long(SIZES.NBM) * (2L * SIZES.NBCM + 4);
  std::vector<double> WKSP(std::size_t(NWKSP > 0 ? NWKSP : 0));
  Array<int, 1> IPARM;
  Array<double, 1> RPARM;
  IPARM.allocate(6);
  RPARM.allocate(4);
  fill_solver_records(IPARM, RPARM);
  int IER = 0;
  SAMG_DRIVER(n, S.SOLW.data(), S.RHSW.data(), WKSP.data(), int(NWKSP), IPARM, RPARM, IER);
  SOLVE_BACKTRANS(n);
}

void GAUSS_SEIDEL_UG() {
  const UGridGroup& U = UGRID;
  SolverGroup& S = SOLVER;
  auto& PRES = BLOCKSTATE.PRES;
  const int NOV = U.NOV;
  S.gauss_seidel_sweeps = 0;
  if (NOV <= 0) return;
  constexpr int sweep_cap = 10000;
  constexpr double settled = double(1.0E-9f);
  for (int i = 1; i <= NOV; ++i) PRES(i) = 0;
  std::vector<double> q(std::size_t(NOV), 0.0);
  for (;;) {
    for (int i = 1; i <= NOV; ++i) q[i - 1] = PRES(i);
    for (int i = 1; i <= NOV; ++i) {
      double sigma = S.PRHS(i);
      for (int k = 1; k <= U.NNBRV(i); ++k) {
        const int j = U.NBRV(i, k);
        if (j != i) sigma -= S.PCOEF(i, k) * PRES(j);
      }
      PRES(i) = sigma / S.PCOEF(i, U.IDIAGPOS(i));
    }
    ++S.gauss_seidel_sweeps;
    bool moved = false, finite = true;
    for (int i = 1; i <= NOV; ++i) {
      const double change = std::fabs(PRES(i) - q[i - 1]);
      finite = finite && std::isfinite(change);
      moved = moved || change > settled;
    }
    if (!finite) {
      write_line(CONSOLE, " *** GAUSS_SEIDEL_UG: A PRESSURE CHANGE IS NOT A FINITE NUMBER ***");
      ++S.gauss_seidel_unsettled;
      return;
    }
    if (!moved) return;
    if (S.gauss_seidel_sweeps >= sweep_cap) {
      write_fmt(CONSOLE, "1X '*** GAUSS_SEIDEL_UG: PRESSURES NOT SETTLED AFTER' I6 ' SWEEPS ***'", sweep_cap);
      ++S.gauss_seidel_unsettled;
      return;
    }
  }
}

}  // namespace mrx
