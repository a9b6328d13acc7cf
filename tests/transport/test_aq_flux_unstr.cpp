// AQ_FLUX_UNSTR: the aqueous phase of a strip of quadrilaterals in uniform flow carries the
// composition of the vertex upstream of each interface (also where the weights were set at rest),
// against the Darcy rate across the strip in closed form; and the well split by the well total
// against the worked figures.
#include <cmath>
#include <string>
#include <vector>

#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"
#include "transport/ug20_strip.hpp"

namespace mrx {
namespace {

// ---- interblock terms ----

struct AqFluxStrip : test::Ug20Strip {};

TEST_F(AqFluxStrip, DissolvedComponentsMoveWithTheAqueousPhaseFromTheUpstreamVertex) {
  start();
  auto& B = BLOCKSTATE;
  auto& A = AQUEOUS;
  struct Case {
    const char* name;
    double x1[NX + 1], x2[NX + 1];  // dissolved fractions of each vertex column
  };
  const Case CASES[] = {
      {"uniform composition: the rates in proportion",
       {0.01, 0.01, 0.01, 0.01, 0.01},
       {0.002, 0.002, 0.002, 0.002, 0.002}},
      // The first component, in the first two columns, enters the third at the second's fraction;
      // the second, dissolved in the middle columns, leaves the second column and reaches the last.
      // Downstream fractions would have moved neither.
      {"a step: each front moves one column", {0.01, 0.01, 0.0, 0.0, 0.0}, {0.0, 0.003, 0.003, 0.003, 0.0}},
  };
  // The upstream weights set in the flow itself, or in a reservoir at rest (every interface a tie,
  // its second vertex named, the downstream one on half of them) before the flow starts.
  for (bool at_rest : {false, true})
    for (const Case& c : CASES) {
      SCOPED_TRACE(std::string(c.name) + (at_rest ? ", weights set at rest" : ""));
      only_phase(1);
      for (int v = 1; v <= m.nov(); ++v) {
        const int col = column_of(v);
        B.XPH(v, 1, 1) = c.x1[col], B.XPH(v, 1, 2) = c.x2[col];
        A.XWAQ(v) = 1.0 - c.x1[col] - c.x2[col];
      }
      pressures(!at_rest);
      UPSTREAM_G20();
      UG20_ELEM_MOBILITY();
      UG20_ELEM_COEF();
      pressures(true);
      A.DTNKW.fill(99.0);  // an earlier balance is replaced
      AQ_FLUX_UNSTR();
      const auto& U = UGRID;
      for (int v = 1; v <= m.nov(); ++v) {
        SCOPED_TRACE("vertex " + std::to_string(v));
        const int col = column_of(v);
        const double r1 = upwind_rate(col, [&](int j) { return c.x1[j]; });
        const double r2 = upwind_rate(col, [&](int j) { return c.x2[j]; });
        const double water = upwind_rate(col, [&](int j) { return 1.0 - c.x1[j] - c.x2[j]; });
        EXPECT_NEAR(A.DTNKW(v, 1), r1 * Q() / 2, 1e-9 * Q());
        EXPECT_NEAR(A.DTNKW(v, 2), r2 * Q() / 2, 1e-9 * Q());
        EXPECT_NEAR(A.DTNKW(v, 3), water * Q() / 2, 1e-9 * Q());
        // Set in the flow, water and dissolved components together make the element balance of
        // the aqueous phase that the pressure equation solves.
        if (!at_rest) {
          double balance = 0.0;
          for (int e = 1; e <= U.NOE; ++e)
            for (int b = 1; b <= 4; ++b)
              if (U.NVE(b, e) == v)
                for (int a = 1; a <= 4; ++a) balance += U.ELCOEFW(b, a, e) * B.PRES(U.NVE(a, e));
          EXPECT_NEAR(A.DTNKW(v, 1) + A.DTNKW(v, 2) + A.DTNKW(v, 3), balance, 1e-9 * Q());
        }
      }
    }
}

// ---- wells ----

constexpr int NOV = 6, NOE = 2;
// Element 1 is the triangle (1, 2, 3), element 2 the quadrilateral (2, 5, 4, 3); vertex 6 is alone.
const std::vector<std::vector<int>> ELEMENTS = {{1, 2, 3}, {2, 5, 4, 3}};

struct AqFluxUnstr : test::TransportTest {
  void SetUp() override {
    grid(NOV, 1, 1, 3, 2, 4);
    auto& U = UGRID;
    U.NOV = NOV;
    U.NOE = NOE;
    U.NVE.allocate(4, NOE);
    U.NVEN.allocate(NOE);
    U.G1.allocate(4, 4, NOE);
    U.IUPEL.allocate(4, 4, 3, NOE);
    U.interface_at_rest.allocate(4, 3, NOE);
    U.UPMOBEL.allocate(4, 3, 3, NOE);
    for (int e = 1; e <= NOE; ++e) {
      U.NVEN(e) = int(ELEMENTS[e - 1].size());
      for (int a = 1; a <= U.NVEN(e); ++a) U.NVE(a, e) = ELEMENTS[e - 1][a - 1];
    }
  }
};

TEST_F(AqFluxUnstr, WellSplitByTheWellTotal) {
  // No flow. Well 1 produces 100 of aqueous phase at vertex 1 (XWAQ 0.9, dissolved 0.1 and 0);
  // well 2 injects 50 at vertex 2, whose aqueous phase holds dissolved components; well 3 has a total
  // water rate of 0 and a completion rate of 7 at vertex 6; well 4 produces 20 at vertex 5 where
  // XWAQ = 1 and nothing is dissolved.
  auto& A = AQUEOUS;
  auto& W = WELLS;
  auto& B = BLOCKSTATE;
  const double xwaq[NOV + 1] = {0, 0.9, 0.7, 0.8, 0.8, 1.0, 0.6};
  const double x1[NOV + 1] = {0, 0.1, 0.2, 0.1, 0.1, 0.0, 0.3},
                        x2[NOV + 1] = {0, 0.0, 0.1, 0.1, 0.1, 0.0, 0.1};
  for (int v = 1; v <= NOV; ++v) {
    A.XWAQ(v) = xwaq[v];
    B.XPH(v, 1, 1) = x1[v];
    B.XPH(v, 1, 2) = x2[v];
  }
  W.NW = 4;
  const int block[5] = {0, 1, 2, 6, 5};
  const double rate[5] = {0, -100.0, 50.0, 7.0, -20.0}, total[5] = {0, -100.0, 50.0, 0.0, -20.0};
  for (int w = 1; w <= 4; ++w) {
    W.IWCBLK(1, w) = block[w];
    W.WCOMPF(w, 1, 3) = rate[w];
    W.QWCOMP(w, 1) = -3.0 * w;
    W.QWCOMP(w, 2) = -2.0 * w;
    W.QWCOMP(w, 3) = total[w];
  }
  A.DTNKW.fill(99.0);
  AQ_FLUX_UNSTR();
  const double dtnkw[NOV + 1][3] = {{}, {-10.0, 0.0, -90.0}, {0.0, 0.0, 50.0}, {},
                                    {}, {0.0, 0.0, -20.0},   {0.0, 0.0, 7.0}};
  const double qwaq[5][3] = {
      {}, {-13.0, -2.0, -90.0}, {-6.0, -4.0, 0.0}, {-9.0, -6.0, 0.0}, {-12.0, -8.0, -20.0}};
  for (int v = 1; v <= NOV; ++v)
    for (int k = 1; k <= 3; ++k)
      EXPECT_NEAR(A.DTNKW(v, k), dtnkw[v][k - 1], 1e-12) << "vertex " << v << " " << k;
  for (int w = 1; w <= 4; ++w)
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(A.QWAQ(w, k), qwaq[w][k - 1], 1e-12) << "well " << w << " " << k;
}

}  // namespace
}  // namespace mrx
