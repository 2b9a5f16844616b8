// Shortest round-trip decimals through std::to_chars (and reading through std::from_chars) where
// the standard library has them for floating point, else by trying precisions until the text
// reads back exactly (and through strtof).
#include "platform/decimal.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define LD_FLOAT_TO_CHARS 0
#else
#define LD_FLOAT_TO_CHARS 1
#endif

namespace ld {

namespace detail {

std::string ShortestByPrecision(double v, bool asFloat) {
  char buf[64];
  // Nine significant digits tell any two floats apart and seventeen any two doubles, so the last
  // try reads back exactly.
  const int most = asFloat ? 9 : 17;
  for (int digits = 1; digits <= most; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    // A float must be read back as one: 6.8f widened to double is about 6.80000019, which "6.8"
    // matches through strtof but not through strtod.
    double back = asFloat ? static_cast<double>(std::strtof(buf, nullptr)) : std::strtod(buf, nullptr);
    // NaN never equals itself, so the second test ends the loop at the first try.
    if (back == v || v != v) break;
  }
  return buf;
}

bool ParseByStrtof(std::string_view text, float& out) {
  if (text.empty() || text.size() > 200) return false;
  const char c = text.front();
  // strtof would skip leading white space and accept a plus sign, which from_chars refuses.
  if (c == '+' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return false;
  if (text.find_first_of("xX") != std::string_view::npos) return false;
  std::string copy(text);
  // strtof never clears errno, so a leftover ERANGE would reject a good number.
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

}  // namespace detail

namespace {

template <typename T>
std::string Shortest(T v) {
#if LD_FLOAT_TO_CHARS
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec == std::errc()) return std::string(buf, end);
#endif
  return detail::ShortestByPrecision(v, sizeof(T) == sizeof(float));
}

}  // namespace

std::string ShortestDecimal(float v) { return Shortest(v); }

bool ParseDecimal(std::string_view text, float& out) {
#if LD_FLOAT_TO_CHARS
  // For "2.5x" from_chars stops at the x with out already set to 2.5, and the end check makes the
  // result false.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
#else
  return detail::ParseByStrtof(text, out);
#endif
}
std::string ShortestDecimal(double v) { return Shortest(v); }

}  // namespace ld
