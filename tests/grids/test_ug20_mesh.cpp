// READ_UG20_MESH: the record layout of "MESH.TXT" with its free-format quirks, the values stored, the
// echo "MESHCONFIRM.DAT" (lines from gfortran's list-directed output of the same values), and each
// refusal of a bad mesh (among them an element listed twice and an edge of three elements): its exact
// console block, a non-zero exit and no MESHCONFIRM.DAT written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "support/deck_start.hpp"
#include "support/mesh_file.hpp"

namespace mrx {
namespace {

// One quadrilateral (5 4 1 2) and two triangles (2 3 6), (2 6 5) on the rectangle [0,2] x [0,1]:
// comment lines holding numbers, a coordinate record of two numbers, a quadrilateral continued on the
// next line and a triangle record of four numbers.
const std::string MESH =
    "C mesh 1 2 3\nC two\nC three\n"
    "3\n"
    "C vertices 99\n"
    "6\n"
    "C thickness\n"
    "2.5\n"
    "C x1\nC x2\nC x3\nC x4\n"
    "0.0 7.0\n1.0\n2.0\n0.0\n1.0\n2.0\n"
    "C y1\nC y2\n"
    "0\n0\n0\n1\n1\n1\n"
    "C n1\nC n2\nC n3\n"
    "4\n3\n3\n"
    "C e1\nC e2\nC e3\nC e4\nC e5\n"
    "5 4\n1 2\n"
    "2 3 6 9\n"
    "2 6 5\n";

// Holds the working directory for the reader tests. The member order matters: cd is built from
// dir.path, so dir has to be initialised first, and because members are destroyed in reverse
// order, cd is gone before dir is.
struct MeshReader : ::testing::Test {
  test::TempDir dir;
  test::ChangeDir cd{dir.path};
  void TearDown() override { test::fresh_process(); }

  /// The dimension section (NBM 6), then the reader on `text`; the exit status and the console.
  int run(const std::string& text, std::string& console) {
    // NBM 6 equals the vertex count of MESH, so the good mesh sits exactly on the limit and one
    // vertex more is refused. The expected messages show that CF has extent 6 as well, which is
    // why 7 elements are the smallest count over that bound.
    test::start_mesh_run({.NBM = 6});
    // The name is relative, so the file lands in the directory that cd entered. The tests look for
    // MESHCONFIRM.DAT under dir, which relies on the two being the same place.
    test::write_file("MESH.TXT", text);
    // Capture begins after the dimension section, so the console text compared later comes from
    // the reader alone.
    testing::internal::CaptureStdout();
    // A stop inside the reader comes back here as a status, so the capture below is still closed
    // and the test can examine the console and the files.
    const int rc = run_with_stop_handler([] { READ_UG20_MESH(); });
    console = testing::internal::GetCapturedStdout();
    return rc;
  }
};

TEST_F(MeshReader, ReadsTheLayoutAndEchoesIt) {
  std::string console;
  // Fatal on failure, because the checks below read arrays that a refused mesh would not have
  // filled; the console is printed to show the reason.
  ASSERT_EQ(run(MESH, console), 0) << console;
  const auto& U = UGRID;
  EXPECT_EQ(U.NOE, 3);
  EXPECT_EQ(U.NOV, 6);
  EXPECT_EQ(GRID.NB, 6);
  EXPECT_EQ(SIZES.NBM, 6);
  // The neighbour limit of the mesh is taken from the dimension section, not from MESH.TXT.
  EXPECT_EQ(U.MAXNBR, SIZES.MAXNZM);
  EXPECT_DOUBLE_EQ(U.DZMESH, 2.5);
  // The first x is 0, not 7: the second number of the record "0.0 7.0" is dropped, and the
  // following value comes from the next record. The values are small integers, exact in binary, so
  // they can be compared without a tolerance.
  const double x[] = {0, 1, 2, 0, 1, 2}, y[] = {0, 0, 0, 1, 1, 1};
  for (int v = 1; v <= 6; ++v) {
    EXPECT_EQ(GRID.XGP(v), x[v - 1]) << v;
    EXPECT_EQ(GRID.YGP(v), y[v - 1]) << v;
  }
  // Element 1 is joined from two records, "5 4" and "1 2", because its count is 4. Element 2 has
  // count 3, so the 9 that ends "2 3 6 9" is ignored, although it would be out of range as a
  // vertex number.
  const std::vector<std::vector<int>> nve = {{5, 4, 1, 2}, {2, 3, 6}, {2, 6, 5}};
  for (int e = 1; e <= 3; ++e) {
    // Fatal, because a count larger than expected would make the next loop index past the end of
    // the expected list.
    ASSERT_EQ(U.NVEN(e), int(nve[e - 1].size()));
    for (int a = 1; a <= U.NVEN(e); ++a) EXPECT_EQ(U.NVE(a, e), nve[e - 1][a - 1]) << e << " " << a;
  }
  // The empty state the control-volume build starts from, and the element arrays by NOE.
  EXPECT_EQ(U.NELCON(6, U.MAXNBR), 1);
  EXPECT_EQ(U.NNBRV(6), 0);
  // The size 3 can only follow the elements here, since the vertex count and NBM are both 6.
  EXPECT_EQ(GRID.POR.size(), 3u);
  EXPECT_EQ(BLOCKSTATE.PORP.size(), 3u);

  // The five trailing blanks belong to the text: gfortran keeps that room for an exponent in
  // list-directed output of a double, and the comparison below is character by character.
  const std::string z = "   0.0000000000000000     ", one = "   1.0000000000000000     ",
                    two = "   2.0000000000000000     ";
  // The heading NVE occurs twice, first above the vertex counts and then above the vertex lists.
  // The thickness is not echoed.
  const std::vector<std::string> echo = {" NOE",
                                         "           3",
                                         " NOV",
                                         "           6",
                                         " XGP",
                                         z,
                                         one,
                                         two,
                                         z,
                                         one,
                                         two,
                                         " YGP",
                                         z,
                                         z,
                                         z,
                                         one,
                                         one,
                                         one,
                                         " NVE",
                                         "           4",
                                         "           3",
                                         "           3",
                                         " NVE",
                                         "           5           4           1           2",
                                         "           2           3           6",
                                         "           2           6           5"};
  // Comparing whole vectors also catches a missing, extra or reordered line.
  EXPECT_EQ(test::read_lines(dir / "MESHCONFIRM.DAT"), echo);
}

TEST_F(MeshReader, MeshesOfEveryKindReadBack) {
  // The test meshes of the later tests pass the checks and read back as written.
  const test::Mesh q = test::distorted(test::quad_mesh(4, 3, 40.0, 30.0), 4, 3);
  for (const test::Mesh& m : {q, test::mixed(q), test::clockwise(test::mixed(q, 1))}) {
    test::read_mesh(m);
    ASSERT_EQ(UGRID.NOE, m.noe());
    // No tolerance is given, so the distorted coordinates have to survive the trip through the
    // reader to the last bit.
    for (int v = 1; v <= m.nov(); ++v) EXPECT_EQ(GRID.XGP(v), m.x[v - 1]);
    for (int e = 1; e <= m.noe(); ++e)
      for (int a = 1; a <= UGRID.NVEN(e); ++a) EXPECT_EQ(UGRID.NVE(a, e), m.elems[e - 1][a - 1]);
  }
}

TEST_F(MeshReader, RefusesABadMesh) {
  // These two lines open the refusals raised by the reader's own checks. The last two cases, where
  // a value cannot be read at all, expect an INPUT ERROR line instead.
  const std::string banner = " ***** ERROR *****",
                    head = " PROGRAM STOPPED IN SUBROUTINE READ_UG20_MESH DUE TO";
  struct Case {
    const char* what;
    // Pairs of old and new text applied to MESH. A short record such as "3" is matched together
    // with the comment line after it, since the digit alone occurs in several places.
    test::Edits edits;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {"no element",
       {{"3\nC vertices", "0\nC vertices"}},
       {banner, head, " NOE OF MESH.TXT LESS THAN 1", " NOE =         0",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 4"}},
      {"more elements than CF holds",
       {{"3\nC vertices", "7\nC vertices"}},
       {banner, head, " NOE OF MESH.TXT EXCEEDS THE EXTENT OF CF",
        " NOE =         7, THE EXTENT OF CF =         6", " *** VALUE IN ERROR: FILE MESH.TXT, LINE 4"}},
      {"no vertex",
       {{"6\nC thickness", "-1\nC thickness"}},
       {banner, head, " NOV OF MESH.TXT LESS THAN 1", " NOV =        -1",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 6"}},
      {"more vertices than NBM",
       {{"6\nC thickness", "7\nC thickness"}},
       {banner, head, " NOV OF MESH.TXT EXCEEDS NBM", " NOV =         7, NBM =         6",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 6"}},
      {"zero thickness",
       {{"2.5\n", "0\n"}},
       {banner, head, " DZMESH OF MESH.TXT NOT POSITIVE", " DZMESH =  0.000000E+00",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 8"}},
      {"five vertices",
       {{"4\n3\n3\n", "4\n5\n3\n"}},
       {banner, head, " A VERTEX COUNT NVEN OF MESH.TXT NOT 3 OR 4", " ELEMENT         2, NVEN =         5",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 31"}},
      {"vertex past NOV",
       {{"2 6 5", "2 9 5"}},
       {banner, head, " A VERTEX NUMBER OF MESH.TXT OUTSIDE 1 TO NOV",
        " ELEMENT         3, NVE(2) =         9, NOV =         6",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 41"}},
      {"vertex 0 on a continuation line",
       {{"5 4\n1 2\n", "5 4\n0 2\n"}},
       {banner, head, " A VERTEX NUMBER OF MESH.TXT OUTSIDE 1 TO NOV",
        " ELEMENT         1, NVE(3) =         0, NOV =         6",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 39"}},
      {"a vertex twice",
       {{"2 6 5", "2 5 2"}},
       {banner, head, " AN ELEMENT OF MESH.TXT OF ZERO AREA", " ELEMENT         3",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 41"}},
      {"three vertices on a line",
       {{"0.0 7.0\n1.0\n2.0\n0.0\n1.0\n2.0\n", "0.0 7.0\n1.0\n2.0\n0.0\n1.0\n3.0\n"},
        {"0\n0\n0\n1\n1\n1\n", "0\n0\n0\n1\n1\n0\n"}},
       {banner, head, " AN ELEMENT OF MESH.TXT OF ZERO AREA", " ELEMENT         2",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 40"}},
      {"a folded quadrilateral",
       {{"5 4\n1 2\n", "5 1\n4 2\n"}},
       {banner, head, " A FOLDED ELEMENT OF MESH.TXT", " ELEMENT         1",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINES 38 TO 39"}},
      // A fourth element after the three: the element lists start one line later (line 39).
      {"a triangle listed again in the other direction",
       {{"3\nC vertices", "4\nC vertices"}, {"4\n3\n3\n", "4\n3\n3\n3\n"}, {"2 6 5\n", "2 6 5\n5 6 2\n"}},
       {banner, head, " AN ELEMENT LISTED TWICE IN MESH.TXT",
        " ELEMENT         3, VERTICES 2 6 5: FILE MESH.TXT, LINE 42",
        " ELEMENT         4, VERTICES 5 6 2: FILE MESH.TXT, LINE 43",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 43"}},
      {"a quadrilateral listed again from another vertex",
       {{"3\nC vertices", "4\nC vertices"}, {"4\n3\n3\n", "4\n3\n3\n4\n"}, {"2 6 5\n", "2 6 5\n1 2 5 4\n"}},
       {banner, head, " AN ELEMENT LISTED TWICE IN MESH.TXT",
        " ELEMENT         1, VERTICES 5 4 1 2: FILE MESH.TXT, LINES 39 TO 40",
        " ELEMENT         4, VERTICES 1 2 5 4: FILE MESH.TXT, LINE 43",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 43"}},
      // The edge 2-5 parts the quadrilateral from the triangle (2 6 5); a third triangle on it overlaps them.
      {"an edge in three elements",
       {{"3\nC vertices", "4\nC vertices"}, {"4\n3\n3\n", "4\n3\n3\n3\n"}, {"2 6 5\n", "2 6 5\n2 5 3\n"}},
       {banner, head, " AN EDGE OF MESH.TXT IN MORE THAN TWO ELEMENTS", " VERTICES OF THE EDGE: 2 5",
        " ELEMENT         1, VERTICES 5 4 1 2: FILE MESH.TXT, LINES 39 TO 40",
        " ELEMENT         3, VERTICES 2 6 5: FILE MESH.TXT, LINE 42",
        " ELEMENT         4, VERTICES 2 5 3: FILE MESH.TXT, LINE 43",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 43"}},
      {"a vertex in no element",
       {{"2 3 6 9", "2 6 4"}},
       {banner, head, " A VERTEX OF MESH.TXT IN NO ELEMENT", " VERTEX         3"}},
      {"a truncated file",
       {{"2 6 5\n", ""}},
       {" *** INPUT ERROR: FILE MESH.TXT, LINE 40: END OF FILE WHILE READING NVE(1,3)",
        " *** THE LISTS OF MESH.TXT FOLLOW THE COUNTS OF ITS HEAD, NOE = 3 (LINE 4) AND NOV = 6 (LINE 6): A "
        "LIST THAT "
        "ENDS BEFORE ITS COUNT MEANS THAT A COUNT DOES NOT MATCH THE MESH"}},
      // One element more in the head than in the lists: the vertex counts run into the comment lines of
      // the vertex lists.
      {"an element count one above the lists",
       {{"3\nC vertices", "4\nC vertices"}},
       {" *** INPUT ERROR: FILE MESH.TXT, LINE 33: EXPECTED AN INTEGER FOR NVEN(4), FOUND 'C'",
        " *** THE LISTS OF MESH.TXT FOLLOW THE COUNTS OF ITS HEAD, NOE = 4 (LINE 4) AND NOV = 6 (LINE 6): A "
        "LIST THAT "
        "ENDS BEFORE ITS COUNT MEANS THAT A COUNT DOES NOT MATCH THE MESH"}},
  };
  for (const Case& c : cases) {
    // Adds the case name to failure messages until the end of this pass of the loop.
    SCOPED_TRACE(c.what);
    std::string console;
    EXPECT_NE(run(test::edited(MESH, c.edits), console), 0);
    std::vector<std::string> lines;
    // Splits the console at newlines; text after the last newline would be left out. For "a\nb\n"
    // the result is a and b, with no empty third entry.
    for (std::size_t at = 0, end; (end = console.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(console.substr(at, end - at));
    // Guards the next statement: with fewer lines than the tail, lines.end() minus the tail size
    // would point before the start of the vector.
    ASSERT_GE(lines.size(), c.tail.size()) << console;
    // Only the end of the console is compared, so earlier output is tolerated but nothing may
    // follow the expected block. The size is cast to a signed type because it is subtracted from
    // an iterator.
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(c.tail.size()), lines.end()), c.tail) << console;
    // The cases share one directory, so an echo left by one of them would make the later ones fail
    // here too. The check also holds the reader to finishing its refusals before it opens the
    // echo.
    EXPECT_FALSE(std::filesystem::exists(dir / "MESHCONFIRM.DAT"));
    // TearDown runs once, after the whole loop, so the global state has to be reset here before
    // the next case starts its own dimension section.
    test::fresh_process();
  }
}

}  // namespace
}  // namespace mrx
