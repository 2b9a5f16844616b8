#pragma once
// Text labels rendered once with SDL_ttf and kept as textures, one per label, re-rendered only
// when the label's text or size changes; colour is applied at draw time.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace ld::sdl {

/// Caches label textures by the label that shows them.
class TextCache {
 public:
  /// Opens the font at `fontPath`; without it labels are skipped (see ok()).
  TextCache(SDL_Renderer* r, std::string fontPath);
  /// Frees the label textures and fonts (before the renderer goes).
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Whether the font could be opened.
  bool ok() const { return ok_; }
  /// The reason the font could not be opened ("" when it could).
  const std::string& error() const { return error_; }

  /// A rendered label: a white texture to be tinted, and its size in pixels.
  struct Label {
    std::string text;                  ///< the text drawn
    int size = 0;                      ///< its size in pixels
    SDL_Texture* texture = nullptr;    ///< the drawn text
    int w = 0, h = 0;                  ///< the texture's size in pixels
    uint64_t lastUsed = 0;             ///< frame it was last drawn in
    SDL_Texture* halo = nullptr;       ///< its dark halo and shadow, made by halo()
    int haloOutline = 0, haloPad = 0;  ///< how far the halo reaches, and its texture's margin
  };
  /// The texture of `owner`'s label showing `text` at `pixelSize`; null when nothing to draw.
  const Label* get(const void* owner, const std::string& text, int pixelSize, uint64_t frame);
  /// The dark halo of label `l` (from get()): eight copies of its letters `outline` texels around
  /// them and a drop shadow, in one texture `l.haloPad` texels larger on every side, to be drawn
  /// under the label; null when the renderer cannot draw into textures. Call between draw calls.
  SDL_Texture* halo(const Label& l, int outline);
  /// Drops labels unused since `frame - maxAge` frames (owners that went away).
  void evict(uint64_t frame, uint64_t maxAge);
  /// Drops every label (a new scene: the owners are gone).
  void clear();

 private:
  TTF_Font* font(int size);
  static void drop(Label& l);
  SDL_Renderer* r_;
  std::string path_;
  bool ok_ = false;
  std::string error_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<const void*, Label> labels_;
};

}  // namespace ld::sdl
