// The reference amounts of the material balance at start-up: the accumulators and the block moles of
// a new run, the tolerances on negative moles, the oil and gas originally in place at standard
// conditions, and the oil and gas dissolved in the aqueous phase with the in-place table on TEST.ECH.
#include "core/format.hpp"
#include "core/sp.hpp"
#include "data/flags.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "output/output.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {

/// The share of the in-place moles that sets the tolerance on negative moles, in single precision.
const double TOLERANCE_SHARE = sp(0.001);
/// Cubic feet to thousands of cubic feet, and to barrels (1 / 5.6146), in single precision.
const double FT3_TO_MSCF = sp(0.001);
const double FT3_TO_BBL = sp(0.17810708);
/// The standard temperature of the dissolved-gas flash: (TFSTD + 459.67) R with 10.732.
const double RANKINE_OFFSET = sp(459.67);
const double RGAS_SP = sp(10.732);

/// The surface-flash slot 1 emptied for the phases 2..NP.
void clear_stream_slot() {
  auto& W = WELLS;
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC;
  for (int p = 2; p <= NP; ++p) {
    W.PHMFRW(1, p) = 0.0;
    W.ZFACTW(1, p) = 0.0;
    for (int k = 1; k <= NC; ++k) W.XWELL(1, p, k) = 0.0;
  }
}

/// The standard volumes of the oil and gas phases of N moles of the stream just flashed in slot 1,
/// each phase (fraction of the stream) x N x R T x Z / PSTD [ft3]; the dissolved-stream volumes take
/// the product in the order fraction x R T x N.
struct SurfaceVolumes {
  double oil, gas;
};
SurfaceVolumes surface_volumes(double N, double RT, bool rt_before_moles) {
  const auto& W = WELLS;
  const double PSTD = ROCKFLUID.PSTD;
  double V[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
  for (int p = 2; p <= COMPONENTS.NP; ++p)
    V[p] = rt_before_moles ? W.PHMFRW(1, p) * RT * N * W.ZFACTW(1, p) / PSTD
                           : W.PHMFRW(1, p) * N * RT * W.ZFACTW(1, p) / PSTD;
  return {V[2], V[3]};
}

/// R T of the surface flash: standard temperature.
void surface_flash_temperature() {
  EOSOPTS.RTFL = CONSTANTS.RGAS2 * ROCKFLUID.TSTDR;
}

}  // namespace

void INIT_BALANCE() {
  auto& BA = BALANCE;
  auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  if (RUNCONTROL.ISTART == 1) {
    for (int k = 1; k <= NC1; ++k) BA.CUMINJ(k) = BA.CUMPRO(k) = BA.CUMNETP(k) = BA.CUMORIG(k) = 0.0;
    for (int p = 1; p <= NP; ++p) BA.CUMPPH(p) = 0.0;
    for (int i = 1; i <= NB; ++i) B.BMOLES(i) = 0.0;
    // Phase moles; the hydrocarbon phases make the block moles and its component moles.
    for (int p = 1; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) B.PMOLES(i, p) = B.SAT(i, p) * B.DENM(i, p) * B.PV(i);
    for (int p = 2; p <= NP; ++p)
      for (int i = 1; i <= NB; ++i) B.BMOLES(i) += B.PMOLES(i, p);
    for (int k = 1; k <= NC; ++k)
      for (int i = 1; i <= NB; ++i) B.TNK(i, k) = B.BMOLES(i) * B.OMFR(i, k);
    for (int i = 1; i <= NB; ++i) BA.CUMORIG(NC1) += B.PMOLES(i, 1);
    for (int k = 1; k <= NC; ++k)
      for (int i = 1; i <= NB; ++i) BA.CUMORIG(k) += B.TNK(i, k);
    for (int k = 1; k <= NC1; ++k) BA.CUMINPL(k) = BA.CUMORIG(k);
    // The whole aqueous phase counts as water.
    for (int i = 1; i <= NB; ++i) {
      B.TNK(i, NC1) = B.PMOLES(i, 1);
      B.BMOLES(i) += B.PMOLES(i, 1);
    }
  }
  auto& TNKTOL = COMPONENTS.TNKTOL;
  for (int k = 1; k <= NC1; ++k) TNKTOL(k) = BA.CUMORIG(k) * (TOLERANCE_SHARE / NB);
}

void INIT_OIP() {
  auto& BA = BALANCE;
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  W.IWCUR = 1;
  surface_flash_temperature();
  BA.OOIP = 0.0;
  BA.OGIP = 0.0;
  for (int i = 1; i <= NB; ++i) {
    clear_stream_slot();
    for (int k = 1; k <= NC; ++k) W.ZWFEED(1, k) = B.OMFR(i, k);
    FLASHS();
    double N = 0.0;  // the block's hydrocarbon moles
    for (int k = 1; k <= NC; ++k) N += B.TNK(i, k);
    const SurfaceVolumes V = surface_volumes(N, EOSOPTS.RTFL, false);
    BA.OOIP += V.oil;
    BA.OGIP += V.gas;
  }
  BA.OGIP *= FT3_TO_MSCF;
  BA.OOIP *= FT3_TO_BBL;
  EOSOPTS.RTFL = ROCKFLUID.RT;
  clear_stream_slot();
}

void PRINT_OOIP() {
  auto& BA = BALANCE;
  auto& W = WELLS;
  const auto& B = BLOCKSTATE;
  const int NB = GRID.NB, NC = COMPONENTS.NC;
  W.IWCUR = 1;
  // The surface flash runs at the standard temperature, as FLASHS requires.
  surface_flash_temperature();
  const double RTs = (ROCKFLUID.TFSTD + RANKINE_OFFSET) * RGAS_SP;
  double Vo = 0.0, Vg = 0.0, Nd = 0.0;
  for (int i = 1; i <= NB; ++i) {
    if (!(is_set(B.IPHASE(i, 2)) || is_set(B.IPHASE(i, 3)))) continue;
    clear_stream_slot();
    const double n = AQUEOUS.AQDISS(i);  // moles of the components dissolved in the aqueous phase
    Nd += n;
    double s = 0.0;
    for (int k = 1; k <= NC; ++k) s += B.XPH(i, 1, k);
    // Without a dissolved component there is no aqueous stream to flash.
    if (s == 0.0) continue;
    for (int k = 1; k <= NC; ++k) W.ZWFEED(1, k) = B.XPH(i, 1, k) / s;
    FLASHS();
    const SurfaceVolumes V = surface_volumes(n, RTs, true);
    Vo += V.oil;
    Vg += V.gas;
  }
  const double oil = Vo * FT3_TO_BBL;
  const double gas = Vg * FT3_TO_MSCF;
  // The totals of a restarted run already hold the dissolved amounts of its first start.
  if (RUNCONTROL.ISTART == 1) {
    BA.OOIP += oil;
    BA.OGIP += gas;
  }
  double M0 = 0.0;
  for (int k = 1; k <= NC; ++k) M0 += BA.CUMORIG(k);
  EOSOPTS.RTFL = ROCKFLUID.RT;
  clear_stream_slot();
  const double oil_share = BA.OOIP > 0.0 ? oil / BA.OOIP * 100.0 : 0.0;
  const double gas_share = BA.OGIP > 0.0 ? gas / BA.OGIP * 100.0 : 0.0;
  const double mole_share = M0 + Nd != 0.0 ? Nd / (M0 + Nd) * 100.0 : 0.0;
  write_fmt(
      ECHO_UNIT,
      R"F(/, 19X, "OOIP", 12X, "ISOLU = 0", 6X, "ISOLU = 1", 9X, "(%)", /, 15X, "MOLES(bl-moles)", 3G15.6, /, 15X, "OIL(stb)       ", 3G15.6, /, 15X, "GAS(mscf)      ", 3G15.6)F",
      M0, Nd, mole_share, BA.OOIP, oil, oil_share, BA.OGIP, gas, gas_share);
}

}  // namespace mrx
