#pragma once
// How messages quote a name or a value the user gave.
#include <string>
#include <string_view>

namespace ld {

/// `s` in double quotes, for messages.
inline std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

}  // namespace ld
