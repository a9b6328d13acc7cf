#pragma once
// GRID: grid dimensions and rock geometry of the block grid.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct GridGroup {
  // Block grid geometry.
  // Cartesian block numbering: cell (i,j,k) is block j + (k-1) NY + (i-1) NY NZ (y fastest, then z, x).
  int NB = 0;      ///< number of blocks in use, deck reader or mesh readers
  int NX = 0;      ///< blocks in x ("NX"), deck reader
  int NY = 0;      ///< blocks in y ("NY"), deck reader
  int NZ = 0;      ///< blocks in z ("NZ"), deck reader
  int NY1 = 0;     ///< NY+1, deck reader
  int NYNZ = 0;    ///< NY NZ, the block-number stride of the x index, deck reader
  int NYNZ1 = 0;   ///< NY NZ + 1, deck reader
  int NB1 = 0;     ///< NB-1: blocks 1..NB1 may have a +y face, deck reader
  int NBNY = 0;    ///< NB-NY: blocks 1..NBNY may have a +z face, deck reader
  int NBNYNZ = 0;  ///< NB-NYNZ: blocks 1..NBNYNZ may have a +x face, deck reader
  int IGEOM = 0;   ///< grid type: 11-13, 21-23, 31 Cartesian, 20, 25, 30 mesh, 50 corner pt; READDIM, READRS
  int INUG = 0;    ///< 1 = y width read per x column (IGEOM 12 or 23 only) ("INUG"), deck reader
  int MD = 0;      ///< input form of the depths ("MD"): 0 top depth and thicknesses, 1-5 others, deck
  int KDX = 0;     ///< input form of DX: 0 one value, 1 a list, deck reader
  int KDY = 0;     ///< input form of DY: 0 one value, 1 a list, deck reader
  int KDZ = 0;     ///< input form of DZ: 0 one value, 1 a list, deck reader
  int KPOR = 0;    ///< input form of the porosity: 0 one value, 1 NB values, 2 per layer, 3 file, deck reader
  int KPERMX = 0;  ///< input form of PERMX: 0 one, 1 NB values, 2 per layer, 3 file, deck reader
  int KPERMY = 0;  ///< input form of PERMY: as KPERMX, or 4 a ratio times PERMX, deck reader
  int KPERMZ = 0;  ///< input form of PERMZ: as KPERMX, or 4 a ratio times PERMX, deck reader
  int MPERMXY = 0;          ///< input form of PERMXY (one value or a list), readers of grid types 20, 30, 50
  int MPERMXZ = 0;          ///< input form of PERMXZ, readers of grid types 20, 30, 50
  int MPERMYX = 0;          ///< input form of PERMYX, readers of grid types 20, 30, 50
  int MPERMYZ = 0;          ///< input form of PERMYZ, readers of grid types 20, 30, 50
  int MPERMZX = 0;          ///< input form of PERMZX, readers of grid types 20, 30, 50
  int MPERMZY = 0;          ///< input form of PERMZY, readers of grid types 20, 30, 50
  int ITMULT = 0;           ///< 1 = apply the transmissibility multipliers TMULT1-TMULT3, deck reader
  double PF = 0;            ///< reference pressure of the porosity [psia] ("PF"), deck reader
  Array<int, 2> INBR;       ///< neighbours: 1 y-, 2 y+, 3 z-, 4 z+, 5 x-, 6 x+; 0 none, (NBM,6), grid set-up
  Array<int, 3> IBLK;       ///< block number of cell (i,j,k), (NXM,NYM,NZM), deck reader
  Array<double, 1> DX;      ///< column widths in x [ft] ("DX(FEET)"), (NXM), deck reader
  Array<double, 1> DY;      ///< row widths in y [ft] ("DY(FEET)"), (NYM), deck reader
  Array<double, 1> DZ;      ///< layer thicknesses [ft] ("DZ(FEET)"), (NZM), deck reader
  Array<double, 1> DXB;     ///< x size of each block [ft], (NBM), deck reader
  Array<double, 1> DYB;     ///< y size of each block [ft] (per x column with INUG = 1), (NBM), deck reader
  Array<double, 1> DZB;     ///< z size of each block [ft], (NBM), deck reader
  Array<double, 1> DEPTH;   ///< depth of each block centre, positive down [ft], (NBM), deck reader
  Array<double, 1> POR;     ///< porosity at PF [fraction], (NNODM; NOE for grid types 20, 30), deck reader
  Array<double, 1> PERMX;   ///< permeability in x [md], (NNODM; NOE for 20, 30), deck reader
  Array<double, 1> PERMY;   ///< permeability in y [md], (NNODM; NOE for 20, 30), deck reader
  Array<double, 1> PERMZ;   ///< permeability in z [md], (NNODM; NOE for 20, 30), deck reader
  Array<double, 1> PERMXY;  ///< off-diagonal permeability xy [md], (NBM; NOE), readers of 20, 30, 50
  Array<double, 1> PERMXZ;  ///< off-diagonal permeability xz [md], (NBM; NOE), readers of 20, 30, 50
  Array<double, 1> PERMYX;  ///< off-diagonal permeability yx [md], (NBM; NOE), readers of 20, 30
  Array<double, 1> PERMYZ;  ///< off-diagonal permeability yz [md], (NBM; NOE), readers of 20, 30, 50
  Array<double, 1> PERMZX;  ///< off-diagonal permeability zx [md], (NBM; NOE), readers of 20, 30
  Array<double, 1> PERMZY;  ///< off-diagonal permeability zy [md], (NBM; NOE), readers of 20, 30
  Array<double, 1> VB;  ///< bulk volume of each block [ft3], (NBM), transmissibility set-up, mesh geometry
  Array<double, 1> CF;  ///< rock compressibility [1/psi] ("CF"), (NBM), deck reader
  Array<double, 1> TMULT1;  ///< z transmissibility multipliers ("MULTZ"), per block; allocated by READRS
  Array<double, 1> TMULT2;  ///< y transmissibility multipliers ("MULTY"), per block; allocated by READRS
  Array<double, 1> TMULT3;  ///< x transmissibility multipliers ("MULTX"), per block; allocated by READRS

  // Diffusion and dispersivity data.
  double TAU = 0;  ///< tortuosity ("TAU"), divisor of every diffusion coefficient, deck reader

  // Interblock flow terms.
  Array<double, 1> TX;  ///< transmissibility, +x face [ft3 cp/(day psi)], (NBM), TRANS_SETUP
  Array<double, 1> TY;  ///< transmissibility, +y face [ft3 cp/(day psi)], (NBM), TRANS_SETUP
  Array<double, 1> TZ;  ///< transmissibility, +z face [ft3 cp/(day psi)], (NBM), TRANS_SETUP

  // Face factors and block coordinates.
  Array<double, 1> FACEG1;  ///< z-direction higher-order weight of block n toward its +z partner n + NY [-],
                            ///< (NBM), set by HO_WEIGHTS
  Array<double, 1>
      FACEG2;  ///< y-direction weight of block n toward its +y partner n + 1 [-], (NBM), set by HO_WEIGHTS
  Array<double, 1>
      FACEG3;  ///< x-direction weight of block n toward its +x partner n + NYNZ [-], (NBM), set by HO_WEIGHTS
  Array<double, 1>
      FACEG4;  ///< z-direction weight of block n toward its -z partner n - NY [-], (NBM), set by HO_WEIGHTS
  Array<double, 1>
      FACEG5;  ///< y-direction weight of block n toward its -y partner n - 1 [-], (NBM), set by HO_WEIGHTS
  Array<double, 1>
      FACEG6;  ///< x-direction weight of block n toward its -x partner n - NYNZ [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> XGP;  ///< x coordinate of a vertex (grid types 20, 30) or of a completion block's centre
                         ///< (Cartesian) [ft], (NBM), set by the mesh readers, WELL_INDEX_CART
  Array<double, 1> YGP;  ///< y coordinate, likewise [ft], (NBM), set by the mesh readers, WELL_INDEX_CART
  Array<double, 1> ZGP;  ///< z coordinate, likewise [ft], (NBM), set by the mesh readers, WELL_INDEX_CART
};

extern GridGroup GRID;

}  // namespace mrx
