// Label textures through SDL_ttf.
#include "platform/sdl/text_cache.h"

#include <algorithm>

namespace ld::sdl {

// Labels are drawn in white through one font per pixel size and kept as textures keyed by their
// owner's address. The constructor proves the font by drawing with it, and unless that succeeds
// get() returns null. Callers pass a frame number to get(), which evict() later compares to drop
// stale entries. The renderer must outlive the cache.
TextCache::TextCache(SDL_Renderer* r, std::string fontPath) : r_(r), path_(std::move(fontPath)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error_ = std::string("text: ") + TTF_GetError();
    return;
  }
  TTF_Font* probe = TTF_OpenFont(path_.c_str(), 32);
  if (!probe) {
    error_ = "text: cannot open the font " + path_ + " (" + TTF_GetError() + "); labels are hidden";
    return;
  }
  // A cut-short font can open and still draw nothing: draw one label to know.
  if (SDL_Surface* test = TTF_RenderUTF8_Blended(probe, "Ag", SDL_Color{255, 255, 255, 255})) {
    SDL_FreeSurface(test);
  } else {
    error_ = "text: the font " + path_ + " cannot draw (" + TTF_GetError() + "); labels are hidden";
    TTF_CloseFont(probe);
    return;
  }
  TTF_SetFontWrappedAlign(probe, TTF_WRAPPED_ALIGN_CENTER);
  // 32 is an even size, so get() can reuse the probe for labels of that size.
  fonts_[32] = probe;
  ok_ = true;
}

TextCache::~TextCache() {
  clear();
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
  if (f) {
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[size] = f;
  }
  return f;
}

const TextCache::Label* TextCache::get(const void* owner, const std::string& text, int pixelSize,
                                       uint64_t frame) {
  if (!ok_ || text.empty()) return nullptr;
  // Sizes are kept to even pixels so that labels of nearly the same size share a font.
  pixelSize = std::clamp((pixelSize + 1) / 2 * 2, 6, 400);
  Label& l = labels_[owner];
  // Stamped before the cache check, so that a hit also keeps the label from being evicted.
  l.lastUsed = frame;
  if (l.texture && l.size == pixelSize && l.text == text) return &l;
  if (l.texture) SDL_DestroyTexture(l.texture);
  // Cleared at once, so a failure below leaves no dangling texture, and the next call tries again
  // even with the same text and size.
  l.texture = nullptr;
  l.text = text;
  l.size = pixelSize;
  TTF_Font* f = font(pixelSize);
  if (!f) return nullptr;
  // Line breaks in a label start new lines; each line is centred on the others.
  SDL_Surface* s = text.find('\n') == std::string::npos
                       ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})
                       : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return nullptr;
  l.texture = SDL_CreateTextureFromSurface(r_, s);
  l.w = s->w;
  l.h = s->h;
  // The texture holds its own copy of the pixels, and the size has been read by now.
  SDL_FreeSurface(s);
  if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
  return l.texture ? &l : nullptr;
}

void TextCache::evict(uint64_t frame, uint64_t maxAge) {
  for (auto it = labels_.begin(); it != labels_.end();) {
    // Adding the age avoids unsigned wrap-around in the first frames. With a maxAge of 60, a label
    // last used in frame 100 survives frame 160 and goes in frame 161.
    if (it->second.lastUsed + maxAge < frame) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::clear() {
  for (auto& [owner, l] : labels_)
    if (l.texture) SDL_DestroyTexture(l.texture);
  labels_.clear();
}

}  // namespace ld::sdl
