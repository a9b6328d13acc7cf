// Cell displacements, cell and nodal stresses, and the pore volume handed to the flow model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "geomech/pe_coupling.hpp"
#include "geomech/pe_fixture.hpp"

namespace mrx {
namespace {

using test::node_number;

/// Every line of a file of the run directory.
std::vector<std::string> file_lines(const char* name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  return lines;
}

struct CellState : test::DeckTest {
  const double lambda = 1.2e5, G = 8.0e4;
  /// 2 x 2 x 2 cells of differing sizes (inches), lambda and G alike.
  void lattice() {
    test::brick_lattice(2, 2, 2, {12.0, 30.0}, {20.0, 8.0}, {10.0, 25.0});
    for (int b = 1; b <= GRID.NB; ++b) test::set_material(b, {lambda, G, 0.7});
  }
  /// DISP from a displacement field of the node position (inches from the low corner).
  template <class F>
  void field(F&& u) {
    const double xs[3] = {0.0, 12.0, 42.0}, ys[3] = {0.0, 20.0, 28.0}, zs[3] = {0.0, 10.0, 35.0};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 3; ++k) {
          const std::array<double, 3> v = u(xs[i - 1], ys[j - 1], zs[k - 1]);
          for (int d = 1; d <= 3; ++d) GEOMECH.DISP(node_number(i, j, k), d) = v[d - 1];
        }
  }
};

TEST_F(CellState, NodeCountsAndCellDisplacements) {
  lattice();
  PE_NODE_ELEM_COUNT();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(GEOMECH.NELNODE(node_number(i, j, k)),
                  (i == 2 ? 2 : 1) * (j == 2 ? 2 : 1) * (k == 2 ? 2 : 1));
  // A linear field averages to its value at the cell centre; DISPUNIT 2 gives feet.
  auto u = [](double x, double y, double z) {
    return std::array<double, 3>{0.01 * x + 0.3, -0.02 * y, 0.005 * z + 0.1 * x};
  };
  field(u);
  const double cx[2] = {6.0, 27.0}, cy[2] = {10.0, 24.0}, cz[2] = {5.0, 22.5};
  for (int unit : {1, 2}) {
    GEOMECH.DISPUNIT = unit;
    PE_CELL_DISP();
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          const auto c = u(cx[i - 1], cy[j - 1], cz[k - 1]);
          for (int d = 1; d <= 3; ++d)
            EXPECT_NEAR(GEOMECH.DISPCELL(GRID.IBLK(i, j, k), d), c[d - 1] / (unit == 2 ? 12.0 : 1.0), 1e-14)
                << "unit " << unit;
        }
  }
}

TEST_F(CellState, LinearFieldsGiveHookesStressesInCellsAndNodes) {
  lattice();
  PE_NODE_ELEM_COUNT();
  const double a = 1e-4, b = -2e-4, c = 3e-4, e = 5e-5;
  struct Case {
    const char* name;
    std::array<double, 3> (*u)(double, double, double, double, double, double, double);
    double s[6];
  };
  // Tension positive; engineering shears: u_x = a x + b y, u_z = c y + e x gives e_xx a, g_xy b,
  // g_xz e, g_yz c.
  const Case cases[] = {
      {"uniform",
       [](double, double, double, double, double, double, double) {
         return std::array<double, 3>{0.2, -0.1, 0.05};
       },
       {0, 0, 0, 0, 0, 0}},
      {"u_x = a x",
       [](double x, double, double, double a, double, double, double) {
         return std::array<double, 3>{a * x, 0, 0};
       },
       {(2 * G + lambda) * a, lambda * a, lambda * a, 0, 0, 0}},
      {"mixed",
       [](double x, double y, double, double a, double b, double c, double e) {
         return std::array<double, 3>{a * x + b * y, 0.0, c * y + e * x};
       },
       {(2 * G + lambda) * a, lambda * a, lambda * a, G * b, G * e, G * c}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    field([&](double x, double y, double z) { return cs.u(x, y, z, a, b, c, e); });
    for (int pass = 0; pass < 2; ++pass) {  // a repeated call gives the same nodal stresses
      PE_CELL_STRESS();
      STRESS_3D();
      for (int n = 1; n <= GRID.NB; ++n)
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(GEOMECH.STRCELL(n, k + 1), cs.s[k], 1e-9) << n << " " << k;
      for (int n = 1; n <= 27; ++n)
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(GEOMECH.STRNODE(n, k + 1), cs.s[k], 1e-9) << n << " " << k;
    }
  }
  // A cell without stiffness adds nothing but counts: the centre node averages it in as zero.
  GEOMECH.EMODUL(GRID.IBLK(2, 2, 2)) = 0.0;
  field([&](double x, double, double) { return std::array<double, 3>{a * x, 0, 0}; });
  STRESS_3D();
  EXPECT_NEAR(GEOMECH.STRNODE(node_number(2, 2, 2), 1), 7.0 / 8.0 * (2 * G + lambda) * a, 1e-9);
  EXPECT_EQ(GEOMECH.STRNODE(node_number(3, 3, 3), 1), 0.0);
}

TEST_F(CellState, NodeWithoutCellStopsTheNodalStresses) {
  lattice();
  try {
    STRESS_3D();  // no element counts formed
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& s) {
    EXPECT_EQ(s.exit_code, 113);
    EXPECT_EQ(s.message, "ERROR IN STRESS_3D");
  }
  close_all_units();
  EXPECT_EQ(file_lines("fort.113"), std::vector<std::string>{" ERROR IN STRESS_3D"});
}

struct PoreVolume : CellState {
  /// The lattice with its coupling vectors, a reference state and the flow model's arrays.
  void state() {
    lattice();
    PE_STIFFNESS();
    auto& M = GEOMECH;
    auto& Gr = GRID;
    auto& B = BLOCKSTATE;
    M.VSCALE = 1.0;
    Gr.POR.allocate(Gr.NB), Gr.VB.allocate(Gr.NB);
    B.PRES.allocate(Gr.NB), B.PV.allocate(Gr.NB), B.PORP.allocate(Gr.NB);
    for (int n = 1; n <= Gr.NB; ++n) {
      Gr.VB(n) = Gr.DXB(n) * Gr.DYB(n) * Gr.DZB(n);
      Gr.POR(n) = 0.2;
      M.PORREF(n) = 0.21;
      M.PREF(n) = 3000.0;
      B.PRES(n) = 3000.0;
      M.EBIOTM(n) = 1e-6 * Gr.VB(n);
      B.PV(n) = -1.0, B.PORP(n) = -1.0;  // the flow model's values, to be replaced
    }
  }
  /// Volume of cell n in cubic inches.
  static double vol_in3(int n) { return GRID.VB(n) * 1728.0; }
};

TEST_F(PoreVolume, UnchangedStateGivesTheReferencePoreVolume) {
  state();
  // Any initial displacement, and the same displacement now.
  field([](double x, double y, double z) {
    return std::array<double, 3>{1e-3 * x * y / 40, 2e-3 * z, -1e-3 * x};
  });
  std::copy(GEOMECH.DISP.begin(), GEOMECH.DISP.end(), GEOMECH.DISP0.begin());
  PE_INIT_VOLSTRAIN();
  PEPORE_VOL();
  PE_FLOW_PV();
  for (int n = 1; n <= GRID.NB; ++n) {
    const double v0 = 0.21 * GRID.VB(n);
    EXPECT_NEAR(GEOMECH.PVGEO(n), v0, 1e-14 * v0);
    EXPECT_EQ(BLOCKSTATE.PV(n), GEOMECH.PVGEO(n));
    EXPECT_EQ(BLOCKSTATE.PORP(n), GEOMECH.PVGEO(n) / GRID.VB(n));
  }
  // No floor was reached: nothing written on the warning unit.
  close_all_units();
  EXPECT_TRUE(file_lines("fort.507").empty());
}

TEST_F(PoreVolume, StrainAndPressureTerms) {
  state();
  // u_x = a x from a zero initial displacement: the Biot-weighted volume change alpha a V (in3).
  const double a = 2e-3, dp = -150.0;
  field([&](double x, double, double) { return std::array<double, 3>{a * x, 0, 0}; });
  PE_INIT_VOLSTRAIN();  // DISP0 zero
  for (int n = 1; n <= GRID.NB; ++n) BLOCKSTATE.PRES(n) = 3000.0 + dp;
  PEPORE_VOL();
  for (int n = 1; n <= GRID.NB; ++n) {
    const double expect = 0.21 * GRID.VB(n) + 0.7 * a * vol_in3(n) / 1728.0 + dp * 1e-6 * GRID.VB(n);
    EXPECT_NEAR(GEOMECH.PVGEO(n), expect, 1e-13 * expect) << n;
  }
}

TEST_F(PoreVolume, FloorInactiveCellsAndZeroBulkVolume) {
  state();
  auto& M = GEOMECH;
  PE_INIT_VOLSTRAIN();
  const int exact = GRID.IBLK(1, 1, 1), crushed = GRID.IBLK(2, 1, 1), inactive = GRID.IBLK(1, 2, 1);
  M.PORREF(exact) = 0.2 * 0.001;  // exactly at the floor POR 0.001 VB
  M.PORREF(crushed) = -0.5;       // strong compaction: negative
  GRID.POR(inactive) = 0.0;
  PEPORE_VOL();
  PE_FLOW_PV();
  EXPECT_EQ(M.PVGEO(exact), 0.2 * 0.001 * GRID.VB(exact));
  EXPECT_EQ(M.PVGEO(crushed), 0.2 * 0.001 * GRID.VB(crushed));
  EXPECT_NEAR(BLOCKSTATE.PORP(crushed), 0.2 * 0.001, 1e-18);
  EXPECT_EQ(M.PVGEO(inactive), 0.0);
  EXPECT_EQ(BLOCKSTATE.PV(inactive), -1.0);
  EXPECT_EQ(BLOCKSTATE.PORP(inactive), -1.0);
  close_all_units();
  const std::vector<std::string> lines = file_lines("fort.507");
  ASSERT_EQ(lines.size(), 10u) << "five records per floored cell";
  EXPECT_NE(lines[0].find("in PEPORE_VOL,element,I,J,K="), std::string::npos);
  EXPECT_NE(lines[0].find("SMALL PORE VOL!!!"), std::string::npos);
  EXPECT_NE(lines[1].find("VOL1 ="), std::string::npos);
  EXPECT_NE(lines[4].find("EPOR0*VB ="), std::string::npos);
  EXPECT_NE(lines[5].find("SMALL PORE VOL!!!"), std::string::npos);

  // A positive pore volume on a cell without bulk volume stops the run.
  restart();
  state();
  PE_INIT_VOLSTRAIN();
  PEPORE_VOL();
  GRID.VB(exact) = 0.0;
  try {
    PE_FLOW_PV();
    ADD_FAILURE() << "no stop";
  } catch (const RunStopped& s) {
    EXPECT_EQ(s.exit_code, 13);
    EXPECT_EQ(s.message, "in PE_FLOW_PV, VB() <= 0.D0!");
  }
  EXPECT_EQ(BLOCKSTATE.PV(exact), GEOMECH.PVGEO(exact));
  close_all_units();
  EXPECT_EQ(file_lines("fort.507"), std::vector<std::string>{" in PE_FLOW_PV, VB() <= 0.D0!"});
}

TEST_F(CellState, InitialDisplacementMeansInBothUnits) {
  lattice();
  // The initial displacement a linear field, the current one another: only DISP0 is averaged.
  auto u0 = [](double x, double y, double z) {
    return std::array<double, 3>{-0.004 * y + 0.2, 0.003 * x, 0.01 * z - 0.5};
  };
  field(u0);
  std::copy(GEOMECH.DISP.begin(), GEOMECH.DISP.end(), GEOMECH.DISP0.begin());
  field([](double, double, double) { return std::array<double, 3>{7.0, 7.0, 7.0}; });
  const double cx[2] = {6.0, 27.0}, cy[2] = {10.0, 24.0}, cz[2] = {5.0, 22.5};
  for (int unit : {1, 2}) {
    GEOMECH.DISPUNIT = unit;
    PE_CELL_DISP0();
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          // The mean of a linear field over a brick's corners is its value at the centre; feet for 2.
          const auto c = u0(cx[i - 1], cy[j - 1], cz[k - 1]);
          for (int d = 1; d <= 3; ++d)
            EXPECT_NEAR(GEOMECH.DISPCELL(GRID.IBLK(i, j, k), d), c[d - 1] / (unit == 2 ? 12.0 : 1.0), 1e-14)
                << "unit " << unit;
        }
  }
}

TEST_F(PoreVolume, FluidDensitiesFollowTheGeomechanicalPoreVolume) {
  state();
  auto& B = BLOCKSTATE;
  auto& M = GEOMECH;
  const int NP = 3, NB = GRID.NB;
  COMPONENTS.NP = NP;
  B.DENM.allocate(NB, NP), B.DENMAS.allocate(NB, NP);
  for (int n = 1; n <= NB; ++n) {
    B.PV(n) = 100.0 + n;
    M.PVGEO(n) = 110.0 + 2.0 * n;
    for (int l = 1; l <= NP; ++l) B.DENM(n, l) = 0.5 + 0.1 * n + l, B.DENMAS(n, l) = 10.0 * l + n;
  }
  const int none = GRID.IBLK(1, 2, 1), negative = GRID.IBLK(2, 2, 2);
  M.PVGEO(none) = 0.0;
  M.PVGEO(negative) = -3.0;
  PE_FLUID_MASS();
  for (int n = 1; n <= NB; ++n)
    for (int l = 1; l <= NP; ++l) {
      const double denm = 0.5 + 0.1 * n + l, denmas = 10.0 * l + n;
      if (n == none || n == negative) {
        // No geomechanical pore volume: the densities are left alone.
        EXPECT_EQ(B.DENM(n, l), denm);
        EXPECT_EQ(B.DENMAS(n, l), denmas);
        continue;
      }
      // PV x density is kept: (100 + n) d = (110 + 2n) d'.
      EXPECT_NEAR(B.DENM(n, l), denm * (100.0 + n) / (110.0 + 2.0 * n), 1e-14 * denm) << n;
      EXPECT_NEAR(B.DENMAS(n, l), denmas * (100.0 + n) / (110.0 + 2.0 * n), 1e-14 * denmas) << n;
      EXPECT_NEAR(M.PVGEO(n) * B.DENM(n, l), B.PV(n) * denm, 1e-12);
    }
}

}  // namespace
}  // namespace mrx
