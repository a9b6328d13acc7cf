// The displacement system in compressed rows: its rows from the nodal stiffness, the matrix built once
// per run, and the solve of one right-hand side by restarted GMRES.
#include <string_view>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/solver.hpp"
#include "geomech/pe_elements.hpp"
#include "geomech/poroe_arrays.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

constexpr std::string_view ALLOC_CSR_FAILED = "*****ERROR ALLOCATING POROE GMRES ARRAY*****";

/// Packed position in STIFFD of entry (d, e) of the symmetric node block, d and e 1-based.
constexpr int PACKED[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};

/// Longest row: 27 nodes times 3 directions; the three rows of one node fill at most 3 of them.
constexpr int ROW_MAX = 81;
constexpr int NODE_ROWS_MAX = 3 * ROW_MAX;

int node_count() {
  return (GRID.NX + 1) * (GRID.NY + 1) * (GRID.NZ + 1);
}

/// True when degree of freedom (n, d) has no stiffness of its own: a node of no assembled cell.
bool no_stiffness(int n, int d) {
  return GEOMECH.STIFFD(PACKED[d - 1][d - 1], n) == 0.0;
}

}  // namespace

void GETCOLS(int I, int J, int K, int* ICOL, double* VAL, int* NCOL) {
  const auto& M = GEOMECH;
  const int nnod = node_count();
  const int n = J + (K - 1) * (GRID.NY + 1) + (I - 1) * (GRID.NY + 1) * (GRID.NZ + 1);
  for (int e = 0; e < NODE_ROWS_MAX; ++e) ICOL[e] = 0, VAL[e] = 0.0;
  int pos = 0;
  for (int d = 1; d <= 3; ++d) {
    const int start = pos;
    auto append = [&](int m, double vx, double vy, double vz) {
      ICOL[pos] = 3 * (m - 1) + 1, VAL[pos++] = vx;
      ICOL[pos] = 3 * (m - 1) + 2, VAL[pos++] = vy;
      ICOL[pos] = 3 * (m - 1) + 3, VAL[pos++] = vz;
    };
    for (int s = 1; s <= 13; ++s) {
      const int m = n - M.NODOFF(s);
      if (m >= 1) append(m, M.STIFFO(d, s, n), M.STIFFO(d + 3, s, n), M.STIFFO(d + 6, s, n));
    }
    const int diag = pos + d - 1;
    append(n, M.STIFFD(PACKED[d - 1][0], n), M.STIFFD(PACKED[d - 1][1], n), M.STIFFD(PACKED[d - 1][2], n));
    // A degree of freedom without stiffness is decoupled from every other one: a unit diagonal keeps the
    // matrix regular, and with its zero right-hand side its increment is zero.
    if (VAL[diag] == 0.0) VAL[diag] = 1.0;
    for (int s = 1; s <= 13; ++s) {
      const int m = n + M.NODOFF(s);
      if (m <= nnod)
        append(m, M.STIFFO(3 * (d - 1) + 1, s, m), M.STIFFO(3 * (d - 1) + 2, s, m),
               M.STIFFO(3 * (d - 1) + 3, s, m));
    }
    NCOL[d - 1] = pos - start;
  }
}

void pe_build_matrix() {
  auto& M = GEOMECH;
  const int nnod = node_count();
  const long N = 3L * nnod;
  allocate_or_stop(ALLOC_CSR_FAILED, [&] {
    M.PECSR_VAL.allocate(ROW_MAX * N);
    M.PECSR_ROW.allocate(N + 1);
    M.PECSR_COL.allocate(ROW_MAX * N);
  });
  int icol[NODE_ROWS_MAX];
  double val[NODE_ROWS_MAX];
  int ncol[3];
  int p = 1;
  for (int I = 1; I <= GRID.NX + 1; ++I)
    for (int K = 1; K <= GRID.NZ + 1; ++K)
      for (int J = 1; J <= GRID.NY + 1; ++J) {
        const int n = J + (K - 1) * (GRID.NY + 1) + (I - 1) * (GRID.NY + 1) * (GRID.NZ + 1);
        GETCOLS(I, J, K, icol, val, ncol);
        int filled = 0;
        for (int e = 0; e < NODE_ROWS_MAX; ++e) filled += icol[e] != 0;
        if (filled != ncol[0] + ncol[1] + ncol[2]) write_list(CONSOLE, "GETCOLS ERROR AT I,J,K", I, J, K);
        int from = 0;
        for (int d = 1; d <= 3; ++d) {
          M.PECSR_ROW(3 * (n - 1) + d) = p;
          for (int e = 0; e < ncol[d - 1]; ++e, ++p) {
            M.PECSR_COL(p) = icol[from + e];
            M.PECSR_VAL(p) = val[from + e];
          }
          from += ncol[d - 1];
        }
      }
  M.PECSR_ROW(N + 1) = p;
  // A key no other build of the process has had, so the solver's factors of an earlier matrix are not used.
  static long builds = 0;
  M.pe_matrix_key = ++builds;
}

void PE_SOLVE(int MODE) {
  auto& M = GEOMECH;
  if (MODE == 2) {
    M.pe_matrix_key = 0;
    M.PECSR_VAL.release();
    M.PECSR_ROW.release();
    M.PECSR_COL.release();
    return;
  }
  if (MODE == 0) pe_build_matrix();
  const int nnod = node_count();
  const int N = 3 * nnod;
  M.PERHS.fill(0.0);
  for (int n = 1; n <= nnod; ++n)
    for (int d = 1; d <= 3; ++d)
      if (!no_stiffness(n, d)) M.PERHS(3 * (n - 1) + d) = M.PEFORCE(n, d);
  M.PESOLX.fill(0.0);
  const int nz_num = M.PECSR_ROW(N + 1) - 1;
  // The matrix is the same from one step to the next: the solver keeps its factors under its key.
  SOLVER.gmres_matrix_key = M.pe_matrix_key;
  PMGMRES_ILU_CR(N, nz_num, M.PECSR_ROW.data(), M.PECSR_COL.data(), M.PECSR_VAL.data(), M.PESOLX.data(),
                 M.PERHS.data(), M.PEGMRESMAXIT, M.PEGMRESMR, M.PEGMRESTOL_ABS, M.PEGMRESTOL_REL);
  SOLVER.gmres_matrix_key = 0;
  for (int n = 1; n <= nnod; ++n)
    for (int d = 1; d <= 3; ++d) M.DDISP(n, d) = no_stiffness(n, d) ? 0.0 : M.PESOLX(3 * (n - 1) + d);
}

}  // namespace mrx
