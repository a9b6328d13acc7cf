// Whole runs of a line waterflood of a dead oil whose producer goes over to its bottom-hole pressure
// within its first steps: the 40-block line of examples/waterflood-1d (grid type 12) and the same line
// of 40 elements on grid type 20, the producer at 80 STB/d of oil or 175 lb-moles/d with the switch
// allowed at 3000 psia, the water injector at 140 lb-moles/d. The rate draws the producer's block below
// the limit within a step, and the step after the switch starts there: the water the injector pushes
// down the line takes the block above the limit again in that step's own solve, so the well produces in
// it. Once the well has produced, no step is without production, and it never takes fluid in; so too
// with fixed steps of 0.1 day (over 20 days).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runs/grid30_deck.hpp"
#include "runs/switching_producer.hpp"
#include "runs/waterflood_deck.hpp"
#include "support/deck_start.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

constexpr double PBH = 3000.0;  // psia

struct LineFloodSwitch : test::DeckTest {};

/// The deck's producer record (a pressure producer at 3500 psia) as the rate producer of `record`.
test::Edits producer(const std::string& type, const std::string& record) {
  return {{"    2   -2\n", "    2   " + type + "\n"},
          {"CC   PBH(PSIA)\nCC\n  3500.0\n", "CC   RATE ISWITCH PBH\nCC\n" + record + "\n"}};
}

/// Fixed steps of the segment's DT, 0.1 day, to 20 days, the print times within them.
const test::Edits FIXED_STEPS = {
    {"CC   MDT: 1 = AUTOMATIC TIME STEPS\nCC\n     1\n", "CC   MDT\nCC\n     0\n"},
    {"  200.0    0.1    2    0.0    0.0\n", "   20.0    0.1    2    0.0    0.0\n"},
    {"   200.0  1  1  0  0  0  0  1\n", "    20.0  1  1  0  0  0  0  1\n"},
    {"   100.0  1  0  0  0\n   200.0  1  0  0  0\n", "    10.0  1  0  0  0\n    20.0  1  0  0  0\n"}};

TEST_F(LineFloodSwitch, RateProducerProducesInTheStepsAfterItsSwitch) {
  struct Case {
    const char* name;
    bool grid20;
    const char* type;
    const char* record;
    bool fixed = false;
  };
  const Case CASES[] = {
      {"oil rate, grid type 12", false, "-4", "  -80.0    1    3000.0"},
      {"molar rate, grid type 12", false, "-1", " -175.0    1    3000.0"},
      {"oil rate, grid type 20", true, "-4", "  -80.0    1    3000.0"},
      {"molar rate, grid type 20", true, "-1", " -175.0    1    3000.0"},
      {"oil rate, grid type 12, fixed steps", false, "-4", "  -80.0    1    3000.0", true},
  };
  const std::string source =
      test::read_file(std::filesystem::path(MRX_SOURCE_DIR) / "examples" / "waterflood-1d" / "INPUT.DAT");
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    restart();
    test::Edits edits = test::waterflood_line_edits(40);
    for (auto& e : producer(c.type, c.record)) edits.push_back(e);
    if (c.fixed) edits.insert(edits.end(), FIXED_STEPS.begin(), FIXED_STEPS.end());
    std::string deck = test::edited(source, edits);
    if (c.grid20) {
      // 41 x 2 vertices 25 ft apart along the line, 10 ft across it: the injector in the corner control
      // volume 1, the producer in the opposite one, 82.
      deck = test::on_grid20(
          deck, "     40    1    1    3    2    0    2    1      0        0\n", 82,
          test::grid20_reservoir(82, 1, 82, {.PERMX = "1000.0", .PERMY = "1000.0", .PERMZ = "100.0"}));
      test::Mesh m = test::quad_mesh(40, 1, 1000, 10);
      m.dz = 10;
      test::write_file(dir.path / "MESH.TXT", test::mesh_text(m));
    }
    test::write_file(dir.path / "INPUT.DAT", deck);
    test::run_in_process_to_end(c.fixed ? 20.0 : 200.0);
    if (HasFatalFailure()) return;

    const auto& O = OUTPUTCTL;
    const int N = O.NHIST;
    ASSERT_GT(N, 20);
    EXPECT_EQ(WELLS.IWTYPE(2), -2);
    int first = 0;  // the first record with production
    for (int n = 1; n <= N && first == 0; ++n)
      if (test::produced_moles(n) > 0.0) first = n;
    ASSERT_GT(first, 0);
    int at_limit = 0;
    for (int n = first + 1; n <= N; ++n) {
      SCOPED_TRACE(n);
      EXPECT_GT(test::produced_moles(n), test::produced_moles(n - 1));
      at_limit += O.HPWCL(2, 1, n) == PBH;
    }
    EXPECT_GT(at_limit, N / 2);

    // Each solve of a step, the one formed again with the phases its new pressure admits among them,
    // balances the reservoir's volume about the pressure of the step's start: the average pressure falls
    // by the net stock-tank volume withdrawn over the reservoir's compressibility, its oil, water and
    // rock nearly linear between 3500 and 3000 psia, as in the first step, on the rate. The linear solve
    // of that step's fall of some 160 psi leaves a volume error of a few per cent that the next step
    // takes back.
    const auto withdrawn = [&](int n) {
      return n == 0 ? 0.0 : std::abs(O.HCUMPPH(2, n)) + O.HWCUMPRO(n) - O.HWCUMINJ(n);
    };
    const auto compressibility = [&](int n) {
      const double before = n == 1 ? 3500.0 : O.HPAVG(n - 1);
      return (withdrawn(n) - withdrawn(n - 1)) / (before - O.HPAVG(n));  // STB/psi
    };
    ASSERT_EQ(first, 1);
    const double on_rate = compressibility(1);
    for (int n = 2; n <= 4; ++n) EXPECT_NEAR(compressibility(n) / on_rate, 1.0, 0.15) << "step " << n;
  }
}

}  // namespace
}  // namespace mrx
