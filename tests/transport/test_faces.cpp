// The face stage before the solve: potential differences, upstream table, first-order face values,
// mobilities, flux coefficients and phase fluxes, against a reference that finds every face from the
// cell indices of its blocks.
#include <string>

#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

constexpr double STALE = -7.0;  // contents the routines must leave where they keep earlier values
constexpr double GARBAGE = 99.0;

struct Faces : test::TransportTest {
  /// Every face array filled with a value the routines must overwrite or keep.
  static void poison() {
    auto& B = BLOCKSTATE;
    for (auto* a :
         {&B.DPHIX, &B.DPHIY, &B.DPHIZ, &B.FACEVX, &B.FACEVY, &B.FACEVZ, &B.TFACEX, &B.TFACEY, &B.TFACEZ})
      a->fill(GARBAGE);
    for (auto* a : {&B.PVEL1, &B.PVEL2, &B.PVEL3}) a->fill(STALE);
    for (auto* a : {&B.XUPX, &B.XUPY, &B.XUPZ}) a->fill(STALE);
    B.IUPW.fill(99);
    B.face_at_rest.fill(99);
  }
};

/// The arrays of direction d (1 y, 2 z, 3 x) as the face convention names them.
struct Dir {
  const char* name;
  int blocks;
  const Array<double, 2>&dpot, &dphi, &facev, &tface, &pvel;
  const Array<double, 3>& xup;
  const Array<double, 1>& t;
};
Dir direction(int d) {
  const auto& B = BLOCKSTATE;
  const auto& G = GRID;
  if (d == 1) return {"y", G.NY, B.DPOTY, B.DPHIY, B.FACEVY, B.TFACEY, B.PVEL2, B.XUPY, G.TY};
  if (d == 2) return {"z", G.NZ, B.DPOTZ, B.DPHIZ, B.FACEVZ, B.TFACEZ, B.PVEL1, B.XUPZ, G.TZ};
  return {"x", G.NX, B.DPOTX, B.DPHIX, B.FACEVX, B.TFACEX, B.PVEL3, B.XUPX, G.TX};
}

TEST_F(Faces, EveryFaceAgainstTheCellReference) {
  struct Case {
    const char* name;
    int nx, ny, nz, NP;
  };
  const Case CASES[] = {
      {"1-D along y", 1, 5, 1, 3},     {"1-D along x", 4, 1, 1, 3}, {"3-D", 3, 2, 2, 3},
      {"NX = 1", 1, 3, 2, 3},          {"one block", 1, 1, 1, 3},   {"3-D, NP = 1", 2, 2, 2, 1},
      {"3-D, four phases", 2, 3, 2, 4}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(c.nx, c.ny, c.nz, c.NP);
    fill_state();
    poison();
    // A tie on one face and an upstream viscosity of exactly EPS10 somewhere in every grid that has a
    // second block.
    auto& B = BLOCKSTATE;
    if (GRID.NB >= 2) {
      B.PRES(2) = B.PRES(1);
      B.DPOTY(1, 1) = B.DPOTZ(1, 1) = B.DPOTX(1, 1) = 0.0;
      B.VISCPH(2, 1) = CONSTANTS.EPS10;
    }
    face_stage();

    const int NB = GRID.NB, NP = c.NP, NC = COMPONENTS.NC;
    const double EPS10 = CONSTANTS.EPS10;
    const int strides[4] = {0, 1, GRID.NY, GRID.NY * GRID.NZ};
    for (int d = 1; d <= 3; ++d) {
      const Dir f = direction(d);
      SCOPED_TRACE(f.name);
      for (int n = 1; n <= NB; ++n) {
        const int m = f.blocks >= 2 ? test::plus_neighbour(n, d) : 0;
        const bool in_bound = f.blocks >= 2 && n <= NB - strides[d];
        for (int p = 1; p <= NP; ++p) {
          SCOPED_TRACE("block " + std::to_string(n) + " phase " + std::to_string(p));
          if (m == 0) {
            EXPECT_EQ(f.dphi(n, p), 0.0);
            EXPECT_EQ(B.IUPW(n, p, d), 0);
            EXPECT_EQ(B.face_at_rest(n, p, d), 0);
            EXPECT_EQ(f.facev(n, p), 0.0);
            EXPECT_EQ(f.tface(n, p), 0.0);
            EXPECT_EQ(f.pvel(n, p), in_bound ? 0.0 : STALE);
            for (int k = 1; k <= SIZES.NCM1; ++k) EXPECT_EQ(f.xup(n, p, k), STALE);
            continue;
          }
          const double dphi = (B.PRES(m) - B.PRES(n)) + f.dpot(n, p);
          const int u = dphi < 0.0 ? n : m;
          const double mu = B.VISCPH(u, p);
          const double mob = mu > EPS10 ? B.RELPRM(u, p) / mu : B.RELPRM(u, p);
          EXPECT_EQ(f.dphi(n, p), dphi);
          EXPECT_EQ(B.IUPW(n, p, d), u);
          EXPECT_EQ(B.face_at_rest(n, p, d), dphi == 0.0 ? 1 : 0);
          EXPECT_EQ(f.facev(n, p), mob);
          EXPECT_EQ(f.tface(n, p), f.t(n) * mob * B.DENM(u, p));
          EXPECT_EQ(f.pvel(n, p), -mob * dphi);
          // Hydrocarbon phases take the upstream composition; the aqueous phase and water keep theirs.
          for (int k = 1; k <= SIZES.NCM1; ++k)
            EXPECT_EQ(f.xup(n, p, k), p >= 2 && k <= NC ? B.XPH(u, p, k) : STALE) << "component " << k;
        }
      }
    }
  }
}

// The named cases on two blocks along y, by hand: block 1 at 3000 psia, block 2 at the pressure given.
TEST_F(Faces, TieViscosityAtEps10AndAnAbsentUpstreamPhase) {
  struct Case {
    const char* name;
    double p2, dpot;  // pressure of block 2, DPOTY(1, phase 2)
    double visc2;     // viscosity of the oleic phase in block 2
    double kr1, kr2;  // oleic relative permeability in blocks 1 and 2
    int up;
    double facev, tface, pvel;
  };
  // TY = 4, DENM(oleic) 0.5 in block 1 and 0.2 in block 2, viscosity 2 cp in block 1.
  const Case CASES[] = {
      {"tie: the plus neighbour is upstream", 3010.0, -10.0, 4.0, 0.3, 0.6, 2, 0.15, 0.12, 0.0},
      {"viscosity exactly EPS10: undivided", 3005.0, 0.0, 1e-10, 0.3, 0.6, 2, 0.6, 0.48, -3.0},
      {"viscosity just above EPS10: divided", 3005.0, 0.0, 2e-10, 0.3, 0.6, 2, 3e9, 2.4e9, -1.5e10},
      {"upstream block lacks the phase: its stored kr and density", 2990.0, 0.0, 4.0, 0.3, 0.6, 1, 0.15, 0.3,
       1.5},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    grid(1, 2, 1, 2, 1);
    auto& B = BLOCKSTATE;
    GRID.TY(1) = 4.0;
    B.PRES(1) = 3000.0;
    B.PRES(2) = c.p2;
    B.DPOTY(1, 2) = c.dpot;
    B.VISCPH(1, 2) = 2.0;
    B.VISCPH(2, 2) = c.visc2;
    B.RELPRM(1, 2) = c.kr1;
    B.RELPRM(2, 2) = c.kr2;
    B.DENM(1, 2) = 0.5;
    B.DENM(2, 2) = 0.2;
    B.XPH(1, 2, 1) = 0.25;
    B.XPH(2, 2, 1) = 0.75;
    B.SAT(2, 2) = 0.5;  // the oleic phase is present in block 2 only
    face_stage();
    EXPECT_EQ(B.IUPW(1, 2, 1), c.up);
    EXPECT_DOUBLE_EQ(B.FACEVY(1, 2), c.facev);
    EXPECT_DOUBLE_EQ(B.TFACEY(1, 2), c.tface);
    EXPECT_DOUBLE_EQ(B.PVEL2(1, 2), c.pvel);
    EXPECT_EQ(B.XUPY(1, 2, 1), c.up == 1 ? 0.25 : 0.75);
  }
}

// A one-block direction: its flux coefficients are cleared, its phase fluxes left as they were.
TEST_F(Faces, SingleBlockDirectionsAreNotTouched) {
  grid(1, 3, 1);
  fill_state();
  poison();
  face_stage();
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= 3; ++n) {
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(B.TFACEX(n, p), 0.0);
      EXPECT_EQ(B.TFACEZ(n, p), 0.0);
      EXPECT_EQ(B.PVEL3(n, p), STALE);
      EXPECT_EQ(B.PVEL1(n, p), STALE);
      EXPECT_EQ(B.XUPX(n, p, 1), STALE);
    }
  }
  EXPECT_NE(B.PVEL2(1, 2), STALE);
}

}  // namespace
}  // namespace mrx
