// The one-quad and one-strip pictures from the glow atlas give the light of the shapes they stand
// for: a star's point that of its glow and core, a pop ring that of its two bands, a dot that of
// a disc. A wrong corner of the atlas shows as light far off or missing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/sdl/canvas.h"
#include "software_canvas.h"

namespace {

class CanvasAtlas : public ld::test::SoftwareCanvas {
 protected:
  // The red light `paint` leaves on black, summed over the surface, and how much of it lies
  // within `r` of the middle.
  struct Light {
    double total = 0, within = 0;
  };
  Light light(const std::function<void(ld::sdl::Canvas&)>& paint, float r) {
    canvas->clear({0, 0, 0, 1});
    canvas->additive();
    paint(*canvas);
    canvas->normal();
    canvas->flush();
    Light l;
    const auto* px = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double v = px[y * surface->pitch + x * 4];
        const float dx = float(x) + 0.5f - kSize / 2.0f, dy = float(y) + 0.5f - kSize / 2.0f;
        l.total += v;
        if (dx * dx + dy * dy <= r * r) l.within += v;
      }
    return l;
  }
};

TEST_F(CanvasAtlas, EachPictureGivesTheLightOfTheShapesItStandsFor) {
  const ld::Vec2 c{kSize / 2.0f, kSize / 2.0f};
  const ld::Color col{1, 0.5f, 0.2f, 0.6f};
  struct Case {
    const char* what;
    std::function<void(ld::sdl::Canvas&)> picture, shapes;
    float reach;  // the light beyond this is the shapes' outer part
  } cases[] = {
      {"a star's point", [&](ld::sdl::Canvas& cv) { cv.starPoint(c, 60, col); },
       [&](ld::sdl::Canvas& cv) {
         cv.glow(c, 60, col.withAlpha(col.a * 0.5f));
         cv.disc(c, 60 * 0.15625f, col, col, 24);
       },
       12},
      {"a pop ring", [&](ld::sdl::Canvas& cv) { cv.popRing(c, 60, 90, col, 24); },
       [&](ld::sdl::Canvas& cv) {
         cv.ring(c, 80, 90, col, 0, 6.2831853f, 24);
         cv.ring(c, 60, 80, col.withAlpha(col.a * 0.2f / 0.7f), 0, 6.2831853f, 24);
       },
       80},
      {"a dot", [&](ld::sdl::Canvas& cv) { cv.dot(c, 40, col); },
       [&](ld::sdl::Canvas& cv) { cv.disc(c, 40, col, col.withAlpha(col.a * 0.75f), 24); }, 30},
  };
  for (const Case& k : cases) {
    const Light picture = light(k.picture, k.reach), shapes = light(k.shapes, k.reach);
    ASSERT_GT(shapes.total, 0) << k.what;
    EXPECT_NEAR(picture.total / shapes.total, 1.0, 0.12) << k.what;
    EXPECT_NEAR(picture.within / picture.total, shapes.within / shapes.total, 0.06) << k.what;
  }
}

}  // namespace
