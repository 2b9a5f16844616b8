// Files on a real disk are persistent once renamed into place; the browser's sync is in
// platform/web/.
#ifndef __EMSCRIPTEN__
#include "platform/storage.h"

namespace ld::storage {

void FileWritten(const std::string&) {}

}  // namespace ld::storage
#endif
