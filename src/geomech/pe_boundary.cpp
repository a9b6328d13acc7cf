// Prescribed displacements of the box faces, the right-hand side of the displacement increment and the
// displacement update.
#include <string_view>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/runcontrol.hpp"
#include "data/unit_numbers.hpp"
#include "geomech/pe_coupling.hpp"
#include "geomech/pe_elements.hpp"

namespace mrx {

namespace {

/// Stop code of a geomechanics set-up failure.
constexpr int GEOMECH_STOP = 13;

constexpr std::string_view WRONG_STIFF[6] = {"WRONG STIFF MATRIX: -Y", "WRONG STIFF MATRIX: +Y",
                                             "WRONG STIFF MATRIX: -Z", "WRONG STIFF MATRIX: +Z",
                                             "WRONG STIFF MATRIX: -X", "WRONG STIFF MATRIX: +X"};

/// Packed STIFFD position of the diagonal of direction d, and of the two other entries of its row.
constexpr int DIAG[3] = {1, 4, 6};
constexpr int ROW_OFF[3][2] = {{2, 3}, {2, 5}, {3, 5}};

/// Calls visit(n, L) for every node of face f with its face-node number L, in the face's loop order.
template <class F>
void for_face_nodes(int f, F&& visit) {
  const int nx1 = GRID.NX + 1, ny1 = GRID.NY + 1, nz1 = GRID.NZ + 1;
  auto node = [&](int i, int j, int k) { return j + (k - 1) * ny1 + (i - 1) * ny1 * nz1; };
  if (f <= 2) {
    const int j = f == 1 ? 1 : ny1;
    for (int i = 1; i <= nx1; ++i)
      for (int k = 1; k <= nz1; ++k) visit(node(i, j, k), (i - 1) * nz1 + k);
  } else if (f <= 4) {
    const int k = f == 3 ? 1 : nz1;
    for (int i = 1; i <= nx1; ++i)
      for (int j = 1; j <= ny1; ++j) visit(node(i, j, k), (i - 1) * ny1 + j);
  } else {
    const int i = f == 5 ? 1 : nx1;
    for (int k = 1; k <= nz1; ++k)
      for (int j = 1; j <= ny1; ++j) visit(node(i, j, k), (k - 1) * ny1 + j);
  }
}

/// Calls visit(f, d) for every face and direction of prescribed displacement, faces then directions.
template <class F>
void for_prescribed(F&& visit) {
  for (int f = 1; f <= 6; ++f)
    for (int d = 1; d <= 3; ++d)
      if (GEOMECH.ITYPE_BOUNDARY(f, d) == 1) visit(f, d);
}

}  // namespace

void PE_BC_MATRIX() {
  auto& M = GEOMECH;
  const int nnod = int(M.STIFFD.extent(2));
  if (RUNCONTROL.ISTART != 2) {
    for_prescribed([&](int f, int d) {
      for_face_nodes(f, [&](int n, int L) {
        if (M.STIFFD(DIAG[d - 1], n) == 0.0) {
          // The line has no banner for the stop to copy: the console gets it too.
          for (const int unit : {ECHO_UNIT, CONSOLE}) write_list(unit, WRONG_STIFF[f - 1]);
          stop_run({}, GEOMECH_STOP);
        }
        M.DISP(n, d) = M.EBCON(L, d, f);
      });
    });
    // DISP holds the prescribed values and zeros: DIRLOAD = -K u_p with the stiffness as assembled.
    pe_subtract_product(M.DISP, M.DIRLOAD);
  }
  for_prescribed([&](int f, int d) {
    for_face_nodes(f, [&](int n, int) {
      M.PEFORCE(n, d) = 0.0;
      M.STIFFD(ROW_OFF[d - 1][0], n) = 0.0;
      M.STIFFD(ROW_OFF[d - 1][1], n) = 0.0;
      for (int m = 1; m <= 13; ++m) {
        M.STIFFO(d, m, n) = M.STIFFO(d + 3, m, n) = M.STIFFO(d + 6, m, n) = 0.0;
        const int r = n + M.NODOFF(m);
        if (r <= nnod) M.STIFFO(3 * d - 2, m, r) = M.STIFFO(3 * d - 1, m, r) = M.STIFFO(3 * d, m, r) = 0.0;
      }
    });
  });
}

void PE_RESIDUAL() {
  auto& M = GEOMECH;
  pe_subtract_product(M.DISP, M.PEFORCE);
  double* f = M.PEFORCE.data();
  const double* g = M.DIRLOAD.data();
  const long size = long(M.PEFORCE.size());
  for (long e = 0; e < size; ++e) f[e] += g[e];
}

void PE_ZERO_BC_LOAD() {
  auto& M = GEOMECH;
  for_prescribed([&](int f, int d) { for_face_nodes(f, [&](int n, int) { M.PEFORCE(n, d) = 0.0; }); });
}

void PE_UPDATE_DISP() {
  auto& M = GEOMECH;
  double* u = M.DISP.data();
  const double* du = M.DDISP.data();
  const long size = long(M.DISP.size());
  for (long e = 0; e < size; ++e) u[e] += du[e];
}

}  // namespace mrx
