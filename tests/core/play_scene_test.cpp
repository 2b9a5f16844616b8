// The play scene as shipped: the star, camera, shared state and sound table are wired so that
// the rest of the game finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CameraShake.h"
#include "energy/Progress.h"
#include "star_fixture.h"

namespace {

TEST(PlayScene, PublishesAndTagsWhatOthersLookUp) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  EXPECT_EQ(h.rt().targetFrameRate(), 60);
  EXPECT_EQ(h.rt().vSyncCount(), 0);
  EXPECT_EQ(Helper::instance, h.get<Helper>("Helper"));
  EXPECT_EQ(PlayerController::instance, h.get<PlayerController>("Player"));
  EXPECT_EQ(Progress::instance, h.get<Progress>("HUD/GlowBar"));
  ASSERT_NE(ld::FindWithTag("CameraShake Manager"), nullptr);
  EXPECT_NE(ld::FindWithTag("CameraShake Manager")->getComponent<CameraShake>()->camAnim, nullptr);
  EXPECT_EQ(ld::FindWithTag("Progress"), h.object("HUD/GlowBar"));
  EXPECT_EQ(ld::FindWithTag("Player"), h.object("Player"));
  std::vector<ld::GameObject*> borders;
  h.scene().FindAllWithTag("Border", borders);
  EXPECT_EQ(borders.size(), 4u);
  EXPECT_NE(h.get<Helper>("Helper")->PowerUpRed, nullptr);

  auto* audio = h.get<AudioManager>("AudioManager");
  for (const char* name : {"ingamemusic", "click", "btnsound", "Victory", "playerDestroy", "lowenergy", "points",
                           "Startrecharge", "powerUp", "shoot", "popsound", "explode", "ShieldPop", "playershoot"}) {
    const bool present = std::any_of(audio->sounds.begin(), audio->sounds.end(),
                                     [&](const Sounds& s) { return s.name == name && s.source; });
    EXPECT_TRUE(present) << name;
  }
  EXPECT_TRUE(audio->sounds[0].source->loop) << "the music loops";
}

TEST(PlayScene, TheStarSteersWithTheJoystickThePowerControlsKeep) {
  struct Row { int fxdjst; const char* joystick; };
  for (const Row& r : {Row{0, "PowerUI/FloatingJoystick"}, Row{1, "PowerUI/FixedJoystick"}}) {
    SCOPED_TRACE(r.fxdjst);
    Harness h;
    h.setting("fxdjst", r.fxdjst);
    ASSERT_TRUE(h.loadScene("play"));
    h.stick(0, 1);
    h.frames(20);
    auto* pc = h.get<PlayerController>("Player");
    EXPECT_EQ(pc->joystick, h.get<ld::Joystick>(r.joystick));
    const ld::Vec3 starAt = h.object("Player")->transform().position();
    EXPECT_GT(starAt.y, 0.5f);
    const ld::Vec3 camAt = h.object("MainCamera")->transform().position();
    EXPECT_NEAR(camAt.y, starAt.y, 0.2f) << "the camera follows";
    EXPECT_EQ(camAt.z, -10);
  }
}

TEST(PlayScene, TheStarDiesAtTheArenaEdge) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.stick(1, 0);
  h.frames(150);
  EXPECT_TRUE(h.get<Helper>("Helper")->IsPlayerDead);
  EXPECT_FALSE(h.object("Player")->activeSelf());
  EXPECT_NEAR(h.object("Player")->transform().position().x, 10.6f, 0.2f);
}

}  // namespace
