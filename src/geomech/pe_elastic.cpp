// Elastic constants of the brick cells and the pore compressibility they give the flow model.
#include "data/blockstate.hpp"
#include "data/geomech.hpp"
#include "data/grid.hpp"
#include "geomech/geomech.hpp"

namespace mrx {

namespace {

/// Stand-in for lambda when 1 - 2 nu is not positive (nu of 0.5 or more): a nearly incompressible rock.
constexpr double LAMBDA_INCOMPRESSIBLE = 1e15;
/// Grams per cubic centimetre to pounds-mass per cubic foot.
constexpr double GCC_TO_LBFT3 = 62.42795181274414;
/// Pore compressibility of a cell whose porosity as read is not positive [1/psi].
constexpr double CF_NO_PORES = 1e-6;

}  // namespace

void PE_ELASTIC_CONST() {
  auto& M = GEOMECH;
  auto& G = GRID;
  const auto& S = BLOCKSTATE;
  // Young's modulus and Poisson's ratio become the Lame constants (lambda in EMODUL, G in EPOISS), the
  // grain density lbm/ft3, and 1/M is formed from them on request. A cell without pores is converted
  // like the others, so the stiffness, the stresses and the grain weight read it in the same units; it
  // carries no Biot coupling and keeps the 1/M of the deck.
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const double E = M.EMODUL(n), nu = M.EPOISS(n), alpha = M.EBIOTA(n), phi = S.PORP(n);
        const double w = 1.0 - nu - nu;
        if (phi <= 0.0) {
          M.EBIOTA(n) = 0.0;
        } else if (M.MBIOTM == 2 && E > 0.0) {
          const double inv_m = 3.0 * w * (1.0 - alpha) * (alpha - phi) / E;
          M.EBIOTM(n) = inv_m > 0.0 ? inv_m : 0.0;
        }
        // w = 0 (nu = 0.5) takes the incompressible stand-in too instead of dividing by zero.
        M.EMODUL(n) = w > 0.0 ? nu * E / (w * (1.0 + nu)) : LAMBDA_INCOMPRESSIBLE;
        M.EPOISS(n) = E * 0.5 / (1.0 + nu);
        M.EROCKD(n) = M.EROCKD(n) * GCC_TO_LBFT3;
      }

  // Laterally confined when no x face carries a traction in x and no y face one in y: the uniaxial
  // (oedometric) pore compressibility, else the bulk one.
  const auto& T = M.ITYPE_BOUNDARY;
  const bool confined = T(5, 1) <= 1 && T(6, 1) <= 1 && T(1, 2) <= 1 && T(2, 2) <= 1;
  for (int i = 1; i <= G.NX; ++i)
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j) {
        const int n = G.IBLK(i, j, k);
        const double lambda = M.EMODUL(n), shear = M.EPOISS(n), alpha = M.EBIOTA(n);
        if (G.POR(n) <= 0.0)
          G.CF(n) = CF_NO_PORES;
        else if (confined)
          G.CF(n) = (M.EBIOTM(n) + alpha * alpha / (lambda + 2.0 * shear)) / G.POR(n);
        else
          G.CF(n) = (M.EBIOTM(n) + 3.0 * alpha * alpha / (3.0 * lambda + 2.0 * shear)) / G.POR(n);
      }
}

}  // namespace mrx
