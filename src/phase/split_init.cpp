// SPLIT_INIT and PHASE_GIBBS: set up the phase slots when the number of hydrocarbon phases changes.
#include "data/components.hpp"
#include "data/flashctl.hpp"
#include "fluid/fluid.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {

namespace {
constexpr double AMOUNT_CAP = 0.99;   // largest share of the trial phase the feed may supply
constexpr double SMALL_SHARE = 0.05;  // below this share the trial phase takes a tenth of it ...
constexpr double SHARE_LOW = 0.1;
constexpr double SHARE_HIGH = 0.01;         // ... otherwise a hundredth
constexpr double NEGATIVE_AMOUNT = -1e-10;  // a slot amount below this is given up first
}  // namespace

void SPLIT_INIT(int ISTD) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  const auto& z = F.ZFEED;
  if (F.NPFL == 2) {
    // The trial phase y is in slot 2; slot 3 gets the feed less a small amount t of it. The amounts m,
    // t and u are held in single precision.
    float m = float(AMOUNT_CAP);
    for (int l = 1; l <= F.NCFL; ++l) {
      const float r = float(z(l) / XFL(2, l));
      if (m > r) m = r;
    }
    const float t = double(m) < SMALL_SHARE ? float(SHARE_LOW * double(m)) : float(SHARE_HIGH * double(m));
    const float u = float(1.0 / (1.0 - double(t)));
    for (int l = 1; l <= F.NCFL; ++l) XFL(3, l) = (z(l) - double(t) * XFL(2, l)) * double(u);
    BETAFL(3) = 1.0;
  } else if (F.NPFL == 3) {
    // The trial phase in slot NP takes half the amount of the reference phase.
    const int np = COMPONENTS.NP;
    BETAFL(F.JREF) = 0.5 * BETAFL(F.JREF);
    BETAFL(np) = BETAFL(F.JREF);
  }
}

void PHASE_GIBBS(int ISTD) {
  auto& F = FLASHCTL;
  auto& XFL = F.XFL;
  auto& BETAFL = F.BETAFL;
  const int np = COMPONENTS.NP;
  F.NPFL = 2;
  int s = F.JREF;
  if (F.IESTGV == 1) {
    s = 0;
    for (int j = 2; j <= np; ++j)
      if (BETAFL(j) < NEGATIVE_AMOUNT) s = j;
    if (s == 0) {
      // No negative amount: give up the slot with the largest weighted Gibbs term (the higher on ties).
      FUGACITY(ISTD);
      double gmax = 0.0;
      for (int j = 2; j <= np; ++j) {
        const double g = BETAFL(j) * slot_gibbs(j);
        if (s == 0 || g >= gmax) {
          s = j;
          gmax = g;
        }
      }
    }
  }
  if (s != np)
    for (int l = 1; l <= F.NCFL; ++l) XFL(s, l) = XFL(np, l);
  BETAFL(np) = 0.0;
  for (int l = 1; l <= F.NCFL; ++l) XFL(np, l) = 0.0;
}

}  // namespace mrx
