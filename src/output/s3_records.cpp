// The record operations that the post-processor writers share.
#include "output/s3_records.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/format.hpp"
#include "core/stop.hpp"
#include "core/units.hpp"
#include "data/groups.hpp"
#include "data/unit_numbers.hpp"

namespace mrx {

namespace {

// put copies numbers into the payload byte for byte as they lie in memory, so the byte order of
// the files is that of the host.
static_assert(std::endian::native == std::endian::little, "the post-processor files are little-endian");

constexpr std::int32_t FIRST_RECORD = 123;
constexpr int NAME_WIDTH = 8;

/// The payload of the record being built; kept between writes so that no write allocates once it
/// has grown to the largest record.
std::vector<char>& payload() {
  // One buffer serves every unit, so a record must be completed and flushed before another is
  // begun.
  static std::vector<char> p;
  return p;
}

// Fixed-width field: longer text is cut and shorter text padded with blanks, so a 3-character name
// in a field of 8 gets five blanks.
void put_text(std::vector<char>& p, std::string_view s, int width) {
  const std::size_t n = std::min<std::size_t>(s.size(), std::size_t(width));
  p.insert(p.end(), s.begin(), s.begin() + long(n));
  p.insert(p.end(), std::size_t(width) - n, ' ');
}

template <class T>
void put(std::vector<char>& p, const T* v, int n) {
  // With no values the payload stays as it is; an entry of n = 0 is therefore a header giving 0
  // bytes followed by an empty record.
  if (n <= 0) return;
  const char* b = reinterpret_cast<const char*>(v);
  p.insert(p.end(), b, b + std::size_t(n) * sizeof(T));
}

void flush_payload(int unit) {
  auto& p = payload();
  write_record(unit, p.data(), p.size());
  // data_entry and s3_texts append without clearing first, so leftovers here would end up in their
  // next record.
  p.clear();
}

void header(int unit, std::string_view name, int type, int bytes) {
  auto& p = payload();
  p.clear();
  put_text(p, name, NAME_WIDTH);
  const std::int32_t tb[2] = {type, bytes};
  put(p, tb, 2);
  flush_payload(unit);
}

/// Cell values in the order of the files: I fastest, then J, then K.
std::vector<double>& cell_values() {
  static std::vector<double> v;
  return v;
}

/// A data entry of n values: its header, then the data record.
template <class T>
void data_entry(int unit, std::string_view name, int type, const T* v, int n) {
  // The header carries the byte length of the data that follows: three doubles give 24.
  header(unit, name, type, int(sizeof(T)) * n);
  auto& p = payload();
  put(p, v, n);
  flush_payload(unit);
}

}  // namespace

void s3_first_record(int unit) {
  write_record(unit, &FIRST_RECORD, sizeof FIRST_RECORD);
}

void s3_group_header(int unit, std::string_view name, int type, int bytes) {
  header(unit, name, type, bytes);
}

void s3_integers(int unit, std::string_view name, const int* v, int n) {
  data_entry(unit, name, S3_INTEGERS, v, n);
}

void s3_integer(int unit, std::string_view name, int v) {
  s3_integers(unit, name, &v, 1);
}

void s3_reals(int unit, std::string_view name, const double* v, int n) {
  data_entry(unit, name, S3_REALS, v, n);
}

void s3_real(int unit, std::string_view name, double v) {
  s3_reals(unit, name, &v, 1);
}

void s3_texts(int unit, std::string_view name, int width, const std::vector<std::string>& texts) {
  const int m = int(texts.size());
  // The length covers the leading 4-byte count as well as the padded texts: 3 texts of width 8
  // give 28.
  header(unit, name, S3_TEXTS, 4 + m * width);
  auto& p = payload();
  const std::int32_t count = m;
  put(p, &count, 1);
  for (const std::string& t : texts) put_text(p, t, width);
  flush_payload(unit);
}

void s3_grid_vector(int unit, std::string_view name, const double* A) {
  const auto& G = GRID;
  const int NCELL = G.NX * G.NY * G.NZ;
  auto& v = cell_values();
  v.resize(std::size_t(NCELL));
  // Grid type 50 takes A in its stored order, without IBLK. Elsewhere IBLK gives the 1-based block
  // of each cell, hence the -1; with NX = 2, cell (1,2,1) lands in v[2].
  if (G.IGEOM == 50) {
    for (int n = 0; n < NCELL; ++n) v[std::size_t(n)] = A[n];
  } else {
    std::size_t c = 0;
    for (int k = 1; k <= G.NZ; ++k)
      for (int j = 1; j <= G.NY; ++j)
        for (int i = 1; i <= G.NX; ++i) v[c++] = A[G.IBLK(i, j, k) - 1];
  }
  // The group header must come directly before the entry it announces; 100 cells give a length of
  // 808.
  s3_group_header(unit, "GRIDDATA", S3_GRID_GROUP, 8 * NCELL + 8);
  s3_reals(unit, name, v.data(), NCELL);
}

// Returns only when the grid type is neither 20 nor 30; the routine name passed in appears in the
// error block.
void s3_require_block_grid(std::string_view routine) {
  const int IGEOM = GRID.IGEOM;
  if (IGEOM != 20 && IGEOM != 30) return;
  write_line(ECHO_UNIT, " ***** ERROR *****");
  write_line(ECHO_UNIT, " PROGRAM STOPPED IN SUBROUTINE " + std::string(routine) + " DUE TO");
  write_fmt(ECHO_UNIT, "(1X, 'THE S3GRAPH FILES (IRESTYP = 2) ARE NOT AVAILABLE ON GRID TYPE IGEOM = ', I2)",
            IGEOM);
  stop_for_item("IRESTYP");
}

}  // namespace mrx
