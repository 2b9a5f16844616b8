// Bounded reads of user-named files (see files.h).
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ld::files {

namespace fs = std::filesystem;

ReadStatus ReadRegularFile(const std::string& path, std::uintmax_t maxBytes, std::string& out) {
  out.clear();
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return ReadStatus::Absent;
  if (ec) return ReadStatus::Unreadable;
  if (!fs::is_regular_file(st)) return ReadStatus::NotRegular;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadStatus::Unreadable;
  // Read in chunks up to one byte past the bound, so a file that grows while read stops too.
  char chunk[1 << 16];
  while (out.size() <= maxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
    out.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    out.clear();
    return ReadStatus::Unreadable;
  }
  if (out.size() > maxBytes) {
    out.clear();
    return ReadStatus::TooLarge;
  }
  return ReadStatus::Ok;
}

std::string describe(ReadStatus status, std::uintmax_t maxBytes) {
  switch (status) {
    case ReadStatus::Ok:
      return "was read";
    case ReadStatus::Absent:
      return "does not exist";
    case ReadStatus::NotRegular:
      return "is not a regular file";
    case ReadStatus::TooLarge:
      if (maxBytes >= (1u << 20) && maxBytes % (1u << 20) == 0)
        return "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
      return "is larger than " + std::to_string(maxBytes) + " bytes";
    case ReadStatus::Unreadable:
      break;
  }
  return "cannot be read";
}

/// One open, locked file, shared by the holders in this process.
struct FileLock::Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);
  }
};

std::unique_ptr<FileLock> FileLock::acquire(const std::string& path, Result& result, std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)path, (void)why;
  result = Result::Held;
  return std::unique_ptr<FileLock>(new FileLock(std::make_shared<Held>()));
#else
  // The lock is the process's: a second store on the folder in this process (a tool, a test)
  // shares it rather than locking itself out.
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<Held>> held;
  std::error_code ec;
  std::string key = fs::weakly_canonical(path, ec).string();
  if (ec) key = path;
  std::lock_guard<std::mutex> guard(mutex);
  if (auto it = held.find(key); it != held.end())
    if (auto shared = it->second.lock()) {
      result = Result::Held;
      return std::unique_ptr<FileLock>(new FileLock(std::move(shared)));
    }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    result = Result::Unavailable;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    result = e == EWOULDBLOCK ? Result::Busy : Result::Unavailable;
    why = std::strerror(e);
    return nullptr;
  }
  auto shared = std::make_shared<Held>();
  shared->fd = fd;
  held[key] = shared;
  result = Result::Held;
  return std::unique_ptr<FileLock>(new FileLock(std::move(shared)));
#endif
}

FileLock::~FileLock() = default;

}  // namespace ld::files
