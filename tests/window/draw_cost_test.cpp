// What the canvas sends for a frame of play: the blended fill it counts is the part that lands on
// the screen, a recorded frame replays to the very same picture, the cached backdrop looks the
// same as one made afresh, and a crowd of bursts stays within the sparks' budget while a single
// burst is drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "harness.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sdl/draw_record.h"
#include "software_screen.h"

namespace {

TEST(ClippedTriangleArea, CountsOnlyWhatLiesOnTheScreen) {
  struct Case {
    const char* what;
    SDL_FPoint a, b, c;
    float area;
  } cases[] = {
      {"inside", {10, 10}, {30, 10}, {10, 30}, 200},
      {"outside", {-50, -50}, {-10, -50}, {-50, -10}, 0},
      {"half over the left edge", {-10, 0}, {10, 0}, {10, 20}, 150},
      {"larger than the screen", {-1000, -1000}, {3000, -1000}, {-1000, 3000}, 100 * 50},
      {"inside, wound the other way", {10, 10}, {10, 30}, {30, 10}, 200},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ld::sdl::ClippedTriangleArea(c.a, c.b, c.c, 100, 50), c.area, 0.01f) << c.what;
}

class DrawCost : public ::testing::Test {
 protected:
  void SetUp() override {
    h.setting("firsttime", 0);
    ASSERT_TRUE(h.loadScene("play"));
    h.frames(30);
    sw = std::make_unique<ld::test::SoftwareScreen>(h, 960, 540);
    ASSERT_TRUE(sw->ok());
    sw->frame();
  }
  std::vector<unsigned char> pixels() const {
    const SDL_Surface& s = sw->surface();
    const auto* p = static_cast<const unsigned char*>(s.pixels);
    return {p, p + size_t(s.pitch) * size_t(s.h)};
  }
  // `each` bursts of every effect in the scene (or of the first only), then a frame to show them;
  // the sparks of one burst of the first.
  int burst(int each, bool firstOnly = false) {
    int n = 0, sparks = 0;
    for (ld::GameObject* t : h.rt().scene().templates()) {
      auto* ps = t->parent() ? nullptr : t->getComponentInChildren<ld::ParticleSystem>();
      if (!ps || (firstOnly && n > 0)) continue;
      if (sparks == 0) sparks = ps->count;
      for (int i = 0; i < each; ++i, ++n)
        h.rt().scene().instantiate(t, {float(n % 8) - 4, float(n - n % 8) / 8 - 2, 0}, 0);
    }
    sw->frame();
    return sparks;
  }
  ld::test::Harness h;
  std::unique_ptr<ld::test::SoftwareScreen> sw;
};

TEST_F(DrawCost, ARecordedFrameAndARemadeBackdropGiveTheSamePicture) {
  ld::sdl::DrawRecord rec;
  sw->canvas().record(&rec);
  sw->draw();
  sw->canvas().flush();
  sw->canvas().record(nullptr);
  const std::vector<unsigned char> drawn = pixels();
  ASSERT_FALSE(rec.ops.empty());
  // The replay first: it draws with the textures of the frame, the cached backdrop's among them.
  std::memset(sw->surface().pixels, 0, size_t(sw->surface().pitch) * size_t(sw->surface().h));
  ld::sdl::ReplayDrawRecord(sw->canvas().renderer(), rec);
  EXPECT_TRUE(pixels() == drawn) << "the replay differs from the frame it recorded";

  sw->painter().invalidateCaches();
  sw->draw();
  sw->canvas().flush();
  EXPECT_TRUE(pixels() == drawn) << "the backdrop made afresh differs from the cached one";
}

TEST_F(DrawCost, ACrowdOfBurstsIsThinnedAndOneBurstIsDrawnWhole) {
  sw->draw();
  sw->canvas().flush();
  const ld::sdl::CanvasStats calm = sw->canvas().stats();
  // The backdrop is a copy: what is blended is the scene, not the sky's layers.
  EXPECT_LT(calm.blendedScreens(), 1.5);

  const int sparks = burst(1, true);
  ASSERT_GT(sparks, 0);
  sw->canvas().flush();
  const ld::sdl::CanvasStats one = sw->canvas().stats();
  // Each spark is a glow's four corners and a dot's four.
  EXPECT_GE(one.vertices - calm.vertices, 8 * sparks) << "a single burst lost sparks";

  burst(4);
  sw->canvas().flush();
  const ld::sdl::CanvasStats crowd = sw->canvas().stats();
  EXPECT_LT(crowd.blendedScreens() - calm.blendedScreens(), 1.6) << "sparks and flashes over their budget";
}

}  // namespace
