// Grid tables of per-block arrays: per layer one row per x index with the values along y (grid type
// 23: one row per x index with the values along z), ten values to a line, column numbers above.
#include "data/print_array3d.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

/// Values and column numbers on one line.
constexpr int PER_LINE = 10;

/// The column numbers 1..count under the heading label, ten to a line; each number sits under the
/// right end of its value field.
void write_column_numbers(int IU, const char* label_format, int count) {
  int numbers[PER_LINE];
  for (int first = 1; first <= count || first == 1; first += PER_LINE) {
    const int n = std::max(0, std::min(PER_LINE, count - first + 1));
    for (int k = 0; k < n; ++k) numbers[k] = first + k;
    if (first == 1)
      write_fmt(IU, label_format, items(numbers, n));
    else
      write_fmt(IU, "(14X,I4,9(8X,I4),4X)", items(numbers, n));
  }
}

/// One row: the label, then the values a[0..count-1], ten to a line, continuation lines aligned under
/// the first value.
void write_row(int IU, int label, const double* a, int count) {
  const int n = std::max(0, std::min(PER_LINE, count));
  write_fmt(IU, "(1X,I5,10(1X,E11.5))", label, items(a, n));
  for (int first = PER_LINE; first < count; first += PER_LINE)
    write_fmt(IU, "(7X,E11.5,9(1X,E11.5))", items(a + first, std::min(PER_LINE, count - first)));
}

}  // namespace

void print_layer_tables(int IU, const double* a) {
  const auto& G = GRID;
  const int NX = G.NX, NY = G.NY, NZ = G.NZ;
  if (G.IGEOM == 23) {
    // The x-z cross-section: consecutive blocks along z for each x index.
    write_column_numbers(IU, "(1X,'LZ/LX',10(8X,I4))", NZ);
    for (int I = 1; I <= NX; ++I) write_row(IU, I, a + (I - 1) * NZ, NZ);
    return;
  }
  for (int K = 1; K <= NZ; ++K) {
    write_fmt(IU, "(1X,'LZ = ',I4)", K);
    write_column_numbers(IU, "(1X,'LX/LY',10(8X,I4))", NY);
    for (int I = 1; I <= NX; ++I) {
      // Blocks of one x-row of a layer are numbered consecutively along y.
      if (NY < 1) {
        write_row(IU, I, a, 0);
        continue;
      }
      const int m = G.IBLK(I, 1, K);
      const int n = G.IBLK(I, NY, K);
      write_row(IU, I, a + (m - 1), n - m + 1);
    }
  }
}

void print_block_order_tables(int IU, const double* a) {
  const int NB = GRID.NB;
  write_column_numbers(IU, "(1X,'BLOCK',10(8X,I4))", std::min(NB, PER_LINE));
  for (int first = 1; first <= NB; first += PER_LINE)
    write_row(IU, first - 1, a + (first - 1), std::min(PER_LINE, NB - first + 1));
}

void PRINT_ARRAY3D(int IU, const Array<double, 1>& A) {
  if (GRID.IGEOM == 50) return;
  print_layer_tables(IU, A.data());
}

void PRINT_ARRAY3D_COL(int IU, const Array<double, 2>& A, int J) {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20 || IGEOM == 30 || IGEOM == 50) return;
  print_layer_tables(IU, A.data() + std::size_t(J - 1) * std::size_t(A.extent(1)));
}

}  // namespace mrx
