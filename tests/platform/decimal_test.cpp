// Shortest decimals: the fallback used where std::to_chars has no floating point must write what
// to_chars writes, or stored and printed numbers would differ between builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/decimal.h"

namespace {

TEST(ShortestDecimal, FallbackWritesWhatToCharsWrites) {
  // Besides everyday values the list holds the largest float, the smallest normal one and
  // 16777216, where floats stop holding every whole number.
  const float floats[] = {6.8f,  1.0f,       2.5f,  0.1f,          -0.5f,           0.0f,       1e-7f,
                          1e20f, 123456.79f, 0.02f, 3.4028235e38f, 1.17549435e-38f, 16777216.0f};
  // The flag marks the value as a float, which needs fewer digits: 0.1f widened to double is about
  // 0.1000000015, yet "0.1" reads back as the same float.
  for (float f : floats) EXPECT_EQ(ld::detail::ShortestByPrecision(f, true), ld::ShortestDecimal(f)) << f;
  const double doubles[] = {1.0, 2.5, 0.1, 1.0 / 3.0, -7.25, 1e-300, 1e300, 123456789.0, 0.30000000000000004};
  for (double d : doubles) EXPECT_EQ(ld::detail::ShortestByPrecision(d, false), ld::ShortestDecimal(d)) << d;
}

TEST(ShortestDecimal, ReadsBackExactly) {
  // Compared without tolerance, since the text must give back the very same float.
  for (float f : {6.8f, 0.1f, 1e-7f, 3.4028235e38f})
    EXPECT_EQ(std::strtof(ld::ShortestDecimal(f).c_str(), nullptr), f);
  EXPECT_EQ(ld::ShortestDecimal(6.8f), "6.8");
  EXPECT_EQ(ld::ShortestDecimal(1.0), "1");
}

TEST(ParseDecimal, FallbackReadsWhatFromCharsReads) {
  // strtof alone skips leading spaces and accepts "+1" and "0x10", which from_chars does not read
  // that way, so the fallback needs checks of its own.
  const char* texts[] = {"1.5",  "-0.25", "+1",   " 1", "1 ", "1e3", "1e50", "-1e50", "nan",   "inf",
                         "-inf", "0x10",  "1.5x", "",   ".5", "5.",  "-",    "e5",    "1e-50", "007"};
  for (const char* t : texts) {
    float a = -99, b = -99;
    bool okA = ld::ParseDecimal(t, a), okB = ld::detail::ParseByStrtof(t, b);
    EXPECT_EQ(okA, okB) << '"' << t << '"';
    // NaN is unequal even to itself, so only its acceptance is compared.
    if (okA && okB && !std::isnan(a)) {
      EXPECT_EQ(a, b) << '"' << t << '"';
    }
  }
}

}  // namespace
