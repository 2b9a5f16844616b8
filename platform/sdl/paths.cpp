// The user's data folder and the executable's folder, through SDL's own lookups.
#include "platform/paths.h"

#include <SDL.h>

#include <cstdlib>

namespace ld {

std::string UserDataDir(const std::string& appFolder, std::string& error) {
  // The base directory rules ignore a relative XDG_DATA_HOME; SDL would use it as given, under
  // whatever folder the game happened to start in. Start-up only, before any thread.
  std::string relative;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] != '/') {
    relative = xdg;
    unsetenv("XDG_DATA_HOME");
  }
  // An empty organisation keeps the folder at <data home>/<appFolder>/.
  char* p = SDL_GetPrefPath("", appFolder.c_str());
  if (!relative.empty()) setenv("XDG_DATA_HOME", relative.c_str(), 1);
  if (!p) {
    error = std::string("no user data folder: ") + SDL_GetError();
    return {};
  }
  std::string dir(p);
  SDL_free(p);
  return dir;
}

std::string ExecutableDir() {
  char* p = SDL_GetBasePath();
  if (!p) return {};
  std::string dir(p);
  SDL_free(p);
  return dir;
}

}  // namespace ld
