// The check of the state after a step: a pressure, pore volume, component or tracer amount,
// saturation, tracer concentration, well rate or cumulative total, a value of the store's records or
// a report value that is not a finite number stops the run, naming the step, the block or well, the
// record and the quantity; large but finite values pass. The store writer refuses a non-finite value
// of its carried records and leaves the store written before whole.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "output/output.hpp"
#include "output/store_history_fixtures.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

struct StateCheck : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    test::fresh_process();
    // A 2 x 1 x 2 lattice, blocks numbered k fastest, two phases, one component and water, one well,
    // one tracer.
    test::allocate_fixture({2, 1, 2, 3, 1, 1, 1});
    test::grid(31, 2, 1, 2);
    COMPONENTS.NP = 2, COMPONENTS.NC = 1, COMPONENTS.NC1 = 2;
    auto& B = BLOCKSTATE;
    WELLS.NW = 1;
    TRACERS.IFLAGT = 1, TRACERS.NCTR = 1;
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

/// The stored state of a run with oil dissolution, two tracers, polymer and the table foam model on a
/// line of 5 blocks, every value finite, at step 7 and 12.5 days.
struct StoredStateCheck : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};

  void SetUp() override {
    test::fresh_process();
    test::store_fixture(test::STORE_PROCESSES, true);
    RUNCONTROL.NSTEP = 7;
    RUNCONTROL.TIME = 12.5;
    RUNCONTROL.MDT = 1;
    open_unit(2, "TEST.ECH", Status::Unknown);
  }
  void TearDown() override { test::fresh_process(); }

  /// The console of a stop that `body` makes.
  template <class Body>
  std::string stop_of(Body&& body) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(body(), RunStopped);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(StoredStateCheck, NonFiniteStoredOrReportedValuesStopNamingRecordBlockAndQuantity) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double INF = std::numeric_limits<double>::infinity();
  EXPECT_NO_THROW(check_state_finite());
  struct Case {
    const char* name;
    double* value;
    double bad;
    std::string lines;  ///< the two lines after the banner
  };
  auto& B = BLOCKSTATE;
  const std::string HEAD = " PROGRAM STOPPED AT TIME STEP 7, TIME 12.5000, DUE TO A NON-FINITE ";
  // A phase property: the line naming its source (no reader remembered the place of the critical data
  // here).
  const std::string EOS_LINE =
      " THE EQUATION OF STATE FORMS THE PHASES OF THE BLOCK FROM THE COMPONENTS' CRITICAL DATA, OMEGAA "
      "OMEGAB "
      "AND CIJ\n";
  const Case CASES[] = {
      {"gas composition", &B.XPH(3, 3, 2), NaN,
       HEAD +
           "XPH(3,3,2)\n STORE RECORD \"HYDROCARBON PHASE COMPOSITION:\", BLOCK 3 (I,J,K) = (3,1,1): "
           "XPH(3,3,2) = NaN\n" +
           EOS_LINE},
      {"aqueous water fraction", &AQUEOUS.XWAQ(5), -INF,
       HEAD +
           "XWAQ(5)\n STORE RECORD \"HYDROCARBON PHASE COMPOSITION:\", BLOCK 5 (I,J,K) = (5,1,1): "
           "XWAQ(5) = -Infinity\n" +
           EOS_LINE},
      {"original oil", &BALANCE.OOIP, INF,
       HEAD + "OOIP\n STORE RECORD \"ORIGINAL OIL (STB) AND GAS (MSCF) IN PLACE\": OOIP = Infinity\n"},
      {"mass density", &B.DENMAS(1, 2), NaN,
       HEAD +
           "DENMAS(1,2)\n STORE RECORD \"PHASE MASS DENSITIES\", BLOCK 1 (I,J,K) = (1,1,1): DENMAS(1,2) = "
           "NaN\n" +
           EOS_LINE},
      {"foam viscosity", &FOAM.VISFOAM(4), NaN,
       HEAD + "VISFOAM(4)\n STORE RECORD \"VISCOSITY OF GAS-FOAM PHASE\", BLOCK 4 (I,J,K) = (4,1,1): "
              "VISFOAM(4) = NaN\n"},
      {"relative permeability", &B.RELPRM(2, 3), NaN,
       HEAD + "RELPRM(2,3)\n BLOCK 2 (I,J,K) = (2,1,1): RELPRM(2,3) = NaN\n"},
      {"foam factor", &FOAM.FOAMRF(5), -INF,
       HEAD + "FOAMRF(5)\n BLOCK 5 (I,J,K) = (5,1,1): FOAMRF(5) = -Infinity\n"},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const double kept = *c.value;
    *c.value = c.bad;
    const std::string console = stop_of([] { check_state_finite(); });
    *c.value = kept;
    EXPECT_EQ(console, " ***** ERROR *****\n" + c.lines);
  }
}

TEST_F(StoredStateCheck, StoreWithANonFiniteCarriedValueStopsAndKeepsTheStoreBefore) {
  open_unit(4, "TEST.STO", Status::Unknown);
  WRITE_STORE();
  flush_all_units();
  const std::string before = test::read_file(dir / "TEST.STO");
  ASSERT_NE(before.find("CHANGES OF THE LAST STEP"), std::string::npos);
  BLOCKSTATE.DSAT(2, 1) = std::numeric_limits<double>::quiet_NaN();
  const std::string console = stop_of([] { WRITE_STORE(); });
  EXPECT_EQ(
      console,
      " ***** ERROR *****\n PROGRAM STOPPED AT TIME STEP 7, TIME 12.5000, DUE TO A NON-FINITE DSAT(2,1)\n"
      " STORE RECORD \"CHANGES OF THE LAST STEP\", BLOCK 2 (I,J,K) = (2,1,1): DSAT(2,1) = NaN\n");
  close_all_units();
  EXPECT_EQ(test::read_file(dir / "TEST.STO"), before);
}

}  // namespace
}  // namespace mrx
