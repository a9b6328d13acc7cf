// Symbolic phase of the ILU(k) factorisation of a compressed-row matrix: which fill entries of level at
// most k the factors keep. Row i of L holds its strictly lower columns, row i of U its strictly upper
// columns; every matrix row holds its diagonal, and the first entry of row 1 is taken as its diagonal.
#include <algorithm>
#include <vector>

#include "data/alloc_check.hpp"
#include "data/groups.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

constexpr int absent = 99;  ///< level of a column not in the current row

/// Exchange sort of a[first..last] (1-based positions), stopping at the first pass with no exchange.
void exchange_sort(int* a, int first, int last) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int p = first; p < last; ++p)
      if (a[p - 1] > a[p]) {
        const int t = a[p - 1];
        a[p - 1] = a[p];
        a[p] = t;
        swapped = true;
      }
  }
}

}  // namespace

bool iluk_symbolic_phase(const IlukPattern& m, const IlukFactorPattern& f, int& level, const IlukWork& w) {
  const bool lowered = level > iluk_max_level;
  if (lowered) level = iluk_max_level;
  const int N = m.n, k = level;
  if (N < 1) return lowered;
  // All arrays are addressed from 1, as the pointers they hold.
  const int* IA = m.ia - 1;
  const int* JA = m.ja - 1;
  int* LROW = f.lrow - 1;
  int* LCOL = f.lcol - 1;
  int* UROW = f.urow - 1;
  int* UCOL = f.ucol - 1;
  int* LEV = w.lev - 1;
  int* UP = w.up - 1;
  int* LOW = w.low - 1;
  auto cnt = [&](int u, int row) -> int& { return w.cnt[(row - 1) * iluk_level_slots + u]; };

  // Whether the rows so far and the next nl lower and nu upper entries fit the caps; row i is noted when not.
  const auto fits = [&](int i, long nl, long nu) {
    const bool ok = (f.lcap < 0 || nl <= f.lcap) && (f.ucap < 0 || nu <= f.ucap);
    if (f.full) *f.full = ok ? 0 : i;
    return ok;
  };
  for (int j = 1; j <= N; ++j) LEV[j] = absent;
  LROW[1] = 1;
  UROW[1] = 1;
  int nU = 0, nL = 0;
  if (!fits(1, 0, IA[2] - IA[1] - 1)) return lowered;
  for (int p = IA[1] + 1; p <= IA[2] - 1; ++p) UCOL[++nU] = JA[p];
  for (int u = 0; u < iluk_level_slots; ++u) cnt(u, 1) = 0;
  cnt(0, 1) = nU;

  int count[iluk_level_slots], position[iluk_level_slots];
  for (int i = 2; i <= N; ++i) {
    UROW[i] = nU + 1;
    for (int& c : count) c = 0;
    int nlow = 0, nup = 0;
    for (int p = IA[i]; p <= IA[i + 1] - 1; ++p) {
      const int j = JA[p];
      LEV[j] = 0;
      if (j < i) LOW[++nlow] = j;
      if (j > i) {
        ++count[0];
        UP[++nup] = j;
      }
    }
    // Walk the lower list; fill columns below i enter it behind the walk in ascending place.
    for (int h = 1; h <= nlow; ++h) {
      const int o = LOW[h], t = LEV[o];
      int v = UROW[o];
      for (int u = 0; u <= k; ++u) {
        const int n = t + u + 1;
        for (int e = 0; e < cnt(u, o); ++e, ++v) {
          const int col = UCOL[v];
          if (LEV[col] == absent) {
            if (n > k) continue;
            LEV[col] = n;
            if (col < i) {
              int q = ++nlow;
              for (; q > h + 1 && LOW[q - 1] > col; --q) LOW[q] = LOW[q - 1];
              LOW[q] = col;
            } else {
              ++count[n];
              UP[++nup] = col;
            }
          } else if (n < LEV[col]) {
            if (col > i) {
              --count[LEV[col]];
              ++count[n];
            }
            LEV[col] = n;
          }
        }
      }
    }
    if (!fits(i, long(nL) + nlow, long(nU) + nup)) return lowered;
    LROW[i] = nL + 1;
    for (int q = 1; q <= nlow; ++q) {
      LCOL[nL + q] = LOW[q];
      LEV[LOW[q]] = absent;
    }
    nL += nlow;
    // U columns grouped by level, level 0 first: the walk of a later row reads them level by level.
    position[0] = nU;
    for (int u = 1; u <= k; ++u) position[u] = position[u - 1] + count[u - 1];
    for (int q = 1; q <= nup; ++q) {
      const int col = UP[q];
      UCOL[++position[LEV[col]]] = col;
      LEV[col] = absent;
    }
    LEV[i] = absent;
    nU += nup;
    for (int u = 0; u < iluk_level_slots; ++u) cnt(u, i) = count[u];
  }
  LROW[N + 1] = nL + 1;
  for (int i = 2; i <= N - 1; ++i) exchange_sort(f.ucol, UROW[i], UROW[i + 1] - 1);
  return lowered;
}

namespace {

// Factor entries of the fill ILUK_SYMBOLIC sizes the factors for, counted there for the allocator below.
long sized_lower = 0, sized_upper = 0;

void size_factor_arrays() {
  SolverGroup& SV = SOLVER;
  const long nl = std::max(sized_lower, 1L), nu = std::max(sized_upper, 1L);
  SV.ILCOL.allocate(nl);
  SV.ILVAL.allocate(nl);
  SV.IUCOL.allocate(nu);
  SV.IUVAL.allocate(nu);
  SV.ILVAL_ALT.allocate(nl);
  SV.IUVAL_ALT.allocate(nu);
}

}  // namespace

void ILUK_SYMBOLIC(int& LEVEL) {
  SolverGroup& SV = SOLVER;
  const int N = GRID.NB;
  const std::size_t n = N > 0 ? std::size_t(N) : 0;
  std::vector<int> lev(n), up(n), low(n), cnt(n * iluk_level_slots);
  // The pressure solves factor at fill level 1: the factor arrays are sized to that fill (or to the fill
  // of a higher LEVEL asked for here, which holds more), counted on trial arrays grown until it fits.
  if (N > 0) {
    const int sized_level = std::clamp(LEVEL, 1, iluk_max_level);
    std::vector<int> lrow(n + 1), urow(n + 1), lcol(std::max<std::size_t>(3 * SV.NNZPAT, 1)),
        ucol(lcol.size());
    for (int full = 1; full != 0;) {
      int trial_level = sized_level;
      iluk_symbolic_phase(
          {N, SV.IACSR.data(), SV.JACSR.data()},
          {lrow.data(), lcol.data(), urow.data(), ucol.data(), long(lcol.size()), long(ucol.size()), &full},
          trial_level, {lev.data(), cnt.data(), up.data(), low.data()});
      if (full != 0) {
        lcol.resize(2 * lcol.size());
        ucol.resize(2 * ucol.size());
      }
    }
    sized_lower = lrow[n] - 1;
    sized_upper = urow[n - 1] - 1;  // U row N is empty: its pointer ends the U entries
    run_allocator("ILUK_SYMBOLIC", size_factor_arrays);
  }
  iluk_symbolic_phase({N, SV.IACSR.data(), SV.JACSR.data()},
                      {SV.ILROW.data(), SV.ILCOL.data(), SV.IUROW.data(), SV.IUCOL.data()}, LEVEL,
                      {lev.data(), cnt.data(), up.data(), low.data()});
  SV.iluk_pattern_nnz = SV.NNZPAT;
  SV.iluk_pattern_level = LEVEL;
}

void ILUK_SYMBOLIC2(int N, const int* JA, const int* IA, int* LCOL, int* LROW, int* UCOL, int* UROW,
                    int& LEVEL, int* LEV, int* CNT, int* UP, int* LOW, int& LOWERED) {
  LOWERED = iluk_symbolic_phase({N, IA, JA}, {LROW, LCOL, UROW, UCOL}, LEVEL, {LEV, CNT, UP, LOW}) ? 1 : 0;
}

}  // namespace mrx
