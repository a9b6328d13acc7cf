// ZCOMP: the floor, the step limit, the aqueous update, the saved copies and the overall mole
// fractions, on the cases whose outcome follows by hand from the rules.
#include <cmath>
#include <filesystem>
#include <string>

#include "core/units.hpp"
#include "transport/transport.hpp"
#include "transport/zcomp_fixture.hpp"

namespace mrx {
namespace {

struct Zcomp : test::ZcompTest {};

TEST_F(Zcomp, FloorOfTheAmounts) {
  struct Case {
    const char* name;
    double tnk, dtnk, dt;
    int mdt;
    double taken, expect_tnk, expect_dtnk;
  };
  const Case CASES[] = {
      {"a loss past 1e-10 ends at 1e-10", 1.0, -1.0, 2.0, 0, 2.0, 1e-10, (1e-10 - 1.0) / 2.0},
      // Under automatic control the step ends when the amount runs out, after 1 day, and the floor only
      // lifts the last 1e-10; a floor applied first would hide the loss and add a whole lb-mole.
      {"automatic control: the step ends as the amount runs out", 1.0, -1.0, 2.0, 1, 1.0, 1e-10, 1e-10 - 1.0},
      {"automatic control: a limit below DTMIN takes DTMIN", 0.01, -1.0, 2.0, 1, 0.1, 1e-10,
       (1e-10 - 0.01) / 0.1},
      {"automatic control: a loss to within 1e-10 of 0 keeps the step", 1.0, -0.5, 2.0, 1, 2.0, 1e-10,
       (1e-10 - 1.0) / 2.0},
      // An amount the floor holds at 1e-10 keeps losing the outflow of the fraction that stands for it
      // in the phase compositions; it runs out within 1e-4 days, and a limit from it would hold every
      // step at DTMIN.
      {"automatic control: an amount held at the floor keeps the step", 1e-10, -1e-6, 2.0, 1, 2.0, 1e-10,
       0.0},
      {"exactly 1e-10 is not floored (floored, the gain would become 1e-100)", 0.0, 2e-10, 0.5, 0, 0.5, 1e-10,
       2e-10},
      {"a negative amount: rate 1e-100, amount kept", -1e-4, -1.0, 1.0, 0, 1.0, -1e-4, 1e-100},
      {"none held, DT of 4 days: raised to 1e-10", 0.0, -0.3, 4.0, 0, 4.0, 1e-10, 2.5e-11},
      {"none held, DT of 1 day: a floor rate of exactly 1e-10 stands", 0.0, -0.3, 1.0, 0, 1.0, 1e-10, 1e-10},
      {"none held, DT of half a day: rate 1e-100", 0.0, -0.3, 0.5, 0, 0.5, 5e-101, 1e-100},
      {"a gain is not touched", 0.2, 0.1, 3.0, 0, 3.0, 0.5, 0.1},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    row(2, 2);
    auto& B = BLOCKSTATE;
    RUNCONTROL.MDT = c.mdt;
    RUNCONTROL.DTMIN = 0.1;
    RUNCONTROL.DTMAX = 10.0;  // automatic steps between DTMIN and DTMAX, as a segment gives them
    RUNCONTROL.DT = c.dt;
    B.TNK(2, 1) = c.tnk;
    B.DTNK(2, 1) = c.dtnk;
    ZCOMP();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DT, c.taken);
    EXPECT_DOUBLE_EQ(RUNCONTROL.TIME, 100.0 - (c.dt - c.taken));
    EXPECT_NEAR(B.TNK(2, 1), c.expect_tnk, 1e-15 * std::fabs(c.tnk) + 1e-25);
    EXPECT_DOUBLE_EQ(B.DTNK(2, 1), c.expect_dtnk);
    EXPECT_DOUBLE_EQ(FLASHCTL.DTNKSV(2, 1), c.expect_dtnk);
    // The moles the floor added: those applied less those the balance asked for over the step taken.
    EXPECT_NEAR(BALANCE.floor_moles(1), (B.TNK(2, 1) - c.tnk) - c.taken * c.dtnk, 1e-15);
    EXPECT_EQ(BALANCE.floor_moles(2), 0.0);
  }
}

// Over a step of 4 days, C1 of block 1 runs out after 1/0.4 = 2.5 days and the water of block 2 after
// 5/2.5 = 2 days: the earlier sets the step, and C1 keeps 1 - 2 x 0.4 = 0.2 lb-mole.
TEST_F(Zcomp, TheEarliestDrainedAmountSetsTheStep) {
  row(2, 2);
  auto& B = BLOCKSTATE;
  RUNCONTROL.MDT = 1;
  RUNCONTROL.DTMIN = 0.1;
  RUNCONTROL.DTMAX = 10.0;
  RUNCONTROL.DT = 4.0;
  B.DTNK(1, 1) = -0.4;
  B.DTNK(2, 3) = -2.5;
  ZCOMP();
  EXPECT_DOUBLE_EQ(RUNCONTROL.DT, 2.0);
  EXPECT_DOUBLE_EQ(FLASHCTL.DTZC, 2.0);
  EXPECT_DOUBLE_EQ(RUNCONTROL.TIME, 98.0);
  EXPECT_DOUBLE_EQ(B.TNK(1, 1), 0.2);
  EXPECT_DOUBLE_EQ(B.DTNK(1, 1), -0.4);
  EXPECT_NEAR(B.TNK(2, 3), 1e-10, 1e-14);
  EXPECT_DOUBLE_EQ(B.DTNK(2, 3), (1e-10 - 5.0) / 2.0);
  EXPECT_EQ(BALANCE.floor_moles(1), 0.0);
  EXPECT_NEAR(BALANCE.floor_moles(3), 1e-10, 1e-14);
}

// An aqueous amount of 0.5 lb-mole falling by 0.1 lb-mole/day over a step of 10 days reaches 1e-10
// after (0.5 - 1e-10)/0.1 days, just under 5.
TEST_F(Zcomp, StepLimitOfAFallingAqueousAmount) {
  const double reach = (0.5 - 1e-10) / 0.1;
  struct Case {
    const char* name;
    int mdt;
    double dtmin, dt, tnkw;
    bool warning;
  };
  const Case CASES[] = {
      {"DTMIN 4: the step ends as the amount reaches 1e-10", 1, 4.0, reach, 1e-10, false},
      {"DTMIN 5: the step is DTMIN and the amount ends at 0", 1, 5.0, 5.0, 0.0, false},
      {"DTMIN 8: the amount would go negative, set to 0", 1, 8.0, 8.0, 0.0, true},
      {"MDT 0: the step stays", 0, 5.0, 10.0, 0.0, true},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    row(2, 2);
    open_unit(22, "TEST.SOL");
    auto& A = AQUEOUS;
    auto& B = BLOCKSTATE;
    A.ISOLU = 1;
    RUNCONTROL.MDT = c.mdt;
    RUNCONTROL.DTMIN = c.dtmin;
    RUNCONTROL.DTMAX = 10.0;
    RUNCONTROL.DT = 10.0;
    RUNCONTROL.TIME = 110.0;  // advanced by 10 days at the start of the step
    for (int i = 1; i <= 2; ++i) A.TNKW(i, 3) = 5.0;
    A.TNKW(1, 1) = 0.5;
    A.DTNKW(1, 1) = -0.1;
    B.DTNK(1, 2) = 0.01;
    ZCOMP();
    EXPECT_DOUBLE_EQ(RUNCONTROL.DT, c.dt);
    EXPECT_DOUBLE_EQ(FLASHCTL.DTZC, c.dt);
    EXPECT_DOUBLE_EQ(RUNCONTROL.TIME, 100.0 + c.dt);
    EXPECT_NEAR(A.TNKW(1, 1), c.tnkw, 1e-15);
    EXPECT_DOUBLE_EQ(A.DTNKW(1, 1), c.warning ? 0.0 : -0.1);
    EXPECT_DOUBLE_EQ(B.TNK(1, 2), 1.0 + 0.01 * c.dt);  // moved over the step actually taken
    EXPECT_NEAR(BALANCE.clip_moles(1), c.warning ? 0.1 * c.dt - 0.5 : 0.0, 1e-15);
    close_all_units();
    const auto lines = std::filesystem::exists(dir / "TEST.SOL") ? test::read_lines(dir / "TEST.SOL")
                                                                 : std::vector<std::string>{};
    if (c.warning)
      EXPECT_EQ(lines, (std::vector<std::string>{" WARNING at sub ZCOMP called by HENRY ====",
                                                 " TNKW at cell   1 componet  1 < zero"}));
    else
      EXPECT_TRUE(lines.empty());
  }
}

TEST_F(Zcomp, WaterColumnUnderTheAqueousOptions) {
  struct Case {
    const char* name;
    int ifosw, isolu;
    double water;  // TNK(1, NC1) at the end
  };
  // TNK water 5 + 2 x 1 over a day; aqueous water 4, dissolved 0.5 and 0.25.
  const Case CASES[] = {{"neither: the advanced amount", 0, 0, 7.0},
                        {"oil dissolution: the aqueous total", 1, 0, 4.75},
                        {"gas solubility: the aqueous water", 0, 1, 4.0},
                        {"both: the aqueous water", 1, 1, 4.0}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    row(1, 2);
    auto& A = AQUEOUS;
    A.IFOSW = c.ifosw;
    A.ISOLU = c.isolu;
    BLOCKSTATE.DTNK(1, 3) = 2.0;
    A.TNKW(1, 1) = 0.5;
    A.TNKW(1, 2) = 0.25;
    A.TNKW(1, 3) = 4.0;
    ZCOMP();
    EXPECT_DOUBLE_EQ(BLOCKSTATE.TNK(1, 3), c.water);
    EXPECT_DOUBLE_EQ(FLASHCTL.TNKNEW(1, 3), 7.0);
  }
}

// Oil dissolution over a step of 2 days on three blocks; block 3 has no aqueous moles at all.
TEST_F(Zcomp, SavedCopiesAndTheAqueousComposition) {
  row(3, 2);
  auto& A = AQUEOUS;
  auto& B = BLOCKSTATE;
  auto& F = FLASHCTL;
  A.IFOSW = 1;
  RUNCONTROL.DT = 2.0;
  GRID.VB(2) = 4.0;
  for (int i = 1; i <= 2; ++i) {
    A.TNKW(i, 1) = 0.1 * i;
    A.TNKW(i, 2) = 0.2 * i;
    A.TNKW(i, 3) = 3.0 * i;
    A.DTNKW(i, 3) = 0.5;
    B.XPH(i, 1, 1) = 0.03;
    B.XPH(i, 1, 2) = 0.06;
  }
  B.TNK(1, 1) = 2.0;
  B.DTNK(1, 1) = -0.25;
  B.DTNK(2, 2) = -1.0;  // floored: 1 - 2 < 1e-10
  ZCOMP();

  EXPECT_EQ(F.DTZC, 2.0);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(F.PMOLESO(3, p), 30.0 + p);
  EXPECT_EQ(A.TNKOLD(1, 1), 2.0);
  EXPECT_EQ(A.TNKOLD(2, 3), 5.0);
  EXPECT_EQ(A.TNKWOLD(2, 3), 6.0);
  EXPECT_EQ(F.DTNKSV(1, 1), -0.25);
  EXPECT_DOUBLE_EQ(F.DTNKSV(2, 2), (1e-10 - 1.0) / 2.0);
  EXPECT_EQ(F.TNKNEW(1, 1), 1.5);
  EXPECT_EQ(F.TNKNEW(2, 3), 5.0);
  // Block 2: aqueous water 6 + 2 x 0.5 = 7, dissolved 0.2 and 0.4, total 7.6, bulk volume 4.
  EXPECT_DOUBLE_EQ(A.AQWMOL(2), 7.0);
  EXPECT_DOUBLE_EQ(A.AQDISS(2), 0.6);
  EXPECT_DOUBLE_EQ(A.AQCONC(2, 1), 0.05);
  EXPECT_DOUBLE_EQ(A.AQCONC(2, 3), 1.75);
  EXPECT_EQ(A.XAQOLD(2, 2), 0.06);
  EXPECT_DOUBLE_EQ(B.XPH(2, 1, 1), 0.2 / 7.6);
  EXPECT_DOUBLE_EQ(B.XPH(2, 1, 2), 0.4 / 7.6);
  EXPECT_DOUBLE_EQ(A.XWAQ(2), 7.0 / 7.6);
  EXPECT_DOUBLE_EQ(B.TNK(2, 3), 7.6);  // the water column takes the aqueous total
  // Block 3: all water, nothing dissolved, instead of 0/0.
  EXPECT_EQ(A.XWAQ(3), 1.0);
  EXPECT_EQ(B.XPH(3, 1, 1), 0.0);
  EXPECT_EQ(B.TNK(3, 3), 0.0);
}

TEST_F(Zcomp, OverallMoleFractions) {
  struct Case {
    const char* name;
    std::vector<double> tnk, omfr;
  };
  // The fractions are the moles over the hydrocarbon moles, clamped to [0, 1] and scaled by the
  // reciprocal of their sum: -0.0005 of 1 is clamped to 0 and the others scaled by 1/1.0005; a trace
  // fraction below 1e-10 (2e-8 lb-mole, above the floor of the amounts, in 2e4) keeps the fraction its
  // moles give (raised to 1e-8 it would stand for 1e4 times the moles the block holds).
  const Case CASES[] = {
      {"plain fractions", {3.0, 1.0}, {0.75, 0.25}},
      {"NC = 1", {0.3}, {1.0}},
      {"-0.0005 ends at 0", {0.6, -0.0005, 0.4005}, {0.6 / 1.0005, 0.0, 0.4005 / 1.0005}},
      {"a trace of 1e-12 stays 1e-12", {2e4, 2e-8}, {1.0 / (1.0 + 1e-12), 1e-12 / (1.0 + 1e-12)}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const int NC = int(c.tnk.size());
    row(1, NC);
    for (int k = 1; k <= NC; ++k) BLOCKSTATE.TNK(1, k) = c.tnk[k - 1];
    ZCOMP();
    double sum = 0.0;
    for (int k = 1; k <= NC; ++k) {
      EXPECT_NEAR(BLOCKSTATE.OMFR(1, k), c.omfr[k - 1], 1e-15) << "component " << k;
      sum += BLOCKSTATE.OMFR(1, k);
    }
    EXPECT_NEAR(sum, 1.0, 1e-15);
  }
}

}  // namespace
}  // namespace mrx
