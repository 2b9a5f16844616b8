#pragma once
// Reading files a user names: only regular files, only up to a size, with one line of error.
#include <cstdint>
#include <memory>
#include <string>

namespace ld::files {

/// How a bounded read went.
enum class ReadStatus { Ok, Absent, NotRegular, TooLarge, Unreadable };

/// Reads the regular file at `path` (links followed) into `out`, refusing pipes, devices and
/// folders (they would block or never end) and anything past `maxBytes`. Any thread.
ReadStatus ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, std::string& out);

/// The end of a one-line message for a failed read: "is not a regular file", ...
std::string describe(ReadStatus status, std::uintmax_t maxBytes);

}  // namespace ld::files

namespace ld::files {

/// An advisory lock on a file, held while the object lives (and dropped when the process dies).
/// It keeps other processes out; holders in one process share it. The web build has no second
/// process on its folder and always holds it.
class FileLock {
 public:
  /// How taking the lock went.
  enum class Result { Held, Busy, Unavailable };
  /// Takes the lock on `path` (created if missing) without waiting: Busy when another holder has
  /// it, Unavailable with `why` when the file cannot be made (a read-only folder). Any thread.
  static std::unique_ptr<FileLock> acquire(const std::string& path, Result& result, std::string& why);
  /// Releases the lock.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  struct Held;
  explicit FileLock(std::shared_ptr<Held> held) : held_(std::move(held)) {}
  std::shared_ptr<Held> held_;
};

}  // namespace ld::files
