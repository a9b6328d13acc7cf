#pragma once
// Poroelastic sections for the reader tests: record groups, lists, a small Cartesian grid with its
// block numbering, and a look at every geomechanics array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/listread.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "support/deck_start.hpp"

namespace mrx::test {

/// The seven header lines of a section.
inline std::string poroe_headers() {
  std::string s;
  for (int i = 1; i <= 7; ++i) s += "CC   POROELASTIC HEADER LINE " + std::to_string(i) + "\n";
  return s;
}

/// One record group: three comment lines, then the record.
inline std::string group(const std::string& record) {
  return "CC\nCC   POROELASTIC DATA\nCC\n" + record + "\n";
}

/// Values separated by blanks, eight to a line (a record continued over lines).
inline std::string list(const std::vector<double>& v) {
  std::ostringstream s;
  s.precision(17);
  for (std::size_t i = 0; i < v.size(); ++i) s << (i == 0 ? "" : i % 8 == 0 ? "\n" : " ") << v[i];
  return s.str();
}

/// The block number of cell (i, j, k) of an nx x ny x nz grid: y fastest, then z, then x.
inline int block_of(int i, int j, int k, int ny, int nz) {
  return j + (k - 1) * ny + (i - 1) * ny * nz;
}

/// A Cartesian grid of the given type with its cell map, and npr table-print times 100, 200, ... days.
inline void poroe_grid(int nx, int ny, int nz, int igeom = 31, int npr = 2) {
  auto& G = GRID;
  G.IGEOM = igeom, G.NX = nx, G.NY = ny, G.NZ = nz, G.NB = nx * ny * nz;
  G.IBLK.allocate(nx, ny, nz);
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j)
      for (int k = 1; k <= nz; ++k) G.IBLK(i, j, k) = block_of(i, j, k, ny, nz);
  OUTPUTCTL.NPR = npr;
  OUTPUTCTL.TPR.allocate(npr < 1 ? 1 : npr);
  for (int i = 1; i <= npr; ++i) OUTPUTCTL.TPR(i) = 100.0 * i;
}

/// What a test sees of one geomechanics array.
struct ArrayView {
  std::string name;
  std::vector<long> extents;   ///< empty when the array does not exist
  std::vector<double> values;  ///< its elements in storage order
  bool operator==(const ArrayView&) const = default;
  /// Largest magnitude of its elements.
  double largest() const {
    double m = 0.0;
    for (double x : values) m = std::max(m, std::fabs(x));
    return m;
  }
};

template <class T, int R>
ArrayView view_of(const char* name, const Array<T, R>& a) {
  ArrayView v{name, {}, {}};
  if (!a.allocated()) return v;
  for (int d = 1; d <= R; ++d) v.extents.push_back(a.extent(d));
  v.values.assign(a.begin(), a.end());
  return v;
}

/// Every geomechanics array, in the order of allocation.
inline std::vector<ArrayView> geomech_arrays() {
  const auto& M = GEOMECH;
  return {view_of("DISP", M.DISP),
          view_of("STIFFD", M.STIFFD),
          view_of("STIFFO", M.STIFFO),
          view_of("EMODUL", M.EMODUL),
          view_of("EPOISS", M.EPOISS),
          view_of("EBIOTA", M.EBIOTA),
          view_of("EBIOTM", M.EBIOTM),
          view_of("EROCKD", M.EROCKD),
          view_of("PEFORCE", M.PEFORCE),
          view_of("PECOUPLE", M.PECOUPLE),
          view_of("DDISP", M.DDISP),
          view_of("PEVOL0", M.PEVOL0),
          view_of("FSTR0", M.FSTR0),
          view_of("EWEIGHT", M.EWEIGHT),
          view_of("ESTRXX_INIT", M.ESTRXX_INIT),
          view_of("ESTRYY_INIT", M.ESTRYY_INIT),
          view_of("ESTRZZ_INIT", M.ESTRZZ_INIT),
          view_of("PVGEO", M.PVGEO),
          view_of("STRNODE", M.STRNODE),
          view_of("STRCELL", M.STRCELL),
          view_of("NELNODE", M.NELNODE),
          view_of("SOLIDWT", M.SOLIDWT),
          view_of("PREF", M.PREF),
          view_of("PERHS", M.PERHS),
          view_of("PESOLX", M.PESOLX),
          view_of("DIRLOAD", M.DIRLOAD),
          view_of("PORREF", M.PORREF),
          view_of("DISPCELL", M.DISPCELL),
          view_of("DISP0", M.DISP0),
          view_of("MPREDISP", M.MPREDISP),
          view_of("MPRESTRS", M.MPRESTRS),
          view_of("EBCON", M.EBCON)};
}

/// Expects that no geomechanics array exists.
inline void expect_no_geomech_array() {
  for (const ArrayView& a : geomech_arrays()) EXPECT_TRUE(a.extents.empty()) << a.name << " exists";
  EXPECT_FALSE(GEOMECH.ITYPE_BOUNDARY.allocated());
}

/// The options of a section that change which records it holds.
struct Variant {
  const char* name;
  int POROEON = 1;
  int NPR = 2;
  int PESOLVER = 1;
  int MBIOTM = 0;
  int MINITSTR = 0;
};

/// A section whose lists are all given as one value (the per-block EBIOTM list of MBIOTM = 1 holds two
/// values), print flags 1, 0, 1, ... on the NPR print times, followed by the line "NEXT SECTION".
inline std::string variant_section(const Variant& v) {
  std::string s = test::poroe_headers() + group(std::to_string(v.POROEON));
  if (v.POROEON == 0) return s + "NEXT SECTION\n";
  std::string flags;
  for (int i = 1; i <= v.NPR; ++i) flags += i % 2 == 1 ? " 1" : " 0";
  s += group(flags) + group(flags) + group("1") + group(std::to_string(v.PESOLVER));
  if (v.PESOLVER == 1) s += group("100 20 1.0E-8 1.0E-6");
  if (v.PESOLVER == 2) s += group("6 1.0E-7 300");
  s += group("1 1 1  1 1 1  1 1 1  1 1 1  1 1 1  1 1 1");
  for (int i = 0; i < 18; ++i) s += group("0") + group("0.5");
  s += group("0") + group("1.0E6") + group("0") + group("0.25") + group("0") + group("1.0");
  s += group(std::to_string(v.MBIOTM));
  if (v.MBIOTM == 0) s += group("3.0E-6");
  if (v.MBIOTM == 1) s += group("3.0E-6 4.0E-6");
  s += group("0") + group("2.65") + group(std::to_string(v.MINITSTR));
  if (v.MINITSTR == 0) {
    s += group("4500.0 4600.0 4700.0 5000.0") + group("0.7 0.8 0.9");
  } else {
    s += group("1") + group("4100 4200") + group("0") + group("4300") + group("0") + group("4400");
  }
  return s + "NEXT SECTION\n";
}

/// The switch record of the bundled example's poroelastic section (the geomechanics off).
inline const std::string EXAMPLE_POROE_SWITCH = "CC   POROEON: 0 = NO POROELASTIC GEOMECHANICS\nCC\n     0\n";

/// What replaces the example's switch record for the switch `poroeon` (1 or 2): the switch, then every
/// later record of a full section, each list one value, on the example's three table-print times.
inline std::string example_poroe_section(int poroeon) {
  const Variant v{"example", poroeon, 3};
  const std::string full = variant_section(v);
  const std::string after = full.substr((poroe_headers() + group(std::to_string(poroeon))).size());
  const std::string records = after.substr(0, after.size() - std::string("NEXT SECTION\n").size());
  return "CC   POROEON: 0 = NO POROELASTIC GEOMECHANICS\nCC\n     " + std::to_string(poroeon) + "\n" +
         records;
}

/// A test of a poroelastic reader on a deck of its own.
struct PoroeTest : DeckTest {
  /// Writes the deck, opens the deck and the echo file and runs the reader.
  void read(const std::string& deck, void (*routine)()) {
    write_file(dir / "INPUT.DAT", deck);
    open_unit(1, "INPUT.DAT", Status::Old);
    open_unit(2, "TEST.ECH", Status::Unknown);
    routine();
  }
  /// The stop of a reader that must refuse the deck.
  RunStopped stopped(const std::string& deck, void (*routine)()) {
    try {
      read(deck, routine);
    } catch (const RunStopped& s) {
      return s;
    }
    ADD_FAILURE() << "the reader did not stop";
    return {0, {}};
  }
  /// The next line of the deck after the reader.
  std::string next_line() { return reader(1).read_raw_line(); }
};

}  // namespace mrx::test
