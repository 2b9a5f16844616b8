#pragma once
// Runs the lumendrift binary in-process with the tools' options, in a scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace ld::test {

/// What one run of the binary printed and returned.
struct Outcome {
  int code = 0;
  std::string out, err;
};

/// A scratch folder per test (named after it, removed afterwards).
class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    // Per process too: other builds of this suite may run at the same time.
    root_ = std::filesystem::temp_directory_path() / ("ld-tools-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string path(const std::string& rel) const { return (root_ / rel).string(); }

  /// Runs the binary headless on the source tree's scenes with `args` added.
  Outcome run(std::vector<std::string> args) {
    std::vector<std::string> all = {"--headless", "--scenes", std::string(LD_SOURCE_DIR) + "/scenes",
                                    "--data-dir", path("data")};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    int code = RunApp(all, out, err);
    return {code, out.str(), err.str()};
  }

  std::string readFile(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void writeFile(const std::string& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  std::filesystem::path root_;
};

/// The last line of `text` parsed as JSON (the summary), or null when it is not JSON.
inline nlohmann::json LastJsonLine(const std::string& text) {
  std::string line;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) line = l;
  return nlohmann::json::parse(line, nullptr, false);
}

}  // namespace ld::test
