// Stored settings: the in-memory map, the damage-detecting file format and atomic writes.
#include "settings.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "files.h"
#include "hash.h"
#include "os.h"
#include "runtime.h"
#include "storage.h"

namespace ld {

namespace {

constexpr std::string_view kHeader = "LUMENDRIFT-SETTINGS 1";
constexpr std::string_view kChecksumTag = "checksum ";
constexpr std::size_t kMaxFileBytes = 64 * 1024;

void AppendHex(uint64_t v, std::string& out) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  out.append(buf, 16);
}

std::string Hex(uint64_t v) {
  std::string out;
  AppendHex(v, out);
  return out;
}

// Keys are the game's own words, but a key with '=', '%' or a line break must not be able to
// forge lines of the file: such bytes are written as %XX.
void AppendEscapedKey(std::string_view key, std::string& out) {
  for (unsigned char c : key) {
    if (c == '%' || c == '=' || c < 0x20 || c == 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out.append(buf, 3);
    } else {
      out += static_cast<char>(c);
    }
  }
}

std::string EscapeKey(std::string_view key) {
  std::string out;
  AppendEscapedKey(key, out);
  return out;
}

std::optional<std::string> UnescapeKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] != '%') {
      out += key[i];
      continue;
    }
    if (i + 2 >= key.size()) return std::nullopt;
    unsigned v = 0;
    auto r = std::from_chars(key.data() + i + 1, key.data() + i + 3, v, 16);
    if (r.ec != std::errc{} || r.ptr != key.data() + i + 3) return std::nullopt;
    out += static_cast<char>(v);
    i += 2;
  }
  return out;
}

/// Where writes to `path` land: through symbolic links to the file they name, so the player's
/// values stay where the player put them.
std::string WriteTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.lexically_normal().string();
}

/// The bytes one key and value take in the file.
std::size_t LineBytes(std::string_view key, int value) {
  return EscapeKey(key).size() + 1 + std::to_string(value).size() + 1;
}

/// The header line and the checksum line.
constexpr std::size_t kFrameBytes = 21 + 1 + 9 + 16 + 1;

std::string AsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

}  // namespace

Settings::Settings(std::string filePath) : path_(std::move(filePath)), target_(WriteTarget(path_)) {
  const std::filesystem::path target(target_);
  tmpPath_ = target_ + ".tmp";
  dirPath_ = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  namespace fs = std::filesystem;
  // One game per data folder writes it; a second one would race the first's saves.
  files::FileLock::Result locked;
  std::string why;
  lock_ = files::FileLock::acquire(path_ + ".lock", locked, why);
  if (locked == files::FileLock::Result::Busy) {
    saving_ = false;
    loadMessage_ = "settings: another game is using " + path_ + "; this one runs without saving";
  }
  std::string text;
  const files::ReadStatus read = files::ReadRegularFile(target_, kMaxFileBytes, text);
  if (read == files::ReadStatus::Absent) return;  // first run: defaults, nothing to say
  if (read == files::ReadStatus::NotRegular) {
    // Not ours to move: a folder or device sitting where the file belongs.
    saving_ = false;
    loadMessage_ = "settings: " + path_ + " is not a file; using defaults";
    return;
  }
  if (read == files::ReadStatus::Unreadable) {
    // Its values may be fine: never write defaults over a file that could not be read.
    saving_ = false;
    loadMessage_ = "settings: " + path_ + " cannot be read; using defaults, and not saving over it";
    return;
  }
  std::optional<std::map<std::string, int, std::less<>>> parsed;
  if (read == files::ReadStatus::TooLarge) why = "larger than 64 KiB";
  else if (text.empty()) why = "empty";
  else if (!(parsed = decode(text))) why = "damaged";
  if (parsed) {
    values_ = std::move(*parsed);
    for (auto& [k, v] : values_) bytes_ += LineBytes(k, v);
    return;
  }
  if (!saving_) return;  // the other game's file: not this one's to set aside
  std::string aside = AsideName(target_);
  std::error_code ec;
  fs::rename(target_, aside, ec);
  if (ec) {
    saving_ = false;
    loadMessage_ = "settings: " + path_ + " is " + why + " and could not be set aside (" + ec.message() +
                   "); using defaults, and not saving over it";
  } else {
    loadMessage_ = "settings: " + path_ + " is " + why + "; set aside as " + aside + "; using defaults";
  }
}

Settings::~Settings() = default;

void Settings::report(const std::string& line) const {
  if (reporter_) reporter_(line);
}

int Settings::getInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

bool Settings::setInt(std::string_view key, int value) {
  // Refused here, the value never reaches a file the reader would then set aside whole.
  auto refuse = [&](const std::string& why) {
    if (!refusalSaid_) report("settings: not stored: " + why);
    refusalSaid_ = true;
    return false;
  };
  if (key.empty()) return refuse("an empty key");
  auto it = values_.find(key);
  const std::size_t now = it == values_.end() ? 0 : LineBytes(key, it->second);
  const std::size_t after = bytes_ - now + LineBytes(key, value);
  if (kFrameBytes + after > kMaxFileBytes) return refuse("the settings would pass 64 KiB");
  bytes_ = after;
  if (it != values_.end()) {
    if (it->second == value) return true;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  dirty_ = true;
  urgent_ = urgent_ || !deferring_;
  return true;
}

bool Settings::setIntDeferred(std::string_view key, int value) {
  deferring_ = true;
  const bool stored = setInt(key, value);
  deferring_ = false;
  return stored;
}

bool Settings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::clear() {
  if (values_.empty()) return;
  values_.clear();
  bytes_ = 0;
  dirty_ = true;
}

std::string Settings::encode(const std::map<std::string, int, std::less<>>& values) {
  std::string out;
  encode(values, out);
  return out;
}

void Settings::encode(const std::map<std::string, int, std::less<>>& values, std::string& out) {
  out.assign(kHeader);
  out += '\n';
  for (auto& [k, v] : values) {
    AppendEscapedKey(k, out);
    out += '=';
    char num[16];
    out.append(num, std::to_chars(num, num + sizeof num, v).ptr);
    out += '\n';
  }
  const uint64_t sum = Fnv1a(out);
  out += kChecksumTag;
  AppendHex(sum, out);
  out += '\n';
}

std::optional<std::map<std::string, int, std::less<>>> Settings::decode(std::string_view text) {
  if (text.size() > kMaxFileBytes || text.empty() || text.back() != '\n') return std::nullopt;
  // The last line holds the checksum of everything before it.
  std::size_t lastStart = text.rfind('\n', text.size() - 2);
  if (lastStart == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(0, lastStart + 1);
  std::string_view last = text.substr(lastStart + 1, text.size() - lastStart - 2);
  if (last.substr(0, kChecksumTag.size()) != kChecksumTag) return std::nullopt;
  if (last.substr(kChecksumTag.size()) != Hex(Fnv1a(body))) return std::nullopt;

  std::map<std::string, int, std::less<>> out;
  bool first = true;
  while (!body.empty()) {
    std::size_t nl = body.find('\n');
    std::string_view line = body.substr(0, nl);
    body.remove_prefix(nl + 1);
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    auto key = UnescapeKey(line.substr(0, eq));
    std::string_view num = line.substr(eq + 1);
    int v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    if (!key || num.empty() || r.ec != std::errc{} || r.ptr != num.data() + num.size()) return std::nullopt;
    if (!out.emplace(std::move(*key), v).second) return std::nullopt;  // a key twice
  }
  if (first) return std::nullopt;
  return out;
}

namespace {

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

/// Replaces `path` by a file holding `data` so that a reader, or a crash at any moment, sees the
/// old file or the new one whole: the temporary file `tmp` next to it, flushed, renamed over it,
/// and the folder `dir` flushed. Plain system calls and names made once: a save allocates nothing.
bool WriteAtomically(const std::string& path, const std::string& tmp, const std::string& dir,
                     std::string_view data, std::string& why) {
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  int fd = ::open(tmp.c_str(), flags, 0666);
  if (fd < 0 && errno == ENOENT) {  // the folder went away: make it again
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    fd = ::open(tmp.c_str(), flags, 0666);
  }
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, data);
  ok = ok && ::fsync(fd) == 0;
  if (!ok) why = std::strerror(errno);
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) {
    if (why.empty()) why = std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

bool Settings::flush() {
  urgent_ = false;
  if (!dirty_) return true;
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!saving_) return false;  // said once at load
  std::string why;
  encode(values_, encoded_);
  if (!WriteAtomically(target_, tmpPath_, dirPath_, encoded_, why)) {
    // The old file stays; the changes wait in memory for the next save moment.
    if (!saveFailing_) {
      report("settings: cannot save " + path_ + " (" + why + "); the changes are kept until a save works");
      os::Notice::show("Settings cannot be saved", 4.0f);
    }
    saveFailing_ = true;
    return false;
  }
  if (saveFailing_) report("settings: saved " + path_ + " again");
  saveFailing_ = false;
  dirty_ = false;
  ++writes_;
  storage::FileWritten(path_);
  return true;
}

void Settings::maybeFlush(double nowSeconds) {
  if (!dirty_ || (!urgent_ && nowSeconds - lastWrite_ < kDeferredWriteSeconds)) return;
  lastWrite_ = nowSeconds;  // a failed write is tried again on the deferred schedule
  flush();
}

namespace Prefs {
int getInt(std::string_view key, int def) { return Runtime::current().settings().getInt(key, def); }
void setInt(std::string_view key, int value) { Runtime::current().settings().setInt(key, value); }
void setIntDeferred(std::string_view key, int value) {
  Runtime::current().settings().setIntDeferred(key, value);
}
bool hasKey(std::string_view key) { return Runtime::current().settings().hasKey(key); }
}  // namespace Prefs

}  // namespace ld
