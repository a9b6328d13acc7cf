// PRES_EQ_CART and PRES_EQ_CART_SOL: the implicit pressure equation of the Cartesian grids, one volume
// balance per block, linearised about the state at the start of the step:
//   A(i) P(i) - sum_k VBAR(i,k) dN(i,k) = E(i) + A(i) PRES(i),  A(i) = CF VB POR - DVTDP,
// where dN are the moles entering the block over the step and E(i) the share of the volume error
// VT(i) - PV(i) that one step takes back (volume_error_taken). PCOEF columns: 1 x-, 2 z-, 3 y-, 4 centre,
// 5 y+, 6 z+, 7 x+. This file holds the reset, the accumulation and the six interblock passes.
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "pressure/pres_eq_steps.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// The pressure matrix has seven coefficients per row on the Cartesian grids.
constexpr int CENTRE = 4;
constexpr int ROW_WIDTH = 7;

/// One interblock pass: the rows it runs over, where their face is stored and where its terms go.
struct Pass {
  int lo = 0, hi = 0;   ///< rows i = lo..hi
  int back = 0;         ///< the face of row i is stored at block f = i - back (0 in a + pass)
  int column = 0;       ///< PCOEF column of the neighbour
  bool plus = false;    ///< + pass: PRHS += c D; - pass: PRHS -= c D
  int clear_from = 0;   ///< y passes: rows clear_from, clear_from + NY, ... have no neighbour
  int inbr_column = 0;  ///< z passes: rows with INBR(i, inbr_column) = 0 have no neighbour
};

/// The face arrays of one direction, indexed by the lower-numbered block of the face.
struct Faces {
  const Array<double, 2>& T;  ///< molar transmissibility of each phase [lb-mole/(day psi)]
  const Array<double, 3>& X;  ///< face mole fraction of each component in each phase
  const Array<double, 2>& D;  ///< capillary-gravity potential difference toward the + neighbour [psi]
};

/// One face term: phase p carrying component k, weighted by the face mole fraction or (water alone in
/// the aqueous phase) not.
struct Term {
  int p = 0, k = 0;
  bool composition = true;
};

/// Forms c = DT VBAR(i,k) T(f,p) [X(f,p,k)] and c D(f,p) over the rows of the pass.
void form_term(const Pass& s, const Faces& F, const Term& t, Array<double, 1>& C, Array<double, 1>& CD) {
  const auto& VBAR = BLOCKSTATE.VBAR;
  const double DT = RUNCONTROL.DT;
  const int p = t.p, k = t.k, back = s.back;
  if (t.composition) {
    for (int i = s.lo; i <= s.hi; ++i) {
      const double c = DT * VBAR(i, k) * F.T(i - back, p) * F.X(i - back, p, k);
      C(i) = c;
      CD(i) = c * F.D(i - back, p);
    }
  } else {
    for (int i = s.lo; i <= s.hi; ++i) {
      const double c = DT * VBAR(i, k) * F.T(i - back, p);
      C(i) = c;
      CD(i) = c * F.D(i - back, p);
    }
  }
}

/// Clears the rows of the pass that have no neighbour, whatever the face arrays hold for them.
void clear_rows_without_neighbour(const Pass& s, Array<double, 1>& C, Array<double, 1>& CD) {
  if (s.clear_from > 0) {
    const int NY = GRID.NY;
    for (int i = s.clear_from; i <= s.hi; i += NY) {
      C(i) = 0.0;
      CD(i) = 0.0;
    }
  } else if (s.inbr_column > 0) {
    const auto& INBR = GRID.INBR;
    for (int i = s.lo; i <= s.hi; ++i) {
      if (INBR(i, s.inbr_column) == 0) {
        C(i) = 0.0;
        CD(i) = 0.0;
      }
    }
  }
}

/// PCOEF(i,column) -= c and PRHS(i) -+= c D over the rows of the pass.
void apply_term(const Pass& s, const Array<double, 1>& C, const Array<double, 1>& CD) {
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const int j = s.column;
  if (s.plus) {
    for (int i = s.lo; i <= s.hi; ++i) {
      PCOEF(i, j) -= C(i);
      PRHS(i) += CD(i);
    }
  } else {
    for (int i = s.lo; i <= s.hi; ++i) {
      PCOEF(i, j) -= C(i);
      PRHS(i) -= CD(i);
    }
  }
}

/// One term, or a pair of terms formed side by side and applied in their order, in every row.
void add_terms(const Pass& s, const Faces& F, const Term& first, const Term* second) {
  auto& B = BLOCKSTATE;
  form_term(s, F, first, B.BWORK1, B.BWORK2);
  if (second) form_term(s, F, *second, B.BWORK3, B.BWORK4);
  clear_rows_without_neighbour(s, B.BWORK1, B.BWORK2);
  if (second) clear_rows_without_neighbour(s, B.BWORK3, B.BWORK4);
  apply_term(s, B.BWORK1, B.BWORK2);
  if (second) apply_term(s, B.BWORK3, B.BWORK4);
}

/// Every term of the face of each row of the pass, in the order aqueous, then oleic and gas by
/// component, then the second hydrocarbon liquid; then the diagonal takes up the pass's column.
void interblock_pass(const Pass& s, const Faces& F, const AqueousForms& forms) {
  const int NP = COMPONENTS.NP, NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  if (forms.faces) {
    for (int k = 1; k <= NC1; ++k) add_terms(s, F, Term{1, k, true}, nullptr);
  } else {
    add_terms(s, F, Term{1, NC1, false}, nullptr);
  }
  // Water never moves in the hydrocarbon phases. A run with the aqueous slot alone has no phase 2.
  if (NP >= 2) {
    for (int k = 1; k <= NC; ++k) {
      const Term gas{3, k, true};
      add_terms(s, F, Term{2, k, true}, NP >= 3 ? &gas : nullptr);
    }
  }
  if (NP == 4) {
    for (int k = 1; k <= NC; ++k) add_terms(s, F, Term{4, k, true}, nullptr);
  }

  auto& PCOEF = SOLVER.PCOEF;
  const int j = s.column;
  for (int i = s.lo; i <= s.hi; ++i) PCOEF(i, CENTRE) -= PCOEF(i, j);
}

/// PCOEF(i,1..7) = 0, then the centre A(i) = CF VB POR - DVTDP and PRHS(i) = E + A PRES, E the share
/// of VT - PV the step takes back.
void accumulation() {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const int NB = G.NB;
  const double DPLIM = RUNCONTROL.DPLIM;
  for (int j = 1; j <= ROW_WIDTH; ++j)
    for (int i = 1; i <= NB; ++i) PCOEF(i, j) = 0.0;
  for (int i = 1; i <= NB; ++i) {
    const double A = G.CF(i) * G.VB(i) * G.POR(i) - B.DVTDP(i);
    PCOEF(i, CENTRE) = A;
    PRHS(i) = volume_error_taken(B.VT(i), B.PV(i), A, B.PRES(i), DPLIM) + A * B.PRES(i);
  }
}

}  // namespace

void assemble_cartesian_pressure(const AqueousForms& forms) {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  const int NB = G.NB, NY = G.NY;

  // 1. The block of a completion cell comes from the reader's cell map GRID.IBLK.
  // 2. Reset and accumulation.
  if (NB > 0) accumulation();

  // 3. Interblock passes y-, y+, z-, z+, x-, x+.
  const Faces y{B.TFACEY, B.XUPY, B.DPOTY};
  const Faces z{B.TFACEZ, B.XUPZ, B.DPOTZ};
  const Faces x{B.TFACEX, B.XUPX, B.DPOTX};
  if (NY >= 2) {
    interblock_pass({.lo = 2, .hi = NB, .back = 1, .column = 3, .plus = false, .clear_from = 1 + NY}, y,
                    forms);
    interblock_pass({.lo = 1, .hi = G.NB1, .back = 0, .column = 5, .plus = true, .clear_from = NY}, y, forms);
  }
  if (G.NZ >= 2) {
    interblock_pass({.lo = G.NY1, .hi = NB, .back = NY, .column = 2, .plus = false, .inbr_column = 3}, z,
                    forms);
    interblock_pass({.lo = 1, .hi = G.NBNY, .back = 0, .column = 6, .plus = true, .inbr_column = 4}, z,
                    forms);
  }
  if (G.NX >= 2) {
    interblock_pass({.lo = G.NYNZ1, .hi = NB, .back = G.NYNZ, .column = 1, .plus = false}, x, forms);
    interblock_pass({.lo = 1, .hi = G.NBNYNZ, .back = 0, .column = 7, .plus = true}, x, forms);
  }

  // 4. Wells and dispersion.
  add_well_terms(forms);
  add_dispersion_terms(forms);
}

void PRES_EQ_CART() {
  // Oil dissolved in water (IFOSW = 1) moves with the aqueous phase; with dissolved gas (ISOLU = 1) the
  // face compositions of the aqueous phase carry it too.
  const bool oil_in_water = AQUEOUS.IFOSW == 1;
  assemble_cartesian_pressure(
      {"PRES_EQ_CART", oil_in_water || AQUEOUS.ISOLU == 1, oil_in_water, oil_in_water});
}

void PRES_EQ_CART_SOL() {
  // Gas dissolved in water: the aqueous phase always carries its components.
  assemble_cartesian_pressure({"PRES_EQ_CART_SOL", true, true, true});
}

}  // namespace mrx
