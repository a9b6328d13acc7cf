// TRANS_CP: transmissibilities of the corner-point grid from the full permeability tensor, once at
// start-up. For every cell and its +x, +y, +z neighbour the face tensor is half the length-weighted
// harmonic mean of each component of the two cells; with the face frame's reciprocal basis (p across
// the face, q and r along it) T = c p.K p |det|, and the two cross coefficients c p.K q |det| and
// c p.K r |det| multiply the potential differences along the face. c = 0.012656 is twice the Darcy
// factor and restores the half.
#include "core/sp.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"

namespace mrx {

namespace {

const double TRANS_FACTOR = sp(0.012656);

struct FaceSet {
  int plus;                      ///< INBR column of the + neighbour
  const Array<double, 1>* len;   ///< CPLX, CPLY, CPLZ
  const Array<double, 1>* rdet;  ///< CPJX, CPJY, CPJZ
  const Array<double, 1>* p[3];  ///< gradient of the local coordinate across the face
  const Array<double, 1>* q[3];  ///< of the first in-plane coordinate
  const Array<double, 1>* r[3];  ///< of the second
  Array<double, 1>* T;
  Array<double, 1>* T2;
  Array<double, 1>* T3;
};

/// Half the length-weighted harmonic mean of one tensor component, 0 unless the product of the two
/// cells' values is above EPS10 (a zero or a change of sign gives nothing).
double face_component(const Array<double, 1>& k, int L, int N, double lL, double lN) {
  const double kk = k(L) * k(N);
  if (!(kk > CONSTANTS.EPS10)) return 0.0;
  return 0.5 * (lL + lN) * kk / (k(L) * lN + k(N) * lL);
}

void face_set(const FaceSet& F, int axis) {
  auto& G = GRID;
  const int NX = G.NX, NY = G.NY, NZ = G.NZ, NXY = G.NX * G.NY;
  const auto& INBR = G.INBR;
  const auto& len = *F.len;
  const auto& rdet = *F.rdet;
  for (int k = 1; k <= NZ; ++k)
    for (int j = 1; j <= NY; ++j)
      for (int i = 1; i <= NX; ++i) {
        const int L = i + (j - 1) * NX + (k - 1) * NXY;
        const bool last = (axis == 0 ? i == NX : axis == 1 ? j == NY : k == NZ);
        const int N = last ? 0 : INBR(L, F.plus);
        const double phi = last ? 0.0 : rdet(L);
        (*F.T)(L) = (*F.T2)(L) = (*F.T3)(L) = 0.0;
        if (phi == 0.0 || N < 1) continue;
        const double lL = len(L), lN = len(N);
        const double kxx = face_component(G.PERMX, L, N, lL, lN), kyy = face_component(G.PERMY, L, N, lL, lN),
                     kzz = face_component(G.PERMZ, L, N, lL, lN),
                     kxy = face_component(G.PERMXY, L, N, lL, lN),
                     kxz = face_component(G.PERMXZ, L, N, lL, lN),
                     kyz = face_component(G.PERMYZ, L, N, lL, lN);
        const double p1 = (*F.p[0])(L), p2 = (*F.p[1])(L), p3 = (*F.p[2])(L);
        // K p, then its dot products with p, q and r.
        const double Kp1 = kxx * p1 + kxy * p2 + kxz * p3;
        const double Kp2 = kxy * p1 + kyy * p2 + kyz * p3;
        const double Kp3 = kxz * p1 + kyz * p2 + kzz * p3;
        auto with = [&](const Array<double, 1>* const v[3]) {
          return Kp1 * (*v[0])(L) + Kp2 * (*v[1])(L) + Kp3 * (*v[2])(L);
        };
        (*F.T)(L) = TRANS_FACTOR * with(F.p) / phi;
        (*F.T2)(L) = TRANS_FACTOR * with(F.q) / phi;
        (*F.T3)(L) = TRANS_FACTOR * with(F.r) / phi;
      }
}

}  // namespace

void TRANS_CP() {
  auto& G = GRID;
  auto& C = CPGRID;
  C.NXYCP = G.NX * G.NY;
  const FaceSet x{6,
                  &C.CPLX,
                  &C.CPJX,
                  {&C.CPGX1, &C.CPGX2, &C.CPGX3},
                  {&C.CPGX4, &C.CPGX5, &C.CPGX6},
                  {&C.CPGX7, &C.CPGX8, &C.CPGX9},
                  &G.TX,
                  &C.CPXT1,
                  &C.CPXT2};
  const FaceSet y{2,
                  &C.CPLY,
                  &C.CPJY,
                  {&C.CPGY4, &C.CPGY5, &C.CPGY6},
                  {&C.CPGY1, &C.CPGY2, &C.CPGY3},
                  {&C.CPGY7, &C.CPGY8, &C.CPGY9},
                  &G.TY,
                  &C.CPXT3,
                  &C.CPXT4};
  const FaceSet z{4,
                  &C.CPLZ,
                  &C.CPJZ,
                  {&C.CPGZ7, &C.CPGZ8, &C.CPGZ9},
                  {&C.CPGZ1, &C.CPGZ2, &C.CPGZ3},
                  {&C.CPGZ4, &C.CPGZ5, &C.CPGZ6},
                  &G.TZ,
                  &C.CPXT5,
                  &C.CPXT6};
  face_set(x, 0);
  face_set(y, 1);
  face_set(z, 2);
}

}  // namespace mrx
