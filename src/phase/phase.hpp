#pragma once
// Phase-split flash and phase identification.
// The routines of this folder that other folders call.

namespace mrx {

/// Initial flash of every block and phase identification by density.
void FLASH_INIT_ALL();
/// Phase-behaviour step of every block for the block grids.
void PHASE_STEP_CART();
/// Phase-behaviour step of every block for grid types 20 and 30.
void PHASE_STEP_UNSTR();

}  // namespace mrx
