// The store file and the restart reader: the layout of each section by its switches against the
// records gfortran writes, the rewind and append of successive states, the round trip of every stored
// member through a store file copied to TEST.RES, and the stops of a damaged restart file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/store_history_fixtures.hpp"
#include "phase/example_fluid.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(StoreHistoryOracle, CommittedOutputMatchesGfortran) {
  test::expect_gfortran_oracle("store_history_oracle.f90", "store_history_oracle.out");
}

/// The fixture's state of the case made one that a restart accepts, from the same magnitudes: the time,
/// the pressures, densities, moles, amounts in place and cumulative injection and production not
/// negative (the pressures, block moles and molar densities above 0, so that every phase with a
/// saturation is present), the densities x taken as 0.01 + 1000 |x| / (1000 + |x|), below the largest a
/// store holds, the cumulative surface production as -|x|, each block's saturations scaled to sum to 1,
/// the fractions x taken as |x| / (1 + |x|) (the L-V phase fractions among them), the compressibility
/// factors of the phases those of their pressure and molar density at the fixture's temperature, the
/// reference pressures of geomechanics within the range of a block pressure, the phase counts 1 to NP and
/// the flags 0 or 1.
void physical_state(const test::StoreCase& c) {
  const int NB = c.nx, NP = c.np, NC = c.nc, NC1 = NC + 1;
  auto& RC = RUNCONTROL;
  auto& B = BLOCKSTATE;
  auto& BA = BALANCE;
  auto& AQ = AQUEOUS;
  const auto fraction = [](double& x) { x = std::fabs(x) / (1.0 + std::fabs(x)); };
  const auto above = [](double& x, double base) { x = base + std::fabs(x); };
  const auto density = [](double& x) { x = 0.01 + 1000.0 * std::fabs(x) / (1000.0 + std::fabs(x)); };
  above(RC.TIME, 0.0);
  above(RC.PVINJ, 0.0);
  for (int n = 1; n <= NB; ++n) {
    above(B.PRES(n), 1000.0);
    above(B.BMOLES(n), 1.0);
    double sum = 0.0;
    for (int p = 1; p <= NP; ++p) sum += std::fabs(B.SAT(n, p));
    for (int p = 1; p <= NP; ++p) {
      B.SAT(n, p) = std::fabs(B.SAT(n, p)) / sum;
      density(B.DENM(n, p));
      density(B.DENMAS(n, p));
      above(B.PMOLES(n, p), 0.0);
      // The phases at the fixture's temperature: PRES = ZFACT DENM R T.
      if (p >= 2) {
        fraction(B.PHMFR(n, p));
        B.ZFACT(n, p) = B.PRES(n) / (B.DENM(n, p) * ROCKFLUID.RT);
      }
      fraction(FLASHCTL.XEX(n, p));
      for (int k = 1; k <= NC; ++k) fraction(B.XPH(n, p, k));
    }
    for (int k = 1; k <= NC; ++k) fraction(B.OMFR(n, k));
    for (int k = 1; k <= NC1; ++k) {
      above(AQ.TNKW(n, k), 0.0);
      above(B.TNK(n, k), 0.0);
    }
    fraction(AQ.AQXW(n));
    fraction(AQ.XWAQ(n));
    B.NPHBLK(n) = 1 + n % NP;
    B.IFLASH(n) = n % 2;
    FOAM.IFOAMTRK(n) = n % 2;
    if (c.poroeon == 1) {
      // A reference pressure of 1000 to 41000 psia, within the range of a block pressure.
      GEOMECH.PREF(n) =
          1000.0 + 40000.0 * std::fabs(GEOMECH.PREF(n)) / (40000.0 + std::fabs(GEOMECH.PREF(n)));
      fraction(GEOMECH.PORREF(n));
    }
  }
  for (int k = 1; k <= NC1; ++k)
    for (double* x : {&BA.CUMORIG(k), &BA.CUMINPL(k), &BA.CUMINJ(k), &BA.CUMPRO(k)}) above(*x, 0.0);
  for (int i = 1; i <= 3; ++i) BA.CUMPPH(i) = -std::fabs(BA.CUMPPH(i));
  auto& T = TRACERS;
  if (T.IFLAGT == 1)
    for (int t = 1; t <= T.NCTR; ++t) {
      above(T.TRCUMI(t), 0.0);
      above(T.TRCUMP(t), 0.0);
      for (int n = 1; n <= NB; ++n) above(T.TRTOT(n, t), 0.0);
    }
  above(BA.OOIP, 0.0);
  above(BA.OGIP, 0.0);
  above(BA.PVINIT, 0.0);
}

/// The pressure of block n set to P, its phases' compressibility factors with it (PRES = ZFACT DENM R T).
void set_pressure(int n, double P) {
  auto& B = BLOCKSTATE;
  for (int p = 2; p <= COMPONENTS.NP; ++p) B.ZFACT(n, p) *= P / B.PRES(n);
  B.PRES(n) = P;
}

struct Store : test::DeckTest {
  /// The state of the case written to TEST.STO.
  Lines store(const test::StoreCase& c) {
    test::store_fixture(c, true);
    open_unit(4, "TEST.STO");
    WRITE_STORE();
    return test::written(4);
  }
  /// The accepted state of the case (physical_state) written to TEST.STO; `kept` receives every stored
  /// member in the order of visit_stored.
  Lines store_accepted(const test::StoreCase& c, std::vector<double>* kept = nullptr) {
    test::store_fixture(c, true);
    physical_state(c);
    if (kept) test::visit_stored(c, [&](auto& member, auto) { kept->push_back(double(member)); });
    open_unit(4, "TEST.STO");
    WRITE_STORE();
    return test::written(4);
  }
  /// The stored state of the case read back from `text` as TEST.RES into a run of the same deck whose
  /// stored members are all 0; the echo file holds one line before the reader runs.
  void restore(const test::StoreCase& c, const std::string& text) {
    test::fresh_process();
    test::write_file(dir / "TEST.RES", text);
    test::store_fixture(c, false);
    open_unit(2, "TEST.ECH");
    set_stop_echo_unit(2);
    write_line(2, " ECHO OF THE DECK");
    open_unit(3, "TEST.RES");
    READ_RESTART();
  }
};

/// The layout record, which every store writes after the sections above and before the carried ones.
const std::string LAYOUT_RECORD = " STORE LAYOUT";

/// The lines of a stored state before its layout record and carried sections.
Lines specified(const Lines& file) {
  const auto end = std::find(file.begin(), file.end(), LAYOUT_RECORD);
  EXPECT_NE(end, file.end()) << "no layout record";
  return Lines(file.begin(), end);
}

// Each section by its switches, line for line as gfortran writes the layouts: reals in E22.14 four to
// a line (three-digit exponents without the E), integers in I4 ten to a line, the foam texture in
// E18.6, the nodal arrays node by node.
TEST_F(Store, SectionsByTheirSwitches) {
  for (const auto& c : {test::STORE_PLAIN, test::STORE_PROCESSES, test::STORE_FOAM3_GEOMECH}) {
    SCOPED_TRACE(c.name);
    restart();
    test::expect_lines(specified(store(c)), test::store_history_oracle(c.name));
  }
  // Gas solubility stores the dissolved moles as oil dissolution does.
  restart();
  test::store_fixture(test::STORE_PROCESSES, true);
  AQUEOUS.IFOSW = 0;
  AQUEOUS.ISOLU = 1;
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  test::expect_lines(specified(test::written(4)), test::store_history_oracle("store_processes"));
  // The polymer record belongs to the tracer records: without tracers it is not stored.
  restart();
  test::store_fixture(test::STORE_PLAIN, true);
  POLYMER.IFPLYT = 1;
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  test::expect_lines(specified(test::written(4)), test::store_history_oracle("store_plain"));
}

// INUG = 0 rewinds: the file holds the last state only, also when it is shorter than the one before;
// INUG = 1 appends one state per call.
TEST_F(Store, RewindOrAppend) {
  const Lines one = specified(store(test::STORE_PROCESSES));
  FOAM.IFOAMX = 0;  // the foam records after the flag go away
  WRITE_STORE();
  const Lines shorter = specified(test::written(4));
  ASSERT_LT(shorter.size(), one.size());
  const Lines foam_flag = {" FLAG FOR FOAM EXISTENCE", "     0"};
  EXPECT_EQ(Lines(shorter.end() - 2, shorter.end()), foam_flag);
  EXPECT_EQ(Lines(shorter.begin(), shorter.end() - 2),
            Lines(one.begin(), one.begin() + long(shorter.size()) - 2));
  const Lines whole = test::written(4);

  GRID.INUG = 1;
  rewind_unit(4);
  for (int s = 0; s < 3; ++s) WRITE_STORE();
  const Lines three = test::written(4);
  ASSERT_EQ(three.size(), 3 * whole.size());
  for (int s = 0; s < 3; ++s)
    EXPECT_EQ(three[std::size_t(s) * whole.size()], " TIME       (DAYS)              (PV)");
}

/// The label lines of a store file (a blank, then a letter).
bool label_line(const std::string& l) {
  return l.size() > 1 && std::isalpha(static_cast<unsigned char>(l[1]));
}

// Every stored member comes back to 14 significant digits (the reals as the file holds them), the
// integers exactly; the restored state writes the same file again; the echo holds each label as 60
// characters after a blank and the values as the store file holds them.
TEST_F(Store, RoundTripOfEveryStoredMember) {
  for (const auto& c : {test::STORE_PLAIN, test::STORE_PROCESSES, test::STORE_FOAM3_GEOMECH}) {
    SCOPED_TRACE(c.name);
    restart();
    std::vector<double> kept;
    const Lines file = store_accepted(c, &kept);
    const std::string text = test::read_file(dir / "TEST.STO");
    restore(c, text);
    int checked = 0;
    std::size_t at = 0;
    test::visit_stored(c, [&](auto& member, auto) {
      ++checked;
      const double want = kept.at(at++);
      if constexpr (std::is_same_v<std::remove_reference_t<decltype(member)>, int>) {
        EXPECT_EQ(member, want);
      } else {
        // Half a unit in the 14th significant digit of the value (the 6th for the foam texture).
        const auto& FOAMTX = FOAM.FOAMTX;
        const bool texture = &member >= FOAMTX.data() && &member < FOAMTX.data() + FOAMTX.size();
        const int digits = texture ? 6 : 14;
        const double tol =
            want == 0.0 ? 0.0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(want))) + 1 - digits);
        EXPECT_NEAR(member, want, tol * (1 + 1e-9));
      }
    });
    EXPECT_GT(checked, 100);
    // The phase counts of the previous level, which the store does not hold, are the stored ones.
    for (int n = 1; n <= c.nx; ++n) EXPECT_EQ(FLASHCTL.NPHBLKO(n), 1 + n % c.np) << n;
    // The restored state stores the same file.
    open_unit(4, "TEST.STO");
    WRITE_STORE();
    flush_all_units();
    EXPECT_EQ(test::read_file(dir / "TEST.STO"), text);
    Lines echo_expect = {" ECHO OF THE DECK"};
    for (const std::string& l : file) {
      if (!label_line(l)) {
        echo_expect.push_back(l);
        continue;
      }
      std::string label = l.substr(1, 60);
      label.resize(60, ' ');
      echo_expect.push_back(" " + label);
    }
    test::expect_lines(echo(), echo_expect);
  }
}

/// The stored state of `c` read back from `text` must stop the run, the echo file ending with the
/// reader's error banner and `tail`.
void expect_stop(Store& t, const test::StoreCase& c, const std::string& text, const Lines& tail) {
  try {
    t.restore(c, text);
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& s) {
    EXPECT_NE(s.exit_code, 0);
  }
  Lines whole = {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO"};
  whole.insert(whole.end(), tail.begin(), tail.end());
  test::expect_tail(t.echo(), whole);
}

// Each label line must hold the label the store writer writes there: another text stops the run at its
// line, naming both; trailing blanks aside, which restore the same state. Of a file of three states the
// first is restored; after its end record only the next states may follow, each ending with its own,
// and so must the file.
TEST_F(Store, LabelsComparedAndTheFirstOfThreeStatesRestored) {
  const Lines file = store_accepted(test::STORE_PLAIN);
  restore(test::STORE_PLAIN, test::read_file(dir / "TEST.STO"));
  std::vector<double> restored;
  test::visit_stored(test::STORE_PLAIN, [&](auto& member, auto) { restored.push_back(double(member)); });
  std::string padded, relabelled;
  for (std::size_t i = 0; i < file.size(); ++i) {
    padded += file[i] + (label_line(file[i]) ? "   " : "") + "\n";
    relabelled += (i == 2 ? " PRESSURE" : file[i]) + "\n";
  }
  restore(test::STORE_PLAIN, padded);
  std::size_t i = 0;
  test::visit_stored(test::STORE_PLAIN,
                     [&](auto& member, auto) { EXPECT_EQ(double(member), restored[i++]); });
  EXPECT_EQ(i, restored.size());
  ASSERT_EQ(file[2], " PRESSURES");
  expect_stop(*this, test::STORE_PLAIN, relabelled,
              {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":",
               " LINE 3 HOLDS THE LABEL \"PRESSURE\" WHERE THE STORE WRITES THE LABEL \"PRESSURES\"",
               " *** VALUE IN ERROR: FILE TEST.RES, LINE 3"});

  restart();
  test::store_fixture(test::STORE_PLAIN, true);
  physical_state(test::STORE_PLAIN);
  GRID.INUG = 1;
  open_unit(4, "TEST.STO");
  for (int s = 1; s <= 3; ++s) {
    RUNCONTROL.TIME = 10.0 * s;
    set_pressure(1, 1000.0 * s);
    WRITE_STORE();
  }
  flush_all_units();
  const std::string three = test::read_file(dir / "TEST.STO");
  ASSERT_EQ(test::read_lines(dir / "TEST.STO").size(), 3 * file.size());
  restore(test::STORE_PLAIN, three);
  EXPECT_EQ(RUNCONTROL.TIME, 10.0);
  EXPECT_EQ(BLOCKSTATE.PRES(1), 1000.0);

  const std::string after = std::to_string(3 * file.size() + 1);
  expect_stop(
      *this, test::STORE_PLAIN, three + " 99\n",
      {" A DAMAGED RESTART FILE TEST.RES, SECTION \"END OF THE STORED STATE\":",
       " LINE " + after +
           " FOLLOWS THE END OF A STORED STATE: \" 99\"; ONLY THE NEXT STORED STATE, BEGINNING WITH ITS "
           "TIME RECORD, MAY FOLLOW IT",
       " *** VALUE IN ERROR: FILE TEST.RES, LINE " + after});
  // The third state without its last line, the end record.
  const std::string cut = three.substr(0, three.rfind(" END OF THE STORED STATE"));
  expect_stop(*this, test::STORE_PLAIN, cut,
              {" A DAMAGED RESTART FILE TEST.RES, SECTION \"END OF THE STORED STATE\":",
               " THE FILE ENDS AFTER LINE " + std::to_string(3 * file.size() - 1) +
                   " WITHIN A LATER STORED STATE, BEFORE ITS END: THE STORE FILE WAS CUT SHORT"});
}

// A run killed while it writes a store leaves the previous store whole. The child process writes the
// store of day 20 under a file-size limit of 0 bytes, so the kernel kills it (SIGXFSZ) at its first write
// to the disk, before the rename; the store file still holds day 10 and restarts from it.
TEST_F(Store, AStoreKilledBeforeItsRenameLeavesThePreviousState) {
  test::store_fixture(test::STORE_PLAIN, true);
  physical_state(test::STORE_PLAIN);
  RUNCONTROL.TIME = 10.0;
  set_pressure(1, 1000.0);
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  flush_all_units();
  const std::string previous = test::read_file(dir / "TEST.STO");
  ASSERT_FALSE(previous.empty());
  ASSERT_TRUE(test::killed_at_its_first_disk_write([] {
    RUNCONTROL.TIME = 20.0;
    set_pressure(1, 2000.0);
    WRITE_STORE();
  })) << "the store was not cut";
  EXPECT_EQ(test::read_file(dir / "TEST.STO"), previous);
  restore(test::STORE_PLAIN, test::read_file(dir / "TEST.STO"));
  EXPECT_EQ(RUNCONTROL.TIME, 10.0);
  EXPECT_EQ(BLOCKSTATE.PRES(1), 1000.0);
}

// The foam flag is the file's: a stored 0 ends the foam records after the flag, whatever the
// restarting run held, and the tracking flags keep what they held.
TEST_F(Store, FoamFlagOfTheFileDecides) {
  restart();
  test::store_fixture(test::STORE_PROCESSES, true);
  physical_state(test::STORE_PROCESSES);
  FOAM.IFOAMX = 0;
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  flush_all_units();
  const std::string text = test::read_file(dir / "TEST.STO");
  const Lines head = specified(test::read_lines(dir / "TEST.STO"));
  ASSERT_GE(head.size(), 2u);
  ASSERT_EQ(Lines(head.end() - 2, head.end()), (Lines{" FLAG FOR FOAM EXISTENCE", "     0"}));
  restore(test::STORE_PROCESSES, text);  // a run whose foam flag is 1
  EXPECT_EQ(FOAM.IFOAMX, 0);
  EXPECT_EQ(FOAM.IFOAMTRK(1), 0);
  const double p1 = 1000.0 + std::fabs(test::val(1, 1));
  EXPECT_NEAR(BLOCKSTATE.PRES(1), p1, 1e-13 * p1);
}

// The forms of a real field with a decimal point that formatted input takes, in the columns of the
// first net hydrocarbon production (a value of either sign).
TEST_F(Store, FormsOfARealField) {
  const Lines file = store_accepted(test::STORE_PLAIN);
  const auto label = std::find(file.begin(), file.end(), " NET HYDROCARBON PRODUCTION (MOLES).");
  ASSERT_NE(label, file.end());
  const std::size_t at = std::size_t(label - file.begin()) + 1;
  struct Case {
    const char* field;  // 22 columns
    double expect;
  };
  const Case cases[] = {
      {"  0.12345678901234E+03", 123.45678901234},
      {"  0.12345678901234-100", 0.12345678901234e-100},
      {"  0.12345678901234+100", 0.12345678901234e+100},
      {"        0.5D+01       ", 5.0},
      {"              -1.5e3  ", -1500.0},
      {"              +2.5Q-1 ", 0.25},
      {"  1.5 E 2             ", 150.0},  // blanks are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i)
      text += (i == at ? " " + std::string(c.field) + file[i].substr(23) : file[i]) + "\n";
    restore(test::STORE_PLAIN, text);
    EXPECT_DOUBLE_EQ(BALANCE.CUMNETP(1), c.expect);
  }
}

// A damaged restart file stops the run with an error block that names the file, the section, the
// line and the item; the echo file keeps what it held.
TEST_F(Store, DamagedFileStops) {
  const Lines file = store_accepted(test::STORE_PLAIN);
  auto with = [&](std::size_t line, std::size_t col, const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
      std::string l = file[i];
      if (i + 1 == line) l.replace(col - 1, field.size(), field);
      text += l + "\n";
    }
    return text;
  };
  auto first = [&](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += file[i] + "\n";
    return text;
  };
  // Line of the component count.
  std::size_t count_line = 0;
  while (count_line < file.size() && file[count_line] != " NUMBER OF COMPONENTS") ++count_line;
  count_line += 2;
  const std::string head = " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO";
  struct Case {
    const char* name;
    std::string text;
    Lines tail;
  };
  const Case cases[] = {
      {"empty file",
       "",
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"TIME       (DAYS)              (PV)\":",
        " THE FILE IS EMPTY: A RESTART (ISTART = 2) READS A STORE FILE TEST.STO COPIED TO TEST.RES"}},
      {"ends inside a block",
       first(10),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PHASE SATURATIONS\":",
        " THE FILE ENDS AFTER LINE 10, BEFORE ITEM SAT(1,3)"}},
      {"ends before a label",
       first(5),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PHASE SATURATIONS\":",
        " THE FILE ENDS AFTER LINE 5, BEFORE ITS LABEL LINE"}},
      {"blank field",
       with(4, 27, std::string(22, ' ')),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":", " LINE 4, COLUMNS 27 TO 48, ITEM PRES(2)",
        " THE FIELD IS BLANK", " *** VALUE IN ERROR: FILE TEST.RES, LINE 4"}},
      {"short line",
       first(3) + file[3].substr(0, 26) + "\n" + file[4] + "\n",
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":", " LINE 4, COLUMNS 27 TO 48, ITEM PRES(2)",
        " THE FIELD IS BLANK", " *** VALUE IN ERROR: FILE TEST.RES, LINE 4"}},
      {"not a number",
       with(2, 2, "   0.1234567890123X+02"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"TIME       (DAYS)              (PV)\":",
        " LINE 2, COLUMNS 2 TO 23, ITEM TIME", " THE FIELD \"   0.1234567890123X+02\" IS NOT A NUMBER",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE 2"}},
      {"not finite",
       with(4, 52, "                   NaN"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":", " LINE 4, COLUMNS 52 TO 73, ITEM PRES(3)",
        " THE FIELD \"                   NaN\" IS NOT A FINITE NUMBER",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE 4"}},
      {"no decimal point",
       with(4, 2, "                    25"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":", " LINE 4, COLUMNS 2 TO 23, ITEM PRES(1)",
        " THE FIELD \"                    25\" HOLDS NO DECIMAL POINT, WHICH THE STORE WRITES IN EVERY REAL "
        "(WITH AN IMPLIED ONE IT WOULD READ AS 0.250000E-12)",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE 4"}},
      {"too large",
       with(4, 2, "  0.10000000000000+999"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":", " LINE 4, COLUMNS 2 TO 23, ITEM PRES(1)",
        " THE FIELD \"  0.10000000000000+999\" IS NOT A FINITE NUMBER",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE 4"}},
      {"other component count",
       with(count_line, 2, "    3"),
       {" A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"NUMBER OF COMPONENTS\":",
        " THE FILE HOLDS 3 COMPONENTS, THE DECK NC = 2: A RESTART NEEDS A STORE FILE OF THE SAME DECK",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE " + std::to_string(count_line)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      restore(test::STORE_PLAIN, c.text);
      ADD_FAILURE() << "no stop";
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
    }
    const Lines e = echo();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front(), " ECHO OF THE DECK");
    Lines tail = {" ***** ERROR *****", head};
    tail.insert(tail.end(), c.tail.begin(), c.tail.end());
    test::expect_tail(e, tail);
  }
}

// A store of a deck with one tracer read by a deck with two stops naming both counts, at the line of
// the tracer totals.
TEST_F(Store, StoreOfAnotherTracerCountStops) {
  Lines file = store_accepted(test::STORE_PROCESSES);
  const auto label = std::find(file.begin(), file.end(), " ORIGINAL TRACER IN PLACE.");
  ASSERT_NE(label, file.end());
  std::string& totals = *(label + 1);
  ASSERT_GT(totals.size(), 26u);
  totals.resize(26);  // the first total alone
  std::string text;
  for (const std::string& l : file) text += l + "\n";
  try {
    restore(test::STORE_PROCESSES, text);
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& s) {
    EXPECT_NE(s.exit_code, 0);
  }
  test::expect_tail(echo(),
                    {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO",
                     " A RESTART FILE TEST.RES OF ANOTHER DECK, SECTION \"ORIGINAL TRACER IN PLACE.\":",
                     " THE FILE HOLDS 1 TRACERS, THE DECK NCTR = 2: A RESTART NEEDS A STORE FILE OF THE SAME "
                     "DECK",
                     " *** VALUE IN ERROR: FILE TEST.RES, LINE " + std::to_string(label - file.begin() + 2)});
}

// A carried section that is damaged stops the run as the other sections do, naming the file, the
// section, the line and the item: a file that ends inside it, a count beyond what the run holds, a
// line in place of its heading that starts no section.
TEST_F(Store, DamagedCarriedSectionStops) {
  const Lines file = store_accepted(test::STORE_PLAIN);
  const auto heading = std::find(file.begin(), file.end(), " HISTORY RECORDS");
  ASSERT_NE(heading, file.end());
  const std::size_t h = std::size_t(heading - file.begin()) + 1;  // 1-based line of the heading
  auto text_of = [&](std::size_t n, std::size_t replace = 0, const std::string& by = "") {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += (i + 1 == replace ? by : file[i]) + "\n";
    return text;
  };
  const std::string section = " A DAMAGED RESTART FILE TEST.RES, SECTION \"HISTORY RECORDS\":";
  const std::string at_count = " *** VALUE IN ERROR: FILE TEST.RES, LINE " + std::to_string(h + 1);
  struct Case {
    const char* name;
    std::string text;
    Lines tail;
  };
  const Case cases[] = {
      {"ends after the heading",
       text_of(h),
       {section, " THE FILE ENDS AFTER LINE " + std::to_string(h) + ", BEFORE ITEM NHIST"}},
      {"count beyond the table",
       text_of(file.size(), h + 1, "         2"),
       {section, " LINE " + std::to_string(h + 1) + ", ITEM NHIST = 2: THE RUN ALLOWS 0 TO 1", at_count}},
      {"blank count",
       text_of(file.size(), h + 1, ""),
       {section, " LINE " + std::to_string(h + 1) + ", COLUMNS 2 TO 11, ITEM NHIST", " THE FIELD IS BLANK",
        at_count}},
      {"other heading",
       text_of(file.size(), h, " HISTORY RECORDZ"),
       {section, " LINE " + std::to_string(h) + " IS NOT THE HEADING OF THE SECTION: \"HISTORY RECORDZ\"",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE " + std::to_string(h)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      restore(test::STORE_PLAIN, c.text);
      ADD_FAILURE() << "no stop";
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
    }
    Lines tail = {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO"};
    tail.insert(tail.end(), c.tail.begin(), c.tail.end());
    test::expect_tail(echo(), tail);
  }
}

// A carried value out of the range of its quantity stops the run, naming the section, the line, the
// item and what the run allows: a viscosity of 0, a porosity above 1. So does a reference pressure of
// geomechanics (the initial block pressures) outside the range of a block pressure, which a run started
// at 52,000 psia would have stored.
TEST_F(Store, CarriedValueOutOfRangeStops) {
  struct Case {
    const test::StoreCase& store;
    const char* heading;
    std::size_t line;   ///< line after the heading
    std::size_t field;  ///< field of that line, from 1
    const char* value;  ///< the 22 columns written in place of the field
    const char* item;
    const char* shown;  ///< the value as the message shows it
    const char* allowed;
  };
  const Case cases[] = {
      {test::STORE_PROCESSES, "AQUEOUS VISCOSITY OF THE LAST STEP", 2, 1, "  0.00000000000000E+00",
       "VISCPH(5,1)", "0", "ABOVE 0"},
      {test::STORE_FOAM3_GEOMECH, "POROSITY AND PORE VOLUMES OF THE LAST STEP", 1, 2,
       "  0.15000000000000E+01", "PORP(2)", "1.50000", "0 TO 1"},
      {test::STORE_FOAM3_GEOMECH, "REFERENCE PRESSURE", 1, 1, "  0.52000000000000E+05", "PREF(1)", "52000",
       "ABOVE 0 AND AT MOST 50000 PSIA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    restart();
    const Lines file = store_accepted(c.store);
    const auto heading = std::find(file.begin(), file.end(), " " + std::string(c.heading));
    ASSERT_NE(heading, file.end());
    const std::size_t at = std::size_t(heading - file.begin()) + c.line;  // 0-based line of the value
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
      std::string l = file[i];
      if (i == at) l.replace(1 + 25 * (c.field - 1), 22, c.value);
      text += l + "\n";
    }
    try {
      restore(c.store, text);
      ADD_FAILURE() << "no stop";
    } catch (const RunStopped& s) {
      EXPECT_NE(s.exit_code, 0);
    }
    const std::string line = std::to_string(at + 1);
    const std::string what = std::string(c.item) + " IN SECTION \"" + c.heading + "\"";
    test::expect_tail(echo(),
                      {" ***** ERROR *****",
                       " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO AN IMPOSSIBLE VALUE OF " + what,
                       " " + what + " = " + c.shown + "   (ALLOWED: " + c.allowed + ")",
                       " *** VALUE IN ERROR: FILE TEST.RES, LINE " + line});
  }
}

// A store without its carried sections (as written before they were carried, layout 1) restores the
// sections it holds; the reader says once that the store is of layout 1 and how it is read, and once
// which state starts fresh.
TEST_F(Store, StoreWithoutCarriedSectionsRestores) {
  std::vector<double> kept;
  const Lines file = store_accepted(test::STORE_PLAIN, &kept);
  std::string text;
  for (const std::string& l : specified(file)) text += l + "\n";
  restore(test::STORE_PLAIN, text);
  std::size_t at = 0;
  test::visit_stored(test::STORE_PLAIN, [&](auto& member, auto) {
    const double want = kept.at(at++);
    EXPECT_NEAR(double(member), want, 1e-13 * std::fabs(want));
  });
  // The fixture opens no TEST.MES: its unit goes to fort.17.
  flush_all_units();
  const std::string mes = test::read_file(dir / "fort.17");
  EXPECT_EQ(mes.find(" ***** NOTE *****\n THE RESTART FILE TEST.RES IS A STORE OF LAYOUT 1 (WITHOUT A LAYOUT "
                     "RECORD); THIS PROGRAM WRITES LAYOUT 6. IT IS READ IN ITS OWN MEANING:\n"
                     "   NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT 1\n"
                     " ***** NOTE *****\n THE RESTART FILE TEST.RES HOLDS NO SECTION OF THE FOLLOWING STATE, "
                     "WHICH STARTS FRESH:\n   STEP SIZE, STEP COUNT AND SEGMENT POSITION\n"),
            0u)
      << mes;
  const std::size_t second = mes.find("NOTE", mes.find("NOTE") + 1);
  EXPECT_EQ(mes.find("NOTE", second + 1), std::string::npos) << "two notes";
}

// A store of the older layout with the carried sections but without the layout and end-of-state
// records (layout 2) restores whole, with the note of its layout alone; cut before its history records,
// the last section that layout wrote, it stops as cut short.
TEST_F(Store, OlderLayoutWithCarriedSections) {
  std::vector<double> kept;
  const Lines file = store_accepted(test::STORE_PLAIN, &kept);
  Lines older;
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == LAYOUT_RECORD) {
      ++i;  // and its layout number
      continue;
    }
    if (file[i] != " END OF THE STORED STATE") older.push_back(file[i]);
  }
  ASSERT_EQ(older.size() + 3, file.size());
  const auto text_of = [](Lines::const_iterator from, Lines::const_iterator to) {
    std::string text;
    for (auto l = from; l != to; ++l) text += *l + "\n";
    return text;
  };
  restore(test::STORE_PLAIN, text_of(older.begin(), older.end()));
  std::size_t at = 0;
  test::visit_stored(test::STORE_PLAIN, [&](auto& member, auto) {
    const double want = kept.at(at++);
    EXPECT_NEAR(double(member), want, 1e-13 * std::fabs(want));
  });
  flush_all_units();
  EXPECT_EQ(test::read_file(dir / "fort.17"),
            " ***** NOTE *****\n THE RESTART FILE TEST.RES IS A STORE OF LAYOUT 2 (WITHOUT A LAYOUT RECORD); "
            "THIS PROGRAM WRITES LAYOUT 6. IT IS READ IN ITS OWN MEANING:\n"
            "   NOTHING THAT THIS DECK READS FROM IT HAS CHANGED ITS MEANING SINCE LAYOUT 2\n");

  const auto history = std::find(older.begin(), older.end(), " HISTORY RECORDS");
  ASSERT_NE(history, older.end());
  try {
    restore(test::STORE_PLAIN, text_of(older.begin(), history));
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& s) {
    EXPECT_NE(s.exit_code, 0);
  }
  test::expect_tail(echo(), {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO",
                             " A DAMAGED RESTART FILE TEST.RES, SECTION \"HISTORY RECORDS\":",
                             " THE FILE ENDS AFTER LINE " + std::to_string(history - older.begin()) +
                                 ", BEFORE ITS HEADING: THE STORE FILE WAS CUT SHORT"});
}

// The run itself: the example deck restarted (ISTART = 2) from a store file of its initial state goes
// through its start-up and its steps to the end of the deck; with an empty TEST.RES it stops non-zero at
// the reader.
TEST_F(Store, ExampleDeckRestartsFromItsStoreFile) {
  test::read_and_flash_example(dir.path, "3500.0");
  for (int n = 1; n <= GRID.NB; ++n) BLOCKSTATE.PV(n) = GRID.DXB(n) * GRID.DYB(n) * GRID.DZB(n) * GRID.POR(n);
  INIT_BALANCE();
  INIT_OIP();
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  flush_all_units();
  const std::string stored = test::read_file(dir / "TEST.STO");
  test::fresh_process();

  test::TempDir run;
  test::prepare_example_deck(run.path, {{"CC\n     1     0\n", "CC\n     2     0\n"}});
  test::write_file(run / "TEST.RES", stored);
  auto r = test::run_mrx(run.path);
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find("\n" + test::EXAMPLE_RUN_END + "\n"), std::string::npos) << r.console;
  const Lines ech = test::read_lines(run / "TEST.ECH");
  test::expect_block(ech, {" PRESSURES" + std::string(51, ' ')});

  test::write_file(run / "TEST.RES", "");
  r = test::run_mrx(run.path);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.console.find(
                " THE FILE IS EMPTY: A RESTART (ISTART = 2) READS A STORE FILE TEST.STO COPIED TO TEST.RES"),
            std::string::npos)
      << r.console;
}

}  // namespace
}  // namespace mrx
