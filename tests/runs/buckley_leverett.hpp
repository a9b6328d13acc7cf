#pragma once
// The Buckley-Leverett solution of the one-dimensional waterflood deck (examples/waterflood-1d) and
// that deck run on n blocks, for the whole-run tests of the displacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runs/profile_reader.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

// The deck's rock-fluid data: Corey curves with exponents 2 on the mobile range of water and oil,
// no capillary pressure, water 0.5 cp, oil 2.0 cp (each oil component at 2.0 cp, linear mixing).
constexpr double SWC = 0.2, SOR = 0.2, KRW0 = 0.3, KRO0 = 0.9, MUW = 0.5, MUO = 2.0;

/// Fractional flow of water without gravity or capillary pressure.
inline double fw(double s) {
  const double sn = std::min(1.0, std::max(0.0, (s - SWC) / (1.0 - SWC - SOR)));
  const double lw = KRW0 * sn * sn / MUW, lo = KRO0 * (1 - sn) * (1 - sn) / MUO;
  return lw / (lw + lo);
}
inline double dfw(double s) {
  const double h = 1e-7;
  return (fw(s + h) - fw(s - h)) / (2 * h);
}

/// The Buckley-Leverett solution of a flood from the connate water saturation: the shock saturation
/// from Welge's tangent fw(Sf)/(Sf - Swc) = fw'(Sf), behind it the rarefaction x_D = t_D fw'(S).
struct BuckleyLeverett {
  double sf = 0, shock_speed = 0;
  BuckleyLeverett() {
    double lo = SWC + 1e-6, hi = 1 - SOR - 1e-6;
    for (int k = 0; k < 200; ++k) {
      const double m = 0.5 * (lo + hi);
      (dfw(m) * (m - SWC) - fw(m) > 0 ? lo : hi) = m;
    }
    sf = 0.5 * (lo + hi);
    shock_speed = fw(sf) / (sf - SWC);
  }
  /// Water saturation at x_D (fraction of the length) after t_D pore volumes injected.
  double sat(double xd, double td) const {
    if (xd >= shock_speed * td) return SWC;
    const double v = xd / td;  // fw'(S) = v on [Sf, 1 - Sor], where fw' falls
    double lo = sf, hi = 1 - SOR;
    for (int k = 0; k < 200; ++k) {
      const double m = 0.5 * (lo + hi);
      (dfw(m) > v ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
  }
};

/// Pore volumes injected per day: 140 lb-moles/d of water at the water density DENSWS (1 + CW (P - PW)),
/// into 1000 ft x 100 ft2 of porosity 0.2 (1 + CF (P - PF)), both at the line's mean pressure of about
/// 3600 psia.
inline double flood_pv_per_day() {
  const double P = 3600.0;
  const double water = 140.0 / (3.467 * (1 + 3e-6 * (P - 14.7)));
  const double pore = 1000.0 * 100.0 * 0.2 * (1 + 5e-6 * (P - 14.7));
  return water / pore;
}

/// The waterflood example on n blocks of 1000/n ft with upstream weighting IUPSTW: the deck text with
/// its grid, limits, producer and weighting moved, run in a temporary directory; its profiles.
inline std::vector<Profile> run_flood(int n, int IUPSTW = 1) {
  Edits edits = waterflood_line_edits(n);
  edits.push_back({"WEIGHTING\nCC\n     1\n", "WEIGHTING\nCC\n     " + std::to_string(IUPSTW) + "\n"});
  TempDir dir;
  const auto r = run_waterflood(dir.path, edits);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  return read_profiles(dir / "TEST.PRF");
}

}  // namespace mrx::test
