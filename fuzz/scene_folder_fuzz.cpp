// Fuzzes scene folders with includes: the input is cut into up to eight files at lines holding
// only "@@" (s.json first, then a.json, b.json, sub/c.json, ...), and s.json is loaded. It must
// build a scene or refuse it with one line, never crash or hang.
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
    auto d = std::filesystem::temp_directory_path() / ("ld-folder-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d / "sub");
    static const std::string keep = d.string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    return d.string();
  }();
  static const char* names[] = {"s.json",     "a.json", "b.json", "sub/c.json",
                                "sub/d.json", "e.json", "f.json", "g.json"};
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (const char* name : names) {
    size_t cut = start <= text.size() ? text.find("\n@@\n", start) : std::string::npos;
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    if (start <= text.size())
      out << text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    start = cut == std::string::npos ? text.size() + 1 : cut + 4;
  }
  std::string error;
  auto scene = ld::LoadSceneFile(dir, "s.json", registry, error);
  if (!scene && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
