// The menu's star field: one free star of five dropped every two seconds.
#include "energy/startStarSpawner.h"

#include <algorithm>
#include <string>

#include "platform/runtime.h"

namespace {
constexpr std::size_t kStarsUsed = 5;
constexpr int kFirstColumn = -9;
constexpr int kPastLastColumn = 9;  // columns -9 to 8
constexpr float kDropHeight = 9;
constexpr float kPause = 2;
}  // namespace

void startStarSpawner::describe(ld::FieldList& f) {
  f.add("canSpawn", canSpawn);
  f.add("RandomPositionX", RandomPositionX);
  f.add("stars", stars);
}

void startStarSpawner::onFirstFrame() {
  // Counts the filled slots among the first five. A shortfall is only logged; the field still runs
  // with the stars it has.
  const auto present = std::count_if(stars.begin(), stars.begin() + std::min(stars.size(), kStarsUsed),
                                     [](ld::GameObject* s) { return s != nullptr; });
  if (static_cast<std::size_t>(present) < kStarsUsed)
    ld::Log::write("startStarSpawner: five stars expected, " + std::to_string(present) + " given");
  canSpawn = true;
}

void startStarSpawner::onFrame() {
  if (canSpawn) startCoroutine(dropAttempt());
}

ld::Routine startStarSpawner::dropAttempt() {
  RandomPositionX = ld::Rand::range(kFirstColumn, kPastLastColumn);
  const std::size_t used = std::min(stars.size(), kStarsUsed);
  for (std::size_t i = 0; i < used; ++i) {
    ld::GameObject* star = stars[i];
    // Empty slots and stars still falling are passed over, and the lowest free slot wins. If a
    // star lives three seconds, slot 0 dropped at 0 s is free again for the drop at 4 s, so the
    // first two slots take turns.
    if (!star || star->activeSelf()) continue;
    star->transform().setPosition({static_cast<float>(RandomPositionX), kDropHeight, 0});
    star->transform().setRotation(0);
    star->setActive(true);
    // Cleared only after a real drop; with no star free it stays set and the next frame tries
    // again.
    canSpawn = false;
    break;
  }
  co_await ld::WaitSeconds{kPause};
  canSpawn = true;
}
