// The PVT laboratory: its report layouts (expected lines from gfortran, tests/phase/pvtlab_oracle.f90),
// the stage lists, the least-squares line, the saturation search and the fit with their stops, the
// expansion with the K-value equation, and the whole report on the example deck's oil against the
// independent Peng-Robinson fluid of tests/phase/pr_reference.hpp with the laboratory's constants.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "phase/lab_fixture.hpp"
#include "phase/phase.hpp"
#include "phase/pvtlab.hpp"
#include "support/deck_start.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using test::Vec;
using Lines = std::vector<std::string>;

Lines split_lines(const std::string& text) {
  Lines out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

/// The incipient vapour of the liquid z at P by successive substitution y_i = z_i phi_i(z)/phi_i(y)
/// from Wilson's estimate; returns sum y (1 at the bubble point, above it below the bubble point).
double incipient_vapour_sum(const test::PrFluidK& f, const Vec& z, double P) {
  const Vec lz = f.ln_phi(z, P);
  const Vec K = test::wilson(f, P);
  Vec y(z.size());
  for (std::size_t i = 0; i < z.size(); ++i) y[i] = z[i] * K[i];
  double sum = 0;
  for (int it = 0; it < 5000; ++it) {
    sum = 0;
    for (double v : y) sum += v;
    Vec yn(y);
    for (double& v : yn) v /= sum;
    const Vec ly = f.ln_phi(yn, P);
    double change = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      const double v = z[i] * std::exp(lz[i] - ly[i]);
      change = std::max(change, std::abs(v - y[i]));
      y[i] = v;
    }
    if (change < 1e-14) break;
  }
  sum = 0;
  for (double v : y) sum += v;
  return sum;
}

/// Bubble-point pressure [atm] of z between lo and hi, by bisection on sum y - 1 (M. L. Michelsen and
/// J. M. Mollerup, Thermodynamic Models: Fundamentals and Computational Aspects, 2007, ch. 12).
double bubble_point(const test::PrFluidK& f, const Vec& z, double lo, double hi) {
  for (int k = 0; k < 40; ++k) {
    const double mid = 0.5 * (lo + hi);
    (incipient_vapour_sum(f, z, mid) > 1.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

/// The lines of a result file in dir after a flush of every unit (none when it was never written).
Lines unit_file(const std::filesystem::path& dir, const std::string& name) {
  flush_all_units();
  if (!std::filesystem::exists(dir / name)) return {};
  return test::read_lines(dir / name);
}

struct Lab : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
  Lines file(const std::string& name) { return unit_file(dir.path, name); }
};

// The values of the oracle's fixture: three components and three stages.
void load_report_fixture(LabStages& st) {
  test::load_lab({{190.5611, 45.3865, 0.011, 16.043, 111.661},
                  {425.1222, 37.466, 0.2, 58.123, 272.661},
                  {617.7, 20.822, 0.49, 142.285, 447.3}},
                 {{0, 0.0149, 0.0543}, {0.0149, 0, 0.0132}, {0.0543, 0.0132, 0}});
  auto& L = FLASHCTL;
  const double fni[] = {6.2274314, 2.1056172, -3.2863949};
  for (int i = 1; i <= 3; ++i) L.FNI(i) = fni[i - 1];
  L.TLABK = 344.2611;
  st.allocate();
  const double P[] = {136.37, 126.37, 116.37}, nph[] = {0, 1, 1}, V[] = {1, 0.05213, 0.10071};
  const double tab[3][12] = {
      {0.5884, 0.5884, 545.63, 545.63, 119.9, 119.9, 66.54, 66.54, 1, 0, 0.99991, 0.5884},
      {0.55893, 0.81334, 552.71, 111.2, 124.9, 181.6, 69.1, 20.2, 0.01577, 97.153, 1.04934, 0.5721},
      {0.52776, 0.82031, 559.6, 101.1, 128.2, 198.9, 71.7, 20.1, 0.03051, 94.5278, 1.10972, 0.5572}};
  const double keos[3][3] = {{1, 1, 1}, {2.27066, 0.30941, 0.01427}, {2.43338, 0.29792, 0.01155}};
  const double keq[3][3] = {{0, 0, 0}, {2.535443, 0.282251, 0.015967}, {2.739419, 0.269187, 0.012941}};
  for (int s = 1; s <= 3; ++s) {
    st.P(s) = P[s - 1];
    st.NPH(s) = nph[s - 1];
    st.V(s) = V[s - 1];
    for (int k = 1; k <= 12; ++k) st.TAB(s, k) = tab[s - 1][k - 1];
    for (int i = 1; i <= 3; ++i) {
      L.KIEOS(s, i) = keos[s - 1][i - 1];
      L.KIEQU(s, i) = keq[s - 1][i - 1];
    }
  }
  L.KIEQA = 0.0070085997;
  L.KIEQB = 0.019353739;
  L.KIEQC = 0.91508968;
  L.KIEQD = -0.0030265660;
}

TEST_F(Lab, ReportLayouts) {
  LabStages st;
  load_report_fixture(st);
  Array<double, 1> z = test::lab_array({0.5, 0.3, 0.2});
  testing::internal::CaptureStdout();
  lab_print_components(z);
  lab_print_expansion(3, st);
  flush_all_units();
  EXPECT_EQ(split_lines(testing::internal::GetCapturedStdout()),
            (Lines{"",
                   "           ***** PVT CALCULATION WITH THE PR EOS *****",
                   "",
                   "",
                   "COMP      Z          TC         PC       OMEGA       FMW        FNi        TB(K)",
                   "",
                   "  1     0.5000   190.5611    45.3865     0.0110    16.0430    6.2274314     111.661",
                   "  2     0.3000   425.1222    37.4660     0.2000    58.1230    2.1056172     272.661",
                   "  3     0.2000   617.7000    20.8220     0.4900   142.2850   -3.2863949     447.300",
                   "   TEMP=  344.3 K",
                   "",
                   "   PRES.    NO.     Z       Z      MW      MW     DENS       DENS",
                   "  (atm)   phase    gas     liq    gas     liq      gas       liq",
                   "                                                      (kg / m3 )",
                   "",
                   "   136.4    1     0.5884  0.5884    66.5    66.5    545.6    545.6",
                   "   126.4    2     0.8133  0.5589    20.2    69.1    111.2    552.7",
                   "   116.4    2     0.8203  0.5278    20.1    71.7    101.1    559.6",
                   "",
                   "",
                   "   PRES.    MOL.GAS    MASS.GAS    RELATIV     LIQUID DROPOUT",
                   "   (atm)    FRAC.      FRAC.       VOLUME      % OF DEW VOL.",
                   "",
                   "   136.4    1.0000      1.0000      0.9999          0.00",
                   "   126.4    0.0521      0.0158      1.0493         97.15",
                   "   116.4    0.1007      0.0305      1.1097         94.53"}));

  // Unit 11: the binary coefficients at the first evaluation only, then the K-value tables.
  auto& L = FLASHCTL;
  Array<double, 1> xn = test::lab_vector_of_ncm(), S = test::lab_vector_of_ncm();
  Array<double, 2> aij;
  aij.allocate(3, 3);
  double a, b, c1, c2;
  L.NCUBEOS = 1;
  BINARY_KIJ(z, xn, aij, S, a, b, c1, c2);
  L.NCUBEOS = 2;
  BINARY_KIJ(z, xn, aij, S, a, b, c1, c2);
  lab_print_k_tables(3, st.P);
  EXPECT_EQ(file("fort.11"), (Lines{"               ***** BINARY Kij *****",
                                    "",
                                    "      0.00000 0.01490 0.05430",
                                    "      0.01490 0.00000 0.01320",
                                    "      0.05430 0.01320 0.00000",
                                    "",
                                    "           ***** Ki-VALUES FROM THE PR EOS *****",
                                    "",
                                    "                    PRESSURE (ATM)",
                                    "",
                                    " COMP.    136.37    126.37    116.37",
                                    "   1     1.00000   2.27066   2.43338",
                                    "   2     1.00000   0.30941   0.29792",
                                    "   3     1.00000   0.01427   0.01155",
                                    "",
                                    "           ***** Ki-VALUES FROM THE Ki-EQU. *****",
                                    "",
                                    "             Ln(KiP) = (a + bP) + (c + dP) * Fni",
                                    "",
                                    "         where Fni = Ln(Pci)[1/TBi-1/T]/[1/TBi-1/Tci]",
                                    "",
                                    "               a = 0.70085997E-02  b = 0.19353739E-01",
                                    "",
                                    "               c = 0.91508968      d = -.30265660E-02",
                                    "",
                                    "                    PRESSURE (ATM)",
                                    "",
                                    " COMP.    136.37    126.37    116.37",
                                    "   1     0.00000   2.53544   2.73942",
                                    "   2     0.00000   0.28225   0.26919",
                                    "   3     0.00000   0.01597   0.01294"}));

  // "TEST.MES" (unit 17): the saturation-point block of each kind.
  lab_print_saturation(136.3739, 121.98, 1);
  lab_print_saturation(136.3739, 121.98, 0);
  lab_print_saturation(136.3739, 121.98, -1);
  const Lines values = {"", "            PRESSURE =   136.3739 ATM =   138.1809 BAR", "",
                        "            VOLUME   =     0.1220 M3/KMOL", ""};
  Lines expect = {"", "", "          ***** SATURATION POINT PROPERTIES *****", ""};
  expect.insert(expect.end(), values.begin(), values.end());
  for (const char* l : {"", "", "          ***** BUBBLE POINT PROPERTIES *****", ""}) expect.push_back(l);
  expect.insert(expect.end(), values.begin(), values.end());
  expect.insert(expect.end(), values.begin(), values.end());
  EXPECT_EQ(file("fort.17"), expect);
}

TEST_F(Lab, StagesBelowTheSaturationPressure) {
  test::load_lab(test::example_oil(), test::example_kij());
  struct Case {
    double psat, step;
  };
  const Case cases[] = {{150.0, 10.0},
                        {100.0, 10.0},
                        {99.99, 5.0},
                        {50.0, 5.0},
                        {49.9, 2.5},
                        {30.0, 2.5},
                        {25.0, 2.5},
                        {24.9, 1.0},
                        {10.0, 1.0},
                        {9.9, 0.5},
                        {5.0, 0.5},
                        {3.0, 0.15000000596046448},
                        {1.2000000476837158, 0.15000000596046448},
                        {1.19, 0.10000000149011612},
                        {1.1, 0.10000000149011612},
                        {1.0, 0.10000000149011612}};
  Array<double, 1> P;
  P.allocate(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.psat);
    lab_saturation_stages(c.psat, P);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(P(k), c.psat - (k - 1) * c.step);
  }
  lab_saturation_stages(30.0, P);
  EXPECT_EQ(P(6), 17.5);
  testing::internal::CaptureStdout();
  EXPECT_THROW(lab_saturation_stages(0.9, P), RunStopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " SATURATION PRESSURE IS TOO LOW \n");  // on the console too
  EXPECT_EQ(file("fort.11"), Lines{" SATURATION PRESSURE IS TOO LOW "});
}

TEST_F(Lab, LeastSquaresLineThroughExactLines) {
  Array<double, 1> x, y;
  x.allocate(4);
  y.allocate(4);
  const double xs[] = {-3.2863949, 0.0775157, 2.1056172, 6.2274314};
  for (int k = 1; k <= 4; ++k) {
    x(k) = xs[k - 1];
    y(k) = 0.75 - 0.125 * x(k);
  }
  double A = 0, B = 0;
  LSQ_LINE(y, x, A, B, 4);
  EXPECT_NEAR(A, 0.75, 1e-14);
  EXPECT_NEAR(B, -0.125, 1e-14);
  LSQ_LINE(y, x, A, B, 2);  // two points: the line through them
  EXPECT_NEAR(A, 0.75, 1e-14);
  EXPECT_NEAR(B, -0.125, 1e-14);
}

TEST_F(Lab, SaturationPointOfTheExampleOilIsItsBubblePoint) {
  test::load_lab(test::example_oil(), test::example_kij());
  const test::PrFluidK ref = test::lab_reference(test::example_oil(), test::example_kij(), test::T160F_K);
  const double pb = bubble_point(ref, test::EXAMPLE_FEED, 120.0, 160.0);
  Array<double, 1> z = test::lab_array(test::EXAMPLE_FEED);
  // The bracket of the first stage list of a block at 3500 psia: 125.4 atm two-phase, 163.0 one-phase.
  double plow = 125.4, phigh = 163.0, psat = 0, vsat = 0;
  int kind = 5;
  PVT_SATPOINT(z, test::T160F_K, plow, phigh, psat, vsat, kind);
  EXPECT_NEAR(psat, pb, 0.1);
  EXPECT_LE(phigh - plow, 0.05);
  EXPECT_LT(plow, pb + 1e-3);
  EXPECT_GT(phigh, pb - 1e-3);
  EXPECT_EQ(psat, 0.5 * (plow + phigh));
  EXPECT_EQ(kind, 0);
  // The saturation volume: the molar volume of the split at the two-phase bound.
  Array<double, 1> x = test::lab_vector_of_ncm(), y = test::lab_vector_of_ncm(), props;
  props.allocate(LAB_PROPS);
  double V = 0;
  int iph = 0;
  PTFLASH(z, test::T160F_K, plow, x, y, V, iph, props);
  EXPECT_EQ(iph, 1);
  EXPECT_DOUBLE_EQ(vsat, V * props(6) + (1 - V) * props(5));
  EXPECT_EQ(FLASHCTL.VSATLAB, vsat);
  const Lines mes = file("fort.17");
  ASSERT_EQ(mes.size(), 9u);
  EXPECT_EQ(mes[2], "          ***** BUBBLE POINT PROPERTIES *****");

  // No stop within 50 flashes (both tolerances made unreachable): the run ends.
  CONSTANTS.P05B = -1.0;
  CONSTANTS.C5EM5 = -1.0;
  plow = 125.4;
  phigh = 163.0;
  testing::internal::CaptureStdout();
  EXPECT_THROW(PVT_SATPOINT(z, test::T160F_K, plow, phigh, psat, vsat, kind), RunStopped);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(
      console.ends_with(" SATURATION POINT IS NOT FOUND , Ki-OPTION \n CAN NOT BE USED IN THIS CASE\n\n"))
      << console;
  const Lines end = file("fort.17");
  EXPECT_EQ(Lines(end.end() - 3, end.end()),
            (Lines{" SATURATION POINT IS NOT FOUND , Ki-OPTION ", " CAN NOT BE USED IN THIS CASE", ""}));
}

TEST_F(Lab, FitNeedsTwoTwoPhaseStagesAndDistinctFactors) {
  struct Case {
    const char* name;
    Vec P;
    bool equal_fni;
    const char* reason;
  };
  const Case cases[] = {
      {"no two-phase stage",
       {200, 190, 180, 170, 160, 150},
       false,
       " LESS THAN TWO TWO-PHASE STAGES BELOW SATURATION , Ki-OPTION "},
      {"one two-phase stage",
       {200, 190, 180, 170, 160, 120},
       false,
       " LESS THAN TWO TWO-PHASE STAGES BELOW SATURATION , Ki-OPTION "},
      {"equal factors",
       {130, 120, 110, 100, 90, 80},
       true,
       " THE FNi OF ALL COMPONENTS ARE EQUAL , Ki-OPTION "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::fresh_process();
    std::filesystem::remove(dir / "fort.17");
    test::load_lab(test::example_oil(), test::example_kij());
    auto& L = FLASHCTL;
    for (int i = 1; i <= 6; ++i) L.FNI(i) = c.equal_fni ? 1.5 : 7.0 - i;
    L.KIFIT = 1;
    LabStages st;
    st.allocate();
    for (int s = 1; s <= 6; ++s) st.P(s) = c.P[s - 1];
    Array<double, 1> z = test::lab_array(test::EXAMPLE_FEED);
    EXPECT_THROW(PVT_KI_TABLES(z, test::T160F_K, 6, st), RunStopped);
    EXPECT_EQ(file("fort.17"), (Lines{c.reason, " CAN NOT BE USED IN THIS CASE", ""}));
    EXPECT_EQ(L.KIEQA, 0.0);  // nothing fitted
  }
}

TEST_F(Lab, ExpansionWithTheKValueEquation) {
  test::load_lab(test::example_oil(), test::example_kij());
  auto& L = FLASHCTL;
  const double fni[] = {6.2274314, 4.5450707, 3.2776246, 2.1056172, 0.0775157, -3.2863949};
  for (int i = 1; i <= 6; ++i) L.FNI(i) = fni[i - 1];
  L.VSATLAB = 120.0;
  Array<double, 1> z = test::lab_array(test::EXAMPLE_FEED);
  LabStages st;
  st.allocate();
  const double T = test::T160F_K;

  // ln(K P) = 0: K = 1/P. At 0.5 atm K = 2 (sum z/K < 1: vapour), at 1 atm K = 1 (neither sum below 1:
  // the last one-phase label stays), at 2 atm K = 0.5 (sum z K < 1: liquid), then 1 atm again.
  const double P[] = {0.5, 1.0, 2.0, 1.0};
  for (int s = 1; s <= 4; ++s) st.P(s) = P[s - 1];
  PVT_CME_STEP(z, T, 4, st);
  const double vapour[] = {1, 1, 0, 0};
  for (int s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(st.NPH(s), 0.0);
    EXPECT_EQ(st.V(s), vapour[s - 1]);
    EXPECT_EQ(st.TAB(s, 9), vapour[s - 1]);  // mass fraction of gas: 0 for a liquid
    EXPECT_EQ(st.TAB(s, 1), st.TAB(s, 2));
    EXPECT_EQ(st.TAB(s, 10), vapour[s - 1] == 1.0 ? 0.0 : 100.0 * st.TAB(s, 5) / 120.0);
    EXPECT_EQ(st.TAB(s, 11), st.TAB(s, 5) / 120.0);
    EXPECT_EQ(L.KIEQU(s, 3), 1.0 / P[s - 1]);
  }
  EXPECT_GT(st.TAB(1, 1), 0.9);  // the vapour root at 0.5 atm
  EXPECT_LT(st.TAB(3, 1), 0.1);  // the liquid root at 2 atm

  // A first one-phase stage with neither sum below 1 is liquid.
  st.P(1) = 1.0;
  PVT_CME_STEP(z, T, 1, st);
  EXPECT_EQ(st.V(1), 0.0);
  EXPECT_LT(st.TAB(1, 1), 0.1);

  // Two phases: ln(K P) = 0.5 FNI - 1 + ln P at every pressure (a = -1 + ln P, c = 0.5).
  const double p2 = 50.0;
  L.KIEQA = -1.0 + std::log(p2);
  L.KIEQC = 0.5;
  st.P(1) = p2;
  PVT_CME_STEP(z, T, 1, st);
  Vec K, zv = test::EXAMPLE_FEED;
  for (double f : fni) K.push_back(std::exp(-1.0 + 0.5 * f));
  double lo = 0, hi = 1;
  auto rr = [&](double V) {
    double s = 0;
    for (int i = 0; i < 6; ++i) s += zv[i] * (K[i] - 1) / (1 + V * (K[i] - 1));
    return s;
  };
  for (int k = 0; k < 200; ++k) (rr(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  const double V = 0.5 * (lo + hi);
  EXPECT_EQ(st.NPH(1), 1.0);
  EXPECT_NEAR(st.V(1), V, 1e-8);
  double ml = 0, mv = 0;
  for (int i = 1; i <= 6; ++i) {
    const double xi = zv[i - 1] / (1 + V * (K[i - 1] - 1));
    EXPECT_NEAR(st.x(1, i), xi, 1e-8);
    EXPECT_NEAR(st.y(1, i), K[i - 1] * xi, 1e-8);
    ml += st.x(1, i) * L.MWLAB(i);
    mv += st.y(1, i) * L.MWLAB(i);
  }
  EXPECT_DOUBLE_EQ(st.TAB(1, 7), ml);
  EXPECT_DOUBLE_EQ(st.TAB(1, 8), mv);
  EXPECT_DOUBLE_EQ(st.TAB(1, 9), mv * st.V(1) / ((1 - st.V(1)) * ml + mv * st.V(1)));
  EXPECT_LT(st.TAB(1, 1), st.TAB(1, 2));  // liquid root below vapour root
  EXPECT_DOUBLE_EQ(st.TAB(1, 12), st.TAB(1, 1) * (1 - st.V(1)) + st.TAB(1, 2) * st.V(1));
}

struct LabDeck : test::DeckTest {
  Lines file(const std::string& name) { return unit_file(dir.path, name); }
};

/// The numbers of a report line, blank separated.
Vec numbers(const std::string& line) {
  std::istringstream in(line);
  Vec v;
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

/// The index of the first line equal to `text`, or the size when there is none.
std::size_t find_line(const Lines& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i] == text) return i;
  return lines.size();
}

TEST_F(LabDeck, ExampleDeckWithTheKValueOption) {
  // The example deck with KI = 1, the boiling points of its components (deg R) and an initial pressure
  // of 1800 psia (122.5 atm), below the bubble point of its oil.
  std::string text =
      test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  const test::Edits edits = {
      {"   1    1    1    1    0    0\n",
       "   1    1    1    1    0    1\nCC\nCC   TBOIL (R)\nCC\n   200.99  332.19  415.84  490.79  615.38  "
       "805.14\n"},
      {"CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n", "CC   INITIAL PRESSURE (PSIA)\nCC\n   1800.0\n"}};
  for (const auto& [from, to] : edits) {
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), to);
  }
  test::write_file(dir / "INPUT.DAT", text);
  testing::internal::CaptureStdout();
  test::read_static_sections();
  flush_all_units();
  const Lines console = split_lines(testing::internal::GetCapturedStdout());
  FLASH_INIT_ALL();

  const auto oil = test::example_oil();
  const double T = test::T160F_K;
  const test::PrFluidK ref = test::lab_reference(oil, test::example_kij(), T);
  const double pb = bubble_point(ref, test::EXAMPLE_FEED, 120.0, 160.0);

  // The component table: the feed, the laboratory's units and the K-value factors ln(Pc) (1/TB - 1/T) /
  // (1/TB - 1/Tc).
  const std::size_t head =
      find_line(console, "COMP      Z          TC         PC       OMEGA       FMW        FNi        TB(K)");
  ASSERT_LT(head + 8, console.size());
  Vec fni;
  for (int i = 0; i < 6; ++i) {
    const Vec v = numbers(console[head + 2 + i]);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0], i + 1);
    EXPECT_NEAR(v[1], test::EXAMPLE_FEED[i], 5e-5);
    EXPECT_NEAR(v[2], oil[i].Tc, 5e-5);
    EXPECT_NEAR(v[3], oil[i].Pc, 5e-5);
    const double f = std::log(oil[i].Pc) * (1 / oil[i].tb - 1 / T) / (1 / oil[i].tb - 1 / oil[i].Tc);
    EXPECT_NEAR(v[6], f, 5e-8);
    fni.push_back(v[6]);
  }

  // The saturation point: the bubble point of the reference.
  const Lines mes = file("fort.17");  // "TEST.MES", not opened here
  const std::size_t bp = find_line(mes, "          ***** BUBBLE POINT PROPERTIES *****");
  ASSERT_LT(bp + 3, mes.size());
  const Vec pline = numbers(mes[bp + 3].substr(mes[bp + 3].find('=') + 1, 11));
  ASSERT_EQ(pline.size(), 1u);
  const double psat = pline[0];
  EXPECT_NEAR(psat, pb, 0.1);

  // Both expansions at the six pressures from the saturation pressure down in steps of 10 atm.
  std::size_t at = 0;
  for (const char* heading :
       {"   CONSTANT MASS EXPANSION WITH THE PR EOS", "   CONSTANT MASS EXPANSION WITH Ki-VALUE EQ."}) {
    SCOPED_TRACE(heading);
    at = find_line(console, heading, at);
    ASSERT_LT(at + 14, console.size());
    for (int s = 0; s < 6; ++s) {
      const Vec v = numbers(console[at + 8 + s]);
      ASSERT_EQ(v.size(), 8u);
      EXPECT_NEAR(v[0], psat - 10 * s, 0.05 + 1e-9);
    }
  }

  // Unit 11: the binary coefficients first, then the K-value tables with the fitted coefficients.
  const Lines k11 = file("fort.11");
  ASSERT_GE(k11.size(), 3u);
  EXPECT_EQ(k11[0], "               ***** BINARY Kij *****");
  EXPECT_EQ(k11[7], "      0.05430 0.03440 0.02120 0.01320 0.00450 0.00000");
  const std::size_t ab = find_line(k11, "             Ln(KiP) = (a + bP) + (c + dP) * Fni");
  ASSERT_LT(ab + 6, k11.size());
  auto coefficient = [](const std::string& line, std::size_t pos) { return std::stod(line.substr(pos, 14)); };
  const double a = coefficient(k11[ab + 4], 19), b = coefficient(k11[ab + 4], 39);
  const double c = coefficient(k11[ab + 6], 19), d = coefficient(k11[ab + 6], 39);

  // Every block at 1800 psia: the Rachford-Rice split with the K-values of the printed equation.
  const double P = 1800.0 / double(float(14.696));
  Vec K;
  for (int i = 0; i < 6; ++i) K.push_back(std::exp((a + b * P) + (c + d * P) * fni[i]) / P);
  const Vec& z = test::EXAMPLE_FEED;
  auto rr = [&](double V) {
    double s = 0;
    for (int i = 0; i < 6; ++i) s += z[i] * (K[i] - 1) / (1 + V * (K[i] - 1));
    return s;
  };
  double lo = 0, hi = 1;
  for (int k = 0; k < 200; ++k) (rr(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  const double V = 0.5 * (lo + hi);
  const auto& B = BLOCKSTATE;
  for (int n = 1; n <= GRID.NB; ++n) {
    ASSERT_EQ(B.NPHBLK(n), 3) << n;
    EXPECT_NEAR(B.PHMFR(n, 3), V, 1e-6) << n;
    for (int i = 1; i <= 6; ++i) {
      const double x = z[i - 1] / (1 + V * (K[i - 1] - 1));
      EXPECT_NEAR(B.XPH(n, 2, i), x, 1e-6) << n << " " << i;
      EXPECT_NEAR(B.XPH(n, 3, i), K[i - 1] * x, 1e-6) << n << " " << i;
    }
  }
}

TEST_F(LabDeck, BlockOrderInitialStateHandsTheLaboratoryItsPressureInAtmospheres) {
  // The example deck in block order (IRDVAR 0) with KI = 1 and an initial pressure of 100 x 14.696 psia:
  // the laboratory pressure is PRES(1) over the single-precision 14.696 (14.696000099182129), a little
  // below 100 atm.
  std::string text =
      test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  text = test::edited(
      text,
      {{"     10   10    3    3    6    0    2    1      0        0\n",
        "     10   10    3    3    6    0    2    0      0        0\n"},
       {"   1    1    1    1    0    0\n",
        "   1    1    1    1    0    1\nCC\nCC   TBOIL (R)\nCC\n   200.99  332.19  415.84  490.79  "
        "615.38  805.14\n"},
       {"CC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n", "CC   INITIAL PRESSURE (PSIA)\nCC\n   1469.6\n"}});
  test::write_file(dir / "INPUT.DAT", text);
  testing::internal::CaptureStdout();
  test::start_run();
  READHC();
  INIT_IDMAT();
  READOUT();
  READRS_BLOCKORD();
  READIC_BLOCKORD();
  testing::internal::GetCapturedStdout();
  const double plab = 1469.6 / double(14.696f);
  EXPECT_EQ(FLASHCTL.PLAB, plab);
  EXPECT_LT(FLASHCTL.PLAB, 100.0);
  EXPECT_GT(FLASHCTL.PLAB, 100.0 * (1 - 1e-6));
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(FLASHCTL.ZLAB(c), BLOCKSTATE.OMFR(1, c));
  EXPECT_EQ(FLASHCTL.ZLAB(6), 0.30);
}

}  // namespace
}  // namespace mrx
