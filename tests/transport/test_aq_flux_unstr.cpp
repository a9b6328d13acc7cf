// AQ_FLUX_UNSTR on a small element mesh: a triangle and a quadrilateral that share an edge, and a
// vertex in no element. The connection tables are built here from the element list as the
// control-volume set-up builds them; the water gathered per vertex is checked against the element
// balance scattered element by element, and the well split against the worked figures.
#include <cmath>
#include <string>
#include <vector>

#include "transport/transport.hpp"
#include "transport/transport_fixture.hpp"

namespace mrx {
namespace {

constexpr int NOV = 6, NOE = 2, MAXNBR = 6;
// Element 1 is the triangle (1, 2, 3), element 2 the quadrilateral (2, 5, 4, 3); vertex 6 is alone.
const std::vector<std::vector<int>> ELEMENTS = {{1, 2, 3}, {2, 5, 4, 3}};

struct AqFluxUnstr : test::TransportTest {
  void SetUp() override {
    grid(NOV, 1, 1, 3, 2, 4);
    auto& U = UGRID;
    U.NOV = NOV;
    U.NOE = NOE;
    U.NNBRV.allocate(NOV);
    U.NBRV.allocate(NOV, MAXNBR);
    U.IDIAGPOS.allocate(NOV);
    U.NELCON.allocate(NOV, MAXNBR);
    U.IELCON.allocate(NOV, MAXNBR, MAXNBR);
    U.ISCVCON.allocate(NOV, MAXNBR, MAXNBR);
    U.IPELEM.allocate(NOV, MAXNBR, MAXNBR);
    U.NVE.allocate(4, NOE);
    U.ELCOEFW.allocate(4, 4, NOE);
    for (int e = 1; e <= NOE; ++e)
      for (int a = 1; a <= int(ELEMENTS[e - 1].size()); ++a) U.NVE(a, e) = ELEMENTS[e - 1][a - 1];
    build_connections();
  }

  /// The connection lists, element by element in input order (the sort into ascending vertex order
  /// changes no sum and is left out).
  static void build_connections() {
    auto& U = UGRID;
    U.NELCON.fill(1);
    for (int e = 1; e <= NOE; ++e) {
      const int n = int(ELEMENTS[e - 1].size());
      for (int a = 1; a <= n; ++a) {
        const int v = U.NVE(a, e);
        for (int b = 1; b <= n; ++b) {
          const int w = U.NVE(b, e);
          int k = 1;
          while (U.NBRV(v, k) != w && U.NBRV(v, k) != 0) ++k;
          if (U.NBRV(v, k) == 0) {
            U.NBRV(v, k) = w;
            ++U.NNBRV(v);
          }
          const int m = U.NELCON(v, k)++;
          U.IELCON(v, k, m) = e;
          U.ISCVCON(v, k, m) = b;
        }
      }
    }
    for (int v = 1; v <= NOV; ++v) {
      for (int k = 1; k <= U.NNBRV(v); ++k)
        if (U.NBRV(v, k) == v) U.IDIAGPOS(v) = k;
      const int d = U.IDIAGPOS(v);
      for (int k = 1; k <= U.NNBRV(v); ++k)
        for (int m = 1; m < U.NELCON(v, k); ++m)
          for (int s = 1; s < U.NELCON(v, d); ++s)
            if (U.IELCON(v, d, s) == U.IELCON(v, k, m)) {
              U.IPELEM(v, k, m) = s;
              break;
            }
    }
  }

  /// Coefficients that differ in every slot, each column summing to zero over the receiving vertices
  /// (what leaves one sub-control volume enters another); aqueous potentials that differ by vertex.
  static void fill_coefficients() {
    auto& U = UGRID;
    auto& B = BLOCKSTATE;
    for (int e = 1; e <= NOE; ++e) {
      const int n = int(ELEMENTS[e - 1].size());
      for (int a = 1; a <= n; ++a) {
        double sum = 0.0;
        for (int b = 1; b < n; ++b) {
          U.ELCOEFW(b, a, e) = 0.3 * b - 0.7 * a + 0.11 * e * b * a;
          sum += U.ELCOEFW(b, a, e);
        }
        U.ELCOEFW(n, a, e) = -sum;
      }
    }
    for (int v = 1; v <= NOV; ++v) {
      B.PRES(v) = 2000.0 + 37.0 * v * v;
      B.PCAP(v, 1) = -3.0 * v;
      B.PCAP(v, 2) = 500.0;  // another phase's capillary pressure must not enter
    }
  }
};

TEST_F(AqFluxUnstr, WaterGatheredPerVertexEqualsTheElementBalanceAndMovesNoDissolvedComponent) {
  fill_coefficients();
  auto& A = AQUEOUS;
  const auto& U = UGRID;
  WELLS.NW = 0;
  DISPERSION.MDISP = 1;
  A.AQDISP.fill(5.0);  // no dispersive term on this grid
  A.DTNKW.fill(99.0);  // an earlier balance is replaced
  AQ_FLUX_UNSTR();

  // The element balance, scattered element by element into the receiving vertices.
  std::vector<double> expected(NOV + 1, 0.0);
  for (int e = 1; e <= NOE; ++e) {
    const int n = int(ELEMENTS[e - 1].size());
    for (int a = 1; a <= n; ++a) {
      const int s = U.NVE(a, e);
      const double psi = BLOCKSTATE.PRES(s) + BLOCKSTATE.PCAP(s, 1);
      for (int b = 1; b <= n; ++b) expected[U.NVE(b, e)] += U.ELCOEFW(b, a, e) * psi;
    }
  }
  double total = 0.0, scale = 0.0;
  for (int v = 1; v <= NOV; ++v) {
    EXPECT_NEAR(A.DTNKW(v, 3), expected[v], 1e-9 * std::abs(expected[v]) + 1e-12) << "vertex " << v;
    EXPECT_EQ(A.DTNKW(v, 1), 0.0) << "vertex " << v;
    EXPECT_EQ(A.DTNKW(v, 2), 0.0) << "vertex " << v;
    total += A.DTNKW(v, 3);
    scale += std::abs(A.DTNKW(v, 3));
  }
  EXPECT_GT(scale, 1.0);
  EXPECT_NEAR(total, 0.0, 1e-12 * scale);  // water is conserved between the vertices
  EXPECT_EQ(A.DTNKW(6, 3), 0.0);         // the vertex in no element receives nothing
}

TEST_F(AqFluxUnstr, WellSplitByTheWellTotal) {
  // No flow. Well 1 produces 100 of aqueous phase at vertex 1 (XWAQ 0.9, dissolved 0.1 and 0);
  // well 2 injects 50 at vertex 2, whose aqueous phase holds dissolved components; well 3 has a total
  // water rate of 0 and a completion rate of 7 at vertex 6; well 4 produces 20 at vertex 5 where
  // XWAQ = 1 and nothing is dissolved.
  auto& A = AQUEOUS;
  auto& W = WELLS;
  auto& B = BLOCKSTATE;
  const double xwaq[NOV + 1] = {0, 0.9, 0.7, 0.8, 0.8, 1.0, 0.6};
  const double x1[NOV + 1] = {0, 0.1, 0.2, 0.1, 0.1, 0.0, 0.3}, x2[NOV + 1] = {0, 0.0, 0.1, 0.1, 0.1, 0.0, 0.1};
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
  const double dtnkw[NOV + 1][3] = {{}, {-10.0, 0.0, -90.0}, {0.0, 0.0, 50.0}, {}, {}, {0.0, 0.0, -20.0}, {0.0, 0.0, 7.0}};
  const double qwaq[5][3] = {{}, {-13.0, -2.0, -90.0}, {-6.0, -4.0, 0.0}, {-9.0, -6.0, 0.0}, {-12.0, -8.0, -20.0}};
  for (int v = 1; v <= NOV; ++v)
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(A.DTNKW(v, k), dtnkw[v][k - 1], 1e-12) << "vertex " << v << " " << k;
  for (int w = 1; w <= 4; ++w)
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(A.QWAQ(w, k), qwaq[w][k - 1], 1e-12) << "well " << w << " " << k;
}

}  // namespace
}  // namespace mrx
