// The desktop window: an SDL window and renderer that draw the active scene.
#include <SDL.h>

#include "platform/window.h"

namespace ld {

std::unique_ptr<Presenter> CreateWindowPresenter(const WindowOptions&, std::string& error) {
  error = "no window support yet; run with --headless";
  return nullptr;
}

}  // namespace ld
