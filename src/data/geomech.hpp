#pragma once
// GEOMECH: poroelastic geomechanics options, material and boundary data, nodal and element arrays.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct GeomechGroup {
  // Poroelastic data.
  int POROEON = 0;  ///< 1: poroelastic geomechanics on; 0 from MAIN, set by the poroelastic reader

  // Results printed at TABLE times (allocated by the poroelastic reader when POROEON = 1).
  Array<int, 1> MPREDISP;    ///< TABLE flag: nodal displacements, 1 on, (NPRM), poroelastic reader
  Array<int, 1> MPRESTRS;    ///< TABLE flag: stresses, 1 on, (NPRM), poroelastic reader
  Array<double, 2> DISP;     ///< nodal displacement x, y, z [DISPUNIT], ((NX+1)(NY+1)(NZ+1), 3), geomechanics step
  Array<double, 2> STRCELL;  ///< stress xx, yy, zz, xy, xz, yz at the cell centres [psi], (NX NY NZ, 6), geomechanics step
};

extern GeomechGroup GEOMECH;

}  // namespace mrx
