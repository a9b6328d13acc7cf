// Impossible values on the grid types that read them, and values whose set-up leaves a pore volume or
// a control volume beyond any reservoir: each run stops before its first step with the error block
// and the file and line of the deck value at fault, on the console and in "TEST.ECH". The bundled
// example's fluid, initial state and wells on small meshes of grid types 20 and 30 and on a box
// lattice of grid type 50.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "runs/corner_point_deck.hpp"
#include "runs/mesh_decks.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// The example deck on a 5 x 5 x 3 box lattice of grid type 50 (cells of 50 x 50 x 10 ft, top at
/// 5000 ft) with the compressed-row pressure solver, and its MESH.TXT; then the edits `options`.
void write_grid50_run(const fs::path& dir, const test::Edits& options) {
  const std::string example =
      test::read_file(fs::path(MRX_SOURCE_DIR) / "examples" / "example" / "INPUT.DAT");
  test::write_file(dir / "INPUT.DAT", test::edited(test::example_on_corner_point_lattice(example), options));
  test::write_file(dir / "MESH.TXT", test::mesh_layout1(5, 5, 3, test::box_lattice(50, 50, 10, 0, 0, 5000)));
}

/// The deck `name` of examples/, or else of tests/decks/ (with its data files), with the edits.
void write_named_deck(const fs::path& dir, const std::string& name, const test::Edits& edits) {
  const fs::path example = fs::path(MRX_SOURCE_DIR) / "examples" / name / "INPUT.DAT";
  if (fs::exists(example))
    test::write_file(dir / "INPUT.DAT", test::edited(test::read_file(example), edits));
  else
    test::prepare_deck(name, dir, edits);
}

/// The 1-based line of `file` in dir holding the first occurrence of `text` at its start.
int line_of(const fs::path& file, const std::string& text) {
  const std::string all = test::read_file(file);
  const std::size_t at = all.find("\n" + text);
  EXPECT_NE(at, std::string::npos) << text;
  return 2 + int(std::count(all.begin(), all.begin() + long(at), '\n'));
}

/// A console line of a time step: time and step size, nothing else.
bool is_step_row(const std::string& line) {
  return line.find_first_not_of(" 0123456789.") == std::string::npos && line.find('.') != std::string::npos;
}

std::vector<std::string> impossible(const std::string& routine, const std::string& item,
                                    const std::string& value, const std::string& allowed) {
  return {" ***** ERROR *****",
          " PROGRAM STOPPED IN SUBROUTINE " + routine + " DUE TO AN IMPOSSIBLE VALUE OF " + item,
          " " + item + " = " + value + "   (ALLOWED: " + allowed + ")"};
}

const std::string INITIAL_PRESSURE = "INITIAL PRESSURE (PSIA)\nCC\n   3500.0";
const std::string SET_UP = " PROGRAM STOPPED AFTER THE SET-UP DUE TO AN IMPOSSIBLE ";
const std::string BEYOND = "   (ALLOWED: ABOVE 0 AND AT MOST 1E+100)";

TEST(SetUpRefusals, ImpossibleValuesOnEveryGridType) {
  struct Case {
    const char* name;
    int igeom;
    test::Edits edits;               ///< of the deck
    std::vector<std::string> block;  ///< the error block from its banner to the line before the place
    std::string place;               ///< "VALUE IN ERROR" or "CAUSED BY <item>"
    std::string file;                ///< the file of the value
    std::string at;                  ///< a text that starts the line of the value
    std::function<void(const fs::path&)> after = {};  ///< a change of the written files
    const char* deck = nullptr;  ///< grid type 0: the deck of examples/ or tests/decks/ of this name
  };
  const Case CASES[] = {
      {"initial pressure 0 on grid type 20",
       20,
       {{INITIAL_PRESSURE, "INITIAL PRESSURE (PSIA)\nCC\n   0.000"}},
       impossible("READIC", "PRES", "0", "ABOVE 0 AND AT MOST 50000 PSIA"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "   0.000"},
      {"initial pressure -500 on grid type 30",
       30,
       {{INITIAL_PRESSURE, "INITIAL PRESSURE (PSIA)\nCC\n   -500.0"}},
       impossible("READIC", "PRES", "-500", "ABOVE 0 AND AT MOST 50000 PSIA"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "   -500.0"},
      {"initial pressure 0 on grid type 50",
       50,
       {{INITIAL_PRESSURE, "INITIAL PRESSURE (PSIA)\nCC\n   0.000"}},
       impossible("READIC", "PRES", "0", "ABOVE 0 AND AT MOST 50000 PSIA"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "   0.000"},
      // Only the corner-point reader reads the constant densities.
      {"gas density -0.7 on grid type 50",
       50,
       {{"   18.0    0.7   0.0   0.0   0.0", "   18.0    0.7   0.0   0.0   -0.7"}},
       impossible("READRS", "DENG", "-0.700000", "0 OR ABOVE"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "   18.0    0.7"},
      // The oil-viscosity override of the corner-point reader: 0 leaves the oil to the viscosity model.
      {"oil viscosity -0.7 on grid type 50",
       50,
       {{"   18.0    0.7   0.0   0.0", "   18.0    0.7   0.0   -0.7"}},
       impossible("READRS", "VISCO", "-0.700000", "0 OR ABOVE"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "   18.0    0.7"},
      // A water compressibility below 0 on each reader of the reservoir section that reads it.
      {"water compressibility -3.467 on grid type 20",
       20,
       {{"  3.0E-6   14.7   3.467", "  -3.467   14.7   3.467"}},
       impossible("READRS", "CW", "-3.46700", "0 OR ABOVE"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "  -3.467"},
      {"water compressibility -3.467 on grid type 30",
       30,
       {{"  3.0E-6   14.7   3.467", "  -3.467   14.7   3.467"}},
       impossible("READRS", "CW", "-3.46700", "0 OR ABOVE"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "  -3.467"},
      {"water compressibility -3.467 on grid type 50",
       50,
       {{"  3.0E-6   14.7   3.467", "  -3.467   14.7   3.467"}},
       impossible("READRS", "CW", "-3.46700", "0 OR ABOVE"),
       "VALUE IN ERROR",
       "INPUT.DAT",
       "  -3.467"},
      // Node 1 holds the corner of one hexahedron of 10 x 10 x 10 ft: 125 ft3 at the porosity
      // 0.2 (1 + 1e300 (3500 - 14.7)), 8.71325e304 ft3.
      {"rock compressibility 1e300 on grid type 30",
       30,
       {{"CF(1..NBM) PF\nCC\n 5.0E-6", "CF(1..NBM) PF\nCC\n 1.0E300"}},
       {" ***** ERROR *****", SET_UP + "PORE VOLUME MADE BY CF",
        " BLOCK 1: PORE VOLUME = 0.871325+305" + BEYOND},
       "CAUSED BY CF",
       "INPUT.DAT",
       " 1.0E300"},
      // A quarter of a square of 50 x 50 ft, 1e300 ft thick: 6.25e302 ft3.
      {"mesh thickness 1e300 on grid type 20",
       20,
       {},
       {" ***** ERROR *****", SET_UP + "CONTROL VOLUME MADE BY DZMESH",
        " CORNER 1 OF ELEMENT 1: CONTROL VOLUME = 0.625000+303" + BEYOND},
       "CAUSED BY DZMESH",
       "MESH.TXT",
       list_text(1e300),
       [](const fs::path& dir) {
         test::Mesh m = test::quad_mesh(4, 4, 200, 200);
         m.dz = 1e300;
         test::write_file(dir / "MESH.TXT", test::mesh_text(m));
       }},
      // One cell of 10 x 1e50 x 1e60 ft: 1e111 ft3, the largest size DZ named.
      {"cells of 1e50 by 1e60 ft on the 1-D waterflood",
       0,
       {{"CC   DY(FT)\nCC\n   10.0", "CC   DY(FT)\nCC\n   1.0E50"},
        {"CC   DZ(FT)\nCC\n   10.0", "CC   DZ(FT)\nCC\n   1.0E60"}},
       {" ***** ERROR *****", SET_UP + "BULK VOLUME MADE BY DZ",
        " BLOCK 1 (I,J,K) = (1,1,1): BULK VOLUME = 0.100000+112" + BEYOND},
       "CAUSED BY DZ",
       "INPUT.DAT",
       "   1.0E60",
       {},
       "waterflood-1d"},
      // The one-block deck is one-dimensional (an areal grid needs two cells each way) and takes the
      // linear index of its block, which has no use for a well radius; made an areal grid of 2 x 2
      // blocks (grid type 21, with a solver for it) its well takes the radial index, which cannot take
      // a radius of 0.
      {"well radius 0 in the one-block depletion deck made an areal grid",
       0,
       {{"      1    1    1    3    1    0    1    1      0",
         "      2    2    1    3    1    0    1    1      0"},
        {"INUG: VARIABLE-WIDTH OPTION\nCC\n    12     0", "INUG: VARIABLE-WIDTH OPTION\nCC\n    21     0"},
        {"NX NY NZ\nCC\n     1     1     1", "NX NY NZ\nCC\n     2     2     1"},
        {"WELL RADII\nCC\n  0.25", "WELL RADII\nCC\n  0.0"},
        {"IPREC METHSL OMEGA\nCC\n     1", "IPREC METHSL OMEGA\nCC\n     2"}},
       {" ***** ERROR *****",
        " PROGRAM STOPPED IN SUBROUTINE WELL_INDEX_CART DUE TO A WELL RADIUS RW NOT ABOVE 0",
        "  WELL =   1  WELL BLOCK =     1  RW =  0.0000E+00"},
       "CAUSED BY RW OF WELL 1",
       "INPUT.DAT",
       "  0.0\nCC\nCC   WELL LOCATIONS",
       {},
       "one_block_depletion"},
      // The linear index of the one block, 100 x 20 x 1e200 / (79.01822 x 100) = 2.531062e199.
      {"permeability 1e200 in the one-block depletion deck",
       0,
       {{"CC   PERMX(MD)\nCC\n    0.1", "CC   PERMX(MD)\nCC\n    1.0E200"}},
       {" ***** ERROR *****", SET_UP + "WELL INDEX MADE BY PERMX",
        " COMPLETION 1 OF WELL 1: WELL INDEX = 0.253106+200   (ALLOWED: -1E+100 TO 1E+100)"},
       "CAUSED BY PERMX",
       "INPUT.DAT",
       "    1.0E200",
       {},
       "one_block_depletion"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.igeom == 0) write_named_deck(dir.path, c.deck, c.edits);
    if (c.igeom == 20) test::write_grid20_run(dir.path, c.edits);
    if (c.igeom == 30) test::write_grid30_run(dir.path, c.edits);
    if (c.igeom == 50) write_grid50_run(dir.path, c.edits);
    if (c.after) c.after(dir.path);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_EQ(r.exit_code, 1);
    std::vector<std::string> block = c.block;
    block.push_back(" *** " + c.place + ": FILE " + c.file + ", LINE " +
                    std::to_string(line_of(dir / c.file, c.at)));
    const std::vector<std::string> console = [&] {
      std::vector<std::string> lines;
      for (std::size_t a = 0, b; a < r.console.size(); a = b + 1) {
        b = std::min(r.console.find('\n', a), r.console.size());
        lines.push_back(r.console.substr(a, b - a));
      }
      return lines;
    }();
    // A value the reader of the deck refuses is followed by the record the reader took its line for.
    if (c.place == "VALUE IN ERROR" && c.file == "INPUT.DAT") {
      const int line = line_of(dir / c.file, c.at);
      test::expect_tail_and_record_line(console, block, line);
      test::expect_tail_and_record_line(test::read_lines(dir / "TEST.ECH"), block, line);
    } else {
      ASSERT_GE(console.size(), block.size()) << r.console;
      EXPECT_EQ(std::vector<std::string>(console.end() - long(block.size()), console.end()), block)
          << r.console;
      test::expect_tail(test::read_lines(dir / "TEST.ECH"), block);
    }
    EXPECT_EQ(std::count_if(console.begin(), console.end(), is_step_row), 0) << r.console;
  }
}

}  // namespace
}  // namespace mrx
