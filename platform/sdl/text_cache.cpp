// Label textures through SDL_ttf.
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <cmath>

namespace ld::sdl {
namespace {
constexpr SDL_Color kWhite{255, 255, 255, 255};
}  // namespace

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
  l.lastUsed = frame;
  if (l.texture && l.size == pixelSize && l.text == text) return &l;
  l.text = text;
  l.size = pixelSize;
  TTF_Font* f = font(pixelSize);
  // Line breaks in a label start new lines; each line is centred on the others.
  SDL_Surface* s = !f ? nullptr
                   : text.find('\n') == std::string::npos
                       ? TTF_RenderUTF8_Blended(f, text.c_str(), kWhite)
                       : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), kWhite, 0);
  if (!s) {
    drop(l);
    return nullptr;
  }
  // A ticking clock keeps its size from one text to the next: its textures are drawn again where
  // they are, which spares making new ones in the middle of play (a halo's, a render target, is
  // slow to make).
  Uint32 format = 0;
  int w = 0, h = 0;
  const bool redrawn = l.texture && SDL_QueryTexture(l.texture, &format, nullptr, &w, &h) == 0 && w == s->w &&
                       h == s->h && format == s->format->format &&
                       SDL_UpdateTexture(l.texture, nullptr, s->pixels, s->pitch) == 0;
  if (redrawn) {
    l.haloOutline = 0;  // its halo shows the old letters
  } else {
    drop(l);
    l.texture = SDL_CreateTextureFromSurface(r_, s);
    l.w = s->w;
    l.h = s->h;
    if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(s);
  return l.texture ? &l : nullptr;
}

void TextCache::evict(uint64_t frame, uint64_t maxAge) {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (it->second.lastUsed + maxAge < frame) {
      drop(it->second);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::clear() {
  for (auto& [owner, l] : labels_) drop(l);
  labels_.clear();
}

void TextCache::drop(Label& l) {
  if (l.texture) SDL_DestroyTexture(l.texture);
  if (l.halo) SDL_DestroyTexture(l.halo);
  l.texture = l.halo = nullptr;
  l.haloOutline = 0;
}

SDL_Texture* TextCache::halo(const Label& label, int outline) {
  auto& l = const_cast<Label&>(label);
  if (l.halo && l.haloOutline == outline) return l.halo;
  // The shadow falls a little right and down, inside the margin.
  constexpr int kShadowX = 2, kShadowY = 3;
  const int pad = outline + kShadowY + 1, w = l.w + pad * 2, h = l.h + pad * 2;
  int oldW = 0, oldH = 0;
  const bool usable = l.texture && outline > 0 && SDL_RenderTargetSupported(r_);
  if (l.halo &&
      (!usable || SDL_QueryTexture(l.halo, nullptr, nullptr, &oldW, &oldH) != 0 || oldW != w || oldH != h)) {
    SDL_DestroyTexture(l.halo);
    l.halo = nullptr;
  }
  if (!usable) return nullptr;
  if (!l.halo) l.halo = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!l.halo) return nullptr;
  l.haloOutline = outline;
  l.haloPad = pad;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  SDL_SetRenderTarget(r_, l.halo);
  SDL_RenderSetScale(r_, 1, 1);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  // Near black over clear: blending leaves the copies' colour a touch darker, which nobody sees.
  SDL_SetTextureBlendMode(l.halo, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(l.texture, 5, 5, 15);
  SDL_SetTextureAlphaMod(l.texture, 217);
  for (int i = 0; i < 8; ++i) {
    const float ang = 6.2831853f * float(i) / 8.0f;
    const SDL_FRect at{float(pad) + std::cos(ang) * float(outline),
                       float(pad) + std::sin(ang) * float(outline), float(l.w), float(l.h)};
    SDL_RenderCopyF(r_, l.texture, nullptr, &at);
  }
  SDL_SetTextureColorMod(l.texture, 0, 0, 0);
  SDL_SetTextureAlphaMod(l.texture, 115);
  const SDL_FRect shadow{float(pad + kShadowX), float(pad + kShadowY), float(l.w), float(l.h)};
  SDL_RenderCopyF(r_, l.texture, nullptr, &shadow);
  SDL_SetRenderTarget(r_, target);
  SDL_RenderSetScale(r_, sx, sy);
  return l.halo;
}

}  // namespace ld::sdl
