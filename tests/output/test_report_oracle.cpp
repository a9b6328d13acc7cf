// The committed oracle output is what gfortran writes: rebuilt and compared when gfortran is present.
// Also the trapping dump, whose free-format headings are gfortran's list-directed records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "output/report_fixtures.hpp"
#include "output/reports.hpp"

namespace mrx {
namespace {

bool have_gfortran() {
  return std::system("gfortran --version > /dev/null 2>&1") == 0;
}

TEST(ReportOracle, CommittedOutputMatchesGfortran) {
  if (!have_gfortran()) GTEST_SKIP() << "gfortran is not on PATH";
  test::TempDir dir;
  const std::string src = std::string(MRX_SOURCE_DIR) + "/tests/output/report_oracle.f90";
  const std::string exe = (dir / "oracle").string(), out = (dir / "oracle.out").string();
  ASSERT_EQ(std::system(("cd '" + dir.path.string() + "' && gfortran -ffree-line-length-none -o '" + exe +
                         "' '" + src + "' > /dev/null 2>&1")
                            .c_str()),
            0);
  ASSERT_EQ(std::system(("'" + exe + "' > '" + out + "'").c_str()), 0);
  EXPECT_EQ(test::read_file(out), test::read_file(test::committed_oracle()));
}

/// Quantity q of block n, phase p, slot s (the oracle's trap).
double trap(int q, int n, int p, int s) {
  return 10.0 * q + n + 0.125 * p + 0.5 * s;
}

TEST(Trapping, DumpOfTheRockFluidState) {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  test::fresh_process();
  test::allocate_fixture({2, 3, 2, 4, 2, 1, 1});
  test::grid(21, 2, 3, 1);
  COMPONENTS.NP = 3;
  RELPERM.ICAP = 1;
  FOAM.IFOAM = 1;
  auto& B = BLOCKSTATE;
  auto& R = RELPERM;
  for (int n = 1; n <= 6; ++n) {
    B.PRES(n) = trap(1, n, 1, 1);
    FOAM.FOAMRF(n) = trap(9, n, 1, 1);
    for (int p = 1; p <= 3; ++p) {
      B.SAT(n, p) = trap(2, n, p, 1);
      for (int s = 1; s <= 2; ++s) R.CAPNUM(n, p, s) = trap(3, n, p, s);
      R.SRESID(n, p, 1) = trap(4, n, p, 1);
      B.RELPRM(n, p) = trap(5, n, p, 1);
      R.RPEND(n, p, 1) = trap(6, n, p, 1);
      R.SNORM(n, p, 1) = trap(7, n, p, 1);
      B.IFTPH(n, p) = trap(8, n, p, 1);
    }
  }
  open_unit(40, "TEST.TRP");
  PRINT_TRAPPING();
  test::expect_lines(test::written(40), test::oracle("trapping"));
  test::fresh_process();
}

}  // namespace
}  // namespace mrx
