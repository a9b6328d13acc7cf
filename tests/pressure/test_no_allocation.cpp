// The per-step routines of the pressure stage allocate nothing: the derivative routines, potentials, both
// assemblies with wells and dispersion, and the solves of every direct road and of the corner-point
// reorder. Their work arrays live in the data groups.
#include "data/answer_blocks.hpp"
#include "deriv_fixture.hpp"
#include "pressure/pres_eq_fixture.hpp"
#include "pressure/pressure.hpp"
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

TEST(DerivativeKernels, AllocateNothing) {
  const test::EosCase cases[] = {{"Peng-Robinson with volume shift", 1, 1, false},
                                 {"three-parameter cubic", 2, 0, false},
                                 {"Redlich-Kwong", 3, 0, true}};
  for (const test::EosCase& c : cases) {
    test::allocate_limits(2, 3, test::NCX);
    test::example_fluid(c, 3);
    GRID.NB = 2;
    test::empty_block(1, 3500.0);
    test::put_phase(1, 2, {4.0, 0.8, 0.6, 0.5, 1.1, 3.0});
    test::empty_block(2, 1500.0);
    test::put_phase(2, 2, {4.0, 0.8, 0.6, 0.5, 1.1, 3.0});
    test::put_phase(2, 3, {8.5, 0.7, 0.4, 0.2, 0.15, 0.05});
    EOS_MIX_SUMS();
    add_answer_block(1);  // the saturations' answer of both blocks too
    add_answer_block(2);
    EOSOPTS.KI = 2;
    allocations = 0;
    counting = true;
    PHASE_LISTS();
    EOS_Z_DERIV();
    EOS_LNPHI_DERIV();
    DERCVT();  // KI = 2: the NC + 1 solves
    EOSOPTS.KI = 0;
    DERCVT();  // the one solve per block
    // The Hessian of the two-phase block, factorised and solved in every mode, and the plain
    // factorisation of it.
    const int NC = COMPONENTS.NC;
    for (int j = 1; j <= NC; ++j)
      for (int i = 1; i <= NC; ++i) {
        HESSBL(1, i, j) = DLFDN2(2, i, j) + DLFDN3(2, i, j);
        FLASHCTL.DHESSV(1, i, j) = HESSBL(1, i, j);
      }
    for (int i = 1; i <= NC; ++i) RHSBL(1, i) = 1.0;
    MCHOL_BLOCKS(1, NC, 1);
    MCHOL_BLOCKS(1, NC, 2);
    MCHOL_BLOCKS(1, NC, 3);
    SPDLLT(FLASHCTL.DHESSV, RHSBL, FLASHCTL.DRHSV, 1, NC);
    counting = false;
    EXPECT_EQ(allocations, 0) << c.name;
    EXPECT_EQ(FLASHCTL.NPHSLT, 3) << c.name;
    EXPECT_NE(DLFDN2(2, 1, 1), 0.0) << c.name;  // the kernels did run
    EXPECT_NE(BLOCKSTATE.DVTDP(2), 0.0) << c.name;
    EXPECT_EQ(FLASHCTL.NSPDLL, 0) << c.name;
  }
}

}  // namespace
}  // namespace mrx
