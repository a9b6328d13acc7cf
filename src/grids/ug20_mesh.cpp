// READ_UG20_MESH: the mesh file "MESH.TXT" of grid type 20 (two-dimensional triangles and quadrilaterals
// of thickness DZMESH) and its echo "MESHCONFIRM.DAT". Comment records are one line each whatever they
// hold; every numeric statement is one list-directed record, continued on the next lines when short,
// the rest of its last line ignored.
//
// The mesh is checked as it is read, since every per-block array was sized by the dimension section and
// every later routine indexes by these numbers: NOE, NOV at least 1, NOV within NBM, NOE within the
// extent of CF, DZMESH positive, NVEN 3 or 4, vertex numbers within 1..NOV, no element of zero area or
// folded, no element listed twice, no edge in more than two elements, and every vertex in some element. The
// result files are not open yet, so a refusal is an error block on the console, with the line of the value in
// error.
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/deck_check.hpp"
#include "data/grid.hpp"
#include "data/sizes.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"
#include "grids/mesh_counts.hpp"
#include "grids/mesh_sides.hpp"

namespace mrx {

namespace {

constexpr int MESH_UNIT = 204;
constexpr int CONFIRM_UNIT = 206;

/// The banner and the reason of a refused mesh, on the console.
void mesh_error_head(const std::string& reason) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READ_UG20_MESH DUE TO' / 1X A",
            reason);
}

/// Refuses the count `name` (NOE or NOV), just read, below 1.
void require_positive_count(const char* name, int n) {
  if (n >= 1) return;
  mesh_error_head(std::string(name) + " OF MESH.TXT LESS THAN 1");
  write_fmt(ECHO_UNIT, "1X A ' =' I10", name, n);
  stop_at_last_read();
}

/// Refuses the count `name`, just read, above the extent `room` (named `room_name`) it must fit.
void require_count_fits(const char* name, int n, const char* room_name, long room) {
  if (n <= room) return;
  mesh_error_head(std::string(name) + " OF MESH.TXT EXCEEDS " + room_name);
  write_fmt(ECHO_UNIT, "1X A ' =' I10 ', ' A ' =' I10", name, n, room_name, int(room));
  stop_at_last_read();
}

/// The shape of an element: fine, of zero area, or folded (its corner orientations disagree).
enum class Shape { Fine, ZeroArea, Folded };

/// Twice the signed area of the triangle (a, b, c).
double cross(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

/// The shape of element e from its vertex coordinates. At each corner of a quadrilateral the Jacobian of
/// the bilinear map is a quarter of the cross product of the two edges leaving it; all four must be of
/// one sign (either: clockwise elements are valid). A value within 1e-12 of the squared size of the
/// element counts as zero.
Shape element_shape(int e) {
  const auto& U = UGRID;
  const auto& X = GRID.XGP;
  const auto& Y = GRID.YGP;
  const int n = U.NVEN(e);
  double size2 = 0.0;
  for (int a = 1; a <= n; ++a) {
    const int v = U.NVE(a, e), w = U.NVE(a % n + 1, e);
    size2 += (X(w) - X(v)) * (X(w) - X(v)) + (Y(w) - Y(v)) * (Y(w) - Y(v));
  }
  const double zero = 1e-12 * size2;
  bool positive = false, negative = false;
  for (int a = 1; a <= n; ++a) {
    const int p = U.NVE(a, e), next = U.NVE(a % n + 1, e), prev = U.NVE((a + n - 2) % n + 1, e);
    const double c = cross(X(p), Y(p), X(next), Y(next), X(prev), Y(prev));
    if (std::abs(c) <= zero) return Shape::ZeroArea;
    (c > 0.0 ? positive : negative) = true;
  }
  return positive && negative ? Shape::Folded : Shape::Fine;
}

/// Reads the vertex list of element e (its NVEN(e) numbers) and checks the numbers, the shape, and that
/// the element and its edges are not held by earlier elements too often.
void read_element(ListReader& R, int e, MeshSidesCheck& sides) {
  auto& U = UGRID;
  const int n = U.NVEN(e);
  const std::string at = "," + std::to_string(e) + ")";
  std::string names;
  for (int a = 1; a <= n; ++a) names += "NVE(" + std::to_string(a) + at + " ";
  if (n == 3)
    R.read(names, U.NVE(1, e), U.NVE(2, e), U.NVE(3, e));
  else
    R.read(names, U.NVE(1, e), U.NVE(2, e), U.NVE(3, e), U.NVE(4, e));
  for (int a = 1; a <= n; ++a) {
    const int v = U.NVE(a, e);
    if (v >= 1 && v <= U.NOV) continue;
    mesh_error_head("A VERTEX NUMBER OF MESH.TXT OUTSIDE 1 TO NOV");
    write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10 ', NVE(' I1 ') =' I10 ', NOV =' I10", e, a, v, U.NOV);
    stop_at(R.value_place(a - 1));
  }
  const Shape shape = element_shape(e);
  if (shape == Shape::Fine) {
    sides.add(e, R.record_place());
    return;
  }
  mesh_error_head(shape == Shape::ZeroArea ? "AN ELEMENT OF MESH.TXT OF ZERO AREA"
                                           : "A FOLDED ELEMENT OF MESH.TXT");
  write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10", e);
  stop_at(R.record_place());
}

/// The echo "MESHCONFIRM.DAT": the counts, the coordinates, the vertex counts and the vertex lists.
void write_mesh_confirm() {
  const auto& U = UGRID;
  open_unit(CONFIRM_UNIT, "MESHCONFIRM.DAT", Status::Unknown);
  write_list(CONFIRM_UNIT, "NOE");
  write_list(CONFIRM_UNIT, U.NOE);
  write_list(CONFIRM_UNIT, "NOV");
  write_list(CONFIRM_UNIT, U.NOV);
  write_list(CONFIRM_UNIT, "XGP");
  for (int v = 1; v <= U.NOV; ++v) write_list(CONFIRM_UNIT, GRID.XGP(v));
  write_list(CONFIRM_UNIT, "YGP");
  for (int v = 1; v <= U.NOV; ++v) write_list(CONFIRM_UNIT, GRID.YGP(v));
  write_list(CONFIRM_UNIT, "NVE");
  for (int e = 1; e <= U.NOE; ++e) write_list(CONFIRM_UNIT, U.NVEN(e));
  write_list(CONFIRM_UNIT, "NVE");
  for (int e = 1; e <= U.NOE; ++e) write_list(CONFIRM_UNIT, items(&U.NVE(1, e), U.NVEN(e)));
  close_unit(CONFIRM_UNIT);
}

}  // namespace

void READ_UG20_MESH() {
  auto& U = UGRID;
  auto& G = GRID;
  U.MAXNBR = SIZES.MAXNZM;
  // The grid type of the dimension section asks for the file: a missing file names it and its line.
  require_data_file("MESH.TXT", "IGEOM", G.IGEOM);
  open_unit(MESH_UNIT, "MESH.TXT", Status::Old);
  ListReader& R = reader(MESH_UNIT);

  R.skip_lines(3);
  R.read("NOE", U.NOE);
  const int noe_line = R.line();
  require_positive_count("NOE", U.NOE);
  require_count_fits("NOE", U.NOE, "THE EXTENT OF CF", long(G.CF.size()));
  R.skip_lines(1);
  R.read("NOV", U.NOV);
  R.set_fault_hint(mesh_counts_hint("NOE = " + std::to_string(U.NOE) + " (LINE " + std::to_string(noe_line) +
                                    ") AND NOV = " + std::to_string(U.NOV) + " (LINE " +
                                    std::to_string(R.line()) + ")"));
  require_positive_count("NOV", U.NOV);
  require_count_fits("NOV", U.NOV, "NBM", SIZES.NBM);
  SIZES.NBM = U.NOV;
  G.NB = U.NOV;
  allocate_ug20_arrays();

  R.skip_lines(1);
  R.read("DZMESH", U.DZMESH);
  if (!(U.DZMESH > 0.0)) {
    mesh_error_head("DZMESH OF MESH.TXT NOT POSITIVE");
    write_fmt(ECHO_UNIT, "1X 'DZMESH =' ES14.6", U.DZMESH);
    stop_at_last_read();
  }
  R.skip_lines(4);
  InputPlace coordinates = R.record_place();
  for (int v = 1; v <= U.NOV; ++v) {
    R.read("XGP(" + std::to_string(v) + ")", G.XGP(v));
    if (v == 1) coordinates = R.record_place();
  }
  R.skip_lines(2);
  for (int v = 1; v <= U.NOV; ++v) R.read("YGP(" + std::to_string(v) + ")", G.YGP(v));
  coordinates.last_line = R.record_place().last_line;
  remember_place(MESH_COORDINATES, coordinates);
  R.skip_lines(3);
  for (int e = 1; e <= U.NOE; ++e) {
    R.read("NVEN(" + std::to_string(e) + ")", U.NVEN(e));
    if (U.NVEN(e) == 3 || U.NVEN(e) == 4) continue;
    mesh_error_head("A VERTEX COUNT NVEN OF MESH.TXT NOT 3 OR 4");
    write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10 ', NVEN =' I10", e, U.NVEN(e));
    stop_at_last_read();
  }
  R.skip_lines(5);
  MeshSidesCheck sides("READ_UG20_MESH", false, U.NOE);
  for (int e = 1; e <= U.NOE; ++e) read_element(R, e, sides);
  R.set_fault_hint({});
  close_unit(MESH_UNIT);
  require_every_vertex_used("READ_UG20_MESH");

  write_mesh_confirm();
}

}  // namespace mrx
