#pragma once
// UGRID: the unstructured control-volume mesh.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct UGridGroup {
  // Unstructured mesh.
  int NOV = 0;          ///< solver length: the vertex count of grid types 20, 30; NB on grid type 50 (CSR_PATTERN_G50)
  int NOE = 0;          ///< number of mesh elements of grid types 20, 30 (the length of every per-element list), mesh readers
  int MAXNBR = 0;       ///< capacity of a vertex's neighbour list (itself included) and of one connection's element list, = MAXNZM, mesh readers
  double DZMESH = 0.0;  ///< thickness of the grid-type-20 mesh [ft], READ_UG20_MESH
  Array<int, 2> IWCV;   ///< control volume (vertex number) of completion m of well w, (NWM, NLAYM), READRS_UG
  // Vertex connection lists of grid types 20 and 30, allocated (NOV, MAXNBR) and set once by the
  // control-volume set-up UG_BUILD_CV.
  Array<int, 1> NNBRV;  ///< number of vertices connected to vertex i, vertex i included, (NOV), set by UG_BUILD_CV
  Array<int, 2> NBRV;   ///< the vertices connected to vertex i in ascending order, vertex i among them, (NOV, MAXNBR), set by UG_BUILD_CV
  Array<int, 1> IDIAGPOS;  ///< the position of vertex i in its own list NBRV(i, .), (NOV), set by UG_BUILD_CV
  Array<int, 2> NELCON;    ///< one more than the number of elements holding both vertex i and NBRV(i, k), (NOV, MAXNBR), set by UG_BUILD_CV
  Array<int, 3> IELCON;    ///< element m of connection k of vertex i, ascending, (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  Array<int, 3> ISCVCON;   ///< local vertex number of NBRV(i, k) in element IELCON(i, k, m), (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  Array<int, 3> IPELEM;    ///< position of element IELCON(i, k, m) in the element list of vertex i's own connection, (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  // Elements of grid types 20 and 30, allocated by the mesh readers.
  Array<int, 1> NVEN;        ///< number of vertices of element e: 3 triangle, 4 quadrilateral, (NOE), mesh readers
  Array<int, 2> NVE;         ///< global vertex of local vertex k of element e, in order around the element, (4 on grid type 20, 8 on 30; NOE), mesh readers
  Array<double, 2> SCVVOL;   ///< volume of the sub-control volume of local vertex k of element e [ft3], (4, NOE), UG20_GEOMETRY
  Array<double, 3> DNDX;     ///< x-derivative of shape function j at the midpoint of interface i of element e [1/ft], at (e, i, j), (NOE, 4, 4), UG20_GEOMETRY
  Array<double, 3> DNDY;     ///< y-derivative of shape function j at the midpoint of interface i [1/ft], at (e, i, j), (NOE, 4, 4), UG20_GEOMETRY
  Array<double, 3> DNDXN;    ///< x-derivative of shape function j at corner i of element e [1/ft], at (e, i, j), (NOE, 4, 4), UG20_GEOMETRY
  Array<double, 3> DNDYN;    ///< y-derivative of shape function j at corner i [1/ft], at (e, i, j), (NOE, 4, 4), UG20_GEOMETRY
  Array<double, 3> G1;       ///< coefficient of the pressure at local vertex j in the Darcy rate per unit mobility from the sub-control volume of i into that of i+1 [ft3 cp/(day psi)], at (i, j, e), (4, 4, NOE), UG20_GEOMETRY
  Array<double, 3> G2;       ///< the same from the sub-control volume of i into that of i-1 [ft3 cp/(day psi)], at (i, j, e), (4, 4, NOE), UG20_GEOMETRY
  // Work arrays of RELPERM_UNSTR, allocated with the mesh arrays and written only by it.
  Array<double, 1> KAVXX;    ///< control-volume average of the element permeability xx [md], (NOV), RELPERM_UNSTR
  Array<double, 1> KAVXY;    ///< control-volume average of the element permeability xy [md], (NOV), RELPERM_UNSTR
  Array<double, 1> KAVYX;    ///< control-volume average of the element permeability yx [md], (NOV), RELPERM_UNSTR
  Array<double, 1> KAVYY;    ///< control-volume average of the element permeability yy [md], (NOV), RELPERM_UNSTR
  Array<double, 1> PORAV;    ///< control-volume average of the element porosity PORP [-], (NOV), RELPERM_UNSTR
  Array<double, 2> PHIV;     ///< potential of phase p at vertex v, PRES + PCAP [psia], (NOV, NPM), RELPERM_UNSTR
  Array<double, 2> ELDEN;    ///< mass density of phase p in element e, volume-weighted over the vertices holding the phase [lbm/ft3], (NOE, NPM), UG_ELEM_DENSITY
  Array<int, 3> COLPOS;      ///< position of vertex NVE(b, e) in the neighbour list of vertex NVE(a, e), at (a, b, e), (4, 4, NOE), UG_CV_NBR_INDEX
  Array<double, 4> UPMOBEL;  ///< upstream molar mobility kr xi x/mu of component k in phase p at interface f of element e (water k = NC+1, phase 1: kr xi/mu) [lb-mole/(ft3 cp)], at (f, k, p, e), (4, NCM+1, NPM, NOE), element mobility routine of each step
  Array<double, 5> ELCOEF;   ///< coefficient of the phase-p potential of local vertex a in the rate [lb-mole/day/psi] at which component k of phase p enters the sub-control volume of local vertex b of element e, at (k, p, b, a, e), (NCM, NPM, 4, 4, NOE), UG20_ELEM_COEF
  Array<double, 3> ELCOEFW;  ///< coefficient of the aqueous potential of local vertex a in the rate [lb-mole/day/psi] at which water enters the sub-control volume of local vertex b of element e, at (b, a, e), (4, 4, NOE), grid-type-20 pressure equation of each step
};

extern UGridGroup UGRID;

}  // namespace mrx
