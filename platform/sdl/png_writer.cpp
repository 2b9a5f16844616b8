// Screenshots as PNG files, through SDL_image's writer.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/window.h"

namespace ld {

bool SaveScreenshotPng(const std::string& path, const unsigned char* rgba, int width, int height, int stride,
                       std::string& error) {
  if (!rgba || width <= 0 || height <= 0 || stride < width * 4) {
    error = "screenshot: bad image size";
    return false;
  }
  // The surface only points at the pixels; the writer reads them and leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                      stride, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("screenshot: ") + SDL_GetError();
    return false;
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) error = "screenshot: cannot write " + path + " (" + IMG_GetError() + ")";
  return ok;
}

}  // namespace ld
