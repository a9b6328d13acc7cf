// The K-value road of the block flash (KI = 1): the fitted equation ln(K_i P) = (a + b P) + (c + d P)
// FNI_i decides between one and two phases, and two phases are the Rachford-Rice split with those
// K-values (H. H. Rachford and J. D. Rice, J. Pet. Technol. 4 (1952) 19), solved here by bisection;
// the Z factors are those of the phases in the independent Peng-Robinson fluid of pr_reference.hpp.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"

namespace mrx {
namespace {

using test::Vec;

constexpr double T160F = 619.67;  // R
const Vec FEED = {0.4, 0.3, 0.3};
const Vec FNI = {1.5, 0.0, -2.0};

test::PrFluidK c1_c4_c10() {
  return test::PrFluidK({test::C1, test::NC4, test::NC10}, {{0, 0.02, 0.04}, {0.02, 0, 0}, {0.04, 0, 0}},
                        T160F);
}

/// One block of the fluid with the feed at P [psia], flagged, holding nprev hydrocarbon phases before;
/// KI = 1 with the K-value equation ln(K P) = ln(P) + FNI at P (K = e^FNI: 4.48, 1, 0.135).
void load_block(const test::PrFluidK& f, double P, int np, int nprev) {
  test::load_fluid(f, 1, np);
  auto& B = BLOCKSTATE;
  B.PRES(1) = P;
  B.IFLASH(1) = 1;
  B.NPHBLK(1) = nprev + 1;
  for (int i = 1; i <= 3; ++i) B.OMFR(1, i) = FEED[i - 1];
  auto& C = COMPONENTS;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) C.AIJSTD(i, j) = C.AIJ(i, j);
  EOSOPTS.KI = 1;
  EOSOPTS.IBFL = 1;
  auto& L = FLASHCTL;
  for (int i = 1; i <= 3; ++i) L.FNI(i) = FNI[i - 1];
  L.KIEQA = std::log(P / sp(14.696));
  L.KIEQC = 1.0;
}

struct RrSplit {
  double V;
  Vec x, y;
};

RrSplit rachford_rice(const Vec& z, const Vec& K) {
  auto f = [&](double V) {
    double s = 0;
    for (std::size_t i = 0; i < z.size(); ++i) s += z[i] * (K[i] - 1) / (1 + V * (K[i] - 1));
    return s;
  };
  double lo = 0, hi = 1;
  for (int k = 0; k < 200; ++k) (f(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  RrSplit r{0.5 * (lo + hi), {}, {}};
  for (std::size_t i = 0; i < z.size(); ++i) {
    r.x.push_back(z[i] / (1 + r.V * (K[i] - 1)));
    r.y.push_back(K[i] * r.x.back());
  }
  return r;
}

Vec phase(int j) {
  Vec x;
  for (int i = 1; i <= 3; ++i) x.push_back(BLOCKSTATE.XPH(1, j, i));
  return x;
}

TEST(FlashKValueRoad, TwoPhasesAreTheSplitOfTheFittedKValues) {
  const test::PrFluidK f = c1_c4_c10();
  const double P = 1000.0;
  load_block(f, P, 4, 1);
  FLASH(0);
  const auto& B = BLOCKSTATE;
  ASSERT_EQ(B.NPHBLK(1), 3);
  Vec K;
  for (double v : FNI) K.push_back(std::exp(v));
  const RrSplit s = rachford_rice(FEED, K);
  EXPECT_NEAR(B.PHMFR(1, 3), s.V, 1e-9);
  EXPECT_NEAR(B.PHMFR(1, 2), 1 - s.V, 1e-9);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(B.XPH(1, 2, i + 1), s.x[i], 1e-9);
    EXPECT_NEAR(B.XPH(1, 3, i + 1), s.y[i], 1e-9);
  }
  double zl = 0, zv = 0;
  f.ln_phi(phase(2), P, &zl);
  f.ln_phi(phase(3), P, &zv);
  EXPECT_NEAR(B.ZFACT(1, 2), zl, 1e-7);
  EXPECT_NEAR(B.ZFACT(1, 3), zv, 1e-7);
  EXPECT_EQ(B.PHMFR(1, 4), 0.0);
  // A two-phase result makes the run one of three phase slots.
  EXPECT_EQ(COMPONENTS.NP, 3);
}

TEST(FlashKValueRoad, OnePhaseRoads) {
  const test::PrFluidK f = c1_c4_c10();
  struct Case {
    const char* name;
    double P;
    bool unit_k;  // every K exactly 1: sum z K = sum z / K = 1
    int maxpd;    // MAXPD = 0: the Rachford-Rice solution fails
  };
  const Case cases[] = {
      {"sum z K exactly 1", double(float(14.696)), true, 50},
      {"no Rachford-Rice solution", 1000.0, false, 0},
  };
  const Vec z = {0.5, 0.25, 0.25};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_block(f, c.P, 4, 2);
    auto& B = BLOCKSTATE;
    for (int i = 1; i <= 3; ++i) B.OMFR(1, i) = z[i - 1];
    B.PHMFR(1, 3) = 0.4;
    if (c.unit_k) FLASHCTL.KIEQA = FLASHCTL.KIEQC = 0.0;  // P = 1 atm: K = e^0 / 1
    EOSOPTS.MAXPD = c.maxpd;
    FLASH(0);
    EXPECT_EQ(B.NPHBLK(1), 2);
    EXPECT_EQ(B.PHMFR(1, 2), 1.0);
    EXPECT_EQ(B.PHMFR(1, 3), 0.0);
    EXPECT_EQ(phase(2), z);
    double zf = 0;
    f.ln_phi(z, c.P, &zf);
    EXPECT_NEAR(B.ZFACT(1, 2), zf, 1e-7);
    EXPECT_EQ(COMPONENTS.NP, 4);
  }
}

TEST(FlashKValueRoad, GasAmountStartsAtHalfOrTheBlocksPreviousAmount) {
  // Started at the solution, the Rachford-Rice solution takes one pass; from 0.5, more.
  const test::PrFluidK f = c1_c4_c10();
  Vec K;
  for (double v : FNI) K.push_back(std::exp(v));
  const double V = rachford_rice(FEED, K).V;
  struct Case {
    const char* name;
    int nprev;
    double previous;
    bool one_pass;
  };
  const Case cases[] = {{"one phase before", 1, V, false},
                        {"two phases before", 2, V, true},
                        {"two phases before, far from the solution", 2, 0.99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_block(f, 1000.0, 3, c.nprev);
    BLOCKSTATE.PHMFR(1, 3) = c.previous;
    FLASH(0);
    EXPECT_EQ(FLASHCTL.NITPD == 1, c.one_pass) << FLASHCTL.NITPD;
    EXPECT_NEAR(BLOCKSTATE.PHMFR(1, 3), V, 1e-9);
  }
}

TEST(FlashKValueRoad, NeverAtStandardConditions) {
  // 5000 psia: the feed is one stable liquid (no trial phase below its tangent plane), which the
  // stability test finds with ISTD = 1, while the K-values say two phases.
  const test::PrFluidK f = c1_c4_c10();
  const double P = 5000.0;
  EXPECT_GT(test::ss_min_tpd(f, FEED, P), -1e-10);
  load_block(f, P, 3, 1);
  FLASH(1);
  EXPECT_EQ(BLOCKSTATE.NPHBLK(1), 2);
  load_block(f, P, 3, 1);
  FLASH(0);
  EXPECT_EQ(BLOCKSTATE.NPHBLK(1), 3);
}

}  // namespace
}  // namespace mrx
