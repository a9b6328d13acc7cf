// The per-step routines of the transport allocate nothing: the face stage before the solve, the
// potentials, fluxes and component balance after it with wells on cell lists and layer ranges and
// dispersion, the element stage and component balance of grid type 20, and the mole update with
// automatic step control and both aqueous options. (A warning
// or an error report writes text; those are not per-step work.)
#include "support/allocation_counter.hpp"
#include "support/mesh_file.hpp"
#include "transport/transport.hpp"
#include "transport/ug20_fixture.hpp"
#include "transport/zcomp_fixture.hpp"

namespace mrx {
namespace {

struct NoAllocation : test::ZcompTest {};

TEST_F(NoAllocation, TransportStageOfAStep) {
  grid(3, 2, 2, 3, 2);
  fill_state();
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= GRID.NB; ++i) {
    GRID.VB(i) = 1.0;
    for (int k = 1; k <= 2; ++k) B.TNK(i, k) = 50.0;
    B.TNK(i, 3) = 80.0;
    AQUEOUS.TNKW(i, 3) = 80.0;
    AQUEOUS.TNKW(i, 1) = 0.5;
    AQUEOUS.DTNKW(i, 1) = -1.0;  // would be driven negative: the step limit
  }
  auto& W = WELLS;
  W.NW = 2;
  W.IDIR(1) = 4;
  W.NWCOMPL(1) = 1;
  W.IWC(1, 1) = W.JWC(1, 1) = W.KWC(1, 1) = 1;
  W.IDIR(2) = 3;
  W.LZFIRST(2) = W.LZLAST(2) = 1;
  W.IWCBLK(1, 2) = GRID.NB;
  W.WCOMPF(1, 1, 1) = 1.0;
  W.WCOMPF(2, 1, 2) = -1.0;
  DISPERSION.MDISP = 1;
  AQUEOUS.IFOSW = 1;
  AQUEOUS.ISOLU = 1;
  RUNCONTROL.MDT = 1;
  RUNCONTROL.DTMIN = 0.5;
  RUNCONTROL.DTMAX = 10.0;  // automatic steps between DTMIN and DTMAX, as a segment gives them

  allocations = 0;
  counting = true;
  face_stage();
  POT_DIFF_CART();
  PHASE_FLUX_CART();
  COMP_FLUX_CART();
  AQ_FLUX_CART();
  COMP_FLUX_CART_AQ();
  for (int i = 1; i <= GRID.NB; ++i)
    AQUEOUS.DTNKW(i, 1) = -1.0;  // the balance rebuilt it: drive the step limit again
  ZCOMP();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(RUNCONTROL.DT, 0.5);  // the step limit ran
}

TEST_F(NoAllocation, HigherOrderFaceValues) {
  grid(3, 3, 3, 3, 2);
  fill_state();
  BLOCKSTATE.SAT.fill(0.5);
  BLOCKSTATE.NPHBLK.fill(3);
  for (auto* w : {&GRID.FACEG1, &GRID.FACEG2, &GRID.FACEG3, &GRID.FACEG4, &GRID.FACEG5, &GRID.FACEG6})
    w->fill(1.0 / 6.0);
  POT_DIFF_CART();
  UPSTREAM_CLEAR();
  for (int IUPSTW : {2, 3, 4}) {
    RUNCONTROL.IUPSTW = IUPSTW;
    FACE_UPSTREAM_CART();
    allocations = 0;
    counting = true;
    FACE_COMP_2PT();
    FACE_KR_2PT();
    FACE_COMP_HO();
    FACE_KR_HO();
    FACE_AQ_INIT();
    FACE_AQ_2PT();
    FACE_AQ_HO();
    counting = false;
    EXPECT_EQ(allocations, 0) << "IUPSTW " << IUPSTW;
  }
}

TEST_F(NoAllocation, DispersionCoefficientsAndFluxes) {
  grid(3, 3, 2, 3, 2);
  fill_state();
  BLOCKSTATE.IPHASE.fill(1);
  for (auto* s : {&GRID.DXB, &GRID.DYB, &GRID.DZB}) s->fill(10.0);
  face_stage();
  POLYMER.IFPLYT = 1;
  for (int MDISP : {1, 2}) {
    DISPERSION.MDISP = MDISP;
    allocations = 0;
    counting = true;
    DISP_COEF();
    DISPERSION_CART();
    DISPERSION_AQ();
    counting = false;
    EXPECT_EQ(allocations, 0) << "MDISP " << MDISP;
  }
}

TEST(NoAllocationMesh, ElementStageAndBalanceOfGridType20) {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  const test::Mesh m = test::mixed(test::quad_mesh(3, 2, 30, 20), 2);
  test::set_up_mesh_grid(m, {.NPM = 3, .NCM = 2}, 100, 50, 10, 10);
  COMPONENTS.NP = 3, COMPONENTS.NC = 2, COMPONENTS.NC1 = 3;
  auto& B = BLOCKSTATE;
  for (int v = 1; v <= m.nov(); ++v) {
    B.PRES(v) = 3000.0 + 3.0 * v;
    for (int p = 1; p <= 3; ++p) {
      B.IPHASE(v, p) = 1, B.RELPRM(v, p) = 0.3, B.DENM(v, p) = 0.5 * p, B.VISCPH(v, p) = 0.8;
      B.XPH(v, p, 1) = B.XPH(v, p, 2) = 0.5;
    }
  }
  WELLS.NW = 1;
  WELLS.IWCBLK(1, 1) = 2;
  allocations = 0;
  counting = true;
  UPSTREAM_G20();
  UG20_ELEM_MOBILITY();
  COMP_UPDATE_G20();
  counting = false;
  EXPECT_EQ(allocations, 0);
  test::fresh_process();
}

struct NoAllocationUg20 : test::Ug20Test {};

TEST_F(NoAllocationUg20, VelocitiesAndDispersion) {
  start(test::mixed(test::quad_mesh(3, 2, 30, 20)), 100, 50, 10, 10);
  dispersion(2);
  auto& B = BLOCKSTATE;
  at_vertices([&](int v, double x, double y) {
    B.PRES(v) = 1000 + x - 2 * y;
    for (int j = 1; j <= 3; ++j) {
      B.VISCPH(v, j) = 1 + 0.01 * x, B.RELPRM(v, j) = 0.5, B.DENM(v, j) = 0.5, B.SAT(v, j) = 0.3;
      for (int k = 1; k <= 2; ++k) B.XPH(v, j, k) = 0.2 + 0.01 * k * x;
    }
  });
  DISPERSION.ALPHAL.fill(2.0), DISPERSION.ALPHAT.fill(0.5), DISPERSION.ALMAX = DISPERSION.ATMAX = 10;
  allocations = 0;
  counting = true;
  DARCY_VEL_G20();
  DISPERSION_G20();
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_NE(DISPERSION.DISPFLX(1, 1), 0.0);  // the stage ran: a corner control volume gains or loses
}

}  // namespace
}  // namespace mrx
