// The method record on the element grids (grid types 20 and 30): their pressure equation is always
// solved on compressed rows, so every method the reader accepts runs the deck to its end with exactly
// the results of IPRESS = 1, and the echo says once that the choice does not apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "runs/grid30_deck.hpp"
#include "support/grid20_deck.hpp"

namespace mrx {
namespace {

struct MeshSolverChoice : test::DeckTest {
  /// The final block pressures and the step count of a run.
  struct Result {
    std::vector<double> pres;
    int steps = 0;
  };
  Result result() const {
    Result r;
    for (int n = 1; n <= GRID.NB; ++n) r.pres.push_back(BLOCKSTATE.PRES(n));
    r.steps = RUNCONTROL.NSTEP;
    return r;
  }
  /// Echo lines that carry the note.
  int notes() {
    const auto lines = echo();
    return int(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("DOES NOT APPLY") != std::string::npos;
    }));
  }
};

/// The deck with the method record's IPRESS set to `ipress` (the decks carry IPRESS 1).
std::string with_method(const std::string& deck, int ipress) {
  return test::edited(
      deck, {{"     1     1     1    1.0\n", "     " + std::to_string(ipress) + "     1     1    1.0\n"}});
}

TEST_F(MeshSolverChoice, EveryMethodRunsGrid30AsTheCompressedRowSolve) {
  Result first;
  for (int ipress = 1; ipress <= 6; ++ipress) {
    SCOPED_TRACE("IPRESS " + std::to_string(ipress));
    restart();
    test::run_grid30_to_end(dir.path, with_method(test::grid30_deck(), ipress));
    if (HasFatalFailure()) return;
    const Result r = result();
    if (ipress == 1) {
      first = r;
      EXPECT_EQ(notes(), 0);
      continue;
    }
    EXPECT_EQ(r.steps, first.steps);
    EXPECT_EQ(r.pres, first.pres);
    EXPECT_EQ(notes(), 1);
    const std::string note =
        " IPRESS =  " + std::to_string(ipress) +
        " DOES NOT APPLY ON GRID TYPE IGEOM = 30: ITS PRESSURE EQUATION IS SOLVED ON COMPRESSED ROWS";
    const auto lines = echo();
    EXPECT_NE(std::find(lines.begin(), lines.end(), note), lines.end());
  }
}

TEST_F(MeshSolverChoice, BandedAndOrthominRunGrid20AsTheCompressedRowSolve) {
  test::Mesh m = test::quad_mesh(4, 4, 200, 200);
  m.dz = 30;
  Result first;
  for (int ipress : {1, 2, 5}) {
    SCOPED_TRACE("IPRESS " + std::to_string(ipress));
    restart();
    test::write_file(dir.path / "MESH.TXT", test::mesh_text(m));
    test::write_file(dir.path / "INPUT.DAT", with_method(test::grid20_deck(m.nov(), 1, m.nov()), ipress));
    test::run_in_process_to_end(730.0);
    if (HasFatalFailure()) return;
    const Result r = result();
    if (ipress == 1) {
      first = r;
      EXPECT_EQ(notes(), 0);
      continue;
    }
    EXPECT_EQ(r.steps, first.steps);
    EXPECT_EQ(r.pres, first.pres);
    EXPECT_EQ(notes(), 1);
  }
}

}  // namespace
}  // namespace mrx
