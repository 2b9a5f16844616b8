// The frame rate holds for the rest of the application's life once set here.
#include "core/GameManager.h"

#include "platform/runtime.h"

namespace {
constexpr int kTargetFrameRate = 60;
}

void GameManager::onCreate() {
  ld::App::setVSyncCount(0);
  ld::App::setTargetFrameRate(kTargetFrameRate);
}
