// Fuzzes the stored settings both ways. As file bytes: any bytes must decode to values or be
// refused, never crash, and whatever decodes must survive a round trip unchanged. As writes:
// the same bytes read as keys and values are stored through the writer, and every file the
// writer makes must be one the reader takes back whole (the writer refuses what it could not).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace {

/// Stores (key, value) pairs read from `data`: a 12-bit key length, the key's bytes taken
/// cyclically from the input (so short inputs make long keys), a 32-bit value.
void ThroughTheWriter(const uint8_t* data, size_t size) {
  ld::Settings store;
  for (size_t at = 0; at + 6 <= size;) {
    const size_t length = (data[at] | (data[at + 1] << 8)) & 0x0fff;
    int32_t value;
    std::memcpy(&value, data + at + 2, 4);
    at += 6;
    std::string key;
    for (size_t i = 0; i < length; ++i) key += static_cast<char>(data[(at + i) % size]);
    at += length < 16 ? length : 16;
    store.setInt(key, value);
  }
  auto back = ld::Settings::decode(ld::Settings::encode(store.values()));
  if (!back || *back != store.values()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto values = ld::Settings::decode(text);
  if (values) {
    auto again = ld::Settings::decode(ld::Settings::encode(*values));
    if (!again || *again != *values) std::abort();
  }
  ThroughTheWriter(data, size);
  return 0;
}
