#pragma once
// Where the game finds its own files and keeps the user's.
#include <string>

namespace ld {

/// The user's data folder for the application `appFolder` (created if missing), ending in '/';
/// "" with `error` when the system has none. May be called before any window exists.
std::string UserDataDir(const std::string& appFolder, std::string& error);

/// The folder of the running executable, ending in '/'; "" when it cannot be told.
std::string ExecutableDir();

}  // namespace ld
