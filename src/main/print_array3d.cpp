// PRINT_ARRAY3D and PRINT_ARRAY3D_COL: one per-block array printed as a table laid out by the grid,
// layer by layer (x rows down, y columns across), or as one x-z table for the cross-section grid.
#include <string>

#include "core/format.hpp"
#include "core/units.hpp"
#include "main/data/groups.hpp"
#include "main/main.hpp"

namespace mrx {

namespace {

/// Grid type of the x-z cross-section, printed as one table of layers across.
constexpr int CROSS_SECTION = 23;
constexpr int CORNER_POINT = 50;

/// A column heading: the label, then the column numbers 1..n, ten to a line, each under the right end
/// of its value field; continuation lines carry 4 blanks at their end.
void write_heading(int IU, const char* label, int n) {
  std::string line = std::string(" ") + label;
  for (int c = 1; c <= n; ++c) {
    if (c > 1 && (c - 1) % 10 == 0) {
      write_line(IU, line);
      line = std::string(6, ' ');
    }
    line += format_text("8X I4", c);
    if (c > 10 && (c % 10 == 0 || c == n)) line += "    ";
  }
  write_line(IU, line);
}

/// One row: the label I, then the values of blocks first..last, ten to a line, continuation lines
/// aligned under the first value.
void write_row(int IU, int I, const double* v, int first, int last) {
  if (last < first) {
    write_fmt(IU, "1X I5", I);
    return;
  }
  const int n = last - first + 1;
  const int head = n < 10 ? n : 10;
  write_fmt(IU, "1X, I5, 10(1X, E11.5)", I, items(v + first - 1, head));
  for (int done = head; done < n; done += 10) {
    const int count = n - done < 10 ? n - done : 10;
    write_fmt(IU, "7X, E11.5, 9(1X, E11.5)", items(v + first - 1 + done, count));
  }
}

/// The table of the values v(block - 1) by the grid layout.
void print_grid_table(int IU, const double* v) {
  const auto& G = GRID;
  if (G.IGEOM == CROSS_SECTION) {
    write_heading(IU, "LZ/LX", G.NZ);
    for (int I = 1; I <= G.NX; ++I) write_row(IU, I, v, (I - 1) * G.NZ + 1, I * G.NZ);
    return;
  }
  for (int K = 1; K <= G.NZ; ++K) {
    write_fmt(IU, "1X 'LZ = ' I4", K);
    write_heading(IU, "LX/LY", G.NY);
    for (int I = 1; I <= G.NX; ++I) write_row(IU, I, v, G.IBLK(I, 1, K), G.IBLK(I, G.NY, K));
  }
}

}  // namespace

void PRINT_ARRAY3D(int IU, const Array<double, 1>& A) {
  if (GRID.IGEOM == CORNER_POINT) return;
  print_grid_table(IU, A.data());
}

void PRINT_ARRAY3D_COL(int IU, const Array<double, 2>& A, int J) {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20 || IGEOM == 30 || IGEOM == CORNER_POINT) return;
  print_grid_table(IU, &A(1, J));
}

}  // namespace mrx
