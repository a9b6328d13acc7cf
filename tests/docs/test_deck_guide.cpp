// The deck guide docs/deck.md held against the readers. Every bundled example deck, and the test decks
// of the process options, is walked by the guide's record lists (deck_walk.cpp) from its first line to
// its end record, its mesh file too; the program's own readers must then stand on the same line at the
// end of each section, and the whole run must have read the deck exactly to the end record. A record
// the readers add, drop or move, that the guide does not, parts the two. The examples of the mesh grids
// also run to their end as `make run` runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "docs/deck_walk.hpp"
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

/// Every file of `from` but README.md into `to`, as `make run` copies an example.
void copy_example(const fs::path& from, const fs::path& to) {
  for (const auto& e : fs::directory_iterator(from))
    if (e.path().filename() != "README.md") fs::copy_file(e.path(), to / e.path().filename());
}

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
    copy_example(SOURCE / "examples" / name, dir.path);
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
    copy_example(from, dir.path);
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
      ALLOC_ARRAYS();
      ALLOC_WORK_ARRAYS();
      ALLOC_NODE_GRID();
      const int IGEOM = GRID.IGEOM;
      if (IGEOM == 20) READ_UG20_MESH();
      if (IGEOM == 30) READ_UG30_MESH();
      if (IGEOM == 50) READ_CP_MESH();
      open_unit(1, "INPUT.DAT", Status::Old);
      open_unit(2, "TEST.ECH", Status::Unknown);
      SIZES.IUAUX = 300;
      READHC();
      expect_end("component section", ends.components);
      INIT_IDMAT();
      READOUT();
      expect_end("output control", ends.output);
      if (!deck.whole) return;
      const bool block_order = SIZES.IRDVAR != 1;
      if (IGEOM == 20 || IGEOM == 30)
        READRS_UG();
      else if (IGEOM == 50)
        READRS_CP();
      else if (block_order)
        READRS_BLOCKORD();
      else
        READRS();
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

TEST(DeckGuideExamples, EachMeshGridExampleRunsToItsEndAsMakeRunRunsIt) {
  for (const char* name : MESH_EXAMPLES) {
    SCOPED_TRACE(name);
    test::TempDir dir;
    copy_example(SOURCE / "examples" / name, dir.path);
    ASSERT_TRUE(fs::exists(dir / "MESH.TXT"));
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_NE(r.console.find(test::EXAMPLE_RUN_END), std::string::npos) << r.console;
  }
}

}  // namespace
}  // namespace mrx
