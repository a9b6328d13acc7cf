#pragma once
// UGRID: the unstructured control-volume mesh.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct UGridGroup {
  // Unstructured mesh.
  int NOV =
      0;  ///< solver length: the vertex count of grid types 20, 30; NB on grid type 50 (CSR_PATTERN_G50)
  int NOE = 0;  ///< number of mesh elements of grid types 20, 30 (the length of every per-element list), mesh
                ///< readers
  int MAXNBR = 0;       ///< capacity of a vertex's neighbour list (itself included) and of one connection's
                        ///< element list, = MAXNZM, mesh readers
  double DZMESH = 0.0;  ///< thickness of the grid-type-20 mesh [ft], READ_UG20_MESH
  int NTET = 0;         ///< number of tetrahedra of the grid-type-30 mesh (elements 1..NTET), READ_UG30_MESH
  int NPRISM =
      0;  ///< number of prisms of the grid-type-30 mesh (the elements after the tetrahedra), READ_UG30_MESH
  int NHEX =
      0;  ///< number of hexahedra of the grid-type-30 mesh (the elements after the prisms), READ_UG30_MESH
  int NPYR = 0;        ///< number of pyramids of the grid-type-30 mesh (the last elements), READ_UG30_MESH
  Array<int, 2> IWCV;  ///< control volume (vertex number) of completion m of well w, (NWM, NLAYM), READRS_UG
  // Vertex connection lists of grid types 20 and 30, allocated (NOV, MAXNBR) and set once by the
  // control-volume set-up UG_BUILD_CV.
  Array<int, 1>
      NNBRV;  ///< number of vertices connected to vertex i, vertex i included, (NOV), set by UG_BUILD_CV
  Array<int, 2> NBRV;  ///< the vertices connected to vertex i in ascending order, vertex i among them, (NOV,
                       ///< MAXNBR), set by UG_BUILD_CV
  Array<int, 1> IDIAGPOS;  ///< the position of vertex i in its own list NBRV(i, .), (NOV), set by UG_BUILD_CV
  Array<int, 2> NELCON;  ///< one more than the number of elements holding both vertex i and NBRV(i, k), (NOV,
                         ///< MAXNBR), set by UG_BUILD_CV
  Array<int, 3> IELCON;  ///< element m of connection k of vertex i, ascending, (NOV, MAXNBR, MAXNBR), set by
                         ///< UG_BUILD_CV
  Array<int, 3> ISCVCON;  ///< local vertex number of NBRV(i, k) in element IELCON(i, k, m), (NOV, MAXNBR,
                          ///< MAXNBR), set by UG_BUILD_CV
  Array<int, 3> IPELEM;   ///< position of element IELCON(i, k, m) in the element list of vertex i's own
                          ///< connection, (NOV, MAXNBR, MAXNBR), set by UG_BUILD_CV
  // Elements of grid types 20 and 30, allocated by the mesh readers.
  Array<int, 1> NVEN;  ///< number of vertices of element e: 3 triangle, 4 quadrilateral; 4 tetrahedron, 5
                       ///< pyramid, 6 prism, 8 hexahedron, (NOE), mesh readers
  Array<int, 2> NVE;   ///< global vertex of local vertex k of element e, in order around the element, (4 on
                       ///< grid type 20, 8 on 30; NOE), mesh readers
  Array<double, 2> SCVVOL;  ///< volume of the sub-control volume of local vertex k of element e [ft3], (4,
                            ///< NOE; 8, NOE on grid type 30), UG20_GEOMETRY, UG30_GEOMETRY
  Array<double, 3>
      DNDX;  ///< x-derivative of shape function j at the midpoint of interface i of element e [1/ft], at (e,
             ///< i, j), (NOE, 4, 4), UG20_GEOMETRY; on grid type 30 of shape function j at the interface
             ///< point of edge m, at (e, j, m), (NOE, 8, 12), UG30_GEOMETRY
  Array<double, 3> DNDY;   ///< y-derivative, likewise [1/ft], UG20_GEOMETRY, UG30_GEOMETRY
  Array<double, 3> DNDZ;   ///< z-derivative of shape function j at the interface point of edge m [1/ft], at
                           ///< (e, j, m), (NOE, 8, 12), grid type 30 only, UG30_GEOMETRY
  Array<double, 3> DNDXN;  ///< x-derivative of shape function j at corner i of element e [1/ft], at (e, i,
                           ///< j), (NOE, 4, 4), UG20_GEOMETRY
  Array<double, 3> DNDYN;  ///< y-derivative of shape function j at corner i [1/ft], at (e, i, j), (NOE, 4,
                           ///< 4), UG20_GEOMETRY
  Array<double, 3> G1;  ///< coefficient of the pressure at local vertex j in the Darcy rate per unit mobility
                        ///< from the sub-control volume of i into that of i+1 [ft3 cp/(day psi)], at (i, j,
                        ///< e), (4, 4, NOE), UG20_GEOMETRY; on grid type 30 the coefficient of the potential
                        ///< of j in the volume rate per unit mobility into the sub-control volume of i
                        ///< through its first interface (edge INDEDG(1, i, e)), (8, 8, NOE), UG30_GEOMETRY
  Array<double, 3> G2;  ///< the same from the sub-control volume of i into that of i-1 [ft3 cp/(day psi)], at
                        ///< (i, j, e), (4, 4, NOE), UG20_GEOMETRY; on grid type 30 the same as G1 through the
                        ///< second interface, (8, 8, NOE), UG30_GEOMETRY
  Array<double, 3>
      G3;  ///< the same as G1 through the third interface of the sub-control volume of i (edge INDEDG(3, i,
           ///< e)) [ft3 cp/(day psi)], at (i, j, e), (8, 8, NOE), grid type 30 only, UG30_GEOMETRY
  Array<double, 1> PVREF;  ///< pore volume of control volume v at the input porosity, sum of POR(e) SCVVOL(k,
                           ///< e) over its element corners [ft3], (NOV), grid type 30, UG30_GEOMETRY
  Array<int, 1> NEDGE;     ///< number of edges (= interfaces) of element e: 6, 8, 9, 12, (NOE), grid type 30,
                           ///< UG30_GEOMETRY
  Array<int, 3> IEDGND;  ///< first (1) and second (2) local end node of edge m of element e, at (1..2, m, e),
                         ///< (2, 12, NOE), grid type 30, UG30_GEOMETRY
  Array<int, 3> INDEDG;  ///< the edge at position p of the three bounding the sub-control volume of local
                         ///< node k, at (p, k, e), (3, 8, NOE), grid type 30, UG30_GEOMETRY
  Array<int, 3> IEDPOS;  ///< position of edge m among the three edges of its first end node a (0 at every
                         ///< other node), at (a, m, e), (8, 12, NOE), grid type 30, UG30_GEOMETRY
  // Work arrays of RELPERM_UNSTR, allocated with the mesh arrays and written only by it.
  Array<double, 1>
      KAVXX;  ///< control-volume average of the element permeability xx [md], (NOV), RELPERM_UNSTR
  Array<double, 1>
      KAVXY;  ///< control-volume average of the element permeability xy [md], (NOV), RELPERM_UNSTR
  Array<double, 1>
      KAVYX;  ///< control-volume average of the element permeability yx [md], (NOV), RELPERM_UNSTR
  Array<double, 1>
      KAVYY;  ///< control-volume average of the element permeability yy [md], (NOV), RELPERM_UNSTR
  Array<double, 1> PORAV;  ///< control-volume average of the element porosity PORP [-], (NOV), RELPERM_UNSTR
  Array<double, 2> PHIV;  ///< potential of phase p at vertex v, PRES + PCAP [psia], (NOV, NPM), RELPERM_UNSTR
  Array<double, 1>
      ELORIENT;  ///< orientation sign of element e, +1 counter-clockwise, -1 clockwise (its DNDX, DNDY hold
                 ///< the negated gradient) [-], (NOE), grid type 20, RELPERM_UNSTR
  Array<double, 3> PMOBEL;  ///< upstream volumetric mobility kr/mu of phase p at interface f of element e
                            ///< [1/cp], at (e, f, p), (NOE, 4, NPM), grid type 20 only, UG20_ELEM_PHASE_MOB
  Array<double, 3>
      VXPEL;  ///< x component of the Darcy velocity of phase p at point k (on interface k) of element e
              ///< [ft/day], at (e, k, p), (NOE, 4, NPM), grid type 20 only, read by UG20_TRACE_UPSTREAM
  Array<double, 3> VYPEL;   ///< y component, likewise [ft/day], (NOE, 4, NPM), grid type 20 only, read by
                            ///< UG20_TRACE_UPSTREAM
  Array<int, 1> ELTYPE;     ///< type code of element e, its face count: 4 tetrahedron, 5 pyramid or prism, 6
                            ///< hexahedron, (NOE), grid type 30, UG30_ELEM_TABLES
  Array<double, 2> XIFACE;  ///< x of the interface point of edge m of element e [ft], at (e, m), (NOE, 12),
                            ///< grid type 30, UG30_ELEM_TABLES
  Array<double, 2>
      YIFACE;  ///< y of the interface point of edge m [ft], (NOE, 12), grid type 30, UG30_ELEM_TABLES
  Array<double, 2>
      ZIFACE;  ///< z (depth) of the interface point of edge m [ft], (NOE, 12), grid type 30, UG30_ELEM_TABLES
  Array<double, 2> ELDEN;  ///< mass density of phase p in element e, volume-weighted over the vertices
                           ///< holding the phase [lbm/ft3], (NOE, NPM), UG_ELEM_DENSITY
  Array<int, 3> COLPOS;    ///< position of vertex NVE(b, e) in the neighbour list of vertex NVE(a, e), at (a,
                           ///< b, e), (4, 4, NOE; 8, 8, NOE on grid type 30), UG_CV_NBR_INDEX
  Array<double, 4> IUPEL;  ///< upstream weight of local vertex v at interface f of element e for phase p: 1
                           ///< at the upstream vertex, 0 elsewhere, at (f, v, p, e), (4, 4, NPM, NOE) on grid
                           ///< type 20 (UPSTREAM_G20), (12, 8, NPM, NOE) on grid type 30, f the edge and 1 at
                           ///< its upstream end vertex (UPSTREAM_G30)
  Array<int, 3> interface_at_rest;  ///< 1 where the flow of phase p across interface f of element e was
                                    ///< exactly 0, or the element level in that phase, when IUPEL was set,
                                    ///< else 0, at (f, p, e), (4, NPM, NOE) on grid type 20 (UPSTREAM_G20),
                                    ///< (12, NPM, NOE) on grid type 30, f the edge (UPSTREAM_G30)
  Array<double, 4> UPMOBEL;  ///< upstream molar mobility kr xi x/mu of component k in phase p at interface f
                             ///< of element e (water k = NC+1, phase 1: kr xi/mu) [lb-mole/(ft3 cp)], at (f,
                             ///< k, p, e), (4, NCM+1, NPM, NOE; 12, NCM+1, NPM, NOE on grid type 30, f the
                             ///< edge), element mobility routine of each step
  Array<double, 5> ELCOEF;   ///< coefficient of the phase-p potential of local vertex a in the rate
                             ///< [lb-mole/day/psi] at which component k of phase p enters the sub-control
                             ///< volume of local vertex b of element e, at (k, p, b, a, e), (NCM, NPM, 4, 4,
                             ///< NOE; NCM, NPM, 8, 8, NOE on grid type 30), UG20_ELEM_COEF, UG30_ELEM_COEF
  Array<double, 3>
      ELCOEFW;  ///< coefficient of the aqueous potential of local vertex a in the rate [lb-mole/day/psi] at
                ///< which water enters the sub-control volume of local vertex b of element e, at (b, a, e),
                ///< (4, 4, NOE; 8, 8, NOE on grid type 30), the element-grid pressure equations of each step
};

extern UGridGroup UGRID;

}  // namespace mrx
