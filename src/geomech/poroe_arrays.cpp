// The geomechanics arrays of GEOMECH, allocated by the poroelastic reader from the counts in use.
#include "geomech/poroe_arrays.hpp"

#include <algorithm>
#include <new>
#include <string_view>

#include "core/stop.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "data/outputctl.hpp"

namespace mrx {

namespace {

constexpr std::string_view ALLOC_3D_FAILED = " *****ERROR ALLOCATING POROE 3D ARRAY**** ";
constexpr std::string_view ALLOC_2D_FAILED = " *****ERROR ALLOCATING POROE 2D ARRAY**** ";

}  // namespace

// Relies on the grid counts and NPR being set already; the reader calls it once POROEON is nonzero
// and the grid type accepted, before any list is stored.
void alloc_poroe_arrays() {
  auto& M = GEOMECH;
  const long NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ;
  const long NB = GRID.NB;
  const long NPR = OUTPUTCTL.NPR;
  // Each axis has one more node than cells: 10 x 10 x 5 cells give 11 * 11 * 6 = 726 nodes.
  const long NNOD = (NX + 1) * (NY + 1) * (NZ + 1);
  allocate_or_stop(ALLOC_3D_FAILED, [&] {
    M.DISP.allocate(NNOD, 3);
    M.STIFFD.allocate(6, NNOD);
    M.STIFFO.allocate(9, 13, NNOD);
    M.EMODUL.allocate(NB);
    M.EPOISS.allocate(NB);
    M.EBIOTA.allocate(NB);
    M.EBIOTM.allocate(NB);
    M.EROCKD.allocate(NB);
    M.PEFORCE.allocate(NNOD, 3);
    M.PECOUPLE.allocate(3, 8, NX, NY, NZ);
    M.DDISP.allocate(NNOD, 3);
    M.PEVOL0.allocate(NX, NY, NZ);
    M.FSTR0.allocate(3, NX + 1, NY + 1, NZ + 1);
    M.EWEIGHT.allocate(NX, NY, NZ);
    M.ESTRXX_INIT.allocate(NB);
    M.ESTRYY_INIT.allocate(NB);
    M.ESTRZZ_INIT.allocate(NB);
    M.PVGEO.allocate(NB);
    M.STRNODE.allocate(NNOD, 6);
    M.STRCELL.allocate(NX * NY * NZ, 6);
    // PE_NODE_ELEM_COUNT increments these counts from zero, and STRESS_3D takes its node count
    // from this extent and divides the STRNODE sums by the entries.
    M.NELNODE.allocate(NNOD);
    M.SOLIDWT.allocate(NX, NY, NZ);
    M.PREF.allocate(NB);
    M.PERHS.allocate(3 * NNOD);
    M.PESOLX.allocate(3 * NNOD);
    M.DIRLOAD.allocate(NNOD, 3);
    M.PORREF.allocate(NB);
    M.DISPCELL.allocate(NB, 3);
    M.DISP0.allocate(NNOD, 3);
    M.MPREDISP.allocate(NPR);
    M.MPRESTRS.allocate(NPR);
    M.NODOFF.allocate(13);
    M.NODPAIR.allocate(8, 8);
  });
}

void alloc_poroe_ebcon() {
  // The longest axis bounds both in-plane counts of a face, for node or cell entries: 10 x 20 x 5
  // cells give 21 * 21 = 441 rows, while the largest face needs 11 * 21 = 231.
  const long side = long(std::max({GRID.NX, GRID.NY, GRID.NZ})) + 1;
  allocate_or_stop(ALLOC_2D_FAILED, [&] { GEOMECH.EBCON.allocate(side * side, 3, 6); });
}

}  // namespace mrx
