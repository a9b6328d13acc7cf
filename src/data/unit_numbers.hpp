#pragma once
// The fixed unit numbers of the deck and the result files.

namespace mrx {

constexpr int DECK_UNIT = 1;        ///< "INPUT.DAT"
constexpr int ECHO_UNIT = 2;        ///< "TEST.ECH"
constexpr int RES_UNIT = 3;         ///< "TEST.RES"
constexpr int STO_UNIT = 4;         ///< "TEST.STO"
constexpr int PRF_UNIT = 7;         ///< "TEST.PRF"
constexpr int TAB_UNIT = 8;         ///< "TEST.TAB"
constexpr int HIS_UNIT = 9;         ///< "TEST.HIS"
constexpr int CON_UNIT = 10;        ///< "TEST.CON"
constexpr int ERR_UNIT = 13;        ///< "TEST.ERR"
constexpr int CPU_UNIT = 16;        ///< "TEST.CPU"
constexpr int MES_UNIT = 17;        ///< "TEST.MES"
constexpr int DET_UNIT = 20;        ///< "TEST.DET"
constexpr int IFO_UNIT = 21;        ///< "TEST.IFO"
constexpr int SOL_UNIT = 22;        ///< "TEST.SOL"
constexpr int POROE_UNIT = 30;      ///< poroelastic times, written without an open
constexpr int TRP_UNIT = 40;        ///< "TEST.TRP"
constexpr int DBG_UNIT = 50;        ///< "TEST.DBG"
constexpr int RPM_UNIT = 51;        ///< "TEST.RPM"
constexpr int S3ECH_UNIT = 71;      ///< "TEST.S3ECH", post-processor grid, components and wells
constexpr int S3TAB_UNIT = 81;      ///< "TEST.S3TAB", post-processor grid vectors at TABLE times
constexpr int S3PERM_UNIT = 82;     ///< "TEST.S3PERM", post-processor rock properties
constexpr int S3HIS_UNIT = 91;      ///< "TEST.S3HIS", post-processor time series
constexpr int DIMENSION_UNIT = 66;  ///< "INPUT.DAT" while READDIM reads the dimension section
constexpr int FLA_UNIT = 100;       ///< "TEST.FLA"
constexpr int NIT_UNIT = 200;       ///< "TEST.NIT"
constexpr int NUM_UNIT = 201;       ///< "TEST.NUM"
constexpr int TIM_UNIT = 202;       ///< "TEST.TIM"
constexpr int RER_UNIT = 203;       ///< "TEST.RER"
constexpr int CPUTIME_UNIT = 1000;  ///< "TEST.CPUTIME"

}  // namespace mrx
