#pragma once
// The solid elements of grid type 30: tetrahedra (4 vertices), pyramids (5), prisms (6) and hexahedra
// (8), told apart by NVEN alone. Each type has a reference element, isoparametric shape functions and
// constant tables: the end nodes of every edge, the three edges bounding the sub-control volume of every
// node with the orientation sign of each interface there, the point at which each edge's interface is
// evaluated, and the point and reference weight of each sub-control volume. Every element edge carries
// one interface of the median-dual split between the sub-control volumes of its two end nodes.
//
// Lookups take the element first; the shape and gradient operations take the node first. A vertex count
// other than 4, 5, 6 or 8 selects nothing: integer lookups give 0, real ones 0.0, and point or area
// lookups leave their outputs untouched. Gradients divide by the absolute Jacobian determinant, so a
// mirrored element (negative signed determinant) gets reversed gradients and reversed area vectors, and
// their products and the volumes are those of the correctly ordered element.
#include "grids/grids.hpp"

namespace mrx {

/// One element type's reference data, local nodes and edges numbered from 1 (slot 0 unused).
struct Ug30Type {
  int nodes;                ///< vertex count NVEN
  int edges;                ///< edge (= interface) count
  int edge[13][2];          ///< first and second end node of edge m
  int node_edge[9][3];      ///< the edges at positions 1..3 of node k
  int node_sign[9][3];      ///< +1 where that edge's area vector points out of node k's sub-control volume
  double iface[13][3];      ///< reference point of the interface of edge m
  double scv[9][3];         ///< reference point of node k's sub-control volume
  double scv_weight[9];     ///< reference volume of node k's sub-control volume
  double node[9][3];        ///< reference coordinates of node k
};

/// The type of element e (by NVEN), or nullptr for any other vertex count.
const Ug30Type* ug30_type(int e);

// Reference data and lookups.
int UG_EDGE_COUNT(int e);
double UG_REFTAB_A(int e, int k);
double UG_REFTAB_B(int e, int k);
double UG_REFTAB_C(int e, int k);
void UG_IFACE_POINT(int e, int k, int p, int& m, double& xi, double& eta, double& zeta);
void UG_IFACE_COORDS(int e, int m, double& xi, double& eta, double& zeta);
/// Volume of node k's sub-control volume of element e [ft3].
double UG_SCV_VOLUME(int e, int k);
double UG_GRAD_X_BY_TYPE(int i, int e, double xi, double eta, double zeta);
double UG_GRAD_Y_BY_TYPE(int i, int e, double xi, double eta, double zeta);
double UG_GRAD_Z_BY_TYPE(int i, int e, double xi, double eta, double zeta);
/// Area vector [ft2] of the interface of edge UG_NODE_EDGE(e, k, p), in that edge's fixed orientation.
void UG_SCV_AREAS_BY_TYPE(int e, int k, int p, double& ax, double& ay, double& az);

// Shape functions and local derivatives; 0 for a node outside 1..n.
double TET_SHAPE(int i, double xi, double eta, double zeta);
double PYR_SHAPE(int i, double xi, double eta, double zeta);
double PRISM_SHAPE(int i, double xi, double eta, double zeta);
double HEX_SHAPE(int i, double xi, double eta, double zeta);
double HEX_DN_DETA(int i, double xi, double zeta);

// Absolute Jacobian determinants and global gradients of element e at a reference point.
double TET_JAC_DET(int e, double xi, double eta, double zeta);
double PYR_JAC_DET(int e, double xi, double eta, double zeta);
double PRISM_JAC_DET(int e, double xi, double eta, double zeta);
double HEX_JAC_DET(int e, double xi, double eta, double zeta);
double TET_GRAD_X(int i, int e, double xi, double eta, double zeta);
double TET_GRAD_Y(int i, int e, double xi, double eta, double zeta);
double TET_GRAD_Z(int i, int e, double xi, double eta, double zeta);
double PYR_GRAD_X(int i, int e, double xi, double eta, double zeta);
double PYR_GRAD_Y(int i, int e, double xi, double eta, double zeta);
double PYR_GRAD_Z(int i, int e, double xi, double eta, double zeta);
double PRISM_GRAD_X(int i, int e, double xi, double eta, double zeta);
double PRISM_GRAD_Y(int i, int e, double xi, double eta, double zeta);
double PRISM_GRAD_Z(int i, int e, double xi, double eta, double zeta);
double HEX_GRAD_X(int i, int e, double xi, double eta, double zeta);
double HEX_GRAD_Y(int i, int e, double xi, double eta, double zeta);
double HEX_GRAD_Z(int i, int e, double xi, double eta, double zeta);

/// Signed Jacobian determinant of element e at a reference point (the mesh reader's shape check).
double ug30_signed_det(int e, double xi, double eta, double zeta);

// Interface area vectors [ft2] of the edge at position r of node q. TET_SCV_AREAS also writes its
// element's records to "areas.txt" (unit 111) when asked for the edges 1 to 6 in turn.
void TET_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);
void PYR_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);
void PRISM_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);
void HEX_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);

}  // namespace mrx
