// The browser keeps the data folder in memory; a finished write is copied to IndexedDB
// (platform/web/interface.js folds writes during a copy into one more copy).
#include <emscripten.h>

#include "platform/storage.h"

namespace ld::storage {

void FileWritten(const std::string&) {
  EM_ASM({ Module.ldWeb.syncStore(); });
}

}  // namespace ld::storage
