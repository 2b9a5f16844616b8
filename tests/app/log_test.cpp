// A long session keeps only its recent debug log, and reading "the log since the last print"
// stays exact across the lines dropped from the front.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "platform/runtime.h"

// Startup logging is flushed by the first logSince call. The loops then write one and a half times
// kLogKeep plus 7 lines, so the front must be dropped while logSince keeps its place.
TEST(DebugLog, ALongSessionKeepsItsRecentLinesAndLogSinceStaysExact) {
  Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) { s.createObject("Empty"); }));
  h.logSince();
  ld::Runtime& rt = h.rt();
  const std::size_t total = ld::Runtime::kLogKeep + ld::Runtime::kLogKeep / 2 + 7;
  // The written count is cumulative and includes lines logged during startup, so the test measures
  // from this baseline, not from zero.
  const std::size_t before = rt.logLinesWritten();
  for (std::size_t i = 0; i < total - 3; ++i) rt.log("line " + std::to_string(i));
  EXPECT_LE(rt.logLines().size(), ld::Runtime::kLogKeep);
  EXPECT_EQ(rt.logLinesWritten(), before + total - 3);
  EXPECT_EQ(rt.logLines().back(), "line " + std::to_string(total - 4));
  // A read position held as an index into the kept lines would point at the wrong line once the
  // front is dropped. The next read must return exactly the three lines written after this one.
  h.logSince();  // read up to here, across a drop
  for (std::size_t i = total - 3; i < total; ++i) rt.log("line " + std::to_string(i));
  auto since = h.logSince();
  ASSERT_EQ(since.size(), 3u);
  EXPECT_EQ(since.front(), "line " + std::to_string(total - 3));
  EXPECT_EQ(since.back(), "line " + std::to_string(total - 1));
}

TEST(DebugLog, LongLinesAreBoundedByTheTextTheyTakeAndStayWhole) {
  Harness h;
  ASSERT_TRUE(h.loadFixture([](ld::Scene& s) { s.createObject("Empty"); }));
  ld::Runtime& rt = h.rt();
  const std::string wide(1000, 'x');
  // Each line is 1000 characters plus its number, so the loop writes roughly three times
  // kLogKeepBytes, and the byte limit has to drop lines.
  const std::size_t lines = 3 * ld::Runtime::kLogKeepBytes / wide.size();
  for (std::size_t i = 0; i < lines; ++i) rt.log(wide + std::to_string(i));
  std::size_t bytes = 0;
  for (std::string_view line : rt.logLines()) bytes += line.size();
  EXPECT_LE(bytes, ld::Runtime::kLogKeepBytes);
  EXPECT_GT(rt.logLines().size(), 100u) << "the recent half stays";
  EXPECT_EQ(rt.logLines().back(), wide + std::to_string(lines - 1));
  const std::string huge(2 * ld::Runtime::kLogKeepBytes, 'y');
  rt.log(huge);
  EXPECT_EQ(rt.logLines().back(), huge) << "a line longer than the whole block still goes in whole";
  rt.log("after");
  EXPECT_EQ(rt.logLines().back(), "after");
}
