#pragma once
// The node lattice of the displacement problem, the nodal stiffness storage and its compressed-row solve.
//
// Lattice node (i, j, k), i = 1..NX+1, j = 1..NY+1, k = 1..NZ+1, is the low corner of cell (i, j, k) and
// has the number n = j + (k-1)(NY+1) + (i-1)(NY+1)(NZ+1) (y fastest, then z, then x). Slot s of node n
// names its lower neighbour n - NODOFF(s). STIFFD(1..6, n) holds node n's own block packed xx xy xz yy yz
// zz; STIFFO(p + 3(q-1), s, n) couples direction p at n with direction q at n - NODOFF(s). Degree of
// freedom (n, d) of the displacement system is 3(n-1)+d.
#include "core/array.hpp"

namespace mrx {

/// The number of lattice node (i, j, k), with ny1 = NY + 1 and S = (NY + 1)(NZ + 1).
inline int lattice_node(int i, int j, int k, int ny1, int S) {
  return j + (k - 1) * ny1 + (i - 1) * S;
}

/// NODOFF(1..13) from NY and NZ: with S = (NY+1)(NZ+1), S+NY+2, S+NY+1, S+NY, S+1, S, S-1, S-NY,
/// S-NY-1, S-NY-2, NY+2, NY+1, NY, 1.
void PE_NODE_OFFSETS();
/// NODPAIR(8, 8): the node offsets of the eight cell corners on the diagonal, and for two corners the
/// slot of their direction in the row of the higher-numbered corner (0 in the other row).
void PE_LOCAL_TABLES();
/// Adds the trilinear brick stiffness of every cell with EMODUL >= 0 (EMODUL = lambda, EPOISS = G,
/// psi; sizes DXB/FTPERIN inches) into STIFFD and STIFFO and sets its Biot coupling vectors PECOUPLE.
void PE_STIFFNESS();

/// V := V - K U with K the stored stiffness (STIFFD, STIFFO) and U, V nodal arrays (NNOD, 3): first the
/// diagonal blocks of every node, then every node and slot with its block and the block's transpose.
void pe_subtract_product(const Array<double, 2>& U, Array<double, 2>& V);

/// The three rows of node (I, J, K): ICOL and VAL (243 entries each) cleared, then row d after rows
/// 1..d-1; NCOL(d) the length of row d. Lower neighbours by slot 1..13, the node, higher by slot 1..13.
void GETCOLS(int I, int J, int K, int* ICOL, double* VAL, int* NCOL);
/// Allocates the compressed-row arrays PECSR_VAL, PECSR_COL, PECSR_ROW and fills them from STIFFD and
/// STIFFO, node by node in numbering order. A failed allocation stops the run.
void pe_build_matrix();
/// Mode 0 builds the matrix and solves, mode 1 solves with the matrix built before, mode 2 releases
/// the matrix. The solve takes PEFORCE as right-hand side, a zero start, and writes DDISP.
void PE_SOLVE(int MODE);

}  // namespace mrx
