#pragma once
// Stored files beyond the file system's own guarantees: the browser keeps the data folder in its
// persistent storage and must be told to copy a finished write there.
#include <string>

namespace ld::storage {

/// Called after `path` was written completely (renamed into place); the browser build copies the
/// data folder to persistent storage, elsewhere nothing happens. Game thread.
void FileWritten(const std::string& path);

}  // namespace ld::storage
