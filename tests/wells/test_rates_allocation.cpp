// The rate routines allocate nothing over the two stages of a step, surface flashes included.
#include <string>
#include <vector>

#include "support/allocation_counter.hpp"
#include "wells/mesh_rates_fixture.hpp"

namespace mrx {
namespace {

struct RatesAllocation : test::RatesRun {};

TEST_F(RatesAllocation, AStepOfEitherRoutineAllocatesNothing) {
  for (bool henrates : {false, true}) {
    SCOPED_TRACE(henrates ? "HENRATES" : "RATES");
    // A well of every control on a column of two layers of oil, water and gas.
    setup(1, 1, 2, 6);
    for (int n = 1; n <= 2; ++n) {
      phase(n, 1, {0.3, 0.5, 3.4, 62.4, 0.3});
      phase(n, 3, {0.2, 0.02, 0.1, 8.0, 0.2});
    }
    for (int w = 1; w <= 6; ++w) axis_well(w, 3, 1, 1, 1, 2);
    water_injector(1, 300.0, 3050.0, 1);
    water_injector(2, 1e9, 3080.0, 1, 2);
    water_injector(3, 300.0, 3001.0, 1);  // switches to pressure control and back every step
    molar_producer(4, -60.0, 2950.0, 1);
    control(5, -2, 2920.0);
    oil_producer(6, -20.0, 2980.0, 1);
    WELLS.RATESC(2) = WELLS.RATESC(3) = 1e9;
    WELLS.GORLIM = 1e6;
    step(henrates);
    counting = true;
    allocations = 0;
    step(henrates);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(WELLS.QTW(6), 0.0);
  }
}

struct MeshRatesAllocation : test::MeshRatesRun {};

TEST_F(MeshRatesAllocation, AStepOfEitherMeshRoutineAllocatesNothing) {
  for (int IGEOM : {20, 30}) {
    SCOPED_TRACE("grid type " + std::to_string(IGEOM));
    mesh_setup(IGEOM, 2, 6);
    for (int n = 1; n <= 2; ++n) {
      phase(n, 1, {0.3, 0.5, 3.4, 62.4, 0.3});
      phase(n, 3, {0.2, 0.02, 0.1, 8.0, 0.2});
    }
    for (int w = 1; w <= 6; ++w)
      mesh_well(w, IGEOM == 20 ? std::vector<int>{1} : std::vector<int>{1, 2}, 2.0, {5.0, 5.0});
    water_injector(1, 300.0, 3050.0, 1);
    water_injector(2, 1e9, 3080.0, 1, 2);
    water_injector(3, 300.0, 3001.0, 1);  // switches to pressure control and back every step
    molar_producer(4, -60.0, 2950.0, 1);
    control(5, -2, 2920.0);
    oil_producer(6, -20.0, 2980.0, 1);
    WELLS.GORLIM = 1e6;
    mesh_step();
    counting = true;
    allocations = 0;
    mesh_step();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_NE(WELLS.QTW(6), 0.0);
  }
}

}  // namespace
}  // namespace mrx
