// The store file and the restart reader: the layout of each section by its switches against the
// records gfortran writes, the rewind and append of successive states, the round trip of every stored
// member through a store file copied to TEST.RES, and the stops of a damaged restart file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/store_history_fixtures.hpp"
#include "phase/example_fluid.hpp"
#include "support/example_deck.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

TEST(StoreHistoryOracle, CommittedOutputMatchesGfortran) {
  test::expect_gfortran_oracle("store_history_oracle.f90", "store_history_oracle.out");
}

struct Store : test::DeckTest {
  /// The state of the case written to TEST.STO.
  Lines store(const test::StoreCase& c) {
    test::store_fixture(c, true);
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

/// The first heading of the carried sections, which every store writes after the sections above.
const std::string FIRST_CARRIED = " STEP SIZE, STEP COUNT AND SEGMENT POSITION";

/// The lines of a stored state before its carried sections.
Lines specified(const Lines& file) {
  const auto end = std::find(file.begin(), file.end(), FIRST_CARRIED);
  EXPECT_NE(end, file.end()) << "no carried sections";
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
  EXPECT_EQ(Lines(shorter.begin(), shorter.end() - 2), Lines(one.begin(), one.begin() + long(shorter.size()) - 2));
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
    const Lines file = store(c);
    const std::string text = test::read_file(dir / "TEST.STO");
    restore(c, text);
    int checked = 0;
    test::visit_stored(c, [&](auto& member, auto want) {
      ++checked;
      if constexpr (std::is_same_v<decltype(want), int>) {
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
    for (int n = 1; n <= c.nx; ++n) EXPECT_EQ(FLASHCTL.NPHBLKO(n), test::ival(1, n)) << n;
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

// Labels are not read: a file whose label lines carry other texts restores the same state. Of a file
// of three states the first is restored.
TEST_F(Store, OtherLabelsAndTheFirstOfThreeStates) {
  const Lines file = store(test::STORE_PLAIN);
  restore(test::STORE_PLAIN, test::read_file(dir / "TEST.STO"));
  std::vector<double> restored;
  test::visit_stored(test::STORE_PLAIN, [&](auto& member, auto) { restored.push_back(double(member)); });
  // The carried sections are found by their headings, which stay.
  std::string relabelled;
  const std::size_t carried = specified(file).size();
  for (std::size_t i = 0; i < file.size(); ++i)
    relabelled += (i < carried && label_line(file[i]) ? " SOMETHING ELSE ALTOGETHER" : file[i]) + "\n";
  restore(test::STORE_PLAIN, relabelled);
  std::size_t i = 0;
  test::visit_stored(test::STORE_PLAIN, [&](auto& member, auto) { EXPECT_EQ(double(member), restored[i++]); });
  EXPECT_EQ(i, restored.size());

  restart();
  test::store_fixture(test::STORE_PLAIN, true);
  GRID.INUG = 1;
  open_unit(4, "TEST.STO");
  for (int s = 1; s <= 3; ++s) {
    RUNCONTROL.TIME = 10.0 * s;
    BLOCKSTATE.PRES(1) = 1000.0 * s;
    WRITE_STORE();
  }
  flush_all_units();
  restore(test::STORE_PLAIN, test::read_file(dir / "TEST.STO"));
  EXPECT_EQ(RUNCONTROL.TIME, 10.0);
  EXPECT_EQ(BLOCKSTATE.PRES(1), 1000.0);
}

// A run killed while it writes a store leaves the previous store whole. The child process writes the
// store of day 20 under a file-size limit of 0 bytes, so the kernel kills it (SIGXFSZ) at its first write
// to the disk, before the rename; the store file still holds day 10 and restarts from it.
TEST_F(Store, AStoreKilledBeforeItsRenameLeavesThePreviousState) {
  test::store_fixture(test::STORE_PLAIN, true);
  RUNCONTROL.TIME = 10.0;
  BLOCKSTATE.PRES(1) = 1000.0;
  open_unit(4, "TEST.STO");
  WRITE_STORE();
  flush_all_units();
  const std::string previous = test::read_file(dir / "TEST.STO");
  ASSERT_FALSE(previous.empty());
  ASSERT_TRUE(test::killed_at_its_first_disk_write([] {
    RUNCONTROL.TIME = 20.0;
    BLOCKSTATE.PRES(1) = 2000.0;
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
  EXPECT_NEAR(BLOCKSTATE.PRES(1), test::val(1, 1), 1e-13 * std::fabs(test::val(1, 1)));
}

// The forms of a real field that formatted input takes, in the columns of the first pressure.
TEST_F(Store, FormsOfARealField) {
  const Lines file = store(test::STORE_PLAIN);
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
      {"                    25", 25e-14},  // no point: 14 digits after an implied point
      {"              +2.5Q-1 ", 0.25},
      {"  1.5 E 2             ", 150.0},  // blanks are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i)
      text += (i == 3 ? " " + std::string(c.field) + file[i].substr(23) : file[i]) + "\n";
    restore(test::STORE_PLAIN, text);
    EXPECT_DOUBLE_EQ(BLOCKSTATE.PRES(1), c.expect);
  }
}

// A damaged restart file stops the run with an error block that names the file, the section, the
// line and the item; the echo file keeps what it held.
TEST_F(Store, DamagedFileStops) {
  const Lines file = store(test::STORE_PLAIN);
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
      {"too large",
       with(4, 2, "  0.10000000000000+999"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"PRESSURES\":", " LINE 4, COLUMNS 2 TO 23, ITEM PRES(1)",
        " THE FIELD \"  0.10000000000000+999\" IS NOT A FINITE NUMBER",
        " *** VALUE IN ERROR: FILE TEST.RES, LINE 4"}},
      {"other component count",
       with(count_line, 2, "    3"),
       {" A DAMAGED RESTART FILE TEST.RES, SECTION \"NUMBER OF COMPONENTS\":",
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

// A carried section that is damaged stops the run as the other sections do, naming the file, the
// section, the line and the item: a file that ends inside it, a count beyond what the run holds, a
// line in place of its heading that starts no section.
TEST_F(Store, DamagedCarriedSectionStops) {
  const Lines file = store(test::STORE_PLAIN);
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
      {"ends after the heading", text_of(h), {section, " THE FILE ENDS AFTER LINE " + std::to_string(h) + ", BEFORE ITEM NHIST"}},
      {"count beyond the table",
       text_of(file.size(), h + 1, "         2"),
       {section, " LINE " + std::to_string(h + 1) + ", ITEM NHIST = 2: THE RUN ALLOWS 0 TO 1", at_count}},
      {"blank count",
       text_of(file.size(), h + 1, ""),
       {section, " LINE " + std::to_string(h + 1) + ", COLUMNS 2 TO 11, ITEM NHIST", " THE FIELD IS BLANK", at_count}},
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
// item and what the run allows: a viscosity of 0, a porosity above 1.
TEST_F(Store, CarriedValueOutOfRangeStops) {
  struct Case {
    const test::StoreCase& store;
    const char* heading;
    std::size_t line;  ///< line after the heading
    std::size_t field;  ///< field of that line, from 1
    const char* value;  ///< the 22 columns written in place of the field
    const char* item;
    const char* shown;  ///< the value as the message shows it
    const char* allowed;
  };
  const Case cases[] = {
      {test::STORE_PROCESSES, "AQUEOUS VISCOSITY OF THE LAST STEP", 2, 1, "  0.00000000000000E+00", "VISCPH(5,1)",
       "0.00000000000000E+00", "A VISCOSITY ABOVE 0"},
      {test::STORE_FOAM3_GEOMECH, "POROSITY AND PORE VOLUMES OF THE LAST STEP", 1, 2, "  0.15000000000000E+01",
       "PORP(2)", "1.50000000000000E+00", "A POROSITY FROM 0 TO 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    restart();
    const Lines file = store(c.store);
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
    test::expect_tail(echo(), {" ***** ERROR *****", " PROGRAM STOPPED IN SUBROUTINE READ_RESTART DUE TO",
                               " A DAMAGED RESTART FILE TEST.RES, SECTION \"" + std::string(c.heading) + "\":",
                               " LINE " + line + ", ITEM " + c.item + " = " + c.shown + ": THE RUN ALLOWS " + c.allowed,
                               " *** VALUE IN ERROR: FILE TEST.RES, LINE " + line});
  }
}

// A store without its carried sections (as written before they were carried) restores the sections
// it holds; the reader says once which state starts fresh.
TEST_F(Store, StoreWithoutCarriedSectionsRestores) {
  const Lines file = store(test::STORE_PLAIN);
  std::string text;
  for (const std::string& l : specified(file)) text += l + "\n";
  restore(test::STORE_PLAIN, text);
  test::visit_stored(test::STORE_PLAIN, [&](auto& member, auto want) {
    EXPECT_NEAR(double(member), double(want), 1e-13 * std::fabs(double(want)));
  });
  // The fixture opens no TEST.MES: its unit goes to fort.17.
  flush_all_units();
  const std::string mes = test::read_file(dir / "fort.17");
  EXPECT_NE(mes.find(" ***** NOTE *****\n THE RESTART FILE TEST.RES HOLDS NO SECTION OF THE FOLLOWING STATE, WHICH "
                     "STARTS FRESH:\n   STEP SIZE, STEP COUNT AND SEGMENT POSITION\n"),
            std::string::npos)
      << mes;
  EXPECT_EQ(mes.find("NOTE", mes.find("NOTE") + 1), std::string::npos);
}

// The run itself: the example deck restarted (ISTART = 2) from a store file of its initial state goes
// through its start-up and its steps to the end of the deck; with an empty TEST.RES it stops non-zero at
// the reader.
TEST_F(Store, ExampleDeckRestartsFromItsStoreFile) {
  test::read_and_flash_example(dir.path, "3500.0");
  for (int n = 1; n <= GRID.NB; ++n)
    BLOCKSTATE.PV(n) = GRID.DXB(n) * GRID.DYB(n) * GRID.DZB(n) * GRID.POR(n);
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
  EXPECT_NE(r.console.find(" THE FILE IS EMPTY: A RESTART (ISTART = 2) READS A STORE FILE TEST.STO COPIED TO TEST.RES"),
            std::string::npos)
      << r.console;
}

}  // namespace
}  // namespace mrx
