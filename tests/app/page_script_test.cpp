// The page's script entry: scenario lines run against a game that is already running, between
// its frames, and every answer comes back as JSON lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/game_app.h"

namespace {

namespace fs = std::filesystem;

class RunningGame : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("ld-page-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "scenes");
    std::ofstream(root_ / "scenes/menu.json") << R"({"scene": "menu", "objects": [{"name": "Title"}]})";
    std::ofstream(root_ / "scenes/play.json") << R"({"scene": "play", "objects": [{"name": "Arena"}]})";
    ld::AppOptions o;
    o.headless = true;
    o.scenesDir = (root_ / "scenes").string();
    o.dataDir = (root_ / "data").string();
    app_ = std::make_unique<ld::GameApp>(o);
    std::string error;
    ASSERT_TRUE(app_->init(error)) << error;
  }
  void TearDown() override {
    app_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
  std::unique_ptr<ld::GameApp> app_;
};

TEST_F(RunningGame, LinesRunAgainstTheLiveGameAndPrintJson) {
  EXPECT_EQ(app_->runScriptText("print scene\nsetting isSound 0\nprint settings"),
            "{\"scene\":\"menu\",\"index\":0}\n{\"settings\":{\"isSound\":0}}\n");
  // Frames run on the spot, inside the call.
  const long long before = app_->session().rt().frameCount();
  EXPECT_EQ(app_->runScriptText("frames 3"), "");
  EXPECT_EQ(app_->session().rt().frameCount(), before + 3);
}

TEST_F(RunningGame, RefusedLinesEndTheTextWithOneErrorLine) {
  struct Case {
    const char* text;
    const char* answer;
  };
  const Case cases[] = {
      // A line that cannot be parsed stops everything before it runs.
      {"print scene\njump", "{\"error\":\"script:2: unknown command \\\"jump\\\"\"}\n"},
      // The game already runs: what only a fresh run takes is refused where it stands.
      {"print scene\nstart\nprint scene",
       "{\"scene\":\"menu\",\"index\":0}\n{\"error\":\"script:2: start given twice\"}\n"},
      {"seed 4", "{\"error\":\"script:1: seed must come before start\"}\n"},
      {"print Nowhere", "{\"error\":\"script:1: no object \\\"Nowhere\\\"\"}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(app_->runScriptText(c.text), c.answer) << c.text;
  EXPECT_EQ(app_->runScriptText(""), "");
  // The game runs on unharmed.
  EXPECT_TRUE(app_->event());
}

}  // namespace
