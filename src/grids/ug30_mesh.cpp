// READ_UG30_MESH: the mesh file "MESH.TXT" of grid type 30 (tetrahedra, prisms, hexahedra and pyramids
// in that order) and the arrays of the grid, sized once the counts are known. Every read is one
// list-directed record, continued on the next lines when short, the rest of its last line ignored. A
// hexahedron is given with the last two nodes of each four-node face in reverse order; the reader puts
// them into the local node order of the element kernels.
//
// The mesh is checked as it is read, since the per-block arrays were sized by the dimension section and
// every later routine indexes by these numbers: no negative count, NOE and NOV at least 1, NOV within
// NBM, NOE within the extent of CF, vertex numbers within 1..NOV and not repeated in an element, every
// vertex in some element, no element of zero volume or folded, no element listed twice and no face in
// more than two elements. The shape test takes the signed
// Jacobian determinant at the element's corners (a pyramid's base corners), sub-control-volume points
// and interface points: none may be zero and all must share one sign (a mirrored element, all of them
// negative, is valid). The result files are not open yet, so a refusal is an error block on the console
// with the place of the value in error.
#include <cmath>
#include <string>
#include <utility>

#include "core/format.hpp"
#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc_check.hpp"
#include "data/blockstate.hpp"
#include "data/deck_check.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "data/sizes.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"
#include "grids/mesh_counts.hpp"
#include "grids/mesh_sides.hpp"
#include "grids/ug30_elements.hpp"

namespace mrx {

namespace {

constexpr int MESH_UNIT = 303;

/// The element arrays of grid type 30 by NOE, NOV and MAXNBR, zero-filled, with the connection lists in
/// the empty state the control-volume build starts from (NELCON = 1).
void ALLOC_UG30() {
  UGRID.MAXNBR = SIZES.MAXNZM;
  run_allocator("READ_UG30_MESH", [] {
    auto& G = GRID;
    auto& U = UGRID;
    auto& B = BLOCKSTATE;
    const int NOE = U.NOE, NOV = U.NOV, MAXNBR = U.MAXNBR, NPM = SIZES.NPM, NCM = SIZES.NCM;
    // Rock data and the per-phase face arrays belong to the elements on this grid.
    B.PORP.allocate(NOE);
    for (Array<double, 1>* a : {&G.POR, &G.PERMX, &G.PERMY, &G.PERMZ, &G.PERMXY, &G.PERMXZ, &G.PERMYX,
                                &G.PERMYZ, &G.PERMZX, &G.PERMZY})
      a->allocate(NOE);
    for (Array<double, 2>* a : {&DISPERSION.DISPEL, &DISPERSION.DISPET, &B.PVEL1, &B.PVEL2, &B.PVEL3})
      a->allocate(NOE, NPM);

    U.NVEN.allocate(NOE);
    U.NVE.allocate(8, NOE);
    U.SCVVOL.allocate(8, NOE);
    for (Array<double, 3>* a : {&U.DNDX, &U.DNDY, &U.DNDZ}) a->allocate(NOE, 8, 12);
    for (Array<double, 3>* a : {&U.G1, &U.G2, &U.G3}) a->allocate(8, 8, NOE);
    U.PVREF.allocate(NOV);
    U.NEDGE.allocate(NOE);
    U.IEDGND.allocate(2, 12, NOE);
    U.INDEDG.allocate(3, 8, NOE);
    U.IEDPOS.allocate(8, 12, NOE);

    U.NNBRV.allocate(NOV);
    U.IDIAGPOS.allocate(NOV);
    U.NBRV.allocate(NOV, MAXNBR);
    U.NELCON.allocate(NOV, MAXNBR);
    U.IELCON.allocate(NOV, MAXNBR, MAXNBR);
    U.ISCVCON.allocate(NOV, MAXNBR, MAXNBR);
    U.IPELEM.allocate(NOV, MAXNBR, MAXNBR);
    U.COLPOS.allocate(8, 8, NOE);

    U.IUPEL.allocate(12, 8, NPM, NOE);
    U.interface_at_rest.allocate(12, NPM, NOE);
    U.UPMOBEL.allocate(12, NCM + 1, NPM, NOE);
    U.ELCOEF.allocate(NCM, NPM, 8, 8, NOE);
    U.ELCOEFW.allocate(8, 8, NOE);
    U.ELDEN.allocate(NOE, NPM);
    allocate_mesh_relperm_work(NOV, NPM);
  });
  UGRID.NELCON.fill(1);
}

/// The banner and the reason of a refused mesh, on the console.
void mesh_error_head(const std::string& reason) {
  write_fmt(ECHO_UNIT,
            "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READ_UG30_MESH DUE TO' / 1X A",
            reason);
}

/// The shape of an element: fine, of zero volume, or folded (its Jacobian changes sign inside it).
enum class Shape { Fine, ZeroVolume, Folded };

Shape element_shape(int e) {
  const auto& U = UGRID;
  const auto& G = GRID;
  const Ug30Type& t = *ug30_type(e);
  const int n = t.nodes;
  // The scale of a determinant: the cube of the mean squared edge length.
  double len2 = 0.0;
  for (int m = 1; m <= t.edges; ++m) {
    const int a = U.NVE(t.edge[m][0], e), b = U.NVE(t.edge[m][1], e);
    const double dx = G.XGP(b) - G.XGP(a), dy = G.YGP(b) - G.YGP(a), dz = G.ZGP(b) - G.ZGP(a);
    len2 += dx * dx + dy * dy + dz * dz;
  }
  len2 /= t.edges;
  const double zero = 1e-12 * len2 * std::sqrt(len2);
  bool positive = false, negative = false;
  auto test = [&](const double* p) {
    const double d = ug30_signed_det(e, p[0], p[1], p[2]);
    if (std::abs(d) <= zero) return false;
    (d > 0.0 ? positive : negative) = true;
    return true;
  };
  const int corners = n == 5 ? 4 : n;  // the pyramid's map is singular at its apex
  for (int k = 1; k <= corners; ++k)
    if (!test(t.node[k])) return Shape::ZeroVolume;
  for (int k = 1; k <= n; ++k)
    if (!test(t.scv[k])) return Shape::ZeroVolume;
  for (int m = 1; m <= t.edges; ++m)
    if (!test(t.iface[m])) return Shape::ZeroVolume;
  return positive && negative ? Shape::Folded : Shape::Fine;
}

/// Reads the vertex list of element e (its NVEN(e) numbers), checks the numbers, brings a hexahedron
/// into local node order, checks the shape and that the element and its faces are not held by earlier
/// elements too often.
void read_element(ListReader& R, int e, MeshSidesCheck& sides) {
  auto& U = UGRID;
  const int n = U.NVEN(e);
  std::string names;
  for (int a = 1; a <= n; ++a) names += "NVE(" + std::to_string(a) + "," + std::to_string(e) + ") ";
  auto v = [&](int a) -> int& { return U.NVE(a, e); };
  switch (n) {
    case 4:
      R.read(names, v(1), v(2), v(3), v(4));
      break;
    case 5:
      R.read(names, v(1), v(2), v(3), v(4), v(5));
      break;
    case 6:
      R.read(names, v(1), v(2), v(3), v(4), v(5), v(6));
      break;
    default:
      R.read(names, v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8));
      break;
  }
  for (int a = 1; a <= n; ++a) {
    const int v = U.NVE(a, e);
    if (v < 1 || v > U.NOV) {
      mesh_error_head("A VERTEX NUMBER OF MESH.TXT OUTSIDE 1 TO NOV");
      write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10 ', ' A ', VERTEX' I2 ' =' I10 ', NOV =' I10", e,
                ug30_type_name(n), a, v, U.NOV);
      stop_at(R.value_place(a - 1));
    }
    for (int b = 1; b < a; ++b) {
      if (U.NVE(b, e) != v) continue;
      mesh_error_head("A VERTEX NUMBER REPEATED IN AN ELEMENT OF MESH.TXT");
      write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10 ', ' A ', VERTEX' I2 ' =' I10", e, ug30_type_name(n), a, v);
      stop_at(R.value_place(a - 1));
    }
  }
  if (n == 8) {
    std::swap(U.NVE(3, e), U.NVE(4, e));
    std::swap(U.NVE(7, e), U.NVE(8, e));
  }
  const Shape shape = element_shape(e);
  if (shape == Shape::Fine) {
    sides.add(e, R.record_place());
    return;
  }
  mesh_error_head(shape == Shape::ZeroVolume ? "AN ELEMENT OF MESH.TXT OF ZERO VOLUME"
                                             : "A FOLDED ELEMENT OF MESH.TXT");
  write_fmt(ECHO_UNIT, "1X 'ELEMENT' I10 ', ' A", e, ug30_type_name(n));
  stop_at(R.record_place());
}

}  // namespace

void READ_UG30_MESH() {
  auto& U = UGRID;
  auto& G = GRID;
  // The grid type of the dimension section asks for the file: a missing file names it and its line.
  require_data_file("MESH.TXT", "IGEOM", G.IGEOM);
  open_unit(MESH_UNIT, "MESH.TXT", Status::Old);
  ListReader& R = reader(MESH_UNIT);

  int header = 0;
  R.read("THE HEADER NUMBER", header);
  R.read("NOV NTET NPRISM NHEX NPYR", U.NOV, U.NTET, U.NPRISM, U.NHEX, U.NPYR);
  R.set_fault_hint(mesh_counts_hint("NOV NTET NPRISM NHEX NPYR = " + std::to_string(U.NOV) + " " +
                                    std::to_string(U.NTET) + " " + std::to_string(U.NPRISM) + " " +
                                    std::to_string(U.NHEX) + " " + std::to_string(U.NPYR) + " (LINE " +
                                    std::to_string(R.line()) + ")"));
  const int counts[5] = {U.NOV, U.NTET, U.NPRISM, U.NHEX, U.NPYR};
  static const char* const count_names[5] = {"NOV", "NTET", "NPRISM", "NHEX", "NPYR"};
  for (int k = 0; k < 5; ++k) {
    const bool bad = k == 0 ? counts[k] < 1 : counts[k] < 0;
    if (!bad) continue;
    mesh_error_head(std::string(count_names[k]) +
                    (k == 0 ? " OF MESH.TXT LESS THAN 1" : " OF MESH.TXT NEGATIVE"));
    write_fmt(ECHO_UNIT, "1X A ' =' I10", count_names[k], counts[k]);
    stop_at(R.value_place(k));
  }
  if (U.NOV > SIZES.NBM) {
    mesh_error_head("NOV OF MESH.TXT EXCEEDS NBM");
    write_fmt(ECHO_UNIT, "1X 'NOV =' I10 ', NBM =' I10", U.NOV, SIZES.NBM);
    stop_at(R.value_place(0));
  }
  const long noe = long(U.NTET) + U.NPRISM + U.NHEX + U.NPYR;
  if (noe < 1 || noe > long(G.CF.size())) {
    mesh_error_head(noe < 1 ? "NOE OF MESH.TXT LESS THAN 1" : "NOE OF MESH.TXT EXCEEDS THE EXTENT OF CF");
    write_fmt(ECHO_UNIT, "1X 'NOE = NTET + NPRISM + NHEX + NPYR =' I12 ', THE EXTENT OF CF =' I10", noe,
              long(G.CF.size()));
    stop_at(R.record_place());
  }
  U.NOE = int(noe);
  // The reservoir reader sizes its per-element input by this count, the sum of the record's (NOV, read
  // alone, is remembered by the reader).
  remember_place("NOE", R.record_place());
  ALLOC_UG30();

  InputPlace coordinates = R.record_place();
  for (int v = 1; v <= U.NOV; ++v) {
    const std::string at = "(" + std::to_string(v) + ")";
    R.read("XGP" + at + " YGP" + at + " ZGP" + at, G.XGP(v), G.YGP(v), G.ZGP(v));
    if (v == 1) coordinates = R.record_place();
  }
  coordinates.last_line = R.record_place().last_line;
  remember_place(MESH_COORDINATES, coordinates);
  G.NB = U.NOV;

  const int first_prism = U.NTET + 1, first_hex = first_prism + U.NPRISM, first_pyr = first_hex + U.NHEX;
  for (int e = 1; e <= U.NOE; ++e)
    U.NVEN(e) = e < first_prism ? 4 : e < first_hex ? 6 : e < first_pyr ? 8 : 5;
  MeshSidesCheck sides("READ_UG30_MESH", true, U.NOE);
  for (int e = 1; e <= U.NOE; ++e) read_element(R, e, sides);
  R.set_fault_hint({});
  require_every_vertex_used("READ_UG30_MESH");
}

}  // namespace mrx
