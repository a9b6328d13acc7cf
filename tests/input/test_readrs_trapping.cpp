// The trapping-parameter records of the relative-permeability section, read on their own.
#include "input/readrs_fixture.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {
namespace {

using test::rg;

// Runs the trapping reader on a two-record deck for each phase count, then checks the echo, some
// stored values and where reading stops.
struct Trapping : test::ReadrsRun {};

TEST_F(Trapping, ThreeAndFourPhaseRecords) {
  struct Case {
    int NP;
    std::string second;
    // Echo of the second record only, since the first record's echo does not depend on the phase
    // count.
    std::vector<std::string> echo_tail;
  };
  const Case CASES[] = {
      {3, "7 8", {"", "        T31       T32", "   0.70E+01  0.80E+01"}},
      {4,
       "7 8 1 2 3 4",
       {"", "        T31       T32      T411      T421      T412      T422",
        "   0.70E+01  0.80E+01  0.10E+01  0.20E+01  0.30E+01  0.40E+01"}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.NP);
    limits({2, 2, 2, 2, c.NP, 2});
    // The NEXT line is a marker: a reader that takes a line too many or too few leaves something
    // else for read_raw_line.
    test::write_file(dir / "INPUT.DAT", rg("1.5e-3 2 -3 0 1e5 0.5") + rg(c.second) + "NEXT\n");
    std::string next;
    ASSERT_EQ(run_with_stop_handler([&] {
                open_unit(1, "INPUT.DAT", Status::Old);
                open_unit(2, "TEST.ECH", Status::Replace);
                readrs_trapping_parameters(reader(1));
                next = reader(1).read_raw_line();
              }),
              0);
    EXPECT_EQ(next, "NEXT");
    std::vector<std::string> expect = {"", "        T11       T12      T211      T221      T212      T222",
                                       "   0.15E-02  0.20E+01 -0.30E+01  0.00E+00  0.10E+06  0.50E+00"};
    expect.insert(expect.end(), c.echo_tail.begin(), c.echo_tail.end());
    EXPECT_EQ(echo(), expect);
    // Values follow label order, so the third number, -3, is T211.
    EXPECT_EQ(RELPERM.T211, -3.0);
    EXPECT_EQ(RELPERM.T32, 8.0);
    // T422 is the sixth number of the four-phase record; the three-phase record ends at T32,
    // leaving zero expected.
    EXPECT_EQ(RELPERM.T422, c.NP == 4 ? 4.0 : 0.0);
  }
}

}  // namespace
}  // namespace mrx
