// The play scene as shipped: the star, camera, shared state and sound table are wired so that
// the rest of the game finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CameraShake.h"
#include "energy/Progress.h"
#include "meteoroids/ProjectilePooler.h"
#include "platform/ads.h"
#include "platform/ui.h"
#include "star_fixture.h"

namespace {

TEST(PlayScene, PublishesAndTagsWhatOthersLookUp) {
  Harness h;
  ASSERT_TRUE(h.loadScene("play"));
  h.frames(2);
  EXPECT_EQ(h.rt().targetFrameRate(), 60);
  EXPECT_EQ(h.rt().vSyncCount(), 0);
  // Comparing the static pointers with the components of this scene also catches a pointer left
  // over from a scene loaded by an earlier test.
  EXPECT_EQ(Helper::instance, h.get<Helper>("Helper"));
  EXPECT_EQ(PlayerController::instance, h.get<PlayerController>("Player"));
  EXPECT_EQ(Progress::instance, h.get<Progress>("HUD/GlowBar"));
  ASSERT_NE(ld::findWithTag("CameraShake Manager"), nullptr);
  EXPECT_NE(ld::findWithTag("CameraShake Manager")->getComponent<CameraShake>()->camAnim, nullptr);
  EXPECT_EQ(ld::findWithTag("Progress"), h.object("HUD/GlowBar"));
  EXPECT_EQ(ld::findWithTag("Player"), h.object("Player"));
  std::vector<ld::GameObject*> borders;
  h.scene().findAllWithTag("Border", borders);
  EXPECT_EQ(borders.size(), 4u);
  EXPECT_NE(h.get<Helper>("Helper")->PowerUpRed, nullptr);

  auto* audio = h.get<AudioManager>("AudioManager");
  for (const char* name :
       {"ingamemusic", "click", "btnsound", "Victory", "playerDestroy", "lowenergy", "points",
        "Startrecharge", "powerUp", "shoot", "popsound", "explode", "ShieldPop", "playershoot"}) {
    // An entry counts only if it has a source as well as the name; a listed sound without a source
    // is reported as missing.
    const bool present = std::any_of(audio->sounds.begin(), audio->sounds.end(),
                                     [&](const Sounds& s) { return s.name == name && s.source; });
    EXPECT_TRUE(present) << name;
  }
  // This relies on the music being the first entry, so reordering the sound table breaks the
  // check.
  EXPECT_TRUE(audio->sounds[0].source->loop) << "the music loops";
}

TEST(PlayScene, TheStarSteersWithTheJoystickThePowerControlsKeep) {
  struct Row {
    int fxdjst;
    const char* joystick;
  };
  for (const Row& r : {Row{0, "PowerUI/FloatingJoystick"}, Row{1, "PowerUI/FixedJoystick"}}) {
    SCOPED_TRACE(r.fxdjst);
    Harness h;
    // The setting is stored before the scene loads, so the controls start up with it. Each row
    // uses a new harness for the same reason.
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
    // The camera follows the star in the plane but keeps its own depth, so copying the star's
    // whole position would fail here.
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
  // The inactive star can still be looked up and keeps the position where it died, which gives the
  // place of the edge.
  EXPECT_NEAR(h.object("Player")->transform().position().x, 10.6f, 0.2f);
}

// "isJoystick" 0 hides the images of whichever stick is in use and the power button's icon with
// the button; the stick and the button keep working.
TEST(PlayScene, HiddenControlsHideTheStickInUseAndThePowerIcon) {
  struct Row {
    int fxdjst, isJoystick;
    const char* stick;
  };
  for (const Row& r : {Row{0, 1, "PowerUI/FloatingJoystick"}, Row{0, 0, "PowerUI/FloatingJoystick"},
                       Row{1, 1, "PowerUI/FixedJoystick"}, Row{1, 0, "PowerUI/FixedJoystick"}}) {
    SCOPED_TRACE(testing::Message() << "fxdjst " << r.fxdjst << ", isJoystick " << r.isJoystick);
    Harness h;
    h.setting("fxdjst", r.fxdjst);
    h.setting("isJoystick", r.isJoystick);
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    h.frames(3);
    const bool shown = r.isJoystick == 1;
    // The stick object itself must stay active, as only its images are switched off. Deactivating
    // the object would also stop it from taking input.
    ASSERT_TRUE(h.object(r.stick)->activeInHierarchy());
    for (const char* part : {"/Back", "/Knob"})
      EXPECT_EQ(h.get<ld::Image>(std::string(r.stick) + part)->enabled(), shown) << part;
    // The button is hidden by an alpha of 0 while its icon is hidden by disabling the image, so
    // the two need different checks.
    EXPECT_EQ(h.get<ld::Image>("PowerUI/PowerButton")->color.a, shown ? 0.2f : 0.0f);
    EXPECT_EQ(h.get<ld::Image>("PowerUI/PowerButton/Icon")->enabled(), shown);
    h.stick(0, 1);
    h.frames(20);
    EXPECT_GT(h.object("Player")->transform().position().y, 0.5f) << "a hidden stick still steers";
  }
}

// A time bomb that goes off on the star in a blue period (shield down) takes it with the whole
// death: its sound, its effect and, a second later, the revive offer.
TEST(PlayScene, ATimeBombInABluePeriodKillsTheStarWithItsWholeDeath) {
  // Ad delivery is set through a namespace function, outside the harness, so the Reset at the end
  // keeps it from reaching later tests.
  ld::ads::SetImmediateDelivery(true);
  Harness h;
  h.setting("firsttime", 0);
  ASSERT_TRUE(h.loadScene("play"));
  // With the spawner off, no wave can hit the star or add sounds, so the death and the counts
  // below come from the bomb alone.
  if (ld::GameObject* waves = h.find("SpawnerManager")) waves->setActive(false);
  h.frames(5);
  auto* state = h.get<Helper>("Helper");
  state->PowerType = "BluePowerUp";
  ld::GameObject* bomb = ProjectilePooler::Instance->SpawnObjects("Cyan");
  ASSERT_NE(bomb, nullptr);
  // The bomb is moved onto the star before it is activated, so it doesn't start its life at some
  // other place.
  bomb->transform().setPosition(h.object("Player")->transform().position());
  // Discards the sounds played so far, so that the counts cover only what follows the activation.
  h.soundsSince();
  bomb->setActive(true);
  h.frames(3);
  EXPECT_FALSE(h.object("Player")->activeSelf());
  EXPECT_TRUE(state->IsPlayerDead);
  const auto sounds = h.soundsSince();
  // An exact count of one catches a death that is handled twice as well as one that is silent.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "playerDestroy"), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explode"), 1);
  h.frames(60);
  EXPECT_TRUE(h.object("UI/ReviveDialog")->activeSelf()) << "the revive step ran";
  // The revive offer stops game time, so anything that waits on scaled time stands still while the
  // dialog is open.
  EXPECT_EQ(h.rt().timeScale(), 0);
  ld::ads::Reset();
}

}  // namespace
