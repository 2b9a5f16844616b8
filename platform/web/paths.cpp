// The browser build's folders: the preloaded game files and the persistent data folder.
#include "platform/paths.h"

#include "platform/web/web_host.h"

namespace ld {

// The page's origin already keeps its storage apart from other sites': one folder serves.
std::string UserDataDir(const std::string&, std::string&) { return web::kDataDir; }

std::string ExecutableDir() { return web::kGameDir; }

}  // namespace ld
