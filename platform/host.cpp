// The desktop host: a plain loop on the calling thread. The browser's is in platform/web/.
#ifndef __EMSCRIPTEN__
#include "platform/host.h"

namespace ld::host {

int Run(Loop loop) {  // NOLINT(performance-unnecessary-value-param): the browser keeps its copy
  if (!loop.init()) {
    loop.quit();
    return 1;
  }
  while (loop.event()) loop.iterate();
  return loop.quit() ? 0 : 1;
}

bool PacesFrames() { return false; }

bool HasScreen() { return false; }

void SetScriptHandler(std::function<std::string(const std::string&)>) {}  // NOLINT: no page to serve

}  // namespace ld::host
#endif
