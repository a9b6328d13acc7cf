// IFT_SURFACTANT: the water-oil interfacial tension from the volume make-up of the aqueous phase
// (water, the surfactant tracer NSURFT and dissolved oil). Below the critical surfactant fraction SCMC
// the tension is RIFTWO; at or above it a correlation in the solubilisation ratio R = oil/surfactant
// applies (IFT = 1: with CHUH; otherwise log-linear with G21, G22, G23), times a factor that vanishes
// at the pure-oil corner of the composition.
#include <cmath>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "rockfluid/rockfluid.hpp"

namespace mrx {

namespace {

/// Distance from the pure-oil corner below which a block gets no tension: 1e-5 in single precision.
const double OIL_CORNER = sp(1e-5);
/// Decay constant of both exponentials of the CHUH correlation.
constexpr double DECAY = 10.0;

}  // namespace

void IFT_SURFACTANT() {
  auto& IFTPH = BLOCKSTATE.IFTPH;
  auto& fw = BLOCKSTATE.BWORK1;
  auto& fs = BLOCKSTATE.BWORK2;
  auto& fo = BLOCKSTATE.BWORK3;
  auto& ratio = BLOCKSTATE.BWORK4;
  auto& sigma = BLOCKSTATE.BWORKRP;
  auto& away = IFTSURF.sf_away;
  auto& list = IFTSURF.sf_list;
  const auto& PRES = BLOCKSTATE.PRES;
  const auto& DENM = BLOCKSTATE.DENM;
  const auto& DENMAS = BLOCKSTATE.DENMAS;
  const auto& IPHIND = BLOCKSTATE.IPHIND;
  const auto& XWAQ = AQUEOUS.XWAQ;
  const auto& TRCONC2 = TRACERS.TRCONC2;
  const auto& S = IFTSURF;
  const auto& RF = ROCKFLUID;
  const int NB = GRID.NB, NSURFT = S.NSURFT;
  const double RIFTWO = RELPERM.RIFTWO, EPS10 = CONSTANTS.EPS10;

  // Volume fractions of water, surfactant and oil in the aqueous phase.
  for (int i = 1; i <= NB; ++i) {
    const double P = PRES(i);
    const double rho_w = RF.DENSWS * (1.0 + RF.CW * (P - RF.PW));
    const double rho_s = S.DENSS * (1.0 + S.CS * (P - S.PS));
    const double Vw = DENM(i, 1) * XWAQ(i) / rho_w;
    const double Vs = DENMAS(i, 1) * TRCONC2(i, 1, NSURFT) / rho_s;
    fw(i) = Vw / (1.0 + Vs);
    fs(i) = Vs / (1.0 + Vs);
    fo(i) = 1.0 - fw(i) - fs(i);
  }
  // Regime: the reference tension below SCMC; the blocks at or above it are listed.
  int nlist = 0;
  for (int i = 1; i <= NB; ++i) {
    if (fs(i) < S.SCMC) {
      sigma(i) = RIFTWO;
      continue;
    }
    const double d = std::sqrt(fw(i) * fw(i) + (1.0 - fo(i)) * (1.0 - fo(i)) + fs(i) * fs(i));
    away(i) = d >= OIL_CORNER ? 1 : 0;
    ratio(i) = fo(i) / fs(i);
    list(++nlist) = i;
    // The oil-corner factor (1 - e^-d) / (1 - e^-sqrt 2), 1 at the farthest point of the triangle;
    // kept in fs, whose value the block no longer needs.
    fs(i) = (1.0 - std::exp(-d)) / (1.0 - std::exp(-std::sqrt(2.0)));
  }
  // The correlation of the listed blocks; 0 at the oil corner.
  const double L0 = S.IFT == 1 ? 0.0 : std::log10(RIFTWO);
  const double L1 = S.G22 + S.G21 / (1.0 + S.G23);
  for (int k = 1; k <= nlist; ++k) {
    const int i = list(k);
    if (away(i) == 0) {
      sigma(i) = 0.0;
      continue;
    }
    const double R = ratio(i), F = fs(i);
    if (S.IFT == 1) {
      sigma(i) = R >= EPS10 ? RIFTWO * std::exp(-DECAY * R) +
                                  S.CHUH * F * (1.0 - std::exp(-DECAY * (R * R * R))) / (R * R)
                            : RIFTWO;
    } else {
      const double E =
          R < 1.0 ? L0 + R * (L1 - L0) + std::log10(F) : S.G22 + S.G21 / (1.0 + S.G23 * R) + std::log10(F);
      sigma(i) = std::pow(10.0, E);
    }
  }
  for (int i = 1; i <= NB; ++i) {
    IFTPH(i, 1) = sigma(i);
    if (IPHIND(i) == 12) IFTPH(i, 2) = sigma(i);
  }
}

}  // namespace mrx
