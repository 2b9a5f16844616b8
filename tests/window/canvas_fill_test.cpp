// The canvas counts the blended fill of each layer, also where one batch of triangles spans
// several, and the soft glows' share apart; a faint glow is cut short only where its light has
// already gone, so no edge shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/sdl/canvas.h"
#include "software_canvas.h"

namespace {

using ld::FillLayer;

class CanvasFill : public ld::test::SoftwareCanvas {
 protected:
  void SetUp() override {
    SoftwareCanvas::SetUp();
    canvas->clear({0, 0, 0, 1});
    canvas->beginFrame(kSize, kSize);
  }
  double layer(FillLayer l) const { return canvas->stats().layerPixels[int(l)]; }
};

TEST_F(CanvasFill, EachLayerCountsItsOwnShapesWithinOneBatch) {
  const ld::Color grey{0.5f, 0.5f, 0.5f, 0.5f};
  canvas->layer(FillLayer::kWorld);
  canvas->rect(10, 10, 10, 10, grey);
  canvas->layer(FillLayer::kParticles);
  canvas->rect(50, 50, 30, 10, grey);
  canvas->layer(FillLayer::kUi);
  canvas->rect(200, 200, 20, 20, grey);
  canvas->rect(250, 0, 20, 10, grey);  // 6 of its 20 columns on the screen
  canvas->flush();
  EXPECT_EQ(canvas->stats().drawCalls, 1) << "the shapes were to go in one batch";
  canvas->layer(FillLayer::kEffects);
  canvas->glow({128, 128}, 50, {1, 1, 1, 1});
  canvas->flush();
  const ld::sdl::CanvasStats& s = canvas->stats();
  EXPECT_NEAR(layer(FillLayer::kWorld), 100, 0.5);
  EXPECT_NEAR(layer(FillLayer::kParticles), 300, 0.5);
  EXPECT_NEAR(layer(FillLayer::kUi), 400 + 6 * 10, 0.5);
  EXPECT_NEAR(layer(FillLayer::kBackdrop), 0, 0.5);
  // The glow is an octagon around a circle of four fifths of its radius.
  EXPECT_NEAR(layer(FillLayer::kEffects), 8 * std::tan(3.14159265 / 8) * 40 * 40, 2);
  EXPECT_NEAR(s.glowPixels, layer(FillLayer::kEffects), 0.5);
  double sum = 0;
  for (double p : s.layerPixels) sum += p;
  EXPECT_NEAR(sum, s.blendedPixels, 0.5);
}

TEST_F(CanvasFill, AFaintGlowEndsWhereItsLightHasGone) {
  struct Case {
    float alpha;
    bool cut;
  } cases[] = {{1.0f, false}, {0.08f, true}, {0.02f, true}};
  for (const Case& k : cases) {
    TearDown();  // a fresh black screen for each
    SetUp();
    canvas->additive();
    canvas->glow({128, 128}, 120, {1, 1, 1, k.alpha});
    canvas->flush();
    // Sixteen sides around a circle of radius R have 16 tan(pi / 16) R^2 of area.
    const double full = 16 * std::tan(3.14159265 / 16) * 96 * 96;
    const double drawn = canvas->stats().glowPixels;
    const double reach = std::sqrt(drawn / full) * 96;
    if (k.cut) {
      EXPECT_LT(drawn, full * 0.97) << k.alpha;
    } else {
      EXPECT_NEAR(drawn, full, full * 0.01) << k.alpha;
    }
    // Just inside the cut the light is a level at most: no edge to see.
    int rim = 0;
    const auto* px = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double d = std::hypot(x + 0.5 - 128, y + 0.5 - 128);
        if (d > reach * 0.95 && d < reach * 0.98) rim = std::max(rim, int(px[y * surface->pitch + x * 4]));
      }
    if (k.cut) {
      EXPECT_LE(rim, 1) << k.alpha;
    }
  }
}

}  // namespace
