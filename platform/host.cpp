// The desktop host: a plain loop on the calling thread. The browser's is in platform/web/.
#ifndef __EMSCRIPTEN__
#include "platform/host.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace ld::host {

int Run(Loop loop) {
  if (!loop.init()) {
    loop.quit();
    return 1;
  }
  while (loop.event()) loop.iterate();
  loop.quit();
  return 0;
}

bool PacesFrames() { return false; }

bool HasScreen() { return false; }

int UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

void SetScriptHandler(std::function<std::string(const std::string&)>) {}

}  // namespace ld::host
#endif
