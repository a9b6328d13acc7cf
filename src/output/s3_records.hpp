#pragma once
// The keyword-record files of the S3GRAPH post-processor. Every file is a sequence of unformatted
// sequential records (core/units.hpp: 4-byte little-endian length, payload, length again): a first
// record holding the integer 123, then keyword entries. An entry is a header record of 16 bytes (the
// keyword name blank-padded to 8 characters, the type code, the byte count, both 32-bit integers)
// followed, for the data types, by one data record of exactly that many bytes:
//   type 3  n integers                      byte count 4n
//   type 5  n reals (IEEE binary64)         byte count 8n
//   type 7  m, then m texts of width w      byte count 4 + m w
// The group headers (type -8 "GRIDDATA" before a grid vector, type -3 "IPERF"/"JPERF"/"KPERF" before a
// well's completion indices) have no data record of their own.
#include <string>
#include <string_view>
#include <vector>

namespace mrx {

/// Type codes of the keyword entries.
constexpr int S3_INTEGERS = 3;
constexpr int S3_REALS = 5;
constexpr int S3_TEXTS = 7;
constexpr int S3_GRID_GROUP = -8;
constexpr int S3_WELL_GROUP = -3;

/// The first record of every file: one integer, 123.
void s3_first_record(int unit);
/// A group header: name, type and byte count, no data record.
void s3_group_header(int unit, std::string_view name, int type, int bytes);
/// A type-3 entry of n integers.
void s3_integers(int unit, std::string_view name, const int* v, int n);
void s3_integer(int unit, std::string_view name, int v);
/// A type-5 entry of n reals.
void s3_reals(int unit, std::string_view name, const double* v, int n);
void s3_real(int unit, std::string_view name, double v);
/// A type-7 entry: the number of texts, then each text blank-padded (or cut) to `width` characters.
void s3_texts(int unit, std::string_view name, int width, const std::vector<std::string>& texts);
/// A grid vector of the per-block values A(1..): the "GRIDDATA" group header, then the type-5 entry
/// `name` holding one value per cell, I fastest, then J, then K, cell (I,J,K) taking the value of
/// block IBLK(I,J,K); on grid type 50 the blocks 1..NX NY NZ in storage order.
void s3_grid_vector(int unit, std::string_view name, const double* A);

/// On the unstructured grid types (20, 30) the post-processor files have no grid: the writer `routine`
/// writes an error block on the echo file and stops the run.
void s3_require_block_grid(std::string_view routine);

}  // namespace mrx
