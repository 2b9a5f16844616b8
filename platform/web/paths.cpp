// The browser build's folders: the preloaded game files and the persistent data folder.
#include "platform/paths.h"

#include "platform/web/web_host.h"

namespace ld {

std::string UserDataDir(std::string&) { return web::kDataDir; }

std::string ExecutableDir() { return web::kGameDir; }

}  // namespace ld
