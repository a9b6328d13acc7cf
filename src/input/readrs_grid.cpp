// READRS, grid and geometry: the grid type and dimensions with their checks, the natural-order and
// block-number maps, the cell sizes, the block numbering with the block sizes, and the depths.
#include <cmath>
#include <string_view>

#include "core/format.hpp"
#include "core/sp.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/grid.hpp"
#include "data/outputctl.hpp"
#include "data/print_array3d.hpp"
#include "data/sizes.hpp"
#include "input/readrs_stretches.hpp"

namespace mrx {

namespace {

constexpr std::string_view DX_FORMAT = "/ 9X 'DX(FEET)' / 1(1X 10F10.4)";
constexpr std::string_view DY_FORMAT = "/ 9X 'DY(FEET)' / 1(1X 10F10.4)";
constexpr std::string_view DZ_FORMAT = "/ 9X 'DZ(FEET)' / 1(1X 10F10.4)";
constexpr std::string_view TOP_DEPTH_FORMAT =
    "/ 10X 'D(FEET) OF MIDDLE OF TOP LAYER OR 1ST GRID BLOCK' / 1(1X 10F10.4)";
constexpr std::string_view GRID_TYPE_ERROR_HEAD =
    "1X '***** ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READRS DUE TO' 1X "
    "'INCONSISTENCY IN RESERVOIR CONFIGURATION'";
/// Degrees to radians, the single-precision value of pi/180 used as it stands.
const double DEG_TO_RAD = sp(0.017453292);

/// The Cartesian grid types: one-dimensional along x, y or z, two-dimensional and three-dimensional.
bool is_cartesian_grid_type(int IGEOM) {
  switch (IGEOM) {
    case 11:
    case 12:
    case 13:
    case 21:
    case 22:
    case 23:
    case 31:
      return true;
    default:
      return false;
  }
}

/// Whether the dimensions fit the grid type (one of the Cartesian types).
bool grid_type_fits(int IGEOM, int NX, int NY, int NZ) {
  switch (IGEOM) {
    case 11:
      return NX <= 1 && NZ <= 1;
    case 12:
      return NY <= 1 && NZ <= 1;
    case 13:
      return NX <= 1 && NY <= 1;
    case 21:
      return NX >= 2 && NY >= 2 && NZ <= 1;
    case 22:
      return NX <= 1 && NY >= 2 && NZ >= 2;
    case 23:
      return NX >= 2 && NY <= 1 && NZ >= 2;
    case 31:
      return NX >= 2 && NY >= 2 && NZ >= 2;
    default:
      return true;
  }
}

/// Reads the record group of a size switch (KDX, KDY, KDZ), refused outside 0 and 1.
int read_size_form(ListReader& deck, std::string_view name) {
  int form = 0;
  deck.skip_comments();
  deck.read(name, form);
  readrs_require_range(name, form, 0, 1);
  return form;
}

/// Reads the cell sizes of one direction: one value copied to all n, or n values; echoed with fmt.
void read_cell_sizes(ListReader& deck, std::string_view name, int form, int n, Array<double, 1>& D,
                     std::string_view fmt) {
  if (form == 0) {
    read_one_value(deck, name, block_values(D), n);
    write_fmt(ECHO_UNIT, fmt, fitted(D(1)));
  } else {
    deck.skip_comments();
    deck.read(name, values(D, n));
    write_fmt(ECHO_UNIT, fmt, fitted(items(D, n)));
  }
}

/// Refuses a cell size that is not positive among D(1..n), just read, naming the array, the index and
/// the line of the value.
void require_positive_sizes(std::string_view name, const Array<double, 1>& D, int n) {
  for (int i = 1; i <= n; ++i) {
    if (D(i) > 0.0) continue;
    readrs_error_head("NON-POSITIVE GRID BLOCK SIZE");
    write_fmt(ECHO_UNIT, "1X A '(' I4 ') =' 1X ES12.4E2", name, i, D(i));
    stop_at(last_read_place(i - 1));
  }
}

/// Depth step from layer K-1 to layer K: half the sum of their thicknesses.
double layer_step(const Array<double, 1>& DZ, int K) {
  return 0.5 * (DZ(K - 1) + DZ(K));
}

/// Depths of every block from the depth of the top cell of each column, given by column(I, J), going
/// down one depth step per layer.
template <class Top>
void depths_from_top(const Top& column) {
  auto& DEPTH = GRID.DEPTH;
  const auto& IBLK = GRID.IBLK;
  for (int I = 1; I <= GRID.NX; ++I)
    for (int J = 1; J <= GRID.NY; ++J) {
      DEPTH(IBLK(I, J, 1)) = column(I, J);
      for (int K = 2; K <= GRID.NZ; ++K)
        DEPTH(IBLK(I, J, K)) = DEPTH(IBLK(I, J, K - 1)) + layer_step(GRID.DZ, K);
    }
}

/// Dipping layers: block 1 at depth D, rising or falling with the dip angles along y and x, and the
/// layers below it at the cosine of the layer dip.
void dipping_depths(double D, double THETAX, double THETAY) {
  auto& DEPTH = GRID.DEPTH;
  const auto& IBLK = GRID.IBLK;
  const auto& DX = GRID.DX;
  const auto& DY = GRID.DY;
  const auto& DZ = GRID.DZ;
  const double ax = THETAX * DEG_TO_RAD, ay = THETAY * DEG_TO_RAD;
  const double sx = std::sin(ax), cx = std::cos(ax), sy = std::sin(ay), cy = std::cos(ay);
  DEPTH(1) = D;
  for (int J = 2; J <= GRID.NY; ++J) DEPTH(J) = DEPTH(J - 1) + 0.5 * sy * (DY(J) + DY(J - 1));
  for (int I = 2; I <= GRID.NX; ++I) {
    const double t = 0.5 * sx * (DX(I) + DX(I - 1));
    for (int J = 1; J <= GRID.NY; ++J) DEPTH(IBLK(I, J, 1)) = DEPTH(IBLK(I - 1, J, 1)) + t;
  }
  if (GRID.NZ <= 1) return;
  const double cz = std::fabs(cx * cy / std::sqrt((sy * sy + cy * cy) * cx * cx + sx * sx * cy * cy));
  for (int K = 2; K <= GRID.NZ; ++K) {
    const double t = 0.5 * cz * (DZ(K) + DZ(K - 1));
    for (int I = 1; I <= GRID.NX; ++I)
      for (int J = 1; J <= GRID.NY; ++J) DEPTH(IBLK(I, J, K)) = DEPTH(IBLK(I, J, K - 1)) + t;
  }
}

}  // namespace

void readrs_set_counts_and_strides() {
  auto& G = GRID;
  G.NB = G.NX * G.NY * G.NZ;
  G.NYNZ1 = G.NY * G.NZ + 1;
  G.NY1 = G.NY + 1;
  G.NYNZ = G.NY * G.NZ;
  G.NB1 = G.NB - 1;
  G.NBNY = G.NB - G.NY;
  G.NBNYNZ = G.NB - G.NY * G.NZ;
}

void readrs_mesh_grid_type(ListReader& deck) {
  auto& G = GRID;
  const int IGEOM_DIM = G.IGEOM;
  deck.skip_comments();
  deck.read("IGEOM INUG", G.IGEOM, G.INUG);
  write_fmt(ECHO_UNIT, "/ 6X 'IGEOM' 6X 'INUG' / 8X I3 7X I3", G.IGEOM, G.INUG);
  readrs_require_range("INUG", G.INUG, 0, 1);
  // The mesh read before the reader is of the type of the dimension section; a section of another
  // type would read other well and rock records than its mesh needs.
  if (G.IGEOM != IGEOM_DIM) {
    readrs_error_head("A GRID TYPE OTHER THAN THAT OF THE DIMENSION SECTION");
    write_fmt(ECHO_UNIT, "6X 'IGEOM' 3X 'IGEOM(DIM)' / 8X I3 10X I3", G.IGEOM, IGEOM_DIM);
    stop_at_last_read();
  }
}

void readrs_grid_type_and_size(ListReader& deck, ReadrsWork& w) {
  auto& G = GRID;
  deck.skip_comments();
  deck.read("IGEOM INUG", G.IGEOM, G.INUG);
  const InputPlace type_record = deck.record_place();
  write_fmt(ECHO_UNIT, "/ 6X 'IGEOM' 6X 'INUG' / 8X I3 7X I3", G.IGEOM, G.INUG);
  // The segment loop advances the clock only for INUG 0 or 1.
  readrs_require_range("INUG", G.INUG, 0, 1);
  // Unstructured and corner-point grids have readers of their own.
  if (G.IGEOM == 20 || G.IGEOM == 30 || G.IGEOM == 50) {
    readrs_error_head("A GRID TYPE THAT THIS READER DOES NOT SERVE");
    write_fmt(ECHO_UNIT, "6X 'IGEOM' / 8X I3", G.IGEOM);
    stop_at_last_read();
  }
  // Any other number names no grid: its neighbours, volumes and flow terms would be built for none.
  if (!is_cartesian_grid_type(G.IGEOM))
    readrs_refuse_value("IGEOM", G.IGEOM,
                        "11, 12, 13, 21, 22, 23 OR 31 (20, 30 AND 50 WITH THEIR MESH FILES)");
  if (G.IGEOM > 20 && OUTPUTCTL.NPF > 0)
    write_fmt(ECHO_UNIT,
              "1X '****  PROFILE PRINTING WAS IGNORED  *****' / 1X '      (NOT A 1-D CASE, IGEOM =' I3 ')'",
              G.IGEOM);

  deck.skip_comments();
  deck.read("NX NY NZ", G.NX, G.NY, G.NZ);
  write_fmt(ECHO_UNIT, "/ 9X 'NX' 8X 'NY' 8X 'NZ' / 7X I4 6X I4 6X I4", G.NX, G.NY, G.NZ);
  if (G.NX > SIZES.NXM || G.NY > SIZES.NYM || G.NZ > SIZES.NZM) {
    write_fmt(ECHO_UNIT,
              "1X '*****ERROR *****' / 1X 'PROGRAM STOPPED IN SUBROUTINE READRS DUE TO' / "
              "1X 'INSUFFICIENT ARRAY SIZE FOR RESERVOIR GRID BLOCKS' / 8X 'NXM' 7X 'NYM' 7X 'NZM' / 7X I4 "
              "2(6X I4)",
              SIZES.NXM, SIZES.NYM, SIZES.NZM);
    stop_at_last_read();
  }
  if (G.NX < 1 || G.NY < 1 || G.NZ < 1) {
    readrs_error_head("A NUMBER OF GRID BLOCKS BELOW 1");
    write_fmt(ECHO_UNIT, "9X 'NX' 8X 'NY' 8X 'NZ' / 7X I4 6X I4 6X I4", G.NX, G.NY, G.NZ);
    stop_at_last_read();
  }

  // Natural position and block number of every cell; in block order a list holds the blocks by number.
  for (int K = 1; K <= G.NZ; ++K)
    for (int J = 1; J <= G.NY; ++J)
      for (int I = 1; I <= G.NX; ++I) {
        w.INAT(I, J, K) = I + G.NX * (J - 1) + G.NX * G.NY * (K - 1);
        w.BLOCKMAP(I, J, K) = J + G.NY * (K - 1) + G.NY * G.NZ * (I - 1);
      }
  const ListOrder lists = w.variant->lists;
  w.order =
      BlockOrder{G.NX, G.NY, G.NZ, lists == ListOrder::NATURAL ? &w.INAT : &w.BLOCKMAP, &w.BLOCKMAP, lists};

  if (G.INUG == 1 && G.IGEOM != 23 && G.IGEOM != 12) {
    write_fmt(ECHO_UNIT, GRID_TYPE_ERROR_HEAD);
    write_fmt(ECHO_UNIT,
              "6X 'INUG' 8X 'IGEOM' 8X 'NX' 8X 'NY' 8X 'NZ' / 1X 5(6X I4) / "
              "1X 'IGEOM=23 (2-D X-Z) OR IGEOM=12 (1-D X) IS REQUIRED' 1X 'WHEN USING THE VARIABLE WIDTH "
              "X-SECTION OPTION'",
              G.INUG, G.IGEOM, G.NX, G.NY, G.NZ);
    stop_at(type_record);
  }
  if (!grid_type_fits(G.IGEOM, G.NX, G.NY, G.NZ)) {
    write_fmt(ECHO_UNIT, GRID_TYPE_ERROR_HEAD);
    write_fmt(ECHO_UNIT, "6X 'IGEOM' 8X 'NX' 8X 'NY' 8X 'NZ' / 1X 4(6X I4)", G.IGEOM, G.NX, G.NY, G.NZ);
    stop_at_last_read();
  }
}

void readrs_block_sizes_and_depths(ListReader& deck, ReadrsWork& w) {
  auto& G = GRID;

  // Cell sizes per index.
  G.KDX = read_size_form(deck, "KDX");
  read_cell_sizes(deck, "DX", G.KDX, G.NX, G.DX, DX_FORMAT);
  require_positive_sizes("DX", G.DX, G.NX);

  G.KDY = read_size_form(deck, "KDY");
  if (G.INUG == 1) {
    // Variable width: one width per x column, which becomes the y size of every block of the column.
    if (G.KDY != 1) {
      write_fmt(ECHO_UNIT, GRID_TYPE_ERROR_HEAD);
      write_fmt(ECHO_UNIT,
                "6X 'INUG' 7X 'KDY' / 1X 2(6X I4) / 1X 'KDY=1 (ONE WIDTH PER X COLUMN) IS REQUIRED' 1X "
                "'WHEN USING THE VARIABLE WIDTH X-SECTION OPTION'",
                G.INUG, G.KDY);
      stop_at_last_read();
    }
    deck.skip_comments();
    deck.read("WIDTH", values(w.WIDTH, G.NX));
    write_fmt(ECHO_UNIT, DY_FORMAT, fitted(items(w.WIDTH, G.NX)));
    require_positive_sizes("WIDTH", w.WIDTH, G.NX);
    G.NB = G.NX * G.NY * G.NZ;
    for (int n = 1; n <= G.NB; ++n) G.DYB(n) = w.WIDTH((n + G.NZ - 1) / G.NZ);
  } else {
    read_cell_sizes(deck, "DY", G.KDY, G.NY, G.DY, DY_FORMAT);
    require_positive_sizes("DY", G.DY, G.NY);
  }

  G.KDZ = read_size_form(deck, "KDZ");
  read_cell_sizes(deck, "DZ", G.KDZ, G.NZ, G.DZ, DZ_FORMAT);
  require_positive_sizes("DZ", G.DZ, G.NZ);

  readrs_set_counts_and_strides();

  // Block numbering, y fastest, then z, then x, and the block sizes.
  int n = 0;
  for (int I = 1; I <= G.NX; ++I)
    for (int K = 1; K <= G.NZ; ++K)
      for (int J = 1; J <= G.NY; ++J) {
        ++n;
        G.IBLK(I, J, K) = n;
        G.DXB(n) = G.DX(I);
        if (G.INUG != 1) G.DYB(n) = G.DY(J);
        G.DZB(n) = G.DZ(K);
      }

  // Depths.
  deck.skip_comments();
  deck.read("MD", G.MD);
  write_fmt(ECHO_UNIT, "/ 10X 'MD' / 9X I2", G.MD);
  readrs_require_range("MD", G.MD, 0, 5);
  auto& WORK = w.WORK;
  switch (G.MD) {
    case 0: {
      double D = 0.0;
      deck.skip_comments();
      deck.read("D", D);
      write_fmt(ECHO_UNIT, TOP_DEPTH_FORMAT, fitted(D));
      depths_from_top([D](int, int) { return D; });
      break;
    }
    case 1:
      read_block_list(deck, "DEPTH", w.order, WORK, block_values(G.DEPTH));
      break;
    case 2: {
      double D = 0.0, THETAX = 0.0, THETAY = 0.0;
      deck.skip_comments();
      deck.read("D THETAX THETAY", D, THETAX, THETAY);
      write_fmt(ECHO_UNIT, TOP_DEPTH_FORMAT, fitted(D));
      write_fmt(ECHO_UNIT, "5X 'THETAX' 4X 'THETAY IN DEGREES' / 2X F9.4 1X F9.4", fitted(THETAX),
                fitted(THETAY));
      dipping_depths(D, THETAX, THETAY);
      break;
    }
    case 3:
    case 5: {
      if (G.MD == 3) {
        deck.skip_comments();
        deck.read("DEPTH", values(WORK, G.NX * G.NY));
      } else {
        ListReader& file = reader(open_block_file("DEPTH", "MD", G.MD));
        file.skip_lines(1);
        file.read("DEPTH", values(WORK, G.NX * G.NY));
      }
      const BlockOrder& order = w.order;
      depths_from_top([&WORK, &order](int I, int J) { return WORK(order.column(I, J)); });
      break;
    }
    case 4:
      read_block_file_array(reader(open_block_file("DEPTH", "MD", G.MD)), "DEPTH", w.order, WORK,
                            block_values(G.DEPTH));
      break;
  }
  write_fmt(ECHO_UNIT, "/ 10X 'D(FEET)'");
  PRINT_ARRAY3D(ECHO_UNIT, G.DEPTH);
}

}  // namespace mrx
