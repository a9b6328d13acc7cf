// The state a failed step is taken again from: on the element grids, where porosity is held per element
// and the block state per control volume, every saved array has the shape of the array it saves, and
// restoring puts back every value and scalar a failed attempt changed, the aqueous stores and the surface
// split of each well's stream included.
#include <gtest/gtest.h>

#include <vector>

#include "data/groups.hpp"
#include "main/run_control.hpp"
#include "support/mesh_file.hpp"
#include "support/test_support.hpp"

namespace mrx {
namespace {

/// Every double array the step start saves, as the group members they are.
std::vector<Array<double, 1>*> state_vectors() {
  auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  return {&B.PRES, &B.PORP, &B.PV, &BALANCE.floor_moles, &BALANCE.clip_moles, &A.XWAQ, &A.AQDISS, &A.AQWMOL};
}
std::vector<Array<double, 2>*> state_matrices() {
  auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  return {&B.TNK, &B.OMFR, &A.TNKW, &A.AQCONC, &A.XAQOLD, &WELLS.PHMFRW, &WELLS.ZFACTW};
}
std::vector<Array<double, 3>*> state_cubes() {
  return {&BLOCKSTATE.XPH, &WELLS.XWELL};
}

/// a(i) := f(array number, i) over the whole storage of each array.
template <class F>
void fill_all(F f) {
  int n = 0;
  for (auto* a : state_vectors()) {
    ++n;
    for (std::size_t i = 0; i < a->size(); ++i) a->data()[i] = f(n, i);
  }
  for (auto* a : state_matrices()) {
    ++n;
    for (std::size_t i = 0; i < a->size(); ++i) a->data()[i] = f(n, i);
  }
  for (auto* a : state_cubes()) {
    ++n;
    for (std::size_t i = 0; i < a->size(); ++i) a->data()[i] = f(n, i);
  }
  for (std::size_t i = 0; i < WELLS.IWTYPE.size(); ++i) WELLS.IWTYPE.data()[i] = int(f(0, i));
}

double start_value(int n, std::size_t i) {
  return 1000.0 * n + double(i);
}
double failed_value(int, std::size_t i) {
  return -1.0 - double(i);
}

void expect_all(double (*f)(int, std::size_t)) {
  int n = 0;
  for (auto* a : state_vectors()) {
    ++n;
    for (std::size_t i = 0; i < a->size(); ++i)
      ASSERT_EQ(a->data()[i], f(n, i)) << "vector " << n << " at " << i;
  }
  for (auto* a : state_matrices()) {
    ++n;
    for (std::size_t i = 0; i < a->size(); ++i)
      ASSERT_EQ(a->data()[i], f(n, i)) << "matrix " << n << " at " << i;
  }
  for (auto* a : state_cubes()) {
    ++n;
    for (std::size_t i = 0; i < a->size(); ++i)
      ASSERT_EQ(a->data()[i], f(n, i)) << "cube " << n << " at " << i;
  }
  for (std::size_t i = 0; i < WELLS.IWTYPE.size(); ++i)
    ASSERT_EQ(WELLS.IWTYPE.data()[i], int(f(0, i))) << "IWTYPE at " << i;
}

struct StepStartState : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void SetUp() override { test::fresh_process(); }
  void TearDown() override { test::fresh_process(); }
};

// A 4 x 4 x 2 hexahedral mesh (75 control volumes, 32 elements) and a 4 x 4 quadrilateral one (25
// control volumes, 16 elements), with oil dissolution on: the state saved, every value and scalar
// changed as a failed attempt leaves them, then restored. Porosity is per element, the rest per control
// volume; a copy shaped by the other count would write outside an array (caught by the bounds checks
// and the sanitizers) or leave values behind.
TEST_F(StepStartState, ElementGridsRestoreEveryValueOfTheirOwnShape) {
  for (const int IGEOM : {30, 20}) {
    SCOPED_TRACE(IGEOM);
    test::fresh_process();
    if (IGEOM == 30)
      test::read_solid(test::hex_mesh(4, 4, 2));
    else
      test::read_mesh(test::quad_mesh(4, 4));
    const std::size_t elements = IGEOM == 30 ? 32 : 16;
    ASSERT_EQ(BLOCKSTATE.PORP.size(), elements);
    ASSERT_GT(BLOCKSTATE.PRES.size(), elements);
    AQUEOUS.IFOSW = 1;
    auto& RC = RUNCONTROL;
    RC.HALVE = 0, RC.KIFLAG = 2, RC.TIME = 12.5, RC.DT = 0.5;
    EOSOPTS.KI = 2, EOSOPTS.IVECFL = 1;

    fill_all(start_value);
    const StepStartScalars start = save_step_start();
    EXPECT_EQ(RC.start_porp.size(), BLOCKSTATE.PORP.size());
    EXPECT_EQ(RC.start_pres.size(), BLOCKSTATE.PRES.size());
    EXPECT_EQ(RC.start_xph.size(), BLOCKSTATE.XPH.size());
    ASSERT_GT(WELLS.XWELL.size(), 0u);

    fill_all(failed_value);
    RC.HALVE = 1, RC.KIFLAG = 1, RC.TIME = 12.3, RC.DT = 0.3;
    EOSOPTS.KI = 0, EOSOPTS.IVECFL = 0;
    restore_step_start(start);
    expect_all(start_value);
    EXPECT_EQ(RC.HALVE, 0);
    EXPECT_EQ(RC.KIFLAG, 2);
    EXPECT_EQ(RC.TIME, 12.5);
    EXPECT_EQ(RC.DT, 0.5);
    EXPECT_EQ(EOSOPTS.KI, 2);
    EXPECT_EQ(EOSOPTS.IVECFL, 1);
  }
}

}  // namespace
}  // namespace mrx
