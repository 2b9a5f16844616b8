// Fuzzes the command line: the input is split into arguments at NUL bytes. Parsing must accept
// them or name the bad one in one line, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  ld::AppOptions options;
  std::string error;
  if (ld::ParseOptions(args, options, error) == ld::ParseResult::Error) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  // What a run goes on with is in range.
  if (options.balance < 0 || options.balance > ld::kMaxBalanceRuns || options.frames < -1) std::abort();
  return 0;
}
