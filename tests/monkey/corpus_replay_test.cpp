// Every file of the fuzzers' corpus (tests/corpus/) through the normal loader entry points: a
// scene file is built or refused with one line, a settings file is read or set aside with one
// line, a command line or a script is taken or refused with one line. An input that once crashed a fuzzer is
// kept there and so stays a regression case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/game_types.h"
#include "app/options.h"
#include "devtools/script.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles(const std::string& kind) {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(fs::path(LD_SOURCE_DIR) / "tests/corpus" / kind))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    do root_ = fs::temp_directory_path() / ("ld-corpus-" + std::to_string(rd()));
    while (!fs::create_directory(root_));
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root() const { return root_; }

 private:
  fs::path root_;
};

bool OneLine(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }

TEST(CorpusReplay, SceneFilesLoadOrAreRefusedInOneLine) {
  const ld::TypeRegistry registry = MakeGameRegistry();
  auto files = CorpusFiles("scenes");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    // Alone in a folder, as the fuzzer sees it: includes can only reach what sits beside it.
    TempDir dir;
    fs::copy_file(file, dir.root() / "case.json");
    std::string error;
    auto scene = ld::LoadSceneFile(dir.root().string(), "case.json", registry, error);
    if (!scene) {
      EXPECT_TRUE(OneLine(error)) << error;
    }
  }
}

TEST(CorpusReplay, SettingsFilesLoadOrAreSetAsideInOneLine) {
  auto files = CorpusFiles("settings");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    TempDir dir;
    const fs::path path = dir.root() / "settings.dat";
    fs::copy_file(file, path);
    ld::Settings loaded(path.string());
    if (!loaded.loadMessage().empty()) {
      EXPECT_TRUE(OneLine(loaded.loadMessage())) << loaded.loadMessage();
      EXPECT_TRUE(loaded.values().empty());
      continue;
    }
    // What was read is written back and read again unchanged.
    loaded.setInt("monkey-probe", 1);
    ASSERT_TRUE(loaded.flush());
    ld::Settings again(path.string());
    EXPECT_EQ(again.loadMessage(), "");
    EXPECT_EQ(again.values(), loaded.values());
  }
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CorpusReplay, CommandLinesAreTakenOrRefusedInOneLine) {
  for (const fs::path& file : CorpusFiles("options")) {
    SCOPED_TRACE(file.filename().string());
    // Arguments are cut at NUL bytes, as the fuzzer cuts them.
    std::vector<std::string> args(1);
    for (char c : ReadAll(file)) {
      if (c == 0) args.emplace_back();
      else args.back() += c;
    }
    ld::AppOptions options;
    std::string error;
    if (ld::ParseOptions(args, options, error) == ld::ParseResult::Error) {
      EXPECT_TRUE(OneLine(error)) << error;
    }
  }
}

TEST(CorpusReplay, ScriptsParseOrAreRefusedInOneLine) {
  for (const fs::path& file : CorpusFiles("scripts")) {
    SCOPED_TRACE(file.filename().string());
    std::vector<ld::ScriptLine> lines;
    std::string error;
    if (!ld::ParseScript(ReadAll(file), "case.txt", lines, error)) {
      EXPECT_TRUE(OneLine(error)) << error;
    }
  }
}

}  // namespace
