#pragma once
// SIZES: the array-dimension limits of the deck and the sizes derived from them. Every shared array is
// allocated by these limits, never by the counts in use. Set by READDIM before anything else runs.

namespace mrx {

struct SizesGroup {
  // Read from the dimension section of the deck.
  int NXM = 0;       ///< maximum number of grid blocks in x
  int NYM = 0;       ///< maximum number of grid blocks in y
  int NZM = 0;       ///< maximum number of grid blocks in z
  int NPM = 0;       ///< maximum number of phases
  int NCM = 0;       ///< maximum number of hydrocarbon components
  int NCMT = 0;      ///< maximum number of tracers (0 in the deck becomes 1)
  int NWM = 0;       ///< maximum number of wells
  int IRDVAR = 0;    ///< order of per-block values: 1 = I fastest, then J, then K; otherwise block order
  int NBM = 0;       ///< maximum number of blocks (from the deck only for grid types 20, 25, 30)
  int MAXNZM = 0;    ///< maximum coefficients per row of the pressure matrix
  int NPRM = 0;      ///< maximum rows of the TABLE print-time table
  int NPFM = 0;      ///< maximum rows of the PROFILE print-time table
  int NCTM = 0;      ///< maximum rows of the CONTOUR print-time table
  int NHSM = 0;      ///< maximum number of stored history records
  int NPRPERMM = 0;  ///< maximum rows of the relative-permeability monitor table
  int NDIMX2 = 0;    ///< extent of the local work lists of the S3GRAPH writers
  int NLAYM = 0;     ///< maximum completions per well
  int INQUA = 0;     ///< foam table size: quality entries
  int INCON = 0;     ///< foam table size: concentration entries
  int INVEL = 0;     ///< foam table size: velocity entries
  int NOSWTM = 0;    ///< maximum rows of the oil-dissolution-in-water table
  // Derived by READDIM.
  int NNODM = 0;      ///< (NXM+1)(NYM+1)(NZM+1), the maximum number of block corners
  int NBPM1 = 0;      ///< NBM*(NPM-1)
  int NBCM = 0;       ///< 1
  int NBB = 0;        ///< NBCM*NBM
  int NC2M = 0;       ///< 2*NCM
  int NCM1 = 0;       ///< NCM+1, components plus water
  int NPCM = 0;       ///< (NPM-1)*NCM
  int NDIM_A2 = 0;    ///< 2, extent passed by the PVT flash driver
  int NDIM_A3 = 0;    ///< 3, local work array of the fugacity routine
  int NDIM_A10 = 0;   ///< 10, local work arrays of the PVT K-value and saturation-point routines
  int NDIM_A30 = 0;   ///< 30, rows of two PVT laboratory work tables
  int NDIM_A12 = 0;   ///< 12, constant-mass-expansion routine
  int NDIM_A30B = 0;  ///< 30, one PVT laboratory work array
  int NDIM_A20 = 0;   ///< 20, local arrays of the iterative-solver convergence check
  int IUAUX = 0;      ///< last auxiliary unit number used by the per-block data files (300 at start-up, MAIN)
  int IACTNUM = 0;    ///< 1: the initial-state reader reads the active-cell file "ACTNUM", reservoir reader
  // Kept by READDIM for the component reader.
  int dimension_lines = 0;  ///< deck lines read by READDIM: title block and dimension section (READDIM)
};

extern SizesGroup SIZES;

/// Phase slots of the flash workspace, of the block phase arrays the flash writes and of the well
/// streams: NPM, and never fewer than three. A well's stream is flashed into surface oil (slot 2) and
/// gas (slot 3), and an injected stream is split into those two slots, whatever NPM the deck allows.
inline int stream_phase_slots(const SizesGroup& S) {
  return S.NPM > 3 ? S.NPM : 3;
}

/// Unknowns of the largest Newton stage of the flash workspace: NPCM, and at least NCM for the
/// two-phase split of a well stream.
inline int stream_newton_extent(const SizesGroup& S) {
  return S.NPCM > S.NCM ? S.NPCM : S.NCM;
}

}  // namespace mrx
