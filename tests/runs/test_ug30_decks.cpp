// Whole runs of grid type 30 on the deck of tests/runs/grid30_deck.hpp: a rate producer that switches to
// its bottom-hole pressure during the run, and capillary pressures on the deck's curve in the contour
// file. Each run goes from its first to its last step and closes the molar balance of every component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/result_reader.hpp"
#include "runs/switching_producer.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

struct Grid30Decks : test::DeckTest {};

// Well 1 (completions 13, 38, 63 down the middle column) produces 1000 lb-moles/d of total molar rate
// with the switch allowed at 2500 psia; well 2 injects the example's water, then its gas. Steps of at
// most one day in the first segment keep the block pressures above the limit when the well switches,
// so it still flows at the limit (a longer step overshoots it and leaves the well without inflow until
// the injection brings the pressure back).
constexpr double QT = 1000.0, PBH = 2500.0;  // lb-moles/d, psia

std::string switching_producer_deck() {
  const std::string injector = "CC   WELL NO., TYPE: 1 = INJECTOR AT A TOTAL MOLAR RATE\nCC\n";
  return test::edited(test::grid30_deck(), {{injector + "    1    1\n", injector + "    2    1\n"},
                                            {"    2   -4\n", "    1   -1\n"},
                                            {"  -50.0    1    1500.0\n", "  -1000.0    1    2500.0\n"},
                                            {injector + "    1    1\n", injector + "    2    1\n"},
                                            {"   10.0   0.01   0.05   0.10   0.01   0.50\n",
                                             "    1.0   0.01   0.05   0.10   0.01   0.50\n"}});
}

TEST_F(Grid30Decks, RateProducerSwitchesToItsBottomHolePressureWhereItsNeededPressureReachesIt) {
  test::run_grid30_to_end(dir.path, switching_producer_deck());
  if (HasFatalFailure()) return;
  test::expect_molar_balance_closes();

  // Completion 1 at the limit after the switch (the shared checks), the deeper ones below it by the
  // head, pressure rising with depth.
  const int last = test::expect_rate_then_pressure_control(1, 3, QT, PBH, 1e-9);
  if (last == 0) return;
  const auto& O = OUTPUTCTL;
  for (int n = last + 1; n <= O.NHIST; ++n) {
    SCOPED_TRACE(n);
    EXPECT_GT(O.HPWCL(1, 2, n), PBH);
    EXPECT_GT(O.HPWCL(1, 3, n), O.HPWCL(1, 2, n));
  }
}

// Capillary pressure on (ICPRES 1) without capillary numbers (ICAP 0): exponent EPC 2, scale CPC 5,
// water-oil tension 30 dynes/cm; contours with the capillary pressures at 100 days (oil and water only)
// and 730 days (gas everywhere).
constexpr double EPC = 2.0, CPC = 5.0, RIFTWO = 30.0;

std::string capillary_deck() {
  return test::edited(
      test::grid30_deck(),
      {{"     1     0     0     0     0     0\n",
        "     1     1     0     0     0     0\nCC\nCC   EPC CPC\nCC\n   2.0   5.0\n"
        "CC\nCC   RIFTWO RIFTWG\nCC\n  30.0  20.0\n"},
       {"CC   NCT: CONTOUR PRINT TIMES\nCC\n   1\n", "CC   NCT: CONTOUR PRINT TIMES\nCC\n   2\n"},
       {"   730.0  1  1  1  0  0\n", "   100.0  1  1  1  0  1\n   730.0  1  1  1  0  1\n"}});
}

/// The values of the contour section of the title, time and phase (or pair); empty when there is none.
std::vector<double> section(const std::vector<test::ContourSection>& all, const std::string& title,
                            double days, int phase) {
  for (const auto& s : all)
    if (s.title == title && s.days == days && s.phase == phase) return s.values;
  return {};
}

TEST_F(Grid30Decks, CapillaryPressuresFollowTheDeckCurveOnEveryBlock) {
  test::run_grid30_to_end(dir.path, capillary_deck());
  if (HasFatalFailure()) return;
  test::expect_molar_balance_closes();

  // The curve of the deck, from the printed pressure, saturations and gas-oil tension of each block.
  // Residuals are the deck's (S1RW 0.2, S2RW1 0.2, S2RW2 0.1, S3RW 0.05), each at most the block's own
  // saturation; the oil residual is weighted between its water and gas values by the gas share
  // f = S3 / (1 - Sr1 - Sr2g). Water: Pc = -B sigma_wo (1 - S1*)^EPC with
  // S1* = (S1 - Sr1) / (1 - Sr1 - Srm - Sr3) in [0, 1] (without gas the two-phase (S1 - Sr1) /
  // (1 - Sr1 - Sr2)); gas against oil: Pc = B sigma_go (S3* / (S2* + S3*))^EPC with S2* = S2 - Srm,
  // S3* = S3 - Sr3 in [0, 1]. The scale B = CPC sqrt(phi / k) with k = 100 md and the porosity 0.2 at
  // the pressure, 1 + CF (P - PF), CF 5e-6 /psi and PF 14.7 psia; the vertex pressure in place of its
  // elements' moves B by less than 1e-4. Saturations are printed to 4 decimals (F10.4): 5e-5 of
  // saturation moves the water pressure by up to 2 B sigma_wo / 0.6 x 5e-5, about 1.2e-3 psi.
  const auto con = test::read_contour_sections(dir / "TEST.CON");
  auto clamp01 = [](double x) { return std::min(1.0, std::max(0.0, x)); };
  const int NB = 75;
  for (const double days : {100.0, 730.0}) {
    SCOPED_TRACE(days);
    const auto P = section(con, "PRESSURE (PSIA)", days, 0);
    const auto S1 = section(con, "SATURATION", days, 1), S2 = section(con, "SATURATION", days, 2),
               S3 = section(con, "SATURATION", days, 3);
    const auto pc_wo = section(con, "CAPILLARY PRESSURE (PSI)", days, 12);
    const auto pc_go = section(con, "CAPILLARY PRESSURE (PSI)", days, 23);
    const auto ift_go = section(con, "INTERFACIAL TENSION (DYNES/CM)", days, 23);
    ASSERT_EQ(P.size(), std::size_t(NB));
    ASSERT_EQ(S1.size(), std::size_t(NB));
    ASSERT_EQ(S2.size(), std::size_t(NB));
    ASSERT_EQ(S3.size(), std::size_t(NB));
    ASSERT_EQ(pc_wo.size(), std::size_t(NB));
    // Gas only at the end: the gas pair is reported then alone.
    const bool gas = days == 730.0;
    ASSERT_EQ(pc_go.size(), gas ? std::size_t(NB) : 0u);
    ASSERT_EQ(ift_go.size(), gas ? std::size_t(NB) : 0u);
    int gas_pressures = 0;
    for (int b = 0; b < NB; ++b) {
      SCOPED_TRACE(b + 1);
      const double B = CPC * std::sqrt(0.2 * (1.0 + 5.0e-6 * (P[b] - 14.7)) / 100.0);
      const double Sr1 = std::min(S1[b], 0.2), Sr2 = std::min(S2[b], 0.2), Sr2g = std::min(S2[b], 0.1),
                   Sr3 = std::min(S3[b], 0.05);
      const double f = clamp01(S3[b] / (1.0 - Sr1 - Sr2g));
      const double Srm = (1.0 - f) * Sr2 + f * Sr2g;
      const double s1 = clamp01((S1[b] - Sr1) / (1.0 - Sr1 - Srm - Sr3));
      const double water = -B * RIFTWO * std::pow(1.0 - s1, EPC);
      EXPECT_NEAR(pc_wo[b], water, 3e-3);
      // Water above its residual but not at its full mobile saturation anywhere: a pressure every block.
      EXPECT_LT(pc_wo[b], -0.05);
      if (!gas) continue;
      const double s2 = clamp01(S2[b] - Srm), s3 = clamp01(S3[b] - Sr3);
      const double go = s3 > 0.0 ? B * ift_go[b] * std::pow(s3 / (s2 + s3), EPC) : 0.0;
      EXPECT_NEAR(pc_go[b], go, 1e-3);
      gas_pressures += pc_go[b] > 0.0;
    }
    if (gas) {
      EXPECT_GT(gas_pressures, NB / 2);
    }
  }
}

}  // namespace
}  // namespace mrx
