// Fuzzes scenario scripts: any text must parse or be refused with one "FILE:LINE: ..." line, and
// a parsed script must run a few frames of the menu, or stop with one line, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/script.h"
#include "platform/ads.h"

namespace {
bool OneLine(const std::string& s) { return !s.empty() && s.find('\n') == std::string::npos; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ld::ScriptLine> lines;
  std::string error;
  if (!ld::ParseScript(text, "fuzz.txt", lines, error)) {
    if (!OneLine(error) || error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  ld::ads::Reset();
  ld::Session session;
  session.setScenesDir(LD_SOURCE_DIR "/scenes");
  std::ostringstream out;
  ld::ScriptRunner runner(session, 0, 3, out);  // three frames at most: the fuzzer needs speed
  if (!runner.run(lines, "fuzz.txt", error) && !OneLine(error)) std::abort();
  session.shutdown();
  return 0;
}
