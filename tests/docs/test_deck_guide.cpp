// The deck guide docs/deck.md held against the readers. Every bundled example deck, and the test decks
// of the process options, is walked by the guide's record lists (deck_walk.cpp) from its first line to
// its end record, its mesh file too; the program's own readers must then stand on the same line at the
// end of each section, and the whole run must have read the deck exactly to the end record. A record
// the readers add, drop or move, that the guide does not, parts the two. The same holds for the example
// deck with each of a table of switches turned and the records the guide lists for it added. The
// examples of the mesh grids also run to their end as `make run` runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "docs/deck_walk.hpp"
#include "docs/guide_readers.hpp"
#include "geomech/geomech.hpp"
#include "grids/grids.hpp"
#include "input/input.hpp"
#include "main/main.hpp"
#include "processes/processes.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = MRX_SOURCE_DIR;

/// The example directories: the two Cartesian decks and one deck of each mesh grid type.
const char* const EXAMPLES[] = {"example", "waterflood-1d", "grid20-five-spot", "grid30-hexahedra",
                                "corner-point-pinch-out"};
const char* const MESH_EXAMPLES[] = {"grid20-five-spot", "grid30-hexahedra", "corner-point-pinch-out"};
/// Test decks of the process options, all Cartesian: tracers, polymer and foam decks and a one-block
/// deck that run, and decks of the component options (oil dissolution, the aquifer option) that end
/// after their output control.
struct OptionDeck {
  const char* name;
  bool whole;
};
const OptionDeck OPTION_DECKS[] = {{"tracers", true},
                                   {"polymer", true},
                                   {"foam", true},
                                   {"one_block_depletion", true},
                                   {"oil_dissolution", false},
                                   {"aquifer", false},
                                   {"three_components", false}};

/// The guide's walk of the deck in dir; a walk that parts from the files is a failure naming the place.
bool walk(const fs::path& dir, test::SectionEnds& ends, bool whole = true) {
  try {
    ends = test::walk_deck(dir, whole);
    return true;
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return false;
  }
}

struct DeckGuide : test::DeckTest {};

TEST_F(DeckGuide, EveryExampleDeckFollowsTheRecordListsAndTheRunReadsItToTheEndRecord) {
  for (const char* name : EXAMPLES) {
    SCOPED_TRACE(name);
    restart();
    test::copy_example(SOURCE / "examples" / name, dir.path);
    test::SectionEnds ends;
    if (!walk(dir.path, ends)) continue;

    // The whole run in this process; the deck's reader then stands on the end record.
    testing::internal::CaptureStdout();
    int status = 0;
    try {
      MAIN();
    } catch (const RunStopped& s) {
      status = s.exit_code;
    }
    const int lines = unit_is_open(1) ? reader(1).line() : -1;
    flush_all_units();
    const std::string console = testing::internal::GetCapturedStdout();
    close_all_units();
    ASSERT_EQ(status, 0) << console;
    EXPECT_NE(console.find(test::EXAMPLE_RUN_END), std::string::npos) << console;
    EXPECT_EQ(lines, ends.recurrent) << "lines of INPUT.DAT the run read, against the guide's walk";
  }
}

TEST_F(DeckGuide, TheReadersEndEachStaticSectionWhereTheRecordListsDo) {
  std::vector<OptionDeck> decks;
  for (const char* name : EXAMPLES) decks.push_back({name, true});
  for (const OptionDeck& d : OPTION_DECKS) decks.push_back(d);
  for (const OptionDeck& deck : decks) {
    const bool example = deck.whole && fs::exists(SOURCE / "examples" / deck.name);
    const fs::path from = example ? SOURCE / "examples" / deck.name : SOURCE / "tests" / "decks" / deck.name;
    SCOPED_TRACE(from.string());
    restart();
    test::copy_example(from, dir.path);
    test::SectionEnds ends;
    if (!walk(dir.path, ends, deck.whole)) continue;
    const int status = run_with_stop_handler([&] {
      ListReader* deck_reader = nullptr;
      auto expect_end = [&](const char* section, int expected) {
        if (!deck_reader) deck_reader = &reader(1);
        EXPECT_EQ(deck_reader->line(), expected) << "the readers and the guide part in the " << section;
      };
      READDIM();
      EXPECT_EQ(SIZES.dimension_lines, ends.dimensions)
          << "the readers and the guide part in the dimension section";
      test::allocate_and_open_deck();
      READHC();
      expect_end("component section", ends.components);
      INIT_IDMAT();
      READOUT();
      expect_end("output control", ends.output);
      if (!deck.whole) return;
      const bool block_order = SIZES.IRDVAR != 1;
      test::read_reservoir_of_grid();
      expect_end("reservoir section", ends.reservoir);
      if (RUNCONTROL.ISTART > 0) block_order ? READIC_BLOCKORD() : READIC();
      if (TRACERS.IFLAGT == 1 && RUNCONTROL.ISTART > 0) block_order ? READTRINIT_ALT() : READTRINIT();
      expect_end("initial state", ends.initial_state);
      block_order ? READPOROE_ALT() : READPOROE();
      expect_end("poroelastic section", ends.poroelastic);
    });
    EXPECT_EQ(status, 0) << "the readers stopped on a deck the guide walks";
  }
}

/// A record group as the decks write it: three comment lines, then the record's lines.
std::string group(const std::string& name, const std::string& lines) {
  return "CC\nCC   " + name + "\nCC\n" + lines;
}
/// n lines of the same text.
std::string repeated(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

const std::string MODEL =
    "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     0     0     0     0     0\n";
const std::string S_SET = "   0.20   0.20   0.10   0.05\n", P_SET = "   0.40   0.90   0.90\n",
                  E_SET = "    2.0    2.0    2.0    2.0\n";
/// The example's Corey-type sets after its model record, as the deck writes them.
const std::string EXAMPLE_SETS = "CC\nCC   S1RW S2RW1 S2RW2 S3RW: RESIDUAL SATURATIONS\nCC\n" + S_SET +
                                 "CC\nCC   P1RW P2RW P3RW: END-POINT RELATIVE PERMEABILITIES\nCC\n" + P_SET +
                                 "CC\nCC   E1W E2W1 E2W2 E3W: COREY EXPONENTS\nCC\n" + E_SET;

/// The static readers from the dimension section to the poroelastic section on INPUT.DAT of the working
/// directory, each section's end held against the walk.
void expect_static_sections_end_as_walked(const test::SectionEnds& ends) {
  const int status = run_with_stop_handler([&] {
    READDIM();
    EXPECT_EQ(SIZES.dimension_lines, ends.dimensions) << "the dimension section";
    ALLOC_ARRAYS();
    ALLOC_WORK_ARRAYS();
    ALLOC_NODE_GRID();
    open_unit(1, "INPUT.DAT", Status::Old);
    open_unit(2, "TEST.ECH", Status::Unknown);
    SIZES.IUAUX = 300;
    READHC();
    EXPECT_EQ(reader(1).line(), ends.components) << "the component section";
    INIT_IDMAT();
    READOUT();
    EXPECT_EQ(reader(1).line(), ends.output) << "the output control";
    READRS();
    EXPECT_EQ(reader(1).line(), ends.reservoir) << "the reservoir section";
    READIC();
    EXPECT_EQ(reader(1).line(), ends.initial_state) << "the initial state";
    READPOROE();
    EXPECT_EQ(reader(1).line(), ends.poroelastic) << "the poroelastic section";
  });
  EXPECT_EQ(status, 0) << "the readers stopped on a deck the guide walks";
}

TEST_F(DeckGuide, EachSwitchAddsTheRecordsTheGuideListsForIt) {
  // The example deck (10 x 10 x 3 blocks, six components, three phases) with one switch turned and the
  // records the guide gives for it added, each as a deck user would write them.
  const int NB = 300;
  std::string compositions;
  for (int n = 0; n < NB; ++n) compositions += "   0.40  0.08  0.06  0.05  0.11  0.30\n";
  std::string deck_lists;  // IRPERM 2: per array a skipped line and NB values
  const struct {
    const char* name;
    test::Edits edits;
  } cases[] = {
      {"ICPRES 1: EPC CPC and RIFTWO RIFTWG after the model record",
       {{MODEL, "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     1     0     0     0     0\n" +
                    group("EPC CPC", "   2.0   1.0\n") + group("RIFTWO RIFTWG", "   30.0   20.0\n")}}},
      {"ICAP 1: the tensions, the C sets after each W set, the trapping records",
       {{MODEL + EXAMPLE_SETS,
         "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     0     1     0     0     0\n" +
             group("RIFTWO RIFTWG", "   30.0   20.0\n") + group("S W", S_SET) + group("S C", S_SET) +
             group("P W", P_SET) + group("P C", P_SET) + group("E W", E_SET) + group("E C", E_SET) +
             group("T11 T12 T211 T221 T212 T222", "  1.0 1.0 1.0 1.0 1.0 1.0\n") +
             group("T31 T32", "  1.0 1.0\n")}}},
      {"IRPERM 1: one record per layer",
       {{MODEL + EXAMPLE_SETS,
         "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     0     0     1     0     0\n" +
             group("S", repeated(S_SET, 3)) + group("P", repeated(P_SET, 3)) +
             group("E", repeated(E_SET, 3))}}},
      {"IRPERM 2: per array a skipped line and a list of NB values",
       {{MODEL + EXAMPLE_SETS,
         "CC   IPERM ICPRES ICAP IRPERM IRTYPE IHYST\nCC\n     1     0     0     2     0     0\n" +
             group("S", "CC S1RW\n300*0.20\nCC S2RW1\n300*0.20\nCC S2RW2\n300*0.10\nCC S3RW\n300*0.05\n") +
             group("P", "CC P1RW\n300*0.40\nCC P2RW\n300*0.90\nCC P3RW\n300*0.90\n") +
             group("E", repeated("CC EXPONENT\n300*2.0\n", 4))}}},
      {"IVISC_COEF 1: the five viscosity coefficients",
       {{"   3    1     0          0      0\n",
         "   3    1     1          0      0\n" +
             group("C1 C2 C3 C4 C5", "  0.1023 0.023364 0.058533 -0.040758 0.0093324\n")}}},
      {"KPERMX 1 and MD 1: lists of NB values, as repeat counts",
       {{"     2\nCC\nCC   PERMX(MD) OF LAYERS 1 TO 3\nCC\n  100.0   50.0  200.0\n",
         "     1\nCC\nCC   PERMX(MD)\nCC\n 100*100.0\n 100*50.0\n 100*200.0\n"},
        {"     0\nCC\nCC   D(FT)\nCC\n 5000.0\n",
         "     1\nCC\nCC   DEPTH(FT)\nCC\n 100*5000.0 100*5010.0 100*5020.0\n"}}},
      {"IZONE 1: a zone of porosity after the permeabilities",
       {{"     0     0     0     0     0\n", "     0     0     0     1     0\n"},
        {"CC\nCC   MCF: 0 = ONE ROCK COMPRESSIBILITY",
         group("IMPOR IMKX IMKY IMKZ IMSW", "  1 0 0 0 0\n") + group("NZONES", "  1\n") +
             group("IMIN IMAX JMIN JMAX KMIN KMAX IFACT FACTX", "  1 2 1 2 1 1 2 0.9\n") +
             "CC\nCC   MCF: 0 = ONE ROCK COMPRESSIBILITY"}}},
      {"IDIR 4: a completion table, then the next well's location",
       {{"     1     1     3     1     3\n", "     1     1     4     1     3\n" + group("NWCOMPL", "   2\n") +
                                                 group("IWC JWC KWC PIMULT", "  1 1 1 1.0\n  1 1 2 1.0\n") +
                                                 "CC\nCC   WELL 2\nCC\n"}}},
      {"MDISP 1: the dispersion records",
       {{"     0\nCC\nCC   IPERM",
         "     1\n" + group("DIFFM", repeated("  0.01 0.01 0.01 0.01 0.01 0.01\n", 3)) +
             group("TAU", "  1.5\n") + group("ALPHAL ALPHAT", repeated("  1.0 0.1\n", 3)) +
             group("BETAL BETAT ALMAX ATMAX", "  1.0 1.0 10.0 1.0\n") + "CC\nCC   IPERM"}}},
      {"IPINIT, ISWINIT, IZINIT 1: lists of the initial state",
       {{"   0\nCC\nCC   INITIAL PRESSURE (PSIA)\nCC\n   3500.0\n",
         "   1\nCC\nCC   PRES\nCC\n  300*3500.0\n"},
        {"   0\nCC\nCC   INITIAL WATER SATURATION\nCC\n   0.25\n", "   1\nCC\nCC   SAT\nCC\n  300*0.25\n"},
        {"   0\nCC\nCC   OVERALL MOLE FRACTIONS OF C1 C2 C3 NC4 NC6 NC10\nCC\n   0.40  0.08  0.06  0.05  "
         "0.11  0.30\n",
         "   1\nCC\nCC   OMFR\nCC\n" + compositions}}},
  };
  const std::string example = test::read_file(SOURCE / "examples" / "example" / "INPUT.DAT");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    test::write_file(dir / "INPUT.DAT", test::edited(example, c.edits));
    test::SectionEnds ends;
    if (!walk(dir.path, ends)) continue;
    expect_static_sections_end_as_walked(ends);
  }
}

TEST(DeckGuideExamples, EachMeshGridExampleRunsToItsEndAsMakeRunRunsIt) {
  for (const char* name : MESH_EXAMPLES) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    test::copy_example(SOURCE / "examples" / name, dir.path);
    ASSERT_TRUE(fs::exists(dir / "MESH.TXT"));
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r.console;
  }
}

}  // namespace
}  // namespace mrx
