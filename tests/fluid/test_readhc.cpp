// The component section reader on whole decks: values stored, echo lines, the line where the deck is
// left, and every refusal with its error block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using test::Edits;
using test::expect_block;
using test::expect_tail;

/// The single-precision value of x widened to double, written out for the test.
double single(double x) {
  // Rounding to float and back moves 14.696 by about 1e-7, far more than the four units in the
  // last place that EXPECT_DOUBLE_EQ allows. The laboratory pressures are divided by this rounded
  // constant, so a test that divided by the plain double would fail.
  return double(float(x));
}

const std::string OUTPUT_CONTROL_BANNER = std::string(70, 'C');
// The words take 19 characters, so 19 + 49 + 2 gives the same 70 columns as the banner. Raw lines
// are compared whole, so a wrong number of blanks fails even when the words are right.
const std::string OUTPUT_CONTROL_LINE = "CC   OUTPUT CONTROL" + std::string(49, ' ') + "CC";

// Each test names a deck and a list of text replacements, runs the start-up and READHC on the
// result, and then checks three things: the global groups, the echo lines, and the place where the
// input reader stands. READHC takes no arguments and returns nothing, so those are the places its
// work can be seen. A test that reads more than once calls restart() between the reads, because
// the groups and the input unit are shared by the whole program.
struct Readhc : test::DeckTest {
  /// Runs the start-up and READHC on the deck.
  void read(const std::string& deck, const Edits& edits = {}) {
    // The edited deck has to be in the test directory before the start-up runs, and the start-up
    // has to come before READHC, which carries on from the input where the start-up left it.
    test::prepare_deck(deck, dir.path, edits);
    test::start_run();
    READHC();
  }
  /// Runs READHC on the deck and expects it to stop; returns the echo file, on which the stop records
  /// the place of the value as the run does.
  std::vector<std::string> refused(const std::string& deck, const Edits& edits) {
    // The preparation is the same as in read(), but the call is expected to throw, so the two
    // helpers stay separate. A test uses read() for a deck that must pass and refused() for one
    // that must stop.
    test::prepare_deck(deck, dir.path, edits);
    test::start_run();
    // This has to be set before the call, since READHC does not come back normally. Unit 2 is the
    // echo file, and the expected tails in Refusals end with the place line that the stop writes
    // there.
    set_stop_echo_unit(2);
    // The capture keeps the console text of the stop out of the test log. GoogleTest allows one
    // stdout capture at a time, so each one must be closed before the next call of this helper.
    testing::internal::CaptureStdout();
    // EXPECT_THROW lets the function go on after a failure, so the capture below is closed in that
    // case too. An ASSERT form would not compile here, because it returns without a value from a
    // function that must return the echo.
    EXPECT_THROW(READHC(), RunStopped);
    testing::internal::GetCapturedStdout();
    return echo();
  }
  /// The two lines after those READHC read: the head of the output-control section.
  void expect_left_at_output_control() {
    // This is the live input unit, and the two reads below consume its lines. The check can
    // therefore be made once per deck; a second call would compare the lines after the section
    // head.
    ListReader& R = reader(1);
    // This fails if READHC stops one record early as well as if it takes one too many. It is the
    // check that the counts and switches in the deck led to the right number of records being
    // read.
    EXPECT_EQ(R.read_raw_line(), OUTPUT_CONTROL_BANNER);
    EXPECT_EQ(R.read_raw_line(), OUTPUT_CONTROL_LINE);
  }
};

// This is the unedited deck that many tests below start from. The search texts of their edits are
// lines of this deck, so a change to its spacing or numbers breaks those edits as well as the
// values checked here.
TEST_F(Readhc, ThreeComponentDeckStoresEchoesAndStopsAtTheOutputControl) {
  read("three_components");
  const auto& C = COMPONENTS;
  EXPECT_EQ(C.NC, 3);
  EXPECT_EQ(C.NC1, 4);
  EXPECT_EQ(RUNCONTROL.TITLE, "THREE-COMPONENT OIL, PENG-ROBINSON");
  EXPECT_EQ(C.CNAME(3, 1), "NC10");
  EXPECT_EQ(C.CNAME(2, 1), "NC4");
  EXPECT_EQ(C.CNAME(2, 2), "");
  EXPECT_DOUBLE_EQ(C.PCRIT(3), 306.0);
  EXPECT_DOUBLE_EQ(C.TCRIT(2), 765.22);
  EXPECT_DOUBLE_EQ(C.VCRIT(1), 1.5794);
  EXPECT_DOUBLE_EQ(C.CMW(3), 142.285);
  EXPECT_DOUBLE_EQ(C.ACEN(2), 0.2);
  EXPECT_DOUBLE_EQ(C.PARACH(3), 431.5);
  EXPECT_DOUBLE_EQ(C.OMEGAB(2), 0.0778);
  // Lower triangles completed symmetric.
  EXPECT_DOUBLE_EQ(C.CIJ(3, 1), 0.0543);
  // The deck gives row 3 as 0.0543 0.0132 0.0 and has no entry above the diagonal, so element
  // (1,3) can hold 0.0543 only if it was copied from (3,1).
  EXPECT_DOUBLE_EQ(C.CIJ(1, 3), 0.0543);
  EXPECT_DOUBLE_EQ(C.CIJ(2, 3), 0.0132);
  // The three components have different critical data, so none of them can be merged and the count
  // equals NC. The test DistinguishableComponents covers the case where it falls to 1.
  EXPECT_EQ(C.NCDIST, 3);
  // Laboratory copies in atm and K.
  const auto& L = FLASHCTL;
  EXPECT_EQ(L.NCLAB, 3);
  // Worked through, 550.6 psi over 14.696 gives about 37.466 atm. The divisor must be the
  // single-precision constant, as explained at single().
  EXPECT_DOUBLE_EQ(L.PCLAB(2), 550.6 / single(14.696));
  // Degrees Rankine become kelvin by the factor 5/9, so 1111.86 deg R is 617.7 K. The acentric
  // factor, molar mass and binary coefficients checked next are copied without conversion.
  EXPECT_DOUBLE_EQ(L.TCLAB(3), 1111.86 * 5.0 / 9.0);
  EXPECT_DOUBLE_EQ(L.OMLAB(3), 0.49);
  EXPECT_DOUBLE_EQ(L.MWLAB(1), 16.043);
  EXPECT_DOUBLE_EQ(L.KIJLAB(2, 3), 0.0132);
  // Phase names by the phase limit 3.
  EXPECT_EQ(C.PHNAME(1).str(), "AQUEOUS PHASE ");
  // str() returns the name with its trailing blanks, so these checks also fix the width of 14
  // characters. The name of phase 4 is empty because the limit here is 3.
  EXPECT_EQ(C.PHNAME(2).str(), "OLEIC PHASE   ");
  EXPECT_EQ(C.PHNAME(3).str(), "GAS PHASE     ");
  EXPECT_EQ(C.PHNAME(4), "");
  // Options.
  EXPECT_EQ(C.NP, 3);
  // The deck record runs NP, IVISC, IVISC_COEF, ISINGL, ISOLU, while the echo prints ISINGL
  // second. The record 3 1 0 1 0 therefore appears as 3 1 1 0 0 in the echo block below; keep this
  // in mind when editing that line in a test.
  EXPECT_EQ(RELPERM.IVISC, 1);
  EXPECT_EQ(RUNCONTROL.ISINGL, 1);
  EXPECT_EQ(EOSOPTS.IEOS, 1);
  EXPECT_EQ(EOSOPTS.IVSP, 0);
  // The deck gives neighbouring limits different values, with TOLSAM 1e-8, TOLSAS 2e-8 and TOLSUM
  // 3e-8, so a value stored one place off shows up here.
  EXPECT_DOUBLE_EQ(EOSOPTS.TOLSAS, 2e-8);
  EXPECT_EQ(EOSOPTS.MAXSAS, 400);
  EXPECT_EQ(EOSOPTS.MAXVFL, 30);
  EXPECT_DOUBLE_EQ(EOSOPTS.SWIPSA, 2e-6);
  EXPECT_EQ(EOSOPTS.ITRK, 1);
  EXPECT_DOUBLE_EQ(EOSOPTS.DMSLIM, 0.01);
  EXPECT_DOUBLE_EQ(FLASHCTL.SFLCUT, 1.0);
  // The Lohrenz-Bray-Clark coefficients that the deck does not give, ten times over.
  const double lbc[5] = {1.023, 0.23364, 0.58533, -0.40758, 0.093324};
  // The third value of the option record is 0, so no coefficient group stands in the deck and the
  // built-in set applies. OptionRules covers the set read from the deck. The group counts from 1
  // and the local array from 0, hence i - 1.
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(RELPERM.LBCCOEF(i), lbc[i - 1]);
  EXPECT_EQ(TRACERS.IFLAGT, 0);
  expect_left_at_output_control();

  const auto lines = echo();
  ASSERT_GE(lines.size(), 6u);
  const std::string stars = " " + std::string(70, '*');
  const std::string edge = " **" + std::string(66, ' ') + "**";
  EXPECT_EQ(lines[0], stars);
  EXPECT_EQ(lines[1], edge);
  // The inner part is 20 + 21 + 25 = 66 characters, the same as the blank edge line, so the
  // closing stars stay in column. A program name of another length needs the blanks adjusted to
  // keep that sum.
  EXPECT_EQ(lines[2], " **" + std::string(20, ' ') + "MRX-CO2-v2013_12     " + std::string(25, ' ') + "**");
  EXPECT_EQ(lines[3], edge);
  EXPECT_EQ(lines[4], stars);
  EXPECT_EQ(lines[5], " " + std::string(70, 'C'));  // first title line
  // The title has 34 characters and is echoed over 70 columns after one leading blank, which is
  // where the 36 trailing blanks come from.
  expect_block(lines, {" THREE-COMPONENT OIL, PENG-ROBINSON" + std::string(36, ' '), "", "         NC",
                       "          3"});
  expect_block(lines, {"      SLNTY    IAQUIF", "      0.000         0", "", " SALINITY(PPM)=     0.000", "",
                       " AQUIFER SEQUESTRATION OPTION IS NOT SELECTED", "",
                       "                                    CRITICAL DATA"});
  // The echo puts the molar mass first, while the deck record has it fourth: 667.0 343.01 1.5794
  // 16.043 is printed as 16.0430 667.0000 343.0100 1.5794. These rows show four values per
  // component; the full row is checked in the next block.
  expect_block(
      lines,
      {" ---------   ---------  ---------     --------    -----------  ---------  ---------  ----------    "
       "--------    --------",
       " C1           16.0430    667.0000     343.0100       1.5794",
       " NC4          58.1230    550.6000     765.2200       4.0847",
       " NC10        142.2850    306.0000    1111.8600       9.9955", ""});
  // This is the complete row of the last component, with the remaining record values and the two
  // equation-of-state constants. Four decimals are printed, so the deck's 0.45724 appears as
  // 0.4572. The zeros above the diagonal of the CIJ table are not printed, although the stored
  // table is full.
  expect_block(
      lines,
      {" NC10        142.2850    306.0000    1111.8600       9.9955     0.4900     431.5000      0.0000  "
       "    0.4572      0.0778",
       "", " BINARY INTERACTION COEFFICIENTS: CIJ", "             C1        NC4       NC10    ",
       "   C1          0.0000", "   NC4         0.0149    0.0000",
       "   NC10        0.0543    0.0132    0.0000", "", " BINARY INTERACTION COEFFICIENTS: DIJ"});
  // The lines must follow one another exactly as listed, so this one block fixes the order in
  // which the option groups are read and echoed, from the phase count down to the tracer switch.
  expect_block(lines, {"         NP    ISINGL     IVISC     IVISC_COEF     ISOLU",
                       "          3         1         1         0         0",
                       "",
                       "       IEOS      IPEM     ISTAM      IEST      IVSP        KI",
                       "          1         1         1         1         0         0",
                       "",
                       "     TOLFLA    TOLFLM     TOLPD    TOLSAM    TOLSAS    TOLSUM",
                       "  0.100E-09 0.200E-09 0.300E-09 0.100E-07 0.200E-07 0.300E-07",
                       "",
                       "     MAXFLA    MAXFLM     MAXPD    MAXSAM    MAXSAS    MAXSANR",
                       "        100       200        50       300       400",
                       "",
                       "     IVECFL    TOLVFL    MAXVFL",
                       "          0 0.100E-07        30",
                       "",
                       "     SWIPCC    SWIPSA",
                       "  0.100E-05 0.200E-05",
                       "",
                       "       IOIL      ITRK    DMSLIM",
                       "          0         1  0.10E-01",
                       "",
                       "     IFLAGT",
                       "          0",
                       " TRACER OPTION IS NOT SELECTED"});
  // With IFLAGT = 0 the section ends at this notice. The polymer, oil-dissolution and foam groups
  // are neither read nor echoed, unlike in the tracer decks, where the foam notice or foam table
  // comes last.
  EXPECT_EQ(lines.back(), " TRACER OPTION IS NOT SELECTED");
}

TEST_F(Readhc, DimensionSectionWithTheGridTypeGroupIsPassedOverWhole) {
  // Seventeen dimension lines: the reader starts on the title record all the same.
  read("three_components",
       {{"     2    2    1    3    3    0    1    1      0        0\n",
         "     2    2    1    3    3    0    1    1      1        0\nCC\nCC   IGEOM NBM\n     31  4\n"}});
  // The edit turns on a dimension switch and adds three lines for the group it announces. Skipping
  // a fixed number of lines would land short of the title and store some other record in its
  // place.
  EXPECT_EQ(RUNCONTROL.TITLE, "THREE-COMPONENT OIL, PENG-ROBINSON");
  EXPECT_EQ(COMPONENTS.NC, 3);
  expect_left_at_output_control();
}

// NCDIST falls to 1 only when the components have the same critical record and no binary
// coefficient sets them apart. The common edits build that state, and each further case disturbs
// one coefficient, which must bring the count back to 3.
TEST_F(Readhc, DistinguishableComponents) {
  // This is the deck's own record of component 2. Writing it over the records of components 1 and
  // 3 makes the three identical without touching the second.
  const std::string rec = "   550.6    765.22   4.0847    58.123   0.200   189.9   0.0\n";
  const Edits same = {{"   667.0    343.01   1.5794    16.043   0.011    77.0   0.0\n", rec},
                      {"   306.0   1111.86   9.9955   142.285   0.490   431.5   0.0\n", rec},
                      {"   0.0149  0.0\n   0.0543  0.0132  0.0\n", "   0.0  0.0\n   0.0  0.0  0.0\n"}};
  struct Case {
    const char* name;
    // These edits are applied after the common ones and search for text that those leave behind.
    // For example, the row of three zeros in front of the DIJ head exists only once the first
    // table has been zeroed.
    Edits more;
    int expect;
  };
  // The disturbances are 0.001 on the diagonal of the first table and 1.0E-9 in the last entry of
  // the second. The small value shows that the comparison is with zero itself and not with a loose
  // tolerance.
  const Case cases[] = {
      {"identical components, all coefficients zero", {}, 1},
      {"a nonzero diagonal coefficient",
       {{"   0.0  0.0  0.0\nCC\nCC   DIJ", "   0.0  0.0  0.001\nCC\nCC   DIJ"}},
       3},
      {"a nonzero second-table coefficient",
       {{"   0.0  0.0\n   0.0  0.0  0.0\nCC\nCC   NP", "   0.0  0.0\n   0.0  0.0  1.0E-9\nCC\nCC   NP"}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so the groups and units used by the previous case must be
    // reset before the next deck is read.
    restart();
    Edits edits = same;
    // The order matters: the case's own edits must come after the common ones, whose result they
    // search for. The copy leaves the common list unchanged for the next case.
    edits.insert(edits.end(), c.more.begin(), c.more.end());
    read("three_components", edits);
    EXPECT_EQ(COMPONENTS.NCDIST, c.expect);
  }
}

// The number of records depends on NC in five places: the names, the critical data, the
// equation-of-state constants and the two coefficient triangles. Each is cut to one component
// here, and a triangle of order 1 is a single value.
TEST_F(Readhc, OneComponent) {
  read("three_components",
       {{"   3\nCC\nCC   COMPONENT NAMES\nCC\n C1\n NC4\n NC10\n",
         "   1\nCC\nCC   COMPONENT NAMES\nCC\n C1\n"},
        {"   550.6    765.22   4.0847    58.123   0.200   189.9   0.0\n   306.0   1111.86   9.9955   142.285 "
         "  0.490   431.5   0.0\n",
         ""},
        {"   0.45724  0.07780\n   0.45724  0.07780\n   0.45724  0.07780\n", "   0.45724  0.07780\n"},
        {"   0.0\n   0.0149  0.0\n   0.0543  0.0132  0.0\n", "   0.0\n"},
        {"   0.0\n   0.0  0.0\n   0.0  0.0  0.0\n", "   0.0\n"}});
  EXPECT_EQ(COMPONENTS.NCDIST, 1);
  EXPECT_DOUBLE_EQ(COMPONENTS.PCRIT(1), 667.0);
  // With one component, a loop that still ran over three would take records of the following
  // groups as component data and leave the reader at the wrong line.
  expect_left_at_output_control();
}

// Each part changes one option record and checks both what is stored and what is echoed. The two
// can differ on purpose, because some switches are altered after their line has been written.
TEST_F(Readhc, OptionRules) {
  const std::string np_line = "   3    1    0    1    0\n";
  // The fields are IEOS, IPEM, ISTAM, IEST, IVSP and KI. Several edits below change one of them,
  // and KI = 1 also adds a boiling-point group right after this record.
  const std::string eos_line = "   1    1    1    1    0    0\n";
  const std::string eos_head = "       IEOS      IPEM     ISTAM      IEST      IVSP        KI";
  // IEOS 3 with the shift asked for: the switch goes to 0 and the option line is written again.
  read("three_components", {{eos_line, "   3    1    1    1    1    0\n"}});
  EXPECT_EQ(EOSOPTS.IVSP, 0);
  // The option head has to appear twice, first with the 1 from the deck and then, after the
  // notice, with the 0 that is used. Checking the stored value alone would miss a lost notice.
  expect_block(echo(), {eos_head, "          3         1         1         1         1         0",
                        " IF PR EOS IS NOT USED, IVSP IS SET TO ZERO.", "", eos_head,
                        "          3         1         1         1         0         0", ""});

  // Peng-Robinson with IVSP = -1: switched to 1, the option line keeps -1 and is not repeated.
  restart();
  read("three_components", {{eos_line, "   1    1    1    1   -1    0\n"}});
  // The stored switch is 1 while the echoed line still says -1, so the echo alone does not tell a
  // reader which value the run uses. The block below ends with the head of the next group to show
  // that no second option line comes between.
  EXPECT_EQ(EOSOPTS.IVSP, 1);
  expect_block(echo(), {eos_head, "          1         1         1         1        -1         0",
                        " VOLUME SHIFT IS USED ONLY WITH PR EOS.", "",
                        "     TOLFLA    TOLFLM     TOLPD    TOLSAM    TOLSAS    TOLSUM"});

  // Lohrenz-Bray-Clark coefficients from the deck, stored ten times over.
  restart();
  read(
      "three_components",
      {{np_line, "   3    1    1    1    0\nCC\nCC   LBC COEFFICIENTS\nCC\n   0.1 0.02 0.05 -0.04 0.009\n"}});
  const double c[5] = {1.0, 0.2, 0.5, -0.4, 0.09};
  // The deck values are multiplied by ten, as in 0.02 becoming 0.2, and the product may be off in
  // the last place. That is why a small tolerance is used instead of equality.
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(RELPERM.LBCCOEF(i), c[i - 1], 1e-15);
  // The echo shows the coefficients as they stand in the deck, 0.1 for the first, and not the
  // stored 1.0. The factor of ten must be applied only to what is kept.
  expect_block(echo(), {"  COEFFICIENTS FOR LOHRENZ-BRAY-CLARK (LBC) METHOD",
                        "  COEFFICIENT 1  COEFFICIENT 2  COEFFICIENT 3  COEFFICIENT 4  COEFFICIENT 5",
                        "    0.100E+00     0.200E-01      0.500E-01      -0.400E-01     0.900E-02"});
  // IEOS is the first value of the record after the coefficients, so finding 1 there shows that
  // the extra group was consumed whole and did not shift what follows.
  EXPECT_EQ(EOSOPTS.IEOS, 1);

  // Component viscosities in place of the critical volumes: raised to the power -1/4.
  restart();
  read("three_components", {{np_line, "   3    2    0    1    0\n"}});
  // With IVISC = 2 the third value of a component record is a viscosity and shares the VCRIT
  // store. The two square roots give the fourth root, so 1.5794 is kept as about 0.892.
  EXPECT_DOUBLE_EQ(COMPONENTS.VCRIT(1), 1.0 / std::sqrt(std::sqrt(1.5794)));
  EXPECT_DOUBLE_EQ(COMPONENTS.VCRIT(3), 1.0 / std::sqrt(std::sqrt(9.9955)));
  // The preceding part left 1.0 in this coefficient. The zero shows that restart() cleared it and
  // that IVISC = 2 loads neither the built-in set nor one from the deck.
  EXPECT_DOUBLE_EQ(RELPERM.LBCCOEF(1), 0.0);

  // KI = 1: boiling points in deg R, echoed as read, kept in K.
  restart();
  read("three_components",
       {{eos_line, "   1    1    1    1    0    1\nCC\nCC   TBOIL\nCC\n   201.0  490.8  807.1\n"}});
  // The conversion is the 5/9 used for the critical temperatures: 490.8 deg R is about 272.67 K.
  // The boiling point must stay below the critical temperature of its component, 765.22 deg R
  // here; Refusals tests the limit.
  EXPECT_DOUBLE_EQ(FLASHCTL.TBOIL(2), 490.8 * 5.0 / 9.0);
  expect_block(echo(),
               {"        BOILING POINT (K) ", "", "            201.0000", "            490.8000",
                "            807.1000", "", "     TOLFLA    TOLFLM     TOLPD    TOLSAM    TOLSAS    TOLSUM"});
  expect_left_at_output_control();
}

TEST_F(Readhc, AquiferOptionCorrectsWaterAndNamesThePhases) {
  read("aquifer");
  const auto& C = COMPONENTS;
  // S = 1e5 ppm: VCRIT(2) = (2e-13 S + 9e-8) S + 0.7628, CIJ(2,1) = 2e-7 S - 0.0802.
  EXPECT_NEAR(C.VCRIT(2), 0.002 + 0.009 + 0.7628, 1e-7);
  // The expected sum is -0.0602. The constants are held in single precision, where -0.0802 is off
  // by about 1.6e-9 and 0.7628 by about 2.2e-8, which is why the tolerances are 1e-8 here and 1e-7
  // for the volume.
  EXPECT_NEAR(C.CIJ(2, 1), 0.02 - 0.0802, 1e-8);
  EXPECT_EQ(C.CIJ(1, 2), C.CIJ(2, 1));
  // The salinity correction must reach the mirrored element and the laboratory table as well as
  // the lower triangle. Copying either of them before the correction would leave the deck's value
  // there.
  EXPECT_DOUBLE_EQ(FLASHCTL.KIJLAB(1, 2), C.CIJ(2, 1));
  // The aquifer option shifts the names by one place: phase 1 becomes inactive water and phase 2,
  // oleic in the first deck, carries the aqueous name. Code that picks a phase by its number has
  // to allow for this.
  EXPECT_EQ(C.PHNAME(1).str(), "INACTIVE WATER");
  EXPECT_EQ(C.PHNAME(2).str(), "AQUEOUS PHASE ");
  EXPECT_EQ(C.PHNAME(3).str(), "GAS PHASE     ");
  // The deck asks for the volume shift, and the aquifer option turns it off again. The last echo
  // block of this test shows both option lines, first with 1 and then with 0.
  EXPECT_EQ(EOSOPTS.IVSP, 0);
  expect_left_at_output_control();

  const auto lines = echo();
  expect_block(lines,
               {"      SLNTY    IAQUIF", " 100000.000         1", "", " SALINITY(PPM)=100000.000",
                " AQUIFER SEQUESTRATION OPTION IS SELECTED", "  WATER IS TREATED AS A COMPONENT",
                "    PHASE 1 = INACTIVE WATER", "    PHASE 2 = AQUIFER/RESERVOIR WATER", "    PHASE 3 = GAS",
                "", "    COMPONENT 1 = CO2", "    COMPONENT 2 = WATER", "    COMPONENT 3+= OIL"});
  // The component table is echoed as read, and the notice of the corrected critical volume comes
  // after it. The numbers in that table are therefore the deck's, not the corrected ones.
  expect_block(lines, {" NC10        142.2850    306.0000    1111.8600       9.9955", "",
                       " AQUIFER SEQUESTRATION OPTION IS SELECTED.",
                       " CRITICAL VOLUME OF WATER IS CORRECTED FOR SALINITY."});
  // The first table as read, then the corrected table.
  expect_block(lines,
               {"   NC10        0.1000    0.4800    0.0000", "", " AQUIFER SEQUESTRATION OPTION IS SELECTED.",
                " WATER-CO2 BINARY COEFF. IS MODIFIED FOR SALINITY.", "",
                " BINARY INTERACTION COEFFICIENTS: CIJ", "             CO2       H2O       NC10    ",
                "   CO2         0.0000", "   H2O        -0.0602    0.0000",
                "   NC10        0.1000    0.4800    0.0000", "", " BINARY INTERACTION COEFFICIENTS: DIJ"});
  expect_block(
      lines,
      {"          1         1         1         1         1         0",
       " VOLUME SHIFT IS USED ONLY WITH PR EOS.", "", " IVSP SHOULD BE ZERO WHEN AQUIFER OPTION IS ON.",
       "  THIS WILL ENABLE VOLUME SHIFT PARAMETERS TO ", "  BE APPLIED ONLY IN DENS SUBROUTINE.", "",
       "       IEOS      IPEM     ISTAM      IEST      IVSP        KI",
       "          1         1         1         1         0         0"});
}

TEST_F(Readhc, AquiferCorrectionsOfFreshWaterAreTheSinglePrecisionConstants) {
  // S = 0: the corrections reduce to their constants 0.7628 and -0.0802, held in single precision.
  read("aquifer", {{"   100000.0    1\n", "   0.0    1\n"}});
  // Exact equality is intended. The literal is the float nearest to 0.7628 widened to double, and
  // a constant kept in double would differ by about 2.2e-8 and fail.
  EXPECT_EQ(COMPONENTS.VCRIT(2), 0.7627999782562256);
  EXPECT_EQ(COMPONENTS.CIJ(2, 1), -0.08020000159740448);
  EXPECT_EQ(COMPONENTS.CIJ(1, 2), -0.08020000159740448);
}

TEST_F(Readhc, AquiferWithComponentViscositiesTakesTheDeckValueOfWater) {
  read("aquifer", {{"   3    1    0    0    0\n", "   3    2    0    0    0\n"}});
  // With IVISC = 2 the value of water in this store is a viscosity, so the salinity correction of
  // the critical volume must not touch it. The deck still has 1e5 ppm of salt, yet the result
  // comes from 0.8971 alone.
  EXPECT_DOUBLE_EQ(COMPONENTS.VCRIT(2), 1.0 / std::sqrt(std::sqrt(0.8971)));
}

// This deck turns on the polymer, oil-dissolution and foam options together, so it takes the
// longest path through the section. An error in the length of one group would shift the later
// ones, and the checks run from the tracer count to the last foam table.
TEST_F(Readhc, TracersPolymerOilDissolutionAndFoam) {
  read("foam");
  const auto& T = TRACERS;
  EXPECT_EQ(T.IFLAGT, 1);
  EXPECT_EQ(T.NCTR, 4);
  EXPECT_EQ(T.NAMET(3).str(), "POLYMER ");
  EXPECT_EQ(T.NAMET(2).str(), "CA++    ");
  EXPECT_EQ(T.IUNIT(1), 3);
  // The unit texts follow the code in IUNIT: 3 gives meq/ml for concentrations and meq for
  // amounts, while 1 gives PPM and LB-MASS. The leading blanks belong to the stored text and
  // right-align it in printed columns.
  EXPECT_EQ(T.TRUNITC(1).str(), "  meq/ml");
  EXPECT_EQ(T.TRUNITQ(1).str(), "     meq");
  EXPECT_EQ(T.TRUNITC(4).str(), "     PPM");
  EXPECT_EQ(T.TRUNITQ(4).str(), " LB-MASS");
  // The record of tracer 4 is 1 1 1 0.5 0.2 0.001 0, in the order ITYPET, IUNIT, IPGT, RKT, BI,
  // RLAMDA, ICAPFL. Edits of this line in other tests rely on the same order.
  EXPECT_EQ(T.IPGT(4), 1);
  EXPECT_DOUBLE_EQ(T.RKT(4), 0.5);
  EXPECT_DOUBLE_EQ(T.BI(4), 0.2);
  EXPECT_DOUBLE_EQ(T.RLAMDA(4), 0.001);
  // The echo prints diffusivities with four decimals, so 2e-5 appears there as 0.0000. The stored
  // value has to be checked directly, because the printed line cannot reveal a loss.
  EXPECT_DOUBLE_EQ(T.DIFFT(1, 4), 2e-5);
  EXPECT_DOUBLE_EQ(T.DIFFT(2, 4), 3e-5);
  EXPECT_DOUBLE_EQ(T.RMTCT(1, 2), 0.02);
  // This is the difference of the two flowing fractions, 1.0 - 0.8, which is not exactly 0.2 in
  // binary, hence the tolerance.
  EXPECT_NEAR(T.FFDIF(1), 0.2, 1e-15);
  EXPECT_EQ(T.NTRCAT2, 2);
  EXPECT_DOUBLE_EQ(T.BETASE, 8.0);
  EXPECT_DOUBLE_EQ(T.A1ADT(3), 2.5);
  EXPECT_EQ(T.IADIRV(3), 1);
  EXPECT_DOUBLE_EQ(T.BADT(4), 50.0);
  // Polymer.
  EXPECT_EQ(POLYMER.IFPLYT, 1);
  EXPECT_EQ(POLYMER.NPOLYT, 3);
  EXPECT_DOUBLE_EQ(POLYMER.AP3, 2.0e-9);
  EXPECT_DOUBLE_EQ(POLYMER.POWN, 1.8);
  EXPECT_DOUBLE_EQ(POLYMER.CRK, 0.0186);
  // Oil dissolution: slopes of the partition coefficients; rows 2 and 3 share a concentration.
  const auto& AQ = AQUEOUS;
  EXPECT_EQ(AQ.IFOSW, 1);
  EXPECT_EQ(IFTSURF.NSURFT, 4);
  EXPECT_EQ(IFTSURF.NOSWT, 3);
  EXPECT_DOUBLE_EQ(AQ.ROSWT(3, 3), 0.002);
  // A slope belongs to the interval that ends at its row, so the first row has none and is held at
  // 0. For component 3, row 2 gives (0.001 - 0.0001) / 0.001 = 0.9.
  EXPECT_EQ(AQ.ROSWTD(1, 3), 0.0);
  EXPECT_NEAR(AQ.ROSWTD(2, 3), (0.001 - 0.0001) / 0.001, 1e-12);
  EXPECT_NEAR(AQ.ROSWTD(2, 2), 0.0001 / 0.001, 1e-12);
  // Rows 2 and 3 both stand at concentration 0.001, an interval of no width. The slope is set to 0
  // there, since dividing the rise of 0.001 by a width of 0 would give infinity.
  EXPECT_EQ(AQ.ROSWTD(3, 3), 0.0);
  EXPECT_DOUBLE_EQ(AQ.RATEM(3), 0.25);
  EXPECT_EQ(IFTSURF.IFT, 1);
  EXPECT_DOUBLE_EQ(IFTSURF.G22, -14.8);
  EXPECT_DOUBLE_EQ(IFTSURF.SCMC, 0.0005);
  // Foam model 1: concentrations in ppm kept as fractions.
  const auto& F = FOAM;
  EXPECT_EQ(F.IFOAM, 1);
  EXPECT_EQ(F.NFOAMT, 4);
  // The deck gives 50 ppm, which is kept as 5e-5, and the echo still shows 50.0. The table
  // concentrations are treated alike, so 5000 ppm becomes 0.005, while qualities stay in percent
  // and velocities in ft/day.
  EXPECT_DOUBLE_EQ(F.CSLIM, 50.0 / 1e6);
  EXPECT_DOUBLE_EQ(F.SOLIM, 0.3);
  EXPECT_DOUBLE_EQ(F.RMOBMI, 0.001);
  EXPECT_EQ(F.NCON, 7);
  EXPECT_DOUBLE_EQ(F.TQUA(2), 90.0);
  EXPECT_DOUBLE_EQ(F.TCON(7, 1), 5000.0 / 1e6);
  EXPECT_DOUBLE_EQ(F.TVEL(2, 2), 5.0);
  // The indices are velocity, concentration and quality, in that order. Element (1,7,1) is the
  // last entry of the 0.50 ft/day row in table 1, and (2,7,2) is the last entry of table 2, so the
  // far corners are covered.
  EXPECT_DOUBLE_EQ(F.TRES(1, 7, 1), 80.0);
  EXPECT_DOUBLE_EQ(F.TRES(2, 7, 2), 24.0);
  expect_left_at_output_control();

  const auto lines = echo();
  expect_block(
      lines, {"", "     IFLAGT", "          1", " TRACER OPTION IS ON", "", "       NCTR", "          4", "",
              "      NAMET", "   NA+     ", "   CA++    ", "   POLYMER ", "   SURFACT ", "",
              "     ITYPET      IUNIT       IPGT            RKT         BI         RLAMDA     ICAPFL",
              "          1          3          0       0.000000     0.0000       0.000000          0"});
  expect_block(lines,
               {"          1          1          1       0.500000     0.2000       0.001000          0", "",
                " MOLECULAR DIFFUSIVITIES FOR TRACERS:", "  PHASE NO. TRACER NAME",
                "              NA+       CA++      POLYMER   SURFACT ",
                "          1     0.0001     0.0001     0.0000     0.0000"});
  expect_block(
      lines,
      {" FLOWING FRACTIONS:  LOWER    UPPER ,    MASS TRANSFER COEFFICENTS",
       "  PHASE NO.                              TRACER NAME",
       "                     FFL          FFH      NA+           CA++          POLYMER       SURFACT ",
       "          1       0.8000       1.0000        0.0100        0.0200        0.0000        0.0000"});
  expect_block(
      lines, {" EFFECTIVE SALINITY FOR TRACER ADSORPTIONS:",
              "  MONOVALENT CATION    DIVALENT CATION          BETASE            CSE1",
              "       NA+                  CA++            0.8000E+01      0.5000E+00", "",
              " TRACER ADSORPTIONS:", "  TRACER NAME          A1ADT          A2ADT           BADT     IADIRV",
              "     NA+            0.000000       0.000000       0.000000          0"});
  expect_block(lines, {"     POLYMER        2.500000       0.500000     100.000000          1"});
  // Rows of the foam tables hold six values per line, so the seventh concentration and the seventh
  // resistance factor each stand on a line of their own. Changing NCON in the deck moves these
  // breaks.
  expect_block(lines, {"",
                       "     IFPLYT",
                       "          1",
                       " POLYMER OPTION IS ON",
                       " TRACER NO    3( POLYMER  ) IS A POLYMER ",
                       "        AP1       AP2       AP3    SSLOPE",
                       "  0.800E-02 0.500E-05 0.200E-08 0.100E+00",
                       "     GAMMAC     GAMHF      POWN",
                       "  0.200E+02 0.100E+02     1.800",
                       "     EPRPLY       BRK       CRK",
                       "      0.900 0.100E+03 0.186E-01",
                       "",
                       "      IFOSW",
                       "          1",
                       " OIL DISSOLUTION OPTION IS ON",
                       "   TRACER NO    4( SURFACT  ) IS A SURFACTANT ",
                       "     EQ. OIL DISSOLUTION TABLE: ROSWT",
                       "       NOSWT",
                       "         3",
                       " SURF. CONC. PART. COEFF.",
                       "     SRFT    ROSWT(COMPONENT)",
                       "     SURFACT   C1        NC4       NC10    ",
                       "     0.000000  0.000000  0.000000  0.000100",
                       "     0.001000  0.000000  0.000100  0.001000",
                       "     0.001000  0.000000  0.000200  0.002000",
                       "     LIMITED MASS TRANSFER RATES: RATEM(K)",
                       "     C1        NC4       NC10    ",
                       "     0.000000  0.500000  0.250000",
                       "        IFT       G21       G22       G23      CHUH",
                       "      1 0.130E+02-0.148E+02 0.700E-02 0.300E+00",
                       "         CS        PS     DENSS      SCMC",
                       "  0.300E-05 0.147E+02 0.624E+02 0.500E-03",
                       "",
                       "      IFOAM",
                       "          1",
                       " FOAM OPTION IS SELECTED",
                       "",
                       "   TRACER NO. 4 (SURFACT ) IS FOAM.",
                       "",
                       "     CSLIM     SOLIM     SWLIM     SGLIM      VGLIM      RMOBMI",
                       "      50.0     0.300     0.100     0.050     0.0000      0.0010",
                       "",
                       "     NQUA     NCON     NVEL",
                       "        2        7        2",
                       "",
                       "     FOAM RESISTANCE FACTOR TABLE # 1",
                       "           TQUA (%)",
                       "           50.0",
                       "",
                       "                 TCON (PPM)",
                       "                  0.0      100.0      200.0      500.0     1000.0     2000.0",
                       "     5000.0",
                       "",
                       " TVEL (FT/D)     TRES",
                       "      0.50        1.0        5.0       10.0       20.0       40.0       60.0",
                       "       80.0",
                       "      5.00        1.0        3.0        6.0       12.0       25.0       35.0",
                       "       45.0",
                       "",
                       "     FOAM RESISTANCE FACTOR TABLE # 2"});
  // The seventh factor of the last velocity row in table 2 is wrapped onto its own line, and
  // nothing may follow it.
  EXPECT_EQ(lines.back(), "       24.0");
}

// Each deck turns on at most one of the three options. The reader must still pass the switch of
// each option that is off and write its notice, in the order polymer, oil dissolution, foam.
TEST_F(Readhc, ProcessDecksWithOptionsOff) {
  const std::string off_polymer = " POLYMER OPTION IS NOT SELECTED";
  const std::string off_oil = " OIL DISSOLUTION OPTION IS NOT SELECTED";
  const std::string off_foam = " FOAM OPTION IS NOT SELECTED";
  struct Case {
    const char* deck;
    int ifplyt, ifosw, ifoam;
  };
  const Case cases[] = {{"tracers", 0, 0, 0}, {"polymer", 1, 0, 0}, {"oil_dissolution", 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    restart();
    read(c.deck);
    EXPECT_EQ(POLYMER.IFPLYT, c.ifplyt);
    EXPECT_EQ(AQUEOUS.IFOSW, c.ifosw);
    EXPECT_EQ(FOAM.IFOAM, c.ifoam);
    expect_left_at_output_control();
    const auto lines = echo();
    if (!c.ifplyt) expect_block(lines, {"     IFPLYT", "          0", off_polymer});
    if (!c.ifosw) expect_block(lines, {"      IFOSW", "          0", off_oil});
    // Foam is off in the three decks and its switch is the last of the section, so its notice can
    // be checked as the end of the echo. The other two notices may have text after them and are
    // searched for as blocks.
    expect_tail(lines, {"", "      IFOAM", "          0", off_foam});
  }
}

// A negative switch is stored as read and no tracer group is expected after it, so the reader must
// stand at the output control just as it does for 0.
TEST_F(Readhc, NegativeTracerSwitchEndsTheSection) {
  read("three_components", {{"CC   IFLAGT\nCC\n   0\n", "CC   IFLAGT\nCC\n   -1\n"}});
  EXPECT_EQ(TRACERS.IFLAGT, -1);
  expect_left_at_output_control();
  expect_tail(echo(), {"", "     IFLAGT", "         -1", " TRACER OPTION IS ON"});
}

// The edit changes ITYPET of tracer 3 from 1 to 2. Its search text runs on into the record of
// tracer 4, because the first line by itself would not say which tracer is meant.
TEST_F(Readhc, PolymerTracerThatIsNotAWaterTracerSwitchesThePolymerOff) {
  read("polymer",
       {{"   1  1  0  0.0   0.0  0.0    0\n   1  1  1", "   2  1  0  0.0   0.0  0.0    0\n   1  1  1"}});
  // The deck asks for 1, and the switch is put back to 0 only after the polymer groups have been
  // read. Dropping the option earlier would leave those records in the input, to be taken as
  // oil-dissolution data.
  EXPECT_EQ(POLYMER.IFPLYT, 0);
  EXPECT_DOUBLE_EQ(POLYMER.CRK, 0.0186);  // all polymer groups read
  expect_left_at_output_control();
  expect_block(
      echo(), {"      0.001 0.100E+03 0.186E-01", " ***** WARNING *****", " TRACER   3 IS NOT A WATER TRACER",
               " POLYMER OPTION IS NOT USED", "", "      IFOSW"});
}

TEST_F(Readhc, PartitionCoefficientsAboveOneAreKeptForSeveralComponents) {
  read("oil_dissolution", {{"   0.001   0.0  0.0001  0.001\n", "   0.001   3.0  0.0001  0.001\n"}});
  // This is the condition under which a coefficient of 3.0 may pass. With NCDIST = 1 the closed
  // form divides by 1 - K, and Refusals shows that a coefficient of 1 is then rejected.
  EXPECT_EQ(COMPONENTS.NCDIST, 3);
  EXPECT_DOUBLE_EQ(AQUEOUS.ROSWT(2, 1), 3.0);
  expect_left_at_output_control();
}

TEST_F(Readhc, OilDissolutionWithoutATable) {
  read("oil_dissolution", {{"CC   NOSWT\nCC\n   3\nCC\nCC   SRFT ROSWT(1..NC)\nCC\n   0.0     0.0  0.0     "
                            "0.0001\n   0.001   0.0  0.0001  "
                            "0.001\n   0.001   0.0  0.0002  0.002\n",
                            "CC   NOSWT\nCC\n   0\n"}});
  // With no rows, the group of concentrations and coefficients is missing from the deck
  // altogether. The rate limits come next, and finding 0.5 for component 2 shows that the reader
  // did not look for a table.
  EXPECT_EQ(IFTSURF.NOSWT, 0);
  EXPECT_DOUBLE_EQ(AQUEOUS.RATEM(2), 0.5);
  expect_left_at_output_control();
}

TEST_F(Readhc, OtherFoamModels) {
  // This is the model 1 text that the edits below replace. Their replacement ends in a comment
  // line, and the old table records remain behind it, so these decks are not checked for where the
  // reader is left.
  const std::string model1 =
      "   1\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSLIM SOLIM SWLIM SGLIM VGLIM RMOBMI\nCC\n   50.0  0.3  0.1 "
      " 0.05  0.0  0.001\n";
  // Mobility-reduction factor.
  read("foam", {{model1,
                 "   2\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSTAR SOSTAR RFMAX VELGR SHRTN EPXLO\nCC\n"
                 "   500.0  0.25  100.0  1.0  0.6  0.01\nCC\nCC   SWSTAR\nCC\n   0.12\nCC\nCC   REST\n"}});
  // F refers to the global group and is not a copy, so after restart() and the second read it
  // shows the values of model 3.
  const auto& F = FOAM;
  EXPECT_EQ(F.IFOAM, 2);
  EXPECT_DOUBLE_EQ(F.CSTAR, 500.0 / 1e6);
  EXPECT_DOUBLE_EQ(F.SHRTN, 0.6);
  EXPECT_DOUBLE_EQ(F.SWSTAR, 0.12);
  expect_block(echo(), {" CSTAR (PPM)      SOSTAR       RFMAX       VELGR       SHRTN       EPXLO",
                        "    500.0000      0.2500    100.0000      1.0000      0.6000      0.0100", "",
                        "      SWSTAR ", "      0.1200"});

  // Population balance: PCSM is the fifth value and stays in psia; CF3SR, the sixth, is read in ppm and
  // held as a mass fraction. The echo follows the record.
  restart();
  read("foam", {{model1,
                 "   3\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   POPULATION BALANCE\nCC\n"
                 "   1.0E4 2.0 3.0 4.0E8 5.0 6.0 7.0E-4 0.5 0.3\nCC\nCC   IFO3LE BETAF\nCC\n   2  "
                 "0.75\nCC\nCC   REST\n"}});
  EXPECT_EQ(F.IFOAM, 3);
  EXPECT_DOUBLE_EQ(F.PCSM, 5.0);
  EXPECT_DOUBLE_EQ(F.CF3SR, 6.0 / 1e6);
  // The third value of the record, which the echo prints as AKFM20, is the one found in PCSM_AUX.
  // PCSM itself is the fifth, so the two must not be mixed up when the record is edited.
  EXPECT_DOUBLE_EQ(F.PCSM_AUX, 3.0);
  EXPECT_EQ(F.IFO3LE, 2);
  EXPECT_DOUBLE_EQ(F.BETAF, 0.75);
  expect_block(echo(), {"       AKFP0[day^(1/3).ft^(-13/3)]      0.1000E+05",
                        "       AKFM0[ft^(-1)]                   0.2000E+01",
                        "       AKFM20[ft^(-1)]                  0.3000E+01",
                        "       ANFS[ft^(-3)]                    0.4000E+09",
                        "       PCSM[Psia]                       0.5000E+01",
                        "       CF3SR[ppm]                       0.6000E+01",
                        "       ALPHF[cp.(day^(-1/3).ft^(10/3)]   0.7000E-03",
                        "       XTRPF[-]                         0.5000E+00",
                        "       SOLIM[-]                         0.3000E+00",
                        "       IFO3LE                           2",
                        "       BETAF                            0.7500E+00"});
}

TEST_F(Readhc, CationTracersZeroOrLessMeanNone) {
  read("tracers", {{"   1  2  8.0  0.5", "   0  -1  8.0  0.5"}});
  EXPECT_EQ(TRACERS.NTRCAT1, 0);
  EXPECT_EQ(TRACERS.NTRCAT2, -1);
  // The two name fields are left blank but keep their width, so BETASE and CSE1 stay under their
  // heads. A tracer number of 0 or -1 must not be used to look up a name.
  expect_block(echo(), {"  MONOVALENT CATION    DIVALENT CATION          BETASE            CSE1",
                        std::string(44, ' ') + "0.8000E+01      0.5000E+00"});
}

// Each case spoils a deck in one respect and expects READHC to stop with a given error block
// followed by the file and line of the bad value. The expected line number is worked out from the
// edited deck itself, so adding lines higher up in a deck does not break the cases.
TEST_F(Readhc, Refusals) {
  const std::string head = " ***** ERROR *****";
  const std::string why = " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO:";
  // The error block of a value outside its range, before the line of the value.
  const auto impossible = [&](const std::string& item, const std::string& value, const std::string& allowed) {
    // The value is passed as text because its format is part of the check: 1.5 is printed as
    // 1.50000, while 5000.001 keeps the extra digit that shows it is above the limit.
    return std::vector<std::string>{
        "", head, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO AN IMPOSSIBLE VALUE OF " + item,
        " " + item + " = " + value + "   (ALLOWED: " + allowed + ")"};
  };
  struct Case {
    const char* name;
    const char* deck;
    // The first edit normally carries the bad value. A case may also replace a text by itself, as
    // the corner-point and polymer-solubility cases do; that changes nothing in the deck but marks
    // the line to be reported.
    Edits edits;
    std::vector<std::string> tail;  ///< before the place line
    // The refused value stands so many lines after the start of the text of this edit.
    std::size_t at_edit = 0;
    // The offset counts lines from the start of the replacement text. For an edit that reads CC
    // NCTR, CC, 5 the value is on the third line, so the offset is 2; an edit that begins with the
    // record itself needs 0.
    int at_offset = 0;
  };
  const std::string eos = "   1    1    1    1    0    0\n";
  const std::string model1 = "   1\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSLIM";
  // The NFOAMT value stands 4 lines below the start of this text and the six-value record follows
  // 8 lines below it, which gives the offset 8 of the two cases that use it.
  const std::string mrf_model =
      "   2\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSTAR SOSTAR RFMAX VELGR SHRTN EPXLO\nCC\n";
  // To add a case, choose a replacement text whose first occurrence in the edited deck is the
  // intended place, then set at_edit and at_offset if the bad value is not on its first line. The
  // tail is the end of the echo and leaves out the place line, which the loop appends.
  const Case cases[] = {
      {"more components than NCM",
       "three_components",
       {{"   3\nCC\nCC   COMPONENT NAMES", "   4\nCC\nCC   COMPONENT NAMES"}},
       {"         NC", "          4", head,
        " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO INSUFFICIENT ARRAY DIMENSION SIZE FOR COMPONENTS",
        "        NCM", "          3"}},
      {"more phases than NPM",
       "three_components",
       {{"   3    1    0    1    0\n", "   4    1    0    1    0\n"}},
       {"          4         1         1         0         0", head,
        " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO INSUFFICIENT ARRAY DIMENSION SIZE FOR PHASES",
        "        NPM", "          3"}},
      {"saturated brine",
       "three_components",
       {{"   0.0    0\n", "   1.0E6    0\n"}},
       {"", head, why, "  SALINITY MUST BE BELOW 1000000 PPM.", "          SLNTY", "      1000000.000"}},
      {"aquifer option with one component",
       "aquifer",
       {{"   3\nCC\nCC   COMPONENT NAMES\nCC\n CO2\n H2O\n NC10\n",
         "   1\nCC\nCC   COMPONENT NAMES\nCC\n CO2\n"}},
       {"", head, why, "  AQUIFER OPTION NEEDS COMPONENT 1 CO2 AND COMPONENT 2 WATER.", "            NC",
        "             1"},
       0,
       8},  // the SLNTY IAQUIF record after the names
      {"gas solubility switch other than 0 and 1",
       "three_components",
       {{"   3    1    0    1    0\n", "   3    1    0    1    2\n"}},
       {"          3         1         1         0         2", "", head, why,
        "  GAS SOLUBILITY ISOLU MUST BE 0 OR 1.", "           ISOLU", "             2"}},
      {"no such equation of state",
       "three_components",
       {{eos, "   4    1    1    1    0    0\n"}},
       {"          4         1         1         1         0         0", "", head, why,
        "  EQUATION OF STATE IEOS MUST BE 1, 2 OR 3.", "            IEOS", "             4"}},
      {"no tracked component",
       "three_components",
       {{"   0  1  0.01\n", "   0  0  0.01\n"}},
       {"       IOIL      ITRK    DMSLIM", "          0         0  0.10E-01", "", head, why,
        "  TRACKED COMPONENT ITRK MUST BE 1 TO NC.", "            ITRK", "             0"}},
      {"a minimisation switch of no meaning",
       "three_components",
       {{eos, "   1    2    1    1    0    0\n"}},
       {"          1         2         1         1         0         0", "", head, why,
        "  MINIMISATION SWITCH IPEM OF THE PHASE SPLIT MUST BE 0 OR 1.", "            IPEM",
        "             2"}},
      {"an estimates switch of no meaning",
       "three_components",
       {{eos, "   1    1    1    -1    0    0\n"}},
       {"          1         1         1        -1         0         0", "", head, why,
        "  PREVIOUS-COMPOSITION ESTIMATES IEST MUST BE 0 OR 1.", "            IEST", "            -1"}},
      {"minimisation test with the three-parameter cubic",
       "three_components",
       {{eos, "   2    1    1    1    0    0\n"}},
       {"          2         1         1         1         0         0", "", head, why,
        "  STABILITY TEST BY MINIMIZATION (ISTAM = 1) NEEDS IEOS = 1 OR 3.", "           ISTAM",
        "             1"}},
      {"a boiling point at the critical temperature",
       "three_components",
       {{eos, "   1    1    1    1    0    1\nCC\nCC   TBOIL\nCC\n   201.0  765.22  807.1\n"}},
       {"            765.2200", "", head, why,
        "  THE BOILING POINT OF NC4 MUST LIE ABOVE 0 AND BELOW ITS CRITICAL TEMPERATURE.",
        "          TBOIL     TCRIT", "   765.2200  765.2200"},
       0,
       4},  // the TBOIL record
      {"a boiling point of 0",
       "three_components",
       {{eos, "   1    1    1    1    0    1\nCC\nCC   TBOIL\nCC\n   0.0  490.8  807.1\n"}},
       {"              0.0000", "", head, why,
        "  THE BOILING POINT OF C1 MUST LIE ABOVE 0 AND BELOW ITS CRITICAL TEMPERATURE.",
        "          TBOIL     TCRIT", "     0.0000  343.0100"},
       0,
       4},  // the TBOIL record
      {"more tracers than NCMT",
       "tracers",
       {{"CC   NCTR\nCC\n   4", "CC   NCTR\nCC\n   5"}},
       {"", "       NCTR", "          5", head, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO",
        "  INSUFFICIENT ARRAY DIMENSION SIZE FOR TRACERS", "         NCMT IN PARAMETER ", "          4"},
       0,
       2},
      {"a cation tracer beyond NCTR",
       "tracers",
       {{"   1  2  8.0  0.5", "   1  5  8.0  0.5"}},
       {"", head, why, "  TRACER NUMBER NTRCAT2 IS NOT ONE OF THE TRACERS 1 TO NCTR.", "            NTRCAT2",
        "             5"}},
      {"a negative Langmuir coefficient",
       "tracers",
       {{"   1.0  0.1  50.0  0", "   1.0  0.1  -50.0  0"}},
       {"", head, why, "  ADSORPTION COEFFICIENT BADT(4) MUST NOT BE NEGATIVE.", "          BADT(4)",
        "            -0.5000E+02"}},
      // The codes of a tracer definition and the coefficients whose sign is physical, each at its line.
      {"a tracer of no phase",
       "tracers",
       {{"CC\n   1  3  0  0.0   0.0  0.0    0\n", "CC\n   4  3  0  0.0   0.0  0.0    0\n"}},
       impossible("ITYPET(1)", "4", "1 (WATER), 2 (OIL) OR 3 (GAS)"),
       0,
       1},
      {"a tracer of no unit",
       "tracers",
       {{"   1  1  0  0.0   0.0  0.0    0\n", "   1  4  0  0.0   0.0  0.0    0\n"}},
       impossible("IUNIT(3)", "4", "1 (PPM), 2 (DPM/LITR) OR 3 (MEQ/ML)")},
      {"a gas split of no rule",
       "tracers",
       {{"   1  1  1  0.5   0.2  0.001  0", "   3  1  2  0.5   0.2  0.001  0"}},
       impossible("IPGT(4)", "2", "0 OR 1")},
      {"a negative partition coefficient",
       "tracers",
       {{"   1  1  1  0.5   0.2  0.001  0", "   1  1  1  -1.0   0.2  0.001  0"}},
       impossible("RKT(4)", "-1", "0 OR ABOVE")},
      {"a gas tracer whose equilibrium ratio is 0",
       "tracers",
       {{"   1  1  1  0.5   0.2  0.001  0", "   3  1  1  0.0   0.0  0.001  0"}},
       impossible("BI(4)", "0", "ABOVE 0 WITH RKT 0 (THE EQUILIBRIUM RATIO RKT / PRES + BI)")},
      {"a negative decay constant",
       "tracers",
       {{"   1  1  1  0.5   0.2  0.001  0", "   1  1  1  0.5   0.2  -0.001  0"}},
       impossible("RLAMDA(4)", "-0.100000E-02", "0 OR ABOVE")},
      {"a flowing fraction above 1",
       "tracers",
       {{"   0.8  1.0  0.01  0.02", "   0.8  1.5  0.01  0.02"}},
       impossible("FFH(1)", "1.50000", "0 TO 1")},
      {"a negative mass-transfer coefficient",
       "tracers",
       {{"   0.8  1.0  0.01  0.02", "   0.8  1.0  0.01  -0.02"}},
       impossible("RMTCT(1,2)", "-0.200000E-01", "0 OR ABOVE")},
      {"a negative adsorption constant",
       "tracers",
       {{"   2.5  0.5  100.0  1", "   -2.5  0.5  100.0  1"}},
       impossible("A1ADT(3)", "-2.50000", "0 OR ABOVE")},
      {"an adsorption of no path",
       "tracers",
       {{"   2.5  0.5  100.0  1", "   2.5  0.5  100.0  3"}},
       impossible("IADIRV(3)", "3", "0 (REVERSIBLE), 1 (IRREVERSIBLE) OR 2 (FALLS WITH THE SALINITY TERM)")},
      {"a tracer switch of no meaning",
       "tracers",
       {{"CC   IFLAGT\nCC\n   1", "CC   IFLAGT\nCC\n   2"}},
       impossible("IFLAGT", "2", "1 OR BELOW (0 OR BELOW: NO TRACERS)"),
       0,
       2},
      {"a polymer switch of no meaning",
       "tracers",
       {{"CC   IFPLYT\nCC\n   0", "CC   IFPLYT\nCC\n   2"}},
       impossible("IFPLYT", "2", "0 OR 1"),
       0,
       2},
      {"a foam model the program does not have",
       "tracers",
       {{"CC   IFOAM\nCC\n   0", "CC   IFOAM\nCC\n   4"}},
       impossible("IFOAM", "4", "3 OR BELOW (0 OR BELOW: NO FOAM)"),
       0,
       2},
      {"tracers on a corner-point grid",
       "tracers",
       {{"     2    2    1    3    3    4    1    1      0        0\n",
         "     2    2    1    3    3    4    1    1      1        0\nCC\nCC   IGEOM NBM\n   50    4\n"},
        {"CC   IFLAGT\nCC\n   1", "CC   IFLAGT\nCC\n   1"}},
       {" TRACER OPTION IS ON", "", head, why, "  TRACERS (IFLAGT = 1) ARE NOT AVAILABLE ON GRID TYPE 50.",
        "            IFLAGT", "             1"},
       1,
       2},
      {"polymer with gas solubility",
       "polymer",
       {{"   3    1    0    0    0\n", "   3    1    0    0    1\n"},
        {"CC   IFPLYT\nCC\n   1", "CC   IFPLYT\nCC\n   1"}},
       {" POLYMER OPTION IS ON", "", head, why,
        "  THE POLYMER OPTION (IFPLYT = 1) CANNOT BE USED WITH GAS SOLUBILITY (ISOLU = 1).",
        "            IFPLYT", "             1"},
       1,
       2},
      // The polymer's share of the pore space, which its concentrations divide by.
      {"polymer in no pore space",
       "polymer",
       {{"   0.001  100.0  0.0186", "   0.0  100.0  0.0186"}},
       {"", head, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO AN IMPOSSIBLE VALUE OF EPRPLY",
        " EPRPLY = 0   (ALLOWED: ABOVE 0 AND AT MOST 1)"}},
      {"polymer in more than the pore space",
       "polymer",
       {{"   0.001  100.0  0.0186", "   1.5  100.0  0.0186"}},
       {"", head, " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO AN IMPOSSIBLE VALUE OF EPRPLY",
        " EPRPLY = 1.50000   (ALLOWED: ABOVE 0 AND AT MOST 1)"}},
      {"polymer tracer 0",
       "polymer",
       {{"CC   NPOLYT\nCC\n   3", "CC   NPOLYT\nCC\n   0"}},
       {" POLYMER OPTION IS ON", "", head, why, "  TRACER NUMBER NPOLYT IS NOT ONE OF THE TRACERS 1 TO NCTR.",
        "            NPOLYT", "             0"},
       0,
       2},
      {"surfactant tracer beyond NCTR",
       "oil_dissolution",
       {{"CC   NSURFT\nCC\n   4", "CC   NSURFT\nCC\n   7"}},
       {" OIL DISSOLUTION OPTION IS ON", "", head, why,
        "  TRACER NUMBER NSURFT IS NOT ONE OF THE TRACERS 1 TO NCTR.", "            NSURFT",
        "             7"},
       0,
       2},
      {"longer dissolution table than NOSWTM",
       "oil_dissolution",
       {{"CC   NOSWT\nCC\n   3", "CC   NOSWT\nCC\n   4"}},
       {"     EQ. OIL DISSOLUTION TABLE: ROSWT", "       NOSWT", "         4", head,
        " PROGRAM STOPPED IN SUBROUTINE READHC DUE TO INSUFFICIENT ARRAY DIMENSION SIZE FOR OIL DISSLUTION "
        "TABLE",
        "       NOSWTM", "         3"},
       0,
       2},
      {"foam tracer beyond NCTR",
       "foam",
       {{model1, "   1\nCC\nCC   NFOAMT\nCC\n   9\nCC\nCC   CSLIM"}},
       {" FOAM OPTION IS SELECTED", "", head, why,
        "  TRACER NUMBER NFOAMT IS NOT ONE OF THE TRACERS 1 TO NCTR.", "            NFOAMT",
        "             9"},
       0,
       4},
      // Three identical components are one oil: its closed-form dissolution needs K below 1.
      {"a partition coefficient of 1 for a one-component oil",
       "oil_dissolution",
       {{"   667.0    343.01   1.5794    16.043   0.011    77.0   0.0\n",
         "   550.6    765.22   4.0847    58.123   0.200   189.9   0.0\n"},
        {"   306.0   1111.86   9.9955   142.285   0.490   431.5   0.0\n",
         "   550.6    765.22   4.0847    58.123   0.200   189.9   0.0\n"},
        {"   0.0149  0.0\n   0.0543  0.0132  0.0\n", "   0.0  0.0\n   0.0  0.0  0.0\n"},
        {"   0.001   0.0  0.0001  0.001\n", "   0.001   1.0  0.0001  0.001\n"}},
       {"     0.001000  1.000000  0.000100  0.001000", "", head, why,
        "  PARTITION COEFFICIENT ROSWT OF A ONE-COMPONENT OIL MUST BE BELOW 1.", "          ROSWT(2,1)",
        "           1.0000"},
       3},
      {"more foam qualities than INQUA",
       "foam",
       {{"   2  7  2\n", "   3  7  2\n"}},
       {"        3        7        2", head, why, "  INSUFFICIENT NUMBERS OF TABLE FOR FOAM QUALITY",
        "          INQUA", "            2"}},
      {"more foam concentrations than INCON",
       "foam",
       {{"   2  7  2\n", "   2  8  2\n"}},
       {"        2        8        2", head, why, "  INSUFFICIENT TABLE SIZE FOR RESISTANCE FACTOR",
        "          INCON     INVEL", "            7         2"}},
      {"foam tracer in an oil",
       "foam",
       {{"   1  1  1  0.5   0.2  0.001  0", "   2  1  1  0.5   0.2  0.001  0"},
        {model1, "   2\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSLIM"}},
       {"", "   TRACER NO. 4 (SURFACT ) IS FOAM.", "", head, why, "  FOAM WAS NOT TREATED AS A WATER TRACER.",
        "          ITYPET(NFOAMT)", "             2"},
       1,
       4},
      {"foam tracer in DPM per litre",
       "foam",
       {{"   1  1  1  0.5   0.2  0.001  0", "   1  2  1  0.5   0.2  0.001  0"},
        {model1, "   3\nCC\nCC   NFOAMT\nCC\n   4\nCC\nCC   CSLIM"}},
       {"", "   TRACER NO. 4 (SURFACT ) IS FOAM.", "", head, why, "  PPM WAS NOT THE UNIT FOR THE FOAM.",
        "          IUNIT(NFOAMT)", "             2"},
       1,
       4},
      // Foam parameters the models divide by.
      {"a negative gas-foam mobility floor",
       "foam",
       {{"   50.0  0.3  0.1  0.05  0.0  0.001\n", "   50.0  0.3  0.1  0.05  0.0  -0.001\n"}},
       {"     CSLIM     SOLIM     SWLIM     SGLIM      VGLIM      RMOBMI",
        "      50.0     0.300     0.100     0.050     0.0000     -0.0010", "", head, why,
        "  SMALLEST GAS-FOAM MOBILITY RMOBMI MUST BE ABOVE 0.", "            RMOBMI", "          -0.0010"}},
      {"a zero reference gas velocity",
       "foam",
       {{model1, mrf_model + "   500.0  0.25  100.0  0.0  0.6  0.01\nCC\nCC   CSLIM"}},
       {" CSTAR (PPM)      SOSTAR       RFMAX       VELGR       SHRTN       EPXLO",
        "    500.0000      0.2500    100.0000      0.0000      0.6000      0.0100", "", head, why,
        "  REFERENCE GAS VELOCITY VELGR MUST BE ABOVE 0.", "            VELGR", "           0.0000"},
       0,
       8},
      {"a zero band half-width",
       "foam",
       {{model1, mrf_model + "   500.0  0.25  100.0  1.0  0.6  0.0\nCC\nCC   CSLIM"}},
       {" CSTAR (PPM)      SOSTAR       RFMAX       VELGR       SHRTN       EPXLO",
        "    500.0000      0.2500    100.0000      1.0000      0.6000      0.0000", "", head, why,
        "  HALF-WIDTH EPXLO OF THE WATER-SATURATION BAND MUST BE ABOVE 0.", "            EPXLO",
        "           0.0000"},
       0,
       8},
      // Counts that later records are sized by, refused where they are read.
      {"no components",
       "three_components",
       {{"   3\nCC\nCC   COMPONENT NAMES", "   0\nCC\nCC   COMPONENT NAMES"}},
       {"         NC", "          0", "", head, why, "  NUMBER OF COMPONENTS NC MUST BE AT LEAST 1.",
        "            NC", "             0"}},
      {"a negative number of phases",
       "three_components",
       {{"   3    1    0    1    0\n", "  -1    1    0    1    0\n"}},
       {"         -1         1         1         0         0", "", head, why,
        "  NUMBER OF PHASES NP MUST BE AT LEAST 1.", "            NP", "            -1"}},
      {"tracers on without tracers",
       "tracers",
       {{"CC   NCTR\nCC\n   4", "CC   NCTR\nCC\n   0"}},
       {"", "       NCTR", "          0", "", head, why,
        "  NUMBER OF TRACERS NCTR MUST BE AT LEAST 1 WITH TRACERS ON.", "            NCTR", "             0"},
       0,
       2},
      {"foam tables without concentrations",
       "foam",
       {{"   2  7  2\n", "   2  0  2\n"}},
       {"        2        0        2", "", head, why, "  FOAM TABLE CONCENTRATIONS NCON MUST BE AT LEAST 1.",
        "            NCON", "             0"}},
      // The list path needs a test flag that each step sets, and a pass of the vectorised flash.
      {"single-phase option 2 with the vectorised flash",
       "three_components",
       {{"   3    1    0    1    0\n", "   3    1    0    2    0\n"},
        {"   0  1.0E-8  30\n", "   1  1.0E-8  30\n"}},
       {"     IVECFL    TOLVFL    MAXVFL", "          1 0.100E-07        30", "", head, why,
        "  SINGLE-PHASE OPTION ISINGL MUST BE 0 OR 1 WITH THE VECTORISED FLASH.", "          ISINGL",
        "             2"}},
      {"no vectorised-flash pass with the automatic switch",
       "three_components",
       {{eos, "   1    1    1    1    0    2\n"}, {"   0  1.0E-8  30\n", "   0  1.0E-8  0\n"}},
       {"     IVECFL    TOLVFL    MAXVFL", "          0 0.100E-07         0", "", head, why,
        "  ITERATION LIMIT MAXVFL MUST BE AT LEAST 1 WITH THE VECTORISED FLASH.", "          MAXVFL",
        "             0"},
       1},
      // Critical data outside their physical range, named by component with the unit and the range; the
      // record holds seven values per component, one component a line in this deck. A value of 0 or below
      // is refused as any other outside the range, and so is one just beyond the lower bound of the critical
      // pressure (1 psia) and the upper bound of the critical temperature (5000 deg R).
      {"zero critical pressure",
       "three_components",
       {{"   667.0    343.01", "   0.0    343.01"}},
       impossible("PCRIT(1) OF COMPONENT C1", "0", "1 TO 3300 PSIA")},
      {"critical pressure just below 1 psia",
       "three_components",
       {{"   667.0    343.01", "   0.9999    343.01"}},
       impossible("PCRIT(1) OF COMPONENT C1", "0.999900", "1 TO 3300 PSIA")},
      {"negative critical temperature",
       "three_components",
       {{"   550.6    765.22", "   550.6   -765.22"}},
       impossible("TCRIT(2) OF COMPONENT NC4", "-765.220", "5 TO 5000 DEG R")},
      // Shown with the digits that put it beyond the bound, not the 5000.00 of six.
      {"critical temperature just above 5000 deg R",
       "three_components",
       {{"   550.6    765.22", "   550.6   5000.001"}},
       impossible("TCRIT(2) OF COMPONENT NC4", "5000.001", "5 TO 5000 DEG R")},
      {"zero critical volume",
       "three_components",
       {{"   343.01   1.5794", "   343.01   0.0"}},
       impossible("VCRIT(1) OF COMPONENT C1", "0", "ABOVE 0 FT3/LB-MOLE (A VISCOSITY IN CP WITH IVISC = 2)")},
      {"zero molecular weight",
       "three_components",
       {{"   9.9955   142.285", "   9.9955   0.0"}},
       impossible("CMW(3) OF COMPONENT NC10", "0", "1 TO 5000 LB/LB-MOLE")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // The echo is taken once the stop has been caught, so its last lines are the error block. A
    // deck that is accepted fails inside refused() and again at the comparison below.
    const auto lines = refused(c.deck, c.edits);
    const std::string text = test::read_file(dir.path / "INPUT.DAT");
    // The search finds the first match in the file. A replacement text that also occurs earlier in
    // the deck would therefore give the wrong line number, even though the refusal itself is
    // right.
    const std::size_t at = text.find(c.edits[c.at_edit].second);
    // Without this check a missing text would give npos, and the count below would run far beyond
    // the end of the string.
    ASSERT_NE(at, std::string::npos);
    // Lines count from 1, so the line of the match is one more than the number of line ends before
    // it. With 40 line ends before the text and an offset of 2, the expected line is 43.
    const long line = 1 + std::count(text.begin(), text.begin() + long(at), '\n') + c.at_offset;
    auto tail = c.tail;
    tail.push_back(" *** VALUE IN ERROR: FILE INPUT.DAT, LINE " + std::to_string(line));
    // The line number is passed a second time as a number, so the place recorded by the stop is
    // compared as well as the printed text.
    test::expect_tail_and_record_line(lines, tail, int(line));
  }
}

}  // namespace
}  // namespace mrx
