// Fuzzes the recording reader past its checksum: the input is sealed as this build's recording
// (magic, format, build version, checksum), so every mutation reaches the decoder. It must read
// the recording or refuse it with one line, never crash; what it reads must encode back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "build_settings.h"
#include "devtools/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes("LDRECORD", 8);
  const uint32_t format = ld::Recording::kFormat;
  bytes.append(reinterpret_cast<const char*>(&format), 4);
  const std::string version = ld::build::VERSION;
  const uint32_t length = static_cast<uint32_t>(version.size());
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  bytes += version;
  bytes.append(reinterpret_cast<const char*>(data), size);
  const uint64_t sum = ld::Fnv1a(bytes.data(), bytes.size(), ld::kStateHashStart);
  bytes.append(reinterpret_cast<const char*>(&sum), 8);

  ld::Recording rec;
  std::string error;
  if (!ld::DecodeRecording(bytes, rec, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (ld::EncodeRecording(rec) != bytes) std::abort();
  return 0;
}
