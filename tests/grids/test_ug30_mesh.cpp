// READ_UG30_MESH: the grid-type-30 layout of "MESH.TXT" with its free-format quirks, the values stored
// (a hexahedron brought into local node order), the arrays sized by the mesh, and each refusal of a bad
// mesh (among them an element listed twice and a face of three elements): its exact console block and
// a non-zero exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop.hpp"
#include "support/deck_start.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

// A hexahedron (the unit cube, vertices 1-8 in file order), a tetrahedron (9-12), a prism (13-18) and a
// pyramid (19-23). The header has text after its integer, vertex 1 an extra value, vertex 2 continues on
// the next line.
const std::string MESH =
    "30 any text 7 here\n"
    "23 1 1 1 1\n"
    "1 0 1 99\n0 0\n1\n1 1 1\n0 1 1\n1 0 0\n0 0 0\n1 1 0\n0 1 0\n"
    "2 0 0\n3 0 0\n2 1 0\n2.0 0.0 1.0\n"
    "4 0 0\n5 0 0\n4 1 0\n4 0 1\n5 0 1\n4 1 1\n"
    "5 -1 0\n7 -1 0\n7 1 0\n5 1 0\n6 0 1\n"
    "9 10 11 12\n"
    "13 14 15 16 17 18\n"
    "1 2 3 4 5 6 7 8\n"
    "19 20 21 22 23\n";

struct Ug30Mesh : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  int run(const std::string& text, std::string& console) {
    test::start_mesh_run({.NBM = 23, .MAXNZM = 27, .IGEOM = 30});
    test::write_file("MESH.TXT", text);
    testing::internal::CaptureStdout();
    const int rc = run_with_stop_handler([] { READ_UG30_MESH(); });
    console = testing::internal::GetCapturedStdout();
    return rc;
  }
};

TEST_F(Ug30Mesh, ReadsTheLayout) {
  std::string console;
  ASSERT_EQ(run(MESH, console), 0) << console;
  const auto& U = UGRID;
  EXPECT_EQ(U.NOV, 23);
  EXPECT_EQ(GRID.NB, 23);
  EXPECT_EQ(U.NOE, 4);
  EXPECT_EQ(U.NTET + U.NPRISM + U.NHEX + U.NPYR, 4);
  EXPECT_EQ(U.MAXNBR, 27);
  EXPECT_EQ(GRID.XGP(1), 1.0);
  EXPECT_EQ(GRID.ZGP(1), 1.0);
  EXPECT_EQ(GRID.XGP(2), 0.0);
  EXPECT_EQ(GRID.ZGP(2), 1.0);
  EXPECT_EQ(GRID.XGP(3), 1.0);
  EXPECT_EQ(GRID.ZGP(23), 1.0);
  const std::vector<std::vector<int>> nve = {{9, 10, 11, 12, 0, 0, 0, 0},
                                             {13, 14, 15, 16, 17, 18, 0, 0},
                                             {1, 2, 4, 3, 5, 6, 8, 7},
                                             {19, 20, 21, 22, 23, 0, 0, 0}};
  const int nven[] = {4, 6, 8, 5};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(U.NVEN(e), nven[e - 1]);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(U.NVE(k, e), nve[e - 1][k - 1]) << e << " " << k;
  }
  // The grid-30 extents, rock data per element, and the empty connection lists.
  EXPECT_EQ(U.DNDZ.extent(3), 12);
  EXPECT_EQ(U.G3.extent(1), 8);
  EXPECT_EQ(U.UPMOBEL.extent(1), 12);
  EXPECT_EQ(GRID.PERMZ.size(), 4u);
  EXPECT_EQ(U.NELCON(23, 27), 1);
  EXPECT_EQ(U.IDIAGPOS(23), 0);
}

TEST_F(Ug30Mesh, ReadsATetrahedralMesh) {
  // Tetrahedra only: NTET records of four numbers and no others.
  const test::Solid m = test::tet_mesh(test::hex_mesh(2, 1, 1, 2.0, 1.0, 1.0));
  test::read_solid(m);
  ASSERT_EQ(UGRID.NOE, 12);
  EXPECT_EQ(UGRID.NTET, 12);
  for (int e = 1; e <= 12; ++e) {
    EXPECT_EQ(UGRID.NVEN(e), 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(UGRID.NVE(k, e), m.elems[e - 1][k - 1]);
    EXPECT_EQ(UGRID.NVE(5, e), 0);
  }
}

TEST_F(Ug30Mesh, RefusesABadMesh) {
  const std::string banner = " ***** ERROR *****",
                    head = " PROGRAM STOPPED IN SUBROUTINE READ_UG30_MESH DUE TO";
  struct Case {
    const char* what;
    test::Edits edits;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {"vertex 0",
       {{"9 10 11 12", "0 10 11 12"}},
       {banner, head, " A VERTEX NUMBER OF MESH.TXT OUTSIDE 1 TO NOV",
        " ELEMENT         1, TETRAHEDRON, VERTEX 1 =         0, NOV =        23",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 27"}},
      {"vertex NOV + 1",
       {{"19 20 21 22 23", "19 20 21 22 24"}},
       {banner, head, " A VERTEX NUMBER OF MESH.TXT OUTSIDE 1 TO NOV",
        " ELEMENT         4, PYRAMID, VERTEX 5 =        24, NOV =        23",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 30"}},
      {"a vertex twice",
       {{"13 14 15 16 17 18", "13 14 15 16 17 13"}},
       {banner, head, " A VERTEX NUMBER REPEATED IN AN ELEMENT OF MESH.TXT",
        " ELEMENT         2, PRISM, VERTEX 6 =        13", " *** VALUE IN ERROR: FILE MESH.TXT, LINE 28"}},
      {"a flat tetrahedron",
       {{"2.0 0.0 1.0", "2.5 0.5 0.0"}},
       {banner, head, " AN ELEMENT OF MESH.TXT OF ZERO VOLUME", " ELEMENT         1, TETRAHEDRON",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 27"}},
      {"a folded hexahedron",
       {{"1 2 3 4 5 6 7 8", "1 2 3 4 5 6 8 7"}},
       {banner, head, " A FOLDED ELEMENT OF MESH.TXT", " ELEMENT         3, HEXAHEDRON",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 29"}},
      // The hexahedron again, listed from its other four-node face: the same element, mirrored.
      {"a hexahedron listed twice",
       {{"23 1 1 1 1", "23 1 1 2 1"}, {"1 2 3 4 5 6 7 8\n", "1 2 3 4 5 6 7 8\n5 6 7 8 1 2 3 4\n"}},
       {banner, head, " AN ELEMENT LISTED TWICE IN MESH.TXT",
        " ELEMENT         3, HEXAHEDRON, VERTICES 1 2 3 4 5 6 7 8: FILE MESH.TXT, LINE 29",
        " ELEMENT         4, HEXAHEDRON, VERTICES 5 6 7 8 1 2 3 4: FILE MESH.TXT, LINE 30",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 30"}},
      // Three tetrahedra on the face (9 10 11) of the first, with apexes 12, 1 and 2 off its plane z = 0.
      {"a face in three elements",
       {{"23 1 1 1 1", "23 3 1 1 1"}, {"9 10 11 12\n", "9 10 11 12\n9 10 11 1\n11 10 9 2\n"}},
       {banner, head, " A FACE OF MESH.TXT IN MORE THAN TWO ELEMENTS", " VERTICES OF THE FACE: 11 9 10",
        " ELEMENT         1, TETRAHEDRON, VERTICES 9 10 11 12: FILE MESH.TXT, LINE 27",
        " ELEMENT         2, TETRAHEDRON, VERTICES 9 10 11 1: FILE MESH.TXT, LINE 28",
        " ELEMENT         3, TETRAHEDRON, VERTICES 11 10 9 2: FILE MESH.TXT, LINE 29",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 29"}},
      {"a negative count",
       {{"23 1 1 1 1", "23 1 -1 1 1"}},
       {banner, head, " NPRISM OF MESH.TXT NEGATIVE", " NPRISM =        -1",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 2"}},
      {"more vertices than NBM",
       {{"23 1 1 1 1", "24 1 1 1 1"}},
       {banner, head, " NOV OF MESH.TXT EXCEEDS NBM", " NOV =        24, NBM =        23",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 2"}},
      {"no element",
       {{"23 1 1 1 1", "23 0 0 0 0"}},
       {banner, head, " NOE OF MESH.TXT LESS THAN 1",
        " NOE = NTET + NPRISM + NHEX + NPYR =           0, THE EXTENT OF CF =        23",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 2"}},
      {"a vertex in no element",
       {{"23 1 1 1 1", "23 0 1 1 1"}, {"9 10 11 12\n", ""}},
       {banner, head, " A VERTEX OF MESH.TXT IN NO ELEMENT", " VERTEX         9"}},
      {"a truncated file",
       {{"19 20 21 22 23\n", ""}},
       {" *** INPUT ERROR: FILE MESH.TXT, LINE 29: END OF FILE WHILE READING NVE(1,4)",
        " *** THE LISTS OF MESH.TXT FOLLOW THE COUNTS OF ITS HEAD, NOV NTET NPRISM NHEX NPYR = 23 1 1 1 1 "
        "(LINE 2): A "
        "LIST THAT ENDS BEFORE ITS COUNT MEANS THAT A COUNT DOES NOT MATCH THE MESH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string console;
    EXPECT_NE(run(test::edited(MESH, c.edits), console), 0);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = console.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(console.substr(at, end - at));
    test::expect_tail(lines, c.tail);
    test::fresh_process();
  }
  // A header that does not begin with an integer is an input error of its line.
  std::string console;
  EXPECT_NE(run(test::edited(MESH, {{"30 any text", "any 30 text"}}), console), 0);
  EXPECT_NE(console.find(" *** INPUT ERROR: FILE MESH.TXT, LINE 1"), std::string::npos) << console;
}

}  // namespace
}  // namespace mrx
