// The post-processor files, read back by a reader of the record layout (output/s3_file.hpp): the
// framing and the entries of the header files, the cell order of the grid vectors, the well groups,
// the grid vectors at TABLE times with their catalogue, and the history time series.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "output/output.hpp"
#include "output/report_fixtures.hpp"
#include "output/s3_file.hpp"
#include "output/s3_records.hpp"
#include "support/deck_start.hpp"

namespace mrx {
namespace {

using Names = std::vector<std::string>;

struct S3Files : test::DeckTest {
  /// The four files open as the main program opens them, each with its first record.
  void open_files() {
    open_unit(2, "TEST.ECH");
    const std::pair<int, const char*> files[4] = {
        {71, "TEST.S3ECH"}, {81, "TEST.S3TAB"}, {91, "TEST.S3HIS"}, {82, "TEST.S3PERM"}};
    for (const auto& [unit, name] : files) {
      open_unit(unit, name, Status::Unknown, Form::Unformatted);
      s3_first_record(unit);
    }
  }
  std::vector<test::Entry> entries(const char* name) {
    flush_all_units();
    return test::entries_of(dir / name);
  }
  /// A Cartesian grid whose block b has PERMX = b, PERMY = 10 b, PERMZ = 100 b, POR = b / 100 and
  /// depth 1000 + b.
  void block_grid(int igeom, int nx, int ny, int nz, int nw = 1) {
    test::allocate_fixture({nx, ny, nz, 3, 2, 1, nw});
    test::grid(igeom, nx, ny, nz);
    auto& G = GRID;
    for (int b = 1; b <= G.NB; ++b) {
      G.PERMX(b) = b;
      G.PERMY(b) = 10.0 * b;
      G.PERMZ(b) = 100.0 * b;
      G.POR(b) = b / 100.0;
      G.DEPTH(b) = 1000.0 + b;
    }
    for (int i = 1; i <= nx; ++i) G.DX(i) = 10.0 * i;
    for (int j = 1; j <= ny; ++j) G.DY(j) = 20.0 * j;
    for (int k = 1; k <= nz; ++k) G.DZ(k) = 5.0 * k;
    COMPONENTS.NC = 2;
    COMPONENTS.NP = 3;
    test::component_name(1, "CO2");
    test::component_name(2, "METHANE");
    open_files();
  }
};

std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) s += std::string(reinterpret_cast<const char*>(&x), 4);
  return s;
}

// One cell, no wells: every entry of both header files, the 16-byte headers padded with blanks, the
// byte counts of the scalars, of the grid group (16) and of its vector (8), the empty text array and
// the empty integer entries.
TEST_F(S3Files, HeaderFilesOfOneCell) {
  block_grid(31, 1, 1, 1);
  WELLS.NW = 0;
  S3_WRITE_HEADER();
  const auto ech = entries("TEST.S3ECH");
  EXPECT_EQ(test::names_of(ech), (Names{"NX", "NY", "NZ", "DX", "DY", "DZ", "DEPTH", "NCOMP", "ZCOMP",
                                        "NWELL", "WELNAM", "WELLFLAG", "IWELL", "JWELL"}));
  // The raw header of "NX": the name and six blanks, type 3, byte count 4; its data record 4 + 4 + 4.
  const auto recs = test::records_of(dir / "TEST.S3ECH");
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(recs[1], "NX      " + bytes({3, 4}));
  EXPECT_EQ(recs[2], bytes({1}));
  EXPECT_EQ(test::entry(ech, "DEPTH").reals(), std::vector<double>{1001.0});
  const auto& zcomp = test::entry(ech, "ZCOMP");
  EXPECT_EQ(zcomp.type, 7);
  EXPECT_EQ(zcomp.bytes, 4 + 16);
  EXPECT_EQ(zcomp.texts(), (Names{"CO2     ", "METHANE "}));
  const auto& welnam = test::entry(ech, "WELNAM");
  EXPECT_EQ(welnam.bytes, 4);
  EXPECT_EQ(welnam.ints(), std::vector<int>{0});
  for (const char* name : {"WELLFLAG", "IWELL", "JWELL"}) {
    EXPECT_EQ(test::entry(ech, name).bytes, 0) << name;
    EXPECT_EQ(test::entry(ech, name).data, "") << name;
  }

  const auto perm = entries("TEST.S3PERM");
  EXPECT_EQ(test::names_of(perm), (Names{"NVEC", "ZVEC", "ZVERBOSE", "GRIDDATA", "PERMX", "GRIDDATA", "PERMY",
                                         "GRIDDATA", "PERMZ", "GRIDDATA", "POR"}));
  EXPECT_EQ(test::entry(perm, "NVEC").ints(), std::vector<int>{4});
  const auto& zvec = test::entry(perm, "ZVEC");
  EXPECT_EQ(zvec.bytes, 68);
  EXPECT_EQ(zvec.texts()[3], "POR" + std::string(13, ' '));
  const auto& verbose = test::entry(perm, "ZVERBOSE");
  EXPECT_EQ(verbose.name, "ZVERBOSE");
  EXPECT_EQ(verbose.bytes, 164);
  EXPECT_EQ(verbose.texts()[0], "X-PERMEABILITY" + std::string(26, ' '));
  EXPECT_EQ(perm[3].type, -8);
  EXPECT_EQ(perm[3].bytes, 16);
  EXPECT_FALSE(perm[3].has_data);
  EXPECT_EQ(perm[4].bytes, 8);
  EXPECT_EQ(perm[4].reals(), std::vector<double>{1.0});
  EXPECT_EQ(test::entry(perm, "POR").reals(), std::vector<double>{0.01});
}

// In a 2 x 3 x 1 grid the cells run I fastest: blocks 1, 4, 2, 5, 3, 6; the depths likewise.
TEST_F(S3Files, GridVectorsRunIFastest) {
  block_grid(21, 2, 3, 1);
  WELLS.NW = 0;
  S3_WRITE_HEADER();
  const auto perm = entries("TEST.S3PERM");
  EXPECT_EQ(test::entry(perm, "PERMX").reals(), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(perm[3].bytes, 8 * 6 + 8);
  const auto ech = entries("TEST.S3ECH");
  EXPECT_EQ(test::entry(ech, "DEPTH").reals(), (std::vector<double>{1001, 1004, 1002, 1005, 1003, 1006}));
  EXPECT_EQ(test::entry(ech, "DX").reals(), (std::vector<double>{10, 20}));
  EXPECT_EQ(test::entry(ech, "DY").reals(), (std::vector<double>{20, 40, 60}));
}

// The completion groups of each direction, in the order I, J, K, named by the well number in four
// columns; an unknown direction writes none; the flags of injectors, producers and shut wells.
TEST_F(S3Files, WellGroupsOfEachDirection) {
  block_grid(31, 4, 3, 4, 6);
  auto& W = WELLS;
  W.NW = 6;
  struct Well {
    int dir, lx, ly, first, last, type;
  };
  const Well wells[6] = {{1, 1, 2, 2, 3, 1}, {2, 2, 1, 1, 3, -1}, {3, 2, 3, 2, 4, 0},
                         {4, 1, 1, 1, 1, 2}, {4, 3, 3, 1, 1, -2}, {7, 1, 1, 1, 2, 1}};
  for (int w = 1; w <= 6; ++w) {
    const Well& d = wells[w - 1];
    W.IDIR(w) = d.dir;
    W.LX(w) = d.lx;
    W.LY(w) = d.ly;
    W.LZFIRST(w) = d.first;
    W.LZLAST(w) = d.last;
    W.IWTYPE(w) = d.type;
  }
  W.NWCOMPL(4) = 0;
  W.NWCOMPL(5) = 2;
  W.IWC(5, 1) = 3;
  W.JWC(5, 1) = 3;
  W.KWC(5, 1) = 1;
  W.IWC(5, 2) = 4;
  W.JWC(5, 2) = 2;
  W.KWC(5, 2) = 2;
  S3_WRITE_HEADER();
  const auto ech = entries("TEST.S3ECH");
  EXPECT_EQ(test::entry(ech, "WELLFLAG").ints(), (std::vector<int>{1, 2, 0, 1, 2, 1}));
  EXPECT_EQ(test::entry(ech, "IWELL").ints(), (std::vector<int>{1, 2, 2, 1, 3, 1}));
  EXPECT_EQ(test::entry(ech, "JWELL").ints(), (std::vector<int>{2, 1, 3, 1, 3, 1}));
  EXPECT_EQ(test::entry(ech, "WELNAM").texts(),
            (Names{"WELL1   ", "WELL2   ", "WELL3   ", "WELL4   ", "WELL5   ", "WELL6   "}));
  // After JWELL: three groups per well 1 to 5, none for well 6.
  std::size_t at = 0;
  while (at < ech.size() && ech[at].name != test::key("JWELL")) ++at;
  ++at;
  ASSERT_EQ(ech.size() - at, 5u * 6u);
  struct Expect {
    std::vector<int> i, j, k;
  };
  const Expect expect[5] = {{{2, 3}, {1, 1}, {2, 2}},
                            {{2, 2, 2}, {1, 2, 3}, {1, 1, 1}},
                            {{2, 2, 2}, {3, 3, 3}, {2, 3, 4}},
                            {{}, {}, {}},
                            {{3, 4}, {3, 2}, {1, 2}}};
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE("well " + std::to_string(w));
    const std::vector<int>* lists[3] = {&expect[w - 1].i, &expect[w - 1].j, &expect[w - 1].k};
    const char* group[3] = {"IPERF   ", "JPERF   ", "KPERF   "};
    for (int a = 0; a < 3; ++a) {
      const test::Entry& g = ech[at++];
      const test::Entry& e = ech[at++];
      const int n = int(lists[a]->size());
      EXPECT_EQ(g.name, group[a]);
      EXPECT_EQ(g.type, -3);
      EXPECT_EQ(g.bytes, 4 * n + 16);
      EXPECT_EQ(e.name, "   " + std::to_string(w) + "    ");
      EXPECT_EQ(e.type, 3);
      EXPECT_EQ(e.bytes, 4 * n);
      EXPECT_EQ(e.ints(), *lists[a]);
    }
  }
}

// Well names: one digit to 9, two from 10, two asterisks from 100 on; the group entry names of
// three digits.
TEST_F(S3Files, WellNamesAndNumbers) {
  block_grid(31, 1, 1, 1, 101);
  auto& W = WELLS;
  W.NW = 101;
  for (int w = 1; w <= 101; ++w) W.IDIR(w) = w == 100 ? 3 : 0;
  W.LZFIRST(100) = 1;
  W.LZLAST(100) = 1;
  W.LX(100) = 1;
  W.LY(100) = 1;
  S3_WRITE_HEADER();
  const auto ech = entries("TEST.S3ECH");
  const auto names = test::entry(ech, "WELNAM").texts();
  ASSERT_EQ(names.size(), 101u);
  EXPECT_EQ(names[8], "WELL9   ");
  EXPECT_EQ(names[9], "WELL10  ");
  EXPECT_EQ(names[99], "WELL**  ");
  EXPECT_EQ(names[100], "WELL**  ");
  EXPECT_EQ(ech[ech.size() - 1].name, " 100    ");
}

// Grid type 50: node coordinates for the grid and the block arrays in storage order.
TEST_F(S3Files, CornerPointGridWritesNodeCoordinates) {
  block_grid(50, 2, 2, 1);
  WELLS.NW = 0;
  auto& CP = CPGRID;
  CP.XCP.allocate(18);
  CP.YCP.allocate(18);
  CP.ZCP.allocate(18);
  for (int m = 1; m <= 18; ++m) CP.XCP(m) = m;
  S3_WRITE_HEADER();
  const auto ech = entries("TEST.S3ECH");
  EXPECT_EQ(test::names_of(ech), (Names{"NX", "NY", "NZ", "XCORD", "YCORD", "ZCORD", "NCOMP", "ZCOMP",
                                        "NWELL", "WELNAM", "WELLFLAG", "IWELL", "JWELL"}));
  EXPECT_EQ(test::entry(ech, "XCORD").bytes, 144);
  EXPECT_EQ(test::entry(ech, "XCORD").reals()[17], 18.0);
  EXPECT_EQ(test::entry(entries("TEST.S3PERM"), "PERMX").reals(), (std::vector<double>{1, 2, 3, 4}));
}

// The unstructured grids have no cells for the files: the writers stop with an error block.
TEST_F(S3Files, UnstructuredGridsStop) {
  for (const int igeom : {20, 30}) {
    SCOPED_TRACE(igeom);
    restart();
    block_grid(igeom, 2, 1, 1);
    OUTPUTCTL.NPR = 1;
    for (auto* writer : {&S3_WRITE_HEADER, &S3_WRITE_TABLE}) {
      EXPECT_THROW(writer(), RunStopped);
      const auto e = echo();
      ASSERT_GE(e.size(), 3u);
      EXPECT_EQ(e[e.size() - 3], " ***** ERROR *****");
      EXPECT_EQ(e.back(), " THE S3GRAPH FILES (IRESTYP = 2) ARE NOT AVAILABLE ON GRID TYPE IGEOM = " +
                              std::to_string(igeom));
    }
  }
}

struct S3Table : S3Files {
  /// Two blocks: block 1 holds water, oil and gas (code 123), block 2 water and oil (code 12); two
  /// components, one of them named with leading blanks; one tracer in ppm; capillary pressure on;
  /// two TABLE rows, the first without saturations.
  void fixture() {
    block_grid(21, 2, 1, 1);
    test::component_name(1, "  C1");
    test::component_name(2, "CO2");
    auto& B = BLOCKSTATE;
    B.IPHIND(1) = 123;
    B.IPHIND(2) = 12;
    B.PCAP(1, 1) = -3.0;
    B.PCAP(1, 3) = 5.0;
    B.PCAP(2, 1) = -2.0;
    B.PCAP(2, 3) = 7.0;
    for (int n = 1; n <= 2; ++n)
      for (int p = 1; p <= 3; ++p) {
        B.SAT(n, p) = 0.1 * p + n;
        B.RELPRM(n, p) = 0.01 * p + n;
        B.IFTPH(n, p) = 10.0 * p + n;
      }
    test::tracers(1);
    TRACERS.TRCONC2(1, 1, 1) = 2.5e-6;
    RELPERM.ICPRES = 1;
    auto& O = OUTPUTCTL;
    O.NPR = 2;
    O.NXTPR = 1;
    O.MPRP(1) = 1;
    O.MPRSAT(2) = 1;
  }
};

TEST_F(S3Table, CatalogueOnceThenTheVectorsOfEachRow) {
  fixture();
  S3_WRITE_TABLE();
  OUTPUTCTL.NXTPR = 2;
  S3_WRITE_TABLE();
  const auto tab = entries("TEST.S3TAB");
  const Names catalogue = {"P",        "S1",       "S2",       "S3",      "C_C1",    "C_CO2",   "ADSTTRAC",
                           "C_1_C1",   "C_1_CO2",  "C_2_C1",   "C_2_CO2", "C_3_C1",  "C_3_CO2", "T_1_TRAC",
                           "T_2_TRAC", "T_3_TRAC", "KRW",      "KRO",     "KRG",     "VW",      "VO",
                           "VG",       "MOLD1",    "MOLD2",    "MOLD3",   "MASD1",   "MASD2",   "MASD3",
                           "CAPP_1_2", "CAPP_1_3", "CAPP_2_3", "IFT_1_2", "IFT_1_3", "IFT_2_3"};
  ASSERT_GE(tab.size(), 4u);
  EXPECT_EQ(tab[0].ints(), std::vector<int>{int(catalogue.size())});
  Names listed;
  for (const auto& s : tab[1].texts()) listed.push_back(test::trim(s));
  EXPECT_EQ(listed, catalogue);
  EXPECT_EQ(tab[1].bytes, 4 + 16 * int(catalogue.size()));
  EXPECT_EQ(test::trim(tab[2].texts()[0]), "PSI");
  EXPECT_EQ(test::trim(tab[2].texts()[1]), "");
  EXPECT_EQ(test::trim(tab[2].texts()[22]), "LB.MOL/FT3");
  EXPECT_EQ(tab[3].name, "ZVERBOSE");
  EXPECT_EQ(tab[3].bytes, 4 + 64 * int(catalogue.size()));
  EXPECT_EQ(test::trim(tab[3].texts()[4]), "OVERALL CONCENTRATION OF COMPONENT C1");
  EXPECT_EQ(test::trim(tab[3].texts()[30]), "CAPILLARY PRESSURE BETWEEN OIL AND GAS");

  // The records of each call: TIME and PV, then each written vector after its group header.
  auto vectors_of = [&](std::size_t from, std::size_t to) {
    Names v;
    for (std::size_t e = from; e < to; ++e)
      if (tab[e].name != "GRIDDATA") {
        v.push_back(test::trim(tab[e].name));
        EXPECT_EQ(tab[e - 1].name, "GRIDDATA") << tab[e].name;
      }
    return v;
  };
  std::size_t second = 6;
  while (second < tab.size() && tab[second].name != test::key("TIME")) ++second;
  const Names always = {"T_1_TRAC", "T_2_TRAC", "T_3_TRAC", "KRW",      "KRO",     "KRG",     "VW",
                        "VO",       "VG",       "MOLD1",    "MOLD2",    "MOLD3",   "MASD1",   "MASD2",
                        "MASD3",    "CAPP_1_2", "CAPP_1_3", "CAPP_2_3", "IFT_1_2", "IFT_1_3", "IFT_2_3"};
  Names first = {"P"};
  first.insert(first.end(), always.begin(), always.end());
  EXPECT_EQ(test::trim(tab[4].name), "TIME");
  EXPECT_EQ(test::trim(tab[5].name), "PV");
  EXPECT_EQ(vectors_of(6, second), first);
  Names later = {"S1", "S2", "S3"};
  later.insert(later.end(), always.begin(), always.end());
  EXPECT_EQ(vectors_of(second + 2, tab.size()), later);

  // Values: tracer 2.5e-6 in ppm is 2.5; water-oil capillary pressure as its absolute value; water-gas
  // the sum of both in the block that holds gas, 0 in the other.
  EXPECT_DOUBLE_EQ(test::entry(tab, "T_1_TRAC").reals()[0], 2.5);
  EXPECT_EQ(test::entry(tab, "CAPP_1_2").reals(), (std::vector<double>{3.0, 2.0}));
  EXPECT_EQ(test::entry(tab, "CAPP_1_3").reals(), (std::vector<double>{8.0, 0.0}));
  EXPECT_EQ(test::entry(tab, "CAPP_2_3").reals(), (std::vector<double>{5.0, 0.0}));
  EXPECT_EQ(test::entry(tab, "IFT_2_3").reals(), (std::vector<double>{31.0, 0.0}));
  // The print buffer is 0 again.
  EXPECT_EQ(BLOCKSTATE.PCAP(1, 2), 0.0);
  EXPECT_EQ(BLOCKSTATE.PCAP(2, 2), 0.0);
}

TEST_F(S3Table, NoTableTimesOrNoCapillaryPressure) {
  fixture();
  OUTPUTCTL.NPR = 0;
  S3_WRITE_TABLE();
  EXPECT_TRUE(entries("TEST.S3TAB").empty());
  EXPECT_EQ(OUTPUTCTL.IS3INIT, 1);

  restart();
  fixture();
  RELPERM.ICPRES = 0;
  S3_WRITE_TABLE();
  for (const auto& e : entries("TEST.S3TAB")) EXPECT_EQ(e.name.find("CAPP"), std::string::npos) << e.name;
  EXPECT_EQ(OUTPUTCTL.IS3INIT, 2);
}

TEST_F(S3Table, FoamVectorIsTheMobilityReductionFactor) {
  // RFACT carries the factor the gas relative permeability is divided by, not the resistance factor
  // of the table model; the two hold different values here so that the vector tells them apart.
  fixture();
  auto& F = FOAM;
  F.IFOAM = 2;
  F.RFACT(1) = 4.0;
  F.RFACT(2) = 1.0;
  F.FOAMRF(1) = 9.0;
  F.FOAMRF(2) = 0.0;
  S3_WRITE_TABLE();
  const auto tab = entries("TEST.S3TAB");
  EXPECT_EQ(test::entry(tab, "RFACT").reals(), (std::vector<double>{4.0, 1.0}));
}

struct S3History : S3Files {
  /// Two components (CO2, C1), no tracers, `nhist` records whose value of series n in record k is
  /// 100 k + the position of the table entry.
  void fixture(int nhist) {
    test::Limits L{1, 1, 6, 3, 2, 1, 1};
    L.nhsm = 3;
    test::allocate_fixture(L);
    test::grid(31, 1, 1, 6);
    COMPONENTS.NC = 2;
    test::component_name(1, "CO2");
    test::component_name(2, "C1");
    auto& W = WELLS;
    W.NW = 1;
    W.IDIR(1) = 3;
    W.LZFIRST(1) = 3;
    W.LZLAST(1) = 5;
    W.IWTYPE(1) = -1;
    alloc_completion_history();
    auto& O = OUTPUTCTL;
    O.NHIST = nhist;
    for (int k = 1; k <= 3; ++k) {
      for (int r = 1; r <= 4; ++r) O.HTIME(r, k) = 100.0 * k + r;
      for (int i = 1; i <= 2; ++i) {
        O.HCUMINJ(i, k) = 100.0 * k + 10 + i;
        O.HEFFL(i, k) = 100.0 * k + 20 + i;
      }
      for (int p = 1; p <= 3; ++p) O.HRATEPH(p, k) = 100.0 * k + 30 + p;
      for (int l = 3; l <= 5; ++l) O.HPWCL(1, l, k) = 100.0 * k + 40 + l;
      O.HPAVG(k) = 100.0 * k + 50;
    }
    open_files();
  }
};

TEST_F(S3History, CatalogueAndOneDataEntryPerRecord) {
  fixture(2);
  S3_WRITE_HISTORY();
  const auto his = entries("TEST.S3HIS");
  ASSERT_EQ(test::names_of(his), (Names{"NVEC", "ZVEC", "ZUNIT", "ZVERBOSE", "ZWELL", "DATA", "DATA"}));
  // 16 + 5 NC + three completions.
  EXPECT_EQ(his[0].ints(), std::vector<int>{29});
  Names names, wells;
  for (const auto& s : his[1].texts()) names.push_back(test::trim(s));
  for (const auto& s : his[4].texts()) wells.push_back(s);
  EXPECT_EQ(names, (Names{"TIME",    "DT",     "PV",     "DPV",    "CHCICO2", "CHCIC1", "CHCPCO2", "CHCPC1",
                          "HCRCO2",  "HCRC1",  "CWI",    "CWP",    "QWPS",    "QOPS",   "QGPS",    "CWPS",
                          "COPS",    "CGPS",   "RECO",   "GOR",    "WOR",     "PAV",    "EFCCO2",  "EFCC1",
                          "QHCICO2", "QHCIC1", "WBPF_3", "WBPF_4", "WBPF_5"}));
  EXPECT_EQ(his[2].bytes, 4 + 16 * 29);
  EXPECT_EQ(his[3].bytes, 4 + 40 * 29);
  EXPECT_EQ(his[4].bytes, 4 + 8 * 29);
  EXPECT_EQ(wells[0], std::string(8, ' '));
  EXPECT_EQ(wells[28], "WELL1   ");
  EXPECT_EQ(test::trim(his[3].texts()[26]), "FLOWING PRESSURE IN BLOCK 3");
  EXPECT_EQ(test::trim(his[2].texts()[26]), "PSI");
  // Record k is the k-th DATA entry; production rates turn positive.
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const auto v = his[4 + std::size_t(k)].reals();
    ASSERT_EQ(v.size(), 29u);
    EXPECT_EQ(v[0], 100.0 * k + 1);
    EXPECT_EQ(v[3], 100.0 * k + 4);
    EXPECT_EQ(v[5], 100.0 * k + 12);
    EXPECT_EQ(v[12], -(100.0 * k + 31));
    EXPECT_EQ(v[14], -(100.0 * k + 33));
    EXPECT_EQ(v[21], 100.0 * k + 50);
    EXPECT_EQ(v[23], 100.0 * k + 22);
    EXPECT_EQ(v[27], 100.0 * k + 44);
  }
  // A rewrite with fewer records keeps nothing of the longer file.
  const auto before = test::read_file(dir / "TEST.S3HIS").size();
  OUTPUTCTL.NHIST = 1;
  S3_WRITE_HISTORY();
  const auto after = entries("TEST.S3HIS");
  EXPECT_EQ(test::names_of(after), (Names{"NVEC", "ZVEC", "ZUNIT", "ZVERBOSE", "ZWELL", "DATA"}));
  EXPECT_EQ(test::read_file(dir / "TEST.S3HIS").size(), before - (8 + 16) - (8 + 8 * 29));
}

// A later call appends the records taken since the last one: record 1 stays as first written, even when
// its table value has changed since, and the file equals one written whole from the same records.
TEST_F(S3History, LaterCallsAppendTheNewRecords) {
  fixture(1);
  S3_WRITE_HISTORY();
  const double first_time = OUTPUTCTL.HTIME(1, 1);
  OUTPUTCTL.HTIME(1, 1) = -1.0;
  OUTPUTCTL.NHIST = 2;
  S3_WRITE_HISTORY();
  const auto appended = entries("TEST.S3HIS");
  ASSERT_EQ(test::names_of(appended), (Names{"NVEC", "ZVEC", "ZUNIT", "ZVERBOSE", "ZWELL", "DATA", "DATA"}));
  EXPECT_EQ(appended[5].reals()[0], first_time);
  EXPECT_EQ(appended[6].reals()[0], OUTPUTCTL.HTIME(1, 2));
  const std::string bytes = test::read_file(dir / "TEST.S3HIS");
  OUTPUTCTL.HTIME(1, 1) = first_time;
  OUTPUTCTL.s3his_written = 0;
  S3_WRITE_HISTORY();
  flush_all_units();
  EXPECT_EQ(test::read_file(dir / "TEST.S3HIS"), bytes);
}

// Well 12 with ten listed completions and three tracers: the labels of two digits, the completion
// range of the list, the tracer number after a blank, the name after its leading blanks.
TEST_F(S3History, NumbersInNamesAndTheCompletionList) {
  test::Limits L{1, 1, 10, 3, 1, 3, 12};
  test::allocate_fixture(L);
  test::grid(31, 1, 1, 10);
  COMPONENTS.NC = 1;
  test::component_name(1, "   C7");
  test::tracers(1);
  TRACERS.NCTR = 3;
  auto& W = WELLS;
  W.NW = 12;
  for (int j = 1; j <= 11; ++j) {
    W.IDIR(j) = 3;
    W.LZFIRST(j) = 2;
    W.LZLAST(j) = 1;
  }
  W.IDIR(12) = 4;
  W.NWCOMPL(12) = 10;
  W.LZFIRST(12) = 7;
  W.LZLAST(12) = 8;
  W.IWTYPE(12) = -2;
  alloc_completion_history();
  OUTPUTCTL.NHIST = 1;
  OUTPUTCTL.HPWCL(12, 10, 1) = 4321.0;
  open_files();
  S3_WRITE_HISTORY();
  const auto his = entries("TEST.S3HIS");
  Names names, wells;
  for (const auto& s : his[1].texts()) names.push_back(test::trim(s));
  for (const auto& s : his[4].texts()) wells.push_back(test::trim(s));
  // 16 + 5 + 2 x 3 + 9 x 1 (one producer) + 10 completions.
  ASSERT_EQ(names.size(), 46u);
  EXPECT_EQ(names[4], "CHCIC7");
  EXPECT_EQ(names[19], "EFCC7");
  EXPECT_EQ(names[20], "QHCIC7");
  EXPECT_EQ(names[21], "TI  TR");
  EXPECT_EQ(names[24], "TP  TR");
  EXPECT_EQ(names[27], "TP1_ 1");
  EXPECT_EQ(names[29], "TP1_ 3");
  EXPECT_EQ(names[30], "TP2_ 1");
  EXPECT_EQ(names[35], "TP3_ 3");
  EXPECT_EQ(wells[27], "WELL12");
  EXPECT_EQ(names[36], "WBPF_1");
  EXPECT_EQ(names[45], "WBPF_10");
  EXPECT_EQ(wells[45], "WELL12");
  EXPECT_EQ(test::trim(his[3].texts()[45]), "FLOWING PRESSURE IN BLOCK 10");
  EXPECT_EQ(test::trim(his[3].texts()[29]), "TRACER PRODUCTION IN PHASE 1   TR");
  EXPECT_EQ(his[5].reals()[45], 4321.0);
}

}  // namespace
}  // namespace mrx
