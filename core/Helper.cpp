// The play scene's shared flags: first values on the first frame, the meteoroid list every frame.
#include "core/Helper.h"

#include "platform/scene.h"

void Helper::describe(ld::FieldList& f) {
  f.add("IsPlayerDead", IsPlayerDead);
  f.add("IsSlowMode", IsSlowMode);
  f.add("Ispaused", Ispaused);
  f.add("isghostmode", isghostmode);
  f.add("onPower", onPower);
  f.add("ontimeout", ontimeout);
  f.add("PowerUpRed", PowerUpRed);
  f.add("PowerUpBlue", PowerUpBlue);
  f.add("PowerUpYellow", PowerUpYellow);
  f.add("PowerUpOrange", PowerUpOrange);
  f.add("PowerUpCyan", PowerUpCyan);
  f.add("PowerUpPurple", PowerUpPurple);
  f.add("Enemies", Enemies);
  f.add("PowerType", PowerType);
}

void Helper::onCreate() { instance = this; }

void Helper::onFirstFrame() {
  // A pickup touched before this frame finds ontimeout still false and is not taken.
  ontimeout = true;
  isghostmode = false;
  onPower = false;
  PowerType.clear();
  // Room for every object of the scene, so that the per-frame refill never allocates.
  Enemies.reserve(gameObject().scene()->objects().size());
}

void Helper::onFrame() {
  // Refilled in place: the list keeps its storage from frame to frame.
  gameObject().scene()->findAllWithTag("Enemy", Enemies);
}

Helper::~Helper() {
  if (instance == this) instance = nullptr;
}
