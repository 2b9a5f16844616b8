// Headroom in the mix: the limiter at its end keeps every sample below full scale and leaves a
// quiet mix at its level, and the mixer's real output (SDL's disk audio driver writing to a
// file) holds no full-scale sample when every loud sound plays at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/audio.h"
#include "platform/sdl/limiter.h"
#include "platform/window.h"

namespace {

using ld::sdl::Limiter;

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

long FullScale(const std::vector<int16_t>& s) {
  return std::count_if(s.begin(), s.end(), [](int16_t v) { return v >= 32767 || v <= -32768; });
}

// A stereo sine of `seconds` at `amplitude` of full scale, as the mixer hands it on: summed at
// the headroom's share and cut at full scale there.
std::vector<int16_t> MixedSine(float amplitude, float seconds) {
  std::vector<int16_t> out;
  for (int i = 0; i < int(seconds * 44100); ++i) {
    float v = amplitude * ld::sdl::kMixHeadroom * 32767.0f * std::sin(float(i) * 0.07f);
    auto s = int16_t(std::clamp(std::lround(v), -32768L, 32767L));
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

TEST(Limiter, KeepsQuietMixesAtTheirLevelAndLoudOnesBelowFullScale) {
  struct Row {
    float amplitude;
    bool limited;
  };
  for (const Row& r : {Row{0.5f, false}, Row{0.85f, false}, Row{1.5f, true}, Row{6.0f, true}}) {
    SCOPED_TRACE(r.amplitude);
    std::vector<int16_t> s = MixedSine(r.amplitude, 0.5f);
    Limiter lim(2, 44100);
    lim.process(s.data(), s.size());
    EXPECT_EQ(FullScale(s), 0);
    EXPECT_LE(Peak(s), int(Limiter::kCeiling * 32767) + 1);
    if (!r.limited) {
      // Given back the level the headroom took, to within the halving's rounding.
      EXPECT_NEAR(Peak(s), r.amplitude * 32767, 3);
      EXPECT_FLOAT_EQ(lim.gain(), 1);
    } else {
      EXPECT_GT(Peak(s), int(Limiter::kCeiling * 32767 * 0.98f)) << "limited, not muted";
    }
  }
  // The gain recovers once the loud moment is over.
  Limiter lim(2, 44100);
  std::vector<int16_t> loud = MixedSine(4, 0.2f), quiet = MixedSine(0.3f, 1.5f);
  lim.process(loud.data(), loud.size());
  EXPECT_LT(lim.gain(), 0.5f);
  lim.process(quiet.data(), quiet.size());
  EXPECT_GT(lim.gain(), 0.99f);
}

TEST(Headroom, EveryLoudSoundAtOnceNeverReachesFullScale) {
  const std::string file = testing::TempDir() + "headroom-" + std::to_string(getpid()) + ".raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "5", 1);  // a buffer each 5 ms: faster than real time, yet paced
  ld::content::RegisterContent();        // the game's own clips, as at start-up
  std::string message;
  std::unique_ptr<ld::AudioBackend> audio = ld::CreateMixerAudio(message);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!audio) GTEST_SKIP() << "no disk audio driver: " << message;
  // The loud moments of play, stacked: a death with its explosions over the music, a volley.
  std::vector<ld::AudioSource> sources;
  for (const char* clip :
       {"ingamemusic", "playerDestroy", "explode", "explode", "explode", "shoot", "shoot", "shoot",
        "playershoot", "playershoot", "popsound", "ShieldPop", "Victory", "powerUp"}) {
    ld::AudioSource s;
    s.clip = clip;
    sources.push_back(s);
  }
  auto fileSize = [&] {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    return in ? std::size_t(in.tellg()) : std::size_t(0);
  };
  // The device writes silence from the moment it opens; what counts starts with the sounds.
  const std::size_t from = fileSize() & ~std::size_t(3);  // whole stereo frames
  for (auto& s : sources) audio->onPlay(s, false);
  const std::size_t wanted = from + 2 * 44100 * 2 * sizeof(int16_t);  // two seconds of sound
  // A loaded machine may starve the device's thread for a while: wait up to half a minute.
  for (int i = 0; i < 3000 && fileSize() < wanted; ++i) SDL_Delay(10);
  audio.reset();
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), wanted);
  std::vector<int16_t> samples((bytes.size() - from) / 2);
  std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
  EXPECT_EQ(FullScale(samples), 0);
  EXPECT_GT(Peak(samples), 16000) << "the loud moment is still loud (" << samples.size()
                                  << " samples from byte " << from << ")";
  std::remove(file.c_str());
}

}  // namespace
