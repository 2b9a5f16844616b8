// Fuzzes the scene loader with arbitrary scene text: it must build a scene or refuse it with a
// one-line message, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_types.h"
#include "platform/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ld::TypeRegistry registry = MakeGameRegistry();
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("ld-scene-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    // The folder goes when the fuzzer exits, so long runs leave nothing behind in /tmp.
    static const std::string keep = d.string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    return d.string();
  }();
  {
    std::ofstream out(dir + "/fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  auto scene = ld::LoadSceneFile(dir, "fuzz.json", registry, error);
  if (!scene && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
