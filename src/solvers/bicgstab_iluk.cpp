// BiCGSTAB on the compressed-row pressure matrix, left-preconditioned by ILU(k), and the two pressure
// drivers of the unstructured and corner-point grids that pack PCOEF into ACSR and call it. The scalars
// keep the single precision of the method: rho, the dot products, the norms and omega are rounded to
// single where they are formed.
#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "solvers/pressure_fault.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

double ILUK_DOT(int N, const double* x, const double* y) {
  double s = 0;
  for (int i = 0; i < N; ++i) s += x[i] * y[i];
  return s;
}

void ILUK_FILL(int N, double* y, double a) {
  for (int i = 0; i < N; ++i) y[i] = a;
}

void ILUK_COPY(int N, const double* x, double* y) {
  for (int i = 0; i < N; ++i) y[i] = x[i];
}

void ILUK_AXPY(int N, double* y, const double* z, double a, const double* x) {
  for (int i = 0; i < N; ++i) y[i] = a * x[i] + z[i];
}

void ILUK_MATVEC(int N, const double* A, const int* IA, const int* JA, const double* x, double* y) {
  for (int i = 0; i < N; ++i) {
    double s = 0;
    for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k) s += A[k] * x[JA[k] - 1];
    y[i] = s;
  }
}

float ILUK_NORM2(int N, const double* x) {
  float s = 0;
  for (int i = 0; i < N; ++i) s = float(double(s) + x[i] * x[i]);
  return std::sqrt(s);
}

void ILUK_NUMERIC(int N, const double* AVAL, const int* JA, const int* IA, int /*NNZ*/, double* LVAL,
                  const int* LCOL, const int* LROW, double* UVAL, const int* UCOL, const int* UROW,
                  double* DINV, int /*unused13*/, double* WORK, int /*unused15*/, int /*unused16*/,
                  int /*unused17*/, int /*unused18*/, int& IERR) {
  iluk_numeric_phase({N, IA, JA}, AVAL, {LROW, LCOL, UROW, UCOL, LVAL, UVAL, DINV}, WORK);
  IERR = 0;
}

namespace {

// Single-precision constants of the stopping and breakdown tests.
constexpr float converged_ratio = 1.0E-10f;
constexpr float tt_floor = 1.0E-30f;
constexpr float ts_floor = 1.0E-20f;
constexpr int iteration_limit = 1000;

void check_scalar(const char* what, double value) {
  if (!usable_pivot(value)) stop_pressure_fault("BICGSTAB_ILUK", what, 0, value);
}

}  // namespace

void BICGSTAB_ILUK(const double* A, const int* IA, const int* JA, const double* B, double* X, int& LEVEL) {
  SolverGroup& SV = SOLVER;
  const int N = UGRID.NOV;
  if (LEVEL > iluk_max_level) LEVEL = iluk_max_level;
  SV.bicgstab_iterations = 0;
  if (N < 1) return;
  // The factor pattern depends on the matrix pattern and the level only: it is redone when either moved.
  if (SV.iluk_pattern_nnz != SV.NNZPAT || SV.iluk_pattern_level != LEVEL) {
    // The factor values share the positions of the factor columns: the smaller array bounds both.
    int full = 0;
    const long lcap = long(std::min(SV.ILCOL.size(), SV.ILVAL.size()));
    const long ucap = long(std::min(SV.IUCOL.size(), SV.IUVAL.size()));
    iluk_symbolic_phase(
        {N, IA, JA}, {SV.ILROW.data(), SV.ILCOL.data(), SV.IUROW.data(), SV.IUCOL.data(), lcap, ucap, &full},
        LEVEL, {SV.ILUKLEV.data(), SV.ILUKCNT.data(), SV.ILUKUP.data(), SV.ILUKLOW.data()});
    if (full != 0) {
      SV.iluk_pattern_level = -1;
      stop_pressure_fault("BICGSTAB_ILUK", "FACTOR STORAGE TOO SMALL FOR THE FILL LEVEL", full, double(LEVEL),
                          BlockOrder::Cell);
    }
    SV.iluk_pattern_nnz = SV.NNZPAT;
    SV.iluk_pattern_level = LEVEL;
  }
  const IlukFactors f{SV.ILROW.data(), SV.ILCOL.data(), SV.IUROW.data(),  SV.IUCOL.data(),
                      SV.ILVAL.data(), SV.IUVAL.data(), SV.ILUDINV.data()};
  iluk_numeric_phase({N, IA, JA}, A, f, SV.ILUWROW.data());
  for (int i = 0; i < N; ++i)
    if (!usable_pivot(f.dinv[i]))
      stop_pressure_fault("BICGSTAB_ILUK", "A ZERO OR NON-FINITE PIVOT", i + 1, 1.0 / f.dinv[i],
                          BlockOrder::Cell);
  double* const z = SV.ILUZ.data();
  double* const r = SV.BSTR.data();
  double* const rh = SV.BSTRH.data();
  double* const p = SV.BSTP.data();
  double* const v = SV.BSTV.data();
  double* const s = SV.BSTS.data();
  double* const t = SV.BSTT.data();
  double* const w = SV.BSTW.data();
  // z := M^-1 y
  const auto precondition = [&](const double* y) {
    ILUK_SOLVE(N, f.lval, f.lcol, f.lrow, f.uval, f.ucol, f.urow, f.dinv, z, y);
  };

  precondition(B);
  ILUK_COPY(N, z, X);
  ILUK_MATVEC(N, A, IA, JA, X, w);
  ILUK_AXPY(N, r, B, -1.0, w);
  const double norm0 = ILUK_NORM2(N, r);
  precondition(r);
  ILUK_COPY(N, z, r);
  ILUK_FILL(N, p, 0.0);
  ILUK_FILL(N, v, 0.0);
  ILUK_COPY(N, r, rh);
  if (!(norm0 / norm0 > double(converged_ratio))) return;  // a zero or non-finite residual: x0 stands

  double alpha = 1.0, omega = 1.0;
  float rho_old = 1.0f;
  int its = 0;
  double ratio;
  do {
    const float rho = float(ILUK_DOT(N, rh, r));
    check_scalar("RHO_OLD IS ZERO OR NOT FINITE", rho_old);
    const double beta = (alpha / omega) * (double(rho) / double(rho_old));
    ILUK_AXPY(N, w, p, -omega, v);
    ILUK_AXPY(N, p, r, beta, w);
    ILUK_MATVEC(N, A, IA, JA, p, v);
    precondition(v);
    ILUK_COPY(N, z, v);
    const float rhv = float(ILUK_DOT(N, rh, v));
    check_scalar("(R_HAT,V) IS ZERO OR NOT FINITE", rhv);
    alpha = double(rho) / double(rhv);
    ILUK_AXPY(N, s, r, -alpha, v);
    ILUK_MATVEC(N, A, IA, JA, s, t);
    precondition(t);
    ILUK_COPY(N, z, t);
    const float ts = float(ILUK_DOT(N, t, s));
    const float tt = float(ILUK_DOT(N, t, t));
    if (tt >= tt_floor) {
      omega = double(ts / tt);
    } else if (ts >= ts_floor) {
      write_list(CONSOLE, " WRONG DIRECTION - end job ");
      stop_run();
    } else {
      omega = 1.0;
    }
    check_scalar("OMEGA IS ZERO OR NOT FINITE", omega);
    ILUK_AXPY(N, w, X, alpha, p);
    ILUK_AXPY(N, X, w, omega, s);
    ILUK_AXPY(N, r, s, -omega, t);
    const double rnorm = ILUK_NORM2(N, r);
    if (!std::isfinite(rnorm)) stop_pressure_fault("BICGSTAB_ILUK", "A NON-FINITE RESIDUAL NORM", 0, rnorm);
    rho_old = rho;
    ++its;
    ratio = rnorm / norm0;
  } while (ratio > double(converged_ratio) && its < iteration_limit);
  SV.bicgstab_iterations = its;
  if (ratio > double(converged_ratio)) ++SV.bicgstab_unconverged;
}

namespace {

/// The driver steps around the packing: old pressures kept, the solve at fill level 1, the change.
template <class Pack>
void pressure_driver(const char* routine, int N, Pack pack) {
  auto& PRES = BLOCKSTATE.PRES;
  auto& DPRES = BLOCKSTATE.DPRES;
  SolverGroup& SV = SOLVER;
  for (int i = 1; i <= N; ++i) DPRES(i) = PRES(i);
  pack(SV.ACSR.data());
  int level = 1;
  BICGSTAB_ILUK(SV.ACSR.data(), SV.IACSR.data(), SV.JACSR.data(), SV.PRHS.data(), PRES.data(), level);
  // A pressure that is not a finite number would spread through every later stage of the step.
  for (int i = 1; i <= N; ++i)
    if (!std::isfinite(PRES(i)))
      stop_pressure_fault(routine, "A NON-FINITE PRESSURE", i, PRES(i), BlockOrder::Cell);
  for (int i = 1; i <= N; ++i) DPRES(i) = PRES(i) - DPRES(i);
}

}  // namespace

void PRES_SOLVE_UG() {
  const UGridGroup& U = UGRID;
  pressure_driver("PRES_SOLVE_UG", U.NOV, [&](double* a) {
    const auto& PCOEF = SOLVER.PCOEF;
    int k = 0;
    for (int i = 1; i <= U.NOV; ++i)
      for (int j = 1; j <= U.NNBRV(i); ++j) a[k++] = PCOEF(i, j);
  });
}

void PRES_SOLVE_G50() {
  const int NB = GRID.NB;
  pressure_driver("PRES_SOLVE_G50", NB, [&](double* a) {
    const auto& PCOEF = SOLVER.PCOEF;
    const auto& INBR = GRID.INBR;
    // PCOEF column c holds the neighbour INBR column neighbour[c]; the centre (column 4) is always there.
    static constexpr int neighbour[8] = {0, 3, 1, 5, 0, 6, 2, 4};
    int k = 0;
    for (int j = 1; j <= NB; ++j)
      for (int c = 1; c <= 7; ++c)
        if (c == 4 || INBR(j, neighbour[c]) > 0) a[k++] = PCOEF(j, c);
  });
}

}  // namespace mrx
