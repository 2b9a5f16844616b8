// The mixer backend on SDL's dummy audio driver (no sound card needed): channels per source,
// play restarts, pause holds, and the app going to the background pauses only what sounds.
// Clips are made on the mixer's worker thread, so what a play starts is waited for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <functional>

#include "content/content.h"
#include "platform/audio.h"
#include "platform/window.h"

namespace {

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ld::content::RegisterContent();
    std::string message;
    audio = ld::CreateMixerAudio(message);
    if (!audio) GTEST_SKIP() << "no dummy audio driver: " << message;
  }
  void TearDown() override { audio.reset(); }

  static ld::AudioSource Source(const char* clip, bool loop = true) {
    ld::AudioSource s;
    s.clip = clip;
    s.loop = loop;
    return s;
  }
  std::unique_ptr<ld::AudioBackend> audio;
};

// Whether `ready` comes true within a bound generous enough for a sanitizer build's synthesis.
bool Eventually(const std::function<bool()>& ready) {
  for (int i = 0; i < 60000 && !ready(); ++i) SDL_Delay(1);
  return ready();
}

bool Sounding(const ld::AudioSource& s) { return Mix_Playing(s.mixerChannel) && !Mix_Paused(s.mixerChannel); }

TEST_F(MixerTest, EachSourceGetsItsOwnChannelAndCopiesDoNotShareIt) {
  auto music = Source("gamemusic"), click = Source("click");
  audio->onPlay(music, false);
  audio->onPlay(click, false);
  ASSERT_GE(music.mixerChannel, 0);
  ASSERT_GE(click.mixerChannel, 0);
  EXPECT_NE(music.mixerChannel, click.mixerChannel);
  // A copied source carries its original's channel number; playing it must not take that channel.
  ld::AudioSource copy = music;
  audio->onPlay(copy, false);
  EXPECT_NE(copy.mixerChannel, music.mixerChannel);
  EXPECT_TRUE(Eventually([&] { return Sounding(music) && Sounding(copy); }));
  // A stopped source gives its channel back.
  int freed = click.mixerChannel;
  audio->onStop(click);
  EXPECT_EQ(click.mixerChannel, -1);
  auto next = Source("points");
  audio->onPlay(next, false);
  EXPECT_EQ(next.mixerChannel, freed);
  audio->onStop(copy);
  audio->onStop(music);
  audio->onStop(next);
}

TEST_F(MixerTest, PauseHoldsAndAResumedPlayContinues) {
  auto music = Source("ingamemusic");
  audio->onPlay(music, false);
  int ch = music.mixerChannel;
  ASSERT_TRUE(Eventually([&] { return Sounding(music); }));
  audio->onPause(music);
  EXPECT_TRUE(Mix_Paused(ch));
  audio->onPlay(music, true);
  EXPECT_FALSE(Mix_Paused(ch));
  EXPECT_TRUE(Mix_Playing(ch));
  audio->onStop(music);
  EXPECT_FALSE(Mix_Playing(ch));
}

TEST_F(MixerTest, ComingBackFromTheBackgroundResumesOnlyWhatWasSounding) {
  auto music = Source("gamemusic"), held = Source("ingamemusic");
  audio->onPlay(music, false);
  audio->onPlay(held, false);
  ASSERT_TRUE(Eventually([&] { return Sounding(music) && Sounding(held); }));
  audio->onPause(held);  // the game paused this one itself
  audio->setAllPaused(true);
  EXPECT_TRUE(Mix_Paused(music.mixerChannel));
  // A sound started while in the background waits too.
  auto late = Source("explode", false);
  audio->onPlay(late, false);
  EXPECT_TRUE(Eventually([&] { return Mix_Paused(late.mixerChannel) != 0; }));
  audio->setAllPaused(false);
  EXPECT_FALSE(Mix_Paused(music.mixerChannel));
  EXPECT_FALSE(Mix_Paused(late.mixerChannel));
  EXPECT_TRUE(Mix_Paused(held.mixerChannel)) << "the game's own pause must outlast a focus change";
  for (auto* s : {&music, &held, &late}) audio->onStop(*s);
}

TEST_F(MixerTest, UnknownClipsAndOddPitchesStillPlay) {
  auto odd = Source("no-such-sound", false);
  odd.pitch = -3;
  odd.volume = 7;  // out of range: clamped, not wrapped
  audio->onPlay(odd, false);
  ASSERT_GE(odd.mixerChannel, 0);
  EXPECT_TRUE(Eventually([&] { return Sounding(odd); }));
  EXPECT_EQ(Mix_Volume(odd.mixerChannel, -1), MIX_MAX_VOLUME);
  auto high = Source("points", false);
  high.pitch = 1.5f;
  audio->onPlay(high, false);
  EXPECT_TRUE(Eventually([&] { return Mix_Playing(high.mixerChannel) != 0; }));
  audio->onStop(odd);
  audio->onStop(high);
}

// A pitch nobody prepared is made only when asked for, after the play: what the game did to
// the channels meanwhile holds once the clip is made.
TEST_F(MixerTest, ChannelsAskedBeforeTheirClipIsMadeDoWhatTheGameLastAsked) {
  auto plays = Source("ingamemusic"), paused = Source("ingamemusic"), stopped = Source("ingamemusic");
  for (auto* s : {&plays, &paused, &stopped}) {
    s->pitch = 0.61f;
    audio->onPlay(*s, false);
  }
  audio->onPause(paused);
  int stoppedChannel = stopped.mixerChannel;
  audio->onStop(stopped);
  ASSERT_TRUE(Eventually([&] { return Sounding(plays); }));
  EXPECT_TRUE(Mix_Paused(paused.mixerChannel));
  EXPECT_FALSE(Mix_Playing(stoppedChannel));
  audio->onPlay(paused, true);
  EXPECT_TRUE(Eventually([&] { return Sounding(paused); }));
  // Going to the background while a clip is being made holds it once it starts.
  auto later = Source("gamemusic");
  later.pitch = 0.59f;
  audio->setAllPaused(true);
  audio->onPlay(later, false);
  EXPECT_TRUE(Eventually([&] { return Mix_Paused(later.mixerChannel) != 0; }));
  audio->setAllPaused(false);
  EXPECT_TRUE(Sounding(later));
  for (auto* s : {&plays, &paused, &later}) audio->onStop(*s);
}

}  // namespace
