#pragma once
// GRID: grid dimensions and rock geometry of the block grid.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct GridGroup {
  // Block grid geometry.

  // Diffusion and dispersivity data.

  // Interblock flow terms.

  // Face factors and block coordinates.
  Array<double, 1> FACEG1;  ///< z-direction higher-order weight of block n toward its +z partner n + NY [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> FACEG2;  ///< y-direction weight of block n toward its +y partner n + 1 [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> FACEG3;  ///< x-direction weight of block n toward its +x partner n + NYNZ [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> FACEG4;  ///< z-direction weight of block n toward its -z partner n - NY [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> FACEG5;  ///< y-direction weight of block n toward its -y partner n - 1 [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> FACEG6;  ///< x-direction weight of block n toward its -x partner n - NYNZ [-], (NBM), set by HO_WEIGHTS
  Array<double, 1> XGP;     ///< x coordinate of a vertex (grid types 20, 30) or of a completion block's centre (Cartesian) [ft], (NBM), set by the mesh readers, WELL_INDEX_CART
  Array<double, 1> YGP;     ///< y coordinate, likewise [ft], (NBM), set by the mesh readers, WELL_INDEX_CART
  Array<double, 1> ZGP;     ///< z coordinate, likewise [ft], (NBM), set by the mesh readers, WELL_INDEX_CART

  // Grid dimensions (needed by the face factors)
  int NB = 0;      ///< number of blocks in use, set by the deck reader, the mesh readers
  int NX = 0;      ///< blocks in x (NXM until a reader sets it), set by ALLOC_NODE_GRID, the deck reader
  int NY = 0;      ///< blocks in y (NYM until a reader sets it), set by ALLOC_NODE_GRID, the deck reader
  int NZ = 0;      ///< blocks in z (NZM until a reader sets it), set by ALLOC_NODE_GRID, the deck reader
  int NYNZ = 0;    ///< NY NZ, the block-number stride of the x index, set by the deck reader
  int NB1 = 0;     ///< NB - 1, blocks 1..NB1 are the candidates for a +y face, set by the deck reader
  int NBNY = 0;    ///< NB - NY, blocks 1..NBNY are the candidates for a +z face, set by the deck reader
  int NBNYNZ = 0;  ///< NB - NYNZ, blocks 1..NBNYNZ are the candidates for a +x face, set by the deck reader
  int KDX = 0;     ///< input form of DX: 0 one value for all, 1 a list, set by the deck reader
  int KDY = 0;     ///< input form of DY: 0 one value for all, 1 a list, set by the deck reader
  int KDZ = 0;     ///< input form of DZ: 0 one value for all, 1 a list, set by the deck reader
  Array<double, 1> DXB;  ///< x size of each block [ft], (NBM), set by the deck reader
  Array<double, 1> DYB;  ///< y size of each block [ft], (NBM), set by the deck reader
  Array<double, 1> DZB;  ///< z size of each block [ft], (NBM), set by the deck reader
};

extern GridGroup GRID;

}  // namespace mrx
