// PRES_EQ_CP50: the pressure equation of the corner-point grid, once per step. Row r of cell r states
// (CF VB POR - DVTDP)(Pnew - P)/DT - (the molar inflows through its faces and wells, each weighted by
// VBAR of the cell) = E/DT, in ft3/day, with the seven columns z-, y-, x-, the cell, x+, y+, z+; E is
// the share of the volume error VT - PV that one step takes back (volume_error_taken).
// Each face's molar rate is its face mobility times the upstream molar density times the driving
// force of the face: its pressure part is implicit, the rest (capillary, gravity, cross terms) explicit.
// Cells without volume keep their pressure. For the Cartesian solvers the system is then renumbered
// into the Cartesian block order and column layout.
#include "data/groups.hpp"
#include "data/kernels.hpp"
#include "grids/cp_directions.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

/// One face direction of the assembly: its + column of INBR, the upstream index of IUPW, its face
/// arrays, and the PCOEF columns of the owning row (toward the + neighbour) and of the neighbour's
/// row (toward the owner).
struct FaceTerms {
  CpAxis axis;
  int plus, up, col_plus, col_minus;
  const Array<double, 1>* T;
  const Array<double, 2>* mobility;
  const Array<double, 2>* force;
  const Array<double, 3>* x;
};

FaceTerms face_terms(CpAxis axis) {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  switch (axis) {
    case CP_I:
      return {CP_I, 6, 3, 5, 3, &G.TX, &B.FACEVX, &B.DPHIX, &B.XUPX};
    case CP_J:
      return {CP_J, 2, 1, 6, 2, &G.TY, &B.FACEVY, &B.DPHIY, &B.XUPY};
    default:
      return {CP_K, 4, 2, 7, 1, &G.TZ, &B.FACEVZ, &B.DPHIZ, &B.XUPZ};
  }
}

/// The faces of phase p along one direction: for component k of the phase (k = NC+1, x = 1 for water)
/// T = mobility T DENM(up) and F = mobility DENM(up) (T (P(n) - P(r)) + DPHI), each times x and the
/// receiving cell's VBAR.
void add_faces(const FaceTerms& f, int p) {
  const auto& B = BLOCKSTATE;
  const auto& PRES = B.PRES;
  const auto& DENM = B.DENM;
  const auto& VBAR = B.VBAR;
  const auto& INBR = GRID.INBR;
  const auto& RVOL = CPGRID.CPVOL;
  const auto& IUPW = B.IUPW;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const auto& T = *f.T;
  const auto &MOB = *f.mobility, &FORCE = *f.force;
  const auto& X = *f.x;
  const int NC = COMPONENTS.NC, NC1 = COMPONENTS.NC1;
  cp_for_face_cells(f.axis, [&](int, int, int, int r) {
    const int n = INBR(r, f.plus);
    if (RVOL(r) == 0.0 || n <= 0) return;
    const int u = IUPW(r, p, f.up);
    const double Tm = MOB(r, p) * T(r) * DENM(u, p);
    const double F = MOB(r, p) * DENM(u, p) * (T(r) * (PRES(n) - PRES(r)) + FORCE(r, p));
    auto add = [&](int k, double x) {
      const double tr = VBAR(r, k) * Tm * x, tn = VBAR(n, k) * Tm * x;
      PCOEF(r, 4) += tr;
      PCOEF(r, f.col_plus) -= tr;
      PCOEF(n, 4) += tn;
      PCOEF(n, f.col_minus) -= tn;
      PRHS(r) -= VBAR(r, k) * F * x;
      PRHS(n) += VBAR(n, k) * F * x;
    };
    if (p == 1) {
      add(NC1, 1.0);
    } else {
      for (int k = 1; k <= NC; ++k) add(k, X(r, p, k));
    }
  });
}

/// Renumbers PRES, PRHS and PCOEF(., 1..7) from the cell order into the Cartesian block order
/// d = j + (k-1) NY + (i-1) NY NZ, the columns into the Cartesian layout x-, z-, y-, centre, y+, z+, x+.
void to_cartesian_order() {
  auto& PRES = BLOCKSTATE.PRES;
  auto& PRHS = SOLVER.PRHS;
  auto& PCOEF = SOLVER.PCOEF;
  auto& P0 = BLOCKSTATE.BWORK2;
  auto& R0 = BLOCKSTATE.BWORK3;
  auto& C0 = CPGRID.PCOEFCP;
  const int NB = GRID.NB, NX = GRID.NX, NY = GRID.NY, NZ = GRID.NZ;
  for (int s = 1; s <= NB; ++s) {
    P0(s) = PRES(s);
    R0(s) = PRHS(s);
  }
  for (int c = 1; c <= 7; ++c)
    for (int s = 1; s <= NB; ++s) C0(s, c) = PCOEF(s, c);
  // Cartesian column c takes cell-order column FROM[c].
  constexpr int FROM[8] = {0, 3, 1, 2, 4, 6, 7, 5};
  for (int k = 1; k <= NZ; ++k)
    for (int j = 1; j <= NY; ++j)
      for (int i = 1; i <= NX; ++i) {
        const int s = cp_cell_number(i, j, k);
        const int d = j + (k - 1) * NY + (i - 1) * NY * NZ;
        PRES(d) = P0(s);
        PRHS(d) = R0(s);
        for (int c = 1; c <= 7; ++c) PCOEF(d, c) = C0(s, FROM[c]);
      }
}

}  // namespace

void PRES_EQ_CP50() {
  const auto& G = GRID;
  const auto& B = BLOCKSTATE;
  auto& PCOEF = SOLVER.PCOEF;
  auto& PRHS = SOLVER.PRHS;
  const auto& RVOL = CPGRID.CPVOL;
  auto& ACC = BLOCKSTATE.BWORK1;
  const auto& W = WELLS;
  const int NB = G.NB, NP = COMPONENTS.NP;
  const double DT = RUNCONTROL.DT, DPLIM = RUNCONTROL.DPLIM;

  // 1-2. Reset and accumulation.
  for (int c = 1; c <= 7; ++c)
    for (int r = 1; r <= NB; ++r) PCOEF(r, c) = 0.0;
  for (int r = 1; r <= NB; ++r) {
    ACC(r) = G.CF(r) * G.VB(r) * G.POR(r) - B.DVTDP(r);
    PCOEF(r, 4) = ACC(r) / DT;
    PRHS(r) = (volume_error_taken(B.VT(r), B.PV(r), ACC(r), B.PRES(r), DPLIM) + ACC(r) * B.PRES(r)) / DT;
  }

  // 3-4. Faces: water in phase 1, then the hydrocarbon phases, each along x, y, z.
  for (int p = 1; p <= NP; ++p)
    for (CpAxis axis : CP_AXES) add_faces(face_terms(axis), p);

  // 5. Wells, in rows of ft3/day.
  for (int w = 1; w <= W.NW; ++w) {
    const bool listed = W.IDIR(w) == 4;
    const int first = listed ? 1 : W.LZFIRST(w);
    const int last = listed ? W.NWCOMPL(w) : W.LZLAST(w);
    if (W.LX(w) < 1 || W.LY(w) < 1 || first < 1 || last < 1 || last < first) continue;
    add_completion_well_terms("PRES_EQ_CP50", 1.0, 4, w, first, last);
  }

  // 6. Cells without volume keep their pressure.
  for (int r = 1; r <= NB; ++r) {
    if (RVOL(r) != 0.0) continue;
    for (int c = 1; c <= 7; ++c) PCOEF(r, c) = 0.0;
    PCOEF(r, 4) = 1.0;
    PRHS(r) = B.PRES(r);
  }

  // 7.
  const int IPRESS = SOLVER.IPRESS;
  if (IPRESS != 1 && IPRESS != 11) to_cartesian_order();
}

}  // namespace mrx
