// A quarter five-spot waterflood on the two-dimensional element grid (grid type 20) against the same
// flood on the Cartesian grid of the plane (grid type 21), at 10 and at 20 blocks a side: the water
// breakthrough at the producer and the oil recovered at 0.5 and 1 pore volume injected agree within
// the discretisation error, and closer on the finer grids.
//
// The flood: the one-dimensional waterflood deck's dead oil of n-C6 and n-C10 (constant viscosities,
// water 0.5 cp, oil 2 cp, Corey curves, no capillary pressure) in a square of 200 ft by 200 ft by 10 ft,
// 1000 md, at 3500 psia, far above the bubble point of the dead oil, so water and oil are the only
// phases. The injector in one corner takes water at a constant molar rate, 2800 lb-mole/d (about a pore
// volume in 102 days); the producer in the opposite corner is held at 3500 psia. The producer has no
// rate form that holds the reservoir volume it takes (a constant reservoir volume is refused; a molar
// or an oil rate takes a volume that can match the injector's at most until water arrives, and then
// the pressure runs away): under its bottom-hole pressure it takes the volume the injector puts in,
// the fluids and rock being nearly incompressible, so the injector's rate alone sets the flow, and the
// well indices of the two grids, which differ, only set the pressure level.
//
// The meshes. A control volume of grid type 20 sits at a vertex: corner vertices own a quarter and
// edge vertices half of the area of an interior one. The mesh here puts its n x n vertices at the
// centres of the n x n Cartesian blocks (quadrilaterals of the block size over a square one block
// shorter a side), so that both grids hold n x n blocks and their wells stand at the same two points,
// the same distance apart; the mesh's porosity is raised by n^2 / (n - 1)^2 so that its pore volume is
// the Cartesian grid's. Both runs then inject the same pore volumes in the same days, and compare at
// the same times. Both grids tend to the same quarter five-spot as they are refined.
//
// Breakthrough is the time the producer's water cut first reaches 1 %. Before the front arrives the
// producer's block holds connate water, which does not flow (the water curve is 0 at the connate
// saturation), and the cut is exactly 0; the Buckley-Leverett front arrives with a cut near 0.83 (the
// closed form in runs/buckley_leverett.hpp). A threshold far below the front's cut marks the arrival of
// the front and not of the rarefaction behind it, and far above 0 it is not set off by round-off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/groups.hpp"
#include "runs/buckley_leverett.hpp"
#include "runs/five_spot_deck.hpp"
#include "runs/grid30_deck.hpp"
#include "runs/result_reader.hpp"
#include "support/deck_start.hpp"
#include "support/example_deck.hpp"
#include "support/grid20_deck.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

using namespace test::five_spot;

/// The mesh of n x n vertices at the centres of the Cartesian blocks: (n - 1)^2 squares of the block
/// size, 10 ft thick.
test::Mesh centre_mesh(int n) {
  const double dx = SIDE / n;
  test::Mesh m = test::quad_mesh(n - 1, n - 1, SIDE - dx, SIDE - dx);
  m.dz = THICKNESS;
  return m;
}

/// The flood on the mesh of grid type 20, wells at its corner vertices 1 and n^2, the porosity raised
/// to give the Cartesian grid's pore volume.
std::string mesh_deck(int n) {
  const int nb = n * n;
  test::Grid20Rock rock;
  rock.POR = fixed(POROSITY * double(nb) / double((n - 1) * (n - 1)), "%.10f");
  rock.PERMX = rock.PERMY = "1000.0";
  rock.PERMZ = "100.0";
  return test::on_grid20(flood_deck(), "    100    1    1    3    2    0    2    1      0        0\n", nb,
                         test::grid20_reservoir(nb, 1, nb, rock));
}

/// What a flood gives for the comparison.
struct Flood {
  double breakthrough = 0;  ///< pore volumes injected at breakthrough
  double recovery[3] = {};  ///< hydrocarbon moles produced over those in place at the start, at PVI
};

struct FiveSpotGrid20 : test::DeckTest {
  /// The deck (and the mesh, for grid type 20) written, the run made in this process and checked:
  /// a normal end at one pore volume, the injector never off its rate, no gas, the pore volume and
  /// the pore volumes injected of the closed form, the moles of every component closed.
  Flood run(int n, bool mesh) {
    SCOPED_TRACE(std::string(mesh ? "grid type 20, " : "grid type 21, ") + std::to_string(n) + " a side");
    restart();
    test::write_file(dir / "INPUT.DAT", mesh ? mesh_deck(n) : cartesian_deck(n));
    if (mesh) test::write_file(dir / "MESH.TXT", test::mesh_text(centre_mesh(n)));
    Flood f;
    const double d = days_per_pore_volume();
    test::run_in_process_to_end(PVI[2] * d);
    if (HasFatalFailure()) return f;
    EXPECT_EQ(GRID.NB, n * n);
    EXPECT_EQ(WELLS.IWTYPE(1), 1);
    int gas_blocks = 0;
    for (int i = 1; i <= GRID.NB; ++i) gas_blocks += BLOCKSTATE.SAT(i, 3) != 0.0;
    EXPECT_EQ(gas_blocks, 0);
    EXPECT_NEAR(BALANCE.PVINIT, initial_pore_volume(), 1e-6 * initial_pore_volume());
    // The run's own count of pore volumes injected takes the water at the injector's density.
    EXPECT_NEAR(RUNCONTROL.PVINJ, PVI[2], 2e-3);
    // On both grids a rate injector's completions take the whole of the rate the cumulative totals
    // book (on grid type 20 its one completion all of it), so the water balance closes to rounding.
    test::expect_molar_balance_closes();

    // Breakthrough: the water cut at the producer, interpolated between the steps.
    const auto rows = test::read_history_table(dir / "TEST.HIS", " SURFACE RATES FOR WELL NUMBER:   2");
    EXPECT_GT(rows.size(), 20u);
    double before = 0, t_before = 0;
    f.breakthrough = -1;
    for (const auto& r : rows) {
      EXPECT_EQ(r[4], 0.0);  // no gas at the surface either
      const double total = r[2] + r[3];
      const double cut = total != 0.0 ? r[2] / total : 0.0;
      if (cut >= BREAKTHROUGH_CUT) {
        const double t = t_before + (BREAKTHROUGH_CUT - before) / (cut - before) * (r[0] - t_before);
        f.breakthrough = t / d;
        break;
      }
      before = cut, t_before = r[0];
    }
    EXPECT_GT(f.breakthrough, 0.0) << "no breakthrough";

    // Oil recovered at the table reports.
    const auto reports = test::read_balance_reports(dir / "TEST.TAB");
    EXPECT_EQ(reports.size(), 3u);
    for (std::size_t k = 0; k < reports.size() && k < 3; ++k) {
      EXPECT_NEAR(reports[k].days, PVI[k] * d, 1e-3);
      for (const auto& row : reports[k].rows)
        if (row.name == "TOTAL HC") f.recovery[k] = row.produced / row.original;
    }
    return f;
  }
};

TEST_F(FiveSpotGrid20, MeshAndCartesianGridsAgreeWithinDiscretisationErrorAndCloserWhenRefined) {
  const int SIDES[2] = {10, 20};
  Flood cart[2], mesh[2];
  for (int g = 0; g < 2; ++g) {
    cart[g] = run(SIDES[g], false);
    mesh[g] = run(SIDES[g], true);
    ASSERT_FALSE(HasFailure());
  }

  // Independent anchors. Before breakthrough the producer yields the oil the injected water displaces:
  // 0.1 pore volume of water is 0.1 / (1 - Swc) of the oil in place, less what the rise of pressure
  // keeps in the pores (the square's pressure rises by some tens of psi, which at a total
  // compressibility near 1.5e-5 / psi keeps under 1e-3 of the pore volume). The front
  // arrives after 0.1 pore volume and before the Buckley-Leverett breakthrough of a line,
  // (Sf - Swc) / fw(Sf) (the sweep of the square is less than whole). No flood recovers more than
  // the mobile oil, (1 - Swc - Sor) / (1 - Swc).
  const test::BuckleyLeverett bl;
  const double line_breakthrough = (bl.sf - test::SWC) / test::fw(bl.sf);
  for (const Flood* f : {&cart[0], &cart[1], &mesh[0], &mesh[1]}) {
    EXPECT_NEAR(f->recovery[0], PVI[0] / (1.0 - test::SWC), 2e-3);
    EXPECT_GT(f->breakthrough, PVI[0]);
    EXPECT_LT(f->breakthrough, line_breakthrough);
    EXPECT_GT(f->recovery[1], f->recovery[0]);
    EXPECT_GT(f->recovery[2], f->recovery[1]);
    EXPECT_LT(f->recovery[2], (1.0 - test::SWC - test::SOR) / (1.0 - test::SWC));
  }

  // The comparison: the gap between the grids at each size within the discretisation error, estimated
  // by how far each grid's own answer moves from 10 to 20 blocks a side, and smaller at 20.
  struct Measure {
    const char* name;
    double (*of)(const Flood&);
  };
  const Measure MEASURES[] = {{"breakthrough", [](const Flood& f) { return f.breakthrough; }},
                              {"recovery at 0.5 pore volume", [](const Flood& f) { return f.recovery[1]; }},
                              {"recovery at 1 pore volume", [](const Flood& f) { return f.recovery[2]; }}};
  for (const Measure& m : MEASURES) {
    SCOPED_TRACE(m.name);
    const double gap10 = std::abs(m.of(mesh[0]) - m.of(cart[0])),
                 gap20 = std::abs(m.of(mesh[1]) - m.of(cart[1]));
    const double error = std::abs(m.of(cart[0]) - m.of(cart[1])) + std::abs(m.of(mesh[0]) - m.of(mesh[1]));
    const std::string values =
        "grid type 21: " + std::to_string(m.of(cart[0])) + " and " + std::to_string(m.of(cart[1])) +
        ", grid type 20: " + std::to_string(m.of(mesh[0])) + " and " + std::to_string(m.of(mesh[1]));
    EXPECT_LT(gap20, gap10) << values;
    EXPECT_LE(gap10, error) << values;
  }
}

}  // namespace
}  // namespace mrx
