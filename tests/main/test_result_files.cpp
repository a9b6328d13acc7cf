// The result files and the header lines written at start-up, the per-step statistics lines, the CPU
// report and the timer table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

using Lines = std::vector<std::string>;

// Compares the written text files character by character with expected lines. A test of a writer
// sets fields of the global blocks, opens the units in a scratch directory with open_result_files,
// calls the writer and reads the result back. Expected lines are put together from counted blanks
// and dashes, so each column width stands as a number in the code. The global blocks and open
// units outlive a test, so the fixture resets them on both sides of it.
std::string blanks(int n) {
  return std::string(n, ' ');
}
// The leading blank is not counted in n: dashes(21) is a line of 22 characters.
std::string dashes(int n) {
  return " " + std::string(n, '-');
}

/// A title line: after one leading blank, each column name preceded by its number of blanks.
std::string title_line(const std::vector<std::pair<int, std::string>>& columns) {
  // The gaps count from after this blank. {6, "TIME"} therefore ends in column 11 (1 + 6 + 4), and
  // a following {4, "NITSPS"} ends ten columns later, in column 21.
  std::string s = " ";
  for (const auto& [gap, name] : columns) s += blanks(gap) + name;
  return s;
}

// Holds what the tests share. Member order matters: cd is built from dir.path, so dir must be
// declared first, and as members are destroyed in reverse order, cd goes before dir.
struct ResultFiles : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  // 34 characters, so the 70-character title field ends in 36 blanks. title70 works out the
  // padding from the length, which must stay at 70 or less.
  const std::string TITLE = "GAS INJECTION, TEN BY TEN BY THREE";

  // The reset comes before the assignments, so that each test starts from the same values. The six
  // counts differ enough to tell most columns of the TEST.TAB header apart, and NB agrees with the
  // grid: 10 * 10 * 3 = 300.
  void SetUp() override {
    test::fresh_process();
    auto& RC = RUNCONTROL;
    RC.BANNER = "-v2013_12";
    RC.TITLE = TITLE;
    GRID.NX = 10;
    GRID.NY = 10;
    GRID.NZ = 3;
    GRID.NB = 300;
    COMPONENTS.NP = 3;
    COMPONENTS.NC = 6;
    // One entry for each of the three phases, indexed from 1.
    RELPERM.IHYSTPH.allocate(3);
    // A one-line deck is enough for most tests; the one that copies the recurrent header replaces
    // it before the units are opened.
    test::write_file(dir / "INPUT.DAT", "deck\n");
  }
  void TearDown() override { test::fresh_process(); }

  // The units are still open when a test reads, so the buffered text must be flushed to disk
  // first. This also lets a test read a file, write more and read it again.
  Lines lines(const std::string& name) {
    flush_all_units();
    return test::read_lines(dir / name);
  }
  /// TITLE as written: one blank, then all 70 characters.
  std::string title70() const { return " " + TITLE + blanks(70 - int(TITLE.size())); }
  // Repeats the BANNER value given in SetUp, so the two must change together. The five trailing
  // blanks are part of the comparison.
  std::string banner_line() const { return " MRX-CO2-v2013_12" + blanks(5); }
};

// Every result file starts empty, also one this run never writes; the restart file is an input.
TEST_F(ResultFiles, EveryFileIsOpenedEmptyAndTheRestartFileKept) {
  // Old content in TEST.TAB and TEST.HIS shows that opening truncates; the same kind of content in
  // TEST.RES must survive.
  test::write_file(dir / "TEST.RES", "stored state\n");
  test::write_file(dir / "TEST.TAB", "old table\n");
  test::write_file(dir / "TEST.HIS", "old history\n");
  open_result_files();
  // Nothing is written between opening and closing, so an empty file below is the work of the
  // opening alone.
  close_all_units();
  for (const char* name : {"TEST.ECH", "TEST.STO", "TEST.PRF", "TEST.TAB", "TEST.HIS", "TEST.CON", "TEST.ERR",
                           "TEST.CPU", "TEST.MES", "TEST.DET", "TEST.IFO", "TEST.SOL", "TEST.TRP", "TEST.DBG",
                           "TEST.FLA", "TEST.NIT", "TEST.NUM", "TEST.TIM", "TEST.RER", "TEST.RPM"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    EXPECT_EQ(test::read_file(dir / name), "");
  }
  EXPECT_EQ(test::read_file(dir / "TEST.RES"), "stored state\n");
  // No post-processor files without IRESTYP = 2.
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.S3ECH"));
}

// Before the deck is read, every file an earlier run wrote goes; the deck, its data files, the restart
// file and files of other names stay.
TEST_F(ResultFiles, FilesOfAnEarlierRunAreRemoved) {
  // Takes in the result files, the post-processor files, the timer table, the temporary store,
  // numbered fort files and several names without the TEST prefix.
  const std::vector<std::string> OLD = {
      "TEST.ECH",     "TEST.STO",     "TEST.PRF",   "TEST.TAB",   "TEST.HIS",        "TEST.CON",
      "TEST.ERR",     "TEST.CPU",     "TEST.MES",   "TEST.DET",   "TEST.IFO",        "TEST.SOL",
      "TEST.TRP",     "TEST.DBG",     "TEST.FLA",   "TEST.NIT",   "TEST.NUM",        "TEST.TIM",
      "TEST.RER",     "TEST.RPM",     "TEST.S3ECH", "TEST.S3TAB", "TEST.S3HIS",      "TEST.S3PERM",
      "TEST.CPUTIME", "TEST.STO.tmp", "fort.11",    "fort.507",   "MESHCONFIRM.DAT", "AUXVECTOR.DAT",
      "gs.txt",       "areas.txt",    "maw.txt"};
  // The near misses matter here: TEST.RES shares the prefix of the result files, and fort.x has no
  // number after the dot. Removal by "TEST." or "fort." alone would fail this test.
  const std::vector<std::string> KEPT = {"INPUT.DAT", "TEST.RES", "POR", "MESH.TXT", "fort.x", "NOTES.TXT"};
  for (const auto& name : OLD) test::write_file(dir / name, "earlier run\n");
  for (const auto& name : KEPT) test::write_file(dir / name, "kept\n");
  remove_old_result_files();
  for (const auto& name : OLD) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const auto& name : KEPT) EXPECT_EQ(test::read_file(dir / name), "kept\n") << name;
}

TEST_F(ResultFiles, ReportHeaders) {
  open_result_files();
  write_report_headers();
  EXPECT_EQ(lines("TEST.DET"), (Lines{" TIME(DAY) TIME(PV) DTVAR(DAY) DTSAT(DAY) "
                                      "DTPRES(DAY) DTVOL(DAY) DTMOLE(DAY) DTMOLT(DAY)",
                                      ""}));
  // Names and numbers end in the same columns: NX ends at 9 + 2 = 11 and its value at 6 + 5 = 11,
  // and each further column adds ten (8 + 2 above, 5 + 5 below).
  EXPECT_EQ(lines("TEST.TAB"),
            (Lines{dashes(21), banner_line(), dashes(21), title70(),
                   blanks(9) + "NX" + blanks(8) + "NY" + blanks(8) + "NZ" + blanks(8) + "NB" + blanks(8) +
                       "NP" + blanks(8) + "NC",
                   // each count I5 and five blanks after it (gfortran ends the record at the last value)
                   blanks(6) + "   10" + blanks(5) + "   10" + blanks(5) + "    3" + blanks(5) + "  300" +
                       blanks(5) + "    3" + blanks(5) + "    6"}));
  EXPECT_EQ(lines("TEST.ERR"), (Lines{"", " " + std::string("  TIME(D)   DT(DAY)  SPDLLT NSPD") +
                                              " CHLSKY NSPD 2PH NOCNV 3PH NOCNV PHDS NOCNV -VE PCMP"}));
  // No monitor table: no monitor header.
  EXPECT_EQ(lines("TEST.RPM"), Lines{});
}

// With NPRPERM set, TEST.RPM gets a header whose legend depends on IPERM. The test runs both forms
// in turn, 2 for the short legend and 7 for the long one, against a common head.
TEST_F(ResultFiles, MonitorHeaderForBothLegends) {
  OUTPUTCTL.NPRPERM = 1;
  auto& R = RELPERM;
  // Three different options, so that a swap of two phases would show in the values line.
  R.IHYSTPH(1) = 1;
  R.IHYSTPH(2) = 0;
  R.IHYSTPH(3) = 2;
  // The first rule has 39 dashes and the later ones 40; the difference is part of the expected
  // text.
  const Lines head = {dashes(39),
                      banner_line(),
                      dashes(40),
                      title70(),
                      dashes(40),
                      blanks(5) + "REL PERM MODEL" + blanks(5) + "HYSTERESIS OPTION FOR PHASE 1" + blanks(5) +
                          "HYSTERESIS OPTION FOR PHASE 2" + blanks(5) + "HYSTERESIS OPTION FOR PHASE 3"};
  // IPERM is passed as two characters, right-aligned (" 2"), while the three hysteresis options
  // are fixed to the 1, 0 and 2 set above.
  auto values = [](const std::string& iperm) {
    return blanks(11) + iperm + blanks(25) + "1" + blanks(33) + "0" + blanks(30) + "2";
  };
  const Lines phases = {" SAT1: PHASE 1 SATURATION", " SAT2: PHASE 2 SATURATION", " SAT3: PHASE 3 SATURATION",
                        " INDPH: PHASE INDEXING"};

  R.IPERM = 2;
  open_result_files();
  write_report_headers();
  Lines expect = head;
  expect.push_back(values(" 2"));
  expect.push_back(dashes(40));
  expect.insert(expect.end(), phases.begin(), phases.end());
  expect.push_back(" KR: TRACKED RELATIVE PERMEABILITY");
  expect.push_back(blanks(5) + "TIME (DAYS)" + blanks(2) + "GRID NO." + blanks(2) + "PHASE" + blanks(5) +
                   "INDPH" + blanks(5) + "SAT1" + blanks(10) + "SAT2" + blanks(10) + "SAT3" + blanks(5) +
                   "RELATIVE PERMEABILITY");
  EXPECT_EQ(lines("TEST.RPM"), expect);

  R.IPERM = 7;
  // Closing and opening again empties TEST.RPM, so the second comparison sees only the header for
  // IPERM = 7 and not both headers one after the other.
  close_all_units();
  open_result_files();
  write_report_headers();
  expect = head;
  expect.push_back(values(" 7"));
  expect.push_back(dashes(40));
  expect.insert(expect.end(), phases.begin(), phases.end());
  for (const char* l : {" CLAND: LAND COEFFICIENT", " SR1: RESIDUAL SATURATION FOR PHASE 1",
                        " SR2: RESIDUAL SATURATION FOR PHASE 2", " SR3: RESIDUAL SATURATION FOR PHASE 3",
                        " KR: TRACKED RELATIVE PERMEABILITY"})
    expect.push_back(l);
  // Only the long legend is closed by a rule and an empty record before its column names.
  expect.push_back(dashes(40));
  expect.push_back("");
  expect.push_back(blanks(3) + "TIME" + blanks(5) + "GRID" + blanks(2) + "PHASE" + blanks(5) + "SAT1" +
                   blanks(8) + "SAT2" + blanks(8) + "SAT3" + blanks(4) + "INDPH" + blanks(8) + "CLAND" +
                   blanks(8) + "SR1" + blanks(10) + "SR2" + blanks(10) + "SR3" + blanks(10) + "ST" +
                   blanks(11) + "KR");
  EXPECT_EQ(lines("TEST.RPM"), expect);
}

TEST_F(ResultFiles, StepFileHeaders) {
  open_result_files();
  write_step_file_headers();
  const Lines cpu = {"",
                     dashes(44),
                     "",
                     " TIME     : CUMULATIVE SIMULATION TIME (DAYS)",
                     " DT       : TIME STEP SIZE (DAYS)",
                     "",
                     "",
                     blanks(5) + "TIME" + blanks(7) + "DT"};
  EXPECT_EQ(lines("TEST.CPU"), cpu);
  // Builds the underline for n columns, each two blanks and w dashes, after one leading blank.
  // under(10, 8) has 1 + 10 * 10 = 101 characters, the length of a TEST.MES statistics line: 11
  // for the time and nine counts of 10.
  auto under = [](int n, int w) {
    std::string s = " ";
    for (int i = 0; i < n; ++i) s += blanks(2) + std::string(w, '-');
    return s;
  };
  EXPECT_EQ(lines("TEST.MES"), (Lines{title_line({{6, "TIME"},
                                                  {4, "NITSPS"},
                                                  {4, "NITSPN"},
                                                  {5, "NITS0"},
                                                  {5, "NITS1"},
                                                  {4, "NITFLA"},
                                                  {4, "NITFLM"},
                                                  {4, "NITIND"},
                                                  {5, "NITLS"},
                                                  {5, "NITPD"}}),
                                      under(10, 8), ""}));
  EXPECT_EQ(lines("TEST.NIT"), (Lines{title_line({{6, "TIME"},
                                                  {4, "NITSPS"},
                                                  {4, "NITSPN"},
                                                  {4, "NITFLA"},
                                                  {4, "NITFLM"},
                                                  {3, "NITSPS2"},
                                                  {3, "NITSPN2"},
                                                  {3, "NIT3FLA"},
                                                  {4, "NIT3FL"},
                                                  {4, "NIT3PD"}}),
                                      under(10, 8), ""}));
  EXPECT_EQ(lines("TEST.NUM"), (Lines{title_line({{6, "TIME"},
                                                  {5, "numsa"},
                                                  {5, "numfl"},
                                                  {4, "numsa2"},
                                                  {5, "numfl3"},
                                                  {5, "N3PD"},
                                                  {5, "numbt"},
                                                  {2, "numlineNT"}}),
                                      under(8, 8), ""}));
  // The timing columns are narrower, and the second has one blank more than the rest. The
  // underline is thus 10 + 1 + 9 * 9 = 92 characters, which matches the statistics line: 10 for
  // the time, 10 for the first timing and eight of 9.
  EXPECT_EQ(lines("TEST.TIM"), (Lines{title_line({{5, "TIME"},
                                                  {5, "SASST"},
                                                  {5, "TST1"},
                                                  {5, "FSST"},
                                                  {5, "TFL2"},
                                                  {3, "SASST2"},
                                                  {5, "TST2"},
                                                  {4, "FSST2"},
                                                  {5, "TFL3"},
                                                  {5, "PD3T"}}),
                                      under(1, 7) + " " + under(9, 7).substr(1), ""}));
  EXPECT_EQ(lines("TEST.RER"),
            (Lines{title_line({{6, "TIME"}, {5, "numegm"}, {5, "numeln"}, {5, "numimx"}, {5, "iNtn"}}),
                   under(5, 8), ""}));
}

// TEST.TRP gets its banner with foam off, while TEST.SOL stays empty until IFOAM is 2. The first
// call must come before the switch is set to show this.
TEST_F(ResultFiles, TrapAndFoamBanners) {
  open_result_files();
  write_trp_sol_banners();
  const Lines banner = {dashes(21), banner_line(), dashes(21), title70()};
  EXPECT_EQ(lines("TEST.TRP"), banner);
  EXPECT_EQ(lines("TEST.SOL"), Lines{});
  FOAM.IFOAM = 2;
  write_trp_sol_banners();
  EXPECT_EQ(lines("TEST.SOL"), banner);
}

TEST_F(ResultFiles, RecurrentHeaderCopiedFromTheDeck) {
  std::string deck;
  for (int i = 1; i <= 9; ++i) deck += "CC RECURRENT LINE " + std::to_string(i) + "\n";
  test::write_file(dir / "INPUT.DAT", deck);
  open_result_files();
  reader(1).skip_lines(1);
  copy_recurrent_header();
  // Three empty records come before the copied lines.
  Lines expect = {"", "", ""};
  for (int i = 2; i <= 8; ++i) {
    const std::string l = "CC RECURRENT LINE " + std::to_string(i);
    // Each copy is one blank and the line padded to 70 characters; the 19 characters used here get
    // 51 blanks.
    expect.push_back(" " + l + blanks(70 - int(l.size())));
  }
  EXPECT_EQ(lines("TEST.ECH"), expect);
  // Reading on from the same unit proves that seven lines were consumed, no more and no fewer.
  EXPECT_EQ(reader(1).read_raw_line(), "CC RECURRENT LINE 9");
}

TEST_F(ResultFiles, StepStatisticsLines) {
  auto& F = FLASHCTL;
  RUNCONTROL.TIME = 12.5;
  RUNCONTROL.DT = 0.25;
  // Different values from 1 to 9 reveal a counter printed in the wrong column.
  F.NITSPS = 1, F.NITSPN = 2, F.NITS0 = 3, F.NITS1 = 4, F.NITFLA = 5, F.NITFLM = 6, F.NITIND = 7, F.NITLS = 8;
  F.NITPD = 9;
  F.TST1 = 1.25;
  F.NSPDCH = 3, F.N2PHNOCNV = 1, F.N3PHNOCNV = 2, F.NNEGPCMP = 7;
  open_result_files();
  write_step_statistics();
  // Right-aligns each number in ten characters, as a Fortran I10 does: 7 gets nine blanks. A
  // number must not need more than ten, because a negative blank count would turn into a huge
  // string length.
  auto i10 = [](std::vector<int> v) {
    std::string s;
    for (int x : v) s += blanks(10 - int(std::to_string(x).size())) + std::to_string(x);
    return s;
  };
  EXPECT_EQ(lines("TEST.CPU"), Lines{"     12.500     0.25000000"});
  EXPECT_EQ(lines("TEST.MES"), Lines{"     12.500" + i10({1, 2, 3, 4, 5, 6, 7, 8, 9})});
  // NITSPS, NITSPN, NITFLA and NITFLM are printed here as well as in TEST.MES, hence 1, 2, 5, 6.
  // The other five counters were not set and print as 0.
  EXPECT_EQ(lines("TEST.NIT"), Lines{"     12.500" + i10({1, 2, 5, 6, 0, 0, 0, 0, 0})});
  EXPECT_EQ(lines("TEST.NUM"), Lines{"     12.500" + i10({0, 0, 0, 0, 0, 0, 0})});
  // The 1.25 of TST1 belongs in the second timing column, after SASST.
  EXPECT_EQ(lines("TEST.TIM"), Lines{"    12.500      0.00     1.25" + std::string("     0.00") +
                                     "     0.00" + "     0.00     0.00     0.00     0.00     0.00"});
  EXPECT_EQ(lines("TEST.RER"), Lines{"     12.500" + i10({0, 0, 0, 0})});
  // The zeros are the first and fifth counters, which this test leaves alone; 3, 1, 2 and 7 are
  // NSPDCH, N2PHNOCNV, N3PHNOCNV and NNEGPCMP.
  EXPECT_EQ(lines("TEST.ERR"), Lines{"   12.5000  0.250000" + i10({0, 3, 1, 2, 0, 7})});

  // 100000 days overflows the F9.3 of TEST.TIM only.
  RUNCONTROL.TIME = 100000.0;
  // The second call appends to the open files, so its lines are at index 1.
  write_step_statistics();
  // 100000.000 takes ten characters: a field of nine is filled with asterisks, as Fortran does on
  // overflow, while the eleven columns of TEST.MES still leave one blank.
  EXPECT_EQ(lines("TEST.TIM")[1].substr(0, 10), " *********");
  EXPECT_EQ(lines("TEST.MES")[1].substr(0, 11), " 100000.000");
}

TEST_F(ResultFiles, CpuReportAndTimerTable) {
  auto& T = TIMERS;
  T.NTIMER = 15;
  T.TIMER.allocate(15);
  T.TIMERNAME.allocate(15);
  T.STATS.allocate(51);
  T.TIMERNAME(1) = "TOTAL TIME";
  // Nonzero values in slots 3 and 13 let the checks below find those slots by their position in
  // the table and in TEST.FLA.
  T.TIMER(3) = 1.5;
  T.TIMER(13) = 2.0;
  RUNCONTROL.TIME = 10.0;
  // Four steps over 10 days give the average step of 2.5 expected in the report.
  RUNCONTROL.NSTEP = 4;
  open_result_files();
  write_cpu_report();
  write_timer_table();

  const Lines tab = lines("TEST.TAB");
  // One empty record, seven labelled lines and a closing empty record.
  ASSERT_EQ(tab.size(), 9u);
  const char* labels[] = {
      "TOTAL CPU TIME (SEC)     = ", "TOTAL SOLVE TIME (S)     = ", "COMPUTING TIME (SEC)     = ",
      "TOTAL ITERATIONS         = ", "AVERAGE TIME STEP (DAYS) = ", "AVERAGE CPU TIME (SEC) PER ",
      "TIME-STEP PER GRID BLOCK = "};
  EXPECT_EQ(tab[0], "");
  // 28 characters are the leading blank and a label of 27.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tab[1 + i].substr(0, 28), std::string(" ") + labels[i]);
  EXPECT_EQ(tab[2], " TOTAL SOLVE TIME (S)     =              0.00000");
  EXPECT_EQ(tab[4], " TOTAL ITERATIONS         =                    4");
  EXPECT_EQ(tab[5], " AVERAGE TIME STEP (DAYS) =              2.50000");
  EXPECT_EQ(tab[6], " AVERAGE CPU TIME (SEC) PER ");
  // The label's 28 characters and a number of 20; only the length is checked, not the value.
  EXPECT_EQ(tab[7].size(), 48u);  // F20.10
  EXPECT_EQ(tab[8], "");          // the empty list-directed record
  const Lines cpu = lines("TEST.CPU");
  ASSERT_EQ(cpu.size(), 9u);
  EXPECT_EQ(cpu[0], dashes(48));
  // TEST.CPU holds a rule and then the same report as TEST.TAB, without the last empty record: 1 +
  // 8 = 9 lines.
  EXPECT_EQ(Lines(cpu.begin() + 1, cpu.end()), Lines(tab.begin(), tab.end() - 1));
  // No poroelasticity: no poroelastic lines, unit 30 unused.
  EXPECT_FALSE(std::filesystem::exists(dir / "fort.30"));

  const Lines table = lines("TEST.CPUTIME");
  // Two records for each of the 15 timers, an empty one and then its line, so timer i is at index
  // 2i - 1: slot 3 at 5 and slot 13 at 25.
  ASSERT_EQ(table.size(), 30u);
  EXPECT_EQ(table[0], "");
  EXPECT_EQ(table[1], blanks(16) + "TOTAL TIME" + blanks(10) + blanks(5) + "    0.000000");
  // A timer without a name keeps its 20-character name field blank, so the value stays in its
  // column: 16 + 20 = 36 blanks before the common gap of 5.
  EXPECT_EQ(table[5], blanks(36) + blanks(5) + "    1.500000");
  EXPECT_EQ(table[25], blanks(36) + blanks(5) + "    2.000000");

  // 51 zero statistics, then the 15 timer values, one list-directed record each.
  const Lines fla = lines("TEST.FLA");
  // 51 + 15 records. TIMER(3) is therefore at index 51 + 3 - 1 = 53; the timers are printed with
  // 16 decimals and the statistics with 8.
  ASSERT_EQ(fla.size(), 66u);
  EXPECT_EQ(fla[0], "   0.00000000    ");
  EXPECT_EQ(fla[50], "   0.00000000    ");
  EXPECT_EQ(fla[53], "   1.5000000000000000     ");
}

TEST_F(ResultFiles, PoroelasticStartUpIntervalGoesToBothSlots) {
  // The poroelastic start-up time is one interval added to slots 13 and 14 alike; a start one second
  // of CPU time back gives at least that much to each.
  auto& T = TIMERS;
  T.TIMER.allocate(15);
  // Slot 13 starts at 0.5 and slot 14 is left as allocated, so the test also shows that the
  // interval is added to the old value and does not replace it.
  T.TIMER(13) = 0.5;
  const float start = cpu_time_sp() - 1.0f;
  // volatile keeps the compiler from dropping the loop, so some CPU time is really spent before
  // the interval is taken.
  volatile double sink = 0;
  for (int i = 0; i < 2000000; ++i) sink = sink + i;
  add_cpu_time(13, 14, start);
  // Exact equality holds only if one measured interval goes to both slots; a clock reading for
  // each could differ slightly.
  EXPECT_EQ(T.TIMER(13) - 0.5, T.TIMER(14));
  // The limit is a little under one second to allow for rounding, as the start time is held in
  // single precision.
  EXPECT_GE(T.TIMER(14), 0.99);
}

// POROEON = 1 adds four lines to the CPU report and writes the same four to fort.30. Different
// values in slots 13, 14 and 15 tie each slot to its label: total, initialization and AMG solver
// time.
TEST_F(ResultFiles, PoroelasticTimesAndAverageWithoutSteps) {
  auto& T = TIMERS;
  T.NTIMER = 15;
  T.TIMER.allocate(15);
  T.STATS.allocate(51);
  T.TIMER(13) = 2.0;
  T.TIMER(14) = 0.5;
  T.TIMER(15) = 0.25;
  GEOMECH.POROEON = 1;
  RUNCONTROL.TIME = 7.0;
  // With no steps there is nothing to divide by, and the report must still give an average.
  RUNCONTROL.NSTEP = 0;
  open_result_files();
  write_cpu_report();
  const Lines poroe = {"", " TOTAL POROE TIME (SEC)          =              2.00000",
                       " POROE INITIALIZAION TIME (SEC)  =              0.50000",
                       " POROE AMG SOLVER TIME (SEC)     =              0.25000"};
  const Lines tab = lines("TEST.TAB");
  // The nine lines of the plain report and four poroelastic ones, which stand at index 8 to 11,
  // between the labelled lines and the closing empty record.
  ASSERT_EQ(tab.size(), 13u);
  EXPECT_EQ(tab[5], " AVERAGE TIME STEP (DAYS) =              7.00000");  // no steps: TIME itself
  EXPECT_EQ(Lines(tab.begin() + 8, tab.begin() + 12), poroe);
  EXPECT_EQ(lines("fort.30"), poroe);
}

}  // namespace
}  // namespace mrx
