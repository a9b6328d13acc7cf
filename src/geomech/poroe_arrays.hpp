#pragma once
// Allocation of the geomechanics arrays of GEOMECH by the poroelastic reader: sized by the counts in use
// (NX, NY, NZ, NB, NPR and the NNOD = (NX+1)(NY+1)(NZ+1) lattice nodes), zero-filled, in a fixed order.
#include <new>
#include <string_view>

#include "core/stop.hpp"

namespace mrx {

/// Runs the allocations; a failed one stops the run with `message` as its stop text.
template <class F>
void allocate_or_stop(std::string_view message, F&& allocate) {
  try {
    allocate();
  } catch (const std::bad_alloc&) {
    stop_run(message);
  }
}

/// Every geomechanics array except EBCON, in the order of the data group; a failed allocation stops
/// the run with " *****ERROR ALLOCATING POROE 3D ARRAY**** ".
void alloc_poroe_arrays();
/// EBCON, ((max(NX,NY,NZ)+1)**2, 3, 6), after the boundary types are read; a failed allocation stops
/// the run with " *****ERROR ALLOCATING POROE 2D ARRAY**** ".
void alloc_poroe_ebcon();

}  // namespace mrx
