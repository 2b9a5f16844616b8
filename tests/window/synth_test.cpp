// The synthesised clips: every sound the scenes name exists, is audible, short or long as it
// should be, and distinct; pitch changes resample.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <set>

#include "content/content.h"
#include "platform/sdl/synthesis.h"

namespace {

using ld::sdl::kSynthRate;

// The clips are the game's, registered as the game does at start-up.
const bool kRegistered = (ld::content::RegisterContent(), true);

double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

TEST(Synth, EveryGameSoundIsAudibleAndOfItsKindOfLength) {
  const char* effects[] = {"click",   "btnsound",      "Victory",    "playerDestroy", "lowenergy",
                           "points",  "Startrecharge", "powerUp",    "shoot",         "popsound",
                           "explode", "ShieldPop",     "playershoot"};
  for (const char* name : effects) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ld::sdl::HasClip(name));
    auto pcm = ld::sdl::SynthesizeClip(name, 2);
    double seconds = double(pcm.size()) / 2 / kSynthRate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 3.0);  // effects are short
    EXPECT_GT(Peak(pcm), 8000);
    EXPECT_LT(Peak(pcm), 32767);  // normalised below full scale: no clipping
    EXPECT_GT(Rms(pcm), 400);
  }
  for (const char* name : {"gamemusic", "ingamemusic"}) {
    SCOPED_TRACE(name);
    auto pcm = ld::sdl::SynthesizeClip(name, 2);
    double seconds = double(pcm.size()) / 2 / kSynthRate;
    EXPECT_GE(seconds, 10.0);
    EXPECT_LE(seconds, 20.0);
    EXPECT_GT(Rms(pcm), 800);
    // The loop point joins smoothly: the last and first samples are close.
    EXPECT_LT(std::abs(int(pcm.front()) - int(pcm[pcm.size() - 2])), 3000);
  }
}

TEST(Synth, ClipsAreDistinctRepeatableAndCaseSensitive) {
  std::set<std::vector<int16_t>> seen;
  for (const auto& name : ld::sdl::ClipNames()) {
    auto a = ld::sdl::SynthesizeClip(name, 1);
    EXPECT_EQ(a, ld::sdl::SynthesizeClip(name, 1)) << name;
    EXPECT_TRUE(seen.insert(a).second) << name << " sounds like another clip";
  }
  EXPECT_FALSE(ld::sdl::HasClip("shieldpop"));
  EXPECT_FALSE(ld::sdl::HasClip("victory"));
  // Unknown names still sound (the default blip), so a typo in a scene is heard, not silent.
  EXPECT_GT(Peak(ld::sdl::SynthesizeClip("no such clip", 1)), 8000);
}

TEST(Synth, StereoDuplicatesTheMonoSignal) {
  auto mono = ld::sdl::SynthesizeClip("points", 1);
  auto stereo = ld::sdl::SynthesizeClip("points", 2);
  ASSERT_EQ(stereo.size(), mono.size() * 2);
  for (size_t i = 0; i < mono.size(); i += 97) {
    EXPECT_EQ(stereo[2 * i], mono[i]);
    EXPECT_EQ(stereo[2 * i + 1], mono[i]);
  }
}

TEST(Synth, RepitchChangesLengthAndKeepsBadPitchesHarmless) {
  auto pcm = ld::sdl::SynthesizeClip("shoot", 2);
  auto up = ld::sdl::Repitch(pcm, 2, 2.0f);
  auto down = ld::sdl::Repitch(pcm, 2, 0.5f);
  EXPECT_NEAR(double(up.size()), pcm.size() / 2.0, 4);
  EXPECT_NEAR(double(down.size()), pcm.size() * 2.0, 4);
  EXPECT_EQ(up.size() % 2, 0u);
  for (float bad : {0.0f, -1.0f, NAN, INFINITY, 1.0f}) EXPECT_EQ(ld::sdl::Repitch(pcm, 2, bad), pcm) << bad;
  EXPECT_TRUE(ld::sdl::Repitch({}, 2, 1.5f).empty());
}

// The mixer's worker gives up a clip nobody will hear: once the flag is set the primitives stop,
// and a clip made after it is cleared again is the same as ever.
TEST(Synth, AnAbandonedClipStopsBeingMadeAndTheNextIsWhole) {
  const auto whole = ld::sdl::SynthesizeClip("Victory", 2);
  std::atomic<bool> abandon{true};
  ld::sdl::AbandonWhen(&abandon);
  EXPECT_EQ(Peak(ld::sdl::SynthesizeClip("Victory", 2)), 0);
  abandon = false;
  EXPECT_EQ(ld::sdl::SynthesizeClip("Victory", 2), whole);
  ld::sdl::AbandonWhen(nullptr);
}

}  // namespace
