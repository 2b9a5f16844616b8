// The tables behind the look registry. Filled at start-up and only read while drawing.
#include "platform/sdl/look_registry.h"

#include <utility>

#include "platform/named_table.h"

namespace ld::sdl {
namespace {

// Each table is a static inside its function, built on first use, so a registration made while
// other statics are still being initialised finds it ready. The setters write and the finders read
// without a lock, so registration must be over before another thread reads.
NamedTable<LookPainter>& Looks() {
  static NamedTable<LookPainter> looks;
  return looks;
}

NamedTable<ScreenFlash>& Flashes() {
  static NamedTable<ScreenFlash> flashes;
  return flashes;
}

std::vector<std::string>& Flags() {
  static std::vector<std::string> flags;
  return flags;
}

}  // namespace

void RegisterLook(std::string name, LookPainter paint) { Looks().set(std::move(name), paint); }

// Returns the function pointer by value, so callers keep no pointer into the table.
LookPainter FindLook(std::string_view name) {
  const LookPainter* p = Looks().find(name);
  return p ? *p : nullptr;
}

void RegisterScreenFlash(std::string name, ScreenFlash flash) { Flashes().set(std::move(name), flash); }

const ScreenFlash* FindScreenFlash(std::string_view name) { return Flashes().find(name); }

void SetPulseFlags(std::vector<std::string> flags) { Flags() = std::move(flags); }

const std::vector<std::string>& PulseFlags() { return Flags(); }

}  // namespace ld::sdl
