// Whole runs of one-dimensional consolidation: a column of 2 x 2 x NZ cells (grid type 31, which needs
// two cells at least in x and y) filled with one liquid phase, rollers on the four sides, the base fixed and
// sealed, a step load on the top face and the top layer drained by a producer held at the hydrostatic
// pressure. The excess pore pressure over hydrostatic starts uniform at the undrained response to the load
// and decays as the series solution of the consolidation equation; the top settles by the mean degree of
// consolidation times the final settlement.
//
// The deck is the one-dimensional waterflood deck turned on its end: the dead oil of n-C6 and n-C10
// (constant viscosity 2 cp) with water at saturation 1e-4, below its connate 0.2, so that the water
// stays immobile and the oil keeps its end-point relative permeability 0.9; 0.5 x 0.5 ft cells,
// permeability 0.01 md in every direction; the producer completed in the four top cells, each a
// completion-table row with a productivity index a million times the vertical transmissibility, so
// that the top layer's centre is the drained boundary. The consolidation coefficient is
//   c_v = 0.006328 k kro / (mu S),  S = alpha^2 / (lambda + 2G) + 1/M + phi c_f,
// the storage of a laterally confined cell: the uniaxial pore compressibility times the porosity
// (what the run gives the flow as CF) and the pore fluid's compressibility c_f from an independent
// Peng-Robinson evaluation. With z from the drained cell's centre and H from there to the base,
//   p_e(z, t) / p_e0 = sum 4 / ((2m+1) pi) sin((2m+1) pi z / 2H) exp(-(2m+1)^2 pi^2 T / 4),
//   U(T) = 1 - sum 8 / ((2m+1)^2 pi^2) exp(-(2m+1)^2 pi^2 T / 4),  T = c_v t / H^2.
// The loading efficiency p_e0 / load is (alpha / (lambda + 2G)) / S (an undrained confined cell).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "geomech/poroe_fixture.hpp"
#include "phase/pr_reference.hpp"
#include "runs/result_reader.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using namespace test;

// The column and its rock.
constexpr double H = 10.0;                // drained cell centre to base [ft]
constexpr double PHI = 0.2, K_MD = 0.01;  // porosity, permeability [md]
constexpr double MU = 2.0, KRO = 0.9;     // oil viscosity [cp], oil end point
constexpr double SW = 1e-4, CW = 3.0e-6;  // water saturation (the reader's floor for 0), its compressibility
constexpr double E = 2.0e4, NU = 0.25;    // Young's modulus [psi], Poisson's ratio
constexpr double ALPHA = 1.0, INV_M = 2.0e-6;  // Biot coefficient, 1/M [1/psi]
constexpr double LAMBDA = NU * E / ((1.0 + NU) * (1.0 - 2.0 * NU)), SHEAR = E / (2.0 * (1.0 + NU));
constexpr double M_CONF = LAMBDA + 2.0 * SHEAR;                  // confined (oedometric) modulus [psi]
constexpr double ROCK_STORAGE = ALPHA * ALPHA / M_CONF + INV_M;  // [1/psi]
constexpr double LOAD = 20.0;                                    // step load on the top face [psi]
constexpr double P_TOP = 3500.0;  // drained pressure at the top cell's centre, also PF [psia]
constexpr double GRAVITY = 0.0069444444961845875;  // psi per ft per lbm/ft3, as the program holds it

/// The deck's oil, half n-C6 and half n-C10 with the deck's critical data, at 160 F (620 R, the
/// program's Rankine offset).
struct Oil {
  PrFluidK pr{{Comp{913.68, 438.7, 0.300, 86.177}, Comp{1111.86, 306.0, 0.490, 142.285}},
              {{0.0, 0.0045}, {0.0045, 0.0}},
              620.0};
  static constexpr double MW = 0.5 * 86.177 + 0.5 * 142.285;
  /// Molar volume [ft3/lb-mole].
  double volume(double p) const {
    double Z = 0;
    pr.ln_phi({0.5, 0.5}, p, &Z);
    return Z * R_PSIA * pr.T / p;
  }
  double mass_density(double p) const { return MW / volume(p); }
  double compressibility(double p) const { return -(volume(p + 1.0) - volume(p - 1.0)) / (2.0 * volume(p)); }
};

/// The physical constants of the case that the run should reproduce.
struct Consolidation {
  double storage, cv, pe0;  // [1/psi], [ft2/day], [psi]
  explicit Consolidation(const Oil& oil) {
    // The fluid's share at the mid-range excess: the porosity there and the pore fluid's compressibility.
    const double pe_guess = LOAD * (ALPHA / M_CONF) / (ROCK_STORAGE + PHI * oil.compressibility(P_TOP));
    const double p_mid = P_TOP + 0.5 * pe_guess;
    const double phi_mid = PHI + ROCK_STORAGE * (p_mid - P_TOP);
    const double cf = (1.0 - SW) * oil.compressibility(p_mid) + SW * CW;
    storage = ROCK_STORAGE + phi_mid * cf;
    cv = 0.006328 * K_MD * KRO / (MU * storage);
    pe0 = LOAD * (ALPHA / M_CONF) / storage;
  }
  double time_factor(double days) const { return cv * days / (H * H); }
};

/// Excess pressure over its initial value at height z above the drained centre, time factor T.
double series_excess(double z, double T) {
  double s = 0;
  for (int m = 0; m < 400; ++m) {
    const double a = (2 * m + 1) * std::numbers::pi / 2.0;
    s += 2.0 / a * std::sin(a * z / H) * std::exp(-a * a * T);
  }
  return s;
}

/// Mean degree of consolidation at time factor T.
double degree_of_consolidation(double T) {
  double s = 0;
  for (int m = 0; m < 400; ++m) {
    const double a = (2 * m + 1) * std::numbers::pi / 2.0;
    s += 2.0 / (a * a) * std::exp(-a * a * T);
  }
  return 1.0 - s;
}

/// Hydrostatic pressures at the NZ layer centres, dz apart, from P_TOP at the top centre, with the mass
/// density averaged over each pair of layers.
std::vector<double> hydrostatic(const Oil& oil, int nz, double dz) {
  std::vector<double> p(std::size_t(nz), P_TOP);
  for (int k = 1; k < nz; ++k) {
    double next = p[k - 1];
    for (int it = 0; it < 20; ++it)
      next = p[k - 1] + 0.5 * (oil.mass_density(p[k - 1]) + oil.mass_density(next)) * GRAVITY * dz;
    p[std::size_t(k)] = next;
  }
  return p;
}

std::string num(double x) {
  char s[40];
  std::snprintf(s, sizeof s, "%.12g", x);
  return s;
}

/// The poroelastic section: faces -Y, +Y, -Z (top), +Z (base), -X, +X; on each the x, y, z types
/// (1 displacement, 2 traction): normal displacement 0 on the sides and the base, the base fixed in
/// every direction, the sides free to slide in z, the load in z on the top face.
std::string poroelastic_section() {
  std::string s = "CC   POROEON: 1 = POROELASTIC GEOMECHANICS\nCC\n     1\n";
  s += group("0") + group("0") + group("1") + group("1") + group("500 50 1.0E-12 1.0E-12");
  s += group("1 1 2  1 1 2  1 1 2  1 1 1  1 1 2  1 1 2");
  for (int f = 1; f <= 6; ++f)
    for (int d = 1; d <= 3; ++d) s += group("0") + group(f == 3 && d == 3 ? num(LOAD) : "0.0");
  s += group("0") + group(num(E)) + group("0") + group(num(NU)) + group("0") + group(num(ALPHA));
  s += group("0") + group(num(INV_M)) + group("0") + group("2.65");
  s += group("0") + group("0.0 0.0 0.0 5000.0") + group("0.0 0.0 0.0");
  return s;
}

/// The column deck on nz cells to `days`, in `steps` equal steps, the initial pressures given.
Edits column_edits(int nz, double dz, double days, int steps, const std::vector<double>& p0) {
  const std::string NZ = std::to_string(nz), T = num(days), DT = num(days / steps);
  std::string pres;
  for (double p : p0) pres += " " + num(p) + " " + num(p) + " " + num(p) + " " + num(p) + "\n";
  return {
      {"\n    100    1    1    3    2    0    2", "\n      2    2 " + NZ + "    3    2    0    1"},
      {"\n      7      10", "\n    " + std::to_string(4 * nz + 1) + "      10"},
      {"   200.0  1  1  0  0  0  0  1\n", "   " + T + "  1  0  0  0  0  0  0\n"},
      {"   2\nCC\nCC   TPF MPFSAT MPFOMFR MPFPMFR MPFPROP\nCC\n   100.0  1  0  0  0\n   200.0  1  0  0  0\n",
       "   0\n"},
      {"    12     0\n", "    31     0\n"},
      {"\n   100     1     1\n", "\n     2     2 " + NZ + "\n"},
      {"(0 = PEACEMAN)\nCC\n     2     0\n", "(0 = PEACEMAN)\nCC\n     1     0\n"},
      {"  0.25  0.25\n", "  0.25\n"},
      {"     1     1     3     1     1\n   100     1     3     1     1\n",
       "     1     1     4     1     1\nCC\nCC   NWCOMPL\nCC\n     4\nCC\nCC   IWC JWC KWC PIMULT\nCC\n"
       "     1     1     1   100.0\n     2     1     1   100.0\n     1     2     1   100.0\n     2     2     "
       "1   100.0\n"},
      {"CC   DX(FT)\nCC\n   10.0\n", "CC   DX(FT)\nCC\n   0.5\n"},
      {"CC   DY(FT)\nCC\n   10.0\n", "CC   DY(FT)\nCC\n   0.5\n"},
      {"CC   DZ(FT)\nCC\n   10.0\n", "CC   DZ(FT)\nCC\n   " + num(dz) + "\n"},
      {"     2\nCC\nCC   PERMX(MD) OF THE ONE LAYER\nCC\n 1000.0\n",
       "     0\nCC\nCC   PERMX(MD)\nCC\n " + num(K_MD) + "\n"},
      {"CC   PERMZ/PERMX\nCC\n    0.1\n", "CC   PERMZ/PERMX\nCC\n    1.0\n"},
      {"CC\n   14.7\nCC\nCC   CW", "CC\n   " + num(P_TOP) + "\nCC\nCC   CW"},
      {"NO STORE FILE\nCC\n     1     0\n", "NO STORE FILE\nCC\n     1     1\n"},
      {"CC   MDT: 1 = AUTOMATIC TIME STEPS\nCC\n     1\n", "CC   MDT: 0 = THE SEGMENT'S STEP\nCC\n     0\n"},
      {"OMEGA\nCC\n     1     1     1    1.0\n", "OMEGA\nCC\n     2     1     1    1.0\n"},
      {"   0\nCC\nCC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n",
       "   1\nCC\nCC   INITIAL PRESSURE (PSIA)\nCC\n" + pres},
      {"CC   INITIAL WATER SATURATION\nCC\n   0.20\n", "CC   INITIAL WATER SATURATION\nCC\n   0.0\n"},
      {"CC   POROEON: 0 = NO POROELASTIC GEOMECHANICS\nCC\n     0\n", poroelastic_section()},
      {"  200.0    0.1    2    0.0    0.0\n", "  " + T + "    " + DT + "    1    0.0    0.0\n"},
      {"    1    1\nCC\nCC   QT(LB-MOLE/D) H2OFRAC NCOMP ISWITCH PBHC(PSIA): WATER, ABOUT\n"
       "CC   40 FT3/D AT 3500 PSIA, A FIFTH OF THE PORE VOLUME IN 100 DAYS\n   140.0    1.0    0    1    "
       "6000.0\n"
       "CC\nCC   WELL NO., TYPE: -2 = PRODUCER AT A BOTTOM-HOLE PRESSURE\nCC\n    2   -2\n",
       "    1   -2\n"},
      {"CC   PBH(PSIA)\nCC\n  3500.0\n", "CC   PBH(PSIA)\nCC\n  " + num(P_TOP) + "\n"},
  };
}

/// What a run of the column leaves in its store file at its end.
struct ColumnState {
  double days = 0;
  std::vector<double> excess;  ///< pressure over hydrostatic, layer by layer from the top [psi]
  double settlement = 0;       ///< downward displacement of the top since the initial equilibrium [in]
};

ColumnState run_column(const Oil& oil, const Consolidation& c, int nz, double days, int steps) {
  const double dz = H / (nz - 0.5);
  const std::vector<double> hyd = hydrostatic(oil, nz, dz);
  std::vector<double> p0 = hyd;
  for (double& p : p0) p += c.pe0;
  TempDir dir;
  const RunResult r = run_waterflood(dir.path, column_edits(nz, dz, days, steps, p0));
  ColumnState s;
  EXPECT_EQ(r.exit_code, 0) << r.console.substr(0, 4000);
  if (r.exit_code != 0) return s;
  const auto records = read_store_records(dir / "TEST.STO");
  auto record = [&](const std::string& label) -> const std::vector<double>& {
    static const std::vector<double> none;
    for (const StoredRecord& rec : records)
      if (rec.label == " " + label) return rec.values;
    ADD_FAILURE() << "no record " << label;
    return none;
  };
  s.days = record("TIME       (DAYS)              (PV)").at(0);
  // Blocks y fastest, then z, then x. The four columns of a layer keep one pressure: nothing drives
  // flow across the column.
  const auto& pres = record("PRESSURES");
  if (pres.size() != std::size_t(4 * nz)) {
    ADD_FAILURE() << pres.size() << " pressures";
    return s;
  }
  for (int k = 1; k <= nz; ++k) {
    const double p = pres[std::size_t(2 * (k - 1))];
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        EXPECT_NEAR(pres[std::size_t(j + 2 * (k - 1) + 2 * nz * (i - 1) - 1)], p, 1e-9 * p);
    s.excess.push_back(p - hyd[std::size_t(k - 1)]);
  }
  // Node 1 is the top corner (1, 1, 1); the three components of a node follow one another.
  const auto& disp = record("DISPLACEMENT");
  const auto& disp0 = record("INITIAL DISPLACEMENT");
  EXPECT_EQ(disp.size(), std::size_t(27 * (nz + 1)));
  if (disp.size() >= 3 && disp0.size() >= 3) s.settlement = disp[2] - disp0[2];
  return s;
}

TEST(RunTerzaghi, ExcessPressureAndSettlementFollowTheSeriesAndConvergeAsTheColumnIsRefined) {
  const Oil oil;
  const Consolidation c(oil);
  // About a quarter of the consolidation time: the excess at the base has begun to fall.
  const double days = 40.0;
  const double T = c.time_factor(days);
  ASSERT_GT(T, 0.15);
  ASSERT_LT(T, 0.4);
  const double U = degree_of_consolidation(T);

  std::vector<double> p_error, s_error;
  for (int nz : {10, 20, 40}) {
    SCOPED_TRACE("NZ = " + std::to_string(nz));
    // Steps shrinking as the cells squared, so that the step's error falls with the cells' error.
    const int steps = 40 * (nz / 10) * (nz / 10);
    const ColumnState s = run_column(oil, c, nz, days, steps);
    ASSERT_EQ(s.excess.size(), std::size_t(nz));
    EXPECT_EQ(s.days, days);
    const double dz = H / (nz - 0.5);
    double worst = 0;
    for (int k = 0; k < nz; ++k) {
      const double want = c.pe0 * series_excess(k * dz, T);
      worst = std::max(worst, std::abs(s.excess[std::size_t(k)] - want));
    }
    p_error.push_back(worst / c.pe0);
    // The top settles by the strain of every cell: the drained top cell whole (its upper half lies
    // above the drained centre), the rest by the degree of consolidation.
    const double L = nz * dz;
    const double want_s = ALPHA * c.pe0 * (L - (1.0 - U) * H) / M_CONF * 12.0;
    s_error.push_back(std::abs(s.settlement - want_s) / want_s);
  }
  ASSERT_EQ(p_error.size(), 3u);
  // Second order in the cells and in the steps: each halving of the cells cuts the errors by about
  // four.
  EXPECT_LT(p_error[0], 4e-3);
  EXPECT_LT(p_error[1], p_error[0] / 3.0) << p_error[0] << " " << p_error[1];
  EXPECT_LT(p_error[2], p_error[1] / 3.0) << p_error[1] << " " << p_error[2];
  EXPECT_LT(p_error[2], 2.5e-4);
  EXPECT_LT(s_error[0], 3e-3);
  EXPECT_LT(s_error[1], s_error[0] / 3.0) << s_error[0] << " " << s_error[1];
  EXPECT_LT(s_error[2], s_error[1] / 3.0) << s_error[1] << " " << s_error[2];
}

TEST(RunTerzaghi, FinalSettlementIsTheConfinedStrainOfTheInitialExcess) {
  const Oil oil;
  const Consolidation c(oil);
  // Six consolidation times: U is 1 to within 1e-6.
  const double days = 6.0 * H * H / c.cv;
  ASSERT_LT(1.0 - degree_of_consolidation(c.time_factor(days)), 1e-5);
  const int nz = 10;
  const ColumnState s = run_column(oil, c, nz, days, 100);
  ASSERT_EQ(s.excess.size(), std::size_t(nz));
  // The excess has gone; the column has shortened by alpha pe0 L / (lambda + 2G), whatever the cells.
  // The drained fluid lightens the column by about 1e-4 of the load (its mass, S pe0 L per unit area,
  // some 0.4 lbm/ft2, against the load's 2880 lbf/ft2), which the closed form leaves out.
  for (double pe : s.excess) EXPECT_NEAR(pe, 0.0, 1e-4 * c.pe0);
  const double L = nz * H / (nz - 0.5);
  const double want = ALPHA * c.pe0 * L / M_CONF * 12.0;
  EXPECT_NEAR(s.settlement, want, 3e-4 * want);
}

}  // namespace
}  // namespace mrx
