// The sound players: one channel per entry, the stored settings, first match, exact names,
// restart on replay and resume after a pause.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio.h"
#include "star_fixture.h"

namespace {

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

/// A scene with only a sound player (play or menu kind), settings seeded first (-1: not stored).
struct SoundScene {
  Harness h;
  // Settings are stored before the scene loads because the player reads them while starting: the
  // tests find the music already playing without running a frame. The menu kind is loaded as scene
  // 0, the play kind as scene 1.
  SoundScene(int isSound, int isMusic, bool menu = false) {
    if (isSound >= 0) h.setting("isSound", isSound);
    if (isMusic >= 0) h.setting("isMusic", isMusic);
    EXPECT_TRUE(h.loadFixture(
        [menu](ld::Scene& s) {
          if (menu) {
            auto& start = s.createObject("Audio").addComponent<AudioManagerStart>();
            for (const char* n : {"gamemusic", "click"}) {
              Sounds e;
              e.name = n;
              e.audioClip = n;
              // Only the music entry loops; the click plays once.
              e.loop = std::string(n) == "gamemusic";
              start.sounds.push_back(e);
            }
          } else {
            star::AddSounds(s, {"ingamemusic", "explode"});
          }
        },
        menu ? 0 : 1));
  }
};

TEST(SoundPlayers, StoredSettingsDecideMusicAndEffects) {
  // In the play scene effects need isSound and music needs both settings, whereas the menu music
  // looks at isMusic alone. With isSound 0 and isMusic 1 the play scene is therefore silent while
  // the menu still has music.
  struct Row {
    int isSound, isMusic;
    bool music, effects, menuMusic;
  };
  const Row rows[] = {
      {-1, -1, true, true, true},  // nothing stored yet: both on
      {1, 1, true, true, true},
      {0, 1, false, false, true},  // the play scene is silent; the menu still has its music
      {1, 0, false, true, false},
      {1, 2, false, true, false},  // only exactly 1 counts as on
      {2, 1, false, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "isSound=" << r.isSound << " isMusic=" << r.isMusic);
    SoundScene play(r.isSound, r.isMusic);
    EXPECT_EQ(Count(play.h.sounds(), "ingamemusic"), r.music ? 1 : 0);
    AudioManager::Play("explode");
    EXPECT_EQ(Count(play.h.sounds(), "explode"), r.effects ? 1 : 0);

    SoundScene menu(r.isSound, r.isMusic, true);
    EXPECT_EQ(Count(menu.h.sounds(), "gamemusic"), r.menuMusic ? 1 : 0);
    // The click is expected in every row, even with isSound at 0, because this player applies no
    // setting to a direct request.
    menu.h.get<AudioManagerStart>("Audio")->play("click");
    EXPECT_EQ(Count(menu.h.sounds(), "click"), 1) << "the menu's callers check the settings";
  }
}

TEST(SoundPlayers, EveryEntryGetsItsOwnChannelFromTheTable) {
  Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) {
    auto& audio = s.createObject("Audio").addComponent<AudioManager>();
    Sounds a;
    a.name = "explode";
    a.audioClip = "explode";
    a.volume = 0.3f;
    a.pitch = 1.5f;
    // A copy that keeps the name "explode" and changes only the clip, so the clip tells which of
    // the two entries was used.
    Sounds b = a;
    b.audioClip = "popsound";  // same name: never used
    Sounds music;
    music.name = "ingamemusic";
    music.audioClip = "ingamemusic";
    music.loop = true;
    audio.sounds = {a, b, music};
  }));
  auto* audio = h.get<AudioManager>("Audio");
  ASSERT_EQ(audio->sounds.size(), 3u);
  // The channels are created during loading; no frame has run yet.
  ld::AudioSource* first = audio->sounds[0].source;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, "explode");
  EXPECT_EQ(first->clip, "explode");
  EXPECT_FLOAT_EQ(first->volume, 0.3f);
  EXPECT_FLOAT_EQ(first->pitch, 1.5f);
  EXPECT_TRUE(audio->sounds[2].source->loop);
  // The duplicate still gets a channel of its own even though a lookup by name stops at the entry
  // before it.
  EXPECT_NE(audio->sounds[1].source, first);
  EXPECT_EQ(&first->gameObject(), h.object("Audio"));

  AudioManager::Play("explode");
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FALSE(audio->sounds[1].source->isPlaying()) << "first match wins";
  // Each name differs from a real entry only by case or a trailing space. An unknown name must be
  // ignored by both calls, without a sound or a pause.
  for (const char* wrongCase : {"Explode", "EXPLODE", "explode ", "Ingamemusic"}) {
    audio->play(wrongCase);
    audio->Pause(wrongCase);
  }
  // The music at the front was started by loading, and "explode" appears once, from the correctly
  // spelled call.
  EXPECT_EQ(h.audio().played, (std::vector<std::string>{"ingamemusic", "explode"})) << "names are exact";
  EXPECT_TRUE(h.audio().paused.empty());
}

TEST(SoundPlayers, ReplayRestartsAndPlayAfterPauseResumes) {
  SoundScene s(1, 1);
  auto* audio = s.h.get<AudioManager>("Audio");
  audio->play("explode");
  audio->play("explode");
  audio->Pause("ingamemusic");
  audio->play("ingamemusic");
  const auto& rec = s.h.audio();
  ASSERT_EQ(rec.played, (std::vector<std::string>{"ingamemusic", "explode", "explode", "ingamemusic"}));
  // The flags run parallel to the list of played sounds. The second "explode" starts over although
  // the first was still playing; only the music, played after a pause, carries on from where it
  // stopped.
  EXPECT_EQ(rec.resumedFlags, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(rec.paused, (std::vector<std::string>{"ingamemusic"}));

  // With isSound at 0 the music never started, and the pause request must not reach the channel
  // either.
  SoundScene silent(0, 1);
  silent.h.get<AudioManager>("Audio")->Pause("ingamemusic");
  EXPECT_TRUE(silent.h.audio().paused.empty()) << "pause is also subject to isSound";
}

TEST(SoundPlayers, CallersFindThePlayerAnewEachCall) {
  // Music is off, so the list of sounds starts empty and holds nothing but the effects asked for
  // below.
  SoundScene s(1, 0);
  s.h.object("Audio")->setActive(false);
  AudioManager::Play("explode");
  EXPECT_TRUE(s.h.sounds().empty()) << "no active player: nothing to play";
  s.h.object("Audio")->setActive(true);
  // The same call works again once the object is active, which shows that the earlier miss was not
  // remembered.
  AudioManager::Play("explode");
  EXPECT_EQ(s.h.sounds(), (std::vector<std::string>{"explode"}));
}

}  // namespace
