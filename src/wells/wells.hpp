#pragma once
// Wells: recurrent data, well indices, rates and cumulative totals.
// The routines of this folder that other folders call.

namespace mrx {

/// Reads one segment of the recurrent well data.
void READTQ();
/// Reads the whole recurrent-data section from where the deck stands, on a reader of its own, and stops
/// the run at the first record that does not parse, a segment cut off, a missing end record (TM = 0), a
/// segment time not after the time it starts from, or an impossible value (DT, DTMAX with automatic
/// steps, bottom-hole pressures, injected fractions). DTMIN above DTMAX is kept with a warning line.
/// Stores nothing.
void scan_recurrent_data();
/// Well indices of the Cartesian grids.
void WELL_INDEX_CART();
/// Well indices of grid type 50.
void WELL_INDEX_CP();
/// Well indices of grid type 30.
void WELL_INDEX_UG30();
/// Well indices of grid type 20.
void WELL_INDEX_UG20();
/// Well rates of the block grids; stage 0 before the pressure equation, 1 after the solve; sets WELLSHUT to 1
/// when every producer is shut under active limits.
void RATES(int ISTAGE, int& WELLSHUT);
/// RATES with Henry's-law gas solubility.
void HENRATES(int ISTAGE, int& WELLSHUT);
/// Well rates of grid type 20.
void RATES_UG20(int ISTAGE, int& WELLSHUT);
/// Well rates of grid type 30.
void RATES_UG30(int ISTAGE, int& WELLSHUT);
/// Cumulative injection, production and in-place totals after the step.
void WELL_CUM_TOTALS();
/// Equivalent well-block radius REQ [ft] of one completion by the model IWMODEL (1 Babu-Odeh, otherwise
/// Peaceman) from the reservoir extents RLEN, block sizes DBLK, block-centre coordinates WPOS [ft] and
/// permeabilities PERM [md] of the two directions across the well axis.
void WELL_EQ_RADIUS(const double& RLEN1, const double& RLEN2, const double& DBLK1, const double& DBLK2,
                    const double& WPOS1, const double& WPOS2, const double& PERM1, const double& PERM2,
                    double& REQ);

}  // namespace mrx
