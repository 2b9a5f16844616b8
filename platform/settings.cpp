// Stored settings: the in-memory map, the damage-detecting file format and atomic writes.
#include "settings.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "runtime.h"
#include "storage.h"

namespace ld {

namespace {

constexpr std::string_view kHeader = "LUMENDRIFT-SETTINGS 1";
constexpr std::string_view kChecksumTag = "checksum ";
constexpr std::size_t kMaxFileBytes = 64 * 1024;

uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Keys are the game's own words, but a key with '=', '%' or a line break must not be able to
// forge lines of the file: such bytes are written as %XX.
std::string EscapeKey(std::string_view key) {
  std::string out;
  for (unsigned char c : key) {
    if (c == '%' || c == '=' || c < 0x20 || c == 0x7f) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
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

// Reads at most `limit` + 1 bytes, so an oversized file is seen without reading all of it.
std::optional<std::string> ReadCapped(const std::string& path, std::size_t limit, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  if (!in) return std::nullopt;
  std::string data(limit + 1, '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

std::string AsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

}  // namespace

Settings::Settings(std::string filePath) : path_(std::move(filePath)) {
  std::error_code fe;
  auto status = std::filesystem::status(path_, fe);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    // Not ours to move: a folder or device sitting where the file belongs.
    loadMessage_ = "settings: " + path_ + " is not a file; using defaults";
    return;
  }
  bool exists = false;
  auto text = ReadCapped(path_, kMaxFileBytes, exists);
  if (!exists) return;  // first run: defaults, nothing to say
  std::string why;
  std::optional<std::map<std::string, int, std::less<>>> parsed;
  if (!text) why = "unreadable";
  else if (text->size() > kMaxFileBytes) why = "larger than 64 KiB";
  else if (text->empty()) why = "empty";
  else if (!(parsed = decode(*text))) why = "damaged";
  if (parsed) {
    values_ = std::move(*parsed);
    return;
  }
  std::string aside = AsideName(path_);
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec)
    loadMessage_ = "settings: " + path_ + " is " + why + " and could not be set aside (" + ec.message() +
                   "); using defaults";
  else
    loadMessage_ = "settings: " + path_ + " is " + why + "; set aside as " + aside + "; using defaults";
}

int Settings::getInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

void Settings::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  dirty_ = true;
}

bool Settings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::clear() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::string Settings::encode(const std::map<std::string, int, std::less<>>& values) {
  std::string body(kHeader);
  body += '\n';
  for (auto& [k, v] : values) {
    body += EscapeKey(k);
    body += '=';
    body += std::to_string(v);
    body += '\n';
  }
  return body + std::string(kChecksumTag) + Hex(Fnv1a(body)) + "\n";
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

bool Settings::flush() {
  if (!dirty_) return true;
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  std::error_code ec;
  std::filesystem::path target(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string tmp = path_ + ".tmp";
  const std::string data = encode(values_);
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  ++writes_;
  storage::FileWritten(path_);
  return true;
}

void Settings::maybeFlush(double nowSeconds) {
  if (!dirty_ || nowSeconds - lastWrite_ < 1.0) return;
  lastWrite_ = nowSeconds;  // a failed write also waits a second before the next try
  flush();
}

namespace Prefs {
int getInt(std::string_view key, int def) { return Runtime::current().settings().getInt(key, def); }
void setInt(std::string_view key, int value) { Runtime::current().settings().setInt(key, value); }
bool hasKey(std::string_view key) { return Runtime::current().settings().hasKey(key); }
}  // namespace Prefs

}  // namespace ld
