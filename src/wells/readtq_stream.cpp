// The injected stream of an injector record of READTQ: the injection rate of each tracer it carries, and
// the phase split, phase molar densities and mass density of the stream at the conditions of the well's
// first completion block.
//
// The split is the block flash of that block with its overall composition replaced by the injected
// hydrocarbon (and, for a pressure injector with composition lines, its pressure by the bottom-hole
// pressure), in three phase slots whatever the model's NP: slot 2 the liquid, slot 3 the gas. Everything
// of the block the flash writes is kept before and put back after, so the block leaves exactly as it
// came; the result stays in the copies. With NP = 2 only slot 2 of the result counts, and the block's
// third slot, beyond its NP, is restored like the others.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"
#include "wells/readtq_steps.hpp"

namespace mrx {

namespace {

constexpr double MEQ_PER_DPM_LITRE = 1000.0;  // IUNIT 3 rates are 1000 times the IUNIT 2 rates
constexpr int FLASH_SLOTS = 3;                // the stream is split into at most slots 2 and 3

/// Compressibility factor of a phase of the injected hydrocarbon composition of well w at the standard
/// pressure and temperature; 0 for a stream without hydrocarbon composition. RTFL is RT on return.
double stock_tank_z(const WellRecord& r) {
  auto& F = FLASHCTL;
  auto& E = EOSOPTS;
  const auto& C = COMPONENTS;
  if (r.NCOMP < 1) return 0.0;
  const int NC = C.NC;
  F.NCFL = NC;
  for (int i = 1; i <= NC; ++i) {
    F.ICFL(i) = i;
    F.XFL(2, i) = WELLS.ZINJ(r.w, i);
    F.BFL(i) = C.BEOS(i);
    F.CSHFL(i) = C.CSHIFT(i);
    F.ACENFL(i) = C.ACEN(i);
  }
  for (int m = 1; m <= NC; ++m)
    for (int i = 1; i <= NC; ++i) {
      F.AIJSFL(i, m) = C.AIJSTD(i, m);
      F.AIJDSFL(i, m) = C.AIJDSTD(i, m);
    }
  F.JPFIRST = 2;
  F.JPLAST = 2;
  E.PFL = ROCKFLUID.PSTD;
  E.RTFL = CONSTANTS.RGAS2 * ROCKFLUID.TSTDR;
  int istd = 1;
  FUGACITY(istd);
  E.RTFL = ROCKFLUID.RT;
  return F.ZFL(2);
}

/// First completion block of well w: the first row of a completion table numbered y fastest, else the
/// completion list at LZFIRST; 0 when there is none.
int first_completion_block(int w) {
  const auto& W = WELLS;
  const auto& G = GRID;
  if (W.IDIR(w) == 4) {
    if (W.NWCOMPL(w) < 1) return 0;
    return W.JWC(w, 1) + (W.KWC(w, 1) - 1) * G.NY + (W.IWC(w, 1) - 1) * G.NY * G.NZ;
  }
  const int l1 = W.LZFIRST(w);
  return l1 >= 1 && l1 <= W.IWCBLK.extent(1) ? W.IWCBLK(l1, w) : 0;
}

/// What the flash writes of block b, kept aside: the hydrocarbon slots 2..last, the flags and the Henry
/// copy. After the flash the copies hold the flash result.
struct BlockSlots {
  int b = 0;
  int last = 0;  // last slot kept: NP, and 3 with NP = 2
  std::vector<double> phmfr, zfact, xph, lnphihc;
  int iflash = 0, nphblk = 0;

  double& x(int p, int k) { return xph[std::size_t((p - 2) * COMPONENTS.NC + (k - 1))]; }
  double& beta(int p) { return phmfr[std::size_t(p - 2)]; }
  double& z(int p) { return zfact[std::size_t(p - 2)]; }
};

void keep(BlockSlots& s, int b) {
  const auto& B = BLOCKSTATE;
  const int NC = COMPONENTS.NC;
  s.b = b;
  s.last = std::max(COMPONENTS.NP, FLASH_SLOTS);
  const int nslots = s.last - 1;
  s.phmfr.assign(std::size_t(nslots), 0.0);
  s.zfact.assign(std::size_t(nslots), 0.0);
  s.xph.assign(std::size_t(nslots * NC), 0.0);
  for (int p = 2; p <= s.last; ++p) {
    s.beta(p) = B.PHMFR(b, p);
    s.z(p) = B.ZFACT(b, p);
    for (int k = 1; k <= NC; ++k) s.x(p, k) = B.XPH(b, p, k);
  }
  s.lnphihc.assign(std::size_t(2 * NC), 0.0);
  for (int k = 1; k <= NC; ++k) {
    s.lnphihc[std::size_t(k - 1)] = AQUEOUS.LNPHIHC(b, 1, k);
    s.lnphihc[std::size_t(NC + k - 1)] = AQUEOUS.LNPHIHC(b, 2, k);
  }
  s.iflash = B.IFLASH(b);
  s.nphblk = B.NPHBLK(b);
}

/// Puts the kept values back into the block and the flash result into the copies.
void exchange(BlockSlots& s) {
  auto& B = BLOCKSTATE;
  const int b = s.b;
  const int NC = COMPONENTS.NC;
  for (int p = 2; p <= s.last; ++p) {
    std::swap(s.beta(p), B.PHMFR(b, p));
    std::swap(s.z(p), B.ZFACT(b, p));
    for (int k = 1; k <= NC; ++k) std::swap(s.x(p, k), B.XPH(b, p, k));
  }
  for (int k = 1; k <= NC; ++k) {
    AQUEOUS.LNPHIHC(b, 1, k) = s.lnphihc[std::size_t(k - 1)];
    AQUEOUS.LNPHIHC(b, 2, k) = s.lnphihc[std::size_t(NC + k - 1)];
  }
  B.IFLASH(b) = s.iflash;
  B.NPHBLK(b) = s.nphblk;
}

/// The split of the injected hydrocarbon of well w in block b at the block's pressure, into s.
void flash_stream(const WellRecord& r, int b, BlockSlots& s) {
  auto& B = BLOCKSTATE;
  auto& C = COMPONENTS;
  const int NC = C.NC;
  std::vector<double> omfr(static_cast<std::size_t>(NC));
  for (int k = 1; k <= NC; ++k) {
    omfr[std::size_t(k - 1)] = B.OMFR(b, k);
    B.OMFR(b, k) = WELLS.ZINJ(r.w, k);
  }
  keep(s, b);
  const int NP = C.NP;
  EOSOPTS.IBFL = b;
  C.NP = FLASH_SLOTS;
  B.IFLASH(b) = 1;
  FLASHCTL.IFLMODE = 0;
  B.NPHBLK(b) = 2;
  FLASH(0);
  C.NP = NP;
  exchange(s);
  for (int k = 1; k <= NC; ++k) B.OMFR(b, k) = omfr[std::size_t(k - 1)];
}

}  // namespace

double water_tracer_rate(double Qw, double Ct, int unit) {
  const auto& RF = ROCKFLUID;
  const auto& K = CONSTANTS;
  if (unit == 1) return RF.MW * Ct * Qw / K.PPM;
  const double rate = K.LITPERFT3 * Ct * Qw / (RF.DENSWS * ((RF.PSTD - RF.PW) * RF.CW + 1.0));
  return unit == 3 ? rate * MEQ_PER_DPM_LITRE : rate;
}

void require_rate_tracer_unit(int t) {
  if (TRACERS.ITYPET(t) != 3 || TRACERS.IUNIT(t) != 3) return;
  // The line has no banner for the stop to copy: the console gets it too.
  for (const int unit : {ECHO_UNIT, CONSOLE})
    write_fmt(unit, "1X 'CANNOT USE IUNIT=3 (meq/ml.) FOR GAS TRACER'");
  // The tracer line of this tracer was read last.
  stop_at_last_read();
}

void injected_tracer_rate(const WellRecord& r, int t) {
  const auto& T = TRACERS;
  const auto& W = WELLS;
  const auto& RF = ROCKFLUID;
  const auto& K = CONSTANTS;
  const int w = r.w;
  const double Ct = T.TRINJC(w, t);
  const double Qw = W.QWCOMP(w, COMPONENTS.NC1);
  double M = 0.0;
  for (int k = 1; k <= COMPONENTS.NC; ++k) M += W.QWCOMP(w, k) * COMPONENTS.CMW(k);
  const double RTs = K.RGAS2 * RF.TSTDR;
  const int unit = T.IUNIT(t);
  double rate = 0.0;
  TRACERS.TRWELL(w, t) = 0.0;
  if (unit < 1 || unit > 3) return;
  switch (T.ITYPET(t)) {
    case 1:  // water: ppm by mass, or per litre of water at standard conditions
      TRACERS.TRWELL(w, t) = water_tracer_rate(Qw, Ct, unit);
      return;
    case 2:  // oil: ppm by mass, or per litre of the stream's hydrocarbon as a phase at standard conditions
      if (unit == 1) rate = M * Ct / K.PPM;
      if (unit >= 2) rate = r.QH * stock_tank_z(r) * RTs / RF.PSTD * K.LITPERFT3 * Ct;
      break;
    case 3:  // gas: ppm by mass, or per litre of ideal gas at standard conditions
      if (unit == 1) rate = M * Ct / K.PPM;
      if (unit == 2) rate = K.LITPERFT3 * RTs * r.QH * Ct / RF.PSTD;
      require_rate_tracer_unit(t);
      break;
    default:
      break;
  }
  if (unit == 3) rate *= MEQ_PER_DPM_LITRE;
  TRACERS.TRWELL(w, t) = rate;
}

void injected_stream_properties(const WellRecord& r) {
  auto& W = WELLS;
  auto& B = BLOCKSTATE;
  const auto& RF = ROCKFLUID;
  const int w = r.w;
  const int b = first_completion_block(w);
  readtq_require_range("FIRST COMPLETION BLOCK", b, 1, GRID.NB,
                       "THE INJECTOR RECORD OF WELL " + std::to_string(w));

  // A pressure injector with composition lines is flashed at its bottom-hole pressure.
  const bool at_pbh = r.code == 2 && r.NCOMP >= 1;
  const double pres = B.PRES(b);
  if (at_pbh) B.PRES(b) = W.PWCL(w, first_completion(w));
  const double P = B.PRES(b);

  // Hydrocarbon molar volume vH and molar mass mH per mole of the hydrocarbon part.
  double vH = 0.0, mH = 0.0;
  if (r.NCOMP >= 1) {
    BlockSlots s;
    flash_stream(r, b, s);
    const int plast = std::min(COMPONENTS.NP, FLASH_SLOTS);
    for (int p = 2; p <= plast; ++p) {
      const double beta = s.beta(p);
      if (!(beta > CONSTANTS.EPS10)) continue;
      W.DENINJ(w, p) = P / (s.z(p) * RF.RT);
      W.PHFINJ(w, p) = beta;
      vH += beta / W.DENINJ(w, p);
      double mw = 0.0;
      for (int k = 1; k <= COMPONENTS.NC; ++k) mw += COMPONENTS.CMW(k) * s.x(p, k);
      mH += beta * mw;
    }
  }
  const double H2OFRAC = W.H2OFRAC(w);
  const double VH = (1.0 - H2OFRAC) * vH;
  const double MH = (1.0 - H2OFRAC) * mH;
  W.DENINJ(w, 1) = ((P - RF.PW) * RF.CW + 1.0) * RF.DENSWS;
  W.RHOINJ(w) = (RF.MW * H2OFRAC + MH) / (VH + H2OFRAC / W.DENINJ(w, 1));
  if (at_pbh) B.PRES(b) = pres;
}

}  // namespace mrx
