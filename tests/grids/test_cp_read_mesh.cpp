// READ_CP_MESH: the node lattice of grid type 50 from MESH.TXT in both layouts, the cell depths, and
// every refusal through mrx (its block on the console and in TEST.ECH, non-zero exit).
#include <cmath>
#include <filesystem>

#include "support/cp_mesh.hpp"

namespace mrx {
namespace {

namespace fs = std::filesystem;

/// Vertical pillars, depths that vary from node to node without faults.
CpVec warped(int I, int J, int K) {
  return {10.0 * (I - 1) + 0.5 * J, 7.0 * (J - 1) - 0.25 * I,
          1000.0 + 3.0 * I + 2.0 * J + 0.5 * I * J + 4.0 * (K - 1) + 0.1 * K * I};
}

struct CpMesh : test::DeckTest {};

TEST_F(CpMesh, BothLayoutsGiveTheSameNodes) {
  const int nx = 3, ny = 2, nz = 2;
  // Layout 0 holds vertical pillars: x, y of every node are those of its pillar.
  auto vertical = [](int I, int J, int K) {
    CpVec p = warped(I, J, K);
    const CpVec top = warped(I, J, 1);
    return CpVec{top.x, top.y, p.z};
  };
  test::start_cp(test::mesh_layout1(nx, ny, nz, vertical), 4, 4, 4, false);
  EXPECT_EQ(GRID.NX, nx);
  EXPECT_EQ(GRID.NY, ny);
  EXPECT_EQ(GRID.NZ, nz);
  EXPECT_EQ(CPGRID.NNODCP, 4 * 3 * 3);
  EXPECT_EQ(CPGRID.NCELLCP, 12);
  EXPECT_EQ(CPGRID.NXY1CP, 12);
  const int nnod = CPGRID.NNODCP;
  std::vector<double> x1(&CPGRID.XCP(1), &CPGRID.XCP(1) + nnod), y1(&CPGRID.YCP(1), &CPGRID.YCP(1) + nnod),
      z1(&CPGRID.ZCP(1), &CPGRID.ZCP(1) + nnod);
  restart();
  test::start_cp(test::mesh_layout0(nx, ny, nz, vertical), 4, 4, 4, false);
  for (int K = 1; K <= nz + 1; ++K)
    for (int J = 1; J <= ny + 1; ++J)
      for (int I = 1; I <= nx + 1; ++I) {
        const int t = I + (J - 1) * (nx + 1) + (K - 1) * (nx + 1) * (ny + 1);
        const CpVec p = vertical(I, J, K);
        EXPECT_EQ(CPGRID.XCP(t), p.x);
        EXPECT_EQ(CPGRID.YCP(t), p.y);
        EXPECT_EQ(CPGRID.ZCP(t), p.z);
        EXPECT_EQ(x1[t - 1], p.x);
        EXPECT_EQ(y1[t - 1], p.y);
        EXPECT_EQ(z1[t - 1], p.z);
      }
}

// One cell: its eight nodes take the corner positions 0..7 in node order; the four trailing pillar
// values are ignored. With NX = 2 the low-x corner of the second column (position 2) is never used.
TEST_F(CpMesh, CornerPositionsOfLayoutZero) {
  auto corner_code = [](int i, int j, int k, int s, int t, int u) { return 100.0 + s + 2 * t + 4 * u; };
  test::start_cp(test::mesh_layout0(1, 1, 1, test::box_lattice(10, 7, 3), corner_code), 2, 2, 2, false);
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(CPGRID.ZCP(t), 100.0 + (t - 1)) << t;
  EXPECT_EQ(CPGRID.XCP(4), 10.0);
  EXPECT_EQ(CPGRID.YCP(4), 7.0);
  EXPECT_EQ(CPGRID.XCP(8), 10.0);

  restart();
  const auto box = test::box_lattice(10, 7, 3, 0, 0, 500);
  auto faulted = [&](int i, int j, int k, int s, int t, int u) {
    return box(i + s, j + t, k + u).z + (i == 2 && s == 0 ? 50.0 : 0.0);
  };
  test::start_cp(test::mesh_layout0(2, 1, 1, box, faulted), 2, 2, 2, false);
  for (int t = 1; t <= CPGRID.NNODCP; ++t)
    EXPECT_EQ(CPGRID.ZCP(t), box(1 + (t - 1) % 3, 1 + (t - 1) / 3 % 2, 1 + (t - 1) / 6).z) << t;
}

// CPDEPTH is the depth of the cell centre, the mean of its eight node depths: with layers 2 ft and
// 6 ft thick the second layer's centre lies 2 + 3 ft below the top, and slanted pillars do not add
// their slanted length.
TEST_F(CpMesh, CellDepthIsTheCentreDepth) {
  const double layer_top[] = {800.0, 802.0, 808.0};
  auto slanted = [&](int I, int J, int K) {
    const double z = layer_top[K - 1] + 0.5 * I - 0.25 * J;
    return CpVec{10.0 * (I - 1) + 0.8 * z, 7.0 * (J - 1), z};
  };
  test::start_cp(test::mesh_layout1(2, 2, 2, slanted), 3, 3, 3, false);
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 2; ++i) {
        double sum = 0.0;
        for (int c = 0; c < 8; ++c) sum += slanted(i + c % 2, j + c / 2 % 2, k + c / 4).z;
        EXPECT_NEAR(CPGRID.CPDEPTH(i + 2 * (j - 1) + 4 * (k - 1)), sum / 8.0, 1e-12);
      }
  // Column (1, 1): the top face's mean depth is 800 + (0.5 - 0.25 + 1 - 0.25 + 0.5 - 0.5 + 1 - 0.5) / 4.
  const double top = 800.0 + 1.5 / 4.0;
  EXPECT_NEAR(CPGRID.CPDEPTH(1), top + 1.0, 1e-12);
  EXPECT_NEAR(CPGRID.CPDEPTH(5), top + 2.0 + 3.0, 1e-12);
}

struct Refusal {
  const char* name;
  std::string mesh;  ///< empty: no MESH.TXT
  std::vector<std::string> console;
};

std::string with_line(std::string text, int line, const std::string& replacement) {
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
  text.replace(at, text.find('\n', at) - at, replacement);
  return text;
}

/// The first n lines of a text.
std::string first_lines(const std::string& text, int n) {
  std::size_t at = 0;
  for (int l = 0; l < n; ++l) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

// One x, y, z list of eight nodes: lines 6-7 x, 9-10 y, 12-13 z.
TEST(CpMeshRefusals, EachStopsOnTheConsoleAndInTheEchoFile) {
  const auto box = test::box_lattice(10, 7, 10);
  const std::string one = test::mesh_layout1(1, 1, 1, box);
  // Three cells along x whose second is inverted: the x of node planes 2 and 3 swapped.
  auto crossed = [&](int I, int J, int K) {
    CpVec p = box(I == 2 ? 3 : I == 3 ? 2 : I, J, K);
    return p;
  };
  const std::string head = " PROGRAM STOPPED IN SUBROUTINE READ_CP_MESH DUE TO ";
  // A list that ends early (a word or the end of the file where a value should stand) names the counts
  // of the file's head.
  const std::string MESH_COUNTS =
      " *** THE LISTS OF MESH.TXT FOLLOW THE COUNTS OF ITS HEAD, NX NY NZ = 1 1 1 (LINE 4): A LIST THAT ENDS "
      "BEFORE "
      "ITS COUNT MEANS THAT A COUNT DOES NOT MATCH THE MESH";
  const std::vector<Refusal> cases = {
      {"layout",
       with_line(one, 2, "2"),
       {" ***** ERROR *****", head + "IMPROPER VALUE OF ICPTYPE IN MESH.TXT",
        " ICPTYPE =     2   (ALLOWED: 0 OR 1)", " *** VALUE IN ERROR: FILE MESH.TXT, LINE 2"}},
      {"no cells",
       with_line(one, 4, "1 0 1"),
       {" ***** ERROR *****", head + "CELL COUNTS OF MESH.TXT OUTSIDE 1 TO THE ARRAY SIZES",
        "         NX        NY        NZ", "          1         0         1",
        "        NXM       NYM       NZM", "          4         4         4",
        " NX*NY*NZ =           0   NBM =          64", " *** VALUE IN ERROR: FILE MESH.TXT, LINE 4"}},
      {"above the limits",
       with_line(one, 4, "1 1 5"),
       {" ***** ERROR *****", head + "CELL COUNTS OF MESH.TXT OUTSIDE 1 TO THE ARRAY SIZES",
        "         NX        NY        NZ", "          1         1         5",
        "        NXM       NYM       NZM", "          4         4         4",
        " NX*NY*NZ =           5   NBM =          64", " *** VALUE IN ERROR: FILE MESH.TXT, LINE 4"}},
      // Five cells along x against NXM 4, every other count and NBM room enough.
      {"wider than the limit",
       test::mesh_layout1(5, 1, 1, box),
       {" ***** ERROR *****", head + "CELL COUNTS OF MESH.TXT OUTSIDE 1 TO THE ARRAY SIZES",
        "         NX        NY        NZ", "          5         1         1",
        "        NXM       NYM       NZM", "          4         4         4",
        " NX*NY*NZ =           5   NBM =          64", " *** VALUE IN ERROR: FILE MESH.TXT, LINE 4"}},
      {"unreadable",
       with_line(one, 9, "0 0 abc 7 0"),
       {" *** INPUT ERROR: FILE MESH.TXT, LINE 9: EXPECTED A REAL NUMBER FOR Y(3), FOUND 'abc'",
        MESH_COUNTS}},
      {"overflow",
       with_line(one, 6, "1e999 10 0 10 0"),
       {" *** INPUT ERROR: FILE MESH.TXT, LINE 6: EXPECTED A REAL NUMBER FOR X(1), FOUND '1e999'"}},
      {"early end",
       first_lines(one, 12),
       {" *** INPUT ERROR: FILE MESH.TXT, LINE 12: END OF FILE WHILE READING Z(6)", MESH_COUNTS}},
      // 16 nodes, five a line: the z list starts on line 16, where node 2 stands.
      {"inverted cell",
       test::mesh_layout1(3, 1, 1, crossed),
       {" ***** ERROR *****", head + "AN INVERTED CELL IN MESH.TXT",
        " CELL (   2,   1,   1) HAS SIGNED VOLUME  -7.0000E+02 AGAINST   2.1000E+03 OF THE GRID",
        " ITS DEPTH AT NODE (   2,   1,   1) IS ON THE LINE NAMED BELOW",
        " *** VALUE IN ERROR: FILE MESH.TXT, LINE 16"}},
      {"no volume",
       test::mesh_layout0(2, 1, 1, test::box_lattice(10, 7, 0)),
       {" ***** ERROR *****", head + "A MESH.TXT LATTICE WITHOUT A FINITE VOLUME",
        " SUM OF THE SIGNED CELL VOLUMES =   0.0000E+00"}},
      // The grid type asks for the file: its record "50 7" is line 38 of the dimension section (27 title
      // lines, 7 comment lines, the limits, a comment and a text line).
      {"missing",
       "",
       {" *** INPUT ERROR: FILE MESH.TXT: FILE DOES NOT EXIST (IGEOM = 50 ASKS FOR IT)",
        " *** CAUSED BY IGEOM: FILE INPUT.DAT, LINE 38"}},
  };
  for (const Refusal& c : cases) {
    test::TempDir dir;
    test::write_file(dir / "INPUT.DAT", test::cp_dimension_section(4, 4, 4));
    if (!c.mesh.empty()) test::write_file(dir / "MESH.TXT", c.mesh);
    const test::RunResult r = test::run_mrx(dir.path);
    EXPECT_NE(r.exit_code, 0) << c.name;
    std::vector<std::string> lines;
    std::istringstream in(r.console);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines, c.console) << c.name;
    EXPECT_EQ(test::read_lines(dir / "TEST.ECH"), c.console) << c.name;
  }
}

// Layout 0 keeps one depth per node; corner depths that differ there are reported in one line.
TEST(CpMeshRun, FlattenedFaultIsSaidOnce) {
  const auto box = test::box_lattice(10, 7, 3, 0, 0, 500);
  auto faulted = [&](int i, int j, int k, int s, int t, int u) {
    return box(i + s, j + t, k + u).z + (i == 2 && s == 0 ? 50.0 : 0.0);
  };
  test::TempDir dir;
  test::write_file(dir / "INPUT.DAT", test::cp_dimension_section(4, 4, 4));
  test::write_file(dir / "MESH.TXT", test::mesh_layout0(2, 1, 1, box, faulted));
  const test::RunResult r = test::run_mrx(dir.path);
  // Corner a = 2 (the low-x side of column 2) at b = 0, 1 and c = 0, 1.
  const std::string line =
      " MESH.TXT:         4 CORNER DEPTHS DIFFER FROM THE ONE DEPTH KEPT AT THEIR NODE\n";
  EXPECT_EQ(r.console.find(line), 0u) << r.console;
  EXPECT_EQ(r.console.find(line, 1), std::string::npos);
}

}  // namespace
}  // namespace mrx
