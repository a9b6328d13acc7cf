#pragma once
// CPGRID: node-based IJK (corner-point) geometry. Nodes and cells are numbered with x fastest, then y,
// then z (cp_lattice.hpp), unlike the y-fastest Cartesian block order.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct CpGridGroup {
  // Corner-point node grid arrays.
  // Lattice counts: provisional from NXM, NYM, NZM (ALLOC_NODE_GRID), recomputed from the mesh by
  // READ_CP_MESH without re-allocation.
  int NXYCP = 0;    ///< NX NY, cells in one layer, set by ALLOC_NODE_GRID, READ_CP_MESH
  int NX1CP = 0;    ///< NX+1, set by ALLOC_NODE_GRID, READ_CP_MESH
  int NY1CP = 0;    ///< NY+1, set by ALLOC_NODE_GRID, READ_CP_MESH
  int NZ1CP = 0;    ///< NZ+1, set by ALLOC_NODE_GRID, READ_CP_MESH
  int NXY1CP = 0;   ///< (NX+1)(NY+1), nodes in one layer, set by ALLOC_NODE_GRID, READ_CP_MESH
  int NNODCP = 0;   ///< (NX+1)(NY+1)(NZ+1), number of nodes, set by ALLOC_NODE_GRID, READ_CP_MESH
  int NCELLCP = 0;  ///< NX NY NZ, number of cells, set by ALLOC_NODE_GRID, READ_CP_MESH
  // Node arrays.
  Array<double, 1> XCP;  ///< x coordinate of each node [ft], (NNODCP), set by READ_CP_MESH
  Array<double, 1> YCP;  ///< y coordinate of each node [ft], (NNODCP), set by READ_CP_MESH
  Array<double, 1>
      ZCP;  ///< z coordinate of each node, a depth, positive downwards [ft], (NNODCP), set by READ_CP_MESH
  // Cell arrays.
  Array<double, 1> CPLX;   ///< length of the cell along i: magnitude of the mean of the four node differences
                           ///< [ft], (NCELLCP), set by CP_GEOMETRY
  Array<double, 1> CPLY;   ///< length of the cell along j [ft], (NCELLCP), set by CP_GEOMETRY
  Array<double, 1> CPLZ;   ///< length of the cell along k [ft], (NCELLCP), set by CP_GEOMETRY
  Array<double, 1> CPVOL;  ///< cell volume, |triple product of the three direction vectors| [ft3], (NCELLCP),
                           ///< set by CP_GEOMETRY
  Array<double, 1> CPGX1;  ///< entry 1 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX2;  ///< entry 2 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX3;  ///< entry 3 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX4;  ///< entry 4 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX5;  ///< entry 5 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX6;  ///< entry 6 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX7;  ///< entry 7 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX8;  ///< entry 8 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGX9;  ///< entry 9 of the inverse coordinate-derivative matrix at the cell's +x face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY1;  ///< entry 1 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY2;  ///< entry 2 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY3;  ///< entry 3 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY4;  ///< entry 4 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY5;  ///< entry 5 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY6;  ///< entry 6 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY7;  ///< entry 7 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY8;  ///< entry 8 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGY9;  ///< entry 9 of the inverse coordinate-derivative matrix at the cell's +y face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ1;  ///< entry 1 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ2;  ///< entry 2 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ3;  ///< entry 3 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ4;  ///< entry 4 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ5;  ///< entry 5 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ6;  ///< entry 6 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ7;  ///< entry 7 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ8;  ///< entry 8 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPGZ9;  ///< entry 9 of the inverse coordinate-derivative matrix at the cell's +z face
                           ///< [1/ft], (NCELLCP), set by CP_FACE_TERMS
  Array<double, 1> CPJX;   ///< |inverse determinant| of the coordinate-derivative matrix at the +x face,
                           ///< (NCELLCP), set by CP_FACE_TERMS, CP_GEOMETRY
  Array<double, 1>
      CPJY;  ///< |inverse determinant| at the +y face, (NCELLCP), set by CP_FACE_TERMS, CP_GEOMETRY
  Array<double, 1>
      CPJZ;  ///< |inverse determinant| at the +z face, (NCELLCP), set by CP_FACE_TERMS, CP_GEOMETRY
  Array<double, 1> CPDEPTH;  ///< depth of the cell centre, mean of its corner-node depths [ft], (NCELLCP),
                             ///< set by READ_CP_MESH
  // Neighbour table.
  Array<int, 2> INBRCP;  ///< cell number of the neighbour across each of the six faces, 0 for none, (NCELLCP,
                         ///< 6), set by CP_NEIGHBOURS
  Array<int, 2> NSTEPCP;  ///< index steps spanned by each INBRCP connection (1 adjacent, more across
                          ///< pinched-out cells), columns as INBRCP, (NCELLCP, 6), set by CP_NEIGHBOURS
  // Per-block arrays of the corner-point potentials.
  Array<double, 1> CPXT1;  ///< geometric factor of the transverse terms of face 1, (NBM), set by TRANS_CP
  Array<double, 1> CPXT2;  ///< geometric factor of the transverse terms of face 2, (NBM), set by TRANS_CP
  Array<double, 1> CPXT3;  ///< geometric factor of the transverse terms of face 3, (NBM), set by TRANS_CP
  Array<double, 1> CPXT4;  ///< geometric factor of the transverse terms of face 4, (NBM), set by TRANS_CP
  Array<double, 1> CPXT5;  ///< geometric factor of the transverse terms of face 5, (NBM), set by TRANS_CP
  Array<double, 1> CPXT6;  ///< geometric factor of the transverse terms of face 6, (NBM), set by TRANS_CP
  Array<double, 2> CPDPX;  ///< per-phase cross-term contribution to the potential difference towards the x
                           ///< neighbour [psi], (NBM, NPM), set by POT_DIFF_G50X
  Array<double, 2> CPDPY;  ///< per-phase cross-term contribution to the potential difference towards the y
                           ///< neighbour [psi], (NBM, NPM), set by POT_DIFF_G50X
  Array<double, 2> CPDPZ;  ///< per-phase cross-term contribution to the potential difference towards the z
                           ///< neighbour [psi], (NBM, NPM), set by POT_DIFF_G50X
  Array<double, 2>
      PCOEFCP;  ///< copy of the pressure rows PCOEF(., 1..7) in cell order while PRES_EQ_CP50 renumbers them
                ///< into the Cartesian order [ft3/(psi day)], (NBM, 7), set by PRES_EQ_CP50
};

extern CpGridGroup CPGRID;

}  // namespace mrx
