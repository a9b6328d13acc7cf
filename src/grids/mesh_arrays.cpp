// The arrays of grid type 20, made once the mesh reader knows NOE and NOV.
#include "grids/mesh_arrays.hpp"

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc_check.hpp"
#include "data/blockstate.hpp"
#include "data/dispersion.hpp"
#include "data/grid.hpp"
#include "data/sizes.hpp"
#include "data/ugrid.hpp"
#include "data/unit_numbers.hpp"

namespace mrx {

// Indexed by vertex, unlike the rock arrays, which go by element; allocate_ug20_arrays calls it
// from inside its own allocation block.
void allocate_mesh_relperm_work(int NOV, int NPM) {
  auto& U = UGRID;
  for (Array<double, 1>* a : {&U.KAVXX, &U.KAVXY, &U.KAVYX, &U.KAVYY, &U.PORAV}) a->allocate(NOV);
  U.PHIV.allocate(NOV, NPM);
}

void allocate_ug20_arrays() {
  run_allocator("READ_UG20_MESH", [] {
    auto& G = GRID;
    auto& U = UGRID;
    const int NOE = U.NOE, NOV = U.NOV, MAXNBR = U.MAXNBR, NPM = SIZES.NPM;
    // Rock data belong to the elements on this grid.
    BLOCKSTATE.PORP.allocate(NOE);
    for (Array<double, 1>* a : {&G.POR, &G.PERMX, &G.PERMY, &G.PERMZ, &G.PERMXY, &G.PERMXZ, &G.PERMYX,
                                &G.PERMYZ, &G.PERMZX, &G.PERMZY})
      a->allocate(NOE);
    DISPERSION.DISPET.allocate(NOE, NPM);
    DISPERSION.DISPEL.allocate(NOE, NPM);
    for (Array<double, 3>* a : {&DISPERSION.DXXEL, &DISPERSION.DXYEL, &DISPERSION.DYXEL, &DISPERSION.DYYEL})
      a->allocate(NOE, NPM, SIZES.NCM);
    DISPERSION.DG1.allocate(NOE, 4, 4, NPM, SIZES.NCM);
    DISPERSION.DG2.allocate(NOE, 4, 4, NPM, SIZES.NCM);
    BLOCKSTATE.PVEL3.allocate(NOE, NPM);
    BLOCKSTATE.PVEL2.allocate(NOE, NPM);

    U.NVEN.allocate(NOE);
    // Four slots per element, of which only the first NVEN(e) count: with NVEN = 3 the fourth is
    // never read by the loops over corners.
    U.NVE.allocate(4, NOE);
    U.SCVVOL.allocate(4, NOE);
    U.ELORIENT.allocate(NOE);
    for (Array<double, 3>* a : {&U.DNDX, &U.DNDY, &U.DNDXN, &U.DNDYN}) a->allocate(NOE, 4, 4);
    U.G1.allocate(4, 4, NOE);
    U.G2.allocate(4, 4, NOE);
    // COLPOS(a, b, e) takes the slot of corner b's vertex in the neighbour list of corner a's
    // vertex, filled by UG_CV_NBR_INDEX.
    U.COLPOS.allocate(4, 4, NOE);
    U.ELDEN.allocate(NOE, NPM);
    U.IUPEL.allocate(4, 4, NPM, NOE);
    for (Array<double, 3>* a : {&U.PMOBEL, &U.VXPEL, &U.VYPEL}) a->allocate(NOE, 4, NPM);
    U.interface_at_rest.allocate(4, NPM, NOE);
    U.UPMOBEL.allocate(4, SIZES.NCM + 1, NPM, NOE);
    U.ELCOEF.allocate(SIZES.NCM, NPM, 4, 4, NOE);
    U.ELCOEFW.allocate(4, 4, NOE);

    U.NNBRV.allocate(NOV);
    // UG_BUILD_CV takes a 0 here as a free slot and counts NNBRV up from 0, so both must start
    // zeroed.
    U.NBRV.allocate(NOV, MAXNBR);
    U.IDIAGPOS.allocate(NOV);
    U.NELCON.allocate(NOV, MAXNBR);
    // MAXNBR bounds both the neighbours of a vertex and the elements through one connection;
    // UG_BUILD_CV stops the run when either outgrows it.
    U.IELCON.allocate(NOV, MAXNBR, MAXNBR);
    U.ISCVCON.allocate(NOV, MAXNBR, MAXNBR);
    U.IPELEM.allocate(NOV, MAXNBR, MAXNBR);
    allocate_mesh_relperm_work(NOV, NPM);
  });
  // Every connection starts with no element: NELCON is one more than the count.
  UGRID.NELCON.fill(1);
}

// Marks the vertices the elements name, then looks for one left unmarked. It needs NVEN and NVE
// filled and must run before UG_BUILD_CV, which writes its own values into IDIAGPOS.
void require_every_vertex_used(const char* routine) {
  const auto& U = UGRID;
  // IDIAGPOS is still zero here (the control volumes are built later): it serves as the marker.
  auto& used = UGRID.IDIAGPOS;
  // Vertex numbers index the marker directly, so they must already lie within 1 to NOV.
  for (int e = 1; e <= U.NOE; ++e)
    for (int a = 1; a <= U.NVEN(e); ++a) used(U.NVE(a, e)) = 1;
  for (int v = 1; v <= U.NOV; ++v) {
    if (used(v) != 0) continue;
    write_fmt(ECHO_UNIT,
              "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE ' A ' DUE TO' / "
              "1X 'A VERTEX OF MESH.TXT IN NO ELEMENT'",
              routine);
    write_fmt(ECHO_UNIT, "1X 'VERTEX' I10", v);
    stop_run();
  }
  // UG_BUILD_CV reads a zero as a vertex without a slot of its own, so the marks must not stay
  // behind.
  used.fill(0);
}

}  // namespace mrx
