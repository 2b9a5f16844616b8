// The user's data folder and the executable's folder, through SDL's own lookups.
#include "platform/paths.h"

#include <SDL.h>

namespace ld {

std::string UserDataDir(const std::string& appFolder, std::string& error) {
  // An empty organisation keeps the folder at <data home>/<appFolder>/.
  char* p = SDL_GetPrefPath("", appFolder.c_str());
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
