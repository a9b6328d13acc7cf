#pragma once
// The kernels of the restarted GMRES of compressed-row systems (PMGMRES_ILU_CR). Row I of a matrix of N
// rows holds the positions IA(I) .. IA(I+1)-1 of JA (columns) and A (values); every index counts from 1,
// the arrays are passed as pointers to their first entries.

namespace mrx {

/// Sorts the entries of every row by ascending column, moving each value with its column; a sorted row
/// makes no exchange.
void SORT_ROWS_CR(int N, int NZ_NUM, const int* IA, int* JA, double* A);
/// ILU(0) of a row-sorted matrix into L (the pattern of A: multipliers left of the diagonal, the pivot on
/// it, the upper factor right of it) and IDIAG (the diagonal position of each row); MAP is work space of
/// N entries. A row without its diagonal or a zero pivot writes its fatal lines on the console and stops.
void ILU_CR(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, int* IDIAG, double* L,
            int* MAP);
/// W = A X; W is a separate vector of N entries.
void AMULT_CR(int N, int NZ_NUM, const int* IA, const int* JA, const double* A, const double* X, double* W);
/// Z = U^-1 L^-1 R for the factors of ILU_CR; Z may be R. W is work space of N entries.
void LU_SOLVE_CR(int N, int NZ_NUM, const int* IA, const int* JA, const double* L, const int* IDIAG,
                 const double* R, double* Z, double* W);
/// Rotates entries K and K+1 (counted from 1) of G: G(K) = C g1 - S g2, G(K+1) = S g1 + C g2.
void GIVENS_APPLY(double C, double S, int K, double* G);

}  // namespace mrx
