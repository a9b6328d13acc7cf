// The bundled example deck through its recurrent well data: the static sections read in the main
// program's order, the well indices of its two vertical wells, then the recurrent section segment by
// segment. The echo lines are those of gfortran for the same formats and values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/units.hpp"
#include "fluid/fluid.hpp"
#include "input/input.hpp"
#include "main/run_control.hpp"
#include "output/output.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"
#include "support/deck_start.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

struct ExampleRecurrent : test::DeckTest {};

TEST_F(ExampleRecurrent, IndicesAndSegmentsOfTheBundledDeck) {
  std::filesystem::copy_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT",
                             dir / "INPUT.DAT");
  test::start_run();
  READHC();
  INIT_IDMAT();
  READOUT();
  READRS();
  READIC();
  // The poroelastic section: seven header lines and the switch, geomechanics off.
  ListReader& deck = reader(1);
  deck.skip_lines(10);
  int POROEON = -1;
  deck.read("POROEON", POROEON);
  ASSERT_EQ(POROEON, 0);
  AIBI();
  WELL_INDEX_CART();
  FLASH_INIT_ALL();

  // Six completions in blocks of 50 ft x 50 ft x 10 ft, rw 0.25 ft, layers of 100, 50 and 200 md:
  // Peaceman's r0 = 0.28 sqrt(2) 50 / 2 and WI = k h / (ln(r0/rw) 25.14872).
  const auto& W = WELLS;
  const double r0 = 0.28 * std::sqrt(2.0) * 50.0 / 2.0;
  const double k[3] = {100.0, 50.0, 200.0};
  for (int w = 1; w <= 2; ++w)
    for (int p = 1; p <= 3; ++p) {
      SCOPED_TRACE("well " + std::to_string(w) + " layer " + std::to_string(p));
      EXPECT_NEAR(W.REQW(w, p), r0, 1e-7 * r0);
      const double wi = k[p - 1] * 10.0 / (std::log(r0 / 0.25) * 25.14872);
      EXPECT_NEAR(W.WI(w, p), wi, 1e-8 * wi);
    }
  test::expect_block(echo(), {"  WELL =   2  WELL BLOCK =     1  EQ. WELL RADIUS =  0.9899E+01  CONSTANT "
                              "PORTION OF PI =  0.1081E+02",
                              "  WELL =   2  WELL BLOCK =     2  EQ. WELL RADIUS =  0.9899E+01  CONSTANT "
                              "PORTION OF PI =  0.5404E+01",
                              "  WELL =   2  WELL BLOCK =     3  EQ. WELL RADIUS =  0.9899E+01  CONSTANT "
                              "PORTION OF PI =  0.2162E+02"});

  copy_recurrent_header();
  RUNCONTROL.ISEG = 0;
  const auto& RC = RUNCONTROL;

  // Segment 1: water at 1440 lb-moles/d; the producer at 50 STB/d of oil.
  READTQ();
  EXPECT_EQ(RC.TM, 365.0);
  EXPECT_EQ(RC.DT, 1.0);
  EXPECT_EQ(W.IWTYPE(1), 1);
  EXPECT_EQ(W.QT(1), 1440.0);
  EXPECT_EQ(W.QWCOMP(1, 7), 1440.0);
  const double rho_w = ((3500.0 - 14.7) * 3e-6 + 1.0) * 3.467;
  EXPECT_DOUBLE_EQ(W.DENINJ(1, 1), rho_w);
  EXPECT_DOUBLE_EQ(W.RHOINJ(1), 18.0 * rho_w);
  EXPECT_EQ(W.IWTYPE(2), -4);
  EXPECT_EQ(W.QWPH(2, 2), -50.0);
  EXPECT_EQ(W.PBH(2), 1500.0);
  // About 150,000 ft3 of water over the 365 days.
  EXPECT_NEAR(W.QT(1) / W.DENINJ(1, 1) * 365.0, 150000.0, 1000.0);

  // Segment 2: a lean gas of C1, C2, C3 at 253 lb-moles/d; the producer not listed.
  READTQ();
  EXPECT_EQ(RC.TM, 730.0);
  EXPECT_EQ(W.QT(1), 253.0);
  EXPECT_EQ(W.H2OFRAC(1), 0.0);
  EXPECT_DOUBLE_EQ(W.QWCOMP(1, 1), 0.85 * 253.0);
  EXPECT_EQ(W.ZINJ(1, 4), 0.0);
  // One gas phase at 3500 psia and 160 F: its Peng-Robinson density with the deck's critical data
  // and interaction coefficients.
  const test::PrFluidK gas(
      {{343.01, 667.0, 0.011, 16.043}, {549.58, 706.6, 0.099, 30.070}, {665.69, 616.1, 0.152, 44.097}},
      {{0, 0.0025, 0.0083}, {0.0025, 0, 0.0017}, {0.0083, 0.0017, 0}}, 620.0);
  const test::Vec z{0.85, 0.10, 0.05};
  ASSERT_GT(gas.min_tpd(z, 3500.0, 100), -1e-9);
  double Z = 0.0;
  gas.ln_phi(z, 3500.0, &Z);
  const double rho = 3500.0 / (Z * test::R_PSIA * 620.0);
  const int p = W.PHFINJ(1, 2) > 0.5 ? 2 : 3;
  EXPECT_EQ(W.PHFINJ(1, p), 1.0);
  EXPECT_NEAR(W.DENINJ(1, p), rho, 1e-6 * rho);
  const double mw = 0.85 * 16.043 + 0.10 * 30.070 + 0.05 * 44.097;
  EXPECT_NEAR(W.RHOINJ(1), mw * rho, 1e-6 * mw * rho);
  // About 150,000 ft3 of gas at reservoir conditions over the 365 days.
  EXPECT_NEAR(W.QT(1) / W.DENINJ(1, p) * 365.0, 150000.0, 1000.0);
  EXPECT_EQ(W.IWTYPE(2), -4);
  EXPECT_EQ(W.QWPH(2, 2), -50.0);

  // The end record, and nothing after it.
  READTQ();
  EXPECT_EQ(RC.TM, 0.0);
  EXPECT_EQ(RC.ISEG, 3);
  EXPECT_TRUE(deck.at_end());

  const std::string rule(70, 'C');
  auto box = [](const std::string& text) {
    std::string line = "CC   " + text;
    line.resize(68, ' ');
    return " " + line + "CC";
  };
  const std::string empty_box = " CC" + std::string(66, ' ') + "CC";
  const std::vector<std::string> steps = {"", "      DTMAX(D)  DTMIN(D)  DSLIM     DPLIM     DVLIM    DMFACT",
                                          "   10.00000   0.01000   0.05000   0.10000   0.01000   0.50000"};
  std::vector<std::string> expect = {"",
                                     "",
                                     "",
                                     " " + rule,
                                     empty_box,
                                     box("RECURRENT WELL DATA"),
                                     box("SEGMENT 1, TO 365 DAYS: WATER INJECTION"),
                                     box("SEGMENT 2, TO 730 DAYS: GAS INJECTION"),
                                     box("THE PRODUCER AT AN OIL RATE THROUGHOUT"),
                                     " " + rule,
                                     "",
                                     "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)",
                                     "    365.0000   1.0000         2     0.000000E+00    0.000000E+00"};
  expect.insert(expect.end(), steps.begin(), steps.end());
  for (const char* line : {"   WELL NO.  INJECTOR QT(MOL/D) H2O FRAC.     NCOMP   ISWITCH      PBHC(PSI)",
                           "          1         1  0.144E+04    1.0000         0         1       5000.000",
                           "   WELL NO.  PRODUCER OIL RATE(STB/D) ISWITCH MIN. PBH(PSI)",
                           "          2        -4    -0.50000E+02         1     1500.0000", "",
                           "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)",
                           "    730.0000   1.0000         1     0.000000E+00    0.000000E+00"})
    expect.push_back(line);
  expect.insert(expect.end(), steps.begin(), steps.end());
  for (const char* line : {"   WELL NO.  INJECTOR QT(MOL/D) H2O FRAC.     NCOMP   ISWITCH      PBHC(PSI)",
                           "          1         1  0.253E+03    0.0000         3         1       5000.000",
                           "  COMP. NO. COMP. NAME MOLE FRAC", "          1   C1         0.85000",
                           "          2   C2         0.10000", "          3   C3         0.05000", "",
                           "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)",
                           "      0.0000   0.0000         0     0.000000E+00    0.000000E+00"})
    expect.push_back(line);
  test::expect_tail(echo(), expect);
}

}  // namespace
}  // namespace mrx
