#pragma once
// The three directions of the Cartesian faces, once. The face between block n and its plus neighbour
// belongs to n, and every per-face array is indexed by that lower block. The numbering differs from
// one array family to the next, and only this table knows it:
//   INBR columns       1 y-, 2 y+, 3 z-, 4 z+, 5 x-, 6 x+
//   IUPW third index   1 y, 2 z, 3 x
//   phase fluxes       PVEL1 z, PVEL2 y, PVEL3 x
//   weights            FACEG1 +z, FACEG2 +y, FACEG3 +x, FACEG4 -z, FACEG5 -y, FACEG6 -x
// Every face routine takes the arrays of a direction from face_direction(d), with d the IUPW index, and
// runs the directions in the order y, z, x (d = 1, 2, 3) unless its own rule says otherwise.
//
// The face-value stage is a sequence of replacements on the same arrays: FACE_UPSTREAM_CART writes
// the first-order (single-point upstream) face relative permeabilities `facev` and face compositions
// `xup`; a higher-order routine run after it replaces them where its own conditions hold; FACE_MOB_CART
// then turns whatever `facev` holds into face mobilities. A face-value routine therefore reads the
// upstream table and writes `facev` and `xup` of the faces it treats, and nothing else.
#include "data/groups.hpp"
#include "transport/columns.hpp"

namespace mrx {

/// The arrays and bounds of one direction of the Cartesian faces.
struct FaceDirection {
  int d;                         ///< third index of IUPW: 1 y, 2 z, 3 x
  int blocks;                    ///< blocks along the direction (NY, NZ, NX); the face work needs at least 2
  int stride;                    ///< block-number offset of the plus neighbour: 1, NY, NY NZ
  int last;                      ///< highest block that can own a face: NB1, NBNY, NBNYNZ
  int first_upper;               ///< lowest block that can have a minus neighbour: 2, NY1, NYNZ1
  int plus_column;               ///< INBR column of the plus neighbour: 2, 4, 6
  int minus_column;              ///< INBR column of the minus neighbour: 1, 3, 5
  const Array<double, 1>& t;     ///< transmissibility of the plus face TY, TZ, TX [ft3 cp/(day psi)]
  const Array<double, 1>& size;  ///< block size along the direction DYB, DZB, DXB [ft]
  const Array<double, 1>& faceg_plus;   ///< weight toward the plus neighbour FACEG2, FACEG1, FACEG3
  const Array<double, 1>& faceg_minus;  ///< weight toward the minus neighbour FACEG5, FACEG4, FACEG6
  Array<double, 2>& dpot;               ///< capillary-gravity part DPOTY, DPOTZ, DPOTX [psi]
  Array<double, 2>& dphi;               ///< potential difference DPHIY, DPHIZ, DPHIX [psi]
  Array<double, 2>& facev;              ///< face relative permeability, then mobility FACEVY, FACEVZ, FACEVX
  Array<double, 3>& xup;                ///< face mole fractions XUPY, XUPZ, XUPX
  Array<double, 2>& tface;              ///< molar flux coefficient TFACEY, TFACEZ, TFACEX [lb-mole/(day psi)]
  Array<double, 2>& pvel;               ///< phase flux per unit transmissibility PVEL2, PVEL1, PVEL3 [psi/cp]
};

/// The direction whose IUPW index is d: 1 y, 2 z, 3 x.
inline FaceDirection face_direction(int d) {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  if (d == 1)
    return {1,        G.NY,     1,       G.NB1,   2,        2,      1,        G.TY,   G.DYB,
            G.FACEG2, G.FACEG5, B.DPOTY, B.DPHIY, B.FACEVY, B.XUPY, B.TFACEY, B.PVEL2};
  if (d == 2)
    return {2,        G.NZ,     G.NY,    G.NBNY,  G.NY1,    4,      3,        G.TZ,   G.DZB,
            G.FACEG1, G.FACEG4, B.DPOTZ, B.DPHIZ, B.FACEVZ, B.XUPZ, B.TFACEZ, B.PVEL1};
  return {3,        G.NX,     G.NYNZ,  G.NBNYNZ, G.NYNZ1,  6,      5,        G.TX,   G.DXB,
          G.FACEG3, G.FACEG6, B.DPOTX, B.DPHIX,  B.FACEVX, B.XUPX, B.TFACEX, B.PVEL3};
}

/// face(f) for every direction f with more than one block, in the order y, z, x.
template <class Face>
inline void for_each_direction(Face&& face) {
  for (int d = 1; d <= 3; ++d) {
    const FaceDirection f = face_direction(d);
    if (f.blocks >= 2) face(f);
  }
}

/// For every phase p = 1..NP, face(p) returns the kernel of that phase, which is then called as
/// kernel(n, m) for the blocks n = 1..last of direction f whose plus neighbour m = INBR(n, plus column)
/// exists. The phase's columns are bound once in face(p).
template <class Face>
inline void for_each_face(const FaceDirection& f, int NP, Face&& face) {
  const auto plus = column(GRID.INBR, f.plus_column);
  for (int p = 1; p <= NP; ++p) {
    const auto kernel = face(p);
    for (int n = 1; n <= f.last; ++n) {
      const int m = plus(n);
      if (m > 0) kernel(n, m);
    }
  }
}

/// For every direction f (y, z, x) and phase p = 1..NP, face(f, p) returns the kernel of that phase,
/// which is then called as kernel(n, m) for every block n = 1..NB: m = INBR(n, plus column) for
/// n = 1..last and m = 0 beyond, so that m > 0 exactly where for_each_face calls its kernel. A direction
/// with a single block has no face: none(f) is called for it instead. A kernel that writes its entry at
/// every call leaves every entry of the per-face arrays of the direction written.
template <class Face, class None>
inline void for_every_block_face(int NB, int NP, Face&& face, None&& none) {
  const auto& INBR = GRID.INBR;
  for (int d = 1; d <= 3; ++d) {
    const FaceDirection f = face_direction(d);
    if (f.blocks < 2) {
      none(f);
      continue;
    }
    const auto plus = column(INBR, f.plus_column);
    for (int p = 1; p <= NP; ++p) {
      const auto kernel = face(f, p);
      for (int n = 1; n <= f.last; ++n) kernel(n, plus(n));
      for (int n = f.last + 1; n <= NB; ++n) kernel(n, 0);
    }
  }
}

/// a(n,p) = 0 for blocks n = 1..NB and phases p = 1..NP.
inline void clear_block_phase(Array<double, 2>& a, int NB, int NP) {
  for (int p = 1; p <= NP; ++p) {
    const auto c = column(a, p);
    for (int n = 1; n <= NB; ++n) c(n) = 0.0;
  }
}

}  // namespace mrx
