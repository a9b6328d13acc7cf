// The per-step routines of the pressure stage allocate nothing: potentials, both assemblies with wells
// and dispersion, and the solves of every direct road and of the corner-point reorder.
#include "pressure/pres_eq_fixture.hpp"
#include "solvers/solvers.hpp"
#include "support/allocation_counter.hpp"

namespace mrx {
namespace {

struct NoAllocation : test::PresEqTest {};

TEST_F(NoAllocation, PressureStageOfAStep) {
  struct Case {
    int igeom, nx, ny, nz, ipress;
  };
  const Case CASES[] = {{12, 3, 1, 1, 1}, {31, 2, 3, 3, 2}, {50, 2, 3, 3, 0}};
  for (const Case& c : CASES) {
    SCOPED_TRACE("IGEOM " + std::to_string(c.igeom));
    grid(c.igeom, c.nx, c.ny, c.nz);
    fill_state();
    pressure_wells();
    DISPERSION.MDISP = 1;
    AQUEOUS.IFOSW = 1;
    SOLVER.IPRESS = c.ipress;
    SOLVER.IBW = 2 * c.ny * c.nz + 1;
    CPGRID.NXYCP = c.nx * c.ny;
    allocations = 0;
    counting = true;
    DPOT_CART();
    PRES_EQ_CART_SOL();
    PRES_EQ_CART();
    PRES_SOLVE_CART();
    counting = false;
    EXPECT_EQ(allocations, 0);
  }
}

}  // namespace
}  // namespace mrx
