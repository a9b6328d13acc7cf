#pragma once
// What the guide tests share: an example copied as `make run` copies it, and the readers of the mesh
// file and of the reservoir section that the grid type and list order of the deck select.
#include <filesystem>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "grids/grids.hpp"
#include "input/input.hpp"

namespace mrx::test {

/// Every file of `from` but README.md into `to`, as `make run` copies an example.
inline void copy_example(const std::filesystem::path& from, const std::filesystem::path& to) {
  for (const auto& e : std::filesystem::directory_iterator(from))
    if (e.path().filename() != "README.md") std::filesystem::copy_file(e.path(), to / e.path().filename());
}

/// The mesh reader of the grid type (after READDIM and the allocations); none for the Cartesian grids.
inline void read_mesh_of_grid() {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20) READ_UG20_MESH();
  if (IGEOM == 30) READ_UG30_MESH();
  if (IGEOM == 50) READ_CP_MESH();
}

/// What the run does between READDIM and READHC: the allocations, the mesh file, the deck and the echo
/// file opened.
inline void allocate_and_open_deck() {
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  ALLOC_NODE_GRID();
  read_mesh_of_grid();
  open_unit(1, "INPUT.DAT", Status::Old);
  open_unit(2, "TEST.ECH", Status::Unknown);
  SIZES.IUAUX = 300;
}

/// The reservoir reader of the grid type and of the deck's list order.
inline void read_reservoir_of_grid() {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM == 20 || IGEOM == 30)
    READRS_UG();
  else if (IGEOM == 50)
    READRS_CP();
  else if (SIZES.IRDVAR != 1)
    READRS_BLOCKORD();
  else
    READRS();
}

}  // namespace mrx::test
