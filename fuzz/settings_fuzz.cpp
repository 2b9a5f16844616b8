// Fuzzes the stored-settings reader: any bytes must decode to values or be refused, never crash,
// and whatever decodes must survive a round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto values = ld::Settings::decode(text);
  if (values) {
    auto again = ld::Settings::decode(ld::Settings::encode(*values));
    if (!again || *again != *values) std::abort();
  }
  return 0;
}
