// The layers of the source tree: core includes nothing of ours, data includes core only, a subsystem
// folder includes core, data and other subsystems' headers, and only app includes main. A subsystem that
// includes another's header must also link it (MRX_CALLS_<folder> in CMakeLists.txt), so that the link
// order follows the calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> SUBSYSTEMS = {"input",     "fluid",  "phase",     "rockfluid",
                                          "wells",     "pressure", "solvers", "transport",
                                          "output",    "processes", "geomech", "grids"};

struct Include {
  std::string file;    ///< path below src/
  int line;
  std::string target;  ///< the included path, e.g. "data/grid.hpp"
};

std::vector<Include> project_includes(const fs::path& src) {
  std::vector<Include> out;
  const std::regex re(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".hpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, re)) {
        out.push_back({fs::relative(entry.path(), src).generic_string(), n, m[1]});
      }
    }
  }
  return out;
}

std::string folder_of(const std::string& path) { return path.substr(0, path.find('/')); }

/// Whether a file of folder `from` may include a header of folder `to`.
bool allowed(const std::string& from, const std::string& to) {
  if (from == to) return true;
  if (from == "core") return false;
  if (from == "data") return to == "core";
  if (SUBSYSTEMS.count(from)) return to == "core" || to == "data" || SUBSYSTEMS.count(to) > 0;
  if (from == "main") return to != "app";
  return from == "app";
}

/// The MRX_CALLS_<folder> lists of CMakeLists.txt.
std::map<std::string, std::set<std::string>> declared_calls(const fs::path& cmake) {
  std::ifstream in(cmake);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::map<std::string, std::set<std::string>> calls;
  const std::regex re(R"(set\(MRX_CALLS_([a-z]+)([^)]*)\))");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
    std::istringstream names((*it)[2].str());
    std::string name;
    while (names >> name) calls[(*it)[1]].insert(name);
  }
  return calls;
}

TEST(IncludeLayers, EveryIncludeRespectsTheLayers) {
  const fs::path root = MRX_SOURCE_DIR;
  const auto includes = project_includes(root / "src");
  ASSERT_FALSE(includes.empty());
  for (const auto& inc : includes) {
    if (inc.target.find('/') == std::string::npos) {
      ADD_FAILURE() << "src/" << inc.file << ":" << inc.line << " includes \"" << inc.target
                    << "\" without its folder";
      continue;
    }
    const std::string from = folder_of(inc.file);
    const std::string to = folder_of(inc.target);
    EXPECT_TRUE(allowed(from, to)) << "src/" << inc.file << ":" << inc.line << " includes \""
                                   << inc.target << "\": folder " << from << " may not include " << to;
    EXPECT_EQ(inc.target.find(".cpp"), std::string::npos)
        << "src/" << inc.file << ":" << inc.line << " includes a source file";
  }
}

TEST(IncludeLayers, EverySubsystemLinksTheSubsystemsItIncludes) {
  const fs::path root = MRX_SOURCE_DIR;
  const auto calls = declared_calls(root / "CMakeLists.txt");
  for (const auto& inc : project_includes(root / "src")) {
    const std::string from = folder_of(inc.file);
    const std::string to = folder_of(inc.target);
    if (from == to || !SUBSYSTEMS.count(from) || !SUBSYSTEMS.count(to)) continue;
    const auto it = calls.find(from);
    EXPECT_TRUE(it != calls.end() && it->second.count(to))
        << "src/" << inc.file << ":" << inc.line << " includes \"" << inc.target
        << "\" but CMakeLists.txt does not list " << to << " in MRX_CALLS_" << from;
  }
}

// The rule itself, on the pairs that matter.
TEST(IncludeLayers, RuleTable) {
  struct Case {
    const char* from;
    const char* to;
    bool ok;
  };
  const Case CASES[] = {
      {"core", "core", true},      {"core", "data", false},     {"data", "core", true},
      {"data", "fluid", false},    {"data", "main", false},     {"fluid", "data", true},
      {"fluid", "phase", true},    {"fluid", "main", false},    {"input", "app", false},
      {"main", "wells", true},     {"main", "app", false},      {"app", "main", true},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(allowed(c.from, c.to), c.ok);
  }
}

}  // namespace
