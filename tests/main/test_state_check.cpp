// The check of the state after a step: a pressure, pore volume, component or tracer amount,
// saturation, tracer concentration, well rate or cumulative total that is not a finite number stops
// the run, naming the step, the block or well and the quantity; large but finite values pass.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct StateCheck : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    test::fresh_process();
    // A 2 x 1 x 2 lattice, blocks numbered k fastest, two phases, one component and water, one well.
    auto& G = GRID;
    G.IGEOM = 31, G.NX = 2, G.NY = 1, G.NZ = 2, G.NB = 4;
    G.IBLK.allocate(2, 1, 2);
    G.IBLK(1, 1, 1) = 1, G.IBLK(1, 1, 2) = 2, G.IBLK(2, 1, 1) = 3, G.IBLK(2, 1, 2) = 4;
    COMPONENTS.NP = 2, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
    auto& B = BLOCKSTATE;
    B.PRES.allocate(4);
    B.TNK.allocate(4, 2);
    B.SAT.allocate(4, 2);
    B.PV.allocate(4);
    WELLS.NW = 1;
    WELLS.QWCOMP.allocate(1, 2);
    WELLS.QWPH.allocate(1, 2);
    BALANCE.CUMINJ.allocate(2);
    BALANCE.CUMPRO.allocate(2);
    // One tracer.
    TRACERS.IFLAGT = 1, TRACERS.NCTR = 1;
    TRACERS.TRTOT.allocate(4, 1);
    TRACERS.TRCONC2.allocate(4, 2, 1);
    // Values far beyond any reservoir, still finite: their sum would overflow.
    for (int n = 1; n <= 4; ++n) B.PRES(n) = 1e308, B.TNK(n, 1) = 1e308, B.SAT(n, 1) = 0.5, B.PV(n) = 1e308;
    RUNCONTROL.NSTEP = 7;
    RUNCONTROL.TIME = 12.5;
    open_unit(2, "TEST.ECH", Status::Unknown);
  }
  void TearDown() override { test::fresh_process(); }
};

TEST_F(StateCheck, FiniteStatePasses) {
  EXPECT_NO_THROW(check_state_finite());
}

TEST_F(StateCheck, NonFiniteValuesStopNamingStepBlockAndQuantity) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double INF = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double* value;
    double bad;
    std::string quantity;
    std::string where;  ///< the second line of the block
  };
  auto& B = BLOCKSTATE;
  const std::string HEAD = " PROGRAM STOPPED AT TIME STEP 7, TIME 12.5000, DUE TO A NON-FINITE ";
  const Case CASES[] = {
      {"pressure", &B.PRES(3), NaN, "PRESSURE", " BLOCK 3 (I,J,K) = (2,1,1): PRESSURE = NaN"},
      {"moles of water", &B.TNK(2, 2), INF, "AMOUNT OF COMPONENT 2",
       " BLOCK 2 (I,J,K) = (1,1,2): AMOUNT OF COMPONENT 2 = Infinity"},
      {"saturation", &B.SAT(4, 2), -INF, "SATURATION OF PHASE 2",
       " BLOCK 4 (I,J,K) = (2,1,2): SATURATION OF PHASE 2 = -Infinity"},
      {"well rate", &WELLS.QWCOMP(1, 1), NaN, "RATE OF COMPONENT 1", " WELL 1: RATE OF COMPONENT 1 = NaN"},
      {"pore volume", &B.PV(1), INF, "PORE VOLUME", " BLOCK 1 (I,J,K) = (1,1,1): PORE VOLUME = Infinity"},
      {"surface rate", &WELLS.QWPH(1, 2), NaN, "SURFACE RATE OF PHASE 2",
       " WELL 1: SURFACE RATE OF PHASE 2 = NaN"},
      {"cumulative production", &BALANCE.CUMPRO(2), INF, "CUMULATIVE PRODUCTION",
       " COMPONENT 2: CUMULATIVE PRODUCTION = Infinity"},
      {"tracer amount", &TRACERS.TRTOT(2, 1), -INF, "AMOUNT OF TRACER 1",
       " BLOCK 2 (I,J,K) = (1,1,2): AMOUNT OF TRACER 1 = -Infinity"},
      {"tracer concentration", &TRACERS.TRCONC2(3, 2, 1), NaN, "CONCENTRATION OF TRACER 1 IN PHASE 2",
       " BLOCK 3 (I,J,K) = (2,1,1): CONCENTRATION OF TRACER 1 IN PHASE 2 = NaN"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const double kept = *c.value;
    *c.value = c.bad;
    testing::internal::CaptureStdout();
    EXPECT_THROW(check_state_finite(), RunStopped);
    const std::string console = testing::internal::GetCapturedStdout();
    *c.value = kept;
    EXPECT_EQ(console, " ***** ERROR *****\n" + HEAD + c.quantity + "\n" + c.where + "\n");
  }
}

}  // namespace
}  // namespace mrx
