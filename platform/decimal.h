#pragma once
// Numbers as the shortest decimal text that reads back to the same value ("6.8", "1", "2.5"),
// and decimal text read back.
#include <string>
#include <string_view>

namespace ld {

/// `v` in the fewest significant digits that read back as the same float; any thread.
std::string ShortestDecimal(float v);
/// `v` in the fewest significant digits that read back as the same double; any thread.
std::string ShortestDecimal(double v);

/// Reads all of `text` as a float the way std::from_chars does (no spaces, no '+', no hex);
/// false when anything is left over or the value is out of range. Any thread.
bool ParseDecimal(std::string_view text, float& out);

namespace detail {
/// The same digits found by trying precisions in turn (for standard libraries without
/// floating-point std::to_chars); `asFloat` reads back as float. Any thread.
std::string ShortestByPrecision(double v, bool asFloat);
/// ParseDecimal through strtof, for the same standard libraries.
bool ParseByStrtof(std::string_view text, float& out);
}  // namespace detail

}  // namespace ld
