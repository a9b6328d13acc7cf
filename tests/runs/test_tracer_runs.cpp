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
#include <cstdio>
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

/// The centre of mass [ft] of the first tracer column of a profile.
double slug_centre(const std::vector<CompositionRow>& p) {
  double m0 = 0.0, m1 = 0.0;
  for (const CompositionRow& row : p) {
    m0 += row.z[0];
    m1 += row.z[0] * L * row.position;
  }
  return m1 / m0;
}

/// The slug of C0 between 200 and 400 ft at the start, at x [ft] after t days of the water's velocity
/// and the dispersion coefficient K [ft2/day]: C0 (erf((y - 200) / s) - erf((y - 400) / s)) / 2, y = x
/// - V t, s = 2 sqrt(K t).
double slug_solution(double x, double t, double K, double C0) {
  const double s = 2.0 * std::sqrt(K * t), y = x - V_WATER * t;
  return C0 / 2.0 * (std::erf((y - 200.0) / s) - std::erf((y - 400.0) / s));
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
      EXPECT_NEAR(slug_centre(p), 300.0 + V_WATER * t, 0.005 * V_WATER * t);
      const auto slug = [&](double K) { return [=](double x) { return slug_solution(x, t, K, C0); }; };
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

// A slug of 100 ppm in the water of the line deck, moved at fixed steps of 8 days, twice as far as
// one explicit step can carry (V DT / dx = 2.02): the step goes in the fewest equal substeps that
// each pass at most a block's water, three of c = 0.673, and the profile is the advection solution
// with the numerical dispersion of those substeps, K = V dx (1 - c) / 2. No block goes above the slug
// or below zero, the slug's centre of mass moves at V, and its two edges (half the slug's
// concentration) stand within a block of 200 + V t and 400 + V t ft.
TEST(RunTracers, SlugAtTwiceTheExplicitLimitFollowsItsClosedFormWithoutOvershoot) {
  constexpr int n = 100;
  constexpr double DT = 8.0, C0 = 100.0;  // [day], [ppm]
  const double DAYS[2] = {48.0, 96.0};
  const double dx = L / n, c = V_WATER * (DT / std::ceil(V_WATER * DT / dx)) / dx;
  std::vector<LineTracer> tr(1);
  tr[0].name = "SLUG";
  tr[0].initial = block_values(n, 200.0, 400.0, C0);
  TempDir dir;
  const auto profiles = run_aqueous_profiles(dir.path, tracer_line_edits(n, tr, DT, DAYS[1], -1.0, DAYS), n);
  ASSERT_EQ(profiles.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const double t = DAYS[k];
    SCOPED_TRACE("profile at " + std::to_string(t) + " days");
    const std::vector<CompositionRow>& p = profiles[k];
    for (const CompositionRow& row : p) {
      EXPECT_GE(row.z[0], 0.0);
      EXPECT_LE(row.z[0], C0);
    }
    EXPECT_NEAR(slug_centre(p), 300.0 + V_WATER * t, 0.005 * V_WATER * t);
    // The edges: where the profile crosses C0/2 going up and coming down.
    double rise = -1.0, fall = -1.0;
    for (std::size_t b = 1; b < p.size(); ++b) {
      const double x0 = L * p[b - 1].position, x1 = L * p[b].position, c0 = p[b - 1].z[0], c1 = p[b].z[0];
      const double x = x0 + (C0 / 2 - c0) * (x1 - x0) / (c1 - c0);
      if (c0 < C0 / 2 && c1 >= C0 / 2 && rise < 0.0) rise = x;
      if (c0 >= C0 / 2 && c1 < C0 / 2) fall = x;
    }
    EXPECT_NEAR(rise, 200.0 + V_WATER * t, dx);
    EXPECT_NEAR(fall, 400.0 + V_WATER * t, dx);
    const double K = V_WATER * dx * (1.0 - c) / 2.0;
    const double error = l1_error(p, 0, [&](double x) { return slug_solution(x, t, K, C0); });
    EXPECT_LT(error, 0.01 * C0);
  }
  expect_closed_tracer_balance(dir.path, tr, 1e-9);
}

/// The liquid mass density [lbm/ft3] of a mixture of mole fractions x at P [psia] and T [deg R] by the
/// Peng-Robinson equation of state (Peng and Robinson, Ind. Eng. Chem. Fundam. 15, 1976):
/// a_i = 0.45724 R^2 Tc^2 / Pc alpha_i, alpha_i = (1 + m_i (1 - sqrt(T / Tc)))^2,
/// m_i = 0.37464 + 1.54226 w - 0.26992 w^2, b_i = 0.07780 R Tc / Pc, a = sum x_i x_j sqrt(a_i a_j)
/// (1 - k_ij), b = sum x_i b_i; Z the smallest root above B of
/// Z^3 - (1 - B) Z^2 + (A - 3 B^2 - 2 B) Z - (A B - B^2 - B^3) = 0, A = a P / (R T)^2, B = b P / (R T).
struct PengRobinsonComponent {
  double Pc, Tc, w, M;  ///< [psia], [deg R], acentric factor, [lbm/lb-mole]
};
template <std::size_t N>
double peng_robinson_liquid_density(const PengRobinsonComponent (&c)[N], const double (&k)[N][N],
                                    const double (&x)[N], double P, double T) {
  constexpr double R = 10.7316;  // [psia ft3 / (lb-mole deg R)]
  double a[N], b[N], am = 0.0, bm = 0.0, M = 0.0;
  for (std::size_t i = 0; i < N; ++i) {
    const double m = 0.37464 + 1.54226 * c[i].w - 0.26992 * c[i].w * c[i].w;
    const double alpha = std::pow(1.0 + m * (1.0 - std::sqrt(T / c[i].Tc)), 2);
    a[i] = 0.45724 * R * R * c[i].Tc * c[i].Tc / c[i].Pc * alpha;
    b[i] = 0.07780 * R * c[i].Tc / c[i].Pc;
    bm += x[i] * b[i];
    M += x[i] * c[i].M;
  }
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) am += x[i] * x[j] * std::sqrt(a[i] * a[j]) * (1.0 - k[i][j]);
  const double A = am * P / (R * T * R * T), B = bm * P / (R * T);
  const auto f = [&](double Z) {
    return ((Z - (1.0 - B)) * Z + (A - 3.0 * B * B - 2.0 * B)) * Z - (A * B - B * B - B * B * B);
  };
  // f(B) = -2 B^2 < 0: march up to the first sign change, then bisect.
  double lo = B, hi = B;
  while (f(hi) < 0.0) lo = hi, hi += 1e-3;
  for (int i = 0; i < 100; ++i) (f(0.5 * (lo + hi)) < 0.0 ? lo : hi) = 0.5 * (lo + hi);
  return P * M / (0.5 * (lo + hi) * R * T);
}

/// The records of tests/decks/tracer_waterflood that the closed forms below take: the oil's components
/// (C1, C2, C3, n-C4, n-C6, n-C10), their binary coefficients and composition, the temperature, the
/// initial pressure and saturations, the line, the water and its rate, the tracers.
constexpr PengRobinsonComponent OIL[6] = {{667.0, 343.01, 0.011, 16.043}, {706.6, 549.58, 0.099, 30.070},
                                          {616.1, 665.69, 0.152, 44.097}, {550.6, 765.22, 0.200, 58.123},
                                          {438.7, 913.68, 0.300, 86.177}, {306.0, 1111.86, 0.490, 142.285}};
constexpr double OIL_K[6][6] = {
    {0.0, 0.0025, 0.0083, 0.0149, 0.0286, 0.0543}, {0.0025, 0.0, 0.0017, 0.0052, 0.0144, 0.0344},
    {0.0083, 0.0017, 0.0, 0.0010, 0.0063, 0.0212}, {0.0149, 0.0052, 0.0010, 0.0, 0.0023, 0.0132},
    {0.0286, 0.0144, 0.0063, 0.0023, 0.0, 0.0045}, {0.0543, 0.0344, 0.0212, 0.0132, 0.0045, 0.0}};
constexpr double OIL_X[6] = {0.40, 0.08, 0.06, 0.05, 0.11, 0.30};
constexpr double TEMPERATURE = 160.0 + 459.67, P_INITIAL = 3500.0;  // [deg R], [psia]
constexpr double PORE_VOLUME = 100 * 10.0 * 10.0 * 10.0 * 0.2;      // [ft3]
constexpr double WATER_RATE =
    1000.0 / 3.467;                     // 1000 lb-moles/day at DENSWS 3.467 lb-moles/ft3 (CW 0) [ft3/day]
constexpr double RHO_W = 3.467 * 18.0;  // [lbm/ft3]
constexpr double K_PARTITION = 2.0, LAMBDA = 0.01, C_INJECTED = 100.0;  // by mass, [1/day], [ppm]

// The tracer deck of 100 blocks (water into a volatile oil at Sw 0.8, the oil at its residual, three
// water tracers at 100 ppm) at DTMAX 2, where the water passes a block 3.6 times a step, and with
// mobile oil at Sw 0.5, and with the passive tracer adsorbing linearly (A1ADT a: its adsorbed amount
// a times its amount in the water). Against the closed forms from the deck's records:
// - the passive tracer arrives on average after the water's residence time tau = PV Sw / q_w (1 + a
//   times that when it adsorbs), the partitioning tracer after R tau, R = 1 + K So rho_o / (Sw rho_w),
//   rho_o the oil's density at its initial state (its mass per pore volume does not change: it does
//   not flow), and the decaying tracer leaves at C0 exp(-lambda tau);
// - once the passive and partitioning tracers have reached 99 ppm they stay within 99 to 101 ppm;
// - with mobile oil no produced tracer goes above 101 ppm.
// The arrival is the first moment of the produced concentration, sum over the history records of
// (1 - C / C0) times the record's step (each record holds the mean of its step).
TEST(RunTracers, WaterfloodTracersAtTheirStepLimitStayWithinTheInjectedConcentration) {
  struct Case {
    const char* name;
    Edits edits;
    bool immobile_oil;
    double A1ADT;  ///< the passive tracer's linear adsorption coefficient
    double TM;     ///< [days]
  };
  const Edits longer = {{"  150.0    0.1    2    0.0    0.0\n", "  250.0    0.1    2    0.0    0.0\n"},
                        {"   150.0  1  1  0  0  0  0  1\n", "   250.0  1  1  0  0  0  0  1\n"}};
  Edits adsorbing = longer;
  adsorbing.push_back(
      {"CC   A1ADT A2ADT BADT IADIRV: PER TRACER (NO ADSORPTION)\nCC\n   0.0  0.0  0.0  0\n",
       "CC   A1ADT A2ADT BADT IADIRV: THE PASSIVE TRACER ADSORBS\nCC\n   1.5  0.0  0.0  0\n"});
  const Case cases[] = {
      {"immobile oil at Sw 0.8", {}, true, 0.0, 150.0},
      {"mobile oil at Sw 0.5",
       {{"CC   INITIAL WATER SATURATION: 0.8, THE OIL AT ITS RESIDUAL 0.2\nCC\n   0.80\n",
         "CC   INITIAL WATER SATURATION\nCC\n   0.50\n"}},
       false,
       0.0,
       150.0},
      {"immobile oil, the passive tracer adsorbing", adsorbing, true, 1.5, 250.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    prepare_deck("tracer_waterflood", dir.path, c.edits);
    const RunResult r = run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find(" TRACER-SUBSTEPPED STEPS  = "), std::string::npos) << r.console;
    const auto rows = read_history_table(dir / "TEST.HIS", " PRODUCED TRACER CONCENTRATION IN PHASE 1");
    ASSERT_GT(rows.size(), 50u);
    EXPECT_NEAR(rows.back()[0], c.TM, 1e-6);
    for (const auto& row : rows)
      for (std::size_t k = 2; k < 5; ++k) {
        EXPECT_GE(row[k], 0.0) << "day " << row[0];
        EXPECT_LE(row[k], 1.01 * C_INJECTED) << "day " << row[0];
      }
    std::vector<LineTracer> tracers(3);
    tracers[0].name = "PASSIVE", tracers[1].name = "PARTIT", tracers[2].name = "DECAY";
    tracers[2].RLAMDA = LAMBDA;
    expect_closed_tracer_balance(dir.path, tracers, 1e-9);
    if (!c.immobile_oil) continue;

    double arrival[2] = {0.0, 0.0}, before = 0.0;
    for (const auto& row : rows) {
      for (int k = 0; k < 2; ++k) arrival[k] += (row[0] - before) * (1.0 - row[2 + k] / C_INJECTED);
      before = row[0];
    }
    const double Sw = 0.8, So = 0.2, tau = PORE_VOLUME * Sw / WATER_RATE;
    const double rho_o = peng_robinson_liquid_density(OIL, OIL_K, OIL_X, P_INITIAL, TEMPERATURE);
    const double R = 1.0 + K_PARTITION * So * rho_o / (Sw * RHO_W);
    const double R_passive = 1.0 + c.A1ADT;
    EXPECT_NEAR(arrival[0], R_passive * tau, 0.01 * R_passive * tau);
    EXPECT_NEAR(arrival[1] / tau, R, 0.02 * R);
    const double plateau = C_INJECTED * std::exp(-LAMBDA * tau);
    EXPECT_NEAR(rows.back()[4], plateau, 0.01 * plateau);
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "passive" : "partitioning");
      bool arrived = false;
      for (const auto& row : rows) {
        arrived = arrived || row[2 + k] >= 0.99 * C_INJECTED;
        if (arrived) {
          EXPECT_GE(row[2 + k], 0.99 * C_INJECTED) << "day " << row[0];
        }
      }
      EXPECT_TRUE(arrived);
    }
    // At 50 days no block of the line holds more than what is injected (the profile prints 4 digits).
    const auto profile = read_profile_tables(dir / "TEST.PRF", "TRACER CONC. IN AQUEOUS PHASE");
    ASSERT_EQ(profile.size(), 2u);
    for (const CompositionRow& b : profile[0])
      for (std::size_t k = 0; k < 3; ++k) EXPECT_LE(b.z[k], C_INJECTED + 0.05) << "at " << b.position;
  }
}

// tests/decks/tracer_waterflood with its passive tracer the polymer tracer (no viscosity or
// permeability effect: AP1 = AP2 = AP3 = BRK = 0), which sees the share EPRPLY of the pore space and so
// crosses the line EPRPLY times faster than the water. Whether the blocks carry it in explicit
// substeps (EPRPLY 0.5; 0.01: 360 substeps in a step of 2 days), flush it beyond the bounded substeps
// (1e-4: 36,000 passes a step) or hold a negligible share of it (1e-10, a holdup of 8e-11: 3.6e10
// passes a step, which substeps would take hours to carry), the run ends at 150 days, after 2.7 pore
// volumes of water, with the line at the injected concentration: the polymer in place is EPRPLY times
// the line's water mass PV Sw rho_w times 100 ppm, what was injected and not produced. Once the
// pressures have built up (the first days, when the producer takes less water than goes in and the
// polymer, which holds next to nothing, comes out in less water than it went in with) a produced
// concentration that has reached 99 ppm stays within 99 to 101 ppm.
TEST(RunTracers, APolymerTracerHoldsItsShareOfThePoreSpaceAtAnyEPRPLY) {
  for (const double e : {0.5, 0.01, 1e-4, 1e-10}) {
    SCOPED_TRACE(testing::Message() << "EPRPLY " << e);
    char eprply[64];
    std::snprintf(eprply, sizeof eprply, "   %.1E  0.0  0.0\n", e);
    const Edits edits = {
        {"CC   IFPLYT\nCC\n   0\n",
         "CC   IFPLYT\nCC\n   1\nCC\nCC   NPOLYT\nCC\n   1\nCC\nCC   AP1 AP2 AP3 SSLOPE\nCC\n"
         "   0.0  0.0  0.0  0.0\nCC\nCC   GAMMAC GAMHF POWN\nCC\n   0.0  10.0  1.8\nCC\n"
         "CC   EPRPLY BRK CRK\nCC\n" +
             std::string(eprply)}};
    TempDir dir;
    prepare_deck("tracer_waterflood", dir.path, edits);
    const RunResult r = run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    const auto rows = read_history_table(dir / "TEST.HIS", " PRODUCED TRACER CONCENTRATION IN PHASE 1");
    ASSERT_GT(rows.size(), 50u);
    EXPECT_NEAR(rows.back()[0], 150.0, 1e-6);
    bool arrived = false;
    for (const auto& row : rows) {
      EXPECT_GE(row[2], 0.0) << "day " << row[0];
      if (row[0] < 10.0) continue;
      arrived = arrived || row[2] >= 0.99 * C_INJECTED;
      if (arrived) {
        EXPECT_NEAR(row[2], C_INJECTED, 0.01 * C_INJECTED) << "day " << row[0];
      }
    }
    EXPECT_TRUE(arrived);
    std::vector<LineTracer> tracers(3);
    tracers[0].name = "PASSIVE", tracers[1].name = "PARTIT", tracers[2].name = "DECAY";
    tracers[2].RLAMDA = LAMBDA;
    const std::vector<BalanceRow> bal = expect_closed_tracer_balance(dir.path, tracers, 1e-9);
    ASSERT_EQ(bal.size(), 3u);
    const double held = e * PORE_VOLUME * 0.8 * RHO_W * C_INJECTED * 1e-6;  // [lbm]
    EXPECT_NEAR(bal[0].in_place, held, 0.01 * held);
  }
}

// The process decks on a 2 x 2 x 1 grid with one producer drawing the block pressures below the
// bubble point: salinity tracers, a polymer tracer that adsorbs irreversibly, a surfactant tracer
// that decays and adsorbs, dispersion; the second deck with the polymer option on. Both run to their
// end and their tracer balances close at both table times; nothing is injected, so the error printed
// is the bare amount. With the polymer on, its tracer sees EPRPLY = 0.001 of the pore space and moves
// a thousand times faster than the water, past what one explicit step can carry: those steps go in
// substeps (the console counts them), the amount clamp never acts and its balance closes as well. At
// EPRPLY 1e-12 every block's polymer holdup is negligible: the blocks carry it through in one piece
// a step, and by the first table (10 days) the producer has taken all of it.
TEST(RunTracers, ProcessDecksRunToTheirEndWithClosedTracerBalances) {
  struct Case {
    const char* name;
    const char* deck;
    Edits edits;
    bool substepped;
  };
  const Case cases[] = {
      {"tracers", "tracers", {}, false},
      {"polymer", "polymer", {}, true},
      {"polymer at EPRPLY 1e-12",
       "polymer",
       {{"   0.001  100.0  0.0186\n", "   1.0E-12  100.0  0.0186\n"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    prepare_deck(c.deck, dir.path, c.edits);
    const RunResult r = run_mrx(dir.path);
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find(" *** END OF SIMULATION 1 ***"), std::string::npos) << r.console;
    EXPECT_EQ(r.console.find(" TRACER-SUBSTEPPED STEPS  = ") != std::string::npos, c.substepped) << r.console;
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
        if (k == 2 && !c.substepped && std::string(c.deck) == "polymer") {
          EXPECT_LT(b.in_place, 1e-6 * b.original);
        }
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
