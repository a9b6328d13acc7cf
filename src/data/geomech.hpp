#pragma once
// GEOMECH: poroelastic geomechanics options, material and boundary data, nodal and element arrays.
//
// The arrays are not sized by the limits: the poroelastic reader allocates them, zero-filled, from the
// counts in use (NX, NY, NZ, NB, NPR and NNOD = (NX+1)(NY+1)(NZ+1) lattice nodes), and only when POROEON
// is not 0 on the three-dimensional Cartesian grid; with POROEON = 0 none of them exists. Directions are
// 1 x, 2 y, 3 z; box faces are 1 -Y, 2 +Y, 3 -Z, 4 +Z, 5 -X, 6 +X.
#include "core/array.hpp"

namespace mrx {

struct GeomechGroup {
  // Switches and solver controls of the poroelastic section.
  int POROEON = 0;  ///< geomechanics switch: 0 off (nothing more read), other values read the section, only 1
                    ///< runs the geomechanics; 0 from MAIN, set by READPOROE
  int DISPUNIT = 0;  ///< unit of the reported displacements: 1 inch, 2 foot, set by READPOROE
  int PESOLVER = 0;  ///< displacement solver: 1 restarted GMRES with ILU (the only one that solves), 2 reads
                     ///< the second solver's record, set by READPOROE
  int PEGMRESMAXIT = 0;         ///< iteration limit of the GMRES solve (PESOLVER = 1), set by READPOROE
  int PEGMRESMR = 0;            ///< restart length of the GMRES solve (PESOLVER = 1), set by READPOROE
  double PEGMRESTOL_ABS = 0.0;  ///< absolute tolerance of the GMRES solve (PESOLVER = 1), set by READPOROE
  double PEGMRESTOL_REL = 0.0;  ///< relative tolerance of the GMRES solve (PESOLVER = 1), set by READPOROE
  int HYPREID =
      0;  ///< solver identifier of the second solver option, unused (PESOLVER = 2), set by READPOROE
  int HYPREMAXIT =
      0;  ///< iteration limit of the second solver option, unused (PESOLVER = 2), set by READPOROE
  double HYPRETOL = 0.0;  ///< tolerance of the second solver option, unused (PESOLVER = 2), set by READPOROE
  // Boundary conditions of the grid box.
  Array<int, 2> ITYPE_BOUNDARY;  ///< boundary type per face and direction: 1 prescribed displacement, 2
                                 ///< prescribed traction, (6, 3), set by READPOROE
  // List switches of the boundary values, one per face and direction: 0 one value for the face, other values
  // a list.
  int MBCYX = 0;   ///< face -Y, direction x, set by READPOROE
  int MBCYY = 0;   ///< face -Y, direction y, set by READPOROE
  int MBCYZ = 0;   ///< face -Y, direction z, set by READPOROE
  int MBCYPX = 0;  ///< face +Y, direction x, set by READPOROE
  int MBCYPY = 0;  ///< face +Y, direction y, set by READPOROE
  int MBCYPZ = 0;  ///< face +Y, direction z, set by READPOROE
  int MBCZX = 0;   ///< face -Z, direction x, set by READPOROE
  int MBCZY = 0;   ///< face -Z, direction y, set by READPOROE
  int MBCZZ = 0;   ///< face -Z, direction z, set by READPOROE
  int MBCZPX = 0;  ///< face +Z, direction x, set by READPOROE
  int MBCZPY = 0;  ///< face +Z, direction y, set by READPOROE
  int MBCZPZ = 0;  ///< face +Z, direction z, set by READPOROE
  int MBCXX = 0;   ///< face -X, direction x, set by READPOROE
  int MBCXY = 0;   ///< face -X, direction y, set by READPOROE
  int MBCXZ = 0;   ///< face -X, direction z, set by READPOROE
  int MBCXPX = 0;  ///< face +X, direction x, set by READPOROE
  int MBCXPY = 0;  ///< face +X, direction y, set by READPOROE
  int MBCXPZ = 0;  ///< face +X, direction z, set by READPOROE
  // List switches of the material properties: 0 one value for all blocks, other values a list of NB values.
  int MMODUL = 0;  ///< switch of EMODUL, set by READPOROE
  int MPOISS = 0;  ///< switch of EPOISS, set by READPOROE
  int MBIOTA = 0;  ///< switch of EBIOTA, set by READPOROE
  int MBIOTM = 0;  ///< switch of EBIOTM: 0 one value, 1 a list, other values nothing read (2: computed by
                   ///< PE_ELASTIC_CONST), set by READPOROE
  int MROCKD = 0;  ///< switch of EROCKD, set by READPOROE
  // Initial stresses.
  int MINITSTR = 0;    ///< initial-stress option: 0 reference stresses and gradients read, other values the
                       ///< three stress lists, set by READPOROE
  int MINITSTRXX = 0;  ///< list switch of ESTRXX_INIT (MINITSTR not 0), set by READPOROE
  int MINITSTRYY = 0;  ///< list switch of ESTRYY_INIT (MINITSTR not 0), set by READPOROE
  int MINITSTRZZ = 0;  ///< list switch of ESTRZZ_INIT (MINITSTR not 0), set by READPOROE
  double STRXX_REF = 0.0;  ///< reference normal stress xx at STR_DEPTH [psi] (MINITSTR = 0), set by READPOROE
  double STRYY_REF = 0.0;  ///< reference normal stress yy at STR_DEPTH [psi] (MINITSTR = 0), set by READPOROE
  double STRZZ_REF = 0.0;  ///< reference normal stress zz at STR_DEPTH [psi] (MINITSTR = 0), set by READPOROE
  double STR_DEPTH = 0.0;  ///< reference depth of the initial stresses [ft] (MINITSTR = 0), set by READPOROE
  double STRXX_GRAD =
      0.0;  ///< gradient of the normal stress xx with depth [psi/ft] (MINITSTR = 0), set by READPOROE
  double STRYY_GRAD =
      0.0;  ///< gradient of the normal stress yy with depth [psi/ft] (MINITSTR = 0), set by READPOROE
  double STRZZ_GRAD =
      0.0;  ///< gradient of the normal stress zz with depth [psi/ft] (MINITSTR = 0), set by READPOROE

  // Arrays, in the order of allocation (all by READPOROE, zero-filled).
  Array<double, 2> DISP;  ///< nodal displacement per node and direction [inch], (NNOD, 3), displacement solve
  Array<double, 2> STIFFD;  ///< self-coupling 3x3 block of the nodal stiffness, packed xx xy xz yy yz zz, (6,
                            ///< NNOD), stiffness assembly
  Array<double, 3> STIFFO;  ///< coupling 3x3 blocks of each node with its 13 lower neighbour slots, (9, 13,
                            ///< NNOD), stiffness assembly
  Array<double, 1> EMODUL;  ///< Young's modulus [psi] as read; Lame's first parameter after PE_ELASTIC_CONST,
                            ///< (NB), READPOROE
  Array<double, 1>
      EPOISS;  ///< Poisson's ratio as read; shear modulus [psi] after PE_ELASTIC_CONST, (NB), READPOROE
  Array<double, 1> EBIOTA;  ///< Biot coefficient, (NB), READPOROE, PE_ELASTIC_CONST
  Array<double, 1> EBIOTM;  ///< inverse Biot modulus [1/psi], given or computed, (NB), READPOROE,
                            ///< PE_ELASTIC_CONST, PE_INIT
  Array<double, 1>
      EROCKD;  ///< rock grain density [g/cm3] as read; [lbm/ft3] after PE_ELASTIC_CONST, (NB), READPOROE
  Array<double, 2>
      PEFORCE;  ///< nodal load and right-hand side of the displacement system [lbf], (NNOD, 3), load routines
  Array<double, 5> PECOUPLE;  ///< pore-pressure coupling vector per direction, cell corner and cell, (3, 8,
                              ///< NX, NY, NZ), stiffness assembly
  Array<double, 2>
      DDISP;  ///< displacement increment solved in one step [inch], (NNOD, 3), displacement solve
  Array<double, 3>
      PEVOL0;  ///< per-cell volume term of the geomechanical pore volume [ft3], (NX, NY, NZ), PE_INIT
  Array<double, 4> FSTR0;    ///< nodal forces of the initial stresses per direction and node (i, j, k), (3,
                             ///< NX+1, NY+1, NZ+1), PE_INIT
  Array<double, 3> EWEIGHT;  ///< weight of each cell, solid and fluid, for the gravity load, (NX, NY, NZ),
                             ///< PE_INIT, PE_STEP
  Array<double, 1> ESTRXX_INIT;  ///< initial normal stress xx [psi], (NB), READPOROE, PE_INIT
  Array<double, 1> ESTRYY_INIT;  ///< initial normal stress yy [psi], (NB), READPOROE, PE_INIT
  Array<double, 1> ESTRZZ_INIT;  ///< initial normal stress zz [psi], (NB), READPOROE, PE_INIT
  Array<double, 1> PVGEO;        ///< geomechanical pore volume per block [ft3], (NB), PEPORE_VOL
  Array<double, 2> STRNODE;      ///< nodal stresses, six components [psi], (NNOD, 6), STRESS_3D
  Array<double, 2> STRCELL;      ///< cell stresses xx yy zz xy xz yz [psi], (NX*NY*NZ, 6), PE_CELL_STRESS
  Array<int, 1> NELNODE;         ///< number of cells that share each node, (NNOD), PE_INIT
  Array<double, 3> SOLIDWT;      ///< solid (grain) weight of each cell, (NX, NY, NZ), PE_INIT
  Array<double, 1> PREF;         ///< reference pressure per block [psia], (NB), PE_INIT, READ_RESTART
  Array<double, 1> PERHS;   ///< right-hand side of the compressed-row displacement system, (3*NNOD), PE_SOLVE
  Array<double, 1> PESOLX;  ///< solution vector of the compressed-row displacement system, (3*NNOD), PE_SOLVE
  Array<double, 2> DIRLOAD;   ///< load moved to the right-hand side by the prescribed displacements, (NNOD,
                              ///< 3), PE_BC_MATRIX
  Array<double, 1> PORREF;    ///< reference porosity per block, (NB), PE_INIT, READ_RESTART
  Array<double, 2> DISPCELL;  ///< cell-centre displacement per block and direction, (NB, 3), PE_CELL_DISP
  Array<double, 2> DISP0;     ///< nodal displacement of the initial equilibrium [inch], (NNOD, 3), PE_INIT
  Array<int, 1>
      MPREDISP;  ///< print flag per table-print time, 1 reports the nodal displacements, (NPR), READPOROE
  Array<int, 1> MPRESTRS;  ///< print flag per table-print time, 1 reports the stresses, (NPR), READPOROE
  Array<double, 3>
      EBCON;  ///< boundary value per face entry, direction and face: displacement [inch] on type 1, traction
              ///< [psi] on type 2, ((max(NX,NY,NZ)+1)**2, 3, 6), READPOROE after the boundary types

  // Node lattice and the displacement system.
  double FTPERIN = 0.0;   ///< feet per inch, 1/12; cell sizes in feet are divided by it for the element
                          ///< [ft/inch], set by PE_INIT
  double VSCALE = 0.0;    ///< divisor of the cubic-inch to cubic-foot factor FTPERIN**3 of the pore-volume
                          ///< terms, 1, set by PE_INIT
  Array<int, 1> NODOFF;   ///< node-number offset of each of the 13 lower neighbour slots, falling from slot 1
                          ///< to 13, (13), READPOROE (allocation), PE_NODE_OFFSETS
  Array<int, 2> NODPAIR;  ///< corner-pair table of a cell: (a, a) node offset of corner a from corner 1, (a,
                          ///< b) slot of the pair in the row of the higher corner a, else 0, (8, 8),
                          ///< READPOROE (allocation), PE_LOCAL_TABLES
  Array<double, 1> PECSR_VAL;  ///< compressed-row displacement matrix: coefficients row after row, unused
                               ///< tail zero, (81*3*NNOD), PE_SOLVE build
  Array<int, 1> PECSR_COL;     ///< compressed-row displacement matrix: degree-of-freedom number of each
                               ///< coefficient, (81*3*NNOD), PE_SOLVE build
  Array<int, 1> PECSR_ROW;  ///< compressed-row displacement matrix: position of the first entry of each row,
                            ///< entry 3*NNOD+1 one past the last, (3*NNOD+1), PE_SOLVE build
  long pe_matrix_key =
      0;  ///< identity of the displacement matrix PECSR_* holds (0 none), new at each build, PE_SOLVE
};

extern GeomechGroup GEOMECH;

}  // namespace mrx
