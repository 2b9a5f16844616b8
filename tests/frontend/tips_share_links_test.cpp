// The menu's tip cycle, the share button and the web links.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "frontend/StartMenu.h"
#include "harness.h"
#include "platform/ads.h"
#include "platform/os.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace {

// The line the scene starts with; it stays until the first draw other than 1 is shown.
const char* const kInitialTip = "WELCOME TO LUMEN DRIFT";

class MenuExtrasTest : public ::testing::Test {
 protected:
  // Ads and system calls are recorded in global state, so each test starts by clearing what the
  // one before left.
  void SetUp() override {
    ld::ads::Reset();
    ld::ads::SetImmediateDelivery(true);
    ld::os::SetBackend(nullptr);
  }
  void TearDown() override { ld::ads::Reset(); }
  bool open() {
    if (!h.loadScene("menu")) return false;
    h.frames(1);
    // Empties the sound log so that `clicks()` doesn't count sounds from loading.
    h.soundsSince();
    return true;
  }
  std::string tip() { return h.get<ld::Text>("Menu/TipLine")->text; }
  // Reading the log consumes it, so a second call counts only the clicks made since the first.
  int clicks() {
    int n = 0;
    for (auto& s : h.soundsSince()) n += s == "click";
    return n;
  }
  Harness h;
};

// Number 1 has no text on purpose: a draw of 1 means the line stays as it is. The checks at 1, 2,
// 14 and 15 pin both ends of the range.
TEST(TipText, CoversNumbersTwoToFourteenOnly) {
  EXPECT_EQ(TipText(1), nullptr);
  EXPECT_EQ(TipText(15), nullptr);
  EXPECT_STREQ(TipText(2), "POP THE METEOROIDS");
  EXPECT_STREQ(TipText(14), "EACH POWER UPS LASTS SHORT PERIOD OF TIME");
}

TEST(TipDraw, StaysInRangeAndReachesEveryNumber) {
  std::set<int> seen;
  // The draw depends only on its seed, so these 2000 seeds give the same result on every run and
  // the check for all 14 numbers can't fail by chance.
  for (uint64_t seed = 0; seed < 2000; ++seed) {
    int n = DrawTipNumber(seed);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 14);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 14u);
}

// Follows 60 cycles frame by frame. Each starts with its number already drawn, changes the line
// after 2 s, and sets `CanRandom` when its 6 s are over, which lets the next draw happen.
TEST_F(MenuExtrasTest, TipCycleShowsTheDrawTwoSecondsIntoEverySixAndADrawOfOneKeepsTheLine) {
  ASSERT_TRUE(open());
  EXPECT_EQ(tip(), kInitialTip);
  StartMenu* m = h.get<StartMenu>("MenuController");
  std::string before = tip();
  bool sawDrawOfOne = false;
  // 60 frames a second: a cycle waits 120 frames, shows its tip, holds 240 more.
  for (int cycle = 0; cycle < 60; ++cycle) {
    // Read at the start of the cycle, since the next cycle overwrites it; the text it stands for
    // appears only later.
    const int draw = m->lastTipDraw();
    ASSERT_GE(draw, 1);
    ASSERT_FALSE(m->CanRandom);
    // 110 frames stop 10 short of the change at 120, and the 20 below end 10 past it. The margin
    // absorbs a frame or two of drift between cycles.
    h.frames(110);
    EXPECT_EQ(tip(), before) << "cycle " << cycle << ": no change before 2 s";
    h.frames(20);
    // The check for 1 also keeps a null pointer from `TipText(1)` out of the string.
    const std::string expected = draw == 1 ? before : TipText(draw);
    EXPECT_EQ(tip(), expected) << "cycle " << cycle << " drew " << draw;
    sawDrawOfOne |= draw == 1;
    before = tip();
    // The 110 and 20 frames already run in this cycle.
    int length = 130;
    // The limit of 400 turns a cycle that never ends into a failed length check instead of an
    // endless loop.
    while (!m->CanRandom && length < 400) {
      h.frames(1);
      ++length;
    }
    // 120 frames of waiting and 240 of holding make 360, or 6 s at 60 frames a second.
    EXPECT_NEAR(length, 360, 3) << "a cycle lasts 6 s";
    h.frames(1);  // the next cycle starts
  }
  // Without a draw of 1 the loop would never have tested that the line is kept, so the test
  // insists on seeing one.
  EXPECT_TRUE(sawDrawOfOne) << "this seed's 60 cycles should include a draw of 1";
}

TEST_F(MenuExtrasTest, TipCycleStandsStillWhileTheExitDialogIsOpen) {
  ASSERT_TRUE(open());
  h.back();
  h.frames(1);
  ASSERT_EQ(h.rt().timeScale(), 0);
  // Ten seconds of frames, well past the 2 s mark, but the cycle waits in game time, which stands
  // still at a time scale of 0.
  h.frames(600);
  EXPECT_EQ(tip(), kInitialTip);
}

TEST_F(MenuExtrasTest, ShareHandsSubjectAndStorePageToTheSystemAfterAClick) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(h.click("Menu/ShareButton"));
  EXPECT_EQ(clicks(), 1);
  // Exactly one call: a press must not open the share sheet twice.
  ASSERT_EQ(ld::os::Calls().size(), 1u);
  const ld::os::Call& c = ld::os::Calls()[0];
  EXPECT_EQ(c.service, "share");
  EXPECT_EQ(c.first, "Hey check out this fun Game which you can Complete under 10 mins");
  EXPECT_EQ(c.second, ld::build::LINK_STORE);
}

/// Records the intent calls in order.
struct RecordingSeam : ld::os::ShareSeam {
  // All methods write to this one list with their arguments in the text, so a single comparison
  // checks the calls, their order and their values.
  std::vector<std::string> calls;
  void newIntent() override { calls.push_back("newIntent"); }
  void setAction(const std::string& a) override { calls.push_back("setAction " + a); }
  void setType(const std::string& t) override { calls.push_back("setType " + t); }
  void putExtra(const std::string& k, const std::string& v) override {
    calls.push_back("putExtra " + k + " " + v);
  }
  void createChooser(const std::string& t) override { calls.push_back("createChooser " + t); }
  void startActivity() override { calls.push_back("startActivity"); }
};

TEST(ShareIntent, FollowsThePhoneSequence) {
  RecordingSeam seam;
  ld::os::ShareThroughSeam(seam, "Subject", "https://store");
  // The action, type and extras must be set on the intent before the chooser is made, and the
  // chooser must exist before anything is started.
  const std::vector<std::string> expected = {"newIntent",
                                             "setAction ACTION_SEND",
                                             "setType text/plain",
                                             "putExtra EXTRA_SUBJECT Subject",
                                             "putExtra EXTRA_TEXT https://store",
                                             "createChooser Share Via",
                                             "startActivity"};
  EXPECT_EQ(seam.calls, expected);
}

// Every link goes through the same `openUrl` service; the privacy link is the one that opens
// without a click sound.
TEST_F(MenuExtrasTest, LinksOpenTheirBuildSettingPages) {
  struct Case {
    const char* button;
    const char* url;
    int clicks;
  } cases[] = {
      {"Menu/CommunityButton", ld::build::LINK_COMMUNITY, 1},
      {"Menu/FacebookButton", ld::build::LINK_FACEBOOK, 1},
      {"Menu/InstagramButton", ld::build::LINK_INSTAGRAM, 1},
      {"Menu/TwitterButton", ld::build::LINK_TWITTER, 1},
      {"Menu/RateButton", ld::build::LINK_STORE, 1},
      {"Menu/PrivacyLink", ld::build::LINK_PRIVACY, 0},
  };
  ASSERT_TRUE(open());
  for (const Case& c : cases) {
    // Clearing before each press makes entry 0 the call of this button and not of an earlier row.
    ld::os::ClearCalls();
    ASSERT_TRUE(h.click(c.button));
    ASSERT_EQ(ld::os::Calls().size(), 1u) << c.button;
    EXPECT_EQ(ld::os::Calls()[0].service, "openUrl");
    EXPECT_EQ(ld::os::Calls()[0].first, c.url) << c.button;
    EXPECT_EQ(clicks(), c.clicks) << c.button;
  }
}

TEST_F(MenuExtrasTest, OnlyTheGamesOwnWebPagesOpen) {
  ASSERT_TRUE(open());
  ld::os::ClearCalls();
  // These addresses differ from the game's pages in scheme or host; each must be turned down by
  // the return value.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://elsewhere.example.com/", "",
                          "ftp://lumendrift.example.org/store"})
    EXPECT_FALSE(ld::os::OpenUrl(url)) << url;
  // A refused link must not reach the system at all, so no call is recorded.
  EXPECT_TRUE(ld::os::Calls().empty());
  EXPECT_TRUE(h.logged("Refused to open a link that is not one of the game's web pages"));
  EXPECT_EQ(ld::os::Notice::text(), ld::os::kLinkFailedNotice) << "the player is told the link did not open";
  // One of the game's own pages still opens, so the refusals above are not simply a function that
  // always says no.
  EXPECT_TRUE(ld::os::OpenUrl(ld::build::LINK_STORE));
}

}  // namespace
