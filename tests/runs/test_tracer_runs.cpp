// Whole runs of the one-dimensional waterflood deck carrying water tracers. Water at Sw = 0.8 flows
// past immobile residual oil at the interstitial velocity V (140 lb-moles/day of water through a
// pore space of 0.2 x 0.8 x 100 ft2), fixed steps. Against closed forms:
// - a slug with aqueous dispersivity alpha_l follows the advection-dispersion solution with
//   K = alpha_l V + V dx (1 - V dt / dx) / 2, the physical plus the first-order numerical dispersion;
// - at rest, molecular diffusion from a step follows C0 erfc((x - L/2) / (2 sqrt(D t))) / 2;
// - the effluent of a slug under first-order upstream weighting: every block passes a fraction
//   c = V dt / dx of its tracer on per step, so a particle starting n blocks from the outlet (its own
//   block included) leaves after a sum of n geometric waits: mean n dx / V, variance
//   n (1 - c) dx^2 / V^2 (the spread 2 K L / V^3 of the numerical dispersion); a partitioning or
//   adsorbing tracer moves R times slower and arrives R times later;
// - the tracer balance of "TEST.TAB" closes, and where the amount clamp acts the error is the amount
//   the clamp added.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runs/composition_profile.hpp"
#include "runs/result_reader.hpp"
#include "runs/tracer_line_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using namespace test;

constexpr double L = 1000.0;  // [ft]

/// The tracer balance table at the end of the run, one row per tracer. A tracer without decay closes
/// from its printed columns (E15.7: 5e-8 of each); one that decays misses the decayed amount there.
/// The run's own error, which counts the decay, is below `percent` of the injected amount or, for
/// tracers never injected, below 1e-10 of the original amount.
std::vector<BalanceRow> expect_closed_tracer_balance(const std::filesystem::path& dir,
                                                     const std::vector<LineTracer>& tr, double percent) {
  const auto tables = read_tracer_balances(dir / "TEST.TAB");
  EXPECT_EQ(tables.size(), 1u);
  if (tables.empty()) return {};
  const std::vector<BalanceRow>& rows = tables.back();
  EXPECT_EQ(rows.size(), tr.size());
  for (std::size_t k = 0; k < rows.size() && k < tr.size(); ++k) {
    const BalanceRow& b = rows[k];
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.name, tr[k].name);
    const double residual = b.in_place - b.original + b.produced - b.injected;
    const double rounding = 5e-7 * (b.in_place + b.original + b.produced + b.injected);
    if (tr[k].RLAMDA > 0.0)
      EXPECT_LT(residual, -rounding);
    else
      EXPECT_LE(std::abs(residual), rounding);
    if (b.injected > 0.0)
      EXPECT_LE(std::abs(b.percent_error), percent);
    else
      EXPECT_LE(std::abs(b.percent_error), 1e-10 * b.original);
  }
  return rows;
}

/// Mean L1 distance between a profile column and f(x).
template <class F>
double l1_error(const std::vector<CompositionRow>& rows, std::size_t col, F f) {
  double sum = 0.0;
  for (const CompositionRow& r : rows) sum += std::abs(r.z[col] - f(L * r.position));
  return sum / double(rows.size());
}

/// Runs the line deck edited for n blocks in dir and returns its two tables of aqueous tracer
/// concentrations; empty when the run fails or the report is short.
std::vector<std::vector<CompositionRow>> run_aqueous_profiles(const std::filesystem::path& dir,
                                                              const Edits& edits, int n) {
  const RunResult r = run_waterflood(dir, edits);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  auto profiles = read_profile_tables(dir / "TEST.PRF", "TRACER CONC. IN AQUEOUS PHASE");
  EXPECT_EQ(profiles.size(), 2u);
  bool whole = r.exit_code == 0 && profiles.size() == 2;
  for (const auto& p : profiles) {
    EXPECT_EQ(p.size(), std::size_t(n));
    whole = whole && p.size() == std::size_t(n);
  }
  return whole ? profiles : std::vector<std::vector<CompositionRow>>{};
}

TEST(RunTracers, SlugFollowsTheAdvectionDispersionSolutionAndConvergesWithTheGrid) {
  constexpr double ALPHAL = 2.0, DT = 2.0, C0 = 100.0;  // [ft], [day], [ppm]
  const double DAYS[2] = {50.0, 100.0};
  const int GRIDS[] = {25, 50, 100};
  double err[3][2];
  for (int g = 0; g < 3; ++g) {
    const int n = GRIDS[g];
    const double dx = L / n, c = V_WATER * DT / dx;
    SCOPED_TRACE(std::to_string(n) + " blocks");
    std::vector<LineTracer> tr(2);
    tr[0].name = "SLUG";
    tr[0].initial = block_values(n, 200.0, 400.0, C0);
    // A second tracer injected throughout with decay: its balance counts injection, production and decay.
    tr[1].name = "FEED";
    tr[1].injected = 10.0;
    tr[1].RLAMDA = 0.002;
    TempDir dir;
    const auto profiles =
        run_aqueous_profiles(dir.path, tracer_line_edits(n, tr, DT, DAYS[1], ALPHAL, DAYS), n);
    ASSERT_EQ(profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const double t = DAYS[k];
      SCOPED_TRACE("profile at " + std::to_string(t) + " days");
      const std::vector<CompositionRow>& p = profiles[k];
      // The slug's centre of mass moves at the water's velocity.
      double m0 = 0.0, m1 = 0.0;
      for (const CompositionRow& row : p) {
        m0 += row.z[0];
        m1 += row.z[0] * L * row.position;
      }
      EXPECT_NEAR(m1 / m0, 300.0 + V_WATER * t, 0.005 * V_WATER * t);
      const auto slug = [&](double spread) {
        return [=](double x) {
          const double s = 2.0 * std::sqrt(spread * t), y = x - V_WATER * t;
          return C0 / 2.0 * (std::erf((y - 200.0) / s) - std::erf((y - 400.0) / s));
        };
      };
      // On every grid the profile is the solution with the physical and the numerical spreading;
      // the numerical part falls with dx, so the profile converges to the physical solution.
      const double K = ALPHAL * V_WATER + V_WATER * dx * (1.0 - c) / 2.0;
      const double with_numerical = l1_error(p, 0, slug(K));
      err[g][k] = l1_error(p, 0, slug(ALPHAL * V_WATER));
      EXPECT_LT(with_numerical, 0.01 * C0);
      EXPECT_LT(5.0 * with_numerical, err[g][k]);
    }
    expect_closed_tracer_balance(dir.path, tr, 1e-9);
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("profile " + std::to_string(k + 1));
    EXPECT_LT(err[1][k], 0.7 * err[0][k]);
    EXPECT_LT(err[2][k], 0.7 * err[1][k]);
    EXPECT_LT(err[2][k], 0.03 * C0);
  }
}

TEST(RunTracers, DiffusionAtRestFollowsTheErfcSolutionAndTheClampedAmountIsTheBalanceError) {
  constexpr double D = 5.0, DT = 0.5, C0 = 100.0;  // [ft2/day], [day], [ppm]
  constexpr double LAMBDA = 4.0;                   // [1/day]: LAMBDA DT = 2 empties a block each step
  const double DAYS[2] = {100.0, 200.0};
  const int GRIDS[] = {20, 50, 100};
  double err[3][2];
  for (int g = 0; g < 3; ++g) {
    const int n = GRIDS[g];
    SCOPED_TRACE(std::to_string(n) + " blocks");
    std::vector<LineTracer> tr(2);
    tr[0].name = "STEP";
    tr[0].DIFFT = D;
    tr[0].initial = block_values(n, 0.0, L / 2, C0);
    tr[1].name = "DECAY";
    tr[1].RLAMDA = LAMBDA;
    tr[1].initial = block_values(n, 0.0, L, 1e-3);
    TempDir dir;
    const auto profiles = run_aqueous_profiles(dir.path, tracer_rest_edits(n, tr, DT, DAYS[1], 0.0, DAYS), n);
    ASSERT_EQ(profiles.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      const double t = DAYS[k];
      SCOPED_TRACE("profile at " + std::to_string(t) + " days");
      err[g][k] = l1_error(profiles[k], 0, [&](double x) {
        return C0 / 2.0 * std::erfc((x - L / 2) / (2.0 * std::sqrt(D * t)));
      });
    }
    const auto tables = read_tracer_balances(dir / "TEST.TAB");
    ASSERT_EQ(tables.size(), 1u);
    const std::vector<BalanceRow>& rows = tables[0];
    ASSERT_EQ(rows.size(), 2u);
    // Diffusion between blocks of one cross-section neither makes nor loses tracer.
    EXPECT_NEAR(rows[0].in_place, rows[0].original, 5e-7 * rows[0].original);
    EXPECT_LE(std::abs(rows[0].percent_error), 1e-10 * rows[0].original);
    // Each block of DECAY holds A0 = TRORIG / n. The first step takes LAMBDA DT A0 = 2 A0 off: the
    // amount would be -A0 and the clamp leaves 1e-8, adding A0 + 1e-8. Every later step would take
    // 1e-8 down to -1e-8 and the clamp adds 2e-8 back. Nothing else moves (no flow, no diffusivity),
    // so the error printed (the bare amount, nothing injected) is what the clamp added.
    const BalanceRow& decay = rows[1];
    const double steps = DAYS[1] / DT;
    EXPECT_NEAR(decay.in_place, n * 1e-8, 1e-6 * n * 1e-8);
    const double clamped = decay.original + n * (1e-8 + (steps - 1.0) * 2e-8);
    EXPECT_NEAR(decay.percent_error, clamped, 5e-3 * clamped);
    EXPECT_LE(decay.produced, 1e-6 * n * 1e-8);  // rounding of a balance of equal pressures
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("profile " + std::to_string(k + 1));
    EXPECT_LT(err[1][k], err[0][k]);
    EXPECT_LT(err[2][k], err[1][k]);
    EXPECT_LT(err[2][k], 1e-3 * C0);
  }
}

struct Moments {
  double mean = 0, variance = 0;
};

/// First moment and variance in time of an effluent concentration column (fixed steps: equal weights).
Moments effluent_moments(const std::vector<std::vector<double>>& rows, std::size_t col) {
  double m0 = 0, m1 = 0, m2 = 0;
  for (const auto& r : rows) {
    m0 += r[col];
    m1 += r[col] * r[0];
  }
  const double mean = m1 / m0;
  for (const auto& r : rows) m2 += r[col] * (r[0] - mean) * (r[0] - mean);
  return {mean, m2 / m0};
}

TEST(RunTracers, EffluentMomentsOfConservativePartitioningAndAdsorbingTracers) {
  constexpr int n = 100;
  constexpr double DT = 2.0, TM = 800.0, C0 = 100.0, K = 0.5, A1 = 0.5;
  const double dx = L / n, c = V_WATER * DT / dx;
  const double DAYS[2] = {100.0, 200.0};
  std::vector<LineTracer> tr(5);
  const char* NAMES[5] = {"CONS", "PARTDPM", "PARTPPM", "ADSORB", "FEED"};
  for (int k = 0; k < 5; ++k) {
    tr[k].name = NAMES[k];
    if (k < 4) tr[k].initial = block_values(n, 200.0, 400.0, C0);
  }
  tr[1].IUNIT = 2;
  tr[1].RKT = K;
  tr[2].RKT = K;
  tr[3].A1ADT = A1;
  tr[4].injected = 10.0;
  tr[4].RLAMDA = 0.001;
  TempDir dir;
  const RunResult r = run_waterflood(dir.path, tracer_line_edits(n, tr, DT, TM, -1.0, DAYS));
  ASSERT_EQ(r.exit_code, 0) << r.console;

  const auto rows = read_history_table(dir / "TEST.HIS", " PRODUCED TRACER CONCENTRATION IN PHASE 1");
  ASSERT_EQ(rows.size(), std::size_t(TM / DT));
  Moments m[4];
  for (int k = 0; k < 4; ++k) m[k] = effluent_moments(rows, 2 + std::size_t(k));

  // The slug's blocks are 21..40: on average 70.5 blocks from the outlet, spread over 20 blocks.
  const double blocks = (L - 300.0) / dx + 0.5, width = 200.0 / dx;
  const double mean = blocks * dx / V_WATER;
  const double variance = (blocks * (1.0 - c) + (width * width - 1.0) / 12.0) * dx * dx / (V_WATER * V_WATER);
  EXPECT_NEAR(m[0].mean, mean, 0.005 * mean);
  EXPECT_NEAR(m[0].variance, variance, 0.03 * variance);

  // The partitioning ratios: by volume (DPM per litre) 1 + K So / Sw; by mass (ppm)
  // 1 + K rho_o So / (rho_w Sw), the densities as the run's property profile shows them.
  const auto dens = read_profile_tables(dir / "TEST.PRF", "PHASE MASS AND MOLAR DENSITIES");
  ASSERT_FALSE(dens.empty());
  double rho_w = 0, rho_o = 0;
  for (const CompositionRow& b : dens[0]) {
    rho_w += b.z[0] / n;
    rho_o += b.z[1] / n;
  }
  EXPECT_NEAR(rho_w, RHO_WATER, 1e-3 * RHO_WATER);
  const double R[4] = {1.0, 1.0 + K * SO_FLOOD / SW_FLOOD, 1.0 + K * rho_o * SO_FLOOD / (rho_w * SW_FLOOD),
                       1.0 + A1};
  const double tol[4] = {0.0, 0.01, 0.01, 0.02};
  for (int k = 1; k < 4; ++k) {
    SCOPED_TRACE(NAMES[k]);
    EXPECT_NEAR(m[k].mean / m[0].mean, R[k], tol[k] * R[k]);
  }

  // Every slug has left by the end; the balance closes for all five.
  const std::vector<BalanceRow> bal = expect_closed_tracer_balance(dir.path, tr, 1e-9);
  ASSERT_EQ(bal.size(), 5u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(NAMES[k]);
    EXPECT_GT(bal[k].original, 0.0);
    EXPECT_LT(bal[k].in_place, 1e-4 * bal[k].original);
  }
  EXPECT_GT(bal[4].injected, 0.0);
}

// The process decks on a 2 x 2 x 1 grid with one producer drawing the block pressures below the
// bubble point: salinity tracers, a polymer tracer that adsorbs irreversibly, a surfactant tracer
// that decays and adsorbs, dispersion; the second deck with the polymer option on. Both run to their
// end and their tracer balances close at both table times; nothing is injected, so the error printed
// is the bare amount. With the polymer on, its tracer sees EPRPLY = 0.001 of the pore space and moves
// a thousand times faster than the water, past what one explicit step can carry: those steps go in
// substeps (the console counts them), the amount clamp never acts and its balance closes as well.
TEST(RunTracers, ProcessDecksRunToTheirEndWithClosedTracerBalances) {
  for (const char* deck : {"tracers", "polymer"}) {
    SCOPED_TRACE(deck);
    const bool polymer = std::string(deck) == "polymer";
    TempDir dir;
    copy_deck(deck, dir.path);
    const RunResult r = run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find(" *** END OF SIMULATION 1 ***"), std::string::npos) << r.console;
    EXPECT_EQ(r.console.find(" TRACER-SUBSTEPPED STEPS  = ") != std::string::npos, polymer) << r.console;
    const auto tables = read_tracer_balances(dir / "TEST.TAB");
    ASSERT_EQ(tables.size(), 2u);  // at 10 and 20.5 days
    for (std::size_t t = 0; t < 2; ++t) {
      const std::vector<BalanceRow>& rows = tables[t];
      ASSERT_EQ(rows.size(), 4u);
      for (std::size_t k = 0; k < 4; ++k) {
        const BalanceRow& b = rows[k];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.injected, 0.0);
        EXPECT_GT(b.original, 0.0);
        EXPECT_GT(b.produced, 0.0);
        if (t == 1) {
          EXPECT_GE(b.produced, tables[0][k].produced);
        }
        const double residual = b.in_place - b.original + b.produced;
        const double rounding = 5e-7 * (b.in_place + b.original + b.produced);
        EXPECT_LE(std::abs(b.percent_error), 1e-10 * b.original);
        if (k == 3)  // the surfactant decays: the printed columns miss what decayed
          EXPECT_LT(residual, -rounding);
        else
          EXPECT_LE(std::abs(residual), rounding);
      }
    }
  }
}

}  // namespace
}  // namespace mrx
