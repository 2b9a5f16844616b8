#pragma once
// Reading files a user names: only regular files, only up to a size, with one line of error.
#include <cstdint>
#include <string>

namespace ld::files {

/// How a bounded read went.
enum class ReadStatus { Ok, Absent, NotRegular, TooLarge, Unreadable };

/// Reads the regular file at `path` (links followed) into `out`, refusing pipes, devices and
/// folders (they would block or never end) and anything past `maxBytes`. Any thread.
ReadStatus ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, std::string& out);

/// The end of a one-line message for a failed read: "is not a regular file", ...
std::string Describe(ReadStatus status, std::uintmax_t maxBytes);

}  // namespace ld::files
