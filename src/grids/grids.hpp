#pragma once
#include <string_view>
// Unstructured and corner-point grids.
// The routines of this folder that other folders call.

namespace mrx {

/// The deck item the set-up names for a mesh measure out of range: the vertex coordinates of the mesh
/// file, whose lines the mesh readers remember under this name.
constexpr std::string_view MESH_COORDINATES = "THE COORDINATES OF MESH.TXT";

/// Reads MESH.TXT for grid type 20.
void READ_UG20_MESH();
/// Reads MESH.TXT for grid type 30.
void READ_UG30_MESH();
/// Reads MESH.TXT for grid type 50.
void READ_CP_MESH();
/// Cell geometry, neighbours and face terms of grid type 50.
void CP_GEOMETRY();
/// Neighbours of the grid-type-50 cells across pinched-out cells (called by CP_GEOMETRY).
void CP_NEIGHBOURS();
/// Face-frame determinants and local-coordinate gradients of the grid-type-50 connections (called by
/// CP_GEOMETRY).
void CP_FACE_TERMS();
/// Control volumes of the mesh grids.
void UG_BUILD_CV();
/// Neighbour tables of the control volumes.
void UG_CV_NBR_INDEX();
/// Geometry of grid type 20.
void UG20_GEOMETRY();
/// Geometry of grid type 30.
void UG30_GEOMETRY();
/// Sparse pressure-matrix pattern of the mesh grids.
void UG_SETUP_CONNECTIONS();
/// Element densities of the mesh grids.
void UG_ELEM_DENSITY();
/// Porosity and pore volume of grid types 20 and 30.
void PORVOL_MESH();
/// Dispersion coefficients DG1, DG2 of grid type 20 from the element tensors (DISPERSION_G20).
void UG20_DISP_ELEM();
/// The edge at position p (1..3) of the three bounding the sub-control volume of local node k of
/// grid-type-30 element e; 0 for an element of another vertex count.
int UG_NODE_EDGE(int e, int k, int p);
/// The position (1..3) of edge m among the three edges of local node k of grid-type-30 element e; 0 when
/// it is not among them (edge 8 at a pyramid's apex, among others).
int UG_EDGE_POS_AT_NODE(int e, int k, int m);
/// Upstream volumetric mobility kr/mu of every phase at every interface of every grid-type-20 element,
/// PMOBEL, from the upstream weights IUPEL (no step of the run calls it).
void UG20_ELEM_PHASE_MOB();
/// Upstream weights IUPEL of every grid-type-20 element point and phase, traced back along the phase
/// velocity VXPEL, VYPEL at the point to the element edge the ray crosses (no step of the run calls it).
void UG20_TRACE_UPSTREAM();
/// Element phase velocities PVEL3 (x), PVEL2 (y), PVEL1 (z) of grid type 30, the mean of the Darcy
/// velocities at the interface points of the element's edges (no step of the run calls it).
void UG30_NODE_PHASE_VEL();
/// The Darcy velocity u [ft/day] of phase p at the interface point of edge m of grid-type-30 element e,
/// as UG30_NODE_PHASE_VEL forms it before the mean.
void ug30_edge_phase_velocity(int e, int p, int m, double u[3]);

}  // namespace mrx
