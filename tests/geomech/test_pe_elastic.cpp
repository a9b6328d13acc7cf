// Elastic constants of the brick cells and the pore compressibility handed to the flow model.
#include <gtest/gtest.h>

#include "data/groups.hpp"
#include "geomech/geomech.hpp"
#include "geomech/poroe_arrays.hpp"
#include "geomech/poroe_fixture.hpp"

namespace mrx {
namespace {

/// One cell of the table: deck values in, constants expected out (lambda, G, 1/M, CF).
struct Cell {
  const char* name;
  double E, nu, alpha, inv_m, rho, porp, por;
  double lambda, G, alpha_out, inv_m_out, cf;
};

struct ElasticConst : test::DeckTest {
  /// A 1 x NB x 1 column of the given cells, every boundary of displacement type unless changed.
  void cells(const std::vector<Cell>& c, int mbiotm) {
    const int nb = int(c.size());
    test::poroe_grid(1, nb, 1);
    auto& G = GRID;
    G.POR.allocate(nb), G.CF.allocate(nb);
    BLOCKSTATE.PORP.allocate(nb);
    alloc_poroe_arrays();
    auto& M = GEOMECH;
    M.ITYPE_BOUNDARY.allocate(6, 3);
    M.ITYPE_BOUNDARY.fill(1);
    M.MBIOTM = mbiotm;
    for (int n = 1; n <= nb; ++n) {
      const Cell& x = c[n - 1];
      M.EMODUL(n) = x.E, M.EPOISS(n) = x.nu, M.EBIOTA(n) = x.alpha, M.EBIOTM(n) = x.inv_m;
      M.EROCKD(n) = x.rho;
      BLOCKSTATE.PORP(n) = x.porp;
      G.POR(n) = x.por;
    }
  }
};

TEST_F(ElasticConst, LameConstantsDensityAndUniaxialCompressibility) {
  const double E = 1.0e6;
  // lambda = nu E / ((1 - 2 nu)(1 + nu)), G = E / (2 (1 + nu)); nu of 0.5 or more gives lambda 1e15.
  // Uniaxial CF = (1/M + alpha^2 / (lambda + 2G)) / POR.
  const double l3 = 0.3 * E / (0.4 * 1.3), g3 = E / 2.6;
  const double l2 = 0.2 * E / (0.6 * 1.2), g2 = E / 2.4;
  const std::vector<Cell> table = {
      {"nu 0.3", E, 0.3, 0.8, 2e-7, 2.65, 0.2, 0.2, l3, g3, 0.8, 2e-7, (2e-7 + 0.64 / (l3 + 2 * g3)) / 0.2},
      {"nu 0.5", E, 0.5, 0.8, 2e-7, 2.65, 0.2, 0.25, 1e15, E / 3.0, 0.8, 2e-7,
       (2e-7 + 0.64 / (1e15 + 2 * E / 3.0)) / 0.25},
      {"nu 0.6", E, 0.6, 0.8, 2e-7, 2.65, 0.2, 0.2, 1e15, E / 3.2, 0.8, 2e-7,
       (2e-7 + 0.64 / (1e15 + 2 * E / 3.2)) / 0.2},
      // No pores at the current pressure: converted alike, no Biot coupling, 1/M as read.
      {"PORP 0", E, 0.2, 0.8, 3e-7, 2.0, 0.0, 0.1, l2, g2, 0.0, 3e-7, 3e-7 / 0.1},
      // No pores as read: CF 1e-6 whatever the constants.
      {"POR 0", E, 0.3, 0.8, 2e-7, 2.65, 0.2, 0.0, l3, g3, 0.8, 2e-7, 1e-6},
  };
  cells(table, 0);
  PE_ELASTIC_CONST();
  const auto& M = GEOMECH;
  for (int n = 1; n <= int(table.size()); ++n) {
    const Cell& c = table[n - 1];
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(M.EMODUL(n), c.lambda, 1e-12 * c.lambda);
    EXPECT_NEAR(M.EPOISS(n), c.G, 1e-12 * c.G);
    EXPECT_EQ(M.EBIOTA(n), c.alpha_out);
    EXPECT_EQ(M.EBIOTM(n), c.inv_m_out);
    EXPECT_NEAR(M.EROCKD(n), c.rho * 62.42795181274414, 1e-12);
    EXPECT_NEAR(GRID.CF(n), c.cf, 1e-12 * c.cf);
  }
}

TEST_F(ElasticConst, ComputedInverseBiotModulusIsClampedAtZero) {
  const double E = 1.0e6;
  // 1/M = 3 (1 - 2 nu)(1 - alpha)(alpha - phi) / E, 0 when alpha < phi; E <= 0 keeps the deck value.
  const double l = 0.25 * E / (0.5 * 1.25), g = E / 2.5;
  const double im = 3.0 * 0.5 * 0.3 * (0.7 - 0.2) / E;
  cells({{"alpha above phi", E, 0.25, 0.7, 9e-7, 2.65, 0.2, 0.2, l, g, 0.7, im, 0},
         {"alpha below phi", E, 0.25, 0.15, 9e-7, 2.65, 0.2, 0.2, l, g, 0.15, 0.0, 0},
         {"E zero", 0.0, 0.25, 0.7, 9e-7, 2.65, 0.2, 0.2, 0, 0, 0.7, 9e-7, 0}},
        2);
  PE_ELASTIC_CONST();
  EXPECT_NEAR(GEOMECH.EBIOTM(1), im, 1e-12 * im);
  EXPECT_EQ(GEOMECH.EBIOTM(2), 0.0);
  EXPECT_EQ(GEOMECH.EBIOTM(3), 9e-7);
  EXPECT_NEAR(GRID.CF(1), (im + 0.49 / (l + 2 * g)) / 0.2, 1e-12);
}

TEST_F(ElasticConst, ALateralTractionGivesTheBulkForm) {
  const double E = 1.0e6;
  const double l = 0.3 * E / (0.4 * 1.3), g = E / 2.6;
  const double bulk = (2e-7 + 3 * 0.64 / (3 * l + 2 * g)) / 0.2;
  const double uniax = (2e-7 + 0.64 / (l + 2 * g)) / 0.2;
  struct Case {
    int face, dir;
    double cf;
  } cases[] = {{5, 1, bulk},
               {6, 1, bulk},
               {1, 2, bulk},
               {2, 2, bulk},
               // Tractions that do not act against the lateral confinement.
               {4, 3, uniax},
               {5, 2, uniax},
               {1, 1, uniax}};
  for (const Case& c : cases) {
    restart();
    cells({{"", E, 0.3, 0.8, 2e-7, 2.65, 0.2, 0.2, 0, 0, 0, 0, 0}}, 0);
    GEOMECH.ITYPE_BOUNDARY(c.face, c.dir) = 2;
    PE_ELASTIC_CONST();
    EXPECT_NEAR(GRID.CF(1), c.cf, 1e-12 * c.cf) << "face " << c.face << " direction " << c.dir;
  }
}

}  // namespace
}  // namespace mrx
