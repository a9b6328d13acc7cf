// The control volumes of the element grids (grid types 20 and 30): every vertex is one, connected to
// every vertex it shares an element with. UG_BUILD_CV builds the neighbour lists with the elements of
// each connection, UG_CV_NBR_INDEX the per-element column table COLPOS, UG_SETUP_CONNECTIONS the
// compressed-row pattern of the pressure matrix and its level-0 factor pattern.
#include <string>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/grid.hpp"
#include "data/solver.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "grids/grids.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

constexpr int AUX_UNIT = 207;

/// The list length the mesh needs at vertex v: its neighbours, itself included, and the elements of
/// its busiest connection, whichever is more.
int capacity_needed(int v) {
  const auto& U = UGRID;
  std::vector<std::pair<int, int>> count;  // (neighbour, elements through the connection)
  for (int e = 1; e <= U.NOE; ++e) {
    bool holds = false;
    for (int a = 1; a <= U.NVEN(e); ++a) holds |= U.NVE(a, e) == v;
    if (!holds) continue;
    for (int b = 1; b <= U.NVEN(e); ++b) {
      const int w = U.NVE(b, e);
      std::size_t k = 0;
      while (k < count.size() && count[k].first != w) ++k;
      if (k == count.size()) count.push_back({w, 0});
      ++count[k].second;
    }
  }
  int need = int(count.size());
  for (const auto& c : count) need = std::max(need, c.second);
  return need;
}

/// Refuses a mesh whose lists at vertex v outrun MAXNBR (= MAXNZM of the dimension section).
[[noreturn]] void refuse_capacity(int v) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE UG_BUILD_CV DUE TO' / "
            "1X 'A CONTROL VOLUME WITH MORE CONNECTIONS THAN MAXNZM'");
  write_fmt(ECHO_UNIT, "1X 'VERTEX' I10 ' NEEDS MAXNZM =' I6 ', MAXNZM =' I6", v, capacity_needed(v),
            UGRID.MAXNBR);
  stop_for_item("MAXNZM");
}

/// Swaps entries k and l of v's neighbour list, with their element lists.
void swap_connections(int v, int k, int l) {
  auto& U = UGRID;
  std::swap(U.NBRV(v, k), U.NBRV(v, l));
  const int n = std::max(U.NELCON(v, k), U.NELCON(v, l)) - 1;
  for (int m = 1; m <= n; ++m) {
    std::swap(U.IELCON(v, k, m), U.IELCON(v, l, m));
    std::swap(U.ISCVCON(v, k, m), U.ISCVCON(v, l, m));
  }
  std::swap(U.NELCON(v, k), U.NELCON(v, l));
}

/// The listing "AUXVECTOR.DAT" of the tables. The pair flags of its first section are not kept by this
/// system: their rows are written as zeros.
void write_aux_vector() {
  const auto& U = UGRID;
  open_unit(AUX_UNIT, "AUXVECTOR.DAT", Status::Unknown);
  const std::vector<int> zeros(std::size_t(U.MAXNBR > 0 ? U.MAXNBR : 0), 0);
  write_list(AUX_UNIT, " indf    ");
  for (int v = 1; v <= U.NOV; ++v) write_list(AUX_UNIT, " i ", v, " indf ", items(zeros.data(), U.NNBRV(v)));
  write_list(AUX_UNIT, " indf    ");
  write_list(AUX_UNIT, " Inside linku ");
  for (int v = 1; v <= U.NOV; ++v) {
    write_list(AUX_UNIT, " Control volume: ", v);
    write_list(AUX_UNIT, " Number of neighbours: ", U.NNBRV(v));
    write_list(AUX_UNIT, " Position of control volume i=", v, U.IDIAGPOS(v));
    for (int k = 1; k <= U.NNBRV(v); ++k) {
      write_list(AUX_UNIT, " neighborhs : ", U.NBRV(v, k));
      for (int m = 1; m <= U.NELCON(v, k) - 1; ++m)
        write_list(AUX_UNIT, " SCV ", U.ISCVCON(v, k, m), " of element ", U.IELCON(v, k, m), " ipelem ",
                   U.IPELEM(v, k, m));
    }
  }
  write_list(AUX_UNIT, " NOE NOV ", U.NOE, U.NOV);
  close_unit(AUX_UNIT);
}

}  // namespace

void UG_BUILD_CV() {
  auto& U = UGRID;
  const int MAXNBR = U.MAXNBR;
  // 1. Every ordered pair of an element's vertices, the vertex with itself included: find the
  // neighbour's slot in v's list (filled slots are contiguous), open it when new, add the element.
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= U.NVEN(e); ++a) {
      const int v = U.NVE(a, e);
      for (int b = 1; b <= U.NVEN(e); ++b) {
        const int w = U.NVE(b, e);
        int k = 1;
        while (k <= MAXNBR && U.NBRV(v, k) != w && U.NBRV(v, k) != 0) ++k;
        if (k > MAXNBR) refuse_capacity(v);
        if (U.NBRV(v, k) == 0) {
          U.NBRV(v, k) = w;
          U.NNBRV(v) += 1;
        }
        const int m = U.NELCON(v, k);
        if (m > MAXNBR) refuse_capacity(v);
        U.IELCON(v, k, m) = e;
        U.ISCVCON(v, k, m) = b;
        U.NELCON(v, k) = m + 1;
      }
    }
  for (int v = 1; v <= U.NOV; ++v) {
    // 2. Neighbours in ascending vertex number, their element lists moving with them.
    const int n = U.NNBRV(v);
    for (int k = 2; k <= n; ++k)
      for (int l = k; l > 1 && U.NBRV(v, l - 1) > U.NBRV(v, l); --l) swap_connections(v, l - 1, l);
    // 3. The vertex's own slot.
    for (int k = 1; k <= n; ++k)
      if (U.NBRV(v, k) == v) U.IDIAGPOS(v) = k;
    // 4. Where each connection's element stands in the vertex's own element list.
    const int d = U.IDIAGPOS(v);
    if (d == 0) continue;
    for (int k = 1; k <= n; ++k)
      for (int m = 1; m <= U.NELCON(v, k) - 1; ++m) {
        int s = 1;
        while (U.IELCON(v, d, s) != U.IELCON(v, k, m)) ++s;
        U.IPELEM(v, k, m) = s;
      }
  }
  write_aux_vector();
}

void UG_CV_NBR_INDEX() {
  auto& U = UGRID;
  for (int v = 1; v <= U.NOV; ++v) {
    const int d = U.IDIAGPOS(v);
    for (int k = 1; k <= U.NNBRV(v); ++k)
      for (int m = 1; m <= U.NELCON(v, k) - 1; ++m) {
        const int e = U.IELCON(v, k, m), b = U.ISCVCON(v, k, m);
        const int a = U.ISCVCON(v, d, U.IPELEM(v, k, m));
        U.COLPOS(a, b, e) = k;
      }
  }
}

void UG_SETUP_CONNECTIONS() {
  const auto& U = UGRID;
  int NNZ = 0;
  for (int v = 1; v <= GRID.NB; ++v) NNZ += U.NNBRV(v);
  SOLVER.NNZ = NNZ;
  ALLOC_CSR_SOLVER();
  CSR_PATTERN_UG();
  int level = 0;
  ILUK_SYMBOLIC(level);
}

}  // namespace mrx
