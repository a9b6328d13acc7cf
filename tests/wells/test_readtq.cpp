// READTQ: the records of every type code with their echo, the segment as a whole (end record, wells
// listed twice or not at all, the reports of the variable-width grids), the tracer rates, and the
// refusals of bad records. The echo lines are those of gfortran for the same formats and values.
#include <functional>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "support/deck_start.hpp"
#include "wells/readtq_fixture.hpp"

namespace mrx {
namespace {

using test::comments;
using test::rg;
using test::segment;

const std::vector<std::string> HEAD_10_DAYS = {
    "", "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)",
    "     10.0000   1.0000         1     0.000000E+00    0.000000E+00"};
const std::vector<std::string> STEP_CONTROLS = {
    "", "      DTMAX(D)  DTMIN(D)  DSLIM     DPLIM     DVLIM    DMFACT",
    "    5.00000   0.01000   0.05000   0.10000   0.01000   0.50000"};
const std::vector<std::string> NO_END_CRITERION = {
    "            IESOCF        IHCLIM  HCLIM (LB-MOLES)  H2OLIM (STB)", "  0  0  0.00000E+00  0.00000E+00"};

std::vector<std::string> cat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

/// Values a record must overwrite or clear, in every field of well w.
void fill_well(int w) {
  auto& W = WELLS;
  W.QT(w) = W.QTW(w) = W.PBH(w) = W.QWTOT(w) = W.RHOINJ(w) = 9.0;
  W.H2OFRAC(w) = W.H2OFW(w) = 0.9;
  for (int p = 1; p <= COMPONENTS.NP; ++p)
    W.QPSPEC(w, p) = W.QWPH(w, p) = W.PHFINJ(w, p) = W.DENINJ(w, p) = W.QVPH(w, p) = 9.0;
  for (int k = 1; k <= 3; ++k) W.ZINJ(w, k) = 0.9;
  for (int k = 1; k <= 4; ++k) W.QWCOMP(w, k) = 9.0;
  W.ISWITCH(w) = 7;
  W.RATESC(w) = 99.0;
  W.ANG(w) = 0.75;
  for (int l = 1; l <= 2; ++l) W.PWCL(w, l) = W.PWCLEQ(w, l) = 777.0;
  for (int l = 1; l <= 2; ++l) {
    W.QWCL(w, l) = 9.0;
    for (int k = 1; k <= 4; ++k) W.WCOMPF(w, l, k) = 9.0;
  }
}

/// Water density at P by the water compressibility of the fixture.
double water_density(double P) {
  return ((P - 14.7) * 3e-6 + 1.0) * 3.467;
}

struct ReadtqRecords : test::ReadtqRun {};

TEST_F(ReadtqRecords, EveryTypeCodeStoresItsControlsAndEchoesItsRecord) {
  struct Case {
    const char* name;
    int INUG;
    int w, code;
    std::string record;
    std::vector<std::string> echo;  ///< the lines after the step controls
    std::function<void()> check;
  };
  const auto& W = WELLS;
  const Case CASES[] = {
      {"1, molar-rate injector with two components",
       0,
       1,
       1,
       rg("1 1") + rg("250.0 0.2 2 1 4500.0") + comments() + "1 0.7\n3 0.3\n",
       {"   WELL NO.  INJECTOR QT(MOL/D) H2O FRAC.     NCOMP   ISWITCH      PBHC(PSI)",
        "          1         1  0.250E+03    0.2000         2         1       4500.000",
        "  COMP. NO. COMP. NAME MOLE FRAC", "          1   C1         0.70000",
        "          3   NC10       0.30000"},
       [&] {
         EXPECT_EQ(W.QT(1), 250.0);
         EXPECT_EQ(W.QTW(1), 250.0);
         EXPECT_EQ(W.H2OFRAC(1), 0.2);
         EXPECT_EQ(W.H2OFW(1), 0.2);
         EXPECT_EQ(W.ISWITCH(1), 1);
         EXPECT_EQ(W.PBH(1), 4500.0);
         // Water 0.2 of 250; the hydrocarbon 200 split by the composition; C4 not listed.
         EXPECT_DOUBLE_EQ(W.QWCOMP(1, 4), 50.0);
         EXPECT_DOUBLE_EQ(W.QWCOMP(1, 1), 140.0);
         EXPECT_EQ(W.QWCOMP(1, 2), 0.0);
         EXPECT_DOUBLE_EQ(W.QWCOMP(1, 3), 60.0);
         EXPECT_EQ(W.ZINJ(1, 1), 0.7);
         EXPECT_EQ(W.ZINJ(1, 2), 0.0);
         EXPECT_EQ(W.ZINJ(1, 3), 0.3);
         EXPECT_EQ(W.QPSPEC(1, 1), 0.0);
         EXPECT_EQ(W.QWPH(1, 3), 0.0);
         EXPECT_EQ(W.PWCL(1, 1), 777.0);
       }},
      {"2, pressure injector of water",
       0,
       1,
       2,
       rg("1 2") + rg("3800.0 1.0 0 0 150.0"),
       {"   WELL NO.  INJECTOR PBH(PSIA) H2O FRAC.    NCOMP    ISWITCH    RATESC",
        "          1         2  3800.000    1.0000         0         0   150.000"},
       [&] {
         EXPECT_EQ(W.PBH(1), 3800.0);
         EXPECT_EQ(W.ISWITCH(1), 0);
         EXPECT_EQ(W.RATESC(1), 150.0);
         // The first completion carries the bottom-hole pressure; the second keeps its own.
         EXPECT_EQ(W.PWCL(1, 1), 3800.0);
         EXPECT_EQ(W.PWCLEQ(1, 1), 3800.0);
         EXPECT_EQ(W.PWCL(1, 2), 777.0);
         EXPECT_EQ(W.H2OFW(1), 1.0);
         EXPECT_EQ(W.QT(1), 0.0);
         EXPECT_EQ(W.QTW(1), 0.0);
         for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.QWCOMP(1, k), 0.0) << k;
         // No composition lines: the stream is water at the pressure of block 1 (1600 psia).
         EXPECT_DOUBLE_EQ(W.DENINJ(1, 1), water_density(1600.0));
         EXPECT_EQ(W.DENINJ(1, 2), 0.0);
         EXPECT_EQ(W.PHFINJ(1, 2), 0.0);
         EXPECT_DOUBLE_EQ(W.RHOINJ(1), 18.0 * water_density(1600.0));
       }},
      {"2 on a variable-width grid: the well angle, switch and gas cap kept",
       1,
       1,
       2,
       rg("1 2") + rg("3800.0 1.0 0 0.25"),
       {"   WELL NO.  INJECTOR PBH(PSIA) H2O FRAC.    NCOMP ANG(RAD)",
        "          1         2  3800.000    1.0000         0    0.250000E+00"},
       [&] {
         EXPECT_EQ(W.ANG(1), 0.25);
         EXPECT_EQ(W.ISWITCH(1), 7);
         EXPECT_EQ(W.RATESC(1), 99.0);
         EXPECT_EQ(W.PWCL(1, 1), 3800.0);
       }},
      {"4, surface-rate injector",
       0,
       1,
       4,
       rg("1 4") + rg("100.0 50.0 1 1 5000.0 75.0") + comments() + "1 1.0\n",
       {"   WELL NO.  INJECTOR WATER RATE(STB/D) GAS RATE(MSCF/D)     NCOMP   ISWITCH      PBHC(PSI)      "
        "RATESC",
        "          1         4  0.100E+03          50.000                 1         1  5000.000          "
        "75.000",
        "  COMP. NO. COMP. NAME MOLE FRAC", "          1   C1         1.00000"},
       [&] {
         // 50 MSCF/d at 2.6357408 lb-moles per MSCF; 100 STB/d at 5.615 ft3/STB and 3.467 lb-moles/ft3
         // (both constants in single precision).
         const double QH = 50.0 * 2.6357407569885254;
         const double water = 3.467 * 5.614999771118164 * 100.0;
         EXPECT_DOUBLE_EQ(W.QT(1), QH + water);
         EXPECT_DOUBLE_EQ(W.QTW(1), QH + water);
         EXPECT_DOUBLE_EQ(W.H2OFRAC(1), water / (QH + water));
         EXPECT_DOUBLE_EQ(W.H2OFW(1), water / (QH + water));
         EXPECT_DOUBLE_EQ(W.QWCOMP(1, 4), water);
         EXPECT_DOUBLE_EQ(W.QWCOMP(1, 1), QH);
         EXPECT_EQ(W.QPSPEC(1, 1), 100.0);
         EXPECT_EQ(W.QPSPEC(1, 3), 50.0);
         EXPECT_EQ(W.QWPH(1, 1), 100.0);
         EXPECT_EQ(W.QWPH(1, 3), 50.0);
         EXPECT_EQ(W.QWPH(1, 2), 0.0);
         EXPECT_EQ(W.RATESC(1), 75.0);
       }},
      {"-1, molar-rate producer",
       0,
       2,
       -1,
       rg("2 -1") + rg("-300.0 1 1500.0"),
       {"   WELL NO.  PRODUCER QT(MOL/D)   ISWITCH PBH(PSIA)",
        "          2        -1 -0.300E+03         1 1500.0000"},
       [&] {
         EXPECT_EQ(W.QT(2), -300.0);
         EXPECT_EQ(W.QTW(2), -300.0);
         EXPECT_EQ(W.PBH(2), 1500.0);
         EXPECT_EQ(W.ISWITCH(2), 1);
         EXPECT_EQ(W.H2OFW(2), 0.0);
         EXPECT_EQ(W.RHOINJ(2), 0.0);
         EXPECT_EQ(W.DENINJ(2, 1), 0.0);
         EXPECT_EQ(W.PWCL(2, 2), 777.0);
       }},
      {"-2, pressure producer completed from layer 2",
       0,
       2,
       -2,
       rg("2 -2") + rg("1200.0"),
       {"   WELL NO.  PRODUCER PBH(PSIA)", "          2        -2  1200.000"},
       [&] {
         EXPECT_EQ(W.PBH(2), 1200.0);
         EXPECT_EQ(W.PWCL(2, 2), 1200.0);
         EXPECT_EQ(W.PWCLEQ(2, 2), 1200.0);
         EXPECT_EQ(W.PWCL(2, 1), 777.0);
         EXPECT_EQ(W.ISWITCH(2), 7);
       }},
      {"-2 on a variable-width grid",
       1,
       2,
       -2,
       rg("2 -2") + rg("1200.0 0.5"),
       {"   WELL NO.  PRODUCER PBH(PSIA) ANG(RAD)", "          2        -2  1200.000     0.500"},
       [&] {
         EXPECT_EQ(W.ANG(2), 0.5);
         EXPECT_EQ(W.PWCL(2, 2), 1200.0);
       }},
      {"-4, oil-rate producer",
       0,
       2,
       -4,
       rg("2 -4") + rg("-80.0 1 1000.0"),
       {"   WELL NO.  PRODUCER OIL RATE(STB/D) ISWITCH MIN. PBH(PSI)",
        "          2        -4    -0.80000E+02         1     1000.0000"},
       [&] {
         EXPECT_EQ(W.QPSPEC(2, 2), -80.0);
         EXPECT_EQ(W.QWPH(2, 2), -80.0);
         EXPECT_EQ(W.QTW(2), 0.0);
         EXPECT_EQ(W.H2OFW(2), 0.0);
         EXPECT_EQ(W.QT(2), 0.0);
         EXPECT_EQ(W.PBH(2), 1000.0);
       }},
      {"0, shut: nothing read, the well reset",
       0,
       2,
       0,
       rg("2 0"),
       {},
       [&] {
         EXPECT_EQ(W.QT(2), 0.0);
         EXPECT_EQ(W.QTW(2), 0.0);
         EXPECT_EQ(W.PBH(2), 0.0);
         EXPECT_EQ(W.QWTOT(2), 0.0);
         for (int p = 1; p <= 3; ++p) EXPECT_EQ(W.QWPH(2, p), 0.0);
         for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.QWCOMP(2, k), 0.0);
         // The completion rates of its last step go with it: the transport adds them whatever the
         // well's state.
         for (int l = 1; l <= 2; ++l) {
           EXPECT_EQ(W.QWCL(2, l), 0.0) << l;
           for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.WCOMPF(2, l, k), 0.0) << l << " " << k;
         }
         EXPECT_EQ(W.ISWITCH(2), 7);
         EXPECT_EQ(W.PWCL(2, 2), 777.0);
       }},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup();
    GRID.INUG = c.INUG;
    if (c.INUG == 1) GRID.IGEOM = 23;
    fill_well(c.w);
    const std::string head =
        c.INUG == 1 ? rg("10.0 1.0 1 0.0 0.0") + rg("0 0 0.0 0.0") + rg("5.0 0.01 0.05 0.1 0.01 0.5")
                    : segment("10.0 1.0 1 0.0 0.0");
    ASSERT_EQ(run(head + c.record + "NOT A RECORD\n"), 0);
    EXPECT_EQ(WELLS.IWTYPE(c.w), c.code);
    const auto lines = echo();
    EXPECT_EQ(lines, cat({HEAD_10_DAYS, c.INUG == 1 ? NO_END_CRITERION : std::vector<std::string>{},
                          STEP_CONTROLS, c.echo}));
    EXPECT_EQ(WELLS.IWTYPE0(c.w), WELLS.IWTYPE(c.w));
    EXPECT_EQ(RUNCONTROL.ISEG, 1);
    c.check();
  }
}

// Values at the edges of their echo fields: the largest that the F field holds prints as it always did,
// the next takes the E form of the same width, and so does the bound of the value's range (1E+09 for
// a rate, 50000 psia for a pressure). The lines are laid out by hand from the record formats: a gas
// rate in F10.3 (E10.4 beyond 999999.999), RATESC in F9.3 (E9.3 beyond 99999.999), a producer's
// pressure limit in F9.4 (E9.3 beyond 9999.9999).
TEST_F(ReadtqRecords, ValuesBeyondTheirFixedFieldsEchoInTheEFormOfTheSameWidth) {
  struct Case {
    const char* name;
    std::string record;
    std::string heading, line;
  };
  const std::string TYPE4 =
      "   WELL NO.  INJECTOR WATER RATE(STB/D) GAS RATE(MSCF/D)     NCOMP   ISWITCH      PBHC(PSI)      "
      "RATESC";
  const std::string TYPE2 = "   WELL NO.  INJECTOR PBH(PSIA) H2O FRAC.    NCOMP    ISWITCH    RATESC";
  const std::string TYPE_M1 = "   WELL NO.  PRODUCER QT(MOL/D)   ISWITCH PBH(PSIA)";
  const Case CASES[] = {
      {"4, the largest rates that fit", rg("1 4") + rg("45000.0 999999.999 0 1 50000.0 99999.999"), TYPE4,
       "          1         4  0.450E+05      999999.999                 0         1 50000.000       "
       "99999.999"},
      {"4, the next rates", rg("1 4") + rg("45000.0 1.0E6 0 1 50000.0 1.0E5"), TYPE4,
       "          1         4  0.450E+05      0.1000E+07                 0         1 50000.000       "
       "0.100E+06"},
      {"4, the rate bounds", rg("1 4") + rg("45000.0 1.0E9 0 1 50000.0 1.0E9"), TYPE4,
       "          1         4  0.450E+05      0.1000E+10                 0         1 50000.000       "
       "0.100E+10"},
      {"2, the largest cap that fits", rg("1 2") + rg("3800.0 1.0 0 0 99999.999"), TYPE2,
       "          1         2  3800.000    1.0000         0         0 99999.999"},
      {"2, the next cap", rg("1 2") + rg("3800.0 1.0 0 0 100000.0"), TYPE2,
       "          1         2  3800.000    1.0000         0         0 0.100E+06"},
      {"2, the cap bound", rg("1 2") + rg("3800.0 1.0 0 0 1.0E9"), TYPE2,
       "          1         2  3800.000    1.0000         0         0 0.100E+10"},
      {"-1, the largest limit that fits", rg("2 -1") + rg("-300.0 1 9999.9999"), TYPE_M1,
       "          2        -1 -0.300E+03         1 9999.9999"},
      {"-1, the next limit", rg("2 -1") + rg("-300.0 1 10000.0"), TYPE_M1,
       "          2        -1 -0.300E+03         1 0.100E+05"},
      {"-1, the pressure bound", rg("2 -1") + rg("-300.0 1 50000.0"), TYPE_M1,
       "          2        -1 -0.300E+03         1 0.500E+05"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup();
    ASSERT_EQ(run(segment("10.0 1.0 1 0.0 0.0") + c.record), 0);
    EXPECT_EQ(echo(), cat({HEAD_10_DAYS, STEP_CONTROLS, {c.heading, c.line}}));
  }
  // The segment record (TM in F11.4, DT in F9.4) and the step controls (F9.5), which the reader does
  // not bound but DTMAX and DTMIN, at the largest values that fit and beyond. DT follows TM without a
  // blank between the fields: beyond its field it keeps a blank before its E form (E8.2), so that the
  // line splits into both values; the largest values that fit fill both fields, as the layout has them.
  const std::string SEGMENT_HEAD = "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)";
  const std::string STEP_HEAD = "      DTMAX(D)  DTMIN(D)  DSLIM     DPLIM     DVLIM    DMFACT";
  setup();
  ASSERT_EQ(run(rg("999999.9999 9999.9999 0 0.0 0.0") +
                    rg("999.99999 0.01 999.99999 999.99999 999.99999 999.99999") +
                    rg("1.0E6 1.0E4 0 0.0 0.0") + rg("999.99999 0.01 1000.0 1000.0 1000.0 1000.0"),
                2),
            0);
  EXPECT_EQ(echo(), std::vector<std::string>(
                        {"", SEGMENT_HEAD, " 999999.99999999.9999         0     0.000000E+00    0.000000E+00",
                         "", STEP_HEAD, "  999.99999   0.01000 999.99999 999.99999 999.99999 999.99999", "",
                         SEGMENT_HEAD, " 0.10000E+07 0.10E+05         0     0.000000E+00    0.000000E+00", "",
                         STEP_HEAD, "  999.99999   0.01000 0.100E+04 0.100E+04 0.100E+04 0.100E+04"}));
}

TEST_F(ReadtqRecords, SegmentsInTurnUntilTheEndRecord) {
  setup();
  auto& W = WELLS;
  const std::string deck =
      // 1: an injector of water and a molar-rate producer.
      segment("365.0 1.0 2 12.5 0.0") + rg("1 1") + rg("100.0 1.0 0 1 5000.0") + rg("2 -1") +
      rg("-300.0 1 1500.0") +
      // 2: well 1 twice, the second record winning; well 2 not listed.
      segment("730.0 1.0 2 0.0 0.0") + rg("1 1") + rg("250.0 0.2 1 1 4500.0") + comments() + "2 1.0\n" +
      rg("1 -4") + rg("-80.0 1 1000.0") +
      // 3: no well record.
      rg("800.0 2.0 0 1.5 2.5") + rg("9.0 0.02 0.06 0.2 0.02 0.6") +
      // The end record, and a line that is never read.
      rg("0.0 0.0 0 0.0 0.0") + "NOT A RECORD\n";
  int lines_after_end = 0;
  ASSERT_EQ(run(deck, 4,
                [&](int done) {
                  if (done == 1) {
                    // The rate routines shut well 2 and set its rates.
                    W.IWTYPE(2) = 0;
                    W.QWPH(2, 2) = -42.0;
                    W.QWCOMP(2, 1) = -17.0;
                  }
                  if (done == 2) {
                    EXPECT_EQ(W.IWTYPE(1), -4);
                    EXPECT_EQ(W.IWTYPE0(1), -4);
                    // The second record reset the first one's injector data.
                    EXPECT_EQ(W.ZINJ(1, 2), 0.0);
                    for (int k = 1; k <= 4; ++k) EXPECT_EQ(W.QWCOMP(1, k), 0.0) << k;
                    EXPECT_EQ(W.DENINJ(1, 1), 0.0);
                    EXPECT_EQ(W.RHOINJ(1), 0.0);
                    EXPECT_EQ(W.H2OFRAC(1), 0.0);
                    EXPECT_EQ(W.QWPH(1, 2), -80.0);
                    // The unlisted well keeps everything, its shut-in too.
                    EXPECT_EQ(W.IWTYPE(2), 0);
                    EXPECT_EQ(W.IWTYPE0(2), -1);
                    EXPECT_EQ(W.QT(2), -300.0);
                    EXPECT_EQ(W.QWPH(2, 2), -42.0);
                    EXPECT_EQ(W.QWCOMP(2, 1), -17.0);
                  }
                  if (done == 3) lines_after_end = reader(1).line() + 4;
                  if (done == 4) {
                    EXPECT_EQ(reader(1).line(), lines_after_end);
                  }
                }),
            0);
  const auto& RC = RUNCONTROL;
  // The segment without wells changed the segment values only.
  EXPECT_EQ(W.GORLIM, 0.0);
  EXPECT_EQ(W.WORLIM, 0.0);
  EXPECT_EQ(RC.DTMAX, 9.0);
  EXPECT_EQ(RC.DMFACT, 0.6);
  EXPECT_EQ(W.QWPH(1, 2), -80.0);
  // The end record: counted, nothing read after it.
  EXPECT_EQ(RC.ISEG, 4);
  EXPECT_EQ(RC.TM, 0.0);
  EXPECT_EQ(RC.IESOCF, 0);
  test::expect_tail(echo(), {"", "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)",
                             "      0.0000   0.0000         0     0.000000E+00    0.000000E+00"});
  test::expect_block(echo(), {"", "         TM(D)     DT(D) NWELLS GORLIM(MSCF/STB) WORLIM(STB/STB)",
                              "    365.0000   1.0000         2     0.125000E+02    0.000000E+00"});
}

TEST_F(ReadtqRecords, VariableWidthGridsReportTheStateBeforeEverySegmentAfterTheFirst) {
  struct Case {
    const char* name;
    int IRDVAR, NPR, NPF, NCT, ISTORE;
    std::vector<std::string> calls;  ///< the reports before the second segment's record is tested
  };
  const Case CASES[] = {
      {"every report",
       1,
       1,
       1,
       1,
       1,
       {"PRINT_PROFILE", "PRINT_CONTOUR", "PRINT_TABLE", "PRINT_HISTORY", "WRITE_STORE"}},
      {"no print times, no store, block-order input", 2, 0, 0, 0, 0, {"PRINT_HISTORY"}},
      {"table times with block-order input", 2, 1, 0, 0, 0, {"PRINT_HISTORY"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup();
    GRID.INUG = 1;
    GRID.IGEOM = 23;
    SIZES.IRDVAR = c.IRDVAR;
    auto& O = OUTPUTCTL;
    O.NPR = c.NPR, O.NPF = c.NPF, O.NCT = c.NCT;
    O.TPR(1) = O.TPF(1) = O.TCT(1) = 100.0;
    RUNCONTROL.ISTORE = c.ISTORE;
    const std::string deck = rg("50.0 1.0 0 0.0 0.0") + rg("1 2 500.0 0.0") +
                             rg("5.0 0.01 0.05 0.1 0.01 0.5") + rg("0.0 0.0 0 0.0 0.0");
    ASSERT_EQ(run(deck, 2,
                  [&](int done) {
                    if (done != 1) return;
                    // Nothing is reported before the first segment.
                    EXPECT_TRUE(test::report_calls.empty());
                    EXPECT_EQ(RUNCONTROL.IESOCF, 1);
                  }),
              0);
    // The end record still reports the state reached, clears the criterion, and keeps its limits.
    EXPECT_EQ(test::report_calls, c.calls);
    const auto& RC = RUNCONTROL;
    EXPECT_EQ(RC.IESOCF, 0);
    EXPECT_EQ(RC.IHCLIM, 2);
    EXPECT_EQ(RC.HCLIM, 500.0);
    EXPECT_EQ(RC.ISEG, 2);
  }
}

TEST_F(ReadtqRecords, EverySegmentStepStaysWithinTheFirstPrintTimes) {
  struct Case {
    const char* name;
    int IPV, NPR, NPF, NCT;
    double DT2;  ///< the step of the second segment; the first print times are all 2.0
    bool stops;
  };
  const Case CASES[] = {
      {"the step equal to the first TABLE time", 0, 1, 0, 0, 2.0, false},
      {"a later segment beyond the first TABLE time", 0, 1, 0, 0, 2.5, true},
      {"beyond the first PROFILE time", 0, 0, 1, 0, 2.5, true},
      {"beyond the first CONTOUR time", 0, 0, 0, 1, 2.5, true},
      {"beyond a time without its report", 0, 0, 0, 0, 2.5, false},
      {"print times in pore volumes", 1, 1, 1, 1, 2.5, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup();
    auto& O = OUTPUTCTL;
    O.IPV = c.IPV, O.NPR = c.NPR, O.NPF = c.NPF, O.NCT = c.NCT;
    O.TPR(1) = O.TPF(1) = O.TCT(1) = 2.0;
    const std::string deck = segment("10.0 1.0 0 0.0 0.0") +
                             segment("20.0 " + std::to_string(c.DT2) + " 0 0.0 0.0") +
                             rg("0.0 0.0 0 0.0 0.0");
    const int status = run(deck, 3);
    if (!c.stops) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(RUNCONTROL.ISEG, 3);
      continue;
    }
    EXPECT_NE(status, 0);
    const auto lines = echo();
    test::expect_tail(lines, {"     20.0000   2.5000         0     0.000000E+00    0.000000E+00", "",
                              " ***** ERROR *****", "  TABLE TIMES ARE BEYOND SIMULATION TIMES"});
  }
}

/// An injector of well 1 with C1 0.6 and NC4 0.4 and three tracer lines.
const std::string TRACED_INJECTOR = rg("1 1") + rg("100.0 0.4 2 1 5000.0") + comments() + "1 0.6\n2 0.4\n" +
                                    rg("3") + comments() + "1 1000.0\n2 2.5\n3 0.125\n";

void set_tracers(int water_unit, int oil_unit, int gas_unit) {
  auto& T = TRACERS;
  T.IFLAGT = 1;
  T.NCTR = 3;
  T.ITYPET(1) = 1, T.ITYPET(2) = 2, T.ITYPET(3) = 3;
  T.IUNIT(1) = water_unit, T.IUNIT(2) = oil_unit, T.IUNIT(3) = gas_unit;
  T.NAMET(1) = "WTRACER", T.NAMET(2) = "OTRACER", T.NAMET(3) = "GTRACER";
}

TEST_F(ReadtqRecords, TracerRatesOfARateInjectorByPhaseAndUnit) {
  // The stream: 100 lb-moles/d, 40 of water; 60 of hydrocarbon, 36 of C1 and 24 of NC4.
  const double Qw = 40.0, QH = 60.0;
  const double M = 36.0 * test::C1.mw + 24.0 * test::NC4.mw;  // lbm/d of hydrocarbon
  const double LIT = 28.31684684753418;                       // litres per ft3, single precision
  const double RTs = 10.732000350952148 * 520.0;              // R Tstd, single-precision R
  // The hydrocarbon as one phase at 14.7 psia and 60 F: its Peng-Robinson Z.
  double Zst = 0.0;
  test::c1_c4_c10(test::TSTD_R).ln_phi({0.6, 0.4, 0.0}, 14.7, &Zst);
  // Water at 14.7 psia is at its reference pressure: DENSWS lb-moles/ft3.
  const double water_litres = LIT * Qw / 3.467;
  struct Case {
    int unit, gas_unit;
    double water, oil, gas;
  };
  const Case CASES[] = {
      // ppm by mass: lbm/d.
      {1, 1, 18.0 * 1000.0 * Qw / 1e6, M * 2.5 / 1e6, M * 0.125 / 1e6},
      // per litre at standard conditions: the water, the hydrocarbon phase, the ideal gas.
      {2, 2, water_litres * 1000.0, QH * Zst * RTs / 14.7 * LIT * 2.5, LIT * RTs * QH * 0.125 / 14.7},
      // meq per ml, a thousand times the per-litre amounts (not for gas tracers).
      {3, 2, 1000.0 * water_litres * 1000.0, 1000.0 * QH * Zst * RTs / 14.7 * LIT * 2.5,
       LIT * RTs * QH * 0.125 / 14.7},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.unit);
    setup();
    set_tracers(c.unit, c.unit, c.gas_unit);
    ASSERT_EQ(run(segment("10.0 1.0 1 0.0 0.0") + TRACED_INJECTOR), 0);
    const auto& T = TRACERS;
    EXPECT_NEAR(T.TRWELL(1, 1), c.water, 1e-12 * c.water);
    EXPECT_NEAR(T.TRWELL(1, 2), c.oil, 1e-6 * c.oil);
    EXPECT_NEAR(T.TRWELL(1, 3), c.gas, 1e-12 * c.gas);
    EXPECT_EQ(T.TRINJC(1, 2), 2.5);
    EXPECT_EQ(T.NCOMPT, 3);
    // The oil-tracer evaluation at standard conditions leaves the flash R T at the reservoir's.
    EXPECT_EQ(EOSOPTS.RTFL, ROCKFLUID.RT);
    test::expect_block(
        echo(), {"    NCOMPT", "          3", " TRACER NO. TRACER NAME     CONCENTRATION",
                 "          1    WTRACER         1000.00000", "          2    OTRACER            2.50000",
                 "          3    GTRACER            0.12500"});
  }
}

TEST_F(ReadtqRecords, TracerDataOfOtherRecords) {
  setup();
  set_tracers(1, 1, 1);
  auto& T = TRACERS;
  for (int t = 1; t <= 3; ++t) T.TRINJC(2, t) = T.TRWELL(2, t) = 5.0;
  // A pressure injector stores its concentrations only; a producer's record clears its well's tracers.
  const std::string deck = segment("10.0 1.0 2 0.0 0.0") + rg("1 2") + rg("3000.0 1.0 0 0 0.0") + rg("1") +
                           comments() + "1 800.0\n" + rg("2 -2") + rg("1000.0");
  ASSERT_EQ(run(deck), 0);
  EXPECT_EQ(T.TRINJC(1, 1), 800.0);
  EXPECT_EQ(T.TRWELL(1, 1), 0.0);
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(T.TRINJC(2, t), 0.0) << t;
    EXPECT_EQ(T.TRWELL(2, t), 0.0) << t;
  }
  // Without tracers defined an injector still reads its tracer count.
  setup();
  T.IFLAGT = 1;
  T.NCTR = 0;
  ASSERT_EQ(run(segment("10.0 1.0 1 0.0 0.0") + rg("1 2") + rg("3000.0 1.0 0 0 0.0") + rg("0") +
                    rg("0.0 0.0 0 0.0 0.0"),
                2),
            0);
  EXPECT_EQ(T.NCOMPT, 0);
  EXPECT_EQ(RUNCONTROL.ISEG, 2);
}

TEST_F(ReadtqRecords, BadRecordsStopTheRunWithTheirErrorBlock) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string deck;
    std::vector<std::string> tail;  ///< the last lines of TEST.ECH
    std::function<void()> after{};  ///< checks of the state the stop left
  };
  // A segment of one well record, or of none after an end criterion.
  const auto one = [](const std::string& record) { return segment("10.0 1.0 1 0.0 0.0") + record; };
  const auto criterion = [](const std::string& record) {
    return rg("10.0 1.0 0 0.0 0.0") + rg(record) + rg("5.0 0.01 0.05 0.1 0.01 0.5");
  };
  const std::string ERR = " ****** ERROR ******";
  const std::string ABORT = " PROGRAM ABORTED AT SUBROUTINE READTQ";
  const auto none = [] {};
  const auto tracers = [] { set_tracers(1, 1, 3); };
  const auto variable_width = [] {
    GRID.INUG = 1;
    GRID.IGEOM = 23;
  };
  const Case CASES[] = {
      {"a well number above NW",
       none,
       one(rg("4 1")),
       {ERR, " IMPROPER VALUE OF WELL NO. IN A WELL RECORD OF SEGMENT 1",
        " WELL NO. =     4   (ALLOWED: 1 TO 3)", ABORT}},
      {"well number 0",
       none,
       one(rg("0 -1")),
       {ERR, " IMPROPER VALUE OF WELL NO. IN A WELL RECORD OF SEGMENT 1",
        " WELL NO. =     0   (ALLOWED: 1 TO 3)", ABORT}},
      {"type code 5",
       none,
       one(rg("1 5")),
       {ERR, " IMPROPER VALUE OF IWTYPE IN THE WELL RECORD OF WELL 1", " IWTYPE =     5   (ALLOWED: -4 TO 4)",
        ABORT}},
      {"type code 3",
       none,
       one(rg("1 3")),
       {ERR, " CANNOT SPECIFY CONSTANT RESERVOIR VOLUME FOR AN INJECTOR OR PRODUCER.", ABORT},
       [] { EXPECT_EQ(WELLS.IWTYPE0(1), 3); }},
      {"type code -3",
       none,
       one(rg("2 -3")),
       {ERR, " CANNOT SPECIFY CONSTANT RESERVOIR VOLUME FOR AN INJECTOR OR PRODUCER.", ABORT}},
      {"more composition lines than components",
       none,
       one(rg("1 1") + rg("100.0 0.5 4 1 5000.0")),
       {"          1         1  0.100E+03    0.5000         4         1       5000.000", ERR,
        " IMPROPER VALUE OF NCOMP IN THE TYPE RECORD OF WELL 1", " NCOMP =     4   (ALLOWED: 0 TO 3)",
        ABORT}},
      {"a negative number of composition lines",
       none,
       one(rg("1 2") + rg("3000.0 0.5 -1 0 0.0")),
       {ERR, " IMPROPER VALUE OF NCOMP IN THE TYPE RECORD OF WELL 1", " NCOMP =    -1   (ALLOWED: 0 TO 3)",
        ABORT}},
      {"a component above NC",
       none,
       one(rg("1 1") + rg("100.0 0.5 2 1 5000.0") + comments() + "1 0.5\n4 0.5\n"),
       {"          1   C1         0.50000", ERR,
        " IMPROPER VALUE OF COMPONENT IN COMPOSITION LINE 2 OF WELL 1",
        " COMPONENT =     4   (ALLOWED: 1 TO 3)", ABORT}},
      {"a stream of neither water nor hydrocarbon",
       none,
       one(rg("1 1") + rg("100.0 0.0 0 1 5000.0")),
       {ERR,
        " AN INJECTED STREAM WITHOUT WATER AND WITHOUT HYDROCARBON COMPONENTS IN THE TYPE RECORD OF WELL 1",
        " H2OFRAC =   0.0000   NCOMP =     0", ABORT}},
      {"surface rates of neither water nor gas",
       none,
       one(rg("1 4") + rg("0.0 0.0 0 1 5000.0 0.0")),
       {ERR,
        " AN INJECTED STREAM WITHOUT WATER AND WITHOUT HYDROCARBON COMPONENTS IN THE TYPE RECORD OF WELL 1",
        " H2OFRAC =   0.0000   NCOMP =     0", ABORT}},
      {"more tracer lines than tracers",
       tracers,
       one(rg("1 2") + rg("3000.0 1.0 0 0 0.0") + rg("4")),
       {"    NCOMPT", "          4", ERR, " IMPROPER VALUE OF NCOMPT IN THE TRACER COUNT OF WELL 1",
        " NCOMPT =     4   (ALLOWED: 0 TO 3)", ABORT}},
      {"a tracer above NCTR",
       tracers,
       one(rg("1 2") + rg("3000.0 1.0 0 0 0.0") + rg("1") + comments() + "4 1.0\n"),
       {ERR, " IMPROPER VALUE OF TRACER IN TRACER LINE 1 OF WELL 1", " TRACER =     4   (ALLOWED: 1 TO 3)",
        ABORT}},
      {"a gas tracer in meq per ml",
       tracers,
       one(rg("1 1") + rg("100.0 0.5 1 1 5000.0") + comments() + "1 1.0\n" + rg("1") + comments() +
           "3 1.0\n"),
       {"          3    GTRACER            1.00000", " CANNOT USE IUNIT=3 (meq/ml.) FOR GAS TRACER"}},
      {"an injector without completions",
       none,
       one(rg("3 2") + rg("3000.0 1.0 0 0 0.0")),
       {"          3         2  3000.000    1.0000         0         0     0.000", ERR,
        " IMPROPER VALUE OF FIRST COMPLETION BLOCK IN THE INJECTOR RECORD OF WELL 3",
        " FIRST COMPLETION BLOCK =     0   (ALLOWED: 1 TO 8)", ABORT}},
      {"an end criterion outside 0 to 2",
       variable_width,
       criterion("3 1 100.0 0.0"),
       {"  3  1  0.10000E+03  0.00000E+00", ERR,
        " IMPROPER VALUE OF IESOCF IN THE END-CRITERION RECORD OF SEGMENT 1",
        " IESOCF =     3   (ALLOWED: 0 TO 2)", ABORT}},
      {"an end criterion on a component above NC",
       variable_width,
       criterion("1 4 100.0 0.0"),
       {"  1  4  0.10000E+03  0.00000E+00", ERR,
        " IMPROPER VALUE OF IHCLIM IN THE END-CRITERION RECORD OF SEGMENT 1",
        " IHCLIM =     4   (ALLOWED: 1 TO 3)", ABORT}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    setup();
    WELLS.NWCOMPL(3) = 0;
    c.prepare();
    EXPECT_NE(run(c.deck), 0);
    test::expect_tail(echo(), c.tail);
    if (c.after) c.after();
  }
}

}  // namespace
}  // namespace mrx
