// The layers of the source tree: core includes nothing of ours, data includes core only, and the
// subsystem folders keep the order solvers < grids < pressure < fluid < phase < rockfluid < input <
// output < transport < wells < processes < geomech < main < app: a folder includes core, data and the
// headers of the folders below it, never above. A subsystem that includes another's header must also link
// it (MRX_CALLS_<folder> in CMakeLists.txt), and links only the folders below it, so that the link order
// follows the calls and has no cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

/// The folders of src/ from the bottom layer up.
const std::vector<std::string> ORDER = {"core",      "data",      "solvers", "grids",  "pressure",  "fluid",
                                        "phase",     "rockfluid", "input",   "output", "transport", "wells",
                                        "processes", "geomech",   "main",    "app"};

/// The place of a folder in ORDER, or -1 for a folder that is not in it.
int rank_of(const std::string& folder) {
  const auto it = std::find(ORDER.begin(), ORDER.end(), folder);
  return it == ORDER.end() ? -1 : static_cast<int>(it - ORDER.begin());
}

bool is_subsystem(const std::string& folder) {
  const int r = rank_of(folder);
  return r > rank_of("data") && r < rank_of("main");
}

struct Include {
  std::string file;  ///< path below src/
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

std::string folder_of(const std::string& path) {
  return path.substr(0, path.find('/'));
}

/// Whether a file of folder `from` may include a header of folder `to`: its own folder, or one below it
/// (core includes nothing of ours but itself).
bool allowed(const std::string& from, const std::string& to) {
  if (from == to) return true;
  if (from == "core") return false;
  const int f = rank_of(from), t = rank_of(to);
  return f >= 0 && t >= 0 && t < f;
}

/// Every include of the tree below `src` that breaks the layers, as "file:line includes ...".
std::vector<std::string> layer_faults(const fs::path& src) {
  std::vector<std::string> out;
  for (const auto& inc : project_includes(src)) {
    const std::string where =
        "src/" + inc.file + ":" + std::to_string(inc.line) + " includes \"" + inc.target + "\"";
    if (inc.target.find('/') == std::string::npos) {
      out.push_back(where + " without its folder");
    } else if (inc.target.find(".cpp") != std::string::npos) {
      out.push_back(where + ", a source file");
    } else if (!allowed(folder_of(inc.file), folder_of(inc.target))) {
      out.push_back(where + ": folder " + folder_of(inc.file) + " may not include " + folder_of(inc.target));
    }
  }
  return out;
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
  ASSERT_FALSE(project_includes(root / "src").empty());
  for (const auto& fault : layer_faults(root / "src")) ADD_FAILURE() << fault;
}

// The check itself finds an include up the order, one across a layer of its own and one of a source file.
TEST(IncludeLayers, AnIncludeUpTheOrderIsFound) {
  const mrx::test::TempDir dir;
  const fs::path src = dir / "src";
  const auto write = [&](const std::string& file, const std::string& text) {
    fs::create_directories((src / file).parent_path());
    mrx::test::write_file(src / file, text);
  };
  write("fluid/lab.cpp", "#include \"data/groups.hpp\"\n#include \"phase/phase.hpp\"\n");
  write("grids/eq.cpp", "#include \"solvers/solvers.hpp\"\n#include \"pressure/pressure.hpp\"\n");
  write("core/x.cpp", "#include \"data/groups.hpp\"\n");
  write("wells/y.cpp", "#include \"output/write.cpp\"\n");
  auto faults = layer_faults(src);
  std::sort(faults.begin(), faults.end());
  const std::vector<std::string> expect = {
      "src/core/x.cpp:1 includes \"data/groups.hpp\": folder core may not include data",
      "src/fluid/lab.cpp:2 includes \"phase/phase.hpp\": folder fluid may not include phase",
      "src/grids/eq.cpp:2 includes \"pressure/pressure.hpp\": folder grids may not include pressure",
      "src/wells/y.cpp:1 includes \"output/write.cpp\", a source file",
  };
  EXPECT_EQ(faults, expect);
}

TEST(IncludeLayers, EverySubsystemLinksTheSubsystemsItIncludes) {
  const fs::path root = MRX_SOURCE_DIR;
  const auto calls = declared_calls(root / "CMakeLists.txt");
  for (const auto& inc : project_includes(root / "src")) {
    const std::string from = folder_of(inc.file);
    const std::string to = folder_of(inc.target);
    if (from == to || !is_subsystem(from) || !is_subsystem(to)) continue;
    const auto it = calls.find(from);
    EXPECT_TRUE(it != calls.end() && it->second.count(to))
        << "src/" << inc.file << ":" << inc.line << " includes \"" << inc.target
        << "\" but CMakeLists.txt does not list " << to << " in MRX_CALLS_" << from;
  }
}

// The libraries link downward only: every folder a subsystem links lies below it, so the link has no
// cycle, and the subsystem list of CMakeLists.txt keeps the order.
TEST(IncludeLayers, EverySubsystemLinksOnlyDownward) {
  const fs::path root = MRX_SOURCE_DIR;
  for (const auto& [from, callees] : declared_calls(root / "CMakeLists.txt")) {
    EXPECT_TRUE(is_subsystem(from)) << "MRX_CALLS_" << from << " names no subsystem folder";
    for (const auto& to : callees) {
      EXPECT_TRUE(is_subsystem(to) && rank_of(to) < rank_of(from))
          << "MRX_CALLS_" << from << " links " << to << ", which is not below it";
    }
  }
  std::ifstream in(root / "CMakeLists.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  const std::string s = text.str();
  ASSERT_TRUE(std::regex_search(s, m, std::regex(R"(set\(MRX_SUBSYSTEMS([^)]*)\))")));
  std::istringstream names(m[1].str());
  std::vector<std::string> listed, expect;
  for (std::string name; names >> name;) listed.push_back(name);
  for (const auto& f : ORDER)
    if (is_subsystem(f)) expect.push_back(f);
  EXPECT_EQ(listed, expect);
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
      {"fluid", "phase", false},   {"phase", "fluid", true},    {"grids", "pressure", false},
      {"pressure", "grids", true}, {"solvers", "grids", false}, {"fluid", "main", false},
      {"input", "app", false},     {"main", "wells", true},     {"main", "app", false},
      {"app", "main", true},       {"wells", "extra", false},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(allowed(c.from, c.to), c.ok);
  }
}

}  // namespace
