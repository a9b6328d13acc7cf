#pragma once
// A reader of the post-processor files written for the tests, from the layout alone: records of a
// 4-byte little-endian length, the payload and the length again; a first record of the integer 123;
// then entries of a 16-byte header (8-character name, type, byte count) and, for the types 3, 5 and
// 7, one data record of exactly the byte count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace mrx::test {

using Bytes = std::string;

/// The payloads of the records of a file; a fault in the framing fails the test.
inline std::vector<Bytes> records_of(const std::filesystem::path& p) {
  const Bytes f = read_file(p);
  std::vector<Bytes> out;
  std::size_t at = 0;
  auto u32 = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = v << 8 | std::uint8_t(f[i + std::size_t(b)]);
    return v;
  };
  while (at < f.size()) {
    if (at + 4 > f.size()) {
      ADD_FAILURE() << "a record marker is cut at byte " << at;
      break;
    }
    const std::uint32_t len = u32(at);
    if (at + 8 + len > f.size() || u32(at + 4 + len) != len) {
      ADD_FAILURE() << "the record at byte " << at << " is not framed by two lengths " << len;
      break;
    }
    out.push_back(f.substr(at + 4, len));
    at += 8 + len;
  }
  return out;
}

inline std::int32_t int_at(const Bytes& b, std::size_t i) {
  std::int32_t v;
  std::memcpy(&v, b.data() + i, 4);
  return v;
}
inline double real_at(const Bytes& b, std::size_t i) {
  double v;
  std::memcpy(&v, b.data() + i, 8);
  return v;
}

struct Entry {
  std::string name;  ///< the 8 characters of the header as written
  int type = 0;
  int bytes = 0;
  bool has_data = false;
  Bytes data;

  std::vector<int> ints() const {
    std::vector<int> v;
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) v.push_back(int_at(data, i));
    return v;
  }
  std::vector<double> reals() const {
    std::vector<double> v;
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) v.push_back(real_at(data, i));
    return v;
  }
  /// The texts of a type-7 entry, each `width` characters as written.
  std::vector<std::string> texts() const {
    std::vector<std::string> v;
    const int m = int_at(data, 0);
    if (m == 0) return v;
    const std::size_t width = (data.size() - 4) / std::size_t(m);
    for (int k = 0; k < m; ++k) v.push_back(data.substr(4 + std::size_t(k) * width, width));
    return v;
  }
};

/// The entries of a file after its first record, which must be the integer 123.
inline std::vector<Entry> entries_of(const std::filesystem::path& p) {
  const auto recs = records_of(p);
  std::vector<Entry> out;
  if (recs.empty() || recs[0].size() != 4 || int_at(recs[0], 0) != 123) {
    ADD_FAILURE() << p << " does not start with the record 123";
    return out;
  }
  for (std::size_t r = 1; r < recs.size(); ++r) {
    const Bytes& h = recs[r];
    if (h.size() != 16) {
      ADD_FAILURE() << "record " << r << " is no 16-byte header";
      return out;
    }
    Entry e{h.substr(0, 8), int_at(h, 8), int_at(h, 12), false, {}};
    if (e.type == 3 || e.type == 5 || e.type == 7) {
      if (r + 1 >= recs.size()) {
        ADD_FAILURE() << "entry " << e.name << " has no data record";
        return out;
      }
      e.has_data = true;
      e.data = recs[++r];
      EXPECT_EQ(int(e.data.size()), e.bytes) << "data record of " << e.name;
    }
    out.push_back(e);
  }
  return out;
}

/// The name as the headers hold it: blank-padded to 8 characters.
inline std::string key(const std::string& name) {
  return (name + std::string(8, ' ')).substr(0, 8);
}

/// The first entry named `name`, or a failure.
inline const Entry& entry(const std::vector<Entry>& es, const std::string& name) {
  for (const Entry& e : es)
    if (e.name == key(name)) return e;
  ADD_FAILURE() << "no entry " << name;
  static const Entry none;
  return none;
}

/// The names of the entries in order (blanks on the right removed).
inline std::vector<std::string> names_of(const std::vector<Entry>& es) {
  std::vector<std::string> v;
  for (const Entry& e : es) v.push_back(e.name.substr(0, e.name.find_last_not_of(' ') + 1));
  return v;
}

/// A text with the blanks on its right removed.
inline std::string trim(const std::string& s) {
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

}  // namespace mrx::test
