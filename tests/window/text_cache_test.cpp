// A label whose text changes but not its size (a clock's tick) is drawn again into the textures it
// has, and they show the new text as freshly made ones do, its halo too; a label that grows gets
// textures of its new size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/text_cache.h"
#include "software_canvas.h"

namespace {

class TextCacheRedraw : public ld::test::SoftwareCanvas {
 protected:
  std::string font() const { return std::string(LD_BUILD_DIR) + "/data/DejaVuSans.ttf"; }
  // The pixels of `t` copied onto black.
  std::vector<unsigned char> picture(SDL_Texture* t) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    const auto* p = static_cast<const unsigned char*>(surface->pixels);
    return {p, p + size_t(surface->pitch) * size_t(surface->h)};
  }
};

TEST_F(TextCacheRedraw, ATickKeepsTheTexturesAndShowsTheNewText) {
  // One cache (it owns the font library): the fresh labels are another owner's.
  ld::sdl::TextCache ticking(renderer, font());
  ASSERT_TRUE(ticking.ok()) << ticking.error();
  ld::sdl::TextCache& fresh = ticking;
  const int clock = 0, other = 0, third = 0;
  const auto* before = ticking.get(&clock, "498", 40, 1);
  ASSERT_NE(before, nullptr);
  SDL_Texture* letters = before->texture;
  SDL_Texture* halo = ticking.halo(*before, 3);
  ASSERT_NE(halo, nullptr);

  const auto* after = ticking.get(&clock, "497", 40, 2);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->texture, letters) << "a new texture for a text of the same size";
  EXPECT_EQ(ticking.halo(*after, 3), halo) << "a new halo for a text of the same size";
  const auto* made = fresh.get(&other, "497", 40, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(picture(after->texture) == picture(made->texture)) << "the letters show the old text";
  EXPECT_TRUE(picture(ticking.halo(*after, 3)) == picture(fresh.halo(*made, 3)))
      << "the halo shows the old text";

  const auto* longer = ticking.get(&clock, "1000", 40, 3);
  ASSERT_NE(longer, nullptr);
  EXPECT_GT(longer->w, made->w);
  const auto* longerMade = fresh.get(&third, "1000", 40, 2);
  EXPECT_TRUE(picture(ticking.halo(*longer, 3)) == picture(fresh.halo(*longerMade, 3)));
}

}  // namespace
