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
  int nodes;             ///< vertex count NVEN
  int edges;             ///< edge (= interface) count
  int edge[13][2];       ///< first and second end node of edge m
  int node_edge[9][3];   ///< the edges at positions 1..3 of node k
  int node_sign[9][3];   ///< +1 where that edge's area vector points out of node k's sub-control volume
  double iface[13][3];   ///< reference point of the interface of edge m
  double scv[9][3];      ///< reference point of node k's sub-control volume
  double scv_weight[9];  ///< reference volume of node k's sub-control volume
  double node[9][3];     ///< reference coordinates of node k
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

// Lookups of the reference tables that no step of the run makes (the geometry copies the tables).
int UG_EDGE_NODE1(int e, int m);
int UG_EDGE_NODE2(int e, int m);
void UG_SCV_POINT(int e, int k, double& xi, double& eta, double& zeta);
void UG_NODE_COORDS(int e, int k, double& xi, double& eta, double& zeta);
double UG_SHAPE_BY_TYPE(int i, int e, double xi, double eta, double zeta);

// The nine Jacobian entries dx_j/dxi_k of element e by its type, each taking the local coordinates its
// derivative depends on, and the absolute determinant of the nine.
double UG_JAC_X_XI(int e, double eta, double zeta);
double UG_JAC_Y_XI(int e, double eta, double zeta);
double UG_JAC_Z_XI(int e, double eta, double zeta);
double UG_JAC_X_ETA(int e, double xi, double zeta);
double UG_JAC_Y_ETA(int e, double xi, double zeta);
double UG_JAC_Z_ETA(int e, double xi, double zeta);
double UG_JAC_X_ZETA(int e, double xi, double eta, double zeta);
double UG_JAC_Y_ZETA(int e, double xi, double eta, double zeta);
double UG_JAC_Z_ZETA(int e, double xi, double eta, double zeta);
double UG_JAC_DET(int e, double xi, double eta, double zeta);

// Local derivatives of each type's shape functions; 0 for a node outside 1..n. The tetrahedron's are
// constants and ignore their coordinates; the prism's xi and eta derivatives read only zeta.
double HEX_DN_DXI(int i, double eta, double zeta);
double HEX_DN_DZETA(int i, double xi, double eta);
double TET_DN_DXI(int i, double eta, double zeta);
double TET_DN_DETA(int i, double xi, double zeta);
double TET_DN_DZETA(int i, double xi, double eta, double zeta);
double PYR_DN_DXI(int i, double eta, double zeta);
double PYR_DN_DETA(int i, double xi, double zeta);
double PYR_DN_DZETA(int i, double xi, double eta, double zeta);
double PRISM_DN_DXI(int i, double eta, double zeta);
double PRISM_DN_DETA(int i, double xi, double zeta);
double PRISM_DN_DZETA(int i, double xi, double eta);

// Jacobian entries of each type: dx/dxi .. dz/dzeta of element e.
double HEX_JAC_X_XI(int e, double eta, double zeta);
double HEX_JAC_Y_XI(int e, double eta, double zeta);
double HEX_JAC_Z_XI(int e, double eta, double zeta);
double HEX_JAC_X_ETA(int e, double xi, double zeta);
double HEX_JAC_Y_ETA(int e, double xi, double zeta);
double HEX_JAC_Z_ETA(int e, double xi, double zeta);
double HEX_JAC_X_ZETA(int e, double xi, double eta);
double HEX_JAC_Y_ZETA(int e, double xi, double eta);
double HEX_JAC_Z_ZETA(int e, double xi, double eta);
double PYR_JAC_X_XI(int e, double eta, double zeta);
double PYR_JAC_Y_XI(int e, double eta, double zeta);
double PYR_JAC_Z_XI(int e, double eta, double zeta);
double PYR_JAC_X_ETA(int e, double xi, double zeta);
double PYR_JAC_Y_ETA(int e, double xi, double zeta);
double PYR_JAC_Z_ETA(int e, double xi, double zeta);
double PYR_JAC_X_ZETA(int e, double xi, double eta, double zeta);
double PYR_JAC_Y_ZETA(int e, double xi, double eta, double zeta);
double PYR_JAC_Z_ZETA(int e, double xi, double eta, double zeta);
double PRISM_JAC_X_XI(int e, double eta, double zeta);
double PRISM_JAC_Y_XI(int e, double eta, double zeta);
double PRISM_JAC_Z_XI(int e, double eta, double zeta);
double PRISM_JAC_X_ETA(int e, double xi, double zeta);
double PRISM_JAC_Y_ETA(int e, double xi, double zeta);
double PRISM_JAC_Z_ETA(int e, double xi, double zeta);
double PRISM_JAC_X_ZETA(int e, double xi, double eta);
double PRISM_JAC_Y_ZETA(int e, double xi, double eta);
double PRISM_JAC_Z_ZETA(int e, double xi, double eta);
/// The tetrahedron's constant Jacobian: the vertex-coordinate differences x2 - x1, x3 - x1, x4 - x1 and
/// likewise in y and z.
double TET_DX21(int e);
double TET_DX31(int e);
double TET_DX41(int e);
double TET_DY21(int e);
double TET_DY31(int e);
double TET_DY41(int e);
double TET_DZ21(int e);
double TET_DZ31(int e);
double TET_DZ41(int e);

// Faces of each type, every face's local nodes in order counter-clockwise seen from outside the
// element (so the face area vector points out). Tetrahedron: (1,3,2) (1,2,4) (1,4,3) (2,3,4); pyramid:
// the base (1,4,3,2), then (1,2,5) (2,3,5) (3,4,5) (4,1,5); prism: (1,3,2) (4,5,6) (1,2,5,4) (2,3,6,5)
// (3,1,4,6); hexahedron: (1,4,3,2) (5,6,7,8) (1,2,6,5) (2,3,7,6) (3,4,8,7) (4,1,5,8). Another vertex
// count has no faces.
int ug30_face_count(int e);
/// Node count (3 or 4) of face f of element e; 0 for a face outside 1..ug30_face_count(e).
int ug30_face_node_count(int e, int f);
/// Global vertex of node j of face f of element e; 0 outside the face.
int ug30_face_vertex(int e, int f, int j);

/// UG30_ELEM_TABLES: the per-element type code ELTYPE (the face count: 4 tetrahedron, 5 pyramid or
/// prism, 6 hexahedron, 0 another vertex count) and the physical coordinates XIFACE, YIFACE, ZIFACE of
/// the interface point of every edge, allocated here (NOE; NOE, 12) for the elements of grid type 30.
void UG30_ELEM_TABLES();

/// Signed Jacobian determinant of element e at a reference point (the mesh reader's shape check).
double ug30_signed_det(int e, double xi, double eta, double zeta);

// Interface area vectors [ft2] of the edge at position r of node q. TET_SCV_AREAS also writes its
// element's records to "areas.txt" (unit 111) when asked for the edges 1 to 6 in turn.
void TET_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);
void PYR_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);
void PRISM_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);
void HEX_SCV_AREAS(int e, int q, int r, double& ax, double& ay, double& az);

}  // namespace mrx
