#pragma once
// The benchmarks' decks: a deck read from the source tree, and its text with edits applied in turn, each
// the first occurrence of its text (an edit whose text is not found stops the benchmark).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mrx::bench {

inline std::string read_deck(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string() + " (run from the source tree)");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string edited_deck(std::string t, const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const auto at = t.find(from);
    if (at == std::string::npos) throw std::runtime_error("deck edit not found: " + from);
    t.replace(at, from.size(), to);
  }
  return t;
}

}  // namespace mrx::bench
