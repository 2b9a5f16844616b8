// Bounded reads of user-named files (see files.h).
#include "platform/files.h"

#include <filesystem>
#include <fstream>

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

std::string Describe(ReadStatus status, std::uintmax_t maxBytes) {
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

}  // namespace ld::files
